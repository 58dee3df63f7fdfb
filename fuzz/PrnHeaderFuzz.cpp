// The PRN header reader on any bytes, and the sizes derived from what it takes.
#include "PrnFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TL_PRN_IMAGE_INFO info{};
    prn::HeaderKind kind{};
    if (prn::parseHeader(data, size, &info, &kind) == prn::ReadStatus::Ok) {
        const uint64_t rows = prn::rowBytes(info);
        const uint64_t raster = prn::rasterBytes(info);
        if (prn::isSaneLayout(info) && rows && info.nDotBit <= 16) {
            // A plane line of the claimed width, read pixel by pixel as the previews do.
            const uint32_t width = info.nWidth < 4096 ? info.nWidth : 4096;
            const uint32_t lineBytes = prn::minBytesPerLine(width, info.nDotBit);
            if (size >= prn::headerSize(kind) + lineBytes) {
                const uint8_t *line = data + prn::headerSize(kind);
                uint32_t sum = 0;
                for (uint32_t x = 0; x < width; ++x)
                    sum += prn::pixelAt(line, x, info.nDotBit);
                (void)sum;
            }
        }
        (void)prn::rasterFits(info, size, prn::headerSize(kind));
        (void)prn::layoutFault(info);
        (void)raster;
    }
    TL_PRN_IMAGE_INFO raw{};
    (void)prn::mapHeaderFields(data, size, &raw);
    return 0;
}
