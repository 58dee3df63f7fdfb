// The RIP dialog's preview decode: large pictures decoded at the preview's
// size, their pixel size, density and colours the file's own.
#include "FifoPicture.h"
#include "MappingFaultGuard.h"
#include "MemoryRoom.h"
#include "PngPictures.h"
#include "PreviewPictures.h"
#include "ProcessStatus.h"
#include "PicturePool.h"
#include "ReadChange.h"
#include "RipCore.h"
#include "RipPreviewLoader.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// The preview's longest side in these tests: small pictures keep them quick.
constexpr int kSide = 120;

using namespace previewtest;

// 96 dpi: the density of a picture that states none.
constexpr int kDefaultDpm = 3780;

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

// The bytes of a file the test wrote.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The checksum of the pHYs chunk whose type is at `at`, after an edit.
void resum(QByteArray &bytes, int at)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData() + at), 13);
    qToBigEndian<quint32>(quint32(crc), bytes.data() + at + 13);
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

// A JPEG of quadrants whose JFIF header states the unit (0 none, 1 inch,
// 2 centimetre) and the densities given.
std::function<bool(const QString &)> jpegPicture(int w, int h, int unit, int x, int y)
{
    return [=](const QString &path) {
        QByteArray bytes;
        {
            QFile file(path);
            if (!quadrantImage(w, h, 10000, 10000).save(path, "JPG") || !file.open(QIODevice::ReadOnly))
                return false;
            bytes = file.readAll();
        }
        if (bytes.mid(6, 5) != QByteArray("JFIF\0", 5))
            return false;
        bytes[13] = char(unit);
        qToBigEndian<quint16>(quint16(x), bytes.data() + 14);
        qToBigEndian<quint16>(quint16(y), bytes.data() + 16);
        return trelvo::test::writeFile(path.toStdString(), bytes.toStdString());
    };
}

std::function<bool(const QString &)> bmpPicture(int w, int h, qint32 dpmX, qint32 dpmY)
{
    return [=](const QString &path) { return writeBmp(path, quadrantImage(w, h, 10000, 10000), dpmX, dpmY); };
}

