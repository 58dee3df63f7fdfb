// The RIP dialog's preview decode: large pictures decoded at the preview's
// size, their pixel size, density and colours the file's own.
#include "ProcessStatus.h"
#include "RipPreviewLoader.h"
#include "TestSupport.h"
#include "TiffFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

namespace {

// The preview's longest side in these tests: small pictures keep them quick.
constexpr int kSide = 120;

// Quadrants top left, top right, bottom left, bottom right, as RGB.
const QRgb kQuadrants[4] = {qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)};
// The same in CMYK: each ink alone at full strength.
const uint8_t kInks[4][4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}};

int quadrant(int x, int y, int w, int h)
{
    return (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
}

QImage quadrantImage(int w, int h, int dpmX, int dpmY)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, kQuadrants[quadrant(x, y, w, h)]);
    image.setDotsPerMeterX(dpmX);
    image.setDotsPerMeterY(dpmY);
    return image;
}

// A PNG of quadrants; edit changes the bytes of its pHYs chunk (at: the
// chunk's type) before it is written.
bool writePng(const QString &path, int w, int h, int dpmX, int dpmY,
              const std::function<void(QByteArray &, int at)> &edit = {})
{
    QByteArray bytes;
    {
        QImage image = quadrantImage(w, h, dpmX, dpmY);
        QFile file(path);
        if (!image.save(path, "PNG") || !file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
    }
    if (edit) {
        const int at = bytes.indexOf("pHYs");
        if (at < 0)
            return false;
        edit(bytes, at);
    }
    return trelvo::test::writeFile(path.toStdString(), bytes.toStdString());
}

// The checksum of the pHYs chunk whose type is at `at`, after an edit.
void resum(QByteArray &bytes, int at)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData() + at), 13);
    qToBigEndian<quint32>(quint32(crc), bytes.data() + at + 13);
}

// A TIFF of quadrants in RGB, grey (the quadrants' green) or CMYK (kInks).
SeparatedTiff quadrantTiff(int w, int h, int photometric)
{
    SeparatedTiff t;
    t.width = w;
    t.height = h;
    t.photometric = photometric;
    t.channels = photometric == PHOTOMETRIC_SEPARATED ? 4 : photometric == PHOTOMETRIC_RGB ? 3 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int q = quadrant(x, y, w, h);
            for (int c = 0; c < t.channels; ++c)
                t.at(x, y, c) = photometric == PHOTOMETRIC_SEPARATED ? kInks[q][c]
                                : photometric == PHOTOMETRIC_RGB     ? uint8_t(kQuadrants[q] >> (16 - 8 * c))
                                                                     : uint8_t(qGreen(kQuadrants[q]));
        }
    // 254 dpi: 10000 dots per metre, 48 x 24 mm at 480 x 240 pixels.
    t.xres = t.yres = 254;
    t.unit = RESUNIT_INCH;
    return t;
}

std::function<bool(const QString &)> tiffPicture(int w, int h, int photometric,
                                                 const std::function<void(SeparatedTiff &)> &change = {})
{
    return [=](const QString &path) {
        SeparatedTiff t = quadrantTiff(w, h, photometric);
        if (change)
            change(t);
        return t.write(path);
    };
}

std::function<bool(const QString &)> pngPicture(int w, int h, int dpmX, int dpmY,
                                                const std::function<void(QByteArray &, int)> &edit = {})
{
    return [=](const QString &path) { return writePng(path, w, h, dpmX, dpmY, edit); };
}

const QRgb kGreys[4] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)};
// The same samples read as min-is-white.
const QRgb kWhiteGreys[4] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)};

// The quadrants 480 x 240 in one LZW strip, of the kind given.
std::function<bool(const QString &)> oneStrip(int photometric, int bits = 8)
{
    return tiffPicture(480, 240, photometric, [bits](SeparatedTiff &t) {
        t.rowsPerStrip = 240;
        t.compression = COMPRESSION_LZW;
        t.bits = bits;
    });
}
// A band of 100 rows of 480 pixels: one strip of 240 rows is too large.
constexpr qint64 kHundredRows = 480 * 100 * 4;

// Rewrites entries of the directory of a TIFF that libtiff wrote
// (little-endian, one directory): edit is given each entry's 12 bytes and
// the file's, and tells whether it changed the entry.
bool editEntries(const QString &path, const std::function<bool(char *entry, QByteArray &bytes)> &edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("II*") || bytes.size() < 8)
        return false;
    const quint32 directory = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (qint64(directory) + 2 > bytes.size())
        return false;
    const int count = qFromLittleEndian<quint16>(bytes.constData() + directory);
    if (qint64(directory) + 2 + 12 * count > bytes.size())
        return false;
    bool changed = false;
    for (int i = 0; i < count; ++i)
        changed = edit(bytes.data() + directory + 2 + 12 * i, bytes) || changed;
    return changed && file.seek(0) && file.write(bytes) == bytes.size();
}

