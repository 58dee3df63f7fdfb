/*
 * Checks makeThumbnail from the outside: the tests write a PRN file into a temporary directory,
 * run it, and judge the returned result, the bitmap read back or the progress calls. Tables of
 * cases fix how the size is worked out, how planes turn into colours and which files give no
 * preview. The last test compares fingerprints of whole bitmaps, once in one thread and once with
 * the rows shared out, so that a change in the output bytes shows.
 */
#include "PrnTestFiles.h"
#include "PrnThumbnail.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace rastertest;
using raster::ThumbnailOptions;
using raster::ThumbnailResult;
using trelvo::test::TempDir;

namespace {

// The top byte stays 0, as makeThumbnail writes 0 for the fourth byte of a sampled pixel. That
// tells sampled white, kWhite, from the 255 fill, kUntouched.
uint32_t bgr(uint32_t b, uint32_t g, uint32_t r)
{
    return b | (g << 8) | (r << 16);
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kUntouched = 0xFFFFFFFF; // rows never sampled keep the buffer's fill

bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The list is captured by value, so the function can outlive the argument it was built from.
// Planes not listed get no ink, and the first entry wins if a plane is listed twice.
std::function<uint8_t(uint32_t)> inkIn(std::vector<std::pair<uint32_t, uint8_t>> planes)
{
    return [planes](uint32_t p) -> uint8_t {
        for (auto &e : planes)
            if (e.first == p)
                return e.second;
        return 0;
    };
}

// The preview written beside a file made from spec: not ok when the file
// cannot be written or no preview comes of it.
Bmp previewOf(const std::string &prn, const PrnSpec &spec, const ThumbnailOptions &options)
{
    // ADD_FAILURE and EXPECT are used because ASSERT needs a function returning void; the caller
    // stops on ok being false.
    if (!writePrn(prn, spec)) {
        ADD_FAILURE() << "cannot write " << prn;
        return {};
    }
    const ThumbnailResult made = raster::makeThumbnail(prn, prn + ".bmp", options);
    EXPECT_EQ(made, ThumbnailResult::Written);
    return made == ThumbnailResult::Written ? readBmp32(prn + ".bmp") : Bmp{};
}

} // namespace

TEST(PrnThumbnail, PreviewSizeFollowsResolutionAndQuality)
{
    TempDir dir;
    // Both sides are divided by the same power of two until they are at most 300: 7200 / 32 = 225
    // and 3000 / 32 = 93. Quality doubles these results, hence 186 and not 3000 / 16 = 187.
    // Unequal resolutions first shrink the side with the finer dots: 64 rows at 1440 against 720
    // become 32. One pixel by 600 ends at 0 by 300, a bitmap without pixels that still counts as
    // ok.
    struct Case {
        const char *name;
        PrnSpec spec;
        bool quality;
        int width, height;
    } cases[] = {
        {"7200x3000", {Variant::Qmrx, 7200, 3000, 4, 1}, false, 225, 93},
        {"7200x3000 quality", {Variant::Qmrx, 7200, 3000, 4, 1}, true, 450, 186},
        {"y twice x", {Variant::Qmrx, 64, 64, 4, 1, 720, 1440}, false, 64, 32},
        {"x twice y", {Variant::Legacy, 64, 64, 4, 2, 1440, 720}, false, 32, 64},
        {"one pixel wide", {Variant::Byhx, 1, 600, 4, 8}, false, 0, 300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ThumbnailOptions options;
        options.quality = c.quality;
        prn::QMRX_PRN_IMAGE_INFO header;
        // Filled with a pattern first, so the zero in reserved shows that this part is overwritten
        // too: copied from the file for QMRX, emptied for the other variants.
        std::memset(&header, 0x11, sizeof header);
        options.header = &header;
        const Bmp bmp = previewOf(dir.file("a.prn"), c.spec, options);
        EXPECT_EQ(header.info.nWidth, c.spec.width);
        EXPECT_EQ(header.info.nHeight, c.spec.height);
        EXPECT_EQ(header.reserved[27], 0);
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.bits, 32);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
    }
}

// A raster whose one side stays over the limit when the scaling loop leaves
// (the other fell below 2) is scaled on until it fits, at least one pixel
// each way, instead of getting no preview.
TEST(PrnThumbnail, FlatRastersAreScaledToFit)
{
    TempDir dir;
    const auto black = inkIn({{0, 0xFF}});
    // For 200000 by 40 the loop leaves at a divisor of 32, with 6250 by 1. Scaling goes on to 256,
    // which gives 781 by 0, and the height is raised to 1. Quality goes on from 16 and reaches the
    // same 256. For 4000000000 rows the divisor becomes 2^22: 953 rows, the width raised from 0 to
    // 1.
    struct Case {
        const char *name;
        PrnSpec spec;
        bool quality;
        int width, height;
    } cases[] = {
        {"wide and low", {Variant::Qmrx, 200000, 40, 1, 1, 720, 720, 0, 0x5555, black}, false, 781, 1},
        {"wide and low, quality", {Variant::Qmrx, 200000, 40, 1, 1, 720, 720, 0, 0x5555, black}, true, 781, 1},
        {"narrow and endless", {Variant::Qmrx, 8, 4000000000u, 1, 1, 720, 720, 0, 0x5555, {}, 0}, false, 1, 953},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ThumbnailOptions options;
        options.quality = c.quality;
        const Bmp bmp = previewOf(dir.file("flat.prn"), c.spec, options);
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
        if (c.spec.fill) {
            EXPECT_EQ(bmp.pixel(0, 0), 0u) << "the black plane shows";
        }
    }
}

TEST(PrnThumbnail, ColoursFromPlaneCoverage)
{
    TempDir dir;
    // A pixel sums the ink of 16 rows of 16 dots per plane and scales it to 255. With 0x3F six of
    // eight dots are set: 192 * 255 / 256 = 191, which leaves 64 of red. Light cyan adds int(191 *
    // 0.6) = 114, and 305 is capped at 255, so red is 0. 0x88 sets only the top bit of each 4-bit
    // value, which is not ink, and 8-bit samples have no ink table. Of twelve planes the first
    // eight are sampled, so plane 11 does not show.
    struct Case {
        const char *name;
        PrnSpec spec;
        bool lightInks;
        uint32_t pixel;
    } cases[] = {
        {"black plane", {Variant::Qmrx, 64, 32, 4, 1, 720, 720, 0, 0, inkIn({{0, 0xFF}})}, false, bgr(0, 0, 0)},
        {"cyan plane", {Variant::Qmrx, 64, 32, 4, 1, 720, 720, 0, 0, inkIn({{1, 0xFF}})}, false, bgr(255, 255, 0)},
        {"magenta plane", {Variant::Byhx, 64, 32, 4, 1, 720, 720, 0, 0, inkIn({{2, 0xFF}})}, false, bgr(255, 0, 255)},
        {"atcm plane 0 is yellow", {Variant::Atcm, 64, 32, 4, 1, 720, 720, 0, 0, inkIn({{0, 0xFF}})}, false,
         bgr(0, 255, 255)},
        {"legacy cyan", {Variant::Legacy, 64, 32, 4, 1, 720, 720, 0, 0x5555, inkIn({{1, 0xFF}})}, false,
         bgr(255, 255, 0)},
        {"2-bit black", {Variant::Qmrx, 64, 32, 4, 2, 720, 720, 0, 0, inkIn({{0, 0xFF}})}, false, 0},
        {"4-bit black", {Variant::Qmrx, 64, 32, 4, 4, 720, 720, 0, 0, inkIn({{0, 0xFF}})}, false, 0},
        {"4-bit top bits only", {Variant::Qmrx, 64, 32, 4, 4, 720, 720, 0, 0, inkIn({{0, 0x88}})}, false, kWhite},
        {"8-bit is white", {Variant::Qmrx, 64, 32, 4, 8, 720, 720, 0, 0, inkIn({{0, 0xFF}})}, false, kWhite},
        {"half cyan", {Variant::Qmrx, 64, 32, 4, 1, 720, 720, 0, 0, inkIn({{1, 0x3F}})}, false, bgr(255, 255, 64)},
        {"light cyan adds", {Variant::Qmrx, 64, 32, 6, 1, 720, 720, 0, 0, inkIn({{1, 0x3F}, {4, 0x3F}})}, true,
         bgr(255, 255, 0)},
        {"light inks need six planes", {Variant::Qmrx, 64, 32, 7, 1, 720, 720, 0, 0, inkIn({{1, 0x3F}, {4, 0x3F}})},
         true, bgr(255, 255, 64)},
        {"many planes", {Variant::Qmrx, 64, 32, 12, 1, 720, 720, 0, 0, inkIn({{11, 0xFF}, {3, 0xFF}})}, false,
         bgr(0, 255, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ThumbnailOptions options;
        options.lightInks = c.lightInks;
        const Bmp bmp = previewOf(dir.file("c.prn"), c.spec, options);
        ASSERT_TRUE(bmp.ok);
        ASSERT_EQ(bmp.width, 64);
        // The first stored row is the top of the file, its last pixel the
        // file's first column.
        EXPECT_EQ(bmp.pixel(0, 63), c.pixel);
        // The last blocks of the file are incomplete: those rows stay white.
        EXPECT_EQ(bmp.pixel(bmp.height - 1, 63), kUntouched);
    }
}

TEST(PrnThumbnail, ReportsRisingProgressThenOneHundredOnce)
{
    TempDir dir;
    const std::string prn = dir.file("p.prn");
    ASSERT_TRUE(writePrn(prn, PrnSpec{}));
    std::vector<float> seen;
    ThumbnailOptions options;
    options.progress = [&](float p) { seen.push_back(p); };
    float progress = -1;
    ASSERT_EQ(raster::makeThumbnail(prn, prn + ".bmp", options, &progress), ThumbnailResult::Written);
    ASSERT_GE(seen.size(), 3u);
    // The last value is left out, as it alone may be 100. Here 17 rows are made, the last telling
    // (54 + 17 * 256) / 8246, about 53 percent; 100 follows once the bitmap is written.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LT(seen[i], 100.f);
        if (i > 0) {
            EXPECT_GT(seen[i], seen[i - 1]);
        }
    }
    EXPECT_EQ(seen.back(), 100.f);
    EXPECT_EQ(progress, 100.f);
}

TEST(PrnThumbnail, StopFlagEndsWithoutBitmapOrCallback)
{
    TempDir dir;
    const std::string prn = dir.file("s.prn");
    ASSERT_TRUE(writePrn(prn, PrnSpec{}));
    // Set before the call, so the first pixel of the first row already sees it, and makeThumbnail
    // returns before it tells progress or writes.
    std::atomic<int> stop{1};
    int calls = 0;
    ThumbnailOptions options;
    options.stop = &stop;
    options.progress = [&](float) { ++calls; };
    EXPECT_EQ(raster::makeThumbnail(prn, prn + ".bmp", options), ThumbnailResult::Stopped);
    EXPECT_FALSE(exists(prn + ".bmp"));
    EXPECT_EQ(calls, 0);
}

TEST(PrnThumbnail, BadFilesEndQuietly)
{
    TempDir dir;
    auto spec = [](auto change) {
        PrnSpec s;
        change(s);
        return s;
    };
    // The two short headers carry a known tag but hold 54 and 74 bytes, where headerBytes makes 64
    // and 84. Zero width sets bytesPerLine, so that the line itself is not empty. A line of 7
    // bytes gives 56 / 64 = 0 bits a dot. The last case asks for blocks of 16 * 4000000000 rows of
    // 32000 bytes, over the limit on a block, and ends before a buffer is allocated.
    struct Case {
        const char *name;
        std::string bytes; // written as is when not empty
        PrnSpec spec;
    } cases[] = {
        {"two bytes", "qm", {}},
        {"short own header", std::string("qmrx") + std::string(50, '\1'), {}},
        {"short vendor header", std::string("BYHX") + std::string(70, '\1'), {}},
        {"zero width", "", spec([](PrnSpec &s) { s.width = 0; s.bytesPerLine = 8; })},
        {"zero x resolution", "", spec([](PrnSpec &s) { s.xdpi = 0; })},
        {"zero y resolution", "", spec([](PrnSpec &s) { s.ydpi = 0; })},
        {"line too short for one bit", "", spec([](PrnSpec &s) { s.bytesPerLine = 7; })},
        {"huge sampling block", "",
         spec([](PrnSpec &s) { s.xdpi = 1; s.ydpi = 4000000000u; s.planes = 4000; s.rasterBytes = 0; })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prn = dir.file("bad.prn");
        if (!c.bytes.empty()) {
            ASSERT_TRUE(trelvo::test::writeFile(prn, c.bytes));
        } else {
            ASSERT_TRUE(writePrn(prn, c.spec));
        }
        EXPECT_EQ(raster::makeThumbnail(prn, prn + ".bmp", ThumbnailOptions{}), ThumbnailResult::Ended);
        EXPECT_FALSE(exists(prn + ".bmp"));
    }
    EXPECT_EQ(raster::makeThumbnail(dir.file("missing.prn"), dir.file("m.bmp"), {}), ThumbnailResult::Ended);
}

TEST(PrnThumbnail, TruncatedRasterGivesWhiteRowsAndUnwritableBmpIsReported)
{
    TempDir dir;
    const std::string prn = dir.file("t.prn");
    PrnSpec s;
    s.fill = inkIn({{0, 0xFF}});
    // A block needs 16 rows, 512 bytes, and 320 are there. Reading the first block fails, so not
    // even the ten rows present are sampled; the preview is still Written, all white.
    s.rasterBytes = 10 * 32; // ten of the 32 rows
    ASSERT_TRUE(writePrn(prn, s));
    ASSERT_EQ(raster::makeThumbnail(prn, prn + ".bmp", {}), ThumbnailResult::Written);
    const Bmp bmp = readBmp32(prn + ".bmp");
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.pixel(0, 0), kUntouched);

    int calls = 0;
    ThumbnailOptions options;
    // The 1000 marks a call with 100, which must come only after a successful write; smaller steps
    // add 1.
    options.progress = [&](float p) { calls += p >= 100 ? 1000 : 1; };
    EXPECT_EQ(raster::makeThumbnail(prn, dir.file("no/such/folder.bmp"), options), ThumbnailResult::NotWritten);
    EXPECT_LT(calls, 1000);
}

TEST(PrnThumbnail, PreviewIsReplacedWholeNotRewrittenInPlace)
{
    TempDir dir;
    const std::string prn = dir.file("r.prn");
    PrnSpec s;
    s.fill = inkIn({{1, 0xFF}});
    ASSERT_TRUE(writePrn(prn, s));
    // An older preview, still open in a viewer (a second name for its bytes).
    const std::string old = "an older preview";
    ASSERT_TRUE(trelvo::test::writeFile(prn + ".bmp", old));
    // The hard link shares the old file's bytes: writing in place would change both names, while a
    // new file put under the preview's name leaves viewer.bmp as it was.
    ASSERT_EQ(::link((prn + ".bmp").c_str(), dir.file("viewer.bmp").c_str()), 0);
    ASSERT_EQ(raster::makeThumbnail(prn, prn + ".bmp", {}), ThumbnailResult::Written);
    EXPECT_EQ(trelvo::test::readFile(dir.file("viewer.bmp")), old);
    const Bmp bmp = readBmp32(prn + ".bmp");
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(trelvo::test::readFile(prn + ".bmp").size(), 54 + 4 * std::size_t(bmp.width) * bmp.height);
    // Nothing but the three files: no temporary file is left.
    int files = 0;
    if (DIR *d = ::opendir(dir.path().c_str())) {
        while (dirent *e = ::readdir(d))
            files += e->d_name[0] != '.';
        ::closedir(d);
    }
    // The PRN, its preview and the viewer's link; names starting with a dot, such as . and .., are
    // not counted.
    EXPECT_EQ(files, 3);
}

namespace {

using trelvo::test::fingerprint;

// A file of that shape whose raster bytes are a fixed pseudo-random run, with
// stretches of no ink, so that every sample reads different bytes.
bool writeVariedPrn(const std::string &path, const PrnSpec &spec)
{
    const uint32_t bpl = spec.bytesPerLine ? spec.bytesPerLine : (spec.width * spec.bits + 7) / 8;
    const uint64_t whole = uint64_t(bpl) * spec.planes * spec.height;
    std::string bytes = headerBytes(spec);
    // The seed depends on width, height and planes alone, so the run is the same each time. The
    // fingerprints below rest on these exact bytes: a change to the seed, the shifts or the zero
    // stretches needs new ones.
    uint64_t x = 0x9E3779B97F4A7C15ull ^ ((uint64_t(spec.width) << 32) ^ (spec.height * 131 + spec.planes));
    // The first 4096 bytes of each 20480 hold no ink, and the generator steps on through them.
    // spec.fill plays no part here.
    for (uint64_t i = 0; i < std::min(whole, spec.rasterBytes); ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        bytes += char((i / 4096) % 5 == 0 ? 0 : uint8_t(x >> 24));
    }
    std::FILE *f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return f && std::fclose(f) == 0 && ok;
}

} // namespace

TEST(PrnThumbnail, PreviewsOfVariedRastersKeepTheirBytes)
{
    // Fingerprints of the previews as the sampling wrote them before it was
    // made faster (taken with that code on these files): any change to what
    // a preview shows changes them.
    TempDir dir;
    // Some cases aim at one path of the sampling. 1001 dots at 2 bits make a line of 251 bytes:
    // the divisor is 4, and column 250 starts at byte 250 with 1 of its 4 bytes left. A 200-byte
    // line at 1 bit is sampled as 1600 dots, not 1000. Ratios of 1.2 and 3.3 have a fraction, so
    // the rows read shift from sample to sample; twice x has none. The cut file's 500000 bytes
    // suffice for 42 of 150 rows.
    struct Case
    {
        const char *name;
        PrnSpec spec;
        bool quality, lightInks;
        uint64_t fingerprint;
    } cases[] = {
        {"4 planes 1-bit", {Variant::Qmrx, 1440, 1200, 4, 1}, false, false, 0xf9d94376286df41full},
        {"8 planes 2-bit", {Variant::Qmrx, 1440, 1200, 8, 2}, false, false, 0x1f8bdea1610da740ull},
        {"4 planes 4-bit", {Variant::Qmrx, 1440, 1200, 4, 4}, false, false, 0x9dba3057a99105b2ull},
        {"8-bit samples no ink", {Variant::Qmrx, 720, 600, 4, 8}, false, false, 0x221a26a5eb5be730ull},
        {"12 planes 1-bit", {Variant::Qmrx, 1440, 800, 12, 1}, false, false, 0x996f08a2e8a35cc0ull},
        {"6 planes light inks", {Variant::Qmrx, 1440, 1200, 6, 2}, false, true, 0x0624be1c6a894882ull},
        {"quality", {Variant::Qmrx, 2880, 2400, 4, 2}, true, false, 0x00b99696feb9c6a2ull},
        {"ATCM roles", {Variant::Atcm, 1440, 1200, 4, 2}, false, false, 0xa18e0bea412210daull},
        {"legacy header", {Variant::Legacy, 1440, 1200, 4, 2, 720, 720, 0, 0x5555}, false, false, 0x95fd7f4d2deaaa0eull},
        {"width cut inside a sample", {Variant::Qmrx, 1001, 900, 4, 2}, false, false, 0xbd89b0cc0cfaa00bull},
        {"line longer than the width", {Variant::Qmrx, 1000, 900, 4, 1, 720, 720, 200}, false, false, 0x2c984ef39b5906c7ull},
        {"y resolution 1.2 times x", {Variant::Qmrx, 1450, 1500, 4, 2, 600, 720}, false, false, 0x59da7e8fea0a9c2dull},
        {"y resolution 1.2 times x, 12 planes", {Variant::Qmrx, 730, 1500, 12, 1, 600, 720}, false, false, 0x08bc677fbbb47276ull},
        {"y resolution 1.2 times x, width a multiple of 8", {Variant::Qmrx, 1440, 1500, 4, 2, 600, 720}, false, false, 0x59d7d28ccb67fc8aull},
        {"y resolution 1.2 times x, 12 planes, width a multiple of 8", {Variant::Qmrx, 720, 1500, 12, 1, 600, 720}, false, false, 0x1ec601179ed4bb40ull},
        {"y resolution 3.3 times x, width a multiple of 8", {Variant::Qmrx, 720, 3000, 4, 1, 300, 990}, false, false, 0x27a235ababd02042ull},
        {"y resolution twice x", {Variant::Qmrx, 1440, 2000, 4, 2, 360, 720}, false, false, 0x33f64509680faa65ull},
        {"y resolution 3.3 times x", {Variant::Qmrx, 730, 3000, 4, 1, 300, 990}, false, false, 0xd33551c80749b5c6ull},
        {"x resolution 1.2 times y", {Variant::Byhx, 1440, 1200, 4, 2, 720, 600}, false, false, 0x863fd92d0de7a7ccull},
        {"small", {Variant::Qmrx, 100, 50, 4, 2}, false, false, 0x2170d10de65bb885ull},
        {"cut short", {Variant::Qmrx, 1440, 1200, 4, 2, 720, 720, 0, 0, {}, 500000}, false, false, 0xd86b42b2f88c72cdull},
    };
    for (const Case &c : cases) {
        const std::string prn = dir.file("v.prn");
        ASSERT_TRUE(writeVariedPrn(prn, c.spec));
        // Rows made one after the other, and shared out among workers.
        for (const uint64_t bytesPerWorker : {uint64_t(1) << 40, uint64_t(1)}) {
            SCOPED_TRACE(std::string(c.name) + (bytesPerWorker == 1 ? ", on workers" : ", in one thread"));
            // 2^40 bytes a worker is more than these previews read, which leaves one worker; with
            // 1 byte the cores and the upper bounds set the count. Both must give the same
            // fingerprint, since a row starts from an accumulator worked out beforehand, not from
            // the row made before it.
            ThumbnailOptions options;
            options.quality = c.quality;
            options.lightInks = c.lightInks;
            options.bytesPerWorker = bytesPerWorker;
            std::vector<float> steps;
            options.progress = [&steps](float percent) { steps.push_back(percent); };
            ASSERT_EQ(raster::makeThumbnail(prn, prn + ".bmp", options), ThumbnailResult::Written);
            const std::string bmp = trelvo::test::readFile(prn + ".bmp");
            EXPECT_EQ(fingerprint(bmp), c.fingerprint) << bmp.size() << " bytes";
            // Progress rises row by row on this thread, then 100 once.
            ASSERT_FALSE(steps.empty());
            EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
            EXPECT_EQ(std::count(steps.begin(), steps.end(), 100.0f), 1);
        }
    }
}