// Both resolutions as doubles of the given value: libtiff writes neither
// NaN nor infinity itself.
bool setResolutions(const QString &path, double value)
{
    return editTiffEntries(path, [value](char *entry, QByteArray &bytes) {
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
// file states (as the whole read gives a stated one), 96 dpi where it states
// none, whatever the read and the screen; the preview at most kSide on its
// longest side, in the file's colours, and decoded at that size unless said.
TEST(RipPreviewLoader, ALargePictureIsDecodedSmallAndKeepsItsOwnSize)
{
    trelvo::test::TempDir dir("rippreview");
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        int dpmX, dpmY; // 0: none stated
        bool decodedWhole;
        const QRgb *colours;
        qint64 maxBandBytes = RipPreviewLoader::kMaxBandBytes;
    } rows[] = {
        // 480 px at 10000 dots per metre (254 dpi) = 48 mm.
        {"a.png", pngPicture(480, 240, 10000, 10000), {480, 240}, 10000, 10000, false, kQuadrants},
        {"tall.png", pngPicture(240, 480, 10000, 20000), {240, 480}, 10000, 20000, false, kQuadrants},
        // pHYs in no unit (an aspect only), with a bad checksum, or none:
        // no density.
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
        // 100 dots per centimetre; an aspect ratio only.
        {"cm.jpg", jpegPicture(480, 240, 2, 100, 50), {480, 240}, 10000, 5000, false, nullptr},
        {"aspect.jpg", jpegPicture(480, 240, 0, 1, 1), {480, 240}, 0, 0, false, nullptr},
        {"smallaspect.jpg", jpegPicture(100, 50, 0, 1, 1), {100, 50}, 0, 0, true, nullptr},
        // Qt's BMP reader cannot scale: decoded whole. A density of 0 or
        // below is none.
        {"a.bmp", bmpPicture(480, 240, 10000, 5000), {480, 240}, 10000, 5000, true, kQuadrants},
        {"bare.bmp", bmpPicture(480, 240, 0, 0), {480, 240}, 0, 0, true, kQuadrants},
        {"negative.bmp", bmpPicture(480, 240, -10000, 10000), {480, 240}, 0, 10000, true, kQuadrants},
        {"rgb.tif", tiffPicture(480, 240, PHOTOMETRIC_RGB), {480, 240}, 10000, 10000, false, kQuadrants},
        {"cmyk.tif", tiffPicture(480, 240, PHOTOMETRIC_SEPARATED), {480, 240}, 10000, 10000, false, kQuadrants},
        {"grey.tif", tiffPicture(480, 240, PHOTOMETRIC_MINISBLACK), {480, 240}, 10000, 10000, false, kGreys},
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
        // No resolution, read band by band and whole.
        {"bare.tif", tiffPicture(480, 240, PHOTOMETRIC_RGB, [](SeparatedTiff &t) { t.xres = t.yres = 0; }),
         {480, 240}, 0, 0, false, kQuadrants},
        {"smallbare.tif", tiffPicture(100, 50, PHOTOMETRIC_RGB, [](SeparatedTiff &t) { t.xres = t.yres = 0; }),
         {100, 50}, 0, 0, true, kQuadrants},
        // One compressed strip larger than a band may be: RGB, CMYK and
        // grey are read row by row, in the colours of the band read.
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
        // 16-bit RGB and grey too. (The fixture's 16-bit samples are its
        // 8-bit ones, nearly black.)
        {"strip16.tif", oneStrip(PHOTOMETRIC_RGB, 16), {480, 240}, 10000, 10000, false, nullptr, kHundredRows},
        {"strip16-grey.tif", oneStrip(PHOTOMETRIC_MINISBLACK, 16), {480, 240}, 10000, 10000, false, nullptr,
         kHundredRows},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide, row.maxBandBytes);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(p.pixels, row.pixels);
        const int dpmX = row.dpmX ? row.dpmX : kDefaultDpm, dpmY = row.dpmY ? row.dpmY : kDefaultDpm;
        EXPECT_DOUBLE_EQ(p.widthMM, row.pixels.width() * 1000.0 / dpmX);
        EXPECT_DOUBLE_EQ(p.heightMM, row.pixels.height() * 1000.0 / dpmY);
        EXPECT_EQ(p.image.dotsPerMeterX(), dpmX);
        EXPECT_EQ(p.image.dotsPerMeterY(), dpmY);
        // A stated density is what the whole read of the file says.
        const QImage whole = QImageReader(path).read();
        if (row.dpmX) {
            EXPECT_EQ(whole.dotsPerMeterX(), dpmX);
        }
        if (row.dpmY) {
            EXPECT_EQ(whole.dotsPerMeterY(), dpmY);
        }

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
// axis: the millimetres at 96 dpi, as for a file that states none, whether
// the picture is read band by band or whole.
TEST(RipPreviewLoader, AnAbsurdResolutionCountsAsNone)
{
    trelvo::test::TempDir dir("rippreview");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *name;
        float xres, yres;
        int unit;
        double patched; // written over both resolutions as doubles when not 0
        int dpmX, dpmY; // 0: none
    } rows[] = {
        {"none.tif", 0, 0, 0, 0, 0, 0},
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
    for (const auto &row : rows)
        for (const QSize pixels : {QSize(480, 240), QSize(100, 50)}) { // band by band, whole
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(pixels.width());
            const QString path = QString::fromStdString(dir.file(row.name));
            ASSERT_TRUE(tiffPicture(pixels.width(), pixels.height(), PHOTOMETRIC_RGB, [&row](SeparatedTiff &t) {
                t.xres = row.xres;
                t.yres = row.yres;
                t.unit = row.unit;
            })(path));
            if (row.patched != 0) {
                ASSERT_TRUE(setResolutions(path, row.patched));
            }
            const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
            ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
            const int dpmX = row.dpmX ? row.dpmX : kDefaultDpm, dpmY = row.dpmY ? row.dpmY : kDefaultDpm;
            EXPECT_EQ(p.image.dotsPerMeterX(), dpmX);
            EXPECT_EQ(p.image.dotsPerMeterY(), dpmY);
            EXPECT_DOUBLE_EQ(p.widthMM, pixels.width() * 1000.0 / dpmX);
            EXPECT_DOUBLE_EQ(p.heightMM, pixels.height() * 1000.0 / dpmY);
        }
}

// A density no print file means (below 10 dpi or above 20,000 dpi) counts
// as none, axis by axis, in every format that states one: the millimetres at
// 96 dpi. The bounds themselves are densities, as the format rounds them to
// the number it stores.
TEST(RipPreviewLoader, ADensityNoPrintFileMeansCountsAsNone)
{
    trelvo::test::TempDir dir("rippreview");
    const auto tiffAt = [](float density, int unit = RESUNIT_INCH) {
        return tiffPicture(480, 240, PHOTOMETRIC_RGB, [density, unit](SeparatedTiff &t) {
            t.xres = t.yres = density;
            t.unit = unit;
        });
    };
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        int dpmX, dpmY; // 0: none
    } rows[] = {
        // Dots a metre: 10 dpi is 393.7, which a writer rounds to 393 (9.98
        // dpi) or 394 (10.01); 392 is 9.96 dpi. 20000 dpi is 787401.6,
        // rounded to 787401 or 787402; 787403 is 20000.04.
        {"metre.bmp", bmpPicture(600, 400, 1, 1), 0, 0},
        {"below.bmp", bmpPicture(600, 400, 392, 392), 0, 0},
        {"10dpidown.bmp", bmpPicture(600, 400, 393, 393), 393, 393},
        {"low.bmp", bmpPicture(600, 400, 394, 394), 394, 394},
        {"high.bmp", bmpPicture(600, 400, 787401, 787401), 787401, 787401},
        {"20000dpiup.bmp", bmpPicture(600, 400, 787402, 787402), 787402, 787402},
        {"above.bmp", bmpPicture(600, 400, 787403, 787403), 0, 0},
        {"oneaxis.bmp", bmpPicture(600, 400, 11811, 1), 11811, 0},
        {"metre.png", pngPicture(480, 240, 1, 1), 0, 0},
        {"below.png", pngPicture(480, 240, 392, 392), 0, 0},
        {"10dpidown.png", pngPicture(480, 240, 393, 393), 393, 393},
        {"low.png", pngPicture(480, 240, 394, 394), 394, 394},
        {"20000dpiup.png", pngPicture(480, 240, 787402, 787402), 787402, 787402},
        {"above.png", pngPicture(480, 240, 787403, 787403), 0, 0},
        // Dots an inch, stored whole: 10 is 393.7 dots a metre, 20000 is
        // 787401.6.
        {"fine.jpg", jpegPicture(480, 240, 1, 65535, 65535), 0, 0},
        {"9dpi.jpg", jpegPicture(480, 240, 1, 9, 9), 0, 0},
        {"10dpi.jpg", jpegPicture(480, 240, 1, 10, 10), 394, 394},
        {"20000dpi.jpg", jpegPicture(480, 240, 1, 20000, 20000), 787402, 787402},
        {"20001dpi.jpg", jpegPicture(480, 240, 1, 20001, 20001), 0, 0},
        // A TIFF's fraction, kept to a hundredth of its unit: 10 dpi is
        // 3.937 pixels a centimetre (9.99998 dpi); 3.92 is 9.96 dpi.
        {"9.98dpi.tif", tiffAt(9.98f), 0, 0},
        {"9.995dpi.tif", tiffAt(9.995f), 394, 394},
        {"10dpi.tif", tiffAt(10), 394, 394},
        {"10dpicm.tif", tiffAt(3.937f, RESUNIT_CENTIMETER), 394, 394},
        {"below.tif", tiffAt(3.92f, RESUNIT_CENTIMETER), 0, 0},
        {"20000dpi.tif", tiffAt(20000), 787402, 787402},
        {"20001dpi.tif", tiffAt(20001), 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        const int dpmX = row.dpmX ? row.dpmX : kDefaultDpm, dpmY = row.dpmY ? row.dpmY : kDefaultDpm;
        EXPECT_EQ(p.image.dotsPerMeterX(), dpmX);
        EXPECT_EQ(p.image.dotsPerMeterY(), dpmY);
        EXPECT_DOUBLE_EQ(p.widthMM, p.pixels.width() * 1000.0 / dpmX);
        EXPECT_DOUBLE_EQ(p.heightMM, p.pixels.height() * 1000.0 / dpmY);
    }
}

// A picture in one compressed strip is sampled row by row: its preview
// holds a few megabytes where decoding it whole (8000 x 8000 at 4 bytes a
// pixel) would hold 256 MB at the least.
TEST(RipPreviewLoader, OneLargeStripIsReadInLittleMemory)
{
    trelvo::test::TempDir dir("rippreview");
    const QString big = QString::fromStdString(dir.file("big.tif"));
    ASSERT_TRUE(writeRgbStripTiff(big, 8000, 8000, 8000, 8, PLANARCONFIG_CONTIG, quadrantRows(8000, 8000)));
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

// A picture larger than the preview is read within the same bound whatever
// its kind, depth or coding, or refused as too large before it is decoded:
// Qt's readers say they decode every PNG and JPEG scaled down, but decode
// every PNG but an 8-bit RGB one stored row by row whole first, at 4 bytes
// a pixel and more (60 to 120 MB at 4800 x 3000 pixels), and hold every
// progressive JPEG whole, 2 bytes a sample. A PNG is read row by row and
// shows its quadrants; a JPEG coded in one scan is decoded at libjpeg's
// eighths; a progressive one is held whole in its scans, and is read where
// they hold no more than a read for display may (a grey poster of 6000 x
// 4100 holds 49 MB, within the 183 MiB set here), too large to preview where
// they would (one stating 12000 x 12000).
TEST(RipPreviewLoader, APictureOfAnyKindIsReadWithinTheBoundOrRefused)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "183");
    const QSize picture(4800, 3000);
    const QSize shown = picture.scaled(kSide, kSide, Qt::KeepAspectRatio);
    const pngtest::Kind pngs[] = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, false},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, false},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, false},
        {"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false},
        {"palette2", PNG_COLOR_TYPE_PALETTE, 2, false},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
        {"interlaced-grey1", PNG_COLOR_TYPE_GRAY, 1, true},
        {"interlaced-palette8", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"interlaced-rgb8", PNG_COLOR_TYPE_RGB, 8, true},
        {"interlaced-rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
    };
    // libpng, libjpeg and Qt's readers loaded before the counts.
    const QString warm = QString::fromStdString(dir.file("warm.png"));
    ASSERT_TRUE(pngtest::writeQuadrantPng(warm, 480, 240, pngs[0]));
    ASSERT_FALSE(RipPreviewLoader::load(warm, kSide).image.isNull());
    ASSERT_TRUE(jpegPicture(480, 240, 1, 254, 254)(warm));
    ASSERT_FALSE(RipPreviewLoader::load(warm, kSide).image.isNull());
    for (const pngtest::Kind &kind : pngs) {
        SCOPED_TRACE(kind.name);
        const QString path = QString::fromStdString(dir.file(std::string(kind.name) + ".png"));
        ASSERT_TRUE(pngtest::writeQuadrantPng(path, picture.width(), picture.height(), kind));
        ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_LT(grownKB, 32 * 1024);
        EXPECT_EQ(p.pixels, picture);
        EXPECT_EQ(p.image.size(), shown);
        EXPECT_EQ(p.decodedSize, shown);
        EXPECT_EQ(quadrantsShown(p.image), pngtest::shownQuadrants(kind));
        EXPECT_DOUBLE_EQ(p.widthMM, picture.width() * 1000.0 / kDefaultDpm);
    }

    // The quadrants' green in grey, as a JPEG: progressive or coded in one
    // scan.
    const auto greyJpeg = [](QSize size, bool progressive) {
        return [size, progressive](const QString &path) {
            QImage grey(size, QImage::Format_Grayscale8);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    grey.scanLine(y)[x] = uchar(qGreen(kQuadrants[quadrant(x, y, size.width(), size.height())]));
            QImageWriter writer(path, "jpeg");
            writer.setProgressiveScanWrite(progressive);
            return writer.write(grey);
        };
    };
    const QSize poster(6000, 4100), photo(3000, 2000); // beyond and within what may be decoded whole
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        bool refused;
        QSize decoded;
        long mostGrownKB;
    } jpegs[] = {
        // 1/8 of its size, then scaled down: 750 x 513.
        {"onescan.jpg", greyJpeg(poster, false), poster, false, QSize(750, 513), 32 * 1024},
        // Held whole in its scans, 2 bytes a sample (49 MB): less than one
        // decode may hold.
        {"progressive.jpg", greyJpeg(poster, true), poster, false, poster, 183 * 1024},
        {"smallprogressive.jpg", greyJpeg(photo, true), photo, false, photo, 32 * 1024},
        // 12000 x 12000 in its frame: 288 MB held in its scans.
        {"hugeprogressive.jpg",
         [](const QString &path) {
             const QByteArray jpeg = jpegStating({12000, 12000});
             return !jpeg.isEmpty() && trelvo::test::writeFile(path.toStdString(), jpeg.toStdString());
         },
         {12000, 12000}, true, QSize(), 32 * 1024},
    };
    for (const auto &row : jpegs) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        EXPECT_EQ(p.pixels, row.pixels);
        EXPECT_EQ(p.tooLarge, row.refused) << p.error.toStdString();
        EXPECT_EQ(p.decodedSize, row.decoded);
        EXPECT_LT(grownKB, row.mostGrownKB);
        if (row.refused) {
            EXPECT_TRUE(p.image.isNull());
            EXPECT_TRUE(p.error.contains("too large")) << p.error.toStdString();
            // Worded for a JPEG: no strips nor tiles.
            EXPECT_FALSE(p.error.contains("strip")) << p.error.toStdString();
            continue;
        }
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_TRUE(sameColours(quadrantsShown(p.image), pngtest::shownQuadrants(pngs[3]), 8)); // grey
    }
}

