#include "CmykTiffSource.h"

#include "CmykSource.h"
#include "ColourProfiles.h"
#include "SpotDisplayColors.h"
#include "TiffFile.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

CmykTiffImage::CmykTiffImage() = default;
CmykTiffImage::~CmykTiffImage() = default;

namespace CmykTiffSource {

namespace {

// Display colour of a spot channel without one of its own.
const QColor kDefaultSpotColour(255, 200, 50);

double dpiOf(float resolution, uint16_t unit)
{
    if (!(resolution > 0) || !std::isfinite(resolution))
        return kDefaultDpi;
    // libtiff hands the rational over as a float: 127/5 comes as
    // 25.3999996. Four decimals give back the value the file meant.
    const double dpi = unit == RESUNIT_CENTIMETER ? resolution * 2.54 : resolution;
    return std::round(dpi * 1e4) / 1e4;
}

QString spotName(qint64 number)
{
    return QStringLiteral("Spot%1").arg(number);
}

// Names of the extra channels: from InkNames where the file has them, the
// rest "SpotN". libtiff keeps the tag only when each of its NumberOfInks
// strings ends in a NUL, so the walk stays within them.
void readInkNames(TIFF *tiff, int channels, CmykSource *s)
{
    const int extra = channels - 4;
    char *names = nullptr;
    uint16_t inks = 0;
    if (TIFFGetField(tiff, TIFFTAG_INKNAMES, &names) == 1 && names &&
        TIFFGetField(tiff, TIFFTAG_NUMBEROFINKS, &inks) == 1) {
        const char *p = names;
        for (int channel = 0; channel < channels && channel < inks && *p; ++channel) {
            const QByteArray bytes(p);
            p += bytes.size() + 1;
            if (channel < 4)
                continue;
            const QString name = QString::fromUtf8(bytes);
            s->inkNames.append(name.isEmpty() ? spotName(channel - 3) : name);
#ifndef PLATE_LAYOUT_D
            s->inkNamesFromFile = true;
#endif
        }
    }
    while (s->inkNames.size() < extra)
        s->inkNames.append(spotName(s->inkNames.size() + 1));
}

#ifndef PLATE_LAYOUT_D
// Which extra channels are spot inks: all of them, less those ExtraSamples
// calls alpha.
void readSpotFlags(TIFF *tiff, int channels, CmykSource *s)
{
    s->spotFlags.assign(std::size_t(channels - 4), 1);
    uint16_t count = 0;
    uint16_t *values = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &values) == 1 && values)
        for (std::size_t i = 0; i < s->spotFlags.size() && i < count; ++i)
            s->spotFlags[i] = values[i] == EXTRASAMPLE_UNSPECIFIED ? 1 : 0;
}

void readSpotColours(const TiffFile &file, CmykSource *s)
{
    s->photoshopResources = file.blobField(TIFFTAG_PHOTOSHOP);
    if (s->photoshopResources.isEmpty())
        return;
    const QVector<QColor> colours = SpotDisplayColors::read(s->photoshopResources);
    const int spots = int(std::count(s->spotFlags.begin(), s->spotFlags.end(), 1));
    // One colour more than spots: the first belongs to another channel.
    s->spotColors = colours.size() > spots ? colours.mid(1, spots) : colours;
}
#endif

// The CMYK part of the preview through the file's profile (or the output
// profile); false when no transform can be made.
bool convertThroughProfile(const CmykSource &s, QImage *preview)
{
    cmsHPROFILE own = nullptr;
    if (!s.iccProfile.isEmpty())
        own = cmsOpenProfileFromMem(s.iccProfile.constData(), cmsUInt32Number(s.iccProfile.size()));
    cmsHPROFILE input = s.iccProfile.isEmpty() ? currentOutputCmykProfile() : own;
    cmsHTRANSFORM transform = nullptr;
    if (input) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        if (srgb) {
            transform = cmsCreateTransform(input, TYPE_CMYK_8, srgb, TYPE_RGBA_8, INTENT_PERCEPTUAL, 0);
            cmsCloseProfile(srgb);
        }
    }
    if (own)
        cmsCloseProfile(own);
    if (!transform)
        return false;
    std::vector<uchar> cmyk(std::size_t(s.width) * 4);
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    for (int y = 0; y < s.height; ++y) {
        const uchar *row = samples + qint64(y) * s.width * s.channels;
        for (int x = 0; x < s.width; ++x)
            std::copy(row + qint64(x) * s.channels, row + qint64(x) * s.channels + 4, cmyk.begin() + x * 4);
        // Alpha is left as filled (255): the transform does not copy it.
        cmsDoTransform(transform, cmyk.data(), preview->scanLine(y), cmsUInt32Number(s.width));
    }
    cmsDeleteTransform(transform);
    return true;
}

