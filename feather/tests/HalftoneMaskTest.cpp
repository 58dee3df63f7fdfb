/*
 * Checks how the halftone requests of CPrintEclosion reach the mask library, and how the planes
 * held there are woven into head and tail rows. A test chooses planes with usePlanes(), reads them
 * directly through currentPlanes() and works out from them the rows that GetHalftoneMask() has to
 * deliver. The planes are reached through free functions and so do not belong to the fixture's
 * object; the fixture tests therefore set their own parameters first and end with
 * HalftoneSim_Reset(). One test calls HalftoneMaskBuilder::interleave() directly on a hand-made
 * plane.
 */
#include "FeatherEclosion.h"
#include "EclosionImageWriter.h"
#include "HalftoneMaskBuilder.h"
#include "HalftoneSim.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Bytes of one output row. It holds 8 plane slots of 136 bytes, 4 of 272 or 2 of 544, each time
// 1088 bytes, which is 4352 pixels at two bits.
constexpr size_t kRow = 1088;

// The planes as the library reports them. Only pointers are kept and no plane bytes are copied;
// entries from count on stay null.
struct Planes
{
    int lineBytes = 0;
    int rows = 0;
    int count = 0;
    const uint8_t *data[8] = {};
};

Planes currentPlanes()
{
    Planes p;
    int width = 0, level = 0, bitCode = 0;
    GetMaskInfo(width, level, p.lineBytes, p.rows, p.count, bitCode);
    // The second bound keeps the loop inside data[8] whatever count is reported.
    for (int i = 0; i < p.count && i < 8; ++i)
        p.data[i] = GetMaskData(i, 0);
    return p;
}

// Selects the stand-in's planes of the given row length.
void usePlanes(CPrintEclosion &e, int lineBytes)
{
    // The kind decides the row length: 4 gives 136 bytes, 1 gives 544 and 3 gives 272. Type 2 is
    // used because it passes the level on unchanged, as the parameter test shows for 30 and 120.
    const int kind = lineBytes == 136 ? 4 : (lineBytes == 544 ? 1 : 3);
    e.SetHalftoneMaskParam(0, 2, 5, 50, 3, kind, 7);
}

} // namespace

TEST_F(FeatherEclosion, HalftoneParametersReachTheLibrary)
{
    // type, level, param1, kind -> level passed, param1 passed, bit code
    struct Case { int type, level, param1, kind; int level2, param1b, code; };
    // Types 1 and 4 cap level 120 at 99, while type 2 lets it through. Type 1 also turns param1 10
    // into 12 at levels 80 and 120, but not at 50. The bit code follows the kind: 4 gives 2, 1
    // gives 8 and 3 gives 4.
    for (const Case &c : {Case{1, 50, 10, 4, 50, 10, 2}, Case{1, 80, 10, 4, 80, 12, 2},
                          Case{1, 120, 10, 4, 99, 12, 2}, Case{4, 120, 10, 4, 99, 10, 2},
                          Case{2, 120, 10, 4, 120, 10, 2}, Case{2, 30, 10, 1, 30, 10, 8},
                          Case{2, 30, 10, 3, 30, 10, 4}}) {
        // The arguments 9 and 44 must come back at indexes 8 and 3 of the library's list; 77 does
        // not appear in it.
        ASSERT_TRUE(eclosion.SetHalftoneMaskParam(77, c.type, 9, c.level, c.param1, c.kind, 44));
        int got[12];
        HalftoneSim_LastParams(got);
        const std::array<int, 12> expected{c.param1b, 1, c.kind, 44, c.code, 2, 1, c.level2,
                                           9, 1, 100, 0};
        EXPECT_EQ(std::vector<int>(got, got + 12), std::vector<int>(expected.begin(), expected.end()))
            << "type " << c.type << " level " << c.level << " kind " << c.kind;
    }
    int v[6];
    // The values checked here come from the last case of the loop: level 30 and kind 3, whose rows
    // are 272 bytes long.
    ASSERT_TRUE(eclosion.GetHalftoneMaskInfo(v[0], v[1], v[2], v[3], v[4], v[5]));
    EXPECT_EQ(v[1], 30); // the level the planes were made for
    EXPECT_EQ(v[2], 272);
    HalftoneSim_Reset();
}