// A large PNG of any kind shows, pixel by pixel, what Qt's whole read of
// it shows under each preview pixel's centre: greys of 1 to 16 bits with
// and without alpha, palettes with alpha for some of their colours, colours
// at 8 and 16 bits, a see-through colour (tRNS), interlaced or not. (Qt's
// reader leaves the see-through colour of a 16-bit RGB picture opaque,
// where the format and libpng make it see-through: not compared.)
TEST(RipPreviewLoader, ALargePngShowsThePixelsQtsWholeReadShows)
{
    trelvo::test::TempDir dir("rippreview");
    const QSize pixels(301, 203);
    const int side = 97;
    const QSize shown = pixels.scaled(side, side, Qt::KeepAspectRatio);
    const struct
    {
        int colourType;
        std::vector<int> depths;
    } kinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},     {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},      {PNG_COLOR_TYPE_RGB, {8, 16}},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    for (const auto &kind : kinds)
        for (const int depth : kind.depths)
            for (const bool interlaced : {false, true})
                for (const bool transparent : {false, true}) {
                    if (transparent && ((kind.colourType & PNG_COLOR_MASK_ALPHA)
                                        || (kind.colourType == PNG_COLOR_TYPE_RGB && depth == 16)))
                        continue;
                    const pngtest::Kind k{"", kind.colourType, depth, interlaced};
                    SCOPED_TRACE(::testing::Message() << "colour type " << kind.colourType << ", " << depth << " bits"
                                                      << (interlaced ? ", interlaced" : "")
                                                      << (transparent ? ", see-through colour" : ""));
                    const QString path = QString::fromStdString(dir.file("noise.png"));
                    ASSERT_TRUE(pngtest::writeNoisePng(path, pixels.width(), pixels.height(), k, transparent));
                    const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, side);
                    ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
                    ASSERT_EQ(p.image.size(), shown);
                    EXPECT_EQ(p.decodedSize, shown);
                    const QImage whole = QImageReader(path).read().convertToFormat(QImage::Format_ARGB32);
                    ASSERT_FALSE(whole.isNull());
                    int differing = 0;
                    for (int y = 0; y < shown.height(); ++y)
                        for (int x = 0; x < shown.width(); ++x) {
                            const QRgb got = p.image.pixel(x, y);
                            const QRgb want = whole.pixel(int(RipPreviewLoader::sampled(x, shown.width(), 301)),
                                                          int(RipPreviewLoader::sampled(y, shown.height(), 203)));
                            differing += got != want && !(qAlpha(got) == 0 && qAlpha(want) == 0);
                        }
                    EXPECT_EQ(differing, 0);
                }
}

