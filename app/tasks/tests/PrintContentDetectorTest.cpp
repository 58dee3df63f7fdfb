/*
 * Checks how the detector tells a blank print file from one with content: a byte above the
 * threshold at or after the start offset makes it printable. check() and isBlank() are given the
 * offset, while checkRaster() takes it from the file's header. Small files are written to a
 * temporary folder, with the threshold at 10 throughout.
 */
#include "PrintContentDetector.h"
#include "PrnTestFiles.h"

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;
using Content = PrintContentDetector::Content;

TEST(PrintContentDetector, DecidesOnBytesAfterTheOffset)
{
    TempDir dir;
    const std::string bigTail = [] {
        // One chunk plus 10 bytes, with the only content past the first chunk, so a check that
        // stops after one read would call it blank.
        std::string s(PrintContentDetector::kChunkBytes + 10, '\0');
        s[PrintContentDetector::kChunkBytes + 3] = 11; // in the second chunk
        return s;
    }();
    // The threshold itself is still blank: 0x0a is 10 and passes as empty, 0x0b is 11 and counts.
    // A file with nothing after the offset is blank too, whatever lies before it.
    struct Case {
        const char *name;
        std::string bytes;
        qint64 offset;
        Content want;
    } cases[] = {
        {"ends before offset", std::string(50, '\x7f'), 80, Content::Blank},
        {"ends at offset", std::string(80, '\x7f'), 80, Content::Blank},
        {"all at threshold", std::string(80, '\0') + std::string(100, '\x0a'), 80, Content::Blank},
        {"one byte above", std::string(80, '\0') + std::string(50, '\x0a') + "\x0b", 80, Content::Printable},
        {"content only before offset", std::string(79, '\xff') + std::string(10, '\0'), 79 + 1, Content::Blank},
        {"above threshold in second chunk", bigTail, 0, Content::Printable},
    };
    PrintContentDetector d;
    for (const auto &c : cases) {
        const std::string f = dir.file(c.name);
        ASSERT_TRUE(writeFile(f, c.bytes));
        EXPECT_EQ(d.check(QString::fromStdString(f), c.offset, 10), c.want) << c.name;
        EXPECT_EQ(d.isBlank(QString::fromStdString(f), c.offset, 10), c.want == Content::Blank) << c.name;
    }
}

TEST(PrintContentDetector, MissingFileIsAnErrorNotBlank)
{
    TempDir dir;
    PrintContentDetector d;
    const QString missing = QString::fromStdString(dir.file("none.prn"));
    EXPECT_EQ(d.check(missing, 0, 10), Content::Unreadable);
    // isBlank() is false here as well, so false alone does not mean the file has content; check()
    // tells the two apart.
    EXPECT_FALSE(d.isBlank(missing, 0, 10));
    EXPECT_EQ(d.checkRaster(missing, 10), Content::Unreadable);
}

TEST(PrintContentDetector, RasterCheckStartsAfterTheRealHeader)
{
    TempDir dir;
    PrintContentDetector d;
    // A qmrx header carries large numbers in its first 64 bytes; only the
    // raster after it decides. A raster dot in bytes 64..79 must count.
    std::vector<uint8_t> raster(32, 0);
    const std::string blank = tasks_test::qmrxFile(8, 32, 1, 8, raster);
    // 200 also needs an unsigned comparison: as a signed byte it would be -56 and fall below the
    // threshold.
    raster[3] = 200; // file offset 67, before the old fixed offset 80
    const std::string dot = tasks_test::qmrxFile(8, 32, 1, 8, raster);
    ASSERT_TRUE(writeFile(dir.file("blank.prn"), blank));
    ASSERT_TRUE(writeFile(dir.file("dot.prn"), dot));
    EXPECT_EQ(d.checkRaster(QString::fromStdString(dir.file("blank.prn")), 10), Content::Blank);
    EXPECT_EQ(d.checkRaster(QString::fromStdString(dir.file("dot.prn")), 10), Content::Printable);
    // Legacy header (48 bytes): content right after it counts.
    std::string legacy = tasks_test::header(0x11223344, 48, {}) + std::string(20, '\0');
    // The third byte after the 48-byte header; a start at 64 would skip it and find only zeros.
    legacy[50] = 99;
    ASSERT_TRUE(writeFile(dir.file("legacy.prn"), legacy));
    EXPECT_EQ(d.checkRaster(QString::fromStdString(dir.file("legacy.prn")), 10), Content::Printable);
}
