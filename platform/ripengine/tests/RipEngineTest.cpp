#include "GuardedFile.h"
#include "GuardedTiff.h"
#include "ImageReader.h"
#include "JpegStripRows.h"
#include "MemoryRoom.h"
#include "PictureRows.h"
#include "PixelSourceApi.h"
#include "ProcessStatus.h"
#include "ReadHook.h"
#include "RipEngineApi.h"
#include "RipTestBin.h"
#include "RipTestImages.h"
#include "RipText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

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
    TIFF *t = riptest::tiffToWrite(path, 50000, 20000, 4, 8, PHOTOMETRIC_SEPARATED, COMPRESSION_LZW, 20000);
    if (!t)
        return false;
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
    TIFF *t = riptest::tiffToWrite(path, int(w), int(h), 1, 8, PHOTOMETRIC_MINISBLACK, compression, int(rowsPerStrip));
    if (!t)
        return false;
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

namespace {

// A PNG of w x h written a row at a time through libpng: grey, palette (a
// colour for each index, see-through in part where seeThrough), RGB or
// either with alpha, 1 to 16 bits a sample, interlaced or not. Sample c of
// pixel (x, y) is sample(x, y, c), within the depth.
bool writePng(const std::string &path, int w, int h, int colourType, int depth, bool interlaced, bool seeThrough,
              const std::function<unsigned(int x, int y, int c)> &sample)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colourType == PNG_COLOR_TYPE_RGB    ? 3
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                 : 1;
    std::vector<png_byte> row(std::size_t(w) * channels * 2 + 1);
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colourType,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        std::vector<png_byte> alphas;
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            for (int i = 0; i < (1 << depth); ++i) {
                palette.push_back({png_byte(37 * i), png_byte(255 - 53 * i), png_byte(91 * i + 7)});
                alphas.push_back(png_byte(255 - 60 * i));
            }
            png_set_PLTE(png, info, palette.data(), int(palette.size()));
        }
        png_color_16 clear{};
        clear.gray = clear.red = 1;
        clear.green = 2;
        clear.blue = 3;
        if (seeThrough)
            png_set_tRNS(png, info, alphas.data(), colourType == PNG_COLOR_TYPE_PALETTE ? int(alphas.size()) : 0,
                         &clear);
        png_write_info(png, info);
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < h; ++y) {
                std::fill(row.begin(), row.end(), 0);
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < channels; ++c) {
                        const unsigned v = sample(x, y, c) & ((1u << depth) - 1);
                        const std::size_t i = std::size_t(x) * channels + c;
                        if (depth == 16) {
                            row[2 * i] = png_byte(v >> 8);
                            row[2 * i + 1] = png_byte(v);
                        } else if (depth == 8) {
                            row[i] = png_byte(v);
                        } else {
                            const std::size_t bit = i * depth;
                            row[bit / 8] |= png_byte(v << (8 - depth - int(bit % 8)));
                        }
                    }
                png_write_row(png, row.data());
            }
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

using riptest::JpegCoding;
using riptest::writeJpeg;

// The rows OpenCV's whole decode gives of a file, as the reader gives them:
// 8 bits a sample (16-bit samples rounded), red, green and blue in order.
cv::Mat openCvRows(const std::string &path)
{
    cv::Mat m = cv::imread(path, cv::IMREAD_UNCHANGED);
    if (m.depth() == CV_16U)
        m.convertTo(m, CV_8U, 1.0 / 257.0);
    if (m.channels() == 3)
        cv::cvtColor(m, m, cv::COLOR_BGR2RGB);
    else if (m.channels() == 4)
        cv::cvtColor(m, m, cv::COLOR_BGRA2RGBA);
    return m;
}

// Reads every row of a picture through a small buffer, as the engine reads
// it: false with why where it does not.
bool readAllRows(const std::string &path, std::string *why, cv::Mat *into = nullptr)
{
    ripcore::ImageReader reader;
    if (!reader.open(path)) {
        *why = reader.error();
        return false;
    }
    const ripcore::ImageInfo &info = reader.info();
    const int chunk = 16;
    std::vector<uint8_t> rows(info.rowBytes() * chunk);
    if (into)
        *into = cv::Mat(info.height, info.width, CV_8UC(info.channels));
    for (int y = 0; y < info.height; y += chunk) {
        const int end = std::min(info.height, y + chunk);
        if (!reader.readRows(rows.data(), y, end, info.rowBytes())) {
            *why = reader.error();
            return false;
        }
        if (into)
            std::memcpy(into->ptr(y), rows.data(), info.rowBytes() * std::size_t(end - y));
    }
    return true;
}

} // namespace

