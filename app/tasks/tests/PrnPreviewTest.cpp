/*
 * Builds print files in memory, runs the PRN to BMP converter on them and checks the bytes of the
 * preview. A raster is written to a .prn file, the converter leaves its result under the same path
 * plus .bmp, and Bmp reads sizes and pixels back from there. PreviewTest passes the inks in
 * through convertWith, while PreviewConfigTest calls converter, which takes them from the saved
 * printer configuration. The expected pixels rest on the stored order: the first raster row is
 * stored row 0, but raster column 0 is the last pixel of a stored row.
 */
#include "TestSupport.h"
#include "PrnToBmpConverter.h"
#include "PrnTestFiles.h"
#include "SimBoardFixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;
using trelvo::test::readFile;

namespace {

// Copies the bytes instead of casting the pointer, since BMP header fields such as the one at
// offset 2 are not aligned to four bytes. The result is right on a little-endian host, and at + 4
// must not pass the end of the string.
uint32_t le32(const std::string &s, std::size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// Reads a 32-bit BMP straight from its bytes: 14 bytes of file header and 40 of info header come
// before the pixels, hence the 54. Four bytes per pixel need no padding at the end of a row. In a
// 32 pixel wide preview, row 15, pixel 31 starts at 54 + 4 * (15 * 32 + 31) = 2098. Indices are
// not checked, so tests assert the conversion before they read pixels.
struct Bmp
{
    std::string bytes;
    uint32_t width() const { return le32(bytes, 18); }
    uint32_t height() const { return le32(bytes, 22); }
    // Blue, green, red of stored row r, stored pixel c.
    std::array<uint8_t, 3> px(uint32_t r, uint32_t c) const
    {
        const std::size_t at = 54 + 4 * (std::size_t(r) * width() + c);
        return {uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])};
    }
};

using BGR = std::array<uint8_t, 3>;
const BGR kWhite{255, 255, 255};

// One converter serves all conversions of a test, so a setting such as the number of read threads
// lasts until the test ends or sets it again.
class PreviewTest : public ::testing::Test
{
protected:
    TempDir dir;
    PrnToBmpConverter conv;

    std::string put(const std::string &name, const std::string &bytes)
    {
        const std::string p = dir.file(name);
        EXPECT_TRUE(writeFile(p, bytes));
        return p;
    }
    // The default inks are an untouched PreviewInkSource, which gives the colours of a printer
    // without a configuration.
    bool convert(const std::string &path, bool hq = false, const PreviewInkSource &inks = {})
    {
        return conv.convertWith(QString::fromStdString(path), hq, inks);
    }
    // The suffix is added to the whole name, so s.prn gives s.prn.bmp. The file is read anew at
    // each call, so the result shows the latest conversion.
    Bmp bmp(const std::string &path) { return Bmp{readFile(path + ".bmp")}; }
};

} // namespace