// Both resolutions as doubles of the given value: libtiff writes neither
// NaN nor infinity itself.
bool setResolutions(const QString &path, double value)
{
    return editEntries(path, [value](char *entry, QByteArray &bytes) {
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        const quint32 at = qFromLittleEndian<quint32>(entry + 8);
        if ((tag != TIFFTAG_XRESOLUTION && tag != TIFFTAG_YRESOLUTION) || qint64(at) + 8 > bytes.size())
            return false;
        qToLittleEndian<quint16>(TIFF_DOUBLE, entry + 2); // 8 bytes at the offset, as the rational was
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian<quint64>(bits, bytes.data() + at);
        return true;
    });
}

} // namespace

// Each picture: its millimetres from its own pixel size and the density its
// file states (as the whole read gives it), the preview at most kSide on its
// longest side, in the file's colours, and decoded at that size unless said.
TEST(RipPreviewLoader, ALargePictureIsDecodedSmallAndKeepsItsOwnSize)
{
    trelvo::test::TempDir dir("rippreview");
    // Qt's density for a picture that states none.
    const int screen = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        int dpmX, dpmY; // 0: Qt's default
        bool decodedWhole;
        const QRgb *colours;
        qint64 maxBandBytes = RipPreviewLoader::kMaxBandBytes;
    } rows[] = {
        // 480 px at 10000 dots per metre (254 dpi) = 48 mm.
        {"a.png", pngPicture(480, 240, 10000, 10000), {480, 240}, 10000, 10000, false, kQuadrants},
        {"tall.png", pngPicture(240, 480, 10000, 20000), {240, 480}, 10000, 20000, false, kQuadrants},
        // pHYs in no unit (an aspect only), with a bad checksum, or none:
        // the reader's default, as for the whole read.
        {"aspect.png", pngPicture(480, 240, 10000, 10000, [](QByteArray &b, int at) {
             b[at + 12] = 0;
             resum(b, at);
         }),
         {480, 240}, 0, 0, false, kQuadrants},
        {"badsum.png",
         pngPicture(480, 240, 10000, 10000, [](QByteArray &b, int at) { b[at + 13] = char(b[at + 13] ^ 1); }),
         {480, 240}, 0, 0, false, kQuadrants},
        {"bare.png", pngPicture(480, 240, 10000, 10000, [](QByteArray &b, int at) { b.remove(at - 4, 21); }),
         {480, 240}, 0, 0, false, kQuadrants},
        {"small.png", pngPicture(120, 60, 10000, 10000), {120, 60}, 10000, 10000, true, kQuadrants},
        // 254 dpi in the JFIF header; no colours: JPEG blurs the edges.
        {"a.jpg", [](const QString &path) { return quadrantImage(480, 240, 10000, 10000).save(path, "JPG"); },
         {480, 240}, 10000, 10000, false, nullptr},
        {"rgb.tif", tiffPicture(480, 240, PHOTOMETRIC_RGB), {480, 240}, 10000, 10000, false, kQuadrants},
        {"cmyk.tif", tiffPicture(480, 240, PHOTOMETRIC_SEPARATED), {480, 240}, 10000, 10000, false, kQuadrants},
        {"grey.tif", tiffPicture(480, 240, PHOTOMETRIC_MINISBLACK), {480, 240}, 10000, 10000, false, kGreys},
        // Tiles cut at the right and bottom edges. (Uncompressed tiles 16
        // pixels wide do not read band by band in libtiff 4.5; they are
        // read whole.)
        {"tiled.tif", tiffPicture(470, 250, PHOTOMETRIC_RGB, [](SeparatedTiff &t) {
             t.tiled = true;
             t.tileSide = 32;
         }),
         {470, 250}, 10000, 10000, false, kQuadrants},
        {"tiles16.tif", tiffPicture(470, 250, PHOTOMETRIC_RGB, [](SeparatedTiff &t) { t.tiled = true; }), {470, 250},
         10000, 10000, true, kQuadrants},
        {"rowstrips.tif", tiffPicture(480, 240, PHOTOMETRIC_RGB, [](SeparatedTiff &t) { t.rowsPerStrip = 1; }),
         {480, 240}, 10000, 10000, false, kQuadrants},
        // 100 dots per centimetre; a unit of none states no density.
        {"cm.tif", tiffPicture(480, 240, PHOTOMETRIC_SEPARATED, [](SeparatedTiff &t) {
             t.xres = 100;
             t.yres = 50;
             t.unit = RESUNIT_CENTIMETER;
         }),
         {480, 240}, 10000, 5000, false, kQuadrants},
        {"unitless.tif", tiffPicture(480, 240, PHOTOMETRIC_RGB, [](SeparatedTiff &t) { t.unit = RESUNIT_NONE; }),
         {480, 240}, 0, 0, false, kQuadrants},
        {"small.tif", tiffPicture(100, 50, PHOTOMETRIC_SEPARATED), {100, 50}, 10000, 10000, true, kQuadrants},
        // One compressed strip larger than a band may be: 8-bit RGB, CMYK
        // and grey are read row by row, in the colours of the band read.
        {"deflate.tif", tiffPicture(480, 240, PHOTOMETRIC_SEPARATED, [](SeparatedTiff &t) {
             t.rowsPerStrip = 240;
             t.compression = COMPRESSION_ADOBE_DEFLATE;
         }),
         {480, 240}, 10000, 10000, false, kQuadrants, kHundredRows},
        {"strip-rgb.tif", oneStrip(PHOTOMETRIC_RGB), {480, 240}, 10000, 10000, false, kQuadrants, kHundredRows},
        {"strip-cmyk.tif", oneStrip(PHOTOMETRIC_SEPARATED), {480, 240}, 10000, 10000, false, kQuadrants, kHundredRows},
        {"strip-grey.tif", oneStrip(PHOTOMETRIC_MINISBLACK), {480, 240}, 10000, 10000, false, kGreys, kHundredRows},
        {"strip-white.tif", oneStrip(PHOTOMETRIC_MINISWHITE), {480, 240}, 10000, 10000, false, kWhiteGreys,
         kHundredRows},
        // Any other layout is read whole, below the pixel limit. (The
        // fixture's 16-bit samples are its 8-bit ones, nearly black.)
        {"strip16.tif", oneStrip(PHOTOMETRIC_RGB, 16), {480, 240}, 10000, 10000, true, nullptr, kHundredRows},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide, row.maxBandBytes);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(p.pixels, row.pixels);
        const int dpmX = row.dpmX ? row.dpmX : screen, dpmY = row.dpmY ? row.dpmY : screen;
        EXPECT_DOUBLE_EQ(p.widthMM, row.pixels.width() * 1000.0 / dpmX);
        EXPECT_DOUBLE_EQ(p.heightMM, row.pixels.height() * 1000.0 / dpmY);
        EXPECT_EQ(p.image.dotsPerMeterX(), dpmX);
        EXPECT_EQ(p.image.dotsPerMeterY(), dpmY);
        // What the whole read of the file says.
        const QImage whole = QImageReader(path).read();
        EXPECT_EQ(whole.dotsPerMeterX(), dpmX);
        EXPECT_EQ(whole.dotsPerMeterY(), dpmY);

        const QSize shown = row.pixels.scaled(kSide, kSide, Qt::KeepAspectRatio);
        EXPECT_EQ(p.image.size(), row.pixels.boundedTo(shown));
        EXPECT_EQ(p.decodedSize, row.decodedWhole ? row.pixels : shown);
        const int w = p.image.width(), h = p.image.height();
        for (int q = 0; q < 4 && row.colours; ++q) {
            const QPoint at(q % 2 ? w * 3 / 4 : w / 4, q < 2 ? h / 4 : h * 3 / 4);
            EXPECT_EQ(p.image.pixel(at), row.colours[q]) << "quadrant " << q;
        }
    }
}

