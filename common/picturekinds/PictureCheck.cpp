#include "PictureCheck.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "TiffStrips.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using Kind = PictureKinds::Kind;

// Chunks looked at before the picture data of a PNG, at most.
constexpr int kMaxPngChunks = 4096;

std::uint32_t be32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t le32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

int le16(const std::uint8_t *p)
{
    return int(p[0]) | (int(p[1]) << 8);
}

std::string holdsLess(const char *kind)
{
    return std::string(kind) + " file holds less data than the image it claims";
}

std::string unreadable(const char *kind)
{
    return std::string(kind) + " file whose header cannot be read";
}

bool sizeTaken(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= PictureCheck::kMaxSide && height <= PictureCheck::kMaxSide;
}

// A PNG holds its rows when its compressed data, from its first IDAT chunk
// to the end of the file, can inflate to them: deflate codes 1032 bytes in
// one at the most.
void checkPng(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck *out)
{
    std::uint8_t ihdr[25];
    if (file.read(ihdr, sizeof ihdr, 8) != sizeof ihdr || be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
        out->refusal = unreadable("PNG");
        return;
    }
    const std::uint32_t width = be32(ihdr + 8), height = be32(ihdr + 12);
    const int depth = ihdr[16], colourType = ihdr[17];
    const int channels = colourType == 0 || colourType == 3 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
    const bool known = colourType == 0 || colourType == 2 || colourType == 3 || colourType == 4 || colourType == 6;
    if (!sizeTaken(width, height) || !known || depth < 1 || depth > 16) {
        out->refusal = unreadable("PNG");
        return;
    }
    out->width = int(width);
    out->height = int(height);
    const std::uint64_t rowBytes = (std::uint64_t(width) * channels * depth + 7) / 8;
    const std::uint64_t stored = std::uint64_t(height) * (rowBytes + 1);
    std::uint64_t at = 8;
    for (int chunk = 0; chunk < kMaxPngChunks; ++chunk) {
        std::uint8_t head[8];
        if (file.read(head, 8, at) != 8)
            break;
        if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            const std::uint64_t held = fileBytes > at ? fileBytes - at : 0;
            if (held * TiffStrips::maxExpansion(COMPRESSION_DEFLATE) < stored)
                break;
            return;
        }
        at += 12 + std::uint64_t(be32(head));
    }
    out->refusal = holdsLess("PNG");
}