// A 2000 x 1000 file shrinks to an eighth in normal quality and to a quarter in high quality,
// while 300 x 300 keeps its size in both. With 1440 dpi down and 720 across, 400 rows become 200,
// so the picture keeps its printed shape. The flat file is halved to 50000 pixels and its 3 rows
// round down to 1.
TEST_F(PreviewTest, SizeFollowsScaleAndQuality)
{
    struct Case {
        uint32_t w, h, xdpi, ydpi;
        bool hq;
        uint32_t bw, bh;
    } cases[] = {
        {2000, 1000, 720, 720, false, 250, 125},
        {2000, 1000, 720, 720, true, 500, 250},
        {300, 300, 720, 720, false, 300, 300},
        {300, 300, 720, 720, true, 300, 300},
        {200, 400, 720, 1440, false, 200, 200},
        {100000, 3, 720, 720, false, 50000, 1},
    };
    for (const auto &c : cases) {
        const uint32_t bpl = (c.w * 2 + 7) / 8; // 2-bit: the line is exactly the width
        // The raster is all zero because only the sizes are checked here. For w = 2000 a line
        // takes 500 bytes.
        const std::string p = put("s.prn", tasks_test::qmrxFile(c.w, c.h, 1, 2, std::vector<uint8_t>(std::size_t(bpl) * c.h),
                                                                  c.xdpi, c.ydpi));
        ASSERT_TRUE(convert(p, c.hq)) << c.w << "x" << c.h;
        const Bmp b = bmp(p);
        EXPECT_EQ(b.width(), c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(b.height(), c.bh) << c.w << "x" << c.h;
        EXPECT_EQ(b.bytes.size(), 54 + 4u * c.bw * c.bh);
        EXPECT_EQ(b.bytes.substr(0, 2), "BM");
        EXPECT_EQ(le32(b.bytes, 2), b.bytes.size());
        // Offset 38 holds the pixels per metre across: 720 dpi gives 28346 after the fraction is
        // cut off. The value follows the print file's resolution even when the preview was scaled
        // down.
        EXPECT_EQ(le32(b.bytes, 38), uint32_t(c.xdpi * 100 / 2.54));
    }
}

// Each header breaks a rule that must be checked before the raster is read. The fields used are
// xdpi at 4, ydpi at 8, bytes per line at 12, height at 16, width at 20, planes at 24 and bits per
// dot at 28. In lineTooShort, 80 one-bit pixels need 10 bytes but the line claims 9. In hugeFlat,
// the line length times 16 planes no longer fits 32 bits. In hugeBlock, one raster row alone would
// take 4 GiB.
TEST_F(PreviewTest, BadHeadersWriteNothing)
{
    using tasks_test::header;
    const uint32_t q = prn::kTagQmrx;
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"width0", header(q, 64, {{4, 720}, {8, 720}, {12, 10}, {16, 10}, {20, 0}, {24, 1}, {28, 1}})},
        {"xdpi0", header(q, 64, {{4, 0}, {8, 720}, {12, 10}, {16, 10}, {20, 80}, {24, 1}, {28, 1}})},
        {"ydpi5001", header(q, 64, {{4, 720}, {8, 5001}, {12, 10}, {16, 10}, {20, 80}, {24, 1}, {28, 1}})},
        {"planes17", header(q, 64, {{4, 720}, {8, 720}, {12, 10}, {16, 10}, {20, 80}, {24, 17}, {28, 1}})},
        {"lineTooShort", header(q, 64, {{4, 720}, {8, 720}, {12, 9}, {16, 10}, {20, 80}, {24, 1}, {28, 1}})},
        {"hugeFlat", header(q, 64, {{4, 720}, {8, 720}, {12, 0xFFFFFFF0u}, {16, 1}, {20, 1}, {24, 16}, {28, 1}})},
        {"hugeBlock", header(q, 64, {{4, 1}, {8, 5000}, {12, 0x10000000u}, {16, 100000}, {20, 8}, {24, 16}, {28, 1}})},
        {"shortHeader", std::string("qmrx") + std::string(40, '\0')},
        {"threeBytes", "qmr"},
    };
    for (const auto &c : cases) {
        const std::string p = put(c.name, c.bytes);
        EXPECT_FALSE(convert(p)) << c.name;
        // A refused file must not leave an empty or half-made preview behind, so the return value
        // alone is not enough.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(p + ".bmp"))) << c.name;
    }
    EXPECT_FALSE(convert(dir.file("missing.prn")));
}

// No planes is a valid header, unlike 17 planes: nothing is printed, so the preview is made and
// stays white. The file ends right after its 64 header bytes.
TEST_F(PreviewTest, ZeroPlanesGiveAWhitePreview)
{
    const std::string p = put("z.prn", tasks_test::header(prn::kTagQmrx, 64,
                                                          {{4, 720}, {8, 720}, {12, 2}, {16, 16}, {20, 16}, {24, 0}, {28, 1}}));
    ASSERT_TRUE(convert(p));
    const Bmp b = bmp(p);
    ASSERT_EQ(b.width(), 16u);
    EXPECT_EQ(b.px(0, 0), kWhite);
}