// A picture that the preview would have to decode whole and is too large
// for it is not previewed, and nothing of it decoded: a BMP of 6000 x 4100
// pixels, which Qt decodes whole (98 MB, beyond the 64 MiB a read for
// display may take here), makes the process hold nothing. It is not
// refused: the engine reads it in rows. Its size is the file's own, at the
// density its header states.
TEST(RipPreviewLoader, APictureTooLargeToDecodeWholeIsNotDecoded)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "64");
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        QSizeF millimetres; // the file's own size all the same (3780 dots a metre where none is stated)
    } rows[] = {
        // 300 dpi (11811 dots a metre) in its header, or none.
        {"big.bmp",
         [](const QString &path) { return writeBmp(path, quadrantImage(60, 41, 1, 1), 11811, 11811, {6000, 4100}); },
         {6000, 4100}, {508.0, 347.13}},
        {"bare.bmp", [](const QString &path) { return writeBmp(path, quadrantImage(60, 41, 1, 1), 0, 0, {6000, 4100}); },
         {6000, 4100}, {1587.30, 1084.66}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        struct stat stored{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &stored), 0);
        ASSERT_LT(stored.st_blocks * 512, 64 * 1024) << "its rows of zeros are a hole in the file";
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        EXPECT_TRUE(p.image.isNull());
        EXPECT_TRUE(p.tooLarge);
        EXPECT_FALSE(p.refused);
        EXPECT_EQ(p.error.toStdString(), "picture too large to preview: 6000 x 4100 pixels, held as 6000 x 4100 while "
                                         "decoded (at most 16777216 pixels)");
        EXPECT_EQ(p.pixels, row.pixels);
        EXPECT_NEAR(p.widthMM, row.millimetres.width(), 0.01);
        EXPECT_NEAR(p.heightMM, row.millimetres.height(), 0.01);
        EXPECT_TRUE(p.decodedSize.isEmpty());
        EXPECT_LT(grownKB, 32 * 1024);
    }
}

// A TIFF that states an orientation is shown as the file stores its rows,
// as the RIP prints them, whichever read decodes it: whole (small), band by
// band, or row by row (one strip larger than a band).
TEST(RipPreviewLoader, ATiffIsShownAsStoredWhateverOrientationItStates)
{
    trelvo::test::TempDir dir("rippreview");
    const struct
    {
        const char *name;
        QSize pixels;
        int rowsPerStrip, compression;
        bool decodedWhole;
    } reads[] = {
        {"whole", {100, 50}, 8, COMPRESSION_NONE, true},
        {"bands", {480, 240}, 8, COMPRESSION_NONE, false},
        {"rows", {480, 240}, 240, COMPRESSION_LZW, false},
    };
    for (const auto &read : reads)
        for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(orientation);
            const QString path = QString::fromStdString(dir.file(read.name + std::to_string(orientation) + ".tif"));
            SeparatedTiff t = quadrantTiff(read.pixels.width(), read.pixels.height(), PHOTOMETRIC_RGB);
            t.rowsPerStrip = read.rowsPerStrip;
            t.compression = read.compression;
            t.orientation = orientation;
            ASSERT_TRUE(t.write(path));
            const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide, kHundredRows);
            ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
            EXPECT_EQ(p.pixels, read.pixels);
            const QSize shown = read.pixels.scaled(kSide, kSide, Qt::KeepAspectRatio);
            EXPECT_EQ(p.decodedSize, read.decodedWhole ? read.pixels : shown);
            EXPECT_EQ(p.image.size(), read.pixels.boundedTo(shown));
            EXPECT_EQ(quadrantsShown(p.image), kQuadrantsInPlace);
            EXPECT_DOUBLE_EQ(p.widthMM, read.pixels.width() / 10.0); // 254 dpi
            EXPECT_DOUBLE_EQ(p.heightMM, read.pixels.height() / 10.0);
        }
}

// A strip of more compressed bytes than a band may hold is decoded from the
// file's own pages, mapped read-only, not from a copy of them: a poster
// saved as one LZW strip (a photograph hardly compresses) previews with
// little memory of the process's own at the real bound, where a copy of its
// strip would take 81 MB (A2) or 161 MB (A1). Only where libtiff would copy
// the strip all the same (bits stored in reverse order) is it refused as
// too large, before any of it is read; its size is still the file's own.
TEST(RipPreviewLoader, AStripOfMoreCompressedBytesThanABandIsReadFromTheFile)
{
    trelvo::test::TempDir dir("rippreview");
    constexpr qint64 kSmallBand = qint64(1) << 20; // 1200 x 1200 in one strip of 4 to 6 MB is beyond it
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        qint64 maxBandBytes;
        QSize pixels;
        double widthMM, heightMM;
        bool refused;
        int grain; // how far the colours shown may lie from the quadrants; -1: noise, not compared
        long mostAllocatedKB;
    } rows[] = {
        // 300 dpi: 11811 dots a metre.
        {"a2.tif", [](const QString &path) { return writePhotoStripTiff(path, 4961, 7016, 300); },
         RipPreviewLoader::kMaxBandBytes, {4961, 7016}, 420.03, 594.02, false, 24, 16 * 1024},
        {"a1.tif", [](const QString &path) { return writePhotoStripTiff(path, 7016, 9933, 300); },
         RipPreviewLoader::kMaxBandBytes, {7016, 9933}, 594.02, 841.00, false, 24, 16 * 1024},
        // Noise, stating no density (96 dpi), beyond a small band.
        {"noise.tif", [](const QString &path) { return writeNoiseStripTiff(path, 1200, 1200); }, kSmallBand,
         {1200, 1200}, 317.46, 317.46, false, -1, 1024},
        // 16 bits a sample: the A2 in a strip of some 134 MB.
        {"a2wide.tif", [](const QString &path) { return writePhotoStripTiff(path, 4961, 7016, 300, FILLORDER_MSB2LSB, 16); },
         RipPreviewLoader::kMaxBandBytes, {4961, 7016}, 420.03, 594.02, false, 24, 16 * 1024},
        {"reversed.tif",
         [](const QString &path) { return writePhotoStripTiff(path, 1200, 1200, 300, FILLORDER_LSB2MSB); },
         kSmallBand, {1200, 1200}, 101.60, 101.60, true, -1, 1024},
    };
    // libtiff loaded before the count.
    const QString small = QString::fromStdString(dir.file("small.tif"));
    ASSERT_TRUE(oneStrip(PHOTOMETRIC_RGB)(small));
    ASSERT_FALSE(RipPreviewLoader::load(small, kSide, kHundredRows).image.isNull());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        ASSERT_GT(QFileInfo(path).size(), row.maxBandBytes);
        RipPreviewLoader::Preview p;
        const long allocatedKB = peakAnonGrowthKB([&] { p = RipPreviewLoader::load(path, kSide, row.maxBandBytes); });
        EXPECT_LT(allocatedKB, row.mostAllocatedKB);
        EXPECT_EQ(p.tooLarge, row.refused);
        EXPECT_EQ(p.pixels, row.pixels);
        EXPECT_NEAR(p.widthMM, row.widthMM, 0.01);
        EXPECT_NEAR(p.heightMM, row.heightMM, 0.01);
        if (row.refused) {
            EXPECT_TRUE(p.image.isNull());
            EXPECT_TRUE(p.error.contains("too large")) << p.error.toStdString();
            EXPECT_TRUE(p.decodedSize.isEmpty());
            continue;
        }
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        const QSize shown = row.pixels.scaled(kSide, kSide, Qt::KeepAspectRatio);
        EXPECT_EQ(p.decodedSize, shown);
        EXPECT_EQ(p.image.size(), shown);
        if (row.grain >= 0) {
            EXPECT_TRUE(sameColours(quadrantsShown(p.image), kQuadrantsInPlace, row.grain));
        }
    }
    // The files are let go of: no mapping of them, nor descriptor, is left.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        EXPECT_EQ(ReadChange::mappingsOf(path), 0);
        EXPECT_EQ(ReadChange::descriptorsOn(path), 0);
    }
}