// With 136-byte planes no pixels are split, only the row order changes. Output row 2 * j + k takes
// source row j + 3 * k, so two blocks of three rows give the order 0, 3, 1, 4, 2, 5, with all
// eight planes side by side in each output row.
TEST_F(FeatherEclosion, HalftoneBlocksInterleave)
{
    usePlanes(eclosion, 136);
    const Planes planes = currentPlanes();
    ASSERT_EQ(planes.lineBytes, 136);
    std::vector<uint8_t> head(6 * kRow, 0x99), tail(6 * kRow, 0x99);
    ASSERT_TRUE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 136, 2, 0, 0, 3, 0));
    const int sourceRow[6] = {0, 3, 1, 4, 2, 5};
    for (int o = 0; o < 6; ++o)
        for (int p = 0; p < 8; ++p)
            ASSERT_TRUE(std::equal(planes.data[p] + sourceRow[o] * 136,
                                   planes.data[p] + sourceRow[o] * 136 + 136,
                                   head.begin() + o * kRow + p * 136))
                << "row " << o << " plane " << p;
    for (size_t k = 0; k < head.size(); ++k)
        ASSERT_EQ(uint8_t(~head[k]), tail[k]);

    // Asked for, the three diagnostic images are 4352 pixels by the 6 rows.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("images/keep"), ""));
    // The folder is a static setting and not part of the object, so it is changed back right after
    // the one call that should write images.
    trelvo::feather::EclosionImageWriter::setFolder(dir.file("images"));
    ASSERT_TRUE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 136, 2, 0, 0, 3, 0));
    trelvo::feather::EclosionImageWriter::setFolder("");
    for (const char *name : {"pHeadHalftoneBuf.bmp", "pHeadHalftonePassBuf.bmp",
                             "pTailHalftonePassBuf.bmp"})
        EXPECT_EQ(trelvo::test::readFile(dir.file(std::string("images/") + name)).size(),
                  1078u + 4352 * 6)
            << name;
    HalftoneSim_Reset();
}

TEST_F(FeatherEclosion, HalftonePixelsSplitByColumnPhase)
{
    struct Case { int lineBytes; int blockCount; int blockRows; int start; };
    for (const Case &c : {Case{272, 3, 2, 0}, Case{544, 2, 2, 5}}) {
        usePlanes(eclosion, c.lineBytes);
        const Planes planes = currentPlanes();
        ASSERT_EQ(planes.lineBytes, c.lineBytes);
        // 272 bytes give 2 parts and 4 planes, 544 bytes give 4 parts and 2 planes. Parts times
        // planes is 8 either way, which fills the output row.
        const int parts = c.lineBytes / 136;
        const int count = 8 / parts;
        const int R = c.blockCount * c.blockRows;
        std::vector<uint8_t> head(size_t(R) * kRow), tail(size_t(R) * kRow);
        ASSERT_TRUE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, c.lineBytes,
                                             c.blockCount, 0, 0, c.blockRows, c.start));
        for (int j = 0; j < c.blockRows; ++j)
            for (int k = 0; k < c.blockCount; ++k) {
                const int o = c.blockCount * j + k;
                // With two blocks of two rows and start 5, output rows 0 to 3 read source rows 5,
                // 7, 6 and 8.
                const int s = j + c.blockRows * k + c.start;
                for (int p = 0; p < count; ++p) {
                    const uint8_t *src = planes.data[p] + s * c.lineBytes;
                    // For 272 bytes, pixel 5 of part 1 is source pixel 5 * 2 + 1 = 11. The step of
                    // 5 shares no factor with the four pixels of a byte, so all bit positions get
                    // compared.
                    const uint8_t *slot = head.data() + o * kRow + p * c.lineBytes;
                    // Pixel n of part q is source pixel n * parts + q.
                    for (int q = 0; q < parts; ++q)
                        for (int n = 0; n < 544; n += 5)
                            ASSERT_EQ(packedPixel(slot + 136 * q, n, 2),
                                      packedPixel(src, n * parts + q, 2))
                                << c.lineBytes << " row " << o << " plane " << p << " part " << q;
                }
            }
        for (size_t k = 0; k < head.size(); ++k)
            ASSERT_EQ(uint8_t(~head[k]), tail[k]);
    }
    HalftoneSim_Reset();
}

