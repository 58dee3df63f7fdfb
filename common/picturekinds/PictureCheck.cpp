#include "PictureCheck.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "TiffStrips.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

// Sets what a decode of a picture holds, with what each figure stands for.
struct PictureHolds
{
    static void set(PictureCheck *out, std::uint64_t rows, const char *rowsWhat, std::uint64_t whole,
                    const char *wholeWhat)
    {
        out->rowsHold = rows;
        out->wholeHold = whole;
        out->m_rowsWhat = rowsWhat;
        out->m_wholeWhat = wholeWhat;
    }
};

namespace {

using Kind = PictureKinds::Kind;

// Chunks looked at before the picture data of a PNG, at most.
constexpr int kMaxPngChunks = 4096;

constexpr const char *kInRows = "read in rows";
constexpr const char *kWhole = "decoded whole";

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

// The pixels Qt's readers decode a picture into: 4 bytes each, 8 for 16-bit
// samples.
std::uint64_t qtPixelBytes(const PictureCheck &c, int bitsASample)
{
    return std::uint64_t(c.width) * std::uint64_t(c.height) * (bitsASample > 8 ? 8 : 4);
}

// A PNG holds its rows when its compressed data, from its first IDAT chunk
// to the end of the file, can inflate to them: deflate codes 1032 bytes in
// one at the most. Read in rows it holds two stored rows and one widened
// (to the engine's 1 to 4 channels, as OpenCV widens them); an interlaced
// one, whose rows come in passes over the whole picture, is held whole.
void checkPng(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck *out)
{
    std::uint8_t ihdr[25];
    if (file.read(ihdr, sizeof ihdr, 8) != sizeof ihdr || be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
        out->refusal = unreadable("PNG");
        return;
    }
    const std::uint32_t width = be32(ihdr + 8), height = be32(ihdr + 12);
    const int depth = ihdr[16], colourType = ihdr[17];
    const bool interlaced = ihdr[20] == 1;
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
    bool seeThrough = false;
    std::uint64_t at = 8;
    for (int chunk = 0; chunk < kMaxPngChunks; ++chunk) {
        std::uint8_t head[8];
        if (file.read(head, 8, at) != 8)
            break;
        if (std::memcmp(head + 4, "tRNS", 4) == 0)
            seeThrough = true;
        if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            const std::uint64_t held = fileBytes > at ? fileBytes - at : 0;
            if (held * TiffStrips::maxExpansion(COMPRESSION_DEFLATE) < stored)
                break;
            const int widened = colourType == 0 ? 1 : colourType == 4 || colourType == 6 ? 4 : seeThrough ? 4 : 3;
            const std::uint64_t widenedRow = std::uint64_t(width) * widened * (depth == 16 ? 2 : 1);
            const std::uint64_t rows = 2 * (rowBytes + 1) + widenedRow + (interlaced ? widenedRow * height : 0);
            PictureHolds::set(out, rows, interlaced ? "an interlaced picture decoded whole" : kInRows,
                              qtPixelBytes(*out, depth), kWhole);
            return;
        }
        at += 12 + std::uint64_t(be32(head));
    }
    out->refusal = holdsLess("PNG");
}