// A file cut short (as `truncate -s 1M` cuts it) or written over with a
// small picture (as cp writes over it) while its picture is read ends that
// read only: no preview, not refused as too large, and the next read of the
// file reads what it holds then. Whichever read it meets: a poster's one
// strip decoded from the file's mapped pages (a 300-dpi A2, whose strip of
// 81 MB is beyond a band; a photograph beyond a small band, in 8 or 16 bits
// a sample), a TIFF decoded whole by Qt's reader, in strips or in one, or a
// PNG read row by row.
TEST(RipPreviewLoader, AFileChangedWhileItIsReadEndsThatReadOnly)
{
    trelvo::test::TempDir dir("rippreview");
    constexpr qint64 kSmallBand = qint64(1) << 20;
    const QByteArray small = quadrantTiffBytes(QString::fromStdString(dir.file("replacement.tif")), 60, 40);
    ASSERT_FALSE(small.isEmpty());
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        int side;
        qint64 maxBandBytes;
        qint64 atRow; // where the file changes: a row of the strip, or the whole decode
    } reads[] = {
        {"a2.tif", [](const QString &path) { return writePhotoStripTiff(path, 4961, 7016, 300); }, kSide,
         RipPreviewLoader::kMaxBandBytes, 3500},
        {"photo.tif", [](const QString &path) { return writePhotoStripTiff(path, 1200, 1200, 300); }, kSide,
         kSmallBand, 600},
        {"photo16.tif",
         [](const QString &path) { return writePhotoStripTiff(path, 1200, 1200, 300, FILLORDER_MSB2LSB, 16); }, kSide,
         kSmallBand, 600},
        // 1500 x 1000 pixels, decoded whole where the preview is as large.
        {"strips.tif", tiffPicture(1500, 1000, PHOTOMETRIC_RGB), 1500, RipPreviewLoader::kMaxBandBytes,
         ReadHook::kDecode},
        {"onestrip.tif", [](const QString &path) { return writePhotoStripTiff(path, 1500, 1000, 300); }, 1500,
         RipPreviewLoader::kMaxBandBytes, ReadHook::kDecode},
        // A PNG of noise (4.5 MB), read row by row.
        {"noise.png",
         [](const QString &path) {
             return pngtest::writeNoisePng(path, 1500, 1000, {"rgb8", PNG_COLOR_TYPE_RGB, 8, false}, false);
         },
         kSide, RipPreviewLoader::kMaxBandBytes, ReadHook::kDecode},
    };
    for (const auto &read : reads) {
        const QString original = QString::fromStdString(dir.file(std::string("original-") + read.name));
        ASSERT_TRUE(read.write(original));
        ASSERT_GT(QFileInfo(original).size(), 2 * ReadChange::kCutTo);
        for (const ReadChange::How how : {ReadChange::How::CutShort, ReadChange::How::CopiedOver}) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(how == ReadChange::How::CutShort ? "cut short" : "copied over");
            const QString path = QString::fromStdString(dir.file(read.name));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            RipPreviewLoader::Preview p;
            {
                const ReadChange change(path, read.atRow, how, small);
                p = RipPreviewLoader::load(path, read.side, read.maxBandBytes);
                ASSERT_TRUE(change.happened());
                // Read from the file's pages, which the change takes away.
                EXPECT_GT(change.mappingsBefore(), 0);
            }
            EXPECT_TRUE(p.image.isNull());
            EXPECT_FALSE(p.tooLarge);
            EXPECT_TRUE(p.error.contains("changed")) << p.error.toStdString();
            EXPECT_EQ(ReadChange::mappingsOf(path), 0);
            // What the file holds now is read as it is.
            const RipPreviewLoader::Preview again = RipPreviewLoader::load(path, read.side, read.maxBandBytes);
            if (how == ReadChange::How::CopiedOver) {
                ASSERT_FALSE(again.image.isNull()) << again.error.toStdString();
                EXPECT_EQ(again.pixels, QSize(60, 40));
                EXPECT_EQ(quadrantsShown(again.image), kQuadrantsInPlace);
            } else {
                EXPECT_TRUE(again.image.isNull());
            }
        }
    }
}

// While every guard of mapped pages is taken (as many pictures as it has
// ranges read at once), a picture is read without mapping it: previewed as
// ever, and, cut short while Qt's reader decodes it, it ends that read
// only.
TEST(RipPreviewLoader, WhileEveryGuardIsTakenAPictureIsReadWithoutMappingIt)
{
    trelvo::test::TempDir dir("rippreview");
    const QString path = QString::fromStdString(dir.file("strips.tif"));
    const QString original = QString::fromStdString(dir.file("original.tif"));
    ASSERT_TRUE(quadrantTiff(1000, 800, PHOTOMETRIC_RGB).write(original));
    const std::vector<char> pages(4096);
    std::vector<std::unique_ptr<MappingFaultGuard>> taken;
    for (int i = 0; i < MappingFaultGuard::kRanges; ++i) {
        taken.push_back(std::make_unique<MappingFaultGuard>());
        ASSERT_TRUE(taken.back()->guard(pages.data(), pages.size())) << i;
    }
    ASSERT_FALSE(MappingFaultGuard().guard(pages.data(), pages.size()));

    ASSERT_TRUE(QFile::copy(original, path));
    int mappedAtDecode = -1;
    ReadHook::set([&](const std::string &, std::int64_t row) {
        if (row == ReadHook::kDecode)
            mappedAtDecode = ReadChange::mappingsOf(path);
    });
    const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, 1500);
    ReadHook::set({});
    ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
    EXPECT_EQ(quadrantsShown(p.image), kQuadrantsInPlace);
    EXPECT_EQ(mappedAtDecode, 0);

    RipPreviewLoader::Preview cut;
    {
        const ReadChange change(path, ReadHook::kDecode, ReadChange::How::CutShort);
        cut = RipPreviewLoader::load(path, 1500);
        EXPECT_TRUE(change.happened());
        EXPECT_EQ(change.mappingsBefore(), 0);
    }
    EXPECT_TRUE(cut.image.isNull());
    EXPECT_TRUE(cut.error.contains("changed")) << cut.error.toStdString();
}

