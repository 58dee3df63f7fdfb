/*
 * Tests the feathering masks end to end: a test writes a small 8-bit picture as the template file,
 * asks the fixture's CPrintEclosion for masks and compares the head and tail buffers with rows it
 * works out itself. Many buffers are filled with a marker byte first, so that untouched, solid and
 * dithered rows can be told apart. The dither functions carry a dot parity from call to call, so
 * exact comparisons rest on pure black and white templates. Other tests cover the exported create
 * and delete functions, the diagnostic images, the test pattern and the saved data files.
 */
#include "DitherTable.h"
#include "FeatherEclosion.h"
#include "EclosionImageWriter.h"
#include "EclosionTestPattern.h"
#include "PrintEclosionVirtual.h"

#include <gtest/gtest.h>

#include <fstream>

using trelvo::feather::EclosionImageWriter;
using trelvo::feather::EclosionTestPattern;

namespace {

// Rows in each pass mask, whatever feather height is asked for. The buffers must have room for all
// of them.
constexpr int kPassRows = 96;

// Checks the half-open range from..to; an empty range counts as a match.
bool allBytes(const std::vector<uint8_t> &v, size_t from, size_t to, uint8_t value)
{
    for (size_t i = from; i < to; ++i)
        if (v[i] != value)
            return false;
    return true;
}

// Opening at the end makes the read position the file size. -1 stands for a file that cannot be
// opened, which the image tests use as "not written".
long fileSize(const std::string &path)
{
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? long(f.tellg()) : -1;
}

} // namespace

// Creating hands out a new object each time, and deleting acts on the newest one. The second
// delete also returns true, yet the first object still belongs to the caller, who has to free it.
TEST(FeatherPassBlend, ExportsCreateAndDelete)
{
    CPrintEclosionVirtual *a = nullptr;
    CPrintEclosionVirtual *b = nullptr;
    ASSERT_TRUE(CreateObject_PRINTECLOSIONVIRTUAL(&a));
    ASSERT_TRUE(CreateObject_PRINTECLOSIONVIRTUAL(&b));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Values before a mask has been made: 512 pixels at two bits are 128 bytes.
    EXPECT_EQ(b->GetMaskBytesPerRow(), 128);
    EXPECT_EQ(b->GetMaskWidth(), 512);
    EXPECT_TRUE(DeleteObject_PRINTECLOSIONVIRTUAL()); // the newest one
    EXPECT_TRUE(DeleteObject_PRINTECLOSIONVIRTUAL());
    delete a; // the first object is not the library's current one any more
}

TEST_F(FeatherEclosion, PassMasksPerHeight)
{
    // Stored row 0 white, every other row black, so each dithered row is exact.
    writeTemplate(64, 96, [](int, int y) { return uint8_t(y == 0 ? 255 : 0); });
    // The smallest height, half the mask, the full mask and one row too many.
    const unsigned heights[] = {1, 48, 96, 97};
    // 512 pixels at one bit each.
    const size_t L = 64;
    std::vector<std::vector<uint8_t>> heads(4, std::vector<uint8_t>(kPassRows * L, 0x11));
    // A copy, so heads and tails have separate buffers, all starting as 0x11.
    std::vector<std::vector<uint8_t>> tails = heads;
    uint8_t *h[4], *t[4];
    for (int i = 0; i < 4; ++i) {
        h[i] = heads[size_t(i)].data();
        t[i] = tails[size_t(i)].data();
    }
    ASSERT_TRUE(eclosion.GetPassEclosionMasks(4, heights, 1, h, t));
    // The row length follows the bit count of the last request and is now 64 bytes instead of 128.
    EXPECT_EQ(eclosion.GetMaskBytesPerRow(), 64);
    EXPECT_EQ(eclosion.GetMaskWidth(), 512);

    // Height 1: the first stored row (white) heads the mask; its complement
    // (solid) ends the tail.
    EXPECT_TRUE(allBytes(heads[0], 0, L, 0x00));
    EXPECT_TRUE(allBytes(heads[0], L, kPassRows * L, 0xFF));
    EXPECT_TRUE(allBytes(tails[0], 0, kPassRows * L, 0xFF));
    // Height 48: rows 0..47 dithered, the tail's rows 48..95 their complement.
    for (size_t k = 0; k < 48 * L; ++k)
        ASSERT_EQ(uint8_t(~heads[1][k]), tails[1][48 * L + k]) << k;
    // The head is feathered from its first row and the tail up to its last; the remaining rows of
    // both stay solid.
    EXPECT_TRUE(allBytes(heads[1], 48 * L, kPassRows * L, 0xFF));
    EXPECT_TRUE(allBytes(tails[1], 0, 48 * L, 0xFF));
    // Height 96: the template row for row, white row 0 then black.
    EXPECT_TRUE(allBytes(heads[2], 0, L, 0x00));
    EXPECT_TRUE(allBytes(heads[2], L, kPassRows * L, 0xFF));
    EXPECT_TRUE(allBytes(tails[2], 0, L, 0xFF));
    EXPECT_TRUE(allBytes(tails[2], L, kPassRows * L, 0x00));
    // Height 97 is beyond the mask: left solid.
    EXPECT_TRUE(allBytes(heads[3], 0, kPassRows * L, 0xFF));
    EXPECT_TRUE(allBytes(tails[3], 0, kPassRows * L, 0xFF));
}

