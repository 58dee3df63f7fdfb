// The metadata readers: embedded profiles of JPEG, PNG and TIFF files, the
// Exif resolution of JPEGs and the CMYK test, on whole and on cut files.
#include "CmykDetect.h"
#include "ImageExif.h"
#include "ImageBytes.h"
#include "ImageIcc.h"
#include "TestSupport.h"
#include "TiffFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <functional>

using namespace ImageBytes;

namespace {

// An ink-limiting link is a real profile that lcms can make without any file, and its header names
// CMYK as the colour space. The handle is released once the bytes are saved.
QByteArray cmykProfile()
{
    cmsHPROFILE link = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300);
    const QByteArray bytes = savedProfile(link);
    cmsCloseProfile(link);
    return bytes;
}

bool isCmyk(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a non-const array, so it reads from a copy that outlives it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return CmykDetect::isCmyk(&buffer);
}

// googletest makes a new fixture object for each test, so files of one test are not seen by
// another.
class Metadata : public ::testing::Test
{
protected:
    QString write(const char *name, const QByteArray &bytes)
    {
        const std::string path = m_dir.file(name);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // method must return the path.
        EXPECT_TRUE(trelvo::test::writeFile(path, bytes.toStdString()));
        return QString::fromStdString(path);
    }
    trelvo::test::TempDir m_dir{"metadata"};
};

} // namespace