// A picture of a kind the RIP does not rip is not decoded, whatever it is
// named: Qt's readers of those kinds decode more than the size they state (a
// GIF its screen, an ICO the PNG it holds, an SVG the picture it holds or
// names) or open the files they name. A GIF of 35 bytes whose screen is 4000
// x 4000 round a frame of 1 x 1 pixel, an ICO or an SVG holding an RGBA PNG
// of 4000 x 4000 pixels (64 MB decoded), an SVG naming that PNG or a FIFO:
// no preview, not "too large", nothing held, no file named opened. Nor is
// one the RIP does not rip as it is coded (a WebP, a PPM, a TIFF in tiles or
// in planes, of 65535 samples a pixel, or stating 65535 x 65534 pixels in a
// file of kilobytes): each is refused in the words the RIP refuses it in.
TEST(RipPreviewLoader, APictureOfAKindTheRipDoesNotTakeIsNotDecoded)
{
    trelvo::test::TempDir dir("rippreview");
    const QString big = QString::fromStdString(dir.file("big.png"));
    ASSERT_TRUE(pngtest::writeQuadrantPng(big, 4000, 4000, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}));
    const QByteArray png = bytesOf(big);
    ASSERT_LT(png.size(), 1024 * 1024);
    const QString fifo = QString::fromStdString(dir.file("fifo.png"));
    FifoPicture watch(fifo);
    ASSERT_TRUE(watch.made());
    const QByteArray gif = previewtest::gifOfScreen({4000, 4000});
    ASSERT_EQ(gif.size(), 35);
    // The bytes of a file a writer made.
    const auto made = [&dir](const char *name, const std::function<bool(const QString &)> &write) {
        const QString path = QString::fromStdString(dir.file(std::string("made-") + name));
        return write(path) ? bytesOf(path) : QByteArray();
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *kind; // as the log names it
    } rows[] = {
        {"screen.gif", gif, "\"gif\""},
        {"screen.png", gif, "\"gif\""},
        {"T.prn.bmp", gif, "\"gif\""},
        {"icon.ico", previewtest::icoHolding(png), "\"ico\""},
        {"icon.png", previewtest::icoHolding(png), "\"ico\""},
        {"embedded.svg", previewtest::svgShowing("data:image/png;base64," + QString::fromLatin1(png.toBase64())), "\"svg\""},
        {"named.png", previewtest::svgShowing(big), "\"svg\""},
        {"fifo.svg", previewtest::svgShowing(fifo), "\"svg\""},
        {"webp.png", made("a.webp", [](const QString &path) { return quadrantImage(480, 240, 1, 1).save(path, "WEBP"); }),
         "\"webp\""},
        {"ppm.jpg", made("a.ppm", [](const QString &path) { return quadrantImage(480, 240, 1, 1).save(path, "PPM"); }),
         "\"ppm\""},
        {"tiled.tif", made("tiled.tif", tiffPicture(470, 250, PHOTOMETRIC_RGB, [](SeparatedTiff &t) {
                               t.tiled = true;
                               t.tileSide = 32;
                           })),
         "unsupported TIFF layout"},
        {"planes.tif",
         made("planes.tif",
              [](const QString &path) { return writeRgbStripTiff(path, 480, 240, 240, 8, PLANARCONFIG_SEPARATE); }),
         "unsupported TIFF layout"},
        {"samples.tif",
         made("samples.tif", [](const QString &path) { return writeManySamplesTiff(path, 100, 60, 65535, COMPRESSION_LZW); }),
         "TIFF size out of range"},
        {"16bit.tif", made("16bit.tif", [](const QString &path) { return writeRgbStripTiff(path, 65535, 65534, 1, 16); }),
         "TIFF file holds less data than the image it claims"},
    };
    // Qt's readers loaded before the counts.
    const QString warm = QString::fromStdString(dir.file("warm.gif"));
    ASSERT_TRUE(trelvo::test::writeFile(warm.toStdString(), previewtest::gifOfScreen({1, 1}).toStdString()));
    RipPreviewLoader::load(warm, kSide);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.bytes.isEmpty());
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), row.bytes.toStdString()));
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        EXPECT_TRUE(p.image.isNull());
        EXPECT_FALSE(p.tooLarge);
        EXPECT_TRUE(p.decodedSize.isEmpty());
        EXPECT_TRUE(p.error.contains(row.kind)) << p.error.toStdString();
        EXPECT_LT(grownKB, 32 * 1024);
        // Read quickly, on the window's thread, as the bitmap beside a print file.
        EXPECT_TRUE(RipPreviewLoader::loadQuickly(path, kSide).image.isNull());
    }
    EXPECT_FALSE(watch.waited()) << "the FIFO an SVG names was opened";
}

// A BMP stored top down (its height negative, as several programs write
// it) is read as any BMP: previewed with its rows in place, its size and
// density its own; one too large to decode whole (98 MB, beyond the 64 MiB
// a read for display may take here) is too large to preview, with its own
// size. A banner far
// longer than the preview keeps a pixel a side, whichever read decodes it: a
// PNG row by row, a TIFF band by band, a BMP whole, a JPEG at libjpeg's
// eighths.
TEST(RipPreviewLoader, TopDownBmpsAndBannersArePreviewed)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "64");
    const QImage sample = previewtest::quadrantImage(60, 41, 1, 1);
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSize pixels;
        bool tooLarge;
        QSize shown;
        std::array<QRgb, 4> colours; // where there is an image; quadrantsShown's, or across a banner's row
    } rows[] = {
        {"topdown.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(480, 240, 1, 1), 11811, 11811, QSize(), true);
         },
         {480, 240}, false, {120, 60}, kQuadrantsInPlace},
        {"topdown-small.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(100, 50, 1, 1), 11811, 11811, QSize(), true);
         },
         {100, 50}, false, {100, 50}, kQuadrantsInPlace},
        {"topdown-big.bmp",
         [&](const QString &path) { return previewtest::writeBmp(path, sample, 11811, 11811, {6000, 4100}, true); },
         {6000, 4100}, true, {}, {}},
        // A row of 2600 pixels, yellow then black (the quadrants' lower
        // half); a column of 2600, magenta then black (their right half).
        {"banner.png", [](const QString &path) { return quadrantImage(2600, 1, 1, 1).save(path, "PNG"); }, {2600, 1},
         false, {120, 1}, {kQuadrants[2], kQuadrants[3], kQuadrants[2], kQuadrants[3]}},
        {"tall.png", [](const QString &path) { return quadrantImage(1, 2600, 1, 1).save(path, "PNG"); }, {1, 2600},
         false, {1, 120}, {kQuadrants[1], kQuadrants[1], kQuadrants[3], kQuadrants[3]}},
        {"banner.tif", tiffPicture(2600, 1, PHOTOMETRIC_RGB), {2600, 1}, false, {120, 1},
         {kQuadrants[2], kQuadrants[3], kQuadrants[2], kQuadrants[3]}},
        {"banner.bmp", bmpPicture(2600, 1, 11811, 11811), {2600, 1}, false, {120, 1},
         {kQuadrants[2], kQuadrants[3], kQuadrants[2], kQuadrants[3]}},
        {"tall.bmp", bmpPicture(1, 2600, 11811, 11811), {1, 2600}, false, {1, 120},
         {kQuadrants[1], kQuadrants[1], kQuadrants[3], kQuadrants[3]}},
        // Decoded at an eighth (325 x 1), then scaled.
        {"banner.jpg", [](const QString &path) { return quadrantImage(2600, 8, 1, 1).save(path, "JPG"); }, {2600, 8},
         false, {120, 1}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
        EXPECT_EQ(p.pixels, row.pixels);
        EXPECT_EQ(p.tooLarge, row.tooLarge) << p.error.toStdString();
        if (row.tooLarge) {
            EXPECT_TRUE(p.image.isNull());
            EXPECT_TRUE(p.error.contains("too large")) << p.error.toStdString();
            EXPECT_NEAR(p.widthMM, 508.0, 0.01); // 300 dpi
            EXPECT_NEAR(p.heightMM, 347.13, 0.01);
            continue;
        }
        EXPECT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(p.image.size(), row.shown);
        if (p.image.isNull() || row.colours[0] == 0)
            continue;
        const QImage &i = p.image;
        const std::array<QRgb, 4> shown =
            row.shown.height() == 1
                ? std::array<QRgb, 4>{i.pixel(i.width() / 4, 0), i.pixel(i.width() * 3 / 4, 0), i.pixel(i.width() / 4, 0),
                                      i.pixel(i.width() * 3 / 4, 0)}
            : row.shown.width() == 1
                ? std::array<QRgb, 4>{i.pixel(0, i.height() / 4), i.pixel(0, i.height() / 4), i.pixel(0, i.height() * 3 / 4),
                                      i.pixel(0, i.height() * 3 / 4)}
                : quadrantsShown(i);
        for (std::size_t q = 0; q < 4; ++q)
            EXPECT_EQ(shown[q] | 0xff000000u, row.colours[q]) << "at " << q;
    }
}

