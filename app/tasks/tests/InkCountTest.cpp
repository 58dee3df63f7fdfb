/*
 * Checks the dot counter from the single byte up to whole files. Known weights per byte are pinned
 * first, then the fast line count is held against them, and then countDots is run on rasters whose
 * sums can be worked out by hand. The last cases feed it short, missing and absurd input, a stop
 * request, and a parallel run that must match the serial one.
 */
#include "InkDotCounter.h"
#include "PrnTestFiles.h"

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

TEST(InkDotCounter, ByteWeightsPerDepth)
{
    // At 2 bits, c0 counts pixels with the low bit set, c1 those with the high bit set and c2
    // those with both: 0x1B is 00 01 10 11, which gives 2, 2 and 1. Depth 1 counts set bits, and
    // depths 4 and 8 add up the pixel values, so 0x3C is 3 + 12 = 15. Depth 3 is not supported and
    // counts nothing.
    struct Case {
        uint32_t dotBit;
        uint8_t byte;
        uint32_t c0, c1, c2;
    } cases[] = {
        {2, 0xFF, 4, 4, 4}, {2, 0x55, 4, 0, 0}, {2, 0xAA, 0, 4, 0}, {2, 0x1B, 2, 2, 1},
        {1, 0x0F, 4, 0, 0}, {4, 0x3C, 15, 0, 0}, {8, 200, 200, 0, 0}, {3, 0xFF, 0, 0, 0},
    };
    for (const auto &c : cases) {
        uint32_t out[3];
        InkDotCounter::byteCounts(c.byte, c.dotBit, out);
        EXPECT_EQ(out[0], c.c0) << c.dotBit << " " << int(c.byte);
        EXPECT_EQ(out[1], c.c1) << c.dotBit << " " << int(c.byte);
        EXPECT_EQ(out[2], c.c2) << c.dotBit << " " << int(c.byte);
    }
}

// The word-at-a-time count must equal the byte table on any data and length.
TEST(InkDotCounter, FastLineCountEqualsByteTable)
{
    for (uint32_t dotBit : {1u, 2u, 4u, 8u, 16u}) {
        // The lengths lie on and next to multiples of 8, so both the whole words and the leftover
        // bytes are exercised, as is an empty line.
        for (std::size_t len : {0, 1, 7, 8, 9, 63, 64, 1001}) {
            const auto data = tasks_test::noise(len, uint32_t(len) + dotBit);
            uint64_t fast[3] = {}, slow[3] = {};
            InkDotCounter::countLine(data.data(), len, dotBit, fast);
            for (uint8_t b : data) {
                uint32_t add[3];
                InkDotCounter::byteCounts(b, dotBit, add);
                for (int k = 0; k < 3; ++k)
                    slow[k] += add[k];
            }
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(fast[k], slow[k]) << "depth " << dotBit << " len " << len << " counter " << k;
        }
    }
}

TEST(InkDotCounter, CountsPlanesOfAKnownRaster)
{
    TempDir dir;
    // 2 planes, 2-bit, 16 pixels = 4 bytes per line, 3 rows.
    std::vector<uint8_t> raster = {
        0xFF, 0x00, 0x00, 0x00, /* plane 1 */ 0x55, 0x55, 0x00, 0x00, // row 0
        0x00, 0x00, 0x00, 0x03, /* plane 1 */ 0xAA, 0x00, 0x00, 0x00, // row 1
        0x00, 0x00, 0x00, 0x00, /* plane 1 */ 0x00, 0x00, 0x00, 0x01, // row 2
    };
    const std::string path = dir.file("known.prn");
    ASSERT_TRUE(writeFile(path, tasks_test::qmrxFile(16, 3, 2, 2, raster)));
    TL_PRN_IMAGE_INFO info{};
    ASSERT_EQ(prn::readHeader(path, &info), prn::ReadStatus::Ok);
    InkDotCounter::Counts counts;
    std::atomic<double> progress{0};
    ASSERT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, counts, &progress));
    // Plane 0: 0xFF in row 0 gives 4 to all three counters, and 0x03 in row 1 adds 1 to each.
    EXPECT_EQ(counts[0][0], 5u);
    EXPECT_EQ(counts[0][1], 5u);
    EXPECT_EQ(counts[0][2], 5u);
    // Plane 1: 0x55 twice gives 8 low bits and the last 0x01 one more, making 9; 0xAA gives 4 high
    // bits, and no pixel has both.
    EXPECT_EQ(counts[1][0], 9u);
    EXPECT_EQ(counts[1][1], 4u);
    EXPECT_EQ(counts[1][2], 0u);
    EXPECT_EQ(progress.load(), 100.0);
}