// A stated resolution that is no density (not a number, infinite, or so
// large that its dots per metre do not fit an int) counts as none, axis by
// axis: the millimetres at Qt's default density, as for a file that states
// none.
TEST(RipPreviewLoader, AnAbsurdResolutionCountsAsNone)
{
    trelvo::test::TempDir dir("rippreview");
    const int screen = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *name;
        float xres, yres;
        int unit;
        double patched; // written over both resolutions as doubles when not 0
        int dpmX, dpmY; // 0: Qt's default
    } rows[] = {
        {"9e8dpi.tif", 9e8f, 9e8f, RESUNIT_INCH, 0, 0, 0},
        {"9e8dpcm.tif", 9e8f, 9e8f, RESUNIT_CENTIMETER, 0, 0, 0},
        // 254 dpi across, 9e8 down.
        {"onlyx.tif", 254, 9e8f, RESUNIT_INCH, 0, 10000, 0},
        // Beyond what a rational holds.
        {"1e30dpi.tif", 254, 254, RESUNIT_INCH, 1e30, 0, 0},
        // libtiff 4.5 drops these on reading, as if the file stated none.
        {"nan.tif", 254, 254, RESUNIT_INCH, nan, 0, 0},
        {"inf.tif", 254, 254, RESUNIT_INCH, infinity, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(tiffPicture(480, 240, PHOTOMETRIC_RGB, [&row](SeparatedTiff &t) {
            t.xres = row.xres;
            t.yres = row.yres;
            t.unit = row.unit;
        })(path));
        if (row.patched != 0) {
            ASSERT_TRUE(setResolutions(path, row.patched));
        }
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        const int dpmX = row.dpmX ? row.dpmX : screen, dpmY = row.dpmY ? row.dpmY : screen;
        EXPECT_EQ(p.image.dotsPerMeterX(), dpmX);
        EXPECT_EQ(p.image.dotsPerMeterY(), dpmY);
        EXPECT_DOUBLE_EQ(p.widthMM, 480 * 1000.0 / dpmX);
        EXPECT_DOUBLE_EQ(p.heightMM, 240 * 1000.0 / dpmY);
    }
}