// The template measures 100 by 40 and the feathered part 512 pixels by 30 rows, so it has to be
// resampled both ways. Its greys vary, so the test checks the relation between head and tail
// rather than exact dots.
TEST_F(FeatherEclosion, PassMasksAtTwoBitsAndOtherDepths)
{
    writeTemplate(100, 40, [](int x, int y) { return uint8_t((x * 3 + y * 7) % 256); });
    const unsigned heights[] = {30};
    std::vector<uint8_t> head(kPassRows * 128, 0), tail(kPassRows * 128, 0);
    uint8_t *h = head.data(), *t = tail.data();
    ASSERT_TRUE(eclosion.GetPassEclosionMasks(1, heights, 2, &h, &t));
    EXPECT_EQ(eclosion.GetMaskBytesPerRow(), 128);
    // The tail's feathered part starts at row 96 - 30 = 66.
    for (size_t k = 0; k < 30 * 128; ++k)
        ASSERT_EQ(uint8_t(~head[k]), tail[66 * 128 + k]);
    // Looks at the first pixel of each byte: the dither sets both bits of a pixel or neither, so 1
    // and 2 must not occur.
    for (size_t k = 0; k < 30 * 128; ++k)
        ASSERT_TRUE(packedPixel(&head[k], 0, 2) == 0 || packedPixel(&head[k], 0, 2) == 3);

    // No feathering at bit count 0: solid masks. Deeper pixels would overrun
    // the host's rows: refused.
    ASSERT_TRUE(eclosion.GetPassEclosionMasks(1, heights, 0, &h, &t));
    // Three bits would take 512 * 3 / 8 = 192 bytes a row, where the buffers have 128.
    EXPECT_FALSE(eclosion.GetPassEclosionMasks(1, heights, 3, &h, &t));
    EXPECT_FALSE(eclosion.GetPassEclosionMasks(1, nullptr, 1, &h, &t));
}

// No template is written here. Height 0 needs none and gets solid masks; height 5 is the first to
// need it, and the call stops there. The full-width masks leave their buffers alone when the
// template is missing.
TEST_F(FeatherEclosion, MissingTemplate)
{
    const unsigned heights[] = {0, 5, 7};
    std::vector<std::vector<uint8_t>> bufs(6, std::vector<uint8_t>(kPassRows * 64, 0x22));
    uint8_t *h[3] = {bufs[0].data(), bufs[1].data(), bufs[2].data()};
    uint8_t *t[3] = {bufs[3].data(), bufs[4].data(), bufs[5].data()};
    EXPECT_FALSE(eclosion.GetPassEclosionMasks(3, heights, 1, h, t));
    EXPECT_TRUE(allBytes(bufs[0], 0, bufs[0].size(), 0xFF)); // earlier index done
    EXPECT_TRUE(allBytes(bufs[1], 0, bufs[1].size(), 0xFF)); // failing index solid
    EXPECT_TRUE(allBytes(bufs[2], 0, bufs[2].size(), 0x22)); // later index untouched

    std::vector<uint8_t> head(10 * 512, 0x33), tail(10 * 512, 0x33);
    EXPECT_FALSE(eclosion.GetEclosionMask(1, head.data(), tail.data(), 10, false));
    EXPECT_FALSE(eclosion.GetEclosionMaskAuto(1, head.data(), tail.data(), 10, false));
    // Five rows of 1024 bytes at two bits take the same 5120 bytes as ten rows of 512 at one bit.
    EXPECT_FALSE(eclosion.GetEclosionMaskPercent(2, head.data(), tail.data(), 5, 10));
    EXPECT_TRUE(allBytes(head, 0, head.size(), 0x33));
    EXPECT_TRUE(allBytes(tail, 0, tail.size(), 0x33));
    // Other bit counts touch nothing and succeed.
    EXPECT_TRUE(eclosion.GetEclosionMask(3, head.data(), tail.data(), 10, false));
}