// A 16-bit RGB PNG with a see-through colour shows the file's colours at
// every size: Qt's whole read of it, which a picture as small as the
// preview would take, reads its rows as if they had alpha and shows no
// pixel as it is.
TEST(RipPreviewLoader, ASixteenBitRgbPngWithASeeThroughColourShowsItsOwnColours)
{
    trelvo::test::TempDir dir("rippreview");
    for (const QSize pixels : {QSize(100, 60), QSize(40, 30), QSize(480, 240)}) {
        SCOPED_TRACE(pixels.width());
        const QString path = QString::fromStdString(dir.file("clear.png"));
        ASSERT_TRUE(pngtest::writeSeeThroughPng(path, pixels.width(), pixels.height()));
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(p.pixels, pixels);
        EXPECT_EQ(p.image.size(), pixels.boundedTo(pixels.scaled(kSide, kSide, Qt::KeepAspectRatio)));
        const QImage image = p.image.convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, clear = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb got = image.pixel(x, y);
                opaque += x < image.width() / 2 && got == pngtest::kOpaqueHalf;
                clear += x >= image.width() / 2 && qAlpha(got) == 0;
            }
        EXPECT_EQ(opaque, image.width() / 2 * image.height());
        EXPECT_EQ(clear, (image.width() - image.width() / 2) * image.height());
    }
}

// A PNG whose rows would take longer to read than a preview may (as stored,
// more than kMaxRowReadBytes: the time a read takes follows its rows, not
// its file) is refused as too large before any of its rows is decoded: a
// file of some kilobytes on disk (its rest a hole, bytes enough for what it
// states) stating 1,000,000 x 1,000,000 pixels of 1 bit, or 100,000 x
// 100,000 of 16-bit RGBA, or rows of one byte more than the bound.
// One of rows a byte within it is read (and, holding a few of its rows
// only, fails as cut short).
TEST(RipPreviewLoader, APngWhoseRowsTakeTooLongToReadIsRefusedBeforeAnyIsRead)
{
    trelvo::test::TempDir dir("rippreview");
    // 65536 pixels of 8-bit RGB: rows of 196,608 bytes; 8 GiB holds 43690.67 of them.
    const struct
    {
        const char *name;
        QSize pixels;
        int colourType, depth;
        bool tooLarge;
    } rows[] = {
        {"bits.png", {1000000, 1000000}, PNG_COLOR_TYPE_GRAY, 1, true},
        {"rgba16.png", {100000, 100000}, PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
        {"over.png", {65536, 43691}, PNG_COLOR_TYPE_RGB, 8, true},
        {"within.png", {65536, 43690}, PNG_COLOR_TYPE_RGB, 8, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        const QByteArray png = pngtest::statedPng(row.pixels, row.colourType, row.depth, 4);
        ASSERT_FALSE(png.isEmpty());
        ASSERT_LT(png.size(), 64 * 1024);
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), png.toStdString()));
        // Followed by a hole as long as the compressed rows would be at the
        // least: bytes enough to hold the picture it states.
        const qint64 stored = qint64(row.pixels.height())
                              * (1 + (qint64(row.pixels.width()) * pngtest::channelsOf({"", row.colourType, row.depth, false})
                                           * row.depth + 7) / 8);
        ASSERT_TRUE(QFile::resize(path, png.size() + stored / 1032 + 1));
        const std::string name = QFile::encodeName(path).toStdString();
        std::atomic<int> rowsRead{0};
        ReadHook::set([&](const std::string &at, std::int64_t r) { rowsRead += at == name && r >= 0; });
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide);
        ReadHook::set({});
        EXPECT_TRUE(p.image.isNull());
        EXPECT_EQ(p.tooLarge, row.tooLarge) << p.error.toStdString();
        if (row.tooLarge) {
            EXPECT_EQ(rowsRead, 0);
            EXPECT_EQ(p.pixels, row.pixels);
            EXPECT_TRUE(p.error.contains("too large")) << p.error.toStdString();
        } else {
            EXPECT_GT(rowsRead, 0);
            EXPECT_TRUE(p.error.contains("load image failed")) << p.error.toStdString();
        }
    }
}

// What a preview reads is reserved from the process's memory room before it
// decodes: four previews asked at once (the picture readers' pool reads four)
// of interlaced posters of 1500 x 1000 pixels, each reserving the picture its
// decode holds whole (4.5 MB) and what libpng holds (1 MiB), take their
// turns in a room of 12 MiB set here: two read, held at a row, while the
// other two wait; then all four are previewed, and the room never held more
// than itself.
TEST(RipPreviewLoader, FourReadsAtOnceTakeTheirTurnsInTheRoom)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable setting(MemoryRoom::roomSetting().variable, "12");
    std::vector<QString> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(QString::fromStdString(dir.file("poster" + std::to_string(i) + ".png")));
        ASSERT_TRUE(pngtest::writeQuadrantPng(paths.back(), 1500, 1000, {"interlaced-rgb8", PNG_COLOR_TYPE_RGB, 8, true}));
    }
    MemoryRoom &room = MemoryRoom::process();
    room.resetPeak();
    std::vector<QFuture<RipPreviewLoader::Preview>> reads;
    {
        RowHold hold([](const std::string &path) { return path.find("poster") != std::string::npos; }, 100);
        for (const QString &path : paths)
            reads.push_back(QtConcurrent::run(PicturePool::instance(), [path] { return RipPreviewLoader::load(path, kSide); }));
        // Two hold the room at their row 100; two wait for it.
        EXPECT_TRUE(trelvo::test::waitUntil([&] { return room.waiting() == 2 && hold.reached(); }))
            << room.waiting() << " waiting";
        EXPECT_LE(room.held(), room.capacity());
        EXPECT_GT(room.held(), room.capacity() / 2);
        hold.release();
        for (auto &read : reads)
            read.waitForFinished();
    }
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        const RipPreviewLoader::Preview p = reads[i].result();
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        EXPECT_EQ(quadrantsShown(p.image), kQuadrantsInPlace);
    }
    EXPECT_LE(room.peakHeld(), room.capacity());
    EXPECT_EQ(room.held(), 0u);
}