// The engine reads PNG and JPEG pictures a row at a time, and gives the
// pixels OpenCV's whole decode gave them: every colour type and depth of a
// PNG (a palette, a see-through colour and grey with alpha widened alike,
// 16-bit samples rounded to 8), interlaced or not; every JPEG libjpeg
// decodes, grey, colour or CMYK (turned to colour as OpenCV turns it),
// sequential or progressive, Huffman or arithmetic coded; a BMP as before.
TEST(RipReads, EachKindGivesThePixelsOpenCvsWholeDecodeGave)
{
    TempDir dir("ripreads");
    const int w = 37, h = 23;
    const auto pattern = [](int x, int y, int c) { return unsigned(x * 2654435761u + y * 40503u + c * 977u) >> 7; };
    struct Row
    {
        std::string name;
        std::function<bool(const std::string &)> write;
    };
    std::vector<Row> rows;
    const struct
    {
        int colourType;
        std::vector<int> depths;
    } pngKinds[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}}, {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
        {PNG_COLOR_TYPE_RGB, {8, 16}},           {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
    };
    for (const auto &kind : pngKinds)
        for (const int depth : kind.depths)
            for (const bool interlaced : {false, true})
                for (const bool seeThrough : {false, true}) {
                    if (seeThrough && (kind.colourType & PNG_COLOR_MASK_ALPHA))
                        continue;
                    const std::string name = "png type " + std::to_string(kind.colourType) + " depth "
                                             + std::to_string(depth) + (interlaced ? " interlaced" : "")
                                             + (seeThrough ? " tRNS" : "") + ".png";
                    rows.push_back({name, [=](const std::string &path) {
                                        return writePng(path, w, h, kind.colourType, depth, interlaced, seeThrough,
                                                        pattern);
                                    }});
                }
    const struct
    {
        const char *name;
        int components;
        JpegCoding coding;
    } jpegKinds[] = {
        {"grey baseline", 1, JpegCoding::Baseline},
        {"colour baseline", 3, JpegCoding::Baseline},
        {"cmyk baseline", 4, JpegCoding::Baseline},
        {"grey progressive", 1, JpegCoding::Progressive},
        {"colour progressive", 3, JpegCoding::Progressive},
        {"cmyk progressive", 4, JpegCoding::Progressive},
        {"colour arithmetic", 3, JpegCoding::Arithmetic},
        {"colour arithmetic progressive", 3, JpegCoding::ArithmeticProgressive},
    };
    for (const auto &kind : jpegKinds)
        rows.push_back({std::string(kind.name) + ".jpg", [=](const std::string &path) {
                            return writeJpeg(path, w, h, kind.components, kind.coding);
                        }});
    rows.push_back({"colour.bmp", [&](const std::string &path) {
                        cv::Mat m(h, w, CV_8UC3);
                        cv::randu(m, 0, 255);
                        return cv::imwrite(path, m);
                    }});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.file(row.name);
        ASSERT_TRUE(row.write(path));
        const cv::Mat expected = openCvRows(path);
        ASSERT_FALSE(expected.empty());
        cv::Mat read;
        std::string why;
        ASSERT_TRUE(readAllRows(path, &why, &read)) << why;
        ASSERT_EQ(read.channels(), expected.channels());
        ASSERT_EQ(read.size(), expected.size());
        EXPECT_EQ(cv::norm(read, expected, cv::NORM_INF), 0.0);
    }
}