TEST_F(PreviewTest, InksOfPlanesWithoutConfiguration)
{
    // 2-bit raster, four planes full of 0xFF; one plane lit at a time.
    struct Case {
        prn::HeaderKind kind;
        int plane;
        BGR want;
    } cases[] = {
        {prn::HeaderKind::Qmrx, 0, {0, 0, 0}},       // K
        {prn::HeaderKind::Qmrx, 1, {255, 255, 0}},   // C: no red
        {prn::HeaderKind::Qmrx, 2, {255, 0, 255}},   // M: no green
        {prn::HeaderKind::Qmrx, 3, {0, 255, 255}},   // Y: no blue
        {prn::HeaderKind::Atcm, 0, {0, 255, 255}},   // ATCM plane 0 is yellow
        {prn::HeaderKind::Atcm, 3, {0, 0, 0}},       // ATCM plane 3 is black
    };
    const uint32_t w = 32, h = 32, bpl = 8, planes = 4;
    for (const auto &c : cases) {
        // Rows are interleaved by plane: each raster row holds one line for every plane in turn.
        // The line of row r and plane p starts at (r * planes + p) * bpl, so row 1, plane 2 starts
        // at byte 48.
        std::vector<uint8_t> raster(std::size_t(bpl) * planes * h, 0);
        for (uint32_t r = 0; r < h; ++r)
            std::memset(&raster[(r * planes + uint32_t(c.plane)) * bpl], 0xFF, bpl);
        std::string file;
        if (c.kind == prn::HeaderKind::Qmrx) {
            file = tasks_test::qmrxFile(w, h, planes, 2, raster);
        } else {
            // The ATCM header is 84 bytes long and has its fields at other offsets than the qmrx
            // one, with the bytes per line at 36.
            file = tasks_test::header(prn::kTagAtcm, 84,
                                      {{8, w}, {12, h}, {16, planes}, {20, 2}, {24, 720}, {28, 720}, {36, bpl}});
            file.append(reinterpret_cast<const char *>(raster.data()), raster.size());
        }
        const std::string p = put("inks.prn", file);
        ASSERT_TRUE(convert(p));
        const Bmp b = bmp(p);
        // Stored pixel w - 1 is raster column 0: its samples lie inside the line.
        EXPECT_EQ(b.px(0, w - 1), c.want) << int(c.kind) << " plane " << c.plane;
        // This is row 15 of 32, kept away from the last rows: those sample fewer raster rows and
        // need not reach the full colour.
        EXPECT_EQ(b.px(h - 17, w - 1), c.want) << int(c.kind) << " plane " << c.plane;
    }
}

// colorShowPrn is indexed by ink code and holds the plane that shows this ink. The head lines then
// decide which of the inks are printed at all, so a plane full of dots can still stay invisible.
TEST_F(PreviewTest, ConfigurationFiltersInksNoHeadPrints)
{
    const uint32_t w = 32, h = 32, bpl = 8;
    std::vector<uint8_t> raster(bpl * 2 * h, 0xFF); // two planes, all dots
    const std::string p = put("cfg.prn", tasks_test::qmrxFile(w, h, 2, 2, raster));
    PreviewInkSource src;
    src.configRead = true;
    // Starts with every ink on the plane of its own number, so that only the two entries changed
    // below differ.
    for (int n = 0; n < 16; ++n)
        src.colorShowPrn[std::size_t(n)] = n;
    src.colorShowPrn[2] = 1; // plane 1 shows M (code 2) ...
    // Without this, ink 1 would still point to plane 1 and two inks would claim the same plane.
    src.colorShowPrn[1] = 5; // ... and C moves away
    src.headCount = 1;
    // Ink 15 lies on plane 15, which this two-plane file does not have, so these lines add no
    // colour to the preview.
    for (auto &line : src.colorPerHeadLine[0])
        line = 15;
    src.colorPerHeadLine[0][0] = 2; // only magenta is printed
    ASSERT_TRUE(convert(p, false, src));
    // Plane 0 (K) is printed by no head: invisible; plane 1 shows magenta.
    EXPECT_EQ(bmp(p).px(0, w - 1), (BGR{255, 0, 255}));
}

