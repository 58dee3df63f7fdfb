#include "TiffStrips.h"

#include <algorithm>

std::uint64_t TiffStrips::maxExpansion(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;   // two bytes repeat one byte 128 times
    case COMPRESSION_LZW: return 4096;      // a code of 9 bits or more stands for at most 4096 bytes
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;  // the format's own limit
    default: return 0;
    }
}

std::uint64_t TiffStrips::rowDecoderBytes(std::uint16_t compression, std::uint64_t stripBytes)
{
    // Zstandard's window, as large as its data states up to the decoder's
    // own limit of 2^27 bytes, but never beyond what the strip decodes to.
    constexpr std::uint64_t kZstdWindowLimit = std::uint64_t(1) << 27;
    return compression == COMPRESSION_ZSTD ? std::min(stripBytes, kZstdWindowLimit) : 0;
}

bool TiffStrips::decodesByRows(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ZSTD:
    case COMPRESSION_JPEG: return true;
    // WebP, LERC, JBIG, PixarLog and the rest decode a strip whole into a
    // buffer of their own; LZMA keeps a dictionary as large as its data
    // states, up to 1.5 GiB.
    default: return false;
    }
}

namespace {

// Whether unit `index` lies inside the file and its bytes can decode to
// `decoded` under an expansion of at most `ratio` (0: not known).
bool unitHolds(TIFF *tiff, std::uint32_t index, std::uint64_t fileBytes, std::uint64_t ratio, std::uint64_t decoded)
{
    const std::uint64_t offset = TIFFGetStrileOffset(tiff, index);
    const std::uint64_t bytes = TIFFGetStrileByteCount(tiff, index);
    if (bytes == 0 || offset > fileBytes || bytes > fileBytes - offset)
        return false;
    return ratio == 0 || bytes * ratio >= decoded;
}

std::uint64_t expansionOf(TIFF *tiff)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    return TiffStrips::maxExpansion(compression);
}

} // namespace

bool TiffStrips::holdTheirRows(TIFF *tiff, std::uint64_t fileBytes, std::uint32_t height, std::uint32_t rowsPerStrip,
                               std::size_t rowBytes, std::uint32_t planes)
{
    const std::uint64_t ratio = expansionOf(tiff);
    const std::uint32_t needed = std::uint32_t((std::uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip);
    if (planes == 0 || std::uint64_t(TIFFNumberOfStrips(tiff)) < std::uint64_t(needed) * planes)
        return false;
    for (std::uint32_t p = 0; p < planes; ++p)
        for (std::uint32_t s = 0; s < needed; ++s) {
            const std::uint64_t rows = std::min<std::uint64_t>(rowsPerStrip, height - std::uint64_t(s) * rowsPerStrip);
            if (!unitHolds(tiff, p * needed + s, fileBytes, ratio, rows * rowBytes))
                return false;
        }
    return true;
}

bool TiffStrips::tilesHoldTheirPixels(TIFF *tiff, std::uint64_t fileBytes)
{
    const std::uint64_t ratio = expansionOf(tiff);
    const std::uint64_t tileBytes = TIFFTileSize64(tiff);
    // Every plane's tiles, as libtiff counts them.
    const std::uint32_t tiles = TIFFNumberOfTiles(tiff);
    if (tileBytes == 0 || tiles == 0)
        return false;
    for (std::uint32_t t = 0; t < tiles; ++t)
        if (!unitHolds(tiff, t, fileBytes, ratio, tileBytes))
            return false;
    return true;
}

std::uint64_t TiffStrips::largestStoredUnit(TIFF *tiff)
{
    std::uint64_t largest = 0;
    for (std::uint32_t unit = 0; unit < TIFFNumberOfStrips(tiff); ++unit)
        largest = std::max(largest, TIFFGetStrileByteCount(tiff, unit));
    return largest;
}
