/*
 * Builds print rasters from codes, reads PRN files and makes their BMP previews. CodeMarkerPrnFile
 * loads the optional logo with readPrn and passes it to CodeMarkerPrnData, which turns millimetres
 * into pixels, renders a grey image with CodeMarkerToBuffer, packs it to the print depth, repeats
 * it for each plane and pastes the logo last. Rasters lie row by row with the planes of a row one
 * after another, behind a 64-byte header in the output. Buffers come from malloc and pass to the
 * caller through pData or *raster.
 */
#include "CodeImage.h"
#include "CodeMarker.h"
#include "PrnThumbnail.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <sys/stat.h>

using codemarker::imageStride;
using codemarker::kMaxImageBytes;

namespace {

// Multiplies in 64 bits, rounds the product to float, divides by 25.4 and cuts toward zero: 20 mm
// at 300 dpi is 6000 / 25.4 = 236.2, so 236. Results outside int32_t are clamped, because
// converting such a double would be undefined.
int32_t mmToPixels(int32_t dpi, int32_t mm)
{
    const double v = std::trunc(double(float(int64_t(dpi) * mm)) / 25.4);
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Packs one grey row: ink (below 128) takes the largest value of the depth.
void packRow(const uint8_t *grey, int64_t width, int bits, uint8_t *out, int64_t outBytes)
{
    std::memset(out, 0, std::size_t(outBytes));
    const uint32_t ink = bits == 8 ? 0xFFu : (1u << bits) - 1;
    const int perByte = 8 / bits;
    for (int64_t x = 0; x < width; ++x) {
        if (grey[x] >= 128)
            continue;
        // The leftmost pixel takes the highest bits. At 2 bits, pixel 5 is the second in byte 1,
        // so the shift is 8 - 2 * 2 = 4 and ink sets 0x30.
        const int shift = 8 - bits * int(x % perByte + 1);
        out[x / perByte] |= uint8_t(ink << shift);
    }
}

// A logo header that can index a raster: positive sizes, a line that holds
// the width at the depth, sizes that fit 64-bit arithmetic.
bool usableLogo(const TL_PRN_IMAGE_INFO &h)
{
    constexpr uint32_t kMax = uint32_t(std::numeric_limits<int32_t>::max());
    return h.nWidth > 0 && h.nHeight > 0 && h.nBytesPerLine > 0 && h.nWidth <= kMax && h.nHeight <= kMax
           && h.nBytesPerLine <= kMax && h.nBytesPerLine >= prn::minBytesPerLine(h.nWidth, h.nDotBit);
}

// Where a logo of logoSize lands in a code of codeSize: start in the code,
// start in the logo, count; starts rounded down to whole bytes.
struct Span
{
    int64_t codeStart, logoStart, count;
};

// Centres the smaller on the larger along one axis. With a code of 236, a logo of 100 and align 8,
// the start is 68, rounded down to 64; a logo of 300 is cropped instead, from pixel 32 for 236
// pixels.
Span centre(int64_t codeSize, int64_t logoSize, int64_t align)
{
    Span s{0, 0, 0};
    if (codeSize > logoSize) {
        s.codeStart = (codeSize - logoSize) / 2;
        s.count = logoSize;
    } else {
        s.logoStart = (logoSize - codeSize) / 2;
        s.count = codeSize;
    }
    s.codeStart -= s.codeStart % align;
    s.logoStart -= s.logoStart % align;
    return s;
}

// T and L are the bytes of one plane's line in the code and in the logo. Both rasters must have
// the same depth and plane count, which CodeMarkerPrnData checks before it calls this.
void pasteLogo(uint8_t *raster, int64_t codeW, int64_t codeH, int64_t T, int planes, int bits,
               const TL_PRN_IMAGE_INFO &logo, const uint8_t *logoData)
{
    const int64_t perByte = 8 / bits;
    const Span cols = centre(codeW, logo.nWidth, perByte);
    const Span rows = centre(codeH, logo.nHeight, 1);
    const int64_t L = logo.nBytesPerLine;
    // Whole bytes are copied: 100 pixels at 1 bit take 13 bytes, so the spare bits of the last one
    // replace code pixels too.
    int64_t bytes = (int64_t(bits) * cols.count + 7) / 8;
    const int64_t codeByte = cols.codeStart / perByte, logoByte = cols.logoStart / perByte;
    // Keeps the copy inside one plane's line on both sides, so it cannot spill into the next
    // plane.
    bytes = std::min(bytes, std::min(T - codeByte, L - logoByte));
    if (bytes <= 0)
        return;
    const int64_t codeRow = T * planes, logoRow = L * planes;
    for (int64_t r = 0; r < rows.count; ++r) {
        uint8_t *dst = raster + (rows.codeStart + r) * codeRow + codeByte;
        const uint8_t *src = logoData + (rows.logoStart + r) * logoRow + logoByte;
        for (int p = 0; p < planes; ++p)
            std::memcpy(dst + p * T, src + p * L, std::size_t(bytes));
    }
}

// Loads a PRN file into a new buffer that the caller must free. *raster must be null on entry, so
// an existing buffer is not lost, and it stays null on failure.
bool readPrn(const char *path, unsigned char **raster, prn::QMRX_PRN_IMAGE_INFO *header, uint64_t *rasterSize)
{
    if (!raster || *raster || !header || !path)
        return false;
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    struct stat st {};
    uint8_t head[prn::kMaxHeaderSize];
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || std::fread(head, 1, 4, f) != 4) {
        std::fclose(f);
        return false;
    }
    // The first four bytes decide the kind and with it the header length, so they are read before
    // the rest.
    const uint32_t tag = prn::le32(head);
    const prn::HeaderKind kind = prn::kindOfTag(tag);
    if (kind == prn::HeaderKind::Legacy && tag != 0x5555) {
        std::fclose(f);
        return false;
    }
    const std::size_t headerLen = prn::headerSize(kind);
    TL_PRN_IMAGE_INFO info{};
    if (std::fread(head + 4, 1, headerLen - 4, f) != headerLen - 4 || !prn::mapHeaderFields(head, headerLen, &info)) {
        std::fclose(f);
        return false;
    }
    const uint64_t fileSize = uint64_t(st.st_size);
    if (fileSize >= (uint64_t(1) << 32)) {
        std::fclose(f);
        return false;
    }
    if (kind == prn::HeaderKind::Qmrx)
        std::memcpy(header, head, sizeof *header);
    else
        header->info = info;
    // For a legacy file the reserved bytes of *header are left as the caller had them.
    if (kind != prn::HeaderKind::Qmrx && kind != prn::HeaderKind::Legacy)
        std::memset(header->reserved, 0, sizeof header->reserved);

    // This is all that follows the header, whatever sizes the header claims; a caller that indexes
    // the raster must compare the two, as CodeMarkerPrnFile does for logos.
    const uint64_t size = fileSize - headerLen;
    auto *buffer = static_cast<unsigned char *>(std::malloc(size ? size : 1));
    const bool ok = buffer && std::fread(buffer, 1, size, f) == size;
    std::fclose(f);
    if (!ok) {
        std::free(buffer);
        *raster = nullptr;
        return false;
    }
    *raster = buffer;
    if (rasterSize)
        *rasterSize = size;
    return true;
}

} // namespace