// A picture in one compressed strip is sampled row by row: its preview
// holds a few megabytes where decoding it whole (8000 x 8000 at 4 bytes a
// pixel) would hold 256 MB at the least.
TEST(RipPreviewLoader, OneLargeStripIsReadInLittleMemory)
{
    trelvo::test::TempDir dir("rippreview");
    const QString big = QString::fromStdString(dir.file("big.tif"));
    ASSERT_TRUE(writeRgbStripTiff(big, 8000, 8000, 8000, 8, PLANARCONFIG_CONTIG, [](uint32_t y, uint8_t *row) {
        for (int x = 0; x < 8000; ++x) {
            const QRgb c = kQuadrants[quadrant(x, int(y), 8000, 8000)];
            row[3 * x] = uint8_t(qRed(c));
            row[3 * x + 1] = uint8_t(qGreen(c));
            row[3 * x + 2] = uint8_t(qBlue(c));
        }
    }));
    // Qt's TIFF reader and libtiff loaded before the count.
    const QString small = QString::fromStdString(dir.file("small.tif"));
    ASSERT_TRUE(tiffPicture(480, 240, PHOTOMETRIC_RGB)(small));
    ASSERT_FALSE(RipPreviewLoader::load(small, kSide).image.isNull());

    RipPreviewLoader::Preview p;
    const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(big, kSide); });
    ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
    EXPECT_EQ(p.pixels, QSize(8000, 8000));
    EXPECT_EQ(p.image.size(), QSize(kSide, kSide));
    EXPECT_EQ(p.decodedSize, QSize(kSide, kSide));
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(p.image.pixel(q % 2 ? 90 : 30, q < 2 ? 30 : 90), kQuadrants[q]) << "quadrant " << q;
    EXPECT_LT(grownKB, 32 * 1024);
}

// A picture that would have to be decoded whole and is too large for it is
// refused before anything is decoded: a file of some kilobytes that states
// 65535 x 65534 pixels, or a strip of 65535 samples a pixel, makes the
// process hold nothing.
TEST(RipPreviewLoader, APictureTooLargeToDecodeWholeIsRefused)
{
    trelvo::test::TempDir dir("rippreview");
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        QSizeF millimetres; // the file's own size all the same (3780 dots a metre where none is stated)
    } rows[] = {
        {"16bit.tif", [](const QString &path) { return writeRgbStripTiff(path, 65535, 65534, 1, 16); },
         {65535, 65534}, {17337.30, 17337.04}},
        {"planes.tif",
         [](const QString &path) { return writeRgbStripTiff(path, 65535, 65534, 1, 8, PLANARCONFIG_SEPARATE); },
         {65535, 65534}, {17337.30, 17337.04}},
        // 100 x 60 pixels whose strip would decode to 393 MB.
        {"samples.tif",
         [](const QString &path) {
             const auto grey = tiffPicture(100, 60, PHOTOMETRIC_MINISBLACK, [](SeparatedTiff &t) {
                 t.rowsPerStrip = 60;
                 t.compression = COMPRESSION_LZW;
             });
             return grey(path) && editEntries(path, [](char *entry, QByteArray &) {
                        if (qFromLittleEndian<quint16>(entry) != TIFFTAG_SAMPLESPERPIXEL)
                            return false;
                        qToLittleEndian<quint16>(65535, entry + 8);
                        return true;
                    });
         },
         {100, 60}, {10, 6}}, // the fixture states 254 dpi
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        EXPECT_TRUE(p.image.isNull());
        EXPECT_TRUE(p.tooLarge);
        EXPECT_TRUE(p.error.contains("too large")) << p.error.toStdString();
        EXPECT_EQ(p.pixels, row.pixels);
        EXPECT_NEAR(p.widthMM, row.millimetres.width(), 0.01);
        EXPECT_NEAR(p.heightMM, row.millimetres.height(), 0.01);
        EXPECT_TRUE(p.decodedSize.isEmpty());
        EXPECT_LT(grownKB, 32 * 1024);
    }
}
