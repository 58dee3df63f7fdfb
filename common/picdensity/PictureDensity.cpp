#include "PictureDensity.h"

#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "JpegMarkers.h"
#include "PictureKinds.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Dots per metre of a stated resolution, or 0 (none stated) unless it is a
// density a print file can mean: a writer's placeholder of 1 dot a metre
// would make a picture some hundred metres wide, 65535 dpi a fraction of a
// millimetre. The file's number may be anything (NaN too). A writer keeps a
// density to a step of the number the format stores (`step`, in its unit),
// cut down to it or rounded, so the number stands for a density up to one
// step above it and half a step below: 10 dpi is 393 dots a metre in a BMP
// or PNG (9.98 dpi), 3.937 pixels a centimetre in a TIFF.
int statedDotsPerMeter(double perUnit, double unitsPerMeter, double step)
{
    const double dpi = unitsPerMeter * 0.0254;
    if (!((perUnit + step) * dpi > PictureDensity::kMinDotsPerInch
          && (perUnit - step / 2) * dpi <= PictureDensity::kMaxDotsPerInch))
        return 0;
    return int(std::floor(perUnit * unitsPerMeter + 0.5));
}

// The steps of the densities formats store: whole dots a metre (PNG, BMP)
// or a unit (JPEG); a TIFF's fraction, which writers keep to a hundredth of
// its unit at the least.
constexpr double kWholeStep = 1;
constexpr double kTiffStep = 0.01;

// Chunks looked at before the picture data of a PNG, at most.
constexpr int kMaxPngChunks = 4096;

std::uint32_t be32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::int32_t le32(const std::uint8_t *p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                        | (std::uint32_t(p[3]) << 24));
}

// The dots per metre a PNG states in its pHYs chunk; 0 for an axis it does
// not state in metres. Taken as Qt's PNG reader (through libpng) takes it:
// only before the picture data, and a chunk of the wrong length or with a
// bad checksum counts as absent.
PictureDensity pngDensity(const GuardedFile &file)
{
    std::uint64_t at = 8; // past the signature
    for (int chunk = 0; chunk < kMaxPngChunks; ++chunk) {
        std::uint8_t head[8];
        if (file.read(head, 8, at) != 8)
            return {};
        at += 8;
        const std::uint32_t length = be32(head);
        const std::uint8_t *type = head + 4;
        if (!std::memcmp(type, "IDAT", 4) || !std::memcmp(type, "IEND", 4))
            return {};
        if (std::memcmp(type, "pHYs", 4) != 0) {
            at += std::uint64_t(length) + 4;
            continue;
        }
        std::uint8_t body[13];
        if (length != 9 || file.read(body, 13, at) != 13)
            return {};
        uLong crc = crc32(0L, type, 4);
        crc = crc32(crc, body, 9);
        if (crc != be32(body + 9) || body[8] != 1) // 1: per metre
            return {};
        return {statedDotsPerMeter(be32(body), 1, kWholeStep), statedDotsPerMeter(be32(body + 4), 1, kWholeStep)};
    }
    return {};
}

// The dots per metre a BMP states in an info header of 40 bytes or more
// (biXPelsPerMeter, biYPelsPerMeter); 0 for an axis not stated as a positive
// number. The old 12-byte header states none.
PictureDensity bmpDensity(const GuardedFile &file)
{
    std::uint8_t head[46]; // the file header (14 bytes), the info header to its densities
    if (file.read(head, sizeof head, 0) != sizeof head || le32(head + 14) < 40)
        return {};
    return {statedDotsPerMeter(le32(head + 38), 1, kWholeStep), statedDotsPerMeter(le32(head + 42), 1, kWholeStep)};
}

// The dots per metre a JPEG states in its JFIF header, taken as Qt's JPEG
// reader (through libjpeg) takes it: from the last JFIF segment before the
// scan, in dots per inch or per centimetre; 0 without one, for a density of
// no unit (an aspect ratio only) or for an axis of 0.
PictureDensity jpegDensity(const GuardedFile &file)
{
    const JpegMarkers h = JpegMarkers::read(
        [&file](void *to, std::size_t n, std::uint64_t offset) { return file.read(to, n, offset); });
    const double perMeter = h.jfifUnit == 1 ? 100 / 2.54 : h.jfifUnit == 2 ? 100 : 0;
    return {statedDotsPerMeter(h.jfifX, perMeter, kWholeStep), statedDotsPerMeter(h.jfifY, perMeter, kWholeStep)};
}

PictureDensity tiffDensity(const GuardedFile &file)
{
    GuardedTiff access(file);
    TIFF *tiff = access.openSilently();
    if (!tiff)
        return {};
    const PictureDensity d = PictureDensity::stated(tiff);
    TIFFClose(tiff);
    return d;
}

} // namespace

PictureDensity PictureDensity::stated(const GuardedFile &file)
{
    std::uint8_t head[PictureKinds::kHeadBytes];
    switch (PictureKinds::tell(head, file.read(head, sizeof head, 0))) {
    case PictureKinds::Kind::Png: return pngDensity(file);
    case PictureKinds::Kind::Bmp: return bmpDensity(file);
    case PictureKinds::Kind::Jpeg: return jpegDensity(file);
    case PictureKinds::Kind::Tiff: return tiffDensity(file);
    default: return {};
    }
}

PictureDensity PictureDensity::stated(TIFF *tiff)
{
    uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit) != 1)
        unit = RESUNIT_INCH;
    float x = 0, y = 0;
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) != 1 || TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) != 1)
        return {};
    double perMeter = 0;
    if (unit == RESUNIT_CENTIMETER)
        perMeter = 100;
    else if (unit == RESUNIT_INCH)
        perMeter = 100 / 2.54;
    else
        return {};
    return {statedDotsPerMeter(x, perMeter, kTiffStep), statedDotsPerMeter(y, perMeter, kTiffStep)};
}

PictureDensity PictureDensity::measured() const
{
    return {x > 0 ? x : kDefaultDotsPerMeter, y > 0 ? y : kDefaultDotsPerMeter};
}
