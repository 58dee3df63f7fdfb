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

bool TiffStrips::holdTheirRows(TIFF *tiff, std::uint64_t fileBytes, std::uint32_t height, std::uint32_t rowsPerStrip,
                               std::size_t rowBytes)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const std::uint64_t ratio = maxExpansion(compression);
    const std::uint32_t needed = std::uint32_t((std::uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip);
    if (TIFFNumberOfStrips(tiff) < needed)
        return false;
    for (std::uint32_t s = 0; s < needed; ++s) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, s);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tiff, s);
        if (bytes == 0 || offset > fileBytes || bytes > fileBytes - offset)
            return false;
        const std::uint64_t rows = std::min<std::uint64_t>(rowsPerStrip, height - std::uint64_t(s) * rowsPerStrip);
        if (ratio != 0 && bytes * ratio < rows * rowBytes)
            return false;
    }
    return true;
}
