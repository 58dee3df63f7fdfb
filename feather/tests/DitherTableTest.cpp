#include "DitherTable.h"
#include "SeedTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace trelvo::feather;

namespace {

using ImageFn = int (*)(unsigned char *, unsigned char *, int, int);
using TintFn = int (*)(unsigned char *, int, int, int);

struct Depth
{
    int bits;
    ImageFn image;
    TintFn tint;
};
const Depth kDepths[] = {{1, TL_GetImageTempateData_1Bit, TL_GetTempateData_1Bit},
                         {2, TL_GetImageTempateData_2Bit, TL_GetTempateData_2Bit},
                         {4, TL_GetImageTempateData_4Bit, TL_GetTempateData_4Bit}};

int stride(int width, int bits)
{
    return ((width * bits + 31) >> 3) & ~3;
}

struct Template
{
    int width, height, bits;
    std::vector<unsigned char> bytes;
    unsigned pixel(int x, int y) const
    {
        const unsigned char b = bytes[size_t(y * stride(width, bits) + x * bits / 8)];
        const int shift = 8 - bits - (x * bits) % 8;
        return (b >> shift) & ((1u << bits) - 1);
    }
    long dots() const
    {
        long n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += pixel(x, y) != 0;
        return n;
    }
};

std::vector<unsigned char> flatImage(int width, int height, unsigned char grey)
{
    return std::vector<unsigned char>(size_t(stride(width, 8) * height), grey);
}

Template dither(const Depth &d, std::vector<unsigned char> &src, int width, int height)
{
    Template t{width, height, d.bits,
               std::vector<unsigned char>(size_t(stride(width, d.bits) * height), 0xA5)};
    EXPECT_EQ(d.image(src.data(), t.bytes.data(), width, height), 1);
    return t;
}

// Brings the process-wide dot parity back to where it was before a call that
// placed the given number of dots (one black pixel places one dot).
void restoreParity(long dots)
{
    if (dots % 2 == 0)
        return;
    unsigned char black[4] = {0, 0, 0, 0};
    unsigned char out[4];
    TL_GetImageTempateData_1Bit(black, out, 1, 1);
}

} // namespace

TEST(FeatherDither, FlatTintCoverageIsLevelShare)
{
    for (const Depth &d : kDepths)
        for (int grey : {1, 30, 60, 127, 200, 250, 253, 254}) {
            const int w = 600, h = 400;
            auto src = flatImage(w, h, uint8_t(grey));
            const Template t = dither(d, src, w, h);
            const double share = double(t.dots()) / (w * h);
            const double level = 10.0 * (255 - grey) / 2550.0;
            EXPECT_NEAR(share, level, 0.002 + level * 0.03) << d.bits << " bits, grey " << grey;
            restoreParity(t.dots());
        }
}

TEST(FeatherDither, WhiteAndBlackWithPadding)
{
    // Odd width: pixel bits of the last byte and the word padding behind them stay 0.
    const int w = 13, h = 3;
    for (const Depth &d : kDepths) {
        auto white = flatImage(w, h, 255);
        const Template tw = dither(d, white, w, h);
        for (unsigned char b : tw.bytes)
            ASSERT_EQ(b, 0);

        auto black = flatImage(w, h, 0);
        const Template tb = dither(d, black, w, h);
        const int bitsPerRow = w * d.bits;
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < stride(w, d.bits); ++i) {
                const int used = std::min(8, std::max(0, bitsPerRow - 8 * i));
                const auto expected = uint8_t((0xFF00 >> used) & 0xFF);
                ASSERT_EQ(tb.bytes[size_t(y * stride(w, d.bits) + i)], expected)
                    << d.bits << " bits, row " << y << " byte " << i;
            }
        restoreParity(tb.dots());
    }
}

TEST(FeatherDither, OnlyFullCodesInDeepTemplates)
{
    for (const Depth &d : {kDepths[1], kDepths[2]}) {
        auto src = flatImage(101, 50, 90);
        const Template t = dither(d, src, 101, 50);
        const unsigned full = (1u << d.bits) - 1;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const unsigned p = t.pixel(x, y);
                ASSERT_TRUE(p == 0 || p == full) << x << "," << y;
            }
        restoreParity(t.dots());
    }
}

TEST(FeatherDither, FirstRowFollowsTheSeedTables)
{
    // Every first-row pixel is seeded, discarding what came from behind: its
    // dot follows from the seed row alone. 300 pixels wrap the seed column.
    const int w = 300;
    for (int grey : {250, 200, 127, 60, 2}) {
        const int level = 10 * (255 - grey);
        const int r = seedRow(level);
        auto src = flatImage(w, 1, uint8_t(grey));
        const Template t = dither(kDepths[0], src, w, 1);
        for (int x = 0; x < w; ++x) {
            const int index = x % 255;
            const bool damped = level >= 1280 && index % 2 == 0 && level > 300;
            const int test = damped ? 3 * level / 5 : level;
            const int feedback = level > 500 ? kSeedFeedback[r][index] : 0;
            const bool dot = test + feedback + kSeedError[r][index] > 0;
            ASSERT_EQ(t.pixel(x, 0) != 0, dot) << "grey " << grey << " x " << x;
        }
        restoreParity(t.dots());
    }
}