// What a read holds beside the rows it is read into is reserved from the
// process's memory room before anything of it is decoded, and stays within
// it, whatever the file states; a picture whose decode would hold more than
// the room (4 MiB set here, 160 MiB for a Zstandard strip, whose window may
// take 128 MiB) is refused by name, with the sizes, before anything of it is
// decoded. Read in rows: a 1-bit palette PNG of 8192 x 8192 (8 kB; OpenCV
// widened it to 201 MB), a grey TIFF in one Zstandard strip of 16384 x
// 16384 (268 MB held whole before), a JPEG-in-TIFF in one baseline strip of
// 4096 x 4096, BMPs of 8 and 24 bits (both held whole before), a 16-bit
// CMYK TIFF, and the sound poster scaled down, 3000 x 1500 (13.5 MB decoded
// whole) as a baseline JPEG, an 8-bit and a 16-bit RGB PNG and a TIFF in
// strips. Refused: an LZMA strip (its dictionary is as large as its data
// says), a progressive JPEG (its coefficients held whole), also inside a
// TIFF strip, where libtiff's codec held them unbounded (1.72 GB for the
// 340-byte TIFF stating 30000 x 30000), and an interlaced PNG (held whole).
TEST(RipReads, APictureIsReadWithinItsReservationOrRefusedByName)
{
    TempDir dir("ripreads");
    const auto zero = [](int, int, int) { return 0u; };
    const auto ramp = [](int x, int y, int c) { return unsigned(x * 21 + y * 7 + c * 5000); };
    const auto bytes = [](const std::string &content) {
        return [content](const std::string &p) { return trelvo::test::writeFile(p, content); };
    };
    const uint16_t cmyk[4] = {0x1000, 0x8000, 0x2000, 0x4000};
    const struct
    {
        const char *name;
        const char *roomMiB;
        std::function<bool(const std::string &)> write;
        std::string refusal; // empty: read
    } rows[] = {
        {"bits.png", "4",
         [&](const std::string &p) { return writePng(p, 8192, 8192, PNG_COLOR_TYPE_PALETTE, 1, false, false, zero); }, ""},
        {"zstd.tif", "160",
         [&](const std::string &p) { return writeGreyTiff(p, 16384, 16384, 16384, COMPRESSION_ZSTD, 0); }, ""},
        {"jpeg.tif", "4", [&](const std::string &p) { return writeGreyTiff(p, 4096, 4096, 4096, COMPRESSION_JPEG, 90); },
         ""},
        {"poster.jpg", "4", [&](const std::string &p) { return writeJpeg(p, 3000, 1500, 3, JpegCoding::Baseline); }, ""},
        {"poster8.png", "4",
         [&](const std::string &p) { return writePng(p, 3000, 1500, PNG_COLOR_TYPE_RGB, 8, false, false, ramp); }, ""},
        {"poster16.png", "4",
         [&](const std::string &p) { return writePng(p, 3000, 1500, PNG_COLOR_TYPE_RGB, 16, false, false, ramp); }, ""},
        {"poster.tif", "4", [&](const std::string &p) { return writeGreyTiff(p, 3000, 1500, 64, COMPRESSION_LZW, 7); },
         ""},
        {"colour.bmp", "4",
         [&](const std::string &p) { return cv::imwrite(p, cv::Mat(1404, 993, CV_8UC3, cv::Scalar(9))); }, ""},
        {"grey.bmp", "4", [&](const std::string &p) { return cv::imwrite(p, cv::Mat(1404, 993, CV_8UC1, cv::Scalar(9))); },
         ""},
        {"cmyk16.tif", "4", [&](const std::string &p) { return riptest::writeCmyk16Tiff(p, 701, 993, cmyk); }, ""},
        {"lzma.tif", "4", [&](const std::string &p) { return writeGreyTiff(p, 4096, 4096, 4096, COMPRESSION_LZMA, 0); },
         "TIFF of 4096 x 4096 pixels in LZMA coding: its decoder is not held to the memory room"},
        {"progressive.jpg", "4", [&](const std::string &p) { return writeJpeg(p, 2048, 2048, 1, JpegCoding::Progressive); },
         "JPEG of 2048 x 2048 pixels: its decode (its coefficients held whole, as a picture in several scans is) takes "
         "9633792 bytes, more than the 4194304 bytes of the memory room"},
        {"interlaced.png", "4",
         [&](const std::string &p) { return writePng(p, 1500, 1000, PNG_COLOR_TYPE_RGB, 8, true, false, ramp); },
         "PNG of 1500 x 1000 pixels: its decode (an interlaced picture decoded whole) takes 5562078 bytes, more than "
         "the 4194304 bytes of the memory room"},
        {"progressive-strip.tif", "4",
         [&](const std::string &p) {
             return riptest::writeJpegStripTiff(p, 2048, 2048, 1, riptest::jpegOf(2048, 2048, 1, JpegCoding::Progressive));
         },
         "TIFF of 2048 x 2048 pixels: its decode (a JPEG strip's coefficients held whole, as a strip in several scans "
         "is) takes 9439232 bytes, more than the 4194304 bytes of the memory room"},
        {"arithmetic-strip.tif", "64",
         [&](const std::string &p) {
             return riptest::writeJpegStripTiff(p, 30000, 30000, 1,
                                                riptest::blankJpegStating(30000, 30000, JpegCoding::ArithmeticProgressive));
         },
         "TIFF of 30000 x 30000 pixels: its decode (a JPEG strip's coefficients held whole, as a strip in several scans "
         "is) takes 1801078576 bytes, more than the 67108864 bytes of the memory room"},
        {"arithmetic.jpg", "64", bytes(riptest::blankJpegStating(20000, 20000, JpegCoding::ArithmeticProgressive)),
         "JPEG of 20000 x 20000 pixels: its decode (its coefficients held whole, as a picture in several scans is) "
         "takes 802968576 bytes, more than the 67108864 bytes of the memory room"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.file(row.name);
        ASSERT_TRUE(row.write(path));
        const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, row.roomMiB);
        MemoryRoom::process().resetPeak();
        bool read = false;
        std::string why;
        const long grownKB = peakGrowthKB([&] { read = readAllRows(path, &why); });
        EXPECT_LE(MemoryRoom::process().peakHeld(), MemoryRoom::process().capacity());
        if (!row.refusal.empty()) {
            EXPECT_FALSE(read);
            EXPECT_EQ(why, row.refusal);
            EXPECT_LT(grownKB, 4 * 1024);
            continue;
        }
        EXPECT_TRUE(read) << why;
        EXPECT_LT(grownKB, 8 * 1024);
    }
}