// Converts the record's millimetre fields in place, so calling it again with the same record would
// scale them twice. The incoming pData is dropped without being freed; on success the new raster
// belongs to the caller.
extern "C" bool CodeMarkerPrnData(EncodeInof *info, int planes, int bits, prn::QMRX_PRN_IMAGE_INFO logoHeader,
                                  unsigned char *logo)
{
    if (!info || (bits != 1 && bits != 2 && bits != 4 && bits != 8) || planes <= 0 || planes >= 16)
        return false;
    const TL_PRN_IMAGE_INFO &lh = logoHeader.info;
    // A logo whose resolution, depth or plane count differs is ignored and the code is made
    // without it; one that matches but has an unusable header fails the call before the record is
    // changed.
    const bool useLogo = logo && lh.nXDPI == uint32_t(info->nXDpi) && lh.nYDPI == uint32_t(info->nYDpi)
                         && lh.nDotBit == uint32_t(bits) && lh.nColorChannelNum == uint32_t(planes);
    if (useLogo && !usableLogo(lh))
        return false;

    // Both margins use the horizontal resolution, while heights and vertical positions use the
    // vertical one.
    info->nBlackmargin = mmToPixels(info->nXDpi, info->nBlackmargin);
    info->nWritemargin = mmToPixels(info->nXDpi, info->nWritemargin);
    info->nW = mmToPixels(info->nXDpi, info->nW);
    info->nXPos = mmToPixels(info->nXDpi, info->nXPos);
    info->nH = mmToPixels(info->nYDpi, info->nH);
    info->nYPos = mmToPixels(info->nYDpi, info->nYPos);
    info->nPixelWidth = info->nW;
    info->nPixelHeight = info->nH;

    const int64_t W = info->nPixelWidth, H = info->nPixelHeight;
    const int64_t stride = W > 0 ? imageStride(W) : 0;
    const int64_t T = W > 0 ? (W * bits + 7) / 8 : 0;
    info->pData = nullptr;
    // The order matters: once stride * H is within the bound, H * T * planes cannot overflow,
    // since T is no larger than stride and planes is below 16. The bound also lets both sizes fit
    // nDataSize.
    if (W <= 0 || H <= 0 || stride * H > kMaxImageBytes || 64 + H * T * planes > kMaxImageBytes)
        return false;
    info->nDataSize = uint32_t(stride * H);
    auto *grey = static_cast<unsigned char *>(std::malloc(std::size_t(info->nDataSize)));
    if (!grey)
        return false;
    info->pData = grey;
    if (!CodeMarkerToBuffer(info)) {
        std::free(grey);
        info->pData = nullptr;
        return false;
    }

    // A code of 236 by 236 pixels at 1 bit in one plane has lines of 30 bytes, so 64 + 236 * 30 =
    // 7144 bytes.
    const int64_t prnSize = 64 + H * T * planes;
    auto *raster = static_cast<unsigned char *>(std::malloc(std::size_t(prnSize)));
    if (!raster) {
        std::free(grey);
        info->pData = nullptr;
        return false;
    }
    const prn::QMRX_PRN_IMAGE_INFO header =
        prn::makeQmrxHeader(uint32_t(info->nXDpi), uint32_t(info->nYDpi), uint32_t(W), uint32_t(H), uint32_t(planes),
                            uint32_t(bits));
    prn::serializeQmrxHeader(header, raster);
    uint8_t *rows = raster + 64;
    for (int64_t y = 0; y < H; ++y) {
        // Only the first plane is packed from grey; the others are copies of its line.
        uint8_t *row = rows + y * T * planes;
        packRow(grey + y * stride, W, bits, row, T);
        for (int p = 1; p < planes; ++p)
            std::memcpy(row + p * T, row, std::size_t(T));
    }
    std::free(grey);
    info->pData = raster;
    info->nDataSize = uint32_t(prnSize);

    if (useLogo)
        pasteLogo(rows, W, H, T, planes, bits, lh, logo);
    return true;
}