// The margin is a truncated share of the rows that shrinks as the rows grow, so it drops at 75,
// 150 and 600. The expected values fit 74 * 0.10 = 7, 75 * 0.08 = 6, 149 * 0.08 = 11, 150 * 0.06 =
// 9, 599 * 0.04 = 23 and 600 * 0.02 = 12. Five rows give 1, not 0.
TEST(FeatherPassBlend, AutoMargins)
{
    struct Case { unsigned rows, margin; };
    for (const Case &c : {Case{5, 1}, Case{10, 1}, Case{74, 7}, Case{75, 6}, Case{100, 8},
                          Case{149, 11}, Case{150, 9}, Case{599, 23}, Case{600, 12}})
        EXPECT_EQ(CPrintEclosion::autoMargin(c.rows), c.margin) << c.rows;
}

// The picture is stretched to the mask's rows plus a margin at both ends, and the margins are then
// cut off. If exactly they go, only black rows remain, which makes the head solid and the tail
// empty.
TEST_F(FeatherEclosion, WideMasksDropTheMargins)
{
    // The template has as many rows as the stretched picture: rows inside the
    // margins are black, the margins white, so a wrong margin shows as empty rows.
    struct Case { int slot; unsigned rows; unsigned percent; int stretched; int margin; };
    // The slot picks the method: 2 has no margin, 3 the automatic one and 4 a percentage. For 100
    // rows the automatic margin is 8, so 100 + 2 * 8 = 116. At 0 percent one row still goes at
    // each end, hence 102.
    for (const Case &c : {Case{2, 50, 0, 50, 0}, Case{3, 100, 0, 116, 8},
                          Case{4, 100, 5, 110, 5}, Case{4, 100, 0, 102, 1}}) {
        writeTemplate(100, c.stretched, [&](int, int y) {
            return uint8_t(y >= c.margin && y < c.stretched - c.margin ? 0 : 255);
        });
        std::vector<uint8_t> head(c.rows * 512, 0x44), tail(c.rows * 512, 0x44);
        bool ok = false;
        if (c.slot == 2)
            ok = eclosion.GetEclosionMask(1, head.data(), tail.data(), c.rows, false);
        else if (c.slot == 3)
            ok = eclosion.GetEclosionMaskAuto(1, head.data(), tail.data(), c.rows, false);
        else
            ok = eclosion.GetEclosionMaskPercent(1, head.data(), tail.data(), c.rows, c.percent);
        ASSERT_TRUE(ok) << "slot " << c.slot;
        EXPECT_TRUE(allBytes(head, 0, head.size(), 0xFF)) << "slot " << c.slot;
        EXPECT_TRUE(allBytes(tail, 0, tail.size(), 0x00)) << "slot " << c.slot;
    }
}

// Uses a template whose size fits neither the 4096 pixels nor the rows, so the picture is
// resampled, and checks all four mixes of bit count and width flag.
TEST_F(FeatherEclosion, HeadAndTailComplementEachOther)
{
    writeTemplate(333, 77, [](int x, int y) { return uint8_t((x + 2 * y) % 256); });
    for (int bits : {1, 2})
        for (bool doubleWidth : {false, true}) {
            // 512 bytes a row at one bit, 1024 at two.
            const size_t L = size_t(4096 * bits / 8);
            std::vector<uint8_t> head(60 * L), tail(60 * L);
            ASSERT_TRUE(eclosion.GetEclosionMaskAuto(bits, head.data(), tail.data(), 60,
                                                     doubleWidth));
            for (size_t k = 0; k < head.size(); ++k)
                ASSERT_EQ(uint8_t(head[k] ^ tail[k]), 0xFF) << bits << " bits, byte " << k;
        }
}