TEST_F(Metadata, JpegProfilesAreJoinedInSequenceOrder)
{
    // Different letters and lengths make a swapped, lost or doubled chunk show in the joined
    // profile.
    const QByteArray a(300, 'a'), b(200, 'b'), c(100, 'c');
    struct Row
    {
        const char *what;
        QByteArray segments;
        QByteArray profile;
    };
    // Chunks are joined by their sequence number, not by their place in the file, and the result
    // is empty unless all the numbers up to the count are there. In the replacement row number 1
    // first holds c and then a, so a + b is expected.
    const Row rows[] = {
        {"one chunk", iccChunk(1, 1, a), a},
        {"two in order", iccChunk(1, 2, a) + iccChunk(2, 2, b), a + b},
        {"stored out of order", iccChunk(3, 3, c) + iccChunk(1, 3, a) + iccChunk(2, 3, b), a + b + c},
        {"second missing", iccChunk(1, 2, a), QByteArray()},
        {"count 0", iccChunk(1, 0, a), QByteArray()},
        {"a later chunk replaces its number", iccChunk(1, 2, c) + iccChunk(2, 2, b) + iccChunk(1, 2, a), a + b},
        {"other segments between", iccChunk(1, 2, a) + segment(0xE1, "Exif") + iccChunk(2, 2, b), a + b},
        {"not a profile", segment(0xE2, QByteArray("ICC_PROFILX\0\1\1abc", 17)), QByteArray()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The same bytes go through the reader in memory and the one that opens a file, which must
        // agree.
        EXPECT_EQ(ImageIcc::jpegIccProfile(jpeg(r.segments)), r.profile);
        EXPECT_EQ(ImageIcc::embeddedIccProfile(write("p.jpg", jpeg(r.segments))), r.profile);
    }
}

TEST_F(Metadata, PngProfilesAreInflatedWithinTheBound)
{
    // 560 KiB from a stream of a few KiB: the buffer has to grow.
    QByteArray big(560 * 1024, '\0');
    // Runs of 1 KiB compress well, yet their values change from run to run, so a block lost or
    // repeated while the buffer grows alters the result.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i / 1024) & 0x7F);
    const QByteArray stream = deflate(big);
    ASSERT_LT(stream.size(), 8 * 1024);
    // One byte more than the bound, so a reader that checks too late or is off by one fails here.
    const QByteArray bomb = deflate(QByteArray(int(ImageIcc::kMaxProfileBytes) + 1, '\0'));
    struct Row
    {
        const char *what;
        QByteArray iccp;
        QByteArray profile;
    };
    // The data is name, NUL, method byte, stream: "Profile" with NUL and method 0 takes 9 bytes.
    // The method 1 row carries the same good stream as the first, so the method byte alone must
    // cause the refusal.
    const Row rows[] = {
        {"grows to 560 KiB", QByteArray("Profile\0\0", 9) + stream, big},
        {"name without NUL", QByteArray("Profile"), QByteArray()},
        {"no method byte", QByteArray("Profile\0", 8), QByteArray()},
        {"method 1", QByteArray("Profile\0\1", 9) + stream, QByteArray()},
        {"empty stream", QByteArray("Profile\0\0", 9), QByteArray()},
        {"not a zlib stream", QByteArray("Profile\0\0garbage", 16), QByteArray()},
        {"inflates beyond the bound", QByteArray("P\0\0", 3) + bomb, QByteArray()},
        {"no iCCP chunk", QByteArray(), QByteArray()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ImageIcc::pngIccProfile(png(r.iccp)), r.profile);
    }
    EXPECT_EQ(ImageIcc::embeddedIccProfile(write("p.png", png(QByteArray("P\0\0", 3) + stream))), big);
}

TEST_F(Metadata, TiffProfilesComeThroughLibtiff)
{
    SeparatedTiff t;
    t.photometric = PHOTOMETRIC_RGB;
    t.channels = 3;
    // The profile is CMYK though the picture is RGB: the reader must hand back the stored bytes
    // whatever the picture's colours are.
    t.icc = cmykProfile();
    ASSERT_TRUE(t.write(QString::fromStdString(m_dir.file("p.tif"))));
    EXPECT_EQ(ImageIcc::embeddedIccProfile(QString::fromStdString(m_dir.file("p.tif"))), t.icc);
    EXPECT_TRUE(ImageIcc::embeddedIccProfile(write("x.bin", "GIF89a....")).isEmpty());
    EXPECT_TRUE(ImageIcc::embeddedIccProfile(QString::fromStdString(m_dir.file("none.jpg"))).isEmpty());
}

TEST_F(Metadata, ExifResolutionOfJpegs)
{
    struct Row
    {
        const char *what;
        QByteArray segments;
        bool found;
        double dpiX, dpiY;
    };
    // 100 per centimetre is 100 x 2.54 = 254 dpi. With two entries the rationals start at 8 + 2 +
    // 2 x 12 + 4 = 38, the second at 46. A segment holds less than 64 KiB, so three comments of
    // 45000 bytes are needed to push the Exif block past 131072.
    const Row rows[] = {
        {"100 per centimetre", resolutionExif(true, 100, 100, 3), true, 254, 254},
        {"per inch, big-endian", resolutionExif(false, 300, 200, 2), true, 300, 200},
        {"no unit", resolutionExif(true, 300, 300, 1), false, 0, 0},
        {"denominator 0", resolutionExif(true, 300, 300, 2, 0), false, 0, 0},
        {"default unit is inch", exif(true, {{282, 5, 1, 38}, {283, 5, 1, 46}}, {{72, 1}, {96, 1}}), true, 72, 96},
        {"rational of count 2 ignored", exif(true, {{282, 5, 2, 38}, {283, 5, 1, 46}}, {{72, 1}, {96, 1}}), false, 0,
         0},
        {"after an APP0", segment(0xE0, "JFIF\0\1\1") + resolutionExif(true, 150, 150, 2), true, 150, 150},
        {"beyond the first 128 KiB",
         segment(0xFE, QByteArray(45000, 'x')) + segment(0xFE, QByteArray(45000, 'x')) +
             segment(0xFE, QByteArray(45000, 'x')) + resolutionExif(true, 150, 150, 2),
         false, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // No resolution is negative, so -1 shows whether a failed read wrote to its outputs.
        double x = -1, y = -1;
        EXPECT_EQ(ImageExif::jpegExifDpi(write("e.jpg", jpeg(r.segments)), x, y), r.found);
        if (r.found) {
            EXPECT_NEAR(x, r.dpiX, 1e-9);
            EXPECT_NEAR(y, r.dpiY, 1e-9);
        } else {
            EXPECT_EQ(x, -1); // untouched
            EXPECT_EQ(y, -1);
        }
    }
}

TEST_F(Metadata, CmykFilesAreToldFromTheirHeaders)
{
    const QByteArray profile = cmykProfile();
    // Writes a TIFF after letting the caller change its settings, then returns the file's bytes,
    // so that TIFFs fit the same table as the formats built in memory.
    auto tiff = [this](std::function<void(SeparatedTiff &)> change) {
        SeparatedTiff t;
        change(t);
        const QString path = QString::fromStdString(m_dir.file("c.tif"));
        EXPECT_TRUE(t.write(path));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    QByteArray bigTiff = tiff([](SeparatedTiff &) {});
    // In a little-endian TIFF byte 2 is the low byte of the version: 42 is the classic format, 43
    // is BigTIFF. The rest still describes a separated picture, so the version alone turns the
    // answer to false.
    bigTiff[2] = 43;
    QByteArray rgbJpeg;
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer b(&rgbJpeg);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPEG");
    }
    struct Row
    {
        const char *what;
        QByteArray file;
        bool cmyk;
    };
    // The fill row puts one extra FF before the frame marker; mid(3) drops the start marker and
    // the FF it replaces. The stored profile row uses method 1, which pngIccProfile refuses but
    // the CMYK test accepts.
    const Row rows[] = {
        {"separated TIFF", tiff([](SeparatedTiff &) {}), true},
        {"RGB TIFF", tiff([](SeparatedTiff &t) {
             t.photometric = PHOTOMETRIC_RGB;
             t.channels = 3;
         }),
         false},
        {"RGB TIFF with a CMYK profile", tiff([&](SeparatedTiff &t) {
             t.photometric = PHOTOMETRIC_RGB;
             t.channels = 3;
             // This is the one difference from the row before, so the profile must decide the
             // answer.
             t.icc = profile;
         }),
         true},
        {"BigTIFF", bigTiff, false},
        {"3-component JPEG", rgbJpeg, false},
        {"4-component JPEG", jpeg(QByteArray(), 4), true},
        {"JPEG with fill bytes", QByteArray("\xFF\xD8\xFF\xFF", 4) + jpeg(QByteArray(), 4).mid(3), true},
        {"PNG with a CMYK profile", png(QByteArray("P\0\0", 3) + deflate(profile)), true},
        {"PNG with a stored CMYK profile", png(QByteArray("P\0\1", 3) + profile), true},
        {"PNG without profile", png(QByteArray()), false},
        {"text", QByteArray("hello world"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(isCmyk(r.file), r.cmyk);
        EXPECT_EQ(CmykDetect::isCmykFile(write("f.bin", r.file)), r.cmyk);
    }
    EXPECT_FALSE(CmykDetect::isCmykFile(QString::fromStdString(m_dir.file("missing.tif"))));
}

TEST_F(Metadata, CutFilesGiveTheWholeAnswerOrNone)
{
    const QByteArray profile(700, 'p');
    // The profile is split 400 + 300 around the Exif block, so many cuts leave the first part
    // whole and the second missing.
    const QByteArray jpegFile = jpeg(iccChunk(1, 2, profile.left(400)) + resolutionExif(true, 300, 300, 2) +
                                     iccChunk(2, 2, profile.mid(400)), 4);
    // 128 bytes is the size of an ICC header, and bytes 16 to 19 hold its colour space.
    QByteArray smallProfile(128, 'q');
    smallProfile.replace(16, 4, "CMYK");
    const QByteArray pngFile = png(QByteArray("P\0\0", 3) + deflate(smallProfile));
    // Runs from the empty file up to and including the whole one.
    for (int cut = 0; cut <= jpegFile.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QByteArray part = jpegFile.left(cut);
        const QByteArray p = ImageIcc::jpegIccProfile(part);
        // The first 400 bytes alone would be a wrong answer; a cut file gives all 700 or nothing.
        EXPECT_TRUE(p.isEmpty() || p == profile);
        double x = 0, y = 0;
        if (ImageExif::jpegExifDpi(part, x, y)) {
            EXPECT_EQ(x, 300);
        }
        // The answer is not compared; the call has to return for any cut.
        isCmyk(part);
    }
    for (int cut = 0; cut <= pngFile.size(); ++cut) {
        SCOPED_TRACE(cut);
        const QByteArray part = pngFile.left(cut);
        const QByteArray p = ImageIcc::pngIccProfile(part);
        EXPECT_TRUE(p.isEmpty() || p == smallProfile);
        // A PNG may be called CMYK only once its profile can be read in full, so a cut inside the
        // iCCP chunk must give false.
        if (isCmyk(part)) {
            EXPECT_EQ(p, smallProfile);
        }
    }
}
