/*
 * Checks the generator that appends one white channel per requested layer to an image's colour
 * channels. Most tests run CRWhiteLayer on an in-memory source that is both its reader and its
 * writer: the source and the band buffer size are set first, Init opens the source and checks the
 * request, and Run reads, computes and writes, either in one call or in bands of rows. The plugin
 * tests take the same road through the built shared library and real TIFF files. White is stored
 * inverted between the models: full white is 255 in an RGB result and 0 in a CMYK one.
 */
#include "CRWhiteLayer.h"
#include "ImageReader.h"
#include "RipEngineApi.h"
#include "RipTestBin.h"
#include "RipTestImages.h"
#include "RipText.h"
#include "TestSupport.h"
#include "TiffWriter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

using trelvo::test::TempDir;

namespace {

// An in-memory image reader and writer that records what was written.
class MemorySource : public IPixelSourceApi
{
public:
    MemorySource(int w, int h, int model, int channels, bool alpha, std::vector<uint8_t> pixels)
        : pixels(std::move(pixels))
    {
        // Rows are packed without padding, so a row takes w * channels bytes; 2 x 2 pixels of 3
        // channels need a vector of 12 bytes. ReadRows relies on the vector holding h such rows.
        info.width = w;
        info.height = h;
        info.colorModel = model;
        info.channels = channels;
        info.bitsPerChannel = 8;
        info.rowStride = w * channels;
        info.alpha = alpha;
    }
    bool Open(const char16_t *) override
    {
        // Plays a reader that runs out of memory; Init has to turn the exception into a plain
        // false.
        if (throwOnOpen)
            throw std::bad_alloc();
        return openResult;
    }
    bool Close() override { return true; }
    // Rows are the half-open range [first, end): first 2 and end 5 copy three rows. A range
    // outside the image is refused, so a wrong band calculation shows as a failed Run rather than
    // as a read past the vector.
    bool ReadRows(uint8_t *buffer, int32_t first, int32_t end) override
    {
        if (throwOnRead)
            throw std::bad_alloc();
        if (failReads || first < 0 || end > info.height)
            return false;
        std::memcpy(buffer, pixels.data() + std::size_t(first) * info.rowStride,
                    std::size_t(end - first) * info.rowStride);
        return true;
    }
    PixelSourceInfo GetInfo() override { return info; }
    // The one-call way out, used when the image fits the buffer. It logs the range {0, height} as
    // if it were a single band, and keeps the result's description even when the write is made to
    // fail.
    bool WriteImage(const char16_t *, const uint8_t *buffer, const PixelSourceInfo *out) override
    {
        outInfo = *out;
        if (failWrites)
            return false;
        result.assign(buffer, buffer + std::size_t(out->rowStride) * out->height);
        ranges.push_back({0, out->height});
        ++wholeWrites;
        return true;
    }
    // The way out in bands: this has to come before WriteRows, which takes the row stride from
    // outInfo. It empties the result but not the ranges, so a source whose ranges are checked
    // serves one run.
    bool OpenOutput(const char16_t *, const PixelSourceInfo *out, int32_t) override
    {
        outInfo = *out;
        result.clear();
        return true;
    }
    bool WriteRows(const uint8_t *buffer, int32_t first, int32_t end) override
    {
        // Logged before the failure switch is looked at, so a refused band is listed too.
        ranges.push_back({first, end});
        if (failWrites)
            return false;
        // Bands are appended in the order they arrive, whatever their first row says. The result
        // is therefore right only if they come top to bottom, which the tests check through the
        // ranges.
        result.insert(result.end(), buffer, buffer + std::size_t(end - first) * outInfo.rowStride);
        return true;
    }
    bool FinishOutput() override { return true; }

    // Coordinates are those of the result, not of the source: with a margin of 1, source pixel (0,
    // 0) is found at (1, 1). The colour channels come first, then one white channel per layer in
    // request order.
    uint8_t at(int x, int y, int channel) const
    {
        return result[std::size_t(y) * outInfo.rowStride + std::size_t(x) * outInfo.channels + channel];
    }