// Takes the record by value, so the conversion to pixels and the raster pointer do not reach the
// caller's record.
extern "C" bool CodeMarkerPrnFile(EncodeInof info, const char *path, int planes, int bits)
{
    if (!path)
        return false;
    prn::QMRX_PRN_IMAGE_INFO logoHeader{};
    unsigned char *logo = nullptr;
    // No logo named: the code alone. A named logo must be readable and hold
    // the raster its header promises.
    if (info.szLogoPath[0]) {
        // The extra byte ends the string even when the path fills the whole field.
        char logoPath[sizeof info.szLogoPath + 1] = {};
        std::memcpy(logoPath, info.szLogoPath, sizeof info.szLogoPath);
        uint64_t size = 0;
        if (!readPrn(logoPath, &logo, &logoHeader, &size))
            return false;
        const TL_PRN_IMAGE_INFO &h = logoHeader.info;
        // Checks the promised raster against the bytes really read, so pasteLogo cannot read past
        // the logo buffer.
        if (!usableLogo(h) || h.nColorChannelNum == 0 || prn::rasterBytes(h) == 0 || prn::rasterBytes(h) > size) {
            std::free(logo);
            return false;
        }
    }
    const bool made = CodeMarkerPrnData(&info, planes, bits, logoHeader, logo);
    // The logo's bytes are already copied into the raster, so it can go whether or not the call
    // succeeded.
    std::free(logo);
    if (!made)
        return false;
    // Opened only once the raster is complete, so a failed render does not truncate an existing
    // file.
    std::FILE *f = std::fopen(path, "wb");
    if (!f) {
        QRCodeFreePrnData(&info);
        return false;
    }
    const bool whole = std::fwrite(info.pData, 1, info.nDataSize, f) == info.nDataSize;
    const bool closed = std::fclose(f) == 0;
    QRCodeFreePrnData(&info);
    return whole && closed;
}

extern "C" bool CodeMarkerReadPrnFile(unsigned char **raster, prn::QMRX_PRN_IMAGE_INFO *header, const char *path)
{
    return readPrn(path, raster, header, nullptr);
}

// Frees the buffer but keeps the other fields, unlike CodeMarkerFree, which clears the whole
// record.
extern "C" bool QRCodeFreePrnData(EncodeInof *info)
{
    if (!info)
        return false;
    std::free(info->pData);
    info->pData = nullptr;
    return false;
}

// Refuses paths longer than 255 bytes, counted before ".bmp" is added; "a.prn" gives "a.prn.bmp".
// Any outcome of makeThumbnail other than Written counts as failure.
extern "C" bool CodeMarkerPrnToBmp(const char *path)
{
    if (!path || std::strlen(path) > 255)
        return false;
    const std::string prnPath(path);
    raster::ThumbnailOptions options;
    options.leaveEarly = false;
    options.vendorRoles = false;
    options.lightInks = true;
    return raster::makeThumbnail(prnPath, prnPath + ".bmp", options) == raster::ThumbnailResult::Written;
}