// Each decoder is held to what its read may hold by its own limit, at the
// allocation, not only by what the header made the read reserve: where a
// header under-states, the read fails by name instead of growing the
// process. libjpeg's memory limit bounds a picture's coefficients (a
// progressive JPEG of 2048 x 2048 holds 8.4 MB of them), in a file and in a
// TIFF strip alike; libpng refuses a picture larger than the one judged.
TEST(RipReads, ADecoderIsHeldToItsReservationAtTheAllocation)
{
    TempDir dir("ripreads");
    constexpr std::uint64_t kMost = std::uint64_t(2) << 20;
    const std::string progressive = riptest::jpegOf(2048, 2048, 1, JpegCoding::Progressive);
    const struct
    {
        const char *name;
        std::function<bool(const std::string &)> write;
        std::function<std::string(const GuardedFile &)> read; // why it failed; empty: read
        std::string refusal;
    } rows[] = {
        {"a progressive JPEG", [&](const std::string &p) { return trelvo::test::writeFile(p, progressive); },
         [](const GuardedFile &file) {
             std::string why;
             const auto rows = ripcore::PictureRows::open(file, false, kMost, nullptr, &why);
             return rows ? std::string() : why;
         },
         "JPEG: its coefficients take more than the 2097152 bytes its read may hold"},
        {"a progressive JPEG strip in a TIFF",
         [&](const std::string &p) { return riptest::writeJpegStripTiff(p, 2048, 2048, 1, progressive); },
         [](const GuardedFile &file) {
             GuardedTiff access(file);
             TIFF *tiff = access.openSilently();
             if (!tiff)
                 return std::string("not opened");
             JpegStripRows rows(
                 tiff, [&file](void *to, std::size_t n, std::uint64_t at) { return file.read(to, n, at); }, kMost);
             std::vector<uint8_t> row(2048);
             const bool read = rows.readRow(0, row.data());
             const std::string why = rows.error();
             TIFFClose(tiff);
             return read ? std::string() : why;
         },
         "JPEG strip of 2048 x 2048 pixels: its coefficients take more than the 2097152 bytes its read may hold"},
        {"a PNG larger than the one judged",
         [](const std::string &p) {
             return writePng(p, 3000, 1500, PNG_COLOR_TYPE_GRAY, 8, false, false, [](int, int, int) { return 0u; });
         },
         [](const GuardedFile &file) {
             std::string why;
             const auto rows = ripcore::PictureRows::open(file, true, kMost, nullptr, &why, 2999, 1500);
             return rows ? std::string() : why;
         },
         "PNG: Invalid IHDR data: Image width exceeds user limit in IHDR"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.file("picture");
        ASSERT_TRUE(row.write(path));
        GuardedFile file;
        ASSERT_TRUE(file.open(path));
        std::string why;
        const long grownKB = peakGrowthKB([&] { why = row.read(file); });
        EXPECT_EQ(why, row.refusal);
        EXPECT_LT(grownKB, 4 * 1024);
    }
}

namespace {

// A refusal's words without the bytes it names after "takes", and those
// bytes.
std::pair<std::string, std::uint64_t> refusalParts(const std::string &text)
{
    const std::string takes = " takes ";
    const std::size_t at = text.find(takes);
    const std::size_t end = at == std::string::npos ? at : text.find(" bytes", at + takes.size());
    if (end == std::string::npos)
        return {text, 0};
    const std::string number = text.substr(at + takes.size(), end - at - takes.size());
    return {text.substr(0, at + takes.size()) + text.substr(end), std::strtoull(number.c_str(), nullptr, 10)};
}

} // namespace

// All a rip holds is reserved from the process's memory room before it
// takes any of it: the source's decode, its ink picture (4 bytes a pixel of
// the source), its white layers (1 byte an output dot each) and its bands.
// One the room cannot hold is refused by name, with the sizes, through the
// engine's own reason, and no PRN is written; the read then takes nothing.
// One it holds is ripped within it. A picture whose decode and ink picture
// alone the room could never hold is refused in the words every road that
// judges a picture for the engine says it with: a 321-byte arithmetic
// JPEG stating 30000 x 30000 (3.6 GB of ink picture, +3.49 GB taken
// before). The white layer of a 72-dpi JPEG ripped at 720 dpi has a hundred
// times its pixels: a band of it is held at a time (24 MB of it whole). A BMP is read in rows: its decode is not held beside
// its ink picture.
TEST_F(EngineFixture, ARipReservesAllItHoldsFromTheRoomOrIsRefusedByName)
{
    const auto lastError = reinterpret_cast<RipLastErrorFn>(dlsym(lib, "GetRipLastError"));
    ASSERT_NE(lastError, nullptr);
    const uint16_t cmyk16[4] = {0x1000, 0x8000, 0x2000, 0x4000};
    const auto plain = [] { return defaultRipParam(); };
    const auto at720 = [](bool white) {
        __STRUCT_RIP_PARAM p = defaultRipParam();
        p.nDpiX = p.nDpiY = 720;
        p.WhiteSpot[0].enable = white;
        p.WhiteSpot[0].type = kWhiteCover;
        return p;
    };
    const struct
    {
        const char *name;
        const char *roomMiB;
        std::function<bool(const std::string &)> write;
        __STRUCT_RIP_PARAM param;
        std::string refusal; // empty: ripped
    } rows[] = {
        {"solid.png", "1", [](const std::string &p) { return riptest::writeSolidImage(p, 1024, 512, 10, 20, 30); }, plain(),
         "picture of 1024 x 512 pixels: its decode and its ink picture takes 3154946 bytes, more than the 1048576 "
         "bytes of the memory room"},
        {"solid.png", "16", [](const std::string &p) { return riptest::writeSolidImage(p, 1024, 512, 10, 20, 30); },
         plain(), ""},
        {"arithmetic.jpg", "64",
         [](const std::string &p) {
             return trelvo::test::writeFile(p, riptest::blankJpegStating(30000, 30000, JpegCoding::Arithmetic));
         },
         plain(),
         "picture of 30000 x 30000 pixels: its decode and its ink picture takes 3603930112 bytes, more than the "
         "67108864 bytes of the memory room"},
        {"a0.bmp", "12",
         [](const std::string &p) { return cv::imwrite(p, cv::Mat(1404, 993, CV_8UC3, cv::Scalar(40, 90, 200))); },
         plain(), ""},
        {"cmyk16.tif", "16", [&](const std::string &p) { return riptest::writeCmyk16Tiff(p, 701, 993, cmyk16); },
         plain(), ""},
        {"progressive-strip.tif", "16",
         [](const std::string &p) {
             return riptest::writeJpegStripTiff(p, 512, 512, 3,
                                                riptest::jpegOf(512, 512, 3, JpegCoding::Progressive, 0, true));
         },
         plain(), ""},
        {"72dpi.jpg", "16", [](const std::string &p) { return writeJpeg(p, 600, 400, 3, JpegCoding::Baseline, 72); },
         at720(false), ""},
        {"72dpi.jpg", "4", [](const std::string &p) { return writeJpeg(p, 600, 400, 3, JpegCoding::Baseline, 72); },
         at720(true),
         "picture of 600 x 400 pixels ripped to 5999 x 4000 dots: its decode, its ink picture, 1 white layer and its "
         "bands takes 8607907 bytes, more than the 4194304 bytes of the memory room"},
        {"72dpi.jpg", "16", [](const std::string &p) { return writeJpeg(p, 600, 400, 3, JpegCoding::Baseline, 72); },
         at720(true), ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " in " + row.roomMiB + " MiB");
        const std::string img = dir.file(row.name), prn = dir.file("out.prn");
        ASSERT_TRUE(row.write(img));
        ::unlink(prn.c_str());
        const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, row.roomMiB);
        MemoryRoom::process().resetPeak();
        bool ripped = false;
        const long grownKB = peakGrowthKB([&] { ripped = rip(img, prn, row.param); });
        char why[512] = {};
        lastError(engine, why, sizeof why);
        EXPECT_LE(MemoryRoom::process().peakHeld(), MemoryRoom::process().capacity());
        EXPECT_EQ(MemoryRoom::process().held(), 0u);
        if (!row.refusal.empty()) {
            EXPECT_FALSE(ripped);
            // Its words as pinned; its bytes within 1 MiB of them, since
            // the bands' share grows with the worker threads, one a core.
            const auto [words, bytes] = refusalParts(why);
            const auto [pinnedWords, pinnedBytes] = refusalParts(row.refusal);
            EXPECT_EQ(words, pinnedWords) << why;
            EXPECT_NEAR(double(bytes), double(pinnedBytes), double(1 << 20)) << why;
            EXPECT_EQ(access(prn.c_str(), F_OK), -1);
            EXPECT_LT(grownKB, 4 * 1024);
            continue;
        }
        EXPECT_TRUE(ripped) << why;
        EXPECT_GT(riptest::readPrn(prn).info.nWidth, 0u);
        // Within the room, and the threads' own stacks and slack beside it.
        EXPECT_LT(grownKB, std::atol(row.roomMiB) * 1024 + 8 * 1024);
    }
}

