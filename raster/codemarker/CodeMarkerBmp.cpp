/*
 * Stores a rendered code as an 8-bit grey BMP with the EncodeInof record behind the pixels, and
 * loads such a file back. Writing renders through CodeMarkerToBuffer first, then puts out headers,
 * grey palette, pixels and record in that order; reading walks the same order and checks the sizes
 * before it touches the caller's buffer. The record is stored as raw struct bytes and read by
 * offsetof, so changing the layout of EncodeInof changes the file format.
 */
#include "CodeImage.h"
#include "CodeMarker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

using codemarker::imageStride;

namespace {

constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kPalette = 1024;
constexpr std::size_t kPixelOffset = kFileHeader + kInfoHeader + kPalette; // 1078
constexpr std::size_t kTrailer = sizeof(EncodeInof);


// Stores the low byte first, as BMP headers need whatever the host's byte order: 8 becomes 08 00.
void putLe16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}


bool writeAll(std::FILE *f, const void *data, std::size_t size)
{
    return std::fwrite(data, 1, size, f) == size;
}

bool readAll(std::FILE *f, void *data, std::size_t size)
{
    return std::fread(data, 1, size, f) == size;
}

template <std::size_t N>
void copyText(char (&field)[N], const uint8_t *src)
{
    // A text that is not terminated inside its field is cut at its end.
    std::memcpy(field, src, N);
    field[N - 1] = '\0';
}

// Copies the bytes out because the trailer is a plain byte array with no alignment promise for an
// int32_t; the host's byte order fits, as the writer dumps the struct as it lies in memory.
int32_t i32At(const uint8_t *trailer, std::size_t offset)
{
    int32_t v;
    std::memcpy(&v, trailer + offset, 4);
    return v;
}

} // namespace

extern "C" bool CodeMarkerToBmp(const char *path, EncodeInof *info)
{
    // Rendering comes before the file is opened, so a failed render leaves an existing file at
    // path alone.
    if (!info || !CodeMarkerToBuffer(info))
        return false;
    if (!path || !*path)
        return true;
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;

    // A 10 by 10 image has rows of 12 bytes, so 120 bytes of pixels and a file size field of 1198.
    // The trailer is not counted in that field.
    const uint32_t imageSize = uint32_t(imageStride(info->nPixelWidth) * info->nPixelHeight);
    uint8_t head[kPixelOffset] = {};
    head[0] = 'B';
    head[1] = 'M';
    prn::putLe32(head + 2, imageSize + uint32_t(kPixelOffset));
    prn::putLe32(head + 10, uint32_t(kPixelOffset));
    prn::putLe32(head + 14, 40);
    prn::putLe32(head + 18, uint32_t(info->nPixelWidth));
    prn::putLe32(head + 22, uint32_t(info->nPixelHeight));
    putLe16(head + 26, 1);
    putLe16(head + 28, 8);
    prn::putLe32(head + 34, imageSize);
    prn::putLe32(head + 46, 256);
    for (int i = 0; i < 256; ++i) {
        // Entry i is the grey i, so a pixel value is its own brightness; the fourth byte stays 0
        // from the initialiser.
        uint8_t *entry = head + kFileHeader + kInfoHeader + 4 * i;
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }
    // Works on a copy so that the pointer is nulled in the file only, and the caller's record
    // keeps its buffer.
    EncodeInof trailer;
    std::memcpy(&trailer, info, sizeof trailer);
    trailer.pData = nullptr;

    // Only the image itself: a longer buffer would push the trailer away from
    // where the header's image size puts it.
    const bool ok = writeAll(f, head, sizeof head) && writeAll(f, info->pData, imageSize)
                    && writeAll(f, &trailer, sizeof trailer);
    // fclose stands first so that it runs even after a failed write; it also flushes, and a flush
    // that fails makes the result false.
    return std::fclose(f) == 0 && ok;
}