    PixelSourceInfo info{};
    PixelSourceInfo outInfo{};
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> result;
    std::vector<std::pair<int, int>> ranges;
    // Tells WriteImage from a single WriteRows call, which would leave the same range.
    int wholeWrites = 0;
    // The switches from here on make one call fail or throw. openResult and throwOnOpen take
    // effect during Init, the others during Run.
    bool openResult = true;
    bool failReads = false;
    bool failWrites = false;
    bool throwOnOpen = false;
    bool throwOnRead = false;
};

// A request together with the arrays it points at, one entry per layer in each. param holds raw
// pointers into the vectors, so the object has to outlive the request's use, and a copy's param
// would still point into the object it was copied from.
struct Layers
{
    std::vector<int32_t> types, indents;
    std::vector<float> densities;
    WhiteLayerParam param{};
    Layers(std::vector<int32_t> t, std::vector<int32_t> i, std::vector<float> d)
        : types(std::move(t)), indents(std::move(i)), densities(std::move(d))
    {
        // Any non-empty paths will do, as the in-memory source ignores them; Init refuses an empty
        // result path.
        param.sourcePath[0] = u's';
        param.resultPath[0] = u'r';
        param.layerCount = int32_t(types.size());
        param.types = types.data();
        param.indents = indents.data();
        param.densities = densities.data();
    }
};

// One full pass over a source. The default buffer of 1 MiB holds the small images here whole, so
// bands appear only when a test passes a smaller size. A false result does not tell whether Init
// or Run failed.
bool runOn(MemorySource &src, Layers &layers, std::size_t bufferBytes = 1 << 20)
{
    CRWhiteLayer wl;
    wl.useReader(&src);
    wl.setBandBufferBytes(bufferBytes);
    return wl.Init(&layers.param) && wl.Run();
}

} // namespace

// One source pixel, one layer and the white byte it must give. Model 1 is RGB and 3 is CMYK; only
// the first `channels` bytes of px are used, and a channel beyond the colours holds alpha or the
// spot value, depending on the alpha flag.
struct PixelCase
{
    const char *name;
    int model, channels;
    bool alpha;
    uint8_t px[5];
    int type;
    float density;
    int expected;
};

class WhiteRules : public ::testing::TestWithParam<PixelCase>
{
};

// A 1 x 1 image with no indent isolates the rule of the layer type: no neighbour and no margin can
// affect the value.
TEST_P(WhiteRules, OnePixel)
{
    const PixelCase &t = GetParam();
    MemorySource src(1, 1, t.model, t.channels, t.alpha, std::vector<uint8_t>(t.px, t.px + t.channels));
    Layers layers({t.type}, {0}, {t.density});
    ASSERT_TRUE(runOn(src, layers));
    // The colour count comes from the model, not from the source's channels: a 4-channel RGB
    // source still gives 3 colours plus 1 white, since its alpha or spot channel is not passed on.
    const int cc = t.model == 3 ? 4 : 3;
    ASSERT_EQ(src.outInfo.channels, cc + 1);
    for (int c = 0; c < cc; ++c)
        EXPECT_EQ(src.at(0, 0, c), t.px[c]);
    EXPECT_EQ(src.at(0, 0, cc), t.expected);
}

