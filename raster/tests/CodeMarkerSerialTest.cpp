/*
 * Checks how a record is turned into a list of strings to encode. QRCodeGetStrCount builds the
 * list from the record's own text, from the lines of a text file or from the cells of a workbook,
 * and QRCodeGetStr then reads it by index. The second call takes no record, so the list is state
 * kept between the calls: the count has to come first, and a new count replaces what was there.
 */
#include "CodeMarker.h"
#include "TestSupport.h"
#include "Workbooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using trelvo::test::TempDir;
using workbooks::Cell;
using workbooks::Sheet;

namespace {

// Copying at most size - 1 characters into a zeroed record keeps the text terminated. With isFile
// set, the text is the path of the file to read.
EncodeInof source(const std::string &text, bool isFile)
{
    EncodeInof e{};
    std::strncpy(e.szText, text.c_str(), sizeof e.szText - 1);
    e.isFile = isFile;
    return e;
}

std::vector<std::string> strings(EncodeInof e)
{
    std::vector<std::string> out;
    const uint32_t n = QRCodeGetStrCount(&e);
    for (uint32_t i = 0; i < n; ++i) {
        char buf[600];
        EXPECT_TRUE(QRCodeGetStr(buf, sizeof buf, i));
        out.emplace_back(buf);
    }
    // Index n is one past the end and must be refused, also when the list is empty.
    char buf[8];
    EXPECT_FALSE(QRCodeGetStr(buf, sizeof buf, n));
    return out;
}

using List = std::vector<std::string>;

} // namespace

TEST(CodeMarkerSerial, TheRecordsOwnText)
{
    // An empty text of the record's own counts as one string, whereas an empty file gives none.
    EXPECT_EQ(strings(source("", false)), List{""});
    EXPECT_EQ(strings(source("SN 0001", false)), List{"SN 0001"});
    EXPECT_EQ(QRCodeGetStrCount(nullptr), 0u);
    char buf[4];
    EXPECT_FALSE(QRCodeGetStr(buf, sizeof buf, 0));
}

TEST(CodeMarkerSerial, LinesOfATextFile)
{
    TempDir dir;
    // CR LF, LF and a lone CR each end a line, and empty lines are dropped. The zero-byte case
    // passes its length of 20 because a plain literal would stop at the zero.
    struct Case { const char *name; std::string file; std::string bytes; List want; } cases[] = {
        {"blank lines", "a.txt", "a\r\n\r\nb\n", {"a", "b"}},
        {"zero byte ends the text", "z.txt", std::string("first\nsec\0ond\nthird\n", 20), {"first", "sec"}},
        {"blanks stay", "s.TXT", "  padded  \rlast", {"  padded  ", "last"}},
        {"empty file", "e.txt", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.file);
        ASSERT_TRUE(trelvo::test::writeFile(path, c.bytes));
        EXPECT_EQ(strings(source(path, true)), c.want);
    }
    const std::string notText = dir.file("list.txt.bak");
    ASSERT_TRUE(trelvo::test::writeFile(notText, "a\nb\n"));
    EXPECT_EQ(strings(source(notText, true)), List{}) << "read as a workbook";
    EXPECT_EQ(strings(source(dir.file("missing.txt"), true)), List{});
    ASSERT_TRUE(trelvo::test::writeFile(dir.path() + "/nodot", "a\n"));
    EXPECT_EQ(strings(source(dir.path() + "/nodot", true)), List{});
    EXPECT_EQ(strings(source(dir.file("x.") + std::string(200, 'y'), true)), List{});
}

TEST(CodeMarkerSerial, CellsOfWorkbooks)
{
    TempDir dir;
    const Cell none;
    // An empty cell counts as a failure and drops the rest of its row. In the first case B1 and
    // then A2 fail with no good cell between them, so reading ends and even the next sheet is
    // lost. In the second case only A2 fails: B2 is dropped and reading goes on at A3.
    struct Case { const char *name; std::vector<Sheet> sheets; List want; } cases[] = {
        {"two failures in a row end the workbook",
         {{{std::string("A1"), none}, {none, std::string("B2")}, {std::string("A3"), std::string("B3")}},
          {{std::string("next sheet")}}},
         {"A1"}},
        {"one failed row is skipped",
         {{{std::string("A1"), 2.0}, {none, std::string("B2")}, {std::string("A3"), std::string("B3")}},
          {{std::string("next sheet")}}},
         {"A1", "2", "A3", "B3", "next sheet"}},
    };
    for (const Case &c : cases) {
        for (bool xlsx : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (xlsx ? " xlsx" : " xls"));
            const std::string path = dir.file(xlsx ? "book.xlsx" : "book.xls");
            ASSERT_TRUE(xlsx ? workbooks::writeXlsx(path, c.sheets) : workbooks::writeXls(path, c.sheets));
            EXPECT_EQ(strings(source(path, true)), c.want);
        }
    }
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("broken.xlsx"), "PK\x03\x04 not really"));
    EXPECT_EQ(strings(source(dir.file("broken.xlsx"), true)), List{});
}

TEST(CodeMarkerSerial, ANewCountReplacesTheListAndSmallBuffersAreRefused)
{
    TempDir dir;
    const std::string path = dir.file("l.txt");
    ASSERT_TRUE(trelvo::test::writeFile(path, "one\ntwo\nthree\n"));
    EncodeInof file = source(path, true);
    ASSERT_EQ(QRCodeGetStrCount(&file), 3u);
    char small[4];
    std::memset(small, 'x', sizeof small);
    // With its terminator "three" needs 6 bytes, and it is refused whole instead of being cut.
    // "two" needs exactly the 4 available.
    EXPECT_FALSE(QRCodeGetStr(small, sizeof small, 2));
    EXPECT_EQ(small[0], 'x');
    EXPECT_TRUE(QRCodeGetStr(small, sizeof small, 1));
    EXPECT_STREQ(small, "two");
    EXPECT_FALSE(QRCodeGetStr(small, 0, 0));
    EXPECT_FALSE(QRCodeGetStr(nullptr, 4, 0));
    EncodeInof text = source("solo", false);
    ASSERT_EQ(QRCodeGetStrCount(&text), 1u);
    // Index 1 held "two" in the old list, which would fit, so only the replaced list explains the
    // refusal.
    EXPECT_FALSE(QRCodeGetStr(small, sizeof small, 1));
}