// A BMP holds its rows when they follow its headers whole, uncompressed, or
// when its RLE data has a byte for every 127.5 pixels. Every reader decodes
// it whole, at 4 bytes a pixel at the most.
void checkBmp(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck *out)
{
    // The file header, and the information header as far as its colours
    // used (the old header of 12 bytes is shorter).
    std::uint8_t h[50] = {};
    if (file.read(h, sizeof h, 0) < 34) {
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
    out->bmp.topDown = height < 0;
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
    out->bmp.dataAt = start;
    out->bmp.bits = bits;
    out->bmp.compression = compression;
    out->bmp.infoBytes = infoBytes;
    out->bmp.paletteAt = 14 + std::uint64_t(infoBytes);
    out->bmp.colours = infoBytes >= 40 ? le32(h + 46) : 0;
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
    if (held < needed) {
        out->refusal = holdsLess("BMP");
        return;
    }
    // The engine reads uncompressed 8- and 24-bit rows one at a time (a
    // stored row, and one widened to 3 bytes a pixel); OpenCV decodes any
    // other whole, 4 bytes a pixel at the most.
    const std::uint64_t storedRow = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
    if (PictureCheck::bmpReadInRows(out->bmp))
        PictureHolds::set(out, storedRow + std::uint64_t(width) * 3, kInRows, pixels * 4, kWhole);
    else
        PictureHolds::set(out, pixels * 4, kWhole, pixels * 4, kWhole);
}

// A JPEG holds its picture when its scans hold the bytes its blocks need at
// the least, in a coding libjpeg decodes (Huffman or arithmetic, sequential
// or progressive), in no more scans than its coding allows and its read may
// take. Arithmetic coding has no least: a blank picture takes next to
// nothing. Read in rows it holds a few rows of blocks where it comes in one
// scan, and its coefficients whole where it does not.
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
    if (!j.huffmanCoded() && !j.arithmeticCoded()) {
        out->refusal = "JPEG of a coding the RIP does not take (lossless or hierarchical)";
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
    if (j.huffmanCoded() && !j.tooManyBlockPasses() && j.codedBytes < std::uint64_t(fewest)) {
        out->refusal = holdsLess("JPEG");
        return;
    }
    // A few rows of blocks of every component, as libjpeg buffers them.
    const std::uint64_t rows = (std::uint64_t(j.width) + 31) / 32 * 32 * std::uint64_t(j.frameComponents) * 32 * 3;
    const std::uint64_t pixels = qtPixelBytes(*out, 8);
    if (j.decodesInOneScan()) {
        PictureHolds::set(out, rows, kInRows, pixels, kWhole);
        return;
    }
    const std::uint64_t coefficients = std::uint64_t(j.coefficientBytes());
    PictureHolds::set(out, rows + coefficients, "its coefficients held whole, as a picture in several scans is",
                      pixels + coefficients, "decoded whole, with its coefficients");
    // Its walk ended at the passes its read may take (what its scans hold
    // was not counted to the end): refused for the time its scans take.
    if (j.tooManyBlockPasses())
        out->refusal = "JPEG of " + std::to_string(j.width) + " x " + std::to_string(j.height)
                       + " pixels whose scans pass over its blocks more than "
                       + std::to_string(JpegMarkers::kMostExtraBlockPasses)
                       + " times beyond once: more than its read may take";
}

// What libtiff copies of a strip or tile to decode it: its compressed bytes,
// unless it decodes them from the file's mapping as they stand.
std::uint64_t copiedUnit(TIFF *tiff, const GuardedFile &file)
{
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
    return file.isMapped() && fillOrder == FILLORDER_MSB2LSB ? 0 : TiffStrips::largestStoredUnit(tiff);
}

// What libjpeg holds beside its rows to decode the JPEG strips (or tiles)
// of a TIFF: the coefficients of the largest that does not come in one
// scan, as its own frame states them (a last strip's frame may state more
// rows than the strip has, which libjpeg then decodes); 0 where every one
// comes in one scan, -1 where the frame of one cannot be read. Only each
// one's segments before its picture data are read.
std::int64_t jpegUnitCoefficients(TIFF *tiff, const GuardedFile &file)
{
    constexpr std::size_t kHeadPiece = 4096;
    const std::uint32_t units = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::int64_t most = 0;
    for (std::uint32_t unit = 0; unit < units; ++unit) {
        const std::uint64_t at = TIFFGetStrileOffset(tiff, unit), bytes = TIFFGetStrileByteCount(tiff, unit);
        const JpegMarkers j = JpegMarkers::read([&](void *to, std::size_t n, std::uint64_t offset) -> std::size_t {
            if (offset >= bytes)
                return 0;
            return file.read(to, std::size_t(std::min<std::uint64_t>({n, kHeadPiece, bytes - offset})), at + offset);
        });
        if (j.frameMarker == 0 || j.firstScanComponents == 0)
            return -1;
        if (!j.decodesInOneScan())
            most = std::max(most, j.coefficientBytes());
        if (most < 0)
            return -1;
    }
    return most;
}

void checkTiff(const GuardedFile &file, std::uint64_t fileBytes, PictureCheck::Road road, PictureCheck *out)
{
    GuardedTiff access(file);
    TIFF *tiff = access.openSilently();
    if (!tiff) {
        out->refusal = "cannot open TIFF";
        return;
    }
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0, compression = COMPRESSION_NONE;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (sizeTaken(width, height)) {
        out->width = int(width);
        out->height = int(height);
    }
    out->tiffCompression = compression;
    out->tiffPhotometric = photometric;
    out->tiffBits = bits;
    out->refusal = road == PictureCheck::Road::Rip ? PictureCheck::tiffRefusal(tiff, fileBytes)
                                                   : PictureCheck::tiffCanvasRefusal(tiff, fileBytes);
    if (out->taken()) {
        const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
        out->unitBytes = (TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff)) * planes;
        out->copiedUnitBytes = copiedUnit(tiff, file);
        // Read in rows (the engine's strips): a row where libtiff decodes
        // the coding row by row, else a strip.
        const bool byRows = TiffStrips::decodesByRows(compression);
        std::uint64_t coefficients = 0;
        if (compression == COMPRESSION_JPEG) {
            const std::int64_t held = jpegUnitCoefficients(tiff, file);
            if (held < 0) {
                out->refusal = "TIFF whose JPEG strips cannot be read";
                TIFFClose(tiff);
                return;
            }
            coefficients = std::uint64_t(held);
        }
        out->tiffDecoderBytes = TiffStrips::decoderBytes(compression, width);
        const std::uint64_t rows = (byRows ? TIFFScanlineSize64(tiff) : out->unitBytes) + out->tiffDecoderBytes
                                   + out->copiedUnitBytes + coefficients;
        // Decoded whole by Qt: its pixels, a strip or tile, and the file's own
        // separations where the canvas keeps them.
        std::uint64_t whole = qtPixelBytes(*out, bits) + out->unitBytes + out->tiffDecoderBytes + out->copiedUnitBytes
                              + coefficients;
        if (photometric == PHOTOMETRIC_SEPARATED && bits == 8 && samples >= 4 && planar == PLANARCONFIG_CONTIG)
            whole += std::uint64_t(width) * height * samples;
        const char *rowsWhat = coefficients > 0 ? "a JPEG strip's coefficients held whole, as a strip in several scans is"
                               : byRows          ? kInRows
                                                 : "a strip decoded whole";
        PictureHolds::set(out, rows, rowsWhat, whole, kWhole);
    }
    TIFFClose(tiff);
}