TEST(InkDotCounter, ShortAndBadFiles)
{
    TempDir dir;
    InkDotCounter::Counts counts;
    TL_PRN_IMAGE_INFO info{};
    info.nBytesPerLine = 4;
    info.nColorChannelNum = 1;
    info.nDotBit = 8;

    // Header of 64 bytes and one and a half rows where 20 rows are promised:
    // counting starts at the file's first byte; rows read whole count, the cut
    // one does not.
    std::string bytes(64, '\0');
    bytes += std::string("\x01\x01\x01\x01\x02\x02", 6);
    const std::string path = dir.file("short.prn");
    ASSERT_TRUE(writeFile(path, bytes));
    info.nHeight = 20;
    ASSERT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, counts));
    // 70 bytes from offset 0: 17 whole rows (the 64 zero bytes, then
    // 01 01 01 01); the last 2 bytes are a cut row.
    EXPECT_EQ(counts[0][0], 4u);

    info.nHeight = 0;
    std::atomic<double> progress{0};
    ASSERT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, counts, &progress));
    // The 4 of the previous call is gone: countDots clears the counts it is handed.
    EXPECT_EQ(counts[0][0], 0u);
    EXPECT_EQ(progress.load(), 0.0);

    info.nHeight = 0x7fffffff; // absurd height: reads what is there, no huge allocation
    EXPECT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, counts));
    // 0x80000000 * 16 is 2^35 bytes a row, which would wrap to 0 in 32 bits.
    info.nBytesPerLine = 0x80000000u;
    info.nColorChannelNum = 16; // absurd row size is refused
    EXPECT_FALSE(InkDotCounter::countDots(QString::fromStdString(path), info, counts));

    info = TL_PRN_IMAGE_INFO{};
    EXPECT_FALSE(InkDotCounter::countDots(QString::fromStdString(dir.file("missing.prn")), info, counts));

    // The stop is set before the call, so even a readable file with a valid layout returns false.
    // The layout is filled in again because info was cleared for the missing file.
    std::atomic<bool> stop{true};
    info.nBytesPerLine = 4;
    info.nColorChannelNum = 1;
    info.nHeight = 1;
    info.nDotBit = 8;
    EXPECT_FALSE(InkDotCounter::countDots(QString::fromStdString(path), info, counts, nullptr, &stop));
}

TEST(InkDotCounter, ParallelCountEqualsSerial)
{
    TempDir dir;
    const uint32_t rows = 37, bpl = 13, planes = 3;
    auto raster = tasks_test::noise(std::size_t(rows) * bpl * planes, 11);
    const std::string path = dir.file("par.prn");
    // 52 pixels at 2 bits are 104 bits, the 13 bytes of bpl. The header promises 42 rows and the
    // data ends after 37.
    std::string bytes = tasks_test::qmrxFile(52, rows + 5, planes, 2, raster); // 5 rows missing
    ASSERT_TRUE(writeFile(path, bytes));
    TL_PRN_IMAGE_INFO info{};
    ASSERT_EQ(prn::readHeader(path, &info), prn::ReadStatus::Ok);
    InkDotCounter::Counts serial, parallel;
    std::atomic<double> progress{0};
    ASSERT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, serial));
    ASSERT_TRUE(InkDotCounter::countDots(QString::fromStdString(path), info, parallel, &progress, nullptr, 0));
    EXPECT_EQ(std::memcmp(serial, parallel, sizeof serial), 0);
    // Guards against two counts that agree only because both found nothing.
    EXPECT_GT(serial[0][0], 0u);
    EXPECT_LE(progress.load(), 100.0);
}