TEST_F(PreviewTest, LastRowsShowWhatTheFileHolds)
{
    // 200 rows of 16 pixels, 1-bit, one plane, every dot set.
    const uint32_t w = 16, h = 200, bpl = 2;
    const std::string full = tasks_test::qmrxFile(w, h, 1, 1, std::vector<uint8_t>(bpl * h, 0xFF));
    const PreviewInkSource none;
    const std::string p = put("full.prn", full);
    ASSERT_TRUE(convert(p, false, none));
    const Bmp b = bmp(p);
    ASSERT_EQ(b.height(), 200u);
    // Rows near the end sample fewer rows but are not left white.
    EXPECT_NE(b.px(185, w - 1), kWhite);
    // Only "not white" is asked of the last rows, because fewer sampled rows may give a lighter
    // shade than the full black of row 10.
    EXPECT_NE(b.px(199, w - 1), kWhite);
    EXPECT_EQ(b.px(10, w - 1), (BGR{0, 0, 0}));

    // A raster cut after 100 rows: rows beyond stay white, still true.
    const std::string cut = put("cut.prn", full.substr(0, 64 + bpl * 100));
    ASSERT_TRUE(convert(cut, false, none));
    const Bmp c = bmp(cut);
    EXPECT_EQ(c.px(50, w - 1), (BGR{0, 0, 0}));
    EXPECT_EQ(c.px(150, w - 1), kWhite);
}

// The print file itself is valid, so the failure can only come from writing the preview.
TEST_F(PreviewTest, UnwritablePreviewIsAFailure)
{
    const std::string p = put("ro.prn", tasks_test::qmrxFile(16, 16, 1, 1, std::vector<uint8_t>(32, 0)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(p + ".bmp"))); // a folder where the file should go
    EXPECT_FALSE(convert(p));
}

TEST_F(PreviewTest, RowsReadAtOnceGiveTheSamePreview)
{
    // Noise over 4 planes, 2-bit, cut short so some threads meet the end.
    const uint32_t w = 3000, h = 2600, planes = 4, bpl = w / 4;
    const auto raster = tasks_test::noise(std::size_t(bpl) * planes * h, 11);
    struct Case {
        const char *name;
        uint32_t xdpi, ydpi;
        std::size_t keepRows;
    } cases[] = {
        {"equal", 720, 720, h},
        {"tall", 360, 720, h},
        {"cut", 720, 720, 1700},
        {"uneven", 720, 1000, h}, // rows go in order: one thread whatever is asked
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = tasks_test::qmrxFile(w, h, planes, 2, raster, c.xdpi, c.ydpi);
        // Sets the file length from whole rows: for "cut" it is 64 + 1700 * 750 * 4 = 5100064
        // bytes, while the header goes on claiming 2600 rows.
        file.resize(64 + c.keepRows * bpl * planes);
        const std::string p = put("rows.prn", file);
        std::string previews[2];
        for (int i = 0; i < 2; ++i) {
            // The first pass with one thread is the reference for the second with four. The
            // converter keeps the setting, so it has to be set in both passes.
            conv.setReadThreads(i == 0 ? 1 : 4);
            ASSERT_TRUE(convert(p, true));
            previews[i] = bmp(p).bytes;
        }
        // Two previews without any pixels would be equal too, so the size is checked first.
        EXPECT_GT(previews[0].size(), 54u);
        // Compared inside EXPECT_TRUE so that a difference does not print two whole bitmaps.
        EXPECT_TRUE(previews[0] == previews[1]);
    }
}

