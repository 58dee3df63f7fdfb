// Separated TIFFs: what the reader keeps of them, the preview it builds,
// the files it leaves to the ordinary readers, and damaged files.
#include "CmykSource.h"
#include "CmykTiffSource.h"
#include "RgbProfile.h"
#include "SpotDisplayColors.h"
#include "TestSupport.h"
#include "TiffFixtures.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <memory>

namespace {

class CmykTiff : public ::testing::Test
{
protected:
    QString path(const char *name) const { return QString::fromStdString(m_dir.file(name)); }
    // The file written, read back by the reader.
    bool read(SeparatedTiff &tiff, CmykTiffImage *out, const char *name = "in.tif")
    {
        EXPECT_TRUE(tiff.write(path(name)));
        return CmykTiffSource::read(path(name), out);
    }
    // An RGB profile: no transform from CMYK can be made with it, so the
    // preview falls back to the direct formula.
    static QByteArray rgbProfile() { return rgbProfileBytes(); }
    static QRgb px(const CmykTiffImage &img, int x, int y) { return img.preview.pixel(x, y); }

    trelvo::test::TempDir m_dir{"cmyktiff"};
};

} // namespace

TEST_F(CmykTiff, FourChannelsKeepTheirSamplesAndPreviewThroughAProfile)
{
    SeparatedTiff t;
    t.width = 3;
    t.height = 1;
    t.at(1, 0, 3) = 255; // black
    t.at(2, 0, 0) = 255; // cyan
    CmykTiffImage img;
    ASSERT_TRUE(read(t, &img));
    const CmykSource &s = *img.source;
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 1);
    EXPECT_EQ(s.channels, 4);
    EXPECT_EQ(s.samples, QByteArray(reinterpret_cast<const char *>(t.samples.data()), int(t.samples.size())));
    EXPECT_TRUE(s.inkNames.isEmpty());
    EXPECT_TRUE(s.spotFlags.empty());
    EXPECT_TRUE(s.spotColors.isEmpty());
    EXPECT_FALSE(s.inkNamesFromFile);
    EXPECT_TRUE(s.iccProfile.isEmpty());
    EXPECT_EQ(img.preview.format(), QImage::Format_RGBA8888);
    EXPECT_GE(qRed(px(img, 0, 0)), 240); // paper
    EXPECT_LT(qRed(px(img, 1, 0)), 80);  // black ink
    EXPECT_EQ(qAlpha(px(img, 2, 0)), 255);

    // The file's own profile: its cyan ink shows magenta.
    t.icc = swappedCmykProfile();
    CmykTiffImage own;
    ASSERT_TRUE(read(t, &own, "own.tif"));
    EXPECT_EQ(own.source->iccProfile, t.icc);
    EXPECT_GT(qRed(px(own, 2, 0)), 200);
    EXPECT_LT(qGreen(px(own, 2, 0)), 60);
    EXPECT_GT(qBlue(px(own, 2, 0)), 200);
}

TEST_F(CmykTiff, FilesWithoutAProfilePreviewThroughTheOutputProfile)
{
    const QString profile = path("swapped.icc");
    trelvo::test::writeFile(profile.toStdString(), swappedCmykProfile().toStdString());
    ASSERT_TRUE(setOutputCmykProfile(profile));
    SeparatedTiff t;
    t.width = 1;
    t.height = 1;
    t.at(0, 0, 0) = 255;
    CmykTiffImage img;
    const bool taken = read(t, &img);
    resetOutputCmykProfile();
    ASSERT_TRUE(taken);
    EXPECT_GT(qRed(px(img, 0, 0)), 200);
    EXPECT_LT(qGreen(px(img, 0, 0)), 60);
}