// Why a TIFF is not taken for its coding, or empty: only one whose decoder
// the readers hold to the memory room is handed to any.
std::string codingRefusal(TIFF *t)
{
    uint32_t w = 0, h = 0;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    if (TiffStrips::heldToRoom(compression))
        return {};
    return "TIFF of " + std::to_string(w) + " x " + std::to_string(h) + " pixels in "
           + TiffStrips::codingName(compression) + " coding: its decoder is not held to the memory room";
}

std::string upper(const char *name)
{
    std::string out(name);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

PictureCheck PictureCheck::of(const GuardedFile &file, Road road)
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
    default: checkTiff(file, fileBytes, road, &out); break;
    }
    return out;
}

std::string PictureCheck::tiffRefusal(TIFF *t, std::uint64_t fileBytes)
{
    const std::string coding = codingRefusal(t);
    if (!coding.empty())
        return coding;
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

std::string PictureCheck::tiffCanvasRefusal(TIFF *t, std::uint64_t fileBytes)
{
    const std::string coding = codingRefusal(t);
    if (!coding.empty())
        return coding;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, bps = 1, photo = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo))
        return "TIFF without photometric tag";
    if (!sizeTaken(w, h) || spp == 0 || spp > 32)
        return "TIFF size out of range";
    if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 16)
        return "unsupported TIFF layout (1 to 16 bits a sample)";
    // Qt reads bilevel, grey and palette pictures itself, any other through
    // libtiff's RGBA reader.
    char why[1024] = {};
    const bool ownKind = photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE || photo == PHOTOMETRIC_PALETTE;
    if (!ownKind && TIFFRGBAImageOK(t, why) != 1)
        return std::string("unsupported TIFF colour space (") + why + ")";
    if (TIFFIsTiled(t)) {
        uint32_t tileW = 0, tileH = 0;
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileW);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &tileH);
        // Tiles are whole multiples of 16 pixels: a picture's last ones
        // reach past it by less than that.
        const auto covers = [](uint32_t tile, uint32_t side) { return tile > 0 && tile <= (uint64_t(side) + 15) / 16 * 16; };
        if (!covers(tileW, w) || !covers(tileH, h))
            return "TIFF tiles of " + std::to_string(tileW) + " x " + std::to_string(tileH)
                   + " pixels, larger than its picture of " + std::to_string(w) + " x " + std::to_string(h);
        if (!TiffStrips::tilesHoldTheirPixels(t, fileBytes))
            return holdsLess("TIFF");
        return {};
    }
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (rowsPerStrip == 0 || rowsPerStrip > h)
        rowsPerStrip = h;
    const uint64_t rowBytes = TIFFScanlineSize64(t);
    if (rowBytes == 0)
        return "bad TIFF strip size";
    const uint32_t planes = planar == PLANARCONFIG_SEPARATE ? spp : 1;
    if (!TiffStrips::holdTheirRows(t, fileBytes, h, rowsPerStrip, std::size_t(rowBytes), planes))
        return holdsLess("TIFF");
    return {};
}

std::uint64_t PictureCheck::held(Reading reading) const
{
    return (reading == Reading::Rows ? rowsHold : wholeHold) + kDecoderBytes;
}

std::string PictureCheck::decodeName(Reading reading) const
{
    return upper(PictureKinds::name(kind)) + " of " + std::to_string(width) + " x " + std::to_string(height)
           + " pixels: its decode (" + (reading == Reading::Rows ? m_rowsWhat : m_wholeWhat) + ")";
}

std::uint64_t PictureCheck::ripLeast() const
{
    return held(Reading::Rows) + std::uint64_t(width) * std::uint64_t(height) * 4;
}

std::string PictureCheck::ripLeastName() const
{
    return "picture of " + std::to_string(width) + " x " + std::to_string(height)
           + " pixels: its decode and its ink picture";
}

std::string PictureCheck::displayRefusal(Reading reading, std::uint64_t most) const
{
    // What the picture makes its decode hold: a bound of reads for display,
    // whatever the library holds of its own.
    const std::uint64_t picture = reading == Reading::Rows ? rowsHold : wholeHold;
    if (!taken() || picture <= most)
        return {};
    return decodeName(reading) + " holds " + std::to_string(picture) + " bytes, more than the " + std::to_string(most)
           + " bytes a read for display may take";
}

bool PictureCheck::bmpReadInRows(const BmpLayout &bmp)
{
    return bmp.compression == 0 && (bmp.bits == 8 || bmp.bits == 24) && bmp.infoBytes >= 40 && bmp.colours <= 256;
}