TEST_F(PreviewTest, PreviewIsReplacedWholeNotRewrittenInPlace)
{
    const std::string p = put("again.prn", tasks_test::qmrxFile(16, 16, 1, 1, std::vector<uint8_t>(32, 0xFF)));
    // An older preview, still open in a viewer (a second name for its bytes).
    const std::string old = "an older preview";
    put("again.prn.bmp", old);
    // A hard link gives the old bytes a second name. Writing into the existing preview would
    // change viewer.bmp as well, while putting a new file in its place leaves the old bytes alone.
    ASSERT_EQ(::link((p + ".bmp").c_str(), dir.file("viewer.bmp").c_str()), 0);
    ASSERT_TRUE(convert(p));
    EXPECT_EQ(readFile(dir.file("viewer.bmp")), old);
    const Bmp b = bmp(p);
    EXPECT_EQ(b.bytes.size(), 54 + 4 * std::size_t(b.width()) * b.height());
    EXPECT_NE(b.px(0, 0), kWhite);
    // The list is sorted by name and must match exactly, so a working file left in the folder
    // under another visible name fails the test.
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files),
              (QStringList{"again.prn", "again.prn.bmp", "viewer.bmp"}));
}

namespace {
class PreviewConfigTest : public tasks_test::SimBoardTest
{
protected:
    TempDir dir;
};
} // namespace

// The converter takes the planes' inks from the printer configuration.
TEST_F(PreviewConfigTest, InksComeFromTheConfiguration)
{
    // The configuration is read, changed and saved as a whole, so settings this test does not
    // touch keep their values.
    TL_PRINTER_CONFIG cfg = readConfig();
    for (uint32_t n = 0; n < 16; ++n)
        cfg.stUiConfig.nColorShowPrn[n] = n;
    cfg.stUiConfig.nColorShowPrn[3] = 0; // plane 0 shows Y (code 3) ...
    cfg.stUiConfig.nColorShowPrn[0] = 9; // ... and K moves to plane 9
    cfg.stHeadConfig.nHeadCount = 1;
    // The head must print ink 3, otherwise plane 0 would be filtered out and stay white.
    for (auto &line : cfg.stHeadConfig.nColorPerHeadLine[0])
        line = 3;
    saveConfig(cfg);
    const uint32_t w = 32, h = 32, bpl = 8;
    const std::string p = dir.file("cfg.prn");
    ASSERT_TRUE(writeFile(p, tasks_test::qmrxFile(w, h, 1, 2, std::vector<uint8_t>(bpl * h, 0xFF))));
    PrnToBmpConverter conv;
    ASSERT_TRUE(conv.converter(QString::fromStdString(p), false));
    EXPECT_EQ((Bmp{readFile(p + ".bmp")}.px(0, w - 1)), (BGR{0, 255, 255})); // yellow

    // The same converter and file are used again, so the change from yellow to black shows that
    // the inks of the first conversion are not kept.
    failConfigRead(); // without a configuration plane 0 is black
    ASSERT_TRUE(conv.converter(QString::fromStdString(p), false));
    EXPECT_EQ((Bmp{readFile(p + ".bmp")}.px(0, w - 1)), (BGR{0, 0, 0}));
}

namespace {

using trelvo::test::fingerprint;

// Inks of a configured printer: plane n shows ink code (n + 1) % 15, all
// printed by the first head.
PreviewInkSource configuredInks()
{
    PreviewInkSource src;
    src.configRead = true;
    // Entries 0 to 13 get 1 to 14, entry 14 wraps round to 0 and entry 15 gets 1, the same as
    // entry 0.
    for (int n = 0; n < 16; ++n)
        src.colorShowPrn[std::size_t(n)] = (n + 1) % 15;
    src.headCount = 1;
    for (int line = 0; line < 8; ++line)
        src.colorPerHeadLine[0][line] = line * 2 % 15;
    return src;
}

} // namespace

