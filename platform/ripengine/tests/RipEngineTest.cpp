#include "ImageReader.h"
#include "PixelSourceApi.h"
#include "RipEngineApi.h"
#include "RipTestBin.h"
#include "RipTestImages.h"
#include "RipText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <dlfcn.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <thread>
#include <unistd.h>

using trelvo::test::TempDir;

namespace {

std::string ripDir() { return riptest::binDir() + "/RIP"; }

// The engine as a host gets it: dlopen by absolute path, CreateHandle, Init.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lib = dlopen((ripDir() + "/Rip.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto create = reinterpret_cast<RipCreateHandleFn>(dlsym(lib, "CreateHandle"));
        freeHandle = reinterpret_cast<RipFreeHandleFn>(dlsym(lib, "FreeHandle"));
        ASSERT_TRUE(create && freeHandle);
        engine = create();
        ASSERT_NE(engine, nullptr);
        engine->Init();
    }
    void TearDown() override
    {
        if (engine) {
            engine->Release();
            freeHandle(engine);
        }
        if (lib)
            dlclose(lib);
    }
    bool rip(const std::string &image, const std::string &prnPath, const __STRUCT_RIP_PARAM &p,
             const std::string &curve = {}, const std::string &icc = {})
    {
        __STRUCT_RIP_PATH_INFO paths{};
        ripcore::utf8ToUtf16Field(image, paths.strImagePath, kRipPathChars);
        ripcore::utf8ToUtf16Field(prnPath, paths.strPrnPath, kRipPathChars);
        ripcore::utf8ToUtf16Field(curve, paths.strCurvePath, kRipPathChars);
        ripcore::utf8ToUtf16Field(icc, paths.strIccPath, kRipPathChars);
        engine->Reset();
        return engine->Rip(&paths, &p);
    }
    void *lib = nullptr;
    RipFreeHandleFn freeHandle = nullptr;
    IImageRipApi *engine = nullptr;
    TempDir dir{"ripengine"};
};

void setOrder(__STRUCT_RIP_PARAM &p, const char16_t *order)
{
    std::memset(p.strPrnOrder, 0, sizeof p.strPrnOrder);
    for (int i = 0; order[i]; ++i)
        p.strPrnOrder[i] = order[i];
}

const uint8_t kMagentaHalf[4] = {0, 255, 0, 0};

// A few bytes of file that claim a 50,000 x 20,000 CMYK picture in one LZW
// strip of 4 GB.
bool writeHugeClaimTiff(const std::string &path)
{
    TIFF *t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 50000u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 20000u);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 20000u);
    unsigned char junk[16];
    std::memset(junk, 0x5A, sizeof junk);
    const bool ok = TIFFWriteRawStrip(t, 0, junk, sizeof junk) == tmsize_t(sizeof junk);
    TIFFClose(t);
    return ok;
}