TEST(FeatherDither, SmallImageWithoutSeeds)
{
    // Levels 0 and 2550 and a level within 400 of the one above take no seed,
    // so the template follows from the diffusion alone (no damped level here,
    // so the dot parity does not matter):
    //  row 0 (left to right): white no dot; black dot at the row end, which
    //    sends its feedback 1683 and all its error (0) down;
    //  row 1 (right to left): grey 40 dots (2150 + 1683 > 0), passing 714 and
    //    -176 ahead; the white pixel then dots on that feedback (714 - 176 > 0)
    //    and, at the row end, sends all of its error (-2726) down;
    //  row 2: white under it stays empty (1683 - 2726 < 0), and so does its
    //    neighbour (969 - 224 - 1526 < 0).
    const int w = 2, h = 3;
    const unsigned char grey[3][2] = {{255, 0}, {255, 40}, {255, 255}};
    const bool dots[3][2] = {{false, true}, {true, true}, {false, false}};
    for (const Depth &d : kDepths) {
        auto src = flatImage(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                src[size_t(y * stride(w, 8) + x)] = grey[y][x];
        const Template t = dither(d, src, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(t.pixel(x, y) != 0, dots[y][x]) << d.bits << " bits, " << x << "," << y;
        restoreParity(t.dots());
    }
}

TEST(FeatherDither, RowPaddingOfTheSourceIsIgnored)
{
    const int w = 9, h = 6;
    auto a = flatImage(w, h, 140);
    auto b = a;
    for (int y = 0; y < h; ++y)
        for (int x = w; x < stride(w, 8); ++x)
            b[size_t(y * stride(w, 8) + x)] = uint8_t(x * 40);
    const Template ta = dither(kDepths[0], a, w, h);
    restoreParity(ta.dots());
    const Template tb = dither(kDepths[0], b, w, h);
    restoreParity(tb.dots());
    EXPECT_EQ(ta.bytes, tb.bytes);
}

TEST(FeatherDither, DotParityCarriesAcrossCalls)
{
    const int w = 64, h = 64;
    auto src = flatImage(w, h, 60);
    const Template first = dither(kDepths[0], src, w, h);
    restoreParity(first.dots());
    const Template same = dither(kDepths[0], src, w, h);
    EXPECT_EQ(first.bytes, same.bytes);
    // One more dot before the call: the damp flags follow the other dots.
    restoreParity(same.dots() + 1);
    const Template other = dither(kDepths[0], src, w, h);
    EXPECT_NE(first.bytes, other.bytes);
    restoreParity(other.dots() + 1);
}

TEST(FeatherDither, TintLevelMapsToGrey)
{
    // The tint is the grey low8(trunc(level * 2.55f)), dithered as an image.
    struct Case { int level; int grey; };
    for (const Case &c : {Case{0, 0}, Case{50, 127}, Case{100, 254}, Case{101, 1}, Case{-1, 254}})
        for (const Depth &d : kDepths) {
            const int w = 70, h = 20;
            auto src = flatImage(w, h, uint8_t(c.grey));
            const Template expected = dither(d, src, w, h);
            restoreParity(expected.dots());
            std::vector<unsigned char> out(size_t(stride(w, d.bits) * h), 0x5A);
            ASSERT_EQ(d.tint(out.data(), w, h, c.level), 1);
            EXPECT_EQ(out, expected.bytes) << "level " << c.level << ", " << d.bits << " bits";
            Template t{w, h, d.bits, out};
            restoreParity(t.dots());
        }
}

TEST(FeatherDither, RefusedAndEmptyCalls)
{
    unsigned char src[16] = {};
    unsigned char dst[16];
    for (const Depth &d : kDepths) {
        std::fill(std::begin(dst), std::end(dst), 0x77);
        EXPECT_EQ(d.image(nullptr, dst, 2, 2), 0);
        EXPECT_EQ(d.image(src, nullptr, 2, 2), 0);
        EXPECT_EQ(d.tint(nullptr, 2, 2, 50), 0);
        EXPECT_EQ(d.image(src, dst, -4, 2), 0);
        EXPECT_EQ(d.tint(dst, 2, -1, 50), 0);
        EXPECT_EQ(d.image(src, dst, 0, 3), 1);
        EXPECT_EQ(d.image(src, dst, 3, 0), 1);
        EXPECT_EQ(d.tint(dst, 0, 0, 50), 1);
        for (unsigned char b : dst)
            EXPECT_EQ(b, 0x77);
    }
}