TEST_F(FeatherEclosion, DoubleWidthRepeatsPixels)
{
    // A black and white picture dithers the same whatever the dot parity.
    auto grey = [](int x, int y) { return uint8_t((x + y) % 7 < 3 ? 0 : 255); };
    // The template already has the size of the mask, so no resampling takes place and dithering
    // the same picture directly gives the expected bytes.
    writeTemplate(4096, 8, grey);
    const size_t L = 1024;
    std::vector<uint8_t> picture(4096 * 8), expected(8 * L);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4096; ++x)
            picture[size_t(y * 4096 + x)] = grey(x, y);
    ASSERT_EQ(TL_GetImageTempateData_2Bit(picture.data(), expected.data(), 4096, 8), 1);

    std::vector<uint8_t> plain(8 * L), doubled(8 * L), tail(8 * L);
    ASSERT_TRUE(eclosion.GetEclosionMask(2, plain.data(), tail.data(), 8, false));
    ASSERT_TRUE(eclosion.GetEclosionMask(2, doubled.data(), tail.data(), 8, true));
    EXPECT_EQ(plain, expected);
    // With the flag, pixels x and x + 1 of an even x both show plain pixel x / 2: pixels 6 and 7
    // repeat pixel 3. The left 2048 pixels of the plain row thus fill the whole row.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4096; ++x)
            ASSERT_EQ(packedPixel(&doubled[y * L], x, 2), packedPixel(&plain[y * L], x / 2, 2))
                << x;
    // At one bit per pixel the flag changes nothing.
    std::vector<uint8_t> a(8 * 512), b(8 * 512), t1(8 * 512);
    ASSERT_TRUE(eclosion.GetEclosionMask(1, a.data(), t1.data(), 8, false));
    ASSERT_TRUE(eclosion.GetEclosionMask(1, b.data(), t1.data(), 8, true));
    EXPECT_EQ(a, b);
}

TEST_F(FeatherEclosion, PaddedTemplateRowsDoNotShear)
{
    // Rows of 1000 bytes need no padding, while rows of 1001 are stored in 1004 bytes.
    for (int width : {1000, 1001}) {
        // Vertical black and white stripes; a wrong row length would slant them.
        auto grey = [](int x) { return uint8_t(x / 10 % 2 ? 255 : 0); };
        writeTemplate(width, 30, [&](int x, int) { return grey(x); });
        // Rebuilds the resampling: column j takes template column j * (width - 1) / 4095, cut to a
        // whole number. For width 1001, j = 40 reads column 9, still black, and j = 41 reads
        // column 10, the first white one. No greys are blended, so the picture stays pure black
        // and white.
        std::vector<uint8_t> picture(4096 * 30), expected(30 * 512);
        for (int y = 0; y < 30; ++y)
            for (int j = 0; j < 4096; ++j)
                picture[size_t(y * 4096 + j)] = grey(int(j * (double(width - 1) / 4095)));
        ASSERT_EQ(TL_GetImageTempateData_1Bit(picture.data(), expected.data(), 4096, 30), 1);
        std::vector<uint8_t> head(30 * 512), tail(30 * 512);
        ASSERT_TRUE(eclosion.GetEclosionMask(1, head.data(), tail.data(), 30, false));
        EXPECT_EQ(head, expected) << "width " << width;
    }
}