// A BMP holds its rows when they follow its headers whole, uncompressed, or
// when its RLE data has a byte for every 127.5 pixels.
void checkBmp(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck *out)
{
    std::uint8_t h[34];
    if (file.read(h, sizeof h, 0) != sizeof h) {
        out->refusal = unreadable("BMP");
        return;
    }
    const std::uint32_t dataAt = le32(h + 10), infoBytes = le32(h + 14);
    std::int64_t width = 0, height = 0;
    int bits = 0;
    std::uint32_t compression = 0;
    if (infoBytes == 12) { // the old header: sizes of 16 bits, no compression
        width = le16(h + 18);
        height = le16(h + 20);
        bits = le16(h + 24);
    } else if (infoBytes >= 40 && infoBytes <= 1024) {
        width = std::int32_t(le32(h + 18));
        height = std::int32_t(le32(h + 22));
        bits = le16(h + 28);
        compression = le32(h + 30);
    } else {
        out->refusal = unreadable("BMP");
        return;
    }
    height = std::abs(height); // a negative height: stored top down
    if (!sizeTaken(std::uint64_t(std::max<std::int64_t>(width, 0)), std::uint64_t(height))) {
        out->refusal = unreadable("BMP");
        return;
    }
    out->width = int(width);
    out->height = int(height);
    const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    const bool plain = (compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
                       || (compression == 3 && (bits == 16 || bits == 32));
    if (!rle && !plain) {
        out->refusal = "BMP of a coding the RIP does not take";
        return;
    }
    const std::uint64_t start = std::max<std::uint64_t>(dataAt, 14 + std::uint64_t(infoBytes));
    const std::uint64_t held = fileBytes > start ? fileBytes - start : 0;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    std::uint64_t needed = 0;
    if (rle) {
        needed = (2 * pixels + PictureCheck::kRlePixelsPerTwoBytes - 1) / PictureCheck::kRlePixelsPerTwoBytes;
    } else {
        const std::uint64_t rowBits = std::uint64_t(width) * std::uint64_t(bits);
        // Rows padded to 4 bytes, the last one perhaps not.
        needed = std::uint64_t(height - 1) * ((rowBits + 31) / 32 * 4) + (rowBits + 7) / 8;
    }
    if (held < needed)
        out->refusal = holdsLess("BMP");
}

// A JPEG holds its picture when its scans hold the bytes its blocks need at
// the least, in a coding whose least is known, in no more scans than its
// coding allows.
void checkJpeg(const GuardedFile &file, PictureCheck *out)
{
    out->jpeg = JpegMarkers::read(
        [&file](void *to, std::size_t n, std::uint64_t offset) { return file.read(to, n, offset); },
        JpegMarkers::Walk::Whole);
    const JpegMarkers &j = out->jpeg;
    if (j.frameMarker == 0 || !sizeTaken(std::uint64_t(j.width), std::uint64_t(j.height))) {
        out->refusal = unreadable("JPEG");
        return;
    }
    out->width = j.width;
    out->height = j.height;
    if (!j.huffmanCoded()) {
        out->refusal = "JPEG of a coding the RIP does not take (arithmetic, lossless or hierarchical)";
        return;
    }
    const std::int64_t fewest = j.fewestCodedBytes();
    if (fewest < 0) {
        out->refusal = unreadable("JPEG");
        return;
    }
    if (j.tooManyScans()) {
        out->refusal = "JPEG file with more scans than its coding allows";
        return;
    }
    if (j.codedBytes < std::uint64_t(fewest))
        out->refusal = holdsLess("JPEG");
}

void checkTiff(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck *out)
{
    GuardedTiff access(file);
    TIFF *tiff = access.openSilently();
    if (!tiff) {
        out->refusal = "cannot open TIFF";
        return;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (sizeTaken(width, height)) {
        out->width = int(width);
        out->height = int(height);
    }
    out->refusal = PictureCheck::tiffRefusal(tiff, fileBytes);
    TIFFClose(tiff);
}

} // namespace

PictureCheck PictureCheck::of(const GuardedFile &file)
{
    PictureCheck out;
    std::uint8_t head[PictureKinds::kHeadBytes];
    out.kind = PictureKinds::tell(head, file.read(head, sizeof head, 0));
    if (!PictureKinds::taken(out.kind)) {
        out.refusal = PictureKinds::refusal(out.kind);
        return out;
    }
    // A file that is not a regular one holds nothing it can be judged by.
    // One read without a mapping is judged by what it holds now (a copy
    // under way may have filled it since it was opened).
    const std::uint64_t fileBytes = file.isRegular() ? file.currentSize() : 0;
    switch (out.kind) {
    case Kind::Png: checkPng(file, fileBytes, &out); break;
    case Kind::Bmp: checkBmp(file, fileBytes, &out); break;
    case Kind::Jpeg: checkJpeg(file, &out); break;
    default: checkTiff(file, fileBytes, &out); break;
    }
    return out;
}

std::string PictureCheck::tiffRefusal(TIFF *t, std::uint64_t fileBytes)
{
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 8, photo = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    uint16_t inkset = INKSET_CMYK;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset);
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo))
        return "TIFF without photometric tag";
    if (!sizeTaken(w, h) || spp == 0 || spp > 32)
        return "TIFF size out of range";
    if ((bps != 8 && bps != 16) || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(t))
        return "unsupported TIFF layout (8/16-bit contiguous strips only)";
    const bool grey = photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE;
    const bool rgb = photo == PHOTOMETRIC_RGB && spp >= 3;
    const bool cmyk = photo == PHOTOMETRIC_SEPARATED && spp >= 4 && inkset == INKSET_CMYK;
    if (!grey && !rgb && !cmyk)
        return "unsupported TIFF colour space";
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (rowsPerStrip == 0 || rowsPerStrip > h)
        rowsPerStrip = h;
    const std::size_t rowBytes = std::size_t(w) * spp * (bps / 8);
    const uint64_t stripBytes = TIFFStripSize64(t);
    if (stripBytes == 0 || stripBytes < rowBytes)
        return "bad TIFF strip size";
    // A file of a few bytes that claims a huge picture is refused before
    // any buffer for that picture is taken.
    if (!TiffStrips::holdTheirRows(t, fileBytes, h, rowsPerStrip, rowBytes))
        return holdsLess("TIFF");
    return {};
}