extern "C" bool CodeMarkerReadBmp(const char *path, EncodeInof *info)
{
    if (!path || !info)
        return false;
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    struct stat st {};
    uint8_t head[kFileHeader + kInfoHeader];
    // Only a regular file has an st_size that the checks below can rely on.
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || !readAll(f, head, sizeof head)) {
        std::fclose(f);
        return false;
    }
    const int32_t width = int32_t(prn::le32(head + 18));
    const int32_t height = int32_t(prn::le32(head + 22));
    const uint16_t bits = uint16_t(head[28] | (head[29] << 8));
    const uint32_t imageSize = prn::le32(head + 34);
    // The pixels must describe the image and fit in the file with the trailer.
    const uint64_t fileSize = uint64_t(st.st_size);
    // The minimum file size is tested before the subtraction, which would otherwise wrap round for
    // a short file. A 10 by 10 image needs an image size of at least 120 and a file of at least
    // 1078 + 120 bytes plus the trailer.
    if (bits != 8 || width <= 0 || height <= 0 || int64_t(imageSize) < imageStride(width) * height
        || fileSize < kPixelOffset + kTrailer || imageSize > fileSize - kPixelOffset - kTrailer) {
        std::fclose(f);
        return false;
    }

    bool allocated = false;
    if (info->pData) {
        // A caller's own buffer must be described by nDataSize and match the image size exactly,
        // since that many bytes are read into it.
        if (imageSize != info->nDataSize) {
            std::fclose(f);
            return false;
        }
    } else {
        // Without a buffer the whole record is cleared, so nothing the caller set in it survives
        // this path.
        std::memset(info, 0, sizeof *info);
        info->pData = static_cast<unsigned char *>(std::malloc(imageSize ? imageSize : 1));
        info->nDataSize = imageSize;
        allocated = true;
    }

    // Read only to move the file position on to the pixels; the palette's values are not used.
    uint8_t palette[kPalette];
    uint8_t trailer[kTrailer];
    bool ok = info->pData && readAll(f, palette, sizeof palette);
    if (ok) {
        info->nPixelWidth = width;
        info->nPixelHeight = height;
        ok = readAll(f, info->pData, info->nDataSize) && readAll(f, trailer, sizeof trailer);
    }
    std::fclose(f);
    if (!ok) {
        if (allocated) {
            std::free(info->pData);
            std::memset(info, 0, sizeof *info);
        }
        return false;
    }

    // Fields are taken one by one, not by copying the struct, so that pData, nDataSize and the
    // pixel sizes set above are not overwritten by the stored ones. Fields left out of this list,
    // such as nW and szLogoPath, are not restored.
    info->nXDpi = i32At(trailer, offsetof(EncodeInof, nXDpi));
    info->nYDpi = i32At(trailer, offsetof(EncodeInof, nYDpi));
    info->nXPos = i32At(trailer, offsetof(EncodeInof, nXPos));
    info->nYPos = i32At(trailer, offsetof(EncodeInof, nYPos));
    info->nReserved = uint32_t(i32At(trailer, offsetof(EncodeInof, nReserved)));
    copyText(info->szText, trailer + offsetof(EncodeInof, szText));
    info->eMode = i32At(trailer, offsetof(EncodeInof, eMode));
    info->isShowText = trailer[offsetof(EncodeInof, isShowText)] != 0;
    info->nBarHeight = i32At(trailer, offsetof(EncodeInof, nBarHeight));
    info->eLevel = i32At(trailer, offsetof(EncodeInof, eLevel));
    info->nRotateAngle = i32At(trailer, offsetof(EncodeInof, nRotateAngle));
    info->nVersion = i32At(trailer, offsetof(EncodeInof, nVersion));
    info->nBlackmargin = i32At(trailer, offsetof(EncodeInof, nBlackmargin));
    info->nWritemargin = i32At(trailer, offsetof(EncodeInof, nWritemargin));
    info->isHorizontalMirror = trailer[offsetof(EncodeInof, isHorizontalMirror)] != 0;
    info->isVerticalMirror = trailer[offsetof(EncodeInof, isVerticalMirror)] != 0;
    info->isReserved = trailer[offsetof(EncodeInof, isReserved)] != 0;
    copyText(info->szReserved, trailer + offsetof(EncodeInof, szReserved));
    return true;
}

extern "C" void CodeMarkerFree(EncodeInof *info)
{
    if (!info)
        return;
    // pData must come from malloc or be null. Clearing the record afterwards makes a second call
    // harmless.
    std::free(info->pData);
    std::memset(info, 0, sizeof *info);
}