TEST_F(FeatherEclosion, BadTemplatesAndSizesAreRefused)
{
    std::vector<uint8_t> head(4 * 1024, 0x55), tail(4 * 1024, 0x55);
    // A 24-bit picture would be read one byte per pixel past its rows.
    writeTemplate(16, 4, [](int, int) { return uint8_t(0); });
    std::string bytes = trelvo::test::readFile(dir.file("SpecialPRN/SpecialPRN.prn"));
    // Byte 28 of a BMP file is the low byte of the bits per pixel; bytes 22 to 25 hold the height.
    bytes[28] = 24;
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SpecialPRN.prn"), bytes));
    EXPECT_FALSE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 4, false));
    // Zero height.
    bytes[28] = 8;
    bytes[22] = bytes[23] = bytes[24] = bytes[25] = 0;
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SpecialPRN.prn"), bytes));
    EXPECT_FALSE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 4, false));
    // Zero rows or no buffers.
    writeTemplate(16, 4, [](int, int) { return uint8_t(0); });
    EXPECT_FALSE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 0, false));
    EXPECT_FALSE(eclosion.GetEclosionMask(2, nullptr, tail.data(), 4, false));
    EXPECT_TRUE(allBytes(head, 0, head.size(), 0x55));
    // A short pixel block reads as black (0): still a mask.
    bytes = trelvo::test::readFile(dir.file("SpecialPRN/SpecialPRN.prn"));
    // Keeps the 1078 bytes before the pixels and just 2 of the 64 pixel bytes.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SpecialPRN.prn"), bytes.substr(0, 1080)));
    EXPECT_TRUE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 4, false));
}

// Requests the same mask with images off, with a folder that does not exist, and with the folder
// present. Only the last may leave files, and the mask call succeeds in all three.
TEST_F(FeatherEclosion, DiagnosticImagesOnlyWhenAsked)
{
    writeTemplate(64, 64, [](int x, int y) { return uint8_t(x * y % 256); });
    std::vector<uint8_t> head(90 * 1024), tail(90 * 1024);
    const std::string images = dir.file("images");

    EclosionImageWriter::setFolder("");
    ASSERT_TRUE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 90, false));
    EXPECT_EQ(fileSize(images + "/pHeadBuf.bmp"), -1);

    // A folder that does not exist: nothing written, same result.
    EclosionImageWriter::setFolder(images);
    ASSERT_TRUE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 90, false));
    EXPECT_EQ(fileSize(images + "/pHeadBuf.bmp"), -1);

    // Writing this small file brings the folder into being; the image writer does not create it.
    ASSERT_TRUE(trelvo::test::writeFile(images + "/keep", ""));
    ASSERT_TRUE(eclosion.GetEclosionMask(2, head.data(), tail.data(), 90, false));
    // 1078 bytes before the pixels plus 90 rows of 4096 one-byte pixels.
    EXPECT_EQ(fileSize(images + "/pHeadBuf.bmp"), 369718);
    EXPECT_EQ(fileSize(images + "/pTailBuf.bmp"), 369718);
    // Pixel bytes are the 2-bit values times 85, row 0 first.
    const std::string bmp = trelvo::test::readFile(images + "/pHeadBuf.bmp");
    // The step of 97 is odd, so the samples fall on all four pixel positions within a byte. Value
    // 3 becomes 255.
    for (int x = 0; x < 4096; x += 97)
        ASSERT_EQ(uint8_t(bmp[size_t(1078 + x)]), packedPixel(head.data(), x, 2) * 85) << x;
    EXPECT_EQ(uint8_t(bmp[54]), 255); // palette entry 0 is white
    EclosionImageWriter::setFolder("");
}