// A preview that fits the room does not wait behind a RIP that waits for
// it: in a room of 12 MiB set here, a preview of an interlaced poster
// (5.5 MB) is held at its row 100, and the RIP of a picture of 1300 x 1300
// pixels (its ink picture 6.8 MB) waits for it; a small picture's preview
// asked then is previewed at once, the RIP still waiting (it waited 23.9 s
// behind such a RIP). Once the poster is read, the RIP rips.
TEST(RipPreviewLoader, ASmallPreviewDoesNotWaitBehindAWaitingRip)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable setting(MemoryRoom::roomSetting().variable, "12");
    const QString poster = QString::fromStdString(dir.file("poster.png"));
    const QString small = QString::fromStdString(dir.file("small.png"));
    ASSERT_TRUE(pngtest::writeQuadrantPng(poster, 1500, 1000, {"interlaced-rgb8", PNG_COLOR_TYPE_RGB, 8, true}));
    ASSERT_TRUE(pngtest::writeQuadrantPng(small, 200, 100, {"rgb8", PNG_COLOR_TYPE_RGB, 8, false}));
    ripcore::RipJob job;
    job.image = dir.file("photo.png");
    job.prn = dir.file("photo.prn");
    ASSERT_TRUE(riptest::writeSolidImage(job.image, 1300, 1300, 30, 60, 90));
    job.param.nDpiX = job.param.nDpiY = 720;
    job.param.fLenX = job.param.fLenY = float(1300 * 25.4 / 720); // a pixel a dot
    MemoryRoom &room = MemoryRoom::process();
    RowHold hold([](const std::string &path) { return path.find("poster") != std::string::npos; }, 100);
    QFuture<RipPreviewLoader::Preview> held = QtConcurrent::run([poster] { return RipPreviewLoader::load(poster, kSide); });
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return hold.reached(); }));
    std::atomic<bool> ripped{false};
    std::string why;
    std::thread rip([&] {
        ripcore::RipProgress progress;
        ripped = ripcore::RipCore::run(job, progress, nullptr, &why) == ripcore::RipCore::Result::Ok;
    });
    EXPECT_TRUE(trelvo::test::waitUntil([&] { return room.waiting() == 1; })) << room.waiting() << " waiting";
    QFuture<RipPreviewLoader::Preview> asked = QtConcurrent::run([small] { return RipPreviewLoader::load(small, kSide); });
    EXPECT_TRUE(trelvo::test::waitUntil([&] { return asked.isFinished(); }, std::chrono::seconds(15)))
        << "the small preview waits behind the RIP";
    EXPECT_EQ(room.waiting(), 1) << "the RIP waits on";
    EXPECT_FALSE(ripped);
    hold.release();
    rip.join();
    held.waitForFinished();
    asked.waitForFinished();
    EXPECT_TRUE(ripped) << why;
    EXPECT_FALSE(asked.result().image.isNull()) << asked.result().error.toStdString();
    EXPECT_FALSE(held.result().image.isNull()) << held.result().error.toStdString();
    EXPECT_EQ(room.held(), 0u);
}

// The pictures of this round's faults as the preview reads them, within a
// room of 64 MiB and a read for display of 8 MiB set here: a CMYK TIFF of
// 16-bit samples, which the engine rips, is previewed in its colours (it had
// none); a TIFF whose one strip is a progressive JPEG holding 16.8 MB of
// coefficients is too large to preview, said so, without libjpeg holding
// them; one whose strip states 30000 x 30000 in a few hundred bytes, and an
// arithmetic JPEG stating as much, are refused in the engine's words; an A0
// BMP at 30 dpi and a JPEG stating 72 dpi are previewed at their own sizes.
TEST(RipPreviewLoader, ThePicturesOfThisRoundArePreviewedWithinTheRoomOrRefusedByName)
{
    trelvo::test::TempDir dir("rippreview");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "64");
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "8");
    const uint16_t inks[4] = {0x1000, 0x8000, 0x2000, 0x4000};
    const auto bytes = [](const std::string &content) {
        return [content](const QString &p) { return trelvo::test::writeFile(p.toStdString(), content); };
    };
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QSizeF millimetres;
        // Of an image shown: its colours left and right of its middle row;
        // 1, 1: the quadrants in place; 0, 0: not looked at.
        QRgb left, right;
        std::string said;  // of none: why
        bool refused;
    } rows[] = {
        {"cmyk16.tif",
         [&](const QString &p) { return riptest::writeCmyk16Tiff(p.toStdString(), 701, 993, inks); },
         {59.35, 84.07}, qRgb(179, 95, 167), qRgb(255, 255, 255), "", false},
        {"progressive-strip.tif",
         [](const QString &p) {
             return riptest::writeJpegStripTiff(p.toStdString(), 2896, 2896, 1,
                                                riptest::jpegOf(2896, 2896, 1, riptest::JpegCoding::Progressive));
         },
         {766.14, 766.14}, 0, 0,
         "picture too large to preview: TIFF of 2896 x 2896 pixels: its decode (a JPEG strip's coefficients held "
         "whole, as a strip in several scans is) holds 16776528 bytes, more than the 8388608 bytes a read for display "
         "may take",
         false},
        {"arithmetic-strip.tif",
         [](const QString &p) {
             return riptest::writeJpegStripTiff(
                 p.toStdString(), 30000, 30000, 1,
                 riptest::blankJpegStating(30000, 30000, riptest::JpegCoding::ArithmeticProgressive));
         },
         {7936.51, 7936.51}, 0, 0,
         "picture too large to preview: picture of 30000 x 30000 pixels: its decode and its ink picture takes "
         "5401078576 bytes, more than the 67108864 bytes of the memory room",
         true},
        {"arithmetic.jpg", bytes(riptest::blankJpegStating(30000, 30000, riptest::JpegCoding::Arithmetic)),
         {7936.51, 7936.51}, 0, 0,
         "picture too large to preview: picture of 30000 x 30000 pixels: its decode and its ink picture takes "
         "3603930112 bytes, more than the 67108864 bytes of the memory room",
         true},
        {"a0.bmp", [](const QString &p) { return writeBmp(p, quadrantImage(993, 1404, 1181, 1181), 1181, 1181); },
         {840.81, 1188.82}, 1, 1, "", false},
        {"72dpi.jpg",
         [](const QString &p) { return riptest::writeJpeg(p.toStdString(), 600, 400, 3, riptest::JpegCoding::Baseline, 72); },
         {211.64, 141.09}, 0, 0, "", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(dir.file(row.name));
        ASSERT_TRUE(row.write(path));
        RipPreviewLoader::Preview p;
        const long grownKB = peakGrowthKB([&] { p = RipPreviewLoader::load(path, kSide); });
        // Nothing decoded of one not previewed; within a read for display
        // and what Qt's readers hold beside it of one previewed.
        EXPECT_LT(grownKB, (row.said.empty() ? 16 : 4) * 1024);
        EXPECT_NEAR(p.widthMM, row.millimetres.width(), 0.01);
        EXPECT_NEAR(p.heightMM, row.millimetres.height(), 0.01);
        EXPECT_EQ(p.refused, row.refused);
        if (!row.said.empty()) {
            EXPECT_TRUE(p.image.isNull());
            EXPECT_TRUE(p.tooLarge);
            EXPECT_EQ(p.error.toStdString(), row.said);
            continue;
        }
        ASSERT_FALSE(p.image.isNull()) << p.error.toStdString();
        if (row.left == 0)
            continue;
        if (row.left == 1) {
            EXPECT_EQ(quadrantsShown(p.image), kQuadrantsInPlace);
            continue;
        }
        const int middle = p.image.height() / 2;
        EXPECT_EQ(p.image.pixel(p.image.width() / 4, middle), row.left);
        EXPECT_EQ(p.image.pixel(p.image.width() * 3 / 4, middle), row.right);
    }
}