// Density scales the white and the result is rounded: cover at 50 gives 127.5, stored as 128, and
// under-ink at 40 gives 102. A spot value of 100 at density 50 is 50 in CMYK and its complement
// 205 in RGB. The names become test names, so they have to be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhiteRules,
    ::testing::Values(PixelCase{"rgbCoverHalf", 1, 3, false, {10, 20, 30}, 2, 50, 128},
                      PixelCase{"rgbCoverTransparent", 1, 4, true, {10, 20, 30, 0}, 2, 100, 0},
                      PixelCase{"rgbUnderInkOnWhite", 1, 3, false, {255, 255, 255}, 3, 100, 0},
                      PixelCase{"rgbUnderInkOpaqueAlpha", 1, 4, true, {0, 0, 0, 255}, 3, 100, 0},
                      PixelCase{"rgbUnderInk", 1, 3, false, {0, 0, 0}, 3, 40, 102},
                      PixelCase{"rgbUnderBlankOnWhite", 1, 3, false, {255, 255, 255}, 5, 100, 255},
                      PixelCase{"rgbUnderBlankInked", 1, 3, false, {1, 255, 255}, 5, 100, 0},
                      PixelCase{"rgbDarknessBlack", 1, 3, false, {0, 0, 0}, 4, 100, 255},
                      PixelCase{"rgbDarknessGrey", 1, 3, false, {100, 100, 100}, 4, 100, 155},
                      PixelCase{"rgbSpotFull", 1, 4, false, {0, 0, 0, 255}, 1, 100, 0},
                      PixelCase{"rgbSpotNone", 1, 4, false, {0, 0, 0, 0}, 1, 100, 255},
                      PixelCase{"rgbSpotHalf", 1, 4, false, {0, 0, 0, 100}, 1, 50, 205},
                      PixelCase{"rgbSpotWithoutChannel", 1, 3, false, {0, 0, 0}, 1, 100, 0},
                      PixelCase{"rgbUnknownType", 1, 3, false, {0, 0, 0}, 9, 100, 255},
                      PixelCase{"cmykCoverFull", 3, 4, false, {0, 0, 0, 0}, 2, 100, 0},
                      PixelCase{"cmykCoverNone", 3, 4, false, {0, 0, 0, 0}, 2, 0, 255},
                      PixelCase{"cmykUnderBlankBlank", 3, 4, false, {0, 0, 0, 0}, 5, 100, 0},
                      PixelCase{"cmykUnderBlankInked", 3, 4, false, {0, 9, 0, 0}, 5, 100, 255},
                      PixelCase{"cmykUnderInkInked", 3, 4, false, {0, 9, 0, 0}, 3, 100, 0},
                      PixelCase{"cmykUnderInkBlank", 3, 4, false, {0, 0, 0, 0}, 3, 100, 255},
                      PixelCase{"cmykDarknessBlank", 3, 4, false, {0, 0, 0, 0}, 4, 100, 255},
                      PixelCase{"cmykDarknessBlack", 3, 4, false, {0, 0, 0, 255}, 4, 100, 0},
                      PixelCase{"cmykSpot", 3, 5, false, {0, 0, 0, 0, 100}, 1, 50, 50},
                      PixelCase{"cmykSpotWithoutChannel", 3, 4, false, {0, 0, 0, 0}, 1, 50, 255},
                      PixelCase{"cmykUnknownType", 3, 4, false, {0, 0, 0, 0}, 0, 100, 0}),
    [](const ::testing::TestParamInfo<PixelCase> &i) { return std::string(i.param.name); });

TEST(WhiteLayer, MarginsTakeTheBlankAndNoWhiteValues)
{
    // Layer 2 grows by 1, so the result gains a one-pixel margin.
    MemorySource rgb(2, 2, 1, 3, false, std::vector<uint8_t>(12, 7));
    // The largest growth sets the margin for the whole result, so layer 1 gets the margin as well
    // although its own indent is 0: 2 + 2 * 1 = 4 pixels each way.
    Layers layers({2, 2}, {0, 1}, {50, 50});
    ASSERT_TRUE(runOn(rgb, layers));
    EXPECT_EQ(rgb.outInfo.width, 4);
    EXPECT_EQ(rgb.outInfo.height, 4);
    EXPECT_EQ(rgb.at(1, 1, 3), 128);
    // Channel 3 is the layer that does not grow, so its margin holds RGB's no-white value, 0.
    EXPECT_EQ(rgb.at(0, 0, 3), 0);
    EXPECT_EQ(rgb.at(0, 0, 0), 255); // colour of the margin: blank

    MemorySource cmyk(2, 2, 3, 5, false, std::vector<uint8_t>(20, 0));
    Layers two({2, 2}, {0, 1}, {100, 100});
    ASSERT_TRUE(runOn(cmyk, two));
    EXPECT_EQ(cmyk.outInfo.channels, 6); // the fifth source channel is not copied
    // In CMYK the values swap: full white is 0, the margin's no-white is 255, and blank colour is
    // 0 instead of 255.
    EXPECT_EQ(cmyk.at(1, 1, 4), 0);
    EXPECT_EQ(cmyk.at(0, 0, 4), 255);
    EXPECT_EQ(cmyk.at(0, 0, 0), 0);
}