// Checks the table choice and the dot step for each row, then some drawn bytes, and finally the
// way of the pattern into the diagnostic image.
TEST_F(FeatherEclosion, TestPatternRanges)
{
    // 100 rows: rows 0-2 table 1, 3-7 table 2, 8-13 table 3, 14-22 table 4, then nothing.
    const int ranges[23] = {1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3,
                            4, 4, 4, 4, 4, 4, 4, 4, 4};
    // Rows of tables 1 and 2 have no step. In table 3 and again in table 4 the step starts high
    // and falls row by row, from 250 in row 14 to 2 in row 19.
    const int steps[23] = {0, 0, 0, 0, 0, 0, 0, 0, 23, 8, 5, 4, 3, 2,
                           250, 12, 6, 4, 3, 2, 2, 2, 2};
    for (int d = 0; d < 23; ++d) {
        EXPECT_EQ(EclosionTestPattern::rangeOfRow(d, 100), ranges[d]) << d;
        EXPECT_EQ(EclosionTestPattern::dotStep(d, 100), steps[d]) << d;
    }
    for (int d = 23; d < 100; ++d)
        EXPECT_EQ(EclosionTestPattern::rangeOfRow(d, 100), 0) << d;

    // The 0x66 filling shows that draw() also writes the rows without a table, which must come out
    // as zeros.
    std::vector<uint8_t> pattern(100 * 1024, 0x66);
    EclosionTestPattern::draw(pattern.data(), 1024, 100);
    const uint8_t row0[10] = {0x00, 0x00, 0xC0, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(row0, row0 + 10, pattern.begin()));
    const uint8_t row3[6] = {0x03, 0x00, 0x0C, 0x00, 0x03, 0x00};
    EXPECT_TRUE(std::equal(row3, row3 + 6, pattern.begin() + 3 * 1024));
    // Row 14 (even, step 250): table 4 row 0 from start index entry 7 (= 1);
    // the first C0 within the step (byte 4) becomes CC.
    const uint8_t row14[9] = {0xCC, 0x0C, 0x0C, 0xCC, 0xCC, 0xCC, 0x0C, 0xCC, 0xC0};
    EXPECT_TRUE(std::equal(row14, row14 + 9, pattern.begin() + 14 * 1024));
    EXPECT_TRUE(allBytes(pattern, 23 * 1024, pattern.size(), 0x00));

    // The pattern reaches only the diagnostic image.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("images/keep"), ""));
    EclosionImageWriter::setFolder(dir.file("images"));
    // Null head and tail buffers are accepted, since the pattern goes to the image alone.
    EXPECT_TRUE(eclosion.MakeTestPattern(2, nullptr, nullptr, 100));
    EclosionImageWriter::setFolder("");
    const std::string bmp = trelvo::test::readFile(dir.file("images/pHeadBuf.bmp"));
    ASSERT_EQ(bmp.size(), 1078u + 4096 * 100);
    // Compares the first 40 pixels of row 3, which are 10 packed bytes, with the pattern drawn
    // above.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(uint8_t(bmp[size_t(1078 + 3 * 4096 + x)]), packedPixel(&pattern[3 * 1024], x, 2) * 85)
            << x;
    EXPECT_FALSE(eclosion.MakeTestPattern(-1, nullptr, nullptr, 100));
}

// Selector 1 loads SaveInkHaze_1.prn of 2097152 bytes; 0 and 2 both load SaveInkHaze_2.prn of
// 4194304 bytes. The rest of the buffer is cleared on each load, and a missing file clears all of
// it and returns false.
TEST_F(FeatherEclosion, SavedDataFiles)
{
    std::vector<uint8_t> buffer(CPrintEclosion::kSavedDataBytes, 0x77);
    EXPECT_FALSE(eclosion.LoadSpecialPrnFile(1, buffer.data()));
    EXPECT_TRUE(allBytes(buffer, 0, buffer.size(), 0));

    // The two files follow different byte patterns, so loading the wrong one or shifting the data
    // would show.
    std::string one(2097152, '\0'), two(4194304, '\0');
    for (size_t i = 0; i < two.size(); ++i) {
        two[i] = char(i * 7);
        if (i < one.size())
            one[i] = char(i * 3 + 1);
    }
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SaveInkHaze_1.prn"), one));
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SaveInkHaze_2.prn"), two));
    ASSERT_TRUE(eclosion.LoadSpecialPrnFile(1, buffer.data()));
    EXPECT_TRUE(std::equal(one.begin(), one.end(), buffer.begin(),
                           [](char a, uint8_t b) { return uint8_t(a) == b; }));
    EXPECT_TRUE(allBytes(buffer, one.size(), buffer.size(), 0));
    for (int which : {0, 2}) {
        ASSERT_TRUE(eclosion.LoadSpecialPrnFile(which, buffer.data())) << which;
        EXPECT_EQ(buffer[4194303], uint8_t(4194303 * 7)) << which;
    }
    // A file one byte short: false, the bytes read followed by zeros.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SaveInkHaze_1.prn"),
                                        one.substr(0, 2097151)));
    EXPECT_FALSE(eclosion.LoadSpecialPrnFile(1, buffer.data()));
    EXPECT_EQ(buffer[2097150], uint8_t(one[2097150]));
    // The previous load left 0xF9 at this position, so the zero proves that the part behind the
    // short file was cleared.
    EXPECT_EQ(buffer[2097151], 0);
    EXPECT_FALSE(eclosion.LoadSpecialPrnFile(1, nullptr));
}
