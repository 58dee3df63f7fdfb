// Where each field of a job's blocks comes from, for the three kinds of job.
#include "LogCapture.h"
#include "RipJobFill.h"
#include "RipParamStore.h"
#include "RipSchemeFile.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

using trelvo::test::TempDir;

namespace {

// Reads a path field as text. The length is that of the path fields, so the shorter colour order
// is read with kRipOrderChars instead.
QString text(const char16_t *field)
{
    return RipJobFill::fieldText(field, kRipPathChars);
}

class RipJobFillTest : public ::testing::Test
{
protected:
    // Builds a program folder in which the saved settings and the scheme differ: 360 x 720, 4
    // bits, engine 1 against 1440 x 1440, 2 bits, engine 2. A value in a filled block thus tells
    // which source it came from. Both choose six colours, so the light count doesn't.
    void SetUp() override
    {
        LogCapture::instance();
        for (const char *f : {"RIP/ICC Profile/RGB", "RIP/ICC Profile/CMYK", "RIP/Scheme"})
            QDir(app).mkpath(f);
        // One letter is enough as content: the tests compare the paths the fills name, and an
        // interactive job leaves out a saved profile that doesn't exist.
        touch("RIP/ICC Profile/RGB/in.icc");
        touch("RIP/ICC Profile/CMYK/out.icc");
        touch("RIP/ICC Profile/RGB/schemeIn.icc");
        touch("RIP/ICC Profile/CMYK/schemeOut.icc");
        store.setIccRgbProfile("in.icc");
        store.setIccCmykProfile("out.icc");
        store.setNDpiX(360);
        store.setNDpiY(720);
        store.setNBit(4);
        store.setRipEngine(1);
        store.setTiltAngle(7);
        store.setColorChan("6C");
        // The scheme "Glossy": 1440 x 1440, 2 bits, engine 2, six colours.
        RipSchemeFile glossy;
        glossy.nDpiX = 1440;
        glossy.nDpiY = 1440;
        glossy.nBit = 2;
        glossy.ripEngine = 2;
        glossy.ColorChan = 2;
        glossy.IccRgbProfile = "schemeIn.icc";
        glossy.IccCmykProfile = "schemeOut.icc";
        QDir(app).mkpath("RIP/Scheme/Glossy");
        // Written through RipSchemeFile itself, so the test needs no knowledge of the file's
        // format.
        ASSERT_TRUE(glossy.write(RipSchemeFile::iniPath(app, "Glossy")));
        touch("RIP/Scheme/Glossy/Glossy.bin");
        touch("RIP/Scheme/Glossy/Glossy.icc");
        touch("pic.png");
    }
    void touch(const QString &rel) { trelvo::test::writeFile((app + "/" + rel).toStdString(), "x"); }

    // The order matters: app is taken from dir, and store and fill are built from app.
    TempDir dir{"ripfill"};
    QString app = QString::fromStdString(dir.path());
    RipParamStore store{app + "/System/RipSavePara.xml"};
    RipJobFill fill{app};
};

} // namespace