void convertDirectly(const CmykSource &s, QImage *preview)
{
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    for (int y = 0; y < s.height; ++y) {
        const uchar *in = samples + qint64(y) * s.width * s.channels;
        uchar *out = preview->scanLine(y);
        for (int x = 0; x < s.width; ++x, in += s.channels, out += 4) {
            out[0] = uchar(255 - std::min(in[0] + in[3], 255));
            out[1] = uchar(255 - std::min(in[1] + in[3], 255));
            out[2] = uchar(255 - std::min(in[2] + in[3], 255));
            out[3] = 255;
        }
    }
}

void tint(uchar *px, const QColor &c)
{
    const int rgb[3] = {c.red(), c.green(), c.blue()};
    for (int i = 0; i < 3; ++i)
        px[i] = uchar(std::trunc(px[i] * 175.0 / 255 + rgb[i] * 80.0 / 255 + 0.5));
    px[3] = 255;
}

// Pixels that carry spot ink lean towards the spot's display colour.
void tintSpots(const CmykSource &s, QImage *preview)
{
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    for (int y = 0; y < s.height; ++y) {
        const uchar *in = samples + qint64(y) * s.width * s.channels;
        uchar *out = preview->scanLine(y);
        for (int x = 0; x < s.width; ++x, in += s.channels, out += 4) {
#ifdef PLATE_LAYOUT_D
            // Any extra channel with ink tints once, in the default colour.
            if (std::any_of(in + 4, in + s.channels, [](uchar v) { return v != 0; }))
                tint(out, kDefaultSpotColour);
#else
            int spot = 0;
            for (int j = 0; j + 4 < s.channels; ++j) {
                if (!s.spotFlags[std::size_t(j)])
                    continue;
                if (in[4 + j]) {
                    const bool own = spot < s.spotColors.size() && s.spotColors.at(spot).isValid();
                    tint(out, own ? s.spotColors.at(spot) : kDefaultSpotColour);
                }
                ++spot;
            }
#endif
        }
    }
}

} // namespace

bool read(const QString &path, CmykTiffImage *out, qint64 maxSampleBytes)
{
    // Mapped, as libtiff opens a file by default: a strip is decoded from
    // the file's pages, not from a copy; a page cut off meanwhile fails the
    // read instead of the program.
    TiffFile file;
    if (!file.openMapped(path))
        return false;
    TIFF *tiff = file.handle();
    uint16_t photometric = 0, channels = 0, bits = 0, planar = 0;
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 || photometric != PHOTOMETRIC_SEPARATED)
        return false;
    if (TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &channels) != 1 || channels < 4)
        return false;
    // Only 8-bit, pixel-interleaved strips fit the row layout; everything
    // else is left to the ordinary readers.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff))
        return false;
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const qint64 pixels = qint64(width) * height;
    const qint64 rowBytes = qint64(width) * channels;
    if (pixels <= 0 || pixels > kMaxPixels || pixels * channels > maxSampleBytes || pixels * channels > INT_MAX)
        return false;
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    if (scanline < rowBytes)
        return false;

    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);

    auto s = std::make_unique<CmykSource>();
    s->width = int(width);
    s->height = int(height);
    s->channels = channels;
    s->iccProfile = file.blobField(TIFFTAG_ICCPROFILE);
    s->samples = QByteArray(int(pixels * channels), Qt::Uninitialized);
    std::vector<uchar> row(std::size_t(scanline), 0);
    for (uint32_t y = 0; y < height; ++y) {
        if (!file.readScanline(row.data(), y))
            return false;
        std::copy(row.begin(), row.begin() + rowBytes, s->samples.data() + qint64(y) * rowBytes);
    }
    if (channels > 4) {
#ifndef PLATE_LAYOUT_D
        readSpotFlags(tiff, channels, s.get());
#endif
        readInkNames(tiff, channels, s.get());
#ifndef PLATE_LAYOUT_D
        readSpotColours(file, s.get());
#endif
    }

    QImage preview(s->width, s->height, QImage::Format_RGBA8888);
    if (preview.isNull())
        return false;
    preview.fill(QColor(0, 0, 0));
    if (!convertThroughProfile(*s, &preview))
        convertDirectly(*s, &preview);
    if (channels > 4)
        tintSpots(*s, &preview);

    out->preview = std::move(preview);
    out->dpiX = dpiOf(xres, unit);
    out->dpiY = dpiOf(yres, unit);
    out->source = std::move(s);
    return true;
}

} // namespace CmykTiffSource