// A TIFF of every coding this machine's libtiff has, ripped by the engine in
// a room of 64 MiB, each in a process of its own so that one that ends it
// fails its row alone: one whose decoder the readers do not hold to the room
// is refused by name before any of it is decoded (the 144-byte JBIG strip
// stating 2^20 x 2^20 pixels inside 2000 x 2000 ended the process: its
// decoder aborts when its allocation fails; LZMA's dictionary, WebP's and
// LERC's buffers are sized by their own data); one it holds is ripped within
// the room, or refused in the room's words (Zstandard's window, up to 128
// MiB whatever its strip, is more than this room) or for its layout (the
// fax codings are bilevel). Nothing is left held.
TEST_F(EngineFixture, ATiffOfEveryCodingIsRippedWithinTheRoomOrRefusedByName)
{
    const auto lastError = reinterpret_cast<RipLastErrorFn>(dlsym(lib, "GetRipLastError"));
    ASSERT_NE(lastError, nullptr);
    const std::string prn = dir.file("coded.prn");
    const auto ripped = [&](const riptest::CodedTiff &tiff, const std::string &img) -> std::string {
        const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "64");
        bool done = false;
        const long grownKB = peakGrowthKB([&] { done = rip(img, prn, defaultRipParam()); });
        char why[512] = {};
        lastError(engine, why, sizeof why);
        const std::string said(why);
        const std::string outcome = std::string(done ? "ripped" : "refused") + ", grew " + std::to_string(grownKB)
                                    + " KB: " + said;
        if (MemoryRoom::process().peakHeld() > MemoryRoom::process().capacity() || MemoryRoom::process().held() != 0
            || grownKB >= 40 * 1024)
            return "beyond the room: " + outcome;
        bool right = false;
        if (!tiff.held)
            right = !done && said == tiff.refusal() && access(prn.c_str(), F_OK) == -1 && grownKB < 4 * 1024;
        else if (tiff.compression == COMPRESSION_ZSTD)
            right = !done && said.find("more than the 67108864 bytes of the memory room") != std::string::npos;
        else if (riptest::isFaxCoding(tiff.compression))
            right = !done && said == "unsupported TIFF layout (8/16-bit contiguous strips only)";
        else
            right = done && riptest::readPrn(prn).info.nWidth > 0;
        return right ? std::string() : outcome;
    };
    riptest::eachCodingInAChild(dir.path(), 64, 48, ripped, [&] { std::filesystem::remove_all(dir.path()); });
}