TEST_F(CmykTiff, ExtraChannelsGetSpotFlagsAndNames)
{
    struct Row
    {
        const char *what;
        int channels;
        std::vector<uint16_t> extra;
        QByteArray inkNames;
        QStringList names;
        std::vector<unsigned char> flags;
        bool fromFile;
    };
    const Row rows[] = {
        {"no tags", 6, {}, {}, {"Spot1", "Spot2"}, {1, 1}, false},
        {"alpha after CMYK", 5, {EXTRASAMPLE_UNASSALPHA}, {}, {"Spot1"}, {0}, false},
        {"spot and alpha", 7, {0, 0, EXTRASAMPLE_ASSOCALPHA}, {}, {"Spot1", "Spot2", "Spot3"}, {1, 1, 0}, false},
        {"all names", 6, {0, 0}, nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"}), {"Gold", "Silver"},
         {1, 1}, true},
        {"process names only", 6, {}, nulJoined({"C", "M", "Y", "K"}), {"Spot1", "Spot2"}, {1, 1}, false},
        {"one name of two", 6, {}, nulJoined({"C", "M", "Y", "K", "Gold"}), {"Gold", "Spot2"}, {1, 1}, true},
        {"empty name ends the list", 6, {}, nulJoined({"C", "M", "Y", "K", "", "Silver"}), {"Spot1", "Spot2"}, {1, 1},
         false},
        {"names beyond the channels", 5, {}, nulJoined({"C", "M", "Y", "K", "Gold", "Extra"}), {"Gold"}, {1}, true},
        // libtiff drops an InkNames value that does not end in a NUL.
        {"no terminator", 6, {}, QByteArray("C\0M\0Y\0K\0Gold", 12), {"Spot1", "Spot2"}, {1, 1}, false},
        {"UTF-8 name", 5, {}, nulJoined({"C", "M", "Y", "K", "\xE9\x87\x91"}), {QString::fromUtf8("\xE9\x87\x91")}, {1},
         true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        SeparatedTiff t;
        t.channels = r.channels;
        t.extraSamples = r.extra;
        t.inkNames = r.inkNames;
        CmykTiffImage img;
        ASSERT_TRUE(read(t, &img));
        EXPECT_EQ(img.source->inkNames, r.names);
        EXPECT_EQ(img.source->spotFlags, r.flags);
        EXPECT_EQ(img.source->inkNamesFromFile, r.fromFile);
        EXPECT_EQ(img.source->samples.size(), t.width * t.height * r.channels);
    }
}

TEST_F(CmykTiff, ResolutionFromTheTagsOrThreeHundred)
{
    struct Row
    {
        const char *what;
        float x, y;
        int unit;
        double dpiX, dpiY;
    };
    const Row rows[] = {
        {"per centimetre", 118.11f, 118.11f, RESUNIT_CENTIMETER, 300.0, 300.0},
        {"per inch", 200, 150, RESUNIT_INCH, 200, 150},
        {"no unit counts as inch", 72, 72, RESUNIT_NONE, 72, 72},
        {"no tags", 0, 0, 0, 300, 300},
        {"only x", 600, 0, RESUNIT_INCH, 600, 300},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        SeparatedTiff t;
        t.xres = r.x;
        t.yres = r.y;
        t.unit = r.unit;
        CmykTiffImage img;
        ASSERT_TRUE(read(t, &img));
        EXPECT_NEAR(img.dpiX, r.dpiX, 0.01);
        EXPECT_NEAR(img.dpiY, r.dpiY, 0.01);
    }
}

TEST_F(CmykTiff, SpotInkTintsThePreviewWithItsDisplayColour)
{
    // Two spots, three display colours (red, green, blue): the first colour
    // belongs to another channel, so the spots show green and blue.
    SeparatedTiff t;
    t.width = 4;
    t.height = 1;
    t.channels = 6;
    t.icc = rgbProfile(); // the preview then follows the direct formula
    t.photoshop = photoshopDisplayInfo({{0, {65535, 0, 0, 0}}, {0, {0, 65535, 0, 0}}, {0, {0, 0, 65535, 0}}});
    t.at(1, 0, 4) = 1;   // spot 1, any amount
    t.at(2, 0, 5) = 200; // spot 2
    t.at(3, 0, 3) = 255; // black, no spot
    CmykTiffImage img;
    ASSERT_TRUE(read(t, &img));
    ASSERT_EQ(img.source->spotColors.size(), 2);
    EXPECT_EQ(img.source->spotColors.at(0), QColor(0, 255, 0));
    EXPECT_EQ(img.source->spotColors.at(1), QColor(0, 0, 255));
    EXPECT_EQ(img.source->photoshopResources, t.photoshop);
    // Hand-computed: white x 175/255 + colour x 80/255, rounded.
    EXPECT_EQ(px(img, 0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(px(img, 1, 0), qRgba(175, 255, 175, 255));
    EXPECT_EQ(px(img, 2, 0), qRgba(175, 175, 255, 255));
    EXPECT_EQ(px(img, 3, 0), qRgba(0, 0, 0, 255));
}

TEST_F(CmykTiff, SpotsWithoutAColourLeanTowardsGoldAndAlphaIsNoSpot)
{
    SeparatedTiff t;
    t.width = 3;
    t.height = 1;
    t.channels = 6;
    t.extraSamples = {EXTRASAMPLE_UNASSALPHA, 0};
    t.icc = rgbProfile();
    t.at(0, 0, 4) = 255; // alpha only: no tint
    t.at(1, 0, 5) = 9;   // the one spot, no display colour
    CmykTiffImage img;
    ASSERT_TRUE(read(t, &img));
    EXPECT_EQ(px(img, 0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(px(img, 1, 0), qRgba(255, 238, 191, 255)); // default (255, 200, 50)
}

TEST_F(CmykTiff, DisplayColoursDecodeRgbCmykAndLab)
{
    // Lab values in hundredths as the resource stores them; the expected
    // colours worked out by hand from the conversion's formulas.
    const QVector<QColor> colours = SpotDisplayColors::read(photoshopDisplayInfo(
        {{0, {65535, 32768, 0, 0}},
         {2, {0, 65535, 65535, 65535}}, // full cyan (0 is full ink)
         {7, {6000, 5000, 2000, 0}},
         {7, {10000, 0, 0, 0}},
         {9, {1, 2, 3, 4}}}, // unknown space: no colour
        true));
    ASSERT_EQ(colours.size(), 4);
    EXPECT_EQ(colours.at(0), QColor(255, 128, 0));
    EXPECT_EQ(colours.at(1), QColor(0, 255, 255));
    EXPECT_EQ(colours.at(2), QColor(228, 104, 107));
    EXPECT_EQ(colours.at(3), QColor(255, 255, 243));
}

TEST_F(CmykTiff, DamagedResourceBlocksGiveNoColoursAndReadNothingBeyond)
{
    const QByteArray whole = photoshopDisplayInfo({{0, {0, 0, 0, 0}}, {0, {65535, 65535, 65535, 0}}});
    ASSERT_EQ(SpotDisplayColors::read(whole).size(), 2);
    for (int cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A cut block gives no colour unless its resource is whole.
        const int n = SpotDisplayColors::read(whole.left(cut)).size();
        EXPECT_TRUE(n == 0 || n == 2) << n;
    }
    QByteArray hugeLength = whole;
    hugeLength[hugeLength.indexOf("8BIM\x04\x35") + 8] = char(0x7F);
    EXPECT_TRUE(SpotDisplayColors::read(hugeLength).isEmpty());
}

TEST_F(CmykTiff, FilesOfOtherLayoutsAreLeftToTheOrdinaryReaders)
{
    struct Row
    {
        const char *what;
        void (*change)(SeparatedTiff &);
    };
    const Row rows[] = {
        {"16 bits a sample", [](SeparatedTiff &t) { t.bits = 16; }},
        {"planar", [](SeparatedTiff &t) { t.planar = PLANARCONFIG_SEPARATE; }},
        {"tiled", [](SeparatedTiff &t) { t.tiled = true; }},
        {"RGB", [](SeparatedTiff &t) {
             t.photometric = PHOTOMETRIC_RGB;
             t.channels = 3;
         }},
        {"three inks", [](SeparatedTiff &t) { t.channels = 3; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        SeparatedTiff t;
        t.width = 20;
        t.height = 20;
        r.change(t);
        CmykTiffImage img;
        EXPECT_FALSE(read(t, &img));
        EXPECT_FALSE(img.source);
    }
}

TEST_F(CmykTiff, ImagesBeyondTheBoundAreRefusedBeforeTheyAreRead)
{
    SeparatedTiff t;
    t.width = 100;
    t.height = 100;
    t.channels = 6;
    ASSERT_TRUE(t.write(path("big.tif")));
    CmykTiffImage img;
    EXPECT_TRUE(CmykTiffSource::read(path("big.tif"), &img, 60000));
    EXPECT_FALSE(CmykTiffSource::read(path("big.tif"), &img, 59999));
}

TEST_F(CmykTiff, CutFilesAreNeverTakenHalfRead)
{
    SeparatedTiff t;
    t.width = 8;
    t.height = 6;
    t.channels = 6;
    t.inkNames = nulJoined({"C", "M", "Y", "K", "Gold", "Silver"});
    t.photoshop = photoshopDisplayInfo({{0, {1, 2, 3, 0}}});
    ASSERT_TRUE(t.write(path("whole.tif")));
    QFile f(path("whole.tif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    // An RGB output profile: previews take the quick formula.
    trelvo::test::writeFile(m_dir.file("rgb.icc"), rgbProfile().toStdString());
    ASSERT_TRUE(setOutputCmykProfile(path("rgb.icc")));
    // libtiff writes the directory and the tag values last: every length
    // there, and a sample of the lengths that cut the pixels.
    const int tail = whole.size() - 400;
    for (int cut = 0; cut < whole.size(); cut += cut < tail ? 16 : 1) {
        trelvo::test::writeFile(m_dir.file("cut.tif"), whole.left(cut).toStdString());
        CmykTiffImage img;
        if (CmykTiffSource::read(path("cut.tif"), &img)) {
            // Taken only with every sample there.
            ASSERT_EQ(img.source->samples.size(), 8 * 6 * 6) << cut;
            ASSERT_EQ(img.preview.size(), QSize(8, 6)) << cut;
        }
    }
    resetOutputCmykProfile();
}