TEST(WhiteLayer, GrowAndShrink)
{
    // One inked pixel in the middle of a white RGB image, under-ink white.
    std::vector<uint8_t> px(9 * 9 * 3, 255);
    // Pixel (4, 4) is made black; it lies far enough from every edge that the grown shape is not
    // cut.
    std::memset(&px[(4 * 9 + 4) * 3], 0, 3);
    MemorySource grow(9, 9, 1, 3, false, px);
    Layers plus2({3}, {2}, {100});
    ASSERT_TRUE(runOn(grow, plus2));
    int white = 0;
    for (int y = 0; y < grow.outInfo.height; ++y)
        for (int x = 0; x < grow.outInfo.width; ++x)
            white += grow.at(x, y, 3) == 255;
    // Rows of 1, 3, 5, 3 and 1 pixels. A square neighbourhood would give 25, so the count also
    // fixes how distance is measured.
    EXPECT_EQ(white, 13); // a diamond of city-block radius 2

    // A fully inked 5 x 5 image shrunk by 1 loses its whole edge.
    MemorySource shrink(5, 5, 1, 3, false, std::vector<uint8_t>(75, 0));
    Layers minus1({3}, {-1}, {100});
    ASSERT_TRUE(runOn(shrink, minus1));
    white = 0;
    // Shrinking adds no margin and does not cut the image, so the result is still 5 x 5.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            white += shrink.at(x, y, 3) == 255;
    // Outside the image counts as uninked, so the outer ring goes and 3 x 3 pixels stay.
    EXPECT_EQ(white, 9);
    EXPECT_EQ(shrink.at(0, 2, 3), 0);
}