// A BMP that OpenCV decodes whole (32 bits a pixel), written over in place
// with the 144-byte JBIG TIFF once it is judged and before it is decoded,
// reaches none of OpenCV's other readers: the read fails as one of a file
// that changed, and the process lives (OpenCV's TIFF reader handed the
// strip to the JBIG decoder, which ended it). In a process of its own.
TEST_F(EngineFixture, ABmpThatBecomesATiffBeforeItsDecodeReachesNoOtherReader)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string img = dir.file("rgba.bmp"), prn = dir.file("rgba.prn");
    ASSERT_TRUE(cv::imwrite(img, cv::Mat(600, 400, CV_8UC4, cv::Scalar(40, 90, 200, 255))));
    const std::string tiff = riptest::jbigStatingHugeTiff();
    const auto lastError = reinterpret_cast<RipLastErrorFn>(dlsym(lib, "GetRipLastError"));
    ASSERT_NE(lastError, nullptr);
    const auto ripInAChild = [&] {
        ReadHook::set([&](const std::string &path, std::int64_t row) {
            if (path != img || row != ReadHook::kDecode)
                return;
            std::FILE *f = std::fopen(img.c_str(), "r+b");
            std::fwrite(tiff.data(), 1, tiff.size(), f);
            std::fclose(f);
        });
        const bool ripped = rip(img, prn, defaultRipParam());
        ReadHook::set(nullptr);
        char why[512] = {};
        lastError(engine, why, sizeof why);
        std::fprintf(stderr, "%s: %s\n", ripped ? "ripped" : "refused", why);
        const bool right = !ripped && std::string(why).rfind("the picture changed", 0) == 0;
        std::filesystem::remove_all(dir.path());
        std::_Exit(right ? 0 : 1);
    };
    EXPECT_EXIT(ripInAChild(), ::testing::ExitedWithCode(0), "");
}