// The fingerprint is taken over the whole file, header included. The input must therefore stay the
// same to the byte: the noise seed is width + height, and changing a size, the noise function or
// the blank stretches makes the stored values useless.
TEST_F(PreviewTest, PreviewsOfVariedRastersKeepTheirBytes)
{
    // Fingerprints of the previews as the converter wrote them before it was
    // made faster (taken with that code on these files): any change to what a
    // preview shows changes them.
    struct Case
    {
        const char *name;
        uint32_t width, height, planes, bits, xdpi, ydpi;
        std::size_t keepBytes; // 0: the whole raster
        bool hq, configured;
        uint64_t fingerprint;
    } cases[] = {
        {"small 4 planes 2-bit", 360, 120, 4, 2, 720, 600, 0, true, false, 0x2f4cbe1668dc51adull},
        {"not high quality", 1200, 800, 4, 2, 720, 600, 0, false, false, 0xd8dfe529d8a8559dull},
        {"6 planes 1-bit", 1000, 700, 6, 1, 720, 720, 0, true, false, 0xd2b26ccbec471437ull},
        {"3 planes 4-bit", 700, 500, 3, 4, 720, 720, 0, false, false, 0xa66a4896d7c58398ull},
        {"8-bit dots show no ink", 300, 200, 4, 8, 720, 720, 0, false, false, 0xa9688ba16fc077daull},
        {"16 planes 1-bit, configured inks", 640, 300, 16, 1, 720, 720, 0, true, true, 0xfddeaa4740970964ull},
        {"configured inks 2-bit", 800, 600, 8, 2, 720, 720, 0, true, true, 0x4124a856ce71d213ull},
        {"uneven resolutions", 900, 1200, 4, 2, 720, 1000, 0, true, false, 0x03d714981906d866ull},
        {"y twice x", 900, 1200, 4, 2, 360, 720, 0, true, false, 0xf0c1f12ba8d1fc00ull},
        {"x twice y", 1200, 500, 4, 2, 1440, 720, 0, true, false, 0xcd7db0cb28075770ull},
        {"width inside a byte", 1001, 333, 5, 2, 720, 720, 0, false, false, 0x2fc3ad1e25fec03full},
        {"cut short", 1000, 900, 4, 2, 720, 720, 250000, true, false, 0x861859e31f1fa737ull},
        {"cut short, uneven", 900, 1200, 4, 1, 720, 1000, 90000, true, false, 0xf1ef6e8ee6811ab6ull},
        {"large", 3000, 2000, 4, 2, 720, 720, 0, true, false, 0x6b1d0f16f25672c7ull},
        {"far scaled down", 9000, 400, 1, 1, 720, 720, 0, false, false, 0x1a36b4effc237bfeull},
        {"far scaled down, 4-bit", 4000, 300, 2, 4, 1440, 720, 0, false, false, 0x6564009d6fcfaac8ull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rounds up to whole bytes: 1001 pixels of 2 bits need 251 bytes, with unused bits at the
        // end of the line.
        const uint32_t bpl = (c.width * c.bits + 7) / 8;
        std::vector<uint8_t> raster = tasks_test::noise(std::size_t(bpl) * c.planes * c.height, c.width + c.height);
        // Stretches without ink between the noise.
        for (std::size_t i = 0; i < raster.size(); ++i)
            if ((i / 1000) % 4 == 0)
                raster[i] = 0;
        std::string file = tasks_test::qmrxFile(c.width, c.height, c.planes, c.bits, raster, c.xdpi, c.ydpi);
        if (c.keepBytes)
            file.resize(64 + c.keepBytes);
        const std::string p = put("v.prn", file);
        ASSERT_TRUE(convert(p, c.hq, c.configured ? configuredInks() : PreviewInkSource{}));
        const uint64_t print = fingerprint(bmp(p).bytes);
        EXPECT_EQ(print, c.fingerprint);
    }
}