// Runs the same image whole and in bands and compares the bytes. Growing and shrinking look at
// rows above and below, so a band that lacked its neighbours' rows would differ near its ends.
TEST(WhiteLayer, BandsJoinWithoutGapOrOverlap)
{
    const int W = 20, H = 50;
    // Sparse ink dots, so grown and shrunk layers keep their shapes.
    std::vector<uint8_t> px(std::size_t(W) * H * 4, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((x * 7 + y * 13) % 29 == 0)
                px[(std::size_t(y) * W + x) * 4 + 1] = 200;
    struct Case
    {
        std::vector<int32_t> indents;
        // Result size: only the largest positive indent counts. {3, -2} gives 20 + 2 * 3 = 26 by
        // 56, while {0, -2} keeps 20 x 50.
        int width, height;
    } cases[] = {{{0, -2}, 20, 50}, {{3, -2}, 26, 56}, {{0, 0}, 20, 50}, {{2, 0}, 24, 54}, {{1, -4}, 22, 52}};
    for (const Case &c : cases) {
        MemorySource whole(W, H, 3, 4, false, px), banded(W, H, 3, 4, false, px);
        Layers a({3, 5}, c.indents, {100, 60}), b({3, 5}, c.indents, {100, 60});
        ASSERT_TRUE(runOn(whole, a));
        // Bytes in a result row: 4 colours and 2 layers a pixel. The source row of 20 * 4 = 80
        // bytes is shorter, so the buffer below is worth 24 rows, part of which goes to the
        // overlap between bands.
        const std::size_t widest = std::size_t(c.width) * 6;
        ASSERT_TRUE(runOn(banded, b, widest * 24));
        EXPECT_EQ(whole.wholeWrites, 1);
        EXPECT_EQ(banded.wholeWrites, 0);
        // At least three bands, so that one of them has neighbours on both sides.
        ASSERT_GT(banded.ranges.size(), 2u);
        int next = 0;
        for (auto [first, end] : banded.ranges) {
            // Each band starts where the one before ended and is not empty; with the final check
            // on the height this rules out gaps, overlaps and missing rows.
            EXPECT_EQ(first, next);
            EXPECT_GT(end, first);
            next = end;
        }
        EXPECT_EQ(next, c.height);
        EXPECT_EQ(banded.outInfo.width, c.width);
        ASSERT_EQ(banded.result.size(), whole.result.size());
        EXPECT_EQ(banded.result, whole.result); // no seams where the bands meet
    }
}

TEST(WhiteLayer, InitAndRunFailures)
{
    MemorySource src(4, 4, 1, 3, false, std::vector<uint8_t>(48, 0));
    Layers ok({2}, {0}, {100});
    struct Case
    {
        const char *name;
        int count;
        bool emptyResult, nullTypes;
    } cases[] = {{"none", 0, false, false}, {"five", 5, false, false}, {"noResult", 1, true, false},
                 {"noTypes", 1, false, true}};
    for (const Case &c : cases) {
        // Five entries in each array, so that a count of 5 is refused for the count itself and not
        // for arrays that are too short. Four layers are accepted elsewhere in these tests.
        Layers l({2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
        l.param.layerCount = c.count;
        if (c.emptyResult)
            l.param.resultPath[0] = 0;
        if (c.nullTypes)
            l.param.types = nullptr;
        CRWhiteLayer wl;
        wl.useReader(&src);
        EXPECT_FALSE(wl.Init(&l.param)) << c.name;
    }
    {
        CRWhiteLayer wl;
        // With no reader handed in, Init depends on loading this library.
        wl.setPixelSourceLibrary("/nonexistent/PixelSource.so");
        EXPECT_FALSE(wl.Init(&ok.param));
        EXPECT_FALSE(wl.Run()); // no Init, no run
    }
    {
        MemorySource refusing(4, 4, 1, 3, false, std::vector<uint8_t>(48, 0));
        refusing.openResult = false;
        CRWhiteLayer wl;
        wl.useReader(&refusing);
        EXPECT_FALSE(wl.Init(&ok.param));
    }
    {
        // Bands that could not move on: the buffer holds fewer rows than the
        // grow and shrink margins need.
        Layers big({2}, {-3}, {100});
        CRWhiteLayer wl;
        wl.useReader(&src);
        // 96 bytes hold six result rows of 4 * (3 + 1) = 16 bytes. Three neighbour rows on each
        // side of a band use up all six, leaving none to write.
        wl.setBandBufferBytes(12 * 8);
        EXPECT_FALSE(wl.Init(&big.param));
    }
    {
        // Open succeeds here, so the refusal has to come from checking what GetInfo reports.
        MemorySource lying(4, 4, 1, 2, false, std::vector<uint8_t>(32, 0)); // 2 channels for RGB
        CRWhiteLayer wl;
        wl.useReader(&lying);
        EXPECT_FALSE(wl.Init(&ok.param));
    }
    // A reader that fails or throws: Run reports it, whole image or bands.
    struct ReaderCase
    {
        const char *name;
        bool failReads, failWrites, throwOnRead;
        std::size_t bufferBytes; // 1 MiB: one band; 16 * 2: bands of 2 rows
    } readerCases[] = {{"readWhole", true, false, false, 1 << 20},
                       {"readBands", true, false, false, 16 * 2},
                       {"writeWhole", false, true, false, 1 << 20},
                       {"writeBands", false, true, false, 16 * 2},
                       {"throwWhole", false, false, true, 1 << 20},
                       {"throwBands", false, false, true, 16 * 2}};
    for (const ReaderCase &c : readerCases) {
        MemorySource failing(4, 4, 1, 3, false, std::vector<uint8_t>(48, 0));
        failing.failReads = c.failReads;
        failing.failWrites = c.failWrites;
        failing.throwOnRead = c.throwOnRead;
        Layers one({2}, {0}, {100});
        CRWhiteLayer wl;
        wl.useReader(&failing);
        wl.setBandBufferBytes(c.bufferBytes);
        // Init has to succeed in these cases too: pixels are first read in Run, so that is where
        // the fault must be reported. An exception that escaped Run would fail the test as well.
        ASSERT_TRUE(wl.Init(&one.param)) << c.name;
        EXPECT_FALSE(wl.Run()) << c.name;
        EXPECT_FALSE(wl.Run()) << c.name; // released: a second Run needs a new Init
    }
    {
        MemorySource throwing(4, 4, 1, 3, false, std::vector<uint8_t>(48, 0));
        throwing.throwOnOpen = true;
        CRWhiteLayer wl;
        wl.useReader(&throwing);
        EXPECT_FALSE(wl.Init(&ok.param));
    }
}

// One buffer size governs both the rows read and the rows written, so the longer of the two has to
// set the band height; sizing by the shorter would overrun the buffer.
TEST(WhiteLayer, BandRowsFitTheWiderOfSourceAndResultRows)
{
    // 10 pixels wide; the band buffer holds 600 bytes.
    struct Case
    {
        const char *name;
        int model, channels, layers, indent;
        int32_t bandRows;
    } cases[] = {
        // Source rows of 8 bytes a pixel outweigh result rows of 4 + 1.
        {"sourceWider", 3, 8, 1, 0, 600 / 80},
        // Result rows of 3 + 4 bytes a pixel, 12 pixels with the margin.
        {"resultWider", 1, 3, 4, 1, 600 / 84 - 2},
    };
    for (const Case &c : cases) {
        MemorySource src(10, 40, c.model, c.channels, false,
                         std::vector<uint8_t>(std::size_t(10) * 40 * c.channels, 0));
        std::vector<int32_t> types(std::size_t(c.layers), 2), indents(std::size_t(c.layers), 0);
        // One growing layer is enough to widen the result for all of them.
        indents[0] = c.indent;
        Layers layers(types, indents, std::vector<float>(std::size_t(c.layers), 100));
        CRWhiteLayer wl;
        wl.useReader(&src);
        wl.setBandBufferBytes(600);
        ASSERT_TRUE(wl.Init(&layers.param)) << c.name;
        EXPECT_EQ(wl.bandRows(), c.bandRows) << c.name;
        ASSERT_TRUE(wl.Run()) << c.name;
        int next = 0;
        for (auto [first, end] : src.ranges) {
            EXPECT_EQ(first, next) << c.name;
            next = end;
        }
        EXPECT_EQ(next, 40 + 2 * c.indent) << c.name;
    }
}

TEST(WhiteLayerPlugin, CmykTiffThroughPixelSource)
{
    TempDir dir("whitelayer");
    const uint8_t ink[4] = {0, 200, 0, 0};
    ASSERT_TRUE(riptest::writeCmykTiff(dir.file("in.tif"), 10, 6, ink, 1, 255));
    // The plugin is used as a host would use it: functions are looked up by name, and an object
    // made by CreateHandle goes back through FreeHandle before the library is closed.
    void *lib = dlopen((riptest::binDir() + "/RIP/WhiteLayer.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto create = reinterpret_cast<IWhiteLayerApi *(*)()>(dlsym(lib, "CreateHandle"));
    auto release = reinterpret_cast<void (*)(IWhiteLayerApi *)>(dlsym(lib, "FreeHandle"));
    auto diagnostics = reinterpret_cast<void (*)(const char *)>(dlsym(lib, "WhiteLayerSetDiagnosticFolder"));
    ASSERT_TRUE(create && release && diagnostics);

    Layers layers({3, 5}, {1, 0}, {100, 100});
    ripcore::utf8ToUtf16Field(dir.file("in.tif"), layers.param.sourcePath, kRipPathChars);
    ripcore::utf8ToUtf16Field(dir.file("out.tif"), layers.param.resultPath, kRipPathChars);
    const std::string cwdDest = "dest.tif";
    // The current folder may already hold a file of this name, so the check further down compares
    // with this state instead of demanding that there is none.
    bool hadDest = access(cwdDest.c_str(), F_OK) == 0;
    // Off comes first on purpose: the file written with diagnostics on stays in the folder and
    // would make a later run with them off look wrong.
    for (bool diag : {false, true}) {
        diagnostics(diag ? dir.path().c_str() : nullptr);
        IWhiteLayerApi *wl = create();
        ASSERT_TRUE(wl->Init(&layers.param));
        ASSERT_TRUE(wl->Run());
        release(wl);
        EXPECT_EQ(access(dir.file("dest.tif").c_str(), F_OK) == 0, diag);
    }
    EXPECT_EQ(access(cwdDest.c_str(), F_OK) == 0, hadDest); // never into the current folder
    // The setting belongs to the library, not to one object, so it is cleared before the test
    // ends.
    diagnostics(nullptr);

    ripcore::ImageReader out;
    ASSERT_TRUE(out.open(dir.file("out.tif")));
    EXPECT_EQ(out.info().width, 12);
    EXPECT_EQ(out.info().height, 8);
    EXPECT_EQ(out.info().channels, 6);
    EXPECT_EQ(out.info().model, ripcore::ColorModel::Cmyk);
    std::vector<uint8_t> row(out.info().rowBytes());
    // Row 3 of the result is row 2 of the image, as the layer grown by 1 adds one row on top.
    ASSERT_TRUE(out.readRows(row.data(), 3, 4, row.size()));
    EXPECT_EQ(row[1 * 6 + 1], 200); // magenta copied at x = 0 of the image
    EXPECT_EQ(row[1 * 6 + 4], 0);   // white under the ink
    // Column 11 is the right-hand margin, and channel 5 is the second layer.
    EXPECT_EQ(row[11 * 6 + 5], 255); // margin: no white
    dlclose(lib);
}

namespace {

using trelvo::test::fingerprint;

// Pixels of fixed pseudo-random ink in patches: blank patches, full ones
// and mixed ones, so that every rule and every edge has work.
std::vector<uint8_t> variedPixels(int w, int h, int channels, uint64_t seed)
{
    std::vector<uint8_t> px(std::size_t(w) * h * channels);
    // State of a xorshift generator, which would stay at 0 for good if it ever started there; a
    // seed must not equal the constant.
    uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < w; ++c) {
            // Cells of 7 x 5 pixels in four kinds: the cell at (0, 0) is kind 0, the one to its
            // right kind 3, the one below kind 1.
            const int patch = ((c / 7) * 3 + (y / 5) * 5) % 4;
            for (int k = 0; k < channels; ++k) {
                // The state advances for every channel, even in solid patches that ignore it.
                // Changing this or the loop order changes the images and with them the expected
                // fingerprints.
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                const uint8_t noise = uint8_t(x >> 40);
                // The mask leaves only 0, 1, 128 or 129, which puts blank values next to barely
                // inked ones.
                const uint8_t v = patch == 0 ? 0 : patch == 1 ? 255 : patch == 2 ? noise : noise & 0x81;
                px[(std::size_t(y) * w + c) * channels + k] = v;
            }
        }
    return px;
}

} // namespace

TEST(WhiteLayer, LayersOfVariedImagesKeepTheirBytes)
{
    // Fingerprints of the results as the generator wrote them before it was
    // made faster (taken with that code on these images): any change to a
    // layer, a colour channel or a margin changes them.
    struct Case
    {
        const char *name;
        int model, channels;
        bool alpha;
        int width, height;
        std::vector<int32_t> types, indents;
        std::vector<float> densities;
        // Entries that differ only in this size share a fingerprint: the bands must give the same
        // bytes as the whole image.
        std::size_t bufferBytes; // small: the image goes in bands
        uint64_t fingerprint;
    } cases[] = {
        {"CMYK, one layer grown, one shrunk", 3, 4, false, 61, 47, {3, 5}, {3, -2}, {100, 80},
         1 << 20, 0x868f9cb4a7e84f62ull},
        {"CMYK, the same in bands", 3, 4, false, 61, 47, {3, 5}, {3, -2}, {100, 80},
         61 * 7 * 20, 0x868f9cb4a7e84f62ull},
        {"CMYK spot and darkness", 3, 5, false, 40, 33, {1, 4}, {0, 2}, {50, 100}, 1 << 20, 0x1c3ee6d47eefd6dcull},
        {"CMYK with alpha, three layers", 3, 5, true, 40, 33, {2, 3, 5}, {1, -1, 0}, {37.5f, 100, 60},
         1 << 20, 0xb52fa66817d085f7ull},
        {"CMYK with alpha, three layers in bands", 3, 5, true, 40, 33, {2, 3, 5}, {1, -1, 0}, {37.5f, 100, 60},
         44 * 7 * 14, 0xb52fa66817d085f7ull},
        {"RGB under ink grown by 4", 1, 3, false, 35, 30, {3}, {4}, {100}, 1 << 20, 0xb5a07009673e8002ull},
        {"RGB with alpha, four layers in bands", 1, 5, true, 35, 60, {1, 2, 4, 5}, {2, -3, 0, 1}, {100, 50, 70, 25},
         39 * 7 * 22, 0xc6e1e651d5cfd7b9ull},
        {"grey model, spot layer", 0, 4, false, 30, 20, {1}, {1}, {65}, 1 << 20, 0xf6b3e461bc63d5aeull},
        {"RGB shrunk by 6 in bands", 1, 3, false, 50, 70, {3}, {-6}, {100}, 50 * 4 * 30, 0x92b400924048b41cull},
        {"unknown type grown", 3, 4, false, 20, 20, {7}, {2}, {100}, 1 << 20, 0x70fcb4c723274c7aull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The seed depends on the size alone, so entries of equal size and channel count get the
        // same pixels.
        MemorySource src(c.width, c.height, c.model, c.channels, c.alpha,
                         variedPixels(c.width, c.height, c.channels, uint64_t(c.width) * 131 + c.height));
        Layers layers(c.types, c.indents, c.densities);
        ASSERT_TRUE(runOn(src, layers, c.bufferBytes));
        uint64_t h = fingerprint(src.result.data(), src.result.size());
        // The result's description is hashed on top of the pixels, as raw bytes of the struct; a
        // field added to PixelSourceInfo changes every value above.
        h = fingerprint(reinterpret_cast<const uint8_t *>(&src.outInfo), sizeof src.outInfo, h);
        EXPECT_EQ(h, c.fingerprint);
    }
}

TEST(WhiteLayerPlugin, ResultFileKeepsItsBytes)
{
    // The whole road through PixelSource: the TIFF file written, fingerprinted
    // before the generator was made faster (taken with that code).
    TempDir dir("whitelayer");
    // Odd sizes that are no multiple of the 7 x 5 patches, so cells are cut at the right and
    // bottom edges.
    const int w = 301, h = 203;
    const std::vector<uint8_t> px = variedPixels(w, h, 4, 7);
    {
        // The block ends the writer's life before the plugin opens the file.
        ripcore::ImageInfo info;
        info.width = w;
        info.height = h;
        info.channels = 4;
        info.model = ripcore::ColorModel::Cmyk;
        ripcore::TiffWriter writer;
        ASSERT_TRUE(writer.open(dir.file("in.tif"), info));
        ASSERT_TRUE(writer.writeRows(px.data(), h, info.rowBytes()));
        ASSERT_TRUE(writer.finish());
    }
    void *lib = dlopen((riptest::binDir() + "/RIP/WhiteLayer.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto create = reinterpret_cast<IWhiteLayerApi *(*)()>(dlsym(lib, "CreateHandle"));
    auto release = reinterpret_cast<void (*)(IWhiteLayerApi *)>(dlsym(lib, "FreeHandle"));
    ASSERT_TRUE(create && release);
    Layers layers({3, 5}, {3, -2}, {100, 80});
    ripcore::utf8ToUtf16Field(dir.file("in.tif"), layers.param.sourcePath, kRipPathChars);
    ripcore::utf8ToUtf16Field(dir.file("out.tif"), layers.param.resultPath, kRipPathChars);
    IWhiteLayerApi *wl = create();
    ASSERT_TRUE(wl->Init(&layers.param));
    ASSERT_TRUE(wl->Run());
    release(wl);
    const std::string bytes = trelvo::test::readFile(dir.file("out.tif"));
    // The whole file is hashed, so a change in the TIFF's tags or layout fails this test even when
    // the pixels are the same; the size printed on failure helps to tell the two apart.
    const uint64_t print = fingerprint(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    EXPECT_EQ(print, 0xf216ab411e938375ull) << bytes.size() << " bytes";
    dlclose(lib);
}