// The rows agree with one rule: take the negative of the preview angle, add 180 when forward, and
// bring the result into the range above -180 up to 180. For -90 with forward that is 90 + 180 =
// 270, so -90; for 180 without it is -180, so 180.
TEST_F(RipJobFillTest, RotationOfTheInteractiveJob)
{
    struct Row
    {
        int previewRotation;
        bool forward;
        int expected;
    } rows[] = {{0, false, 0},    {0, true, 180},    {90, false, -90}, {90, true, 90},   {-90, false, 90},
                {-90, true, -90}, {180, false, 180}, {180, true, 0},   {-270, false, -90}, {720, false, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(QString("r=%1 forward=%2").arg(row.previewRotation).arg(row.forward).toStdString());
        EXPECT_EQ(RipJobFill::interactiveRotation(row.previewRotation, row.forward), row.expected);
    }
    // The codes a file job passes; 4, past the last of the turning codes, gives 0.
    EXPECT_EQ(RipJobFill::rotationFromCode(1), 90);
    EXPECT_EQ(RipJobFill::rotationFromCode(2), 180);
    EXPECT_EQ(RipJobFill::rotationFromCode(3), -90);
    EXPECT_EQ(RipJobFill::rotationFromCode(4), 0);
}

// The summary of where each field comes from, one row per kind of job and
// scheme choice; expectations written out from the summary table.
TEST_F(RipJobFillTest, SummaryOfTheThreeFills)
{
    RipWhiteSpot override2{true, {}, 3, 55.0f, 2};
    // The overrides are static and outlast a fill, so what an earlier test may have left is
    // cleared here, and this test's own at its end.
    RipJobFill::resetRipWhiteSpots();
    // Index 1 is the second layer. The expectations want it in the four file and layout rows and
    // not in the two button rows.
    RipJobFill::setRipWhiteSpot(&override2, 1);

    RipDialogValues dialog;
    dialog.imagePath = app + "/pic.png";
    dialog.prnPath = app + "/pic.prn";
    dialog.schemeName = "Glossy";
    dialog.autoPrint = true;
    dialog.sizeChecked = true;
    dialog.width = 120.5f;
    dialog.height = 80.0f;
    dialog.slantAngle = 3;
    dialog.contrast = 11;
    dialog.brightness = 12;
    dialog.saturation = 13;
    dialog.previewRotation = 90;
    dialog.horizontalMirror = true;
    // Both mirrors together are expected as MirrorMode 2.
    dialog.verticalMirror = true;
    dialog.screeningIndex = 0;
    // The same 11, 12 and 13 as in the dialog, so one set of checks serves the three kinds of job.
    RipJobContext context{11, 12, 13, "Glossy"};

    // Slant is 3 from the dialog in the button rows and 7 from the saved tilt angle in the others.
    // The preview rotation 90 becomes -90, while file jobs pass codes: 3 for -90, 2 for 180. The
    // button without a scheme takes neither the saved 360 x 720 nor the scheme's 1440 x 1440 but
    // 720 x 1200.
    struct Expect
    {
        int dpiX, dpiY, bit, light, engine, genTrans, rtAngle, mirror;
        float lenX, lenY;
        double slant;
        QString icc, curve, inIcc, outIcc;
        bool override2Applied;
    };
    const QString rgb = app + "/RIP/ICC Profile/RGB/", cmyk = app + "/RIP/ICC Profile/CMYK/";
    // SetUp creates no such file, so the rows that expect this path also show that it is named
    // without being there.
    const QString out = cmyk + "JapanColor2001Coated.icc";
    const QString glossy = app + "/RIP/Scheme/Glossy/Glossy";
    struct Row
    {
        const char *what;
        // Calls the row's own fill. The file and layout rows set the store's scheme switch
        // themselves, because the rows share one store. The button row with a scheme sets
        // useScheme on a copy of the dialog, so the next row finds the original unchanged.
        std::function<bool(__STRUCT_RIP_PARAM &, __STRUCT_RIP_PATH_INFO &)> run;
        Expect e;
    } rows[] = {
        {"button, scheme", [&](auto &p, auto &t) { auto d = dialog; d.useScheme = true; return fill.fillInteractive(d, store, p, t, nullptr); },
         {1440, 1440, 2, 2, 2, 1, -90, 2, 120.5f, 80.0f, 3, cmyk + "schemeOut.icc", glossy + ".bin", rgb + "schemeIn.icc", out, false}},
        {"button, no scheme", [&](auto &p, auto &t) { return fill.fillInteractive(dialog, store, p, t, nullptr); },
         {720, 1200, 2, 0, 0, 1, -90, 2, 120.5f, 80.0f, 3, cmyk + "out.icc", "", rgb + "in.icc", out, false}},
        {"file, scheme", [&](auto &p, auto &t) { store.setSchem(true); return fill.fillFile(app + "/pic.png", app + "/x.prn", 0, 5, 6, 3, context, store, p, t, nullptr); },
         {1440, 1440, 2, 2, 2, 0, -90, 0, 5, 6, 7, glossy + ".icc", glossy + ".bin", rgb + "schemeIn.icc", "", true}},
        {"file, saved settings", [&](auto &p, auto &t) { store.setSchem(false); return fill.fillFile(app + "/pic.png", app + "/x.prn", 1, 0, 0, 2, context, store, p, t, nullptr); },
         {360, 720, 4, 2, 1, 1, 180, 0, 0, 0, 7, "", "", rgb + "in.icc", "", true}},
        {"layout, scheme", [&](auto &p, auto &t) { store.setSchem(true); return fill.fillLayout(app + "/page.tif", context, store, p, t, nullptr); },
         {1440, 1440, 2, 2, 2, 1, 180, 0, 0, 0, 7, "", glossy + ".bin", "", out, true}},
        {"layout, saved settings", [&](auto &p, auto &t) { store.setSchem(false); return fill.fillLayout(app + "/page.tif", context, store, p, t, nullptr); },
         {360, 720, 4, 2, 1, 1, 180, 0, 0, 0, 7, "", "", "", out, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        __STRUCT_RIP_PARAM p = defaultRipParam();
        // Values the fills must overwrite: the zoom has to come back as 1 and the pass count as 0,
        // whatever the block held.
        p.nPass = 5;
        p.fZoomX = 3;
        __STRUCT_RIP_PATH_INFO t;
        // Fills the paths with rubbish instead of zeros, so an expected empty path passes only if
        // the fill cleared it.
        std::memset(&t, 0xab, sizeof t);
        ASSERT_TRUE(row.run(p, t));
        const Expect &e = row.e;
        EXPECT_EQ(p.fZoomX, 1.0f);
        EXPECT_EQ(p.fZoomY, 1.0f);
        EXPECT_EQ(p.nPass, 0);
        EXPECT_EQ(p.nDpiX, e.dpiX);
        EXPECT_EQ(p.nDpiY, e.dpiY);
        EXPECT_EQ(p.nBit, e.bit);
        EXPECT_EQ(p.nLightCount, e.light);
        EXPECT_EQ(p.ripEngine, e.engine);
        EXPECT_EQ(p.PRNGenTrans, e.genTrans);
        EXPECT_EQ(p.rtAngle, e.rtAngle);
        EXPECT_EQ(p.MirrorMode, e.mirror);
        EXPECT_EQ(p.fLenX, e.lenX);
        EXPECT_EQ(p.fLenY, e.lenY);
        EXPECT_EQ(p.slantAngle, e.slant);
        EXPECT_EQ(p.contrast, 11);
        EXPECT_EQ(p.brightness, 12);
        EXPECT_EQ(p.saturation, 13);
        EXPECT_EQ(RipJobFill::fieldText(p.strPrnOrder, kRipOrderChars), "KCMY");
        EXPECT_EQ(text(t.strIccPath), e.icc);
        EXPECT_EQ(text(t.strCurvePath), e.curve);
        EXPECT_EQ(text(t.strInIccPath), e.inIcc);
        EXPECT_EQ(text(t.strOutIccPath), e.outIcc);
        EXPECT_EQ(p.WhiteSpot[1].enable, e.override2Applied);
        // 55 comes from the override; 100 is the density the layer has without one.
        EXPECT_EQ(p.WhiteSpot[1].density, e.override2Applied ? 55.0f : 100.0f);
        EXPECT_FALSE(p.WhiteSpot[0].enable);
    }
    RipJobFill::resetRipWhiteSpots();
}

// Missing pieces don't fail the fill, they select defaults of two kinds. A folder that is there
// but has no settings file gives 1 bit; a folder that is gone, or a name that climbs out of the
// root, gives 2 bits, like the button job without a scheme in the summary test.
TEST_F(RipJobFillTest, SchemeDefaultsWhenItsFileOrFolderIsMissing)
{
    QDir(app).mkpath("RIP/Scheme/Bare"); // folder without settings file
    struct Row
    {
        const char *what;
        QString scheme;
        int dpiX, dpiY, bit, engine, light;
    } rows[] = {
        {"empty list: the root stands in, no settings file", "", 720, 1200, 1, 0, 0},
        {"folder without settings file", "Bare", 720, 1200, 1, 0, 0},
        {"folder deleted since", "Gone", 720, 1200, 2, 0, 0},
        {"name that leaves the root", "../..", 720, 1200, 2, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        RipDialogValues dialog;
        dialog.imagePath = app + "/pic.png";
        dialog.prnPath = app + "/pic.prn";
        dialog.useScheme = true;
        dialog.schemeName = row.scheme;
        __STRUCT_RIP_PARAM p = defaultRipParam();
        // Preset to 2, so that the expected 0 shows the fill wrote it.
        p.nLightCount = 2;
        __STRUCT_RIP_PATH_INFO t{};
        ASSERT_TRUE(fill.fillInteractive(dialog, store, p, t, nullptr));
        EXPECT_EQ(p.nDpiX, row.dpiX);
        EXPECT_EQ(p.nDpiY, row.dpiY);
        EXPECT_EQ(p.nBit, row.bit);
        EXPECT_EQ(p.ripEngine, row.engine);
        EXPECT_EQ(p.nLightCount, row.light);
        EXPECT_EQ(text(t.strCurvePath), "");
    }
}

TEST_F(RipJobFillTest, OverridesReplaceWholeLayersUntilReset)
{
    store.setSchem(false);
    // Disabled and at density 100; an indent of 1 is enough for it not to count as default.
    RipWhiteSpot indentOnly{false, {}, 0, 100.0f, 1};
    EXPECT_FALSE(RipJobFill::isDefaultWhiteSpot(indentOnly));
    RipJobFill::setRipWhiteSpot(&indentOnly, 0);
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.WhiteSpot[0] = RipWhiteSpot{true, {}, 2, 80.0f, 0}; // as the dialog set it
    __STRUCT_RIP_PATH_INFO t{};
    ASSERT_TRUE(fill.fillFile(app + "/pic.png", app + "/x.prn", 0, 0, 0, 0, {}, store, p, t, nullptr));
    // Replaced whole, not merged: the layer was enabled with type 2 and density 80, and the
    // override's disabled state wins along with its indent.
    EXPECT_FALSE(p.WhiteSpot[0].enable);
    EXPECT_EQ(p.WhiteSpot[0].indent, 1);
    RipJobFill::resetRipWhiteSpots();
    // Set again, since the first fill overwrote the layer in this same block. With the override
    // gone, the fill has to leave it as it is.
    p.WhiteSpot[0] = RipWhiteSpot{true, {}, 2, 80.0f, 0};
    ASSERT_TRUE(fill.fillFile(app + "/pic.png", app + "/x.prn", 0, 0, 0, 0, {}, store, p, t, nullptr));
    EXPECT_TRUE(p.WhiteSpot[0].enable);
    EXPECT_EQ(p.WhiteSpot[0].type, 2);
}

TEST_F(RipJobFillTest, ColourChoicesAndMissingProfiles)
{
    store.setSchem(false);
    struct Row
    {
        const char *what;
        QString colorChan;
        QString rgbProfile;
        // For 4C (2 to 0) and 6C (0 to 2) the value before differs from the result, so the write
        // is visible; for 8C it is 2 on both sides, as the fill leaves it alone.
        int lightBefore, lightAfter;
        QString inIcc;
    } rows[] = {
        {"4C", "4C", "in.icc", 2, 0, app + "/RIP/ICC Profile/RGB/in.icc"},
        {"6C", "6C", "in.icc", 0, 2, app + "/RIP/ICC Profile/RGB/in.icc"},
        {"8C leaves the block's value", "8C", "", 2, 2, ""},
        {"a profile that is not there is named all the same", "4C", "nothere.icc", 0, 0, app + "/RIP/ICC Profile/RGB/nothere.icc"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        store.setColorChan(row.colorChan);
        store.setIccRgbProfile(row.rgbProfile);
        __STRUCT_RIP_PARAM p = defaultRipParam();
        p.nLightCount = row.lightBefore;
        __STRUCT_RIP_PATH_INFO t{};
        ASSERT_TRUE(fill.fillFile(app + "/pic.png", app + "/x.prn", 0, 0, 0, 0, {}, store, p, t, nullptr));
        EXPECT_EQ(p.nLightCount, row.lightAfter);
        EXPECT_EQ(text(t.strInIccPath), row.inIcc);
    }
    // The interactive job names only profiles that exist.
    store.setIccRgbProfile("nothere.icc");
    // The dialog's scheme switch isn't set, so the input profile comes from the store, where it
    // names the missing file.
    RipDialogValues dialog;
    dialog.imagePath = app + "/pic.png";
    dialog.prnPath = app + "/pic.prn";
    __STRUCT_RIP_PARAM p = defaultRipParam();
    __STRUCT_RIP_PATH_INFO t{};
    ASSERT_TRUE(fill.fillInteractive(dialog, store, p, t, nullptr));
    EXPECT_EQ(text(t.strInIccPath), "");
}

TEST_F(RipJobFillTest, TooLongPathsAndColourOrdersAreRefusedNotCut)
{
    store.setSchem(false);
    // The name alone has 264 characters, so the path is too long however short the temporary
    // folder's is.
    const QString longPath = app + "/" + QString(260, 'a') + ".png";
    __STRUCT_RIP_PARAM p = defaultRipParam();
    __STRUCT_RIP_PATH_INFO t{};
    QString error;
    EXPECT_FALSE(fill.fillFile(longPath, app + "/x.prn", 0, 0, 0, 0, {}, store, p, t, &error));
    EXPECT_TRUE(error.startsWith("Path longer than 259 characters")) << error.toStdString();

    const QString fits = QString(259, 'b');
    // The longest text that fits: 259 characters are accepted and come back whole, one more would
    // be refused.
    EXPECT_TRUE(RipJobFill::setField(t.strPrnPath, kRipPathChars, fits));
    EXPECT_EQ(text(t.strPrnPath), fits);

    // The same boundary for the colour order: 32 letters are refused, 31 are taken whole. The
    // store keeps the longer text, so the limit shows up when the block is filled and not when the
    // setting is made.
    store.setPrnOrder(QString(32, 'K'));
    EXPECT_FALSE(fill.fillLayout(app + "/page.tif", {}, store, p, t, &error));
    EXPECT_TRUE(error.startsWith("PRN colour order longer than 31 characters"));
    store.setPrnOrder(QString(31, 'K'));
    EXPECT_TRUE(fill.fillLayout(app + "/page.tif", {}, store, p, t, &error));
    EXPECT_EQ(RipJobFill::fieldText(p.strPrnOrder, kRipOrderChars), QString(31, 'K'));
}