// Calls the builder on a single 272-byte row, so no library planes are involved. Source pixel 0
// opens the first half and pixel 1 the second, which begins at byte 136.
TEST(FeatherHalftoneSplit, SplitBytesOfOneRow)
{
    // From the bytes C0 00 (pixels 3 0 0 0 | 0 0 0 0): first half C0, second half 00;
    // from 30 00: first half 00, second half C0.
    struct Case { uint8_t first; uint8_t even; uint8_t odd; };
    for (const Case &c : {Case{0xC0, 0xC0, 0x00}, Case{0x30, 0x00, 0xC0}}) {
        std::vector<uint8_t> plane(272, 0);
        plane[0] = c.first;
        const uint8_t *planes[4] = {plane.data(), plane.data(), plane.data(), plane.data()};
        std::vector<uint8_t> head(kRow, 0x11);
        trelvo::feather::HalftoneMaskBuilder::interleave(head.data(), planes, 272, 1, 1, 0);
        EXPECT_EQ(head[0], c.even);
        EXPECT_EQ(head[136], c.odd);
    }
}

TEST_F(FeatherEclosion, HalftoneRequestsBeyondThePlanesAreRefused)
{
    usePlanes(eclosion, 136);
    const Planes planes = currentPlanes();
    // The 0x5A filling shows whether a refused call wrote to the head. Two blocks of two rows need
    // four source rows: from rows - 3 the last one would lie one past the plane, from rows - 4 it
    // is exactly the last row.
    std::vector<uint8_t> head(4 * kRow, 0x5A), tail(4 * kRow, 0x5A);
    // start + rows past the plane, a row length that overruns the output row,
    // negative counts and missing buffers.
    EXPECT_FALSE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 136, 2, 0, 0, 2,
                                          planes.rows - 3));
    EXPECT_FALSE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 300, 1, 0, 0, 1, 0));
    EXPECT_FALSE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 136, -1, 0, 0, 1, 0));
    EXPECT_FALSE(eclosion.GetHalftoneMask(nullptr, tail.data(), 0, 136, 1, 0, 0, 1, 0));
    EXPECT_TRUE(std::all_of(head.begin(), head.end(), [](uint8_t b) { return b == 0x5A; }));
    // The last rows that fit are accepted.
    EXPECT_TRUE(eclosion.GetHalftoneMask(head.data(), tail.data(), 0, 136, 2, 0, 0, 2,
                                         planes.rows - 4));
    // Another row length up to 272 bytes: the raw copy is the mask.
    std::vector<uint8_t> raw(2 * kRow, 0x5A), rawTail(2 * kRow);
    // Here start 3 is a shift of 3 bytes, not of rows: the second output row reads each plane from
    // byte 200 + 3 on. Pixels are not split by column.
    ASSERT_TRUE(eclosion.GetHalftoneMask(raw.data(), rawTail.data(), 0, 200, 1, 0, 0, 2, 3));
    for (int j = 0; j < 2; ++j)
        for (int p = 0; p < 4; ++p)
            ASSERT_TRUE(std::equal(planes.data[p] + 200 * j + 3, planes.data[p] + 200 * j + 203,
                                   raw.begin() + j * kRow + p * 200));
    EXPECT_EQ(raw[800], 0x5A); // behind the four plane slots: untouched
    HalftoneSim_Reset();
}