// A grey 8-bit TIFF of w x h in strips of rowsPerStrip rows, every pixel
// value, written with the given compression.
bool writeGreyTiff(const std::string &path, uint32_t w, uint32_t h, uint32_t rowsPerStrip, uint16_t compression,
                   uint8_t value)
{
    TIFF *t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<uint8_t> row(w, value);
    bool ok = true;
    for (uint32_t y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(t, row.data(), y, 0) == 1;
    TIFFClose(t);
    return ok;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

TEST(RipRecords, LayoutsAndDefaults)
{
    __STRUCT_RIP_PARAM p = defaultRipParam();
    EXPECT_EQ(p.nDpiX, 720);
    EXPECT_EQ(p.nDpiY, 1200);
    EXPECT_EQ(p.nBit, 2);
    EXPECT_EQ(p.WhiteSpot[3].density, 100.0f);
    EXPECT_EQ(std::u16string(p.strPrnOrder), u"KCMY");
    EXPECT_TRUE(ripEngineIdle(0, 0, -1));
    EXPECT_FALSE(ripEngineIdle(1, 0, -1));
    EXPECT_TRUE(ripEngineIdle(3, 20, 20));
    EXPECT_FALSE(ripEngineIdle(2, 20, 5));
}

TEST(RipText, Utf16FieldsRoundTripAndBounds)
{
    char16_t field[8];
    ASSERT_TRUE(ripcore::utf8ToUtf16Field("a\xE4\xB8\xAD\xF0\x9F\x98\x80", field, 8));
    EXPECT_EQ(ripcore::utf16ToUtf8(field, 8), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_FALSE(ripcore::utf8ToUtf16Field("12345678", field, 8)); // no room for the terminator
    EXPECT_EQ(field[0], 0);
    EXPECT_FALSE(ripcore::utf8ToUtf16Field("\xE4\xB8", field, 8)); // cut sequence
    field[0] = u'x';
    EXPECT_TRUE(ripcore::utf8ToUtf16Field("", field, 8)); // an empty path clears the field
    EXPECT_EQ(field[0], 0);
    const char16_t unterminated[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(ripcore::utf16ToUtf8(unterminated, 3), "abc");
}

TEST(RipFolder, PluginsExportTheirFactories)
{
    for (const char *name : {"Rip.so", "PixelSource.so"}) {
        void *h = dlopen((ripDir() + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr) << name << ": " << dlerror();
        EXPECT_NE(dlsym(h, "CreateHandle"), nullptr);
        EXPECT_NE(dlsym(h, "FreeHandle"), nullptr);
        dlclose(h);
    }
    for (const char *name : {"libquill.so", "libtiff.so", "opencv_world420.so"}) {
        void *h = dlopen((ripDir() + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(h, nullptr) << name;
        if (h)
            dlclose(h);
    }
}

// Adds resolution tags to a written TIFF; unit 0 leaves the unit tag out.
bool stampResolution(const std::string &path, float xres, float yres, uint16_t unit)
{
    TIFF *t = TIFFOpen(path.c_str(), "r+");
    if (!t)
        return false;
    bool ok = TIFFSetField(t, TIFFTAG_XRESOLUTION, double(xres)) == 1
              && TIFFSetField(t, TIFFTAG_YRESOLUTION, double(yres)) == 1;
    if (unit != 0)
        ok = ok && TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit) == 1;
    ok = ok && TIFFRewriteDirectory(t) == 1;
    TIFFClose(t);
    return ok;
}

struct CoverageCase
{
    const char *name;
    int bits;
    int engine;              // screening
    uint8_t r, g, b;
    double k, c, m, y;       // expected coverage of the KCMY planes
};

class RipCoverage : public EngineFixture, public ::testing::WithParamInterface<CoverageCase>
{
};

TEST_P(RipCoverage, SolidColoursGiveTheirInks)
{
    const CoverageCase &t = GetParam();
    const std::string img = dir.file("solid.png"), out = dir.file("solid.prn");
    ASSERT_TRUE(riptest::writeSolidImage(img, 48, 32, t.r, t.g, t.b));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = t.bits;
    p.ripEngine = t.engine;
    ASSERT_TRUE(rip(img, out, p));
    riptest::PrnContent c = riptest::readPrn(out);
    ASSERT_TRUE(c.ok);
    // No density stated: 96 dpi, half an inch by a third.
    EXPECT_EQ(c.info.nWidth, 360u);
    EXPECT_EQ(c.info.nHeight, 400u);
    EXPECT_EQ(c.info.nColorChannelNum, 4u);
    EXPECT_EQ(c.info.nDotBit, uint32_t(t.bits));
    EXPECT_EQ(c.info.nXDPI, 720u);
    EXPECT_EQ(c.info.nYDPI, 1200u);
    const double expected[4] = {t.k, t.c, t.m, t.y};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c.coverage[std::size_t(i)], expected[i], 0.03) << "plane " << i;
    EXPECT_EQ(access((out + ".part").c_str(), F_OK), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RipCoverage,
    ::testing::Values(CoverageCase{"cyan2", 2, 0, 0, 255, 255, 0, 1, 0, 0},
                      CoverageCase{"cyan1", 1, 0, 0, 255, 255, 0, 1, 0, 0},
                      CoverageCase{"cyan8", 8, 0, 0, 255, 255, 0, 1, 0, 0},
                      CoverageCase{"white4", 4, 0, 255, 255, 255, 0, 0, 0, 0},
                      CoverageCase{"grey2", 2, 0, 128, 128, 128, 0.5, 0, 0, 0},
                      CoverageCase{"greyDiffused", 1, 1, 128, 128, 128, 0.5, 0, 0, 0},
                      CoverageCase{"red", 2, 2, 255, 0, 0, 0, 0, 1, 1}),
    [](const ::testing::TestParamInfo<CoverageCase> &i) { return std::string(i.param.name); });

struct GeometryCase
{
    const char *name;
    float zoomX, zoomY, lenX, lenY;
    int rt, mirror;
    uint32_t w, h;
    int inkedX; // a column that must carry magenta on row 0 (-1: none checked)
    int blankX;
};

class RipGeometry : public EngineFixture, public ::testing::WithParamInterface<GeometryCase>
{
};

TEST_P(RipGeometry, ScaleRotateMirror)
{
    const GeometryCase &t = GetParam();
    const std::string img = dir.file("half.tif"), out = dir.file("half.prn");
    ASSERT_TRUE(riptest::writeCmykTiff(img, 40, 20, kMagentaHalf)); // left half magenta
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.fZoomX = t.zoomX;
    p.fZoomY = t.zoomY;
    p.fLenX = t.lenX;
    p.fLenY = t.lenY;
    p.rtAngle = t.rt;
    p.MirrorMode = t.mirror;
    p.nBit = 8;
    ASSERT_TRUE(rip(img, out, p));
    riptest::PrnContent c = riptest::readPrn(out);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.info.nWidth, t.w);
    EXPECT_EQ(c.info.nHeight, t.h);
    EXPECT_NEAR(c.coverage[2], 0.5, 0.01); // magenta is plane 2 of KCMY
    if (t.inkedX >= 0) {
        EXPECT_EQ(c.levels[2][std::size_t(t.inkedX)], 255);
        EXPECT_EQ(c.levels[2][std::size_t(t.blankX)], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RipGeometry,
    // 40 x 20 px stating no density: 96 dpi, 300 x 250 dots at 720 x 1200.
    ::testing::Values(GeometryCase{"plain", 1, 1, 0, 0, 0, 0, 300, 250, 0, 299},
                      GeometryCase{"zoom", 2, 3, 0, 0, 0, 0, 600, 750, 0, 599},
                      GeometryCase{"mirrorHorizontal", 1, 1, 0, 0, 0, 2, 300, 250, 299, 0},
                      GeometryCase{"rotate180", 1, 1, 0, 0, 180, 0, 300, 250, 299, 0},
                      GeometryCase{"rotate90", 1, 1, 0, 0, 90, 0, 150, 500, -1, -1},
                      GeometryCase{"rotateMinus90", 1, 1, 0, 0, -90, 0, 150, 500, -1, -1},
                      // 25.4 mm at 720 dpi is 720 dots; the height keeps the
                      // proportions on paper: 12.7 mm at 1200 dpi
                      GeometryCase{"widthInMM", 1, 1, 25.4f, 0, 0, 0, 720, 600, 0, 719}),
    [](const ::testing::TestParamInfo<GeometryCase> &i) { return std::string(i.param.name); });

TEST_F(EngineFixture, RotationTurnsTheInkedHalfToTheRightPlace)
{
    const std::string img = dir.file("half.tif"), out = dir.file("r.prn");
    ASSERT_TRUE(riptest::writeCmykTiff(img, 40, 20, kMagentaHalf));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = 8;
    p.rtAngle = 90; // clockwise: the left half becomes the top half
    ASSERT_TRUE(rip(img, out, p));
    // Turned at 96 dpi: 150 x 500 dots; the bottom row's first dot.
    riptest::PrnContent c = riptest::readPrn(out);
    EXPECT_EQ(c.levels[2][0], 255);
    EXPECT_EQ(c.levels[2][std::size_t(499) * 150], 0);
    p.rtAngle = -90; // the left half becomes the bottom half
    ASSERT_TRUE(rip(img, out, p));
    c = riptest::readPrn(out);
    EXPECT_EQ(c.levels[2][0], 0);
    EXPECT_EQ(c.levels[2][std::size_t(499) * 150], 255);
}

TEST_F(EngineFixture, UnloadedItLeavesTheHostsTiffMessagesToTheHost)
{
    const std::string img = dir.file("page.tif");
    ASSERT_TRUE(riptest::writeCmykTiff(img, 40, 20, kMagentaHalf));
    ASSERT_TRUE(rip(img, dir.file("page.prn"), defaultRipParam()));
    engine->Release();
    freeHandle(engine);
    engine = nullptr;
    dlclose(lib);
    lib = nullptr;
    // The host's own libtiff reports its next error after the engine is gone.
    EXPECT_EXIT(std::exit(TIFFOpen(dir.file("none.tif").c_str(), "r") ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

// A picture ripped with no size asked for keeps its size on paper: at the
// resolution its file states, 96 dpi where it states none; a requested
// length still sets the size.
TEST_F(EngineFixture, SourceResolutionSetsTheSizeOnPaper)
{
    const struct
    {
        const char *what;
        int w, h;           // source pixels; the left half magenta
        float xres, yres;   // 0: no resolution tags
        uint16_t unit;      // 0: no unit tag
        double dpiX, dpiY;  // as the reader reports them
        float zoomX, zoomY, lenX, lenY;
        int rt;
        uint32_t outW, outH; // 0: the job fails
    } cases[] = {
        // 30 px at 300 dpi is 0.1 inch: 72 dots at 720, 20 px 80 dots at 1200
        {"300 dpi", 30, 20, 300, 300, RESUNIT_INCH, 300, 300, 1, 1, 0, 0, 0, 72, 80},
        {"zoom on top of the size on paper", 30, 20, 300, 300, RESUNIT_INCH, 300, 300, 2, 1, 0, 0, 0, 144, 80},
        {"no unit tag means inches", 30, 20, 300, 300, 0, 300, 300, 1, 1, 0, 0, 0, 72, 80},
        // 10 px/cm is 25.4 dpi: 6 px = 6 mm = 170 dots, 4 px = 4 mm = 189 dots
        {"centimetres", 6, 4, 10, 10, RESUNIT_CENTIMETER, 25.4, 25.4, 1, 1, 0, 0, 0, 170, 189},
        // None stated: 96 dpi (3780 dots a metre), the size the RIP dialog
        // shows: 30 px = 7.94 mm = 225 dots at 720, 20 px 250 dots at 1200.
        {"no resolution is 96 dpi", 30, 20, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 225, 250},
        {"unit none is 96 dpi", 30, 20, 300, 300, RESUNIT_NONE, 0, 0, 1, 1, 0, 0, 0, 225, 250},
        // As the RIP dialog reads it: 0.001 dpi states none.
        {"a density beyond the limits counts as none", 30, 20, 0.001f, 300, RESUNIT_INCH, 0, 300, 1, 1, 0, 0, 0,
         225, 80},
        // 40 x 20 px at 100 x 200 dpi is 0.4 x 0.1 inch; turned, 0.1 x 0.4
        {"rotated 90, non-square dots", 40, 20, 100, 200, RESUNIT_INCH, 100, 200, 1, 1, 0, 0, 90, 72, 480},
        {"rotated -90, non-square dots", 40, 20, 100, 200, RESUNIT_INCH, 100, 200, 1, 1, 0, 0, -90, 72, 480},
        {"both lengths win", 30, 20, 300, 300, RESUNIT_INCH, 300, 300, 1, 1, 25.4f, 12.7f, 0, 720, 600},
        // one inch wide; the height keeps 2:3 on paper: 2/3 inch at 1200
        {"a width wins, the height follows", 30, 20, 300, 300, RESUNIT_INCH, 300, 300, 1, 1, 25.4f, 0, 0, 720, 800},
        {"a width of non-square dots", 40, 20, 100, 200, RESUNIT_INCH, 100, 200, 1, 1, 25.4f, 0, 0, 720, 300},
        {"a height, rotated, non-square dots", 40, 20, 100, 200, RESUNIT_INCH, 100, 200, 1, 1, 0, 25.4f, 90, 180,
         1200},
        {"a size beyond the limits still fails", 30, 20, 300, 300, RESUNIT_INCH, 300, 300, 1, 1, 1e7f, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string img = dir.file("res.tif"), out = dir.file("res.prn");
        std::remove(out.c_str());
        ASSERT_TRUE(riptest::writeCmykTiff(img, c.w, c.h, kMagentaHalf));
        if (c.xres > 0) {
            ASSERT_TRUE(stampResolution(img, c.xres, c.yres, c.unit));
        }
        ripcore::ImageReader reader;
        ASSERT_TRUE(reader.open(img)) << reader.error();
        EXPECT_NEAR(reader.info().dpiX, c.dpiX, 1e-3);
        EXPECT_NEAR(reader.info().dpiY, c.dpiY, 1e-3);
        __STRUCT_RIP_PARAM p = defaultRipParam();
        p.nBit = 8;
        p.fZoomX = c.zoomX;
        p.fZoomY = c.zoomY;
        p.fLenX = c.lenX;
        p.fLenY = c.lenY;
        p.rtAngle = c.rt;
        if (c.outW == 0) {
            EXPECT_FALSE(rip(img, out, p));
            continue;
        }
        ASSERT_TRUE(rip(img, out, p));
        const riptest::PrnContent prn = riptest::readPrn(out);
        ASSERT_TRUE(prn.ok);
        EXPECT_EQ(prn.info.nWidth, c.outW);
        EXPECT_EQ(prn.info.nHeight, c.outH);
        EXPECT_NEAR(prn.coverage[2], 0.5, 0.02) << "the picture is stretched, not cut";
    }
}

struct WhiteCase
{
    const char *name;
    int type;
    float density;
    int indent;
    double coverage;
    double tolerance;
};

class RipWhite : public EngineFixture, public ::testing::WithParamInterface<WhiteCase>
{
};

TEST_P(RipWhite, WhiteLayerTypes)
{
    const WhiteCase &t = GetParam();
    const std::string img = dir.file("half.tif"), out = dir.file("w.prn");
    const uint8_t grey[4] = {0, 0, 0, 128};
    ASSERT_TRUE(riptest::writeCmykTiff(img, 40, 20, grey, 1, 255)); // one spot channel
    ASSERT_TRUE(stampResolution(img, 720, 1200, RESUNIT_INCH));       // a pixel a dot
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = 8;
    setOrder(p, u"KCMYW");
    p.WhiteSpot[1].enable = true;
    p.WhiteSpot[1].type = t.type;
    p.WhiteSpot[1].density = t.density;
    p.WhiteSpot[1].indent = t.indent;
    ASSERT_TRUE(rip(img, out, p));
    riptest::PrnContent c = riptest::readPrn(out);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.info.nColorChannelNum, 5u);
    EXPECT_NEAR(c.coverage[4], t.coverage, t.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RipWhite,
    ::testing::Values(WhiteCase{"blank", 0, 100, 0, 0.0, 0.001},
                      WhiteCase{"spot", 1, 100, 0, 0.5, 0.01},
                      WhiteCase{"cover", 2, 100, 0, 1.0, 0.001},
                      WhiteCase{"coverHalfDensity", 2, 50, 0, 0.5, 0.01},
                      WhiteCase{"colorCover", 3, 100, 0, 0.5, 0.001},
                      // half black: darkness 128 of 255 where inked
                      WhiteCase{"colorDensity", 4, 100, 0, 0.25, 0.01},
                      WhiteCase{"colourlessCover", 5, 100, 0, 0.5, 0.001},
                      // 2 columns of 20 inset at the inner edge: 18/40
                      WhiteCase{"colorCoverInset", 3, 100, 2, 0.45, 0.001},
                      WhiteCase{"colorCoverGrown", 3, 100, -2, 0.55, 0.001}),
    [](const ::testing::TestParamInfo<WhiteCase> &i) { return std::string(i.param.name); });

TEST_F(EngineFixture, EnabledLayersWithoutSlotAreAppended)
{
    const std::string img = dir.file("s.png"), out = dir.file("s.prn");
    ASSERT_TRUE(riptest::writeSolidImage(img, 8, 8, 0, 0, 0));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.WhiteSpot[0].enable = true;
    p.WhiteSpot[0].type = kWhiteCover;
    p.WhiteSpot[2].enable = true;
    p.WhiteSpot[2].type = kWhiteColourlessCover;
    ASSERT_TRUE(rip(img, out, p));
    riptest::PrnContent c = riptest::readPrn(out);
    ASSERT_EQ(c.info.nColorChannelNum, 6u);
    EXPECT_NEAR(c.coverage[4], 1.0, 0.001);
    EXPECT_NEAR(c.coverage[5], 0.0, 0.001);
}

TEST_F(EngineFixture, LightInksSplitCyanAndMagenta)
{
    const std::string img = dir.file("l.png"), out = dir.file("l.prn");
    ASSERT_TRUE(riptest::writeSolidImage(img, 16, 16, 192, 255, 255)); // light cyan (C = 63)
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = 8;
    p.nLightCount = 2;
    setOrder(p, u"KCMYcm");
    ASSERT_TRUE(rip(img, out, p));
    riptest::PrnContent c = riptest::readPrn(out);
    ASSERT_EQ(c.info.nColorChannelNum, 6u);
    EXPECT_EQ(c.levels[1][0], 0);   // dark cyan not used in highlights
    EXPECT_EQ(c.levels[4][0], 126); // light cyan carries it
}

namespace {
void writeCurveFile(const std::string &path, double cyanScale, double cyanLimit)
{
    std::ofstream f(path, std::ios::binary);
    f.write("CURVE\0\0\0", 8);
    int32_t six = 6;
    f.write(reinterpret_cast<const char *>(&six), 4);
    for (int ch = 0; ch < 6; ++ch)
        for (int x = 0; x < 256; ++x) {
            double v = ch == 0 ? x * cyanScale : x;
            f.write(reinterpret_cast<const char *>(&v), 8);
        }
    int32_t zero = 0;
    for (int ch = 0; ch < 6; ++ch)
        f.write(reinterpret_cast<const char *>(&zero), 4);
    double limits[9] = {cyanLimit, 1, 1, 1, 1, 1, 2, 3, 4};
    f.write(reinterpret_cast<const char *>(limits), sizeof limits);
}
} // namespace

TEST_F(EngineFixture, CurveAndInkLimitLowerTheInk)
{
    const std::string img = dir.file("c.png"), out = dir.file("c.prn"), curve = dir.file("c.bin");
    ASSERT_TRUE(riptest::writeSolidImage(img, 16, 16, 0, 255, 255));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nBit = 8;
    struct { double scale, limit, expected; } cases[] = {{1.0, 1.0, 1.0}, {0.5, 1.0, 0.5}, {1.0, 0.25, 0.25}};
    for (auto &t : cases) {
        writeCurveFile(curve, t.scale, t.limit);
        ASSERT_TRUE(rip(img, out, p, curve));
        EXPECT_NEAR(riptest::readPrn(out).coverage[1], t.expected, 0.01) << t.scale << " " << t.limit;
    }
}

// A tiny file whose header claims a huge picture fails on its missing data
// and never takes the memory the header asks for.
TEST_F(EngineFixture, HugeClaimOfATinyTiffFailsWithoutTakingItsMemory)
{
    const std::string img = dir.file("claim.tif");
    ASSERT_TRUE(writeHugeClaimTiff(img));
    const long before = peakKb();
    {
        ripcore::ImageReader reader;
        if (reader.open(img)) {
            std::vector<uint8_t> row(reader.info().rowBytes());
            EXPECT_FALSE(reader.readRows(row.data(), 0, 1, row.size()));
        }
    }
    __STRUCT_RIP_PARAM p = defaultRipParam();
    EXPECT_FALSE(rip(img, dir.file("claim.prn"), p));
    EXPECT_LT(peakKb() - before, 512L * 1024) << "kB taken for a file of a few bytes";
}

// Before it takes memory for the picture, the reader checks that the file can
// hold what its header claims: strips inside the file, and no more pixels
// than their data can decode to. Real files, however well they compress, open.
TEST_F(EngineFixture, TiffThatCannotHoldItsClaimIsRefusedAtOpen)
{
    const struct
    {
        const char *what;
        std::function<bool(const std::string &)> write;
        bool opens;
    } cases[] = {
        {"a few LZW bytes claiming 4 GB", writeHugeClaimTiff, false},
        {"uncompressed strip of 1000 bytes for 300 x 200 pixels",
         [&](const std::string &path) {
             TIFF *t = TIFFOpen(path.c_str(), "w");
             TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 300u);
             TIFFSetField(t, TIFFTAG_IMAGELENGTH, 200u);
             TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
             TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
             TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 200u);
             std::vector<uint8_t> some(1000, 0x40);
             const bool ok = TIFFWriteRawStrip(t, 0, some.data(), tmsize_t(some.size())) == 1000;
             TIFFClose(t);
             return ok;
         },
         false},
        {"uncompressed", [&](const std::string &path) { return writeGreyTiff(path, 300, 200, 16, COMPRESSION_NONE, 0x40); },
         true},
        {"blank page in LZW",
         [&](const std::string &path) { return writeGreyTiff(path, 4000, 256, 256, COMPRESSION_LZW, 0); }, true},
        {"blank page in deflate",
         [&](const std::string &path) { return writeGreyTiff(path, 4000, 256, 256, COMPRESSION_ADOBE_DEFLATE, 0); },
         true},
        {"blank page in PackBits",
         [&](const std::string &path) { return writeGreyTiff(path, 4000, 256, 256, COMPRESSION_PACKBITS, 0); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("case.tif");
        std::remove(path.c_str());
        ASSERT_TRUE(c.write(path));
        ripcore::ImageReader reader;
        EXPECT_EQ(reader.open(path), c.opens) << reader.error();
        if (c.opens) {
            std::vector<uint8_t> rows(reader.info().rowBytes() * std::size_t(reader.info().height));
            EXPECT_TRUE(reader.readRows(rows.data(), 0, reader.info().height, reader.info().rowBytes()));
        } else {
            EXPECT_EQ(reader.error(), "TIFF file holds less data than the image it claims");
        }
    }
}

TEST_F(EngineFixture, FailuresReturnFalseAndLeaveTheEngineIdle)
{
    const std::string img = dir.file("f.png");
    ASSERT_TRUE(riptest::writeSolidImage(img, 8, 8, 0, 0, 0));
    trelvo::test::writeFile(dir.file("bad.icc"), "not a profile");
    trelvo::test::writeFile(dir.file("bad.png"), "not an image");
    struct Case
    {
        std::string image, prn, icc;
        int bits;
    } cases[] = {
        {dir.file("missing.png"), dir.file("a.prn"), "", 2},
        {dir.file("bad.png"), dir.file("a.prn"), "", 2},
        {img, dir.file("a.prn"), "", 3},
        {img, dir.file("no/such/folder/a.prn"), "", 2},
        {img, dir.file("a.prn"), dir.file("bad.icc"), 2},
        {img, "", "", 2},
    };
    for (const Case &t : cases) {
        __STRUCT_RIP_PARAM p = defaultRipParam();
        p.nBit = t.bits;
        EXPECT_FALSE(rip(t.image, t.prn, p, {}, t.icc)) << t.image << " -> " << t.prn;
        int s = 0, total = 0, done = 0;
        engine->GetProgress(&s, &total, &done);
        EXPECT_TRUE(ripEngineIdle(s, total, done));
        EXPECT_EQ(access(dir.file("a.prn").c_str(), F_OK), -1);
        EXPECT_EQ(access(dir.file("a.prn.part").c_str(), F_OK), -1);
    }
}

TEST_F(EngineFixture, ProgressFromAnotherThread)
{
    const std::string img = dir.file("p.png"), out = dir.file("p.prn");
    // 240 px stating no density: 96 dpi, 2.5 inches, 3000 rows at 1200 dpi.
    ASSERT_TRUE(riptest::writeSolidImage(img, 64, 240, 30, 60, 90));
    int s = 0, total = 0, done = 0;
    engine->GetProgress(&s, &total, &done);
    EXPECT_EQ(done, -1);
    EXPECT_TRUE(ripEngineIdle(s, total, done));

    std::atomic<bool> running{true};
    std::vector<std::pair<int, int>> readings;
    std::thread watcher([&] {
        while (running) {
            int st, t, d;
            engine->GetProgress(&st, &t, &d);
            readings.emplace_back(t, d);
        }
    });
    __STRUCT_RIP_PARAM p = defaultRipParam();
    bool ok = rip(img, out, p);
    running = false;
    watcher.join();
    ASSERT_TRUE(ok);
    int lastDone = -1;
    for (auto [t, d] : readings) {
        ASSERT_TRUE(t == 0 || t == 3000) << t;
        ASSERT_LE(d, std::max(t, 0)) << d << "/" << t;
        if (t == 3000) {
            ASSERT_GE(d, lastDone); // never runs backwards within the job
            lastDone = d;
        }
    }
    engine->GetProgress(&s, &total, &done);
    EXPECT_EQ(total, 3000);
    EXPECT_EQ(done, 3000);
    EXPECT_TRUE(ripEngineIdle(s, total, done));
    engine->Reset();
    engine->GetProgress(&s, &total, &done);
    EXPECT_EQ(done, -1);
    EXPECT_EQ(total, 0);
}

TEST(PixelSourcePlugin, ReadsGreyAsRgbAndWritesInPieces)
{
    TempDir dir("pixelsource");
    void *h = dlopen((ripDir() + "/PixelSource.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr);
    auto create = reinterpret_cast<PixelSourceCreateFn>(dlsym(h, "CreateHandle"));
    auto release = reinterpret_cast<PixelSourceFreeFn>(dlsym(h, "FreeHandle"));
    IPixelSourceApi *src = create();
    char16_t path[kRipPathChars];
    cv::Mat grey(3, 5, CV_8UC1, cv::Scalar(77));
    ASSERT_TRUE(cv::imwrite(dir.file("g.png"), grey));
    ripcore::utf8ToUtf16Field(dir.file("g.png"), path, kRipPathChars);
    ASSERT_TRUE(src->Open(path));
    PixelSourceInfo info = src->GetInfo();
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.colorModel, kPixelModelRgb);
    EXPECT_EQ(info.channels, 3);
    std::vector<uint8_t> rows(std::size_t(info.rowStride) * 3);
    ASSERT_TRUE(src->ReadRows(rows.data(), 0, 3));
    EXPECT_EQ(rows[0], 77);
    EXPECT_EQ(rows[2], 77);
    EXPECT_FALSE(src->ReadRows(rows.data(), 2, 4)); // beyond the image

    ripcore::utf8ToUtf16Field(dir.file("o.tif"), path, kRipPathChars);
    ASSERT_TRUE(src->OpenOutput(path, &info, 0));
    EXPECT_TRUE(src->WriteRows(rows.data(), 0, 2));
    EXPECT_FALSE(src->WriteRows(rows.data(), 1, 2)); // rows come once, in order
    EXPECT_TRUE(src->WriteRows(rows.data() + 2 * info.rowStride, 2, 3));
    EXPECT_TRUE(src->FinishOutput());
    src->Close();
    ASSERT_TRUE(src->Open(path));
    EXPECT_EQ(src->GetInfo().height, 3);
    release(src);
    dlclose(h);
}

TEST_F(EngineFixture, ReadsEveryImageFormat)
{
    // Mid grey in each format: black ink only, about half coverage.
    struct Case
    {
        const char *file;
        cv::Mat image;
    } cases[] = {
        {"g.jpg", cv::Mat(16, 16, CV_8UC3, cv::Scalar(128, 128, 128))},
        {"g.bmp", cv::Mat(16, 16, CV_8UC3, cv::Scalar(128, 128, 128))},
        {"g1.png", cv::Mat(16, 16, CV_8UC1, cv::Scalar(128))},
        {"g16.png", cv::Mat(16, 16, CV_16UC3, cv::Scalar(32896, 32896, 32896))},
        // black at half opacity over white paper
        {"ga.png", cv::Mat(16, 16, CV_8UC4, cv::Scalar(0, 0, 0, 128))},
        {"g16.tif", cv::Mat(16, 16, CV_16UC1, cv::Scalar(32896))},
        {"g8.tif", cv::Mat(16, 16, CV_8UC3, cv::Scalar(128, 128, 128))},
    };
    for (const Case &c : cases) {
        const std::string img = dir.file(c.file), out = dir.file(std::string(c.file) + ".prn");
        ASSERT_TRUE(cv::imwrite(img, c.image)) << c.file;
        __STRUCT_RIP_PARAM p = defaultRipParam();
        p.nBit = 8;
        ASSERT_TRUE(rip(img, out, p)) << c.file;
        riptest::PrnContent prn = riptest::readPrn(out);
        ASSERT_TRUE(prn.ok) << c.file;
        EXPECT_NEAR(prn.coverage[0], 0.5, 0.02) << c.file;
        EXPECT_NEAR(prn.coverage[1] + prn.coverage[2] + prn.coverage[3], 0.0, 0.01) << c.file;
    }
}
