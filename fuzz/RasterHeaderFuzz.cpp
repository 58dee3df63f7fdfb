// The first bytes of a TCP raster stream: header checks and image information.
#include "RasterStreamHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    uint32_t tag = 0;
    std::memcpy(&tag, data, 4);
    const std::size_t header = RasterStreamHeader::headerSize(tag);
    if (size < header)
        return 0; // the server waits for a whole header
    const QByteArray head(reinterpret_cast<const char *>(data), int(size));
    quint64 row = 0, raster = 0;
    if (RasterStreamHeader::check(head, &row, &raster) == RasterStreamHeader::Verdict::Ok) {
        if (row == 0 || row > RasterStreamHeader::kMaxRowBytes)
            __builtin_trap();
        TL_PRN_IMAGE_INFO info{};
        RasterStreamHeader::imageInfo(head, &info);
    }
    return 0;
}