// A JPEG's decode passes over the blocks of its scans' components once a
// scan: one whose scans would pass over its blocks more than its read may
// take beyond once is refused before it is decoded, and its time with it
// (704 scans, one coefficient a scan and its bits one at a time, took 5.5 s
// for 4800 x 4800). Small, the same script is read, as are libjpeg's own
// scripts.
TEST(RipReads, AJpegWhoseScansPassOverItTooOftenIsRefused)
{
    TempDir dir("ripreads");
    const struct
    {
        const char *name;
        std::function<bool(const std::string &)> write;
        std::string refusal;
    } rows[] = {
        {"libjpeg's grey script", [](const std::string &p) { return writeJpeg(p, 64, 64, 1, JpegCoding::Progressive); }, ""},
        {"libjpeg's colour script", [](const std::string &p) { return writeJpeg(p, 64, 64, 3, JpegCoding::Progressive); },
         ""},
        {"704 scans of 400 x 300",
         [](const std::string &p) { return writeJpeg(p, 400, 300, 1, JpegCoding::OneCoefficientAScan); }, ""},
        // 313 x 313 blocks, passed over 703 times beyond once.
        {"704 scans of 2500 x 2500",
         [](const std::string &p) { return writeJpeg(p, 2500, 2500, 1, JpegCoding::OneCoefficientAScan); },
         "JPEG of 2500 x 2500 pixels whose scans pass over its blocks more than 67108864 times beyond once: more than "
         "its read may take"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.file("scans.jpg");
        ASSERT_TRUE(row.write(path));
        std::string why;
        EXPECT_EQ(readAllRows(path, &why), row.refusal.empty()) << why;
        EXPECT_EQ(why, row.refusal);
    }
}

// A job nobody waits for any more is called off through the engine
// library's CancelRip: its read ends at its next row, the engine's Rip
// returns false with the reason, and no PRN is left. The read is held at
// row 100 of 2000 until the call-off.
TEST_F(EngineFixture, AJobCalledOffEndsItsReadAtTheNextRow)
{
    const auto cancel = reinterpret_cast<RipCancelFn>(dlsym(lib, "CancelRip"));
    const auto lastError = reinterpret_cast<RipLastErrorFn>(dlsym(lib, "GetRipLastError"));
    ASSERT_NE(cancel, nullptr);
    const std::string img = dir.file("tall.png"), prn = dir.file("tall.prn");
    ASSERT_TRUE(riptest::writeSolidImage(img, 64, 2000, 10, 20, 30));
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
    std::int64_t lastRow = -1;
    ReadHook::set([&](const std::string &path, std::int64_t row) {
        if (path != img || row < 0)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        lastRow = std::max(lastRow, row);
        if (row == 100) {
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
    });
    bool result = true;
    std::thread job([&] { result = rip(img, prn, defaultRipParam()); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return held; }));
        cancel(engine);
        released = true;
        changed.notify_all();
    }
    job.join();
    ReadHook::set(nullptr);
    EXPECT_FALSE(result);
    EXPECT_LE(lastRow, 101);
    char why[128] = {};
    lastError(engine, why, sizeof why);
    EXPECT_STREQ(why, "cancelled");
    EXPECT_EQ(access(prn.c_str(), F_OK), -1);
    EXPECT_EQ(access((prn + ".part").c_str(), F_OK), -1);
}

