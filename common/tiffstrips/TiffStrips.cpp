#include "TiffStrips.h"

#include <algorithm>
#include <string>

namespace {

// The codings whose decoders the readers hold to a reservation, and the one
// place that names them: libtiff's decoders of any other (JBIG, WebP, LERC,
// LZMA, old-style JPEG, ...) size their buffers from their own data, beyond
// what the directory states, and some end the process when that fails.
struct HeldCoding
{
    std::uint16_t compression;
    // The most bytes one byte of its data decodes to; 0: no bound known.
    std::uint64_t maxExpansion;
    // Whether libtiff decodes a strip of it a row at a time.
    bool byRows;
    // What its decoder holds of its own beside the strip or row it decodes
    // into: so many bytes, and so many a pixel of the picture's width.
    std::uint64_t decoderBytes;
    std::uint64_t decoderBytesAPixel;
};

// Zstandard's window, as large as a frame states up to the decoder's own
// limit of 2^27 bytes whatever the strip decodes to (a frame need not state
// its size), with two blocks of 128 KiB and its input.
constexpr std::uint64_t kZstdWindowBytes = (std::uint64_t(1) << 27) + (std::uint64_t(1) << 19);
// The fax decoder's runs: two lines of changes, each as many as the row's
// pixels rounded up to 32, twice over, 4 bytes a change.
constexpr std::uint64_t kFaxRunBytesAPixel = 16;
constexpr std::uint64_t kFaxRunBytes = 16 * 64;

constexpr HeldCoding kHeldCodings[] = {
    {COMPRESSION_NONE, 1, true, 0, 0},
    {COMPRESSION_PACKBITS, 64, true, 0, 0}, // two bytes repeat one byte 128 times
    {COMPRESSION_LZW, 4096, true, 0, 0},    // a code of 9 bits or more stands for at most 4096 bytes
    {COMPRESSION_ADOBE_DEFLATE, 1032, true, 0, 0}, // the format's own limit
    {COMPRESSION_DEFLATE, 1032, true, 0, 0},
    {COMPRESSION_ZSTD, 0, true, kZstdWindowBytes, 0},
    // Read by libjpeg held to the reservation, or by libtiff's codec within
    // the coefficients the check counts.
    {COMPRESSION_JPEG, 0, true, 0, 0},
    {COMPRESSION_CCITTRLE, 0, false, kFaxRunBytes, kFaxRunBytesAPixel},
    {COMPRESSION_CCITTRLEW, 0, false, kFaxRunBytes, kFaxRunBytesAPixel},
    {COMPRESSION_CCITTFAX3, 0, false, kFaxRunBytes, kFaxRunBytesAPixel},
    {COMPRESSION_CCITTFAX4, 0, false, kFaxRunBytes, kFaxRunBytesAPixel},
};

const HeldCoding *heldCoding(std::uint16_t compression)
{
    for (const HeldCoding &c : kHeldCodings)
        if (c.compression == compression)
            return &c;
    return nullptr;
}

} // namespace

bool TiffStrips::heldToRoom(std::uint16_t compression)
{
    return heldCoding(compression) != nullptr;
}

std::string TiffStrips::codingName(std::uint16_t compression)
{
    const TIFFCodec *codec = TIFFFindCODEC(compression);
    return codec && codec->name ? std::string(codec->name) : "compression " + std::to_string(compression);
}

std::uint64_t TiffStrips::maxExpansion(std::uint16_t compression)
{
    const HeldCoding *c = heldCoding(compression);
    return c ? c->maxExpansion : 0;
}

std::uint64_t TiffStrips::decoderBytes(std::uint16_t compression, std::uint32_t width)
{
    const HeldCoding *c = heldCoding(compression);
    return c ? c->decoderBytes + c->decoderBytesAPixel * width : 0;
}

bool TiffStrips::decodesByRows(std::uint16_t compression)
{
    const HeldCoding *c = heldCoding(compression);
    return c && c->byRows;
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