// The poster, 2500 x 1250 mm at 300 dpi, with a white layer ripped at the
// finest resolution the RIP dialog offers, 720 x 1200 dpi (70866 x 59055
// dots), is taken in the room of an ordinary 8 GB PC: its white is made a
// band at a time, so the rip holds its ink picture (1.74 GB) and bands,
// not 4.2 GB more of white. The poster here is a JPEG of a few hundred
// bytes that decodes to the whole blank poster; the rip is called off as
// its read starts, once the room has granted it.
TEST_F(EngineFixture, ThePosterWithAWhiteLayerIsTakenInAnOrdinaryPcsRoom)
{
    constexpr std::uint64_t kPcRoomMiB = 5120;
    if (MemoryRoom::measureMachine() < (kPcRoomMiB << 20))
        GTEST_SKIP() << "the machine gives less than " << kPcRoomMiB << " MiB now";
    const auto cancel = reinterpret_cast<RipCancelFn>(dlsym(lib, "CancelRip"));
    const auto lastError = reinterpret_cast<RipLastErrorFn>(dlsym(lib, "GetRipLastError"));
    ASSERT_TRUE(cancel && lastError);
    const std::string img = dir.file("poster.jpg"), prn = dir.file("poster.prn");
    ASSERT_TRUE(trelvo::test::writeFile(img, riptest::blankJpegStating(29528, 14764, JpegCoding::Arithmetic)));
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, std::to_string(kPcRoomMiB).c_str());
    __STRUCT_RIP_PARAM p = defaultRipParam();
    p.nDpiX = 720;
    p.nDpiY = 1200;
    p.fLenX = 2500;
    p.fLenY = 1250;
    p.WhiteSpot[0].enable = true;
    p.WhiteSpot[0].type = kWhiteColorCover;
    p.WhiteSpot[0].indent = 4;
    std::atomic<std::uint64_t> heldAtRead{0};
    ReadHook::set([&](const std::string &path, std::int64_t row) {
        if (path == img && row >= 0 && heldAtRead.load() == 0) {
            heldAtRead = MemoryRoom::process().held();
            cancel(engine);
        }
    });
    const bool ripped = rip(img, prn, p);
    ReadHook::set(nullptr);
    char why[512] = {};
    lastError(engine, why, sizeof why);
    EXPECT_FALSE(ripped);
    EXPECT_STREQ(why, "cancelled");
    const std::uint64_t ink = std::uint64_t(29528) * 14764 * 4;
    EXPECT_GT(heldAtRead.load(), ink);
    EXPECT_LT(heldAtRead.load(), ink + (std::uint64_t(256) << 20)) << "more than a band of white";
    EXPECT_EQ(MemoryRoom::process().held(), 0u);
    EXPECT_EQ(access(prn.c_str(), F_OK), -1);
}
