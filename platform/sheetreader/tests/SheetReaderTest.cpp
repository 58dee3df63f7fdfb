/*
 * Tests the C interface and the SheetBook classes behind it on workbooks generated into a
 * temporary directory. The first test runs the same sheets through both formats and expects the
 * same answers. The others cover files that must be refused, the kinds of cells, the active sheet
 * and the reasons given for a refusal.
 */
#include "Gbk.h"
#include "SheetBook.h"
#include "SheetReader.h"
#include "XlsSheetBook.h"
#include "TestSupport.h"
#include "Workbooks.h"

#include <gtest/gtest.h>

#include <QtGlobal>

using trelvo::test::TempDir;
using workbooks::Cell;
using workbooks::Sheet;

namespace {

// Pairs a writer with its file suffix, so one test body can run over both formats.
struct Format {
    const char *name;
    bool (*write)(const std::string &, const std::vector<Sheet> &);
    const char *suffix;
};

const Format kFormats[] = {{"xls", &workbooks::writeXls, ".xls"}, {"xlsx", &workbooks::writeXlsx, ".xlsx"}};

// Qt's message handler is a plain function pointer and cannot capture state, so the count has to
// be global. The test that uses it resets it first.
int g_qtMessages = 0;

void countQtMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++g_qtMessages;
}

// The buffer starts zeroed, so a read that fails without writing to it comes back as an empty
// string and can be compared like the others.
std::string cell(ExcelHandle h, int row, int col, bool *ok)
{
    char buf[512] = {};
    *ok = GetExcelString(h, row, col, buf, sizeof buf);
    return buf;
}

} // namespace

TEST(SheetReader, ReadsSheetsSizesAndCellsOfBothFormats)
{
    TempDir dir;
    // The default-built Cell in the second row leaves a gap that must read as having no value,
    // although it lies inside the sheet's 3 by 2 size.
    const std::vector<Sheet> sheets = {
        {{std::string("A-001"), 42.0}, {Cell{}, std::string("编号")}, {1.5, std::string("z")}},
        {{std::string("second")}},
    };
    for (const Format &f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.file(std::string("book") + f.suffix);
        ASSERT_TRUE(f.write(path, sheets));
        ExcelHandle h = OpenExcelFile(path.c_str());
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetExcelSheetCount(h), 2);
        ASSERT_TRUE(SetExcelSheet(h, 0));
        int32_t rows = 0, cols = 0;
        GetExcelSheetSize(h, &rows, &cols);
        EXPECT_EQ(rows, 3);
        EXPECT_EQ(cols, 2);
        // Positions count from 1. The list covers numbers turned into text ("42" without decimals,
        // "1.5"), a text outside ASCII that must arrive in GBK, the gap, and positions just past
        // the last column, past the last row and before the first row.
        struct Expect { int row, col; bool ok; std::string text; } cells[] = {
            {1, 1, true, "A-001"},
            {1, 2, true, "42"},
            {2, 1, false, ""},
            {2, 2, true, trelvo::text::utf8ToGbk("编号")},
            {3, 1, true, "1.5"},
            {3, 2, true, "z"},
            {3, 3, false, ""},
            {4, 1, false, ""},
            {0, 1, false, ""},
        };
        for (const Expect &e : cells) {
            SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.col));
            bool ok = false;
            EXPECT_EQ(cell(h, e.row, e.col, &ok), e.text);
            EXPECT_EQ(ok, e.ok);
        }
        ASSERT_TRUE(SetExcelSheet(h, 1));
        bool ok = false;
        EXPECT_EQ(cell(h, 1, 1, &ok), "second");
        // Two sheets have indexes 0 and 1, so 2 is the first index past the end.
        EXPECT_FALSE(SetExcelSheet(h, 2));
        EXPECT_FALSE(SetExcelSheet(h, -1));
        // A small buffer gets a cut, terminated text.
        char small[4];
        // The two refused selections above left no sheet selected, so the first sheet must be
        // chosen again before reading.
        ASSERT_TRUE(SetExcelSheet(h, 0));
        EXPECT_TRUE(GetExcelString(h, 1, 1, small, sizeof small));
        // Four bytes hold three characters and the terminator, so "A-001" is cut to "A-0".
        EXPECT_STREQ(small, "A-0");
        CloseExcellFile(h);
    }
}

TEST(SheetReader, UnreadableWorkbooksGiveNoHandle)
{
    TempDir dir;
    const std::string good = dir.file("good.xlsx");
    ASSERT_TRUE(workbooks::writeXlsx(good, {{{std::string("x")}}}));
    const std::string goodXls = dir.file("good.xls");
    ASSERT_TRUE(workbooks::writeXls(goodXls, {{{std::string("x")}}}));
    // The root entry's name length raised to 0xFF16: FreeXL would read far past its name buffer.
    std::string longName = trelvo::test::readFile(goodXls);
    // The directory starts at 0x400 and the root entry's name length is at 0x440. Its low byte
    // 0x16 stays, the high byte becomes FF, and the second write falls on the entry type that
    // follows.
    longName[0x441] = longName[0x442] = '\xFF';
    // The compound file is cut at byte 1100, inside the directory sector that runs from 1024 to
    // 1535. The last case is a bare end-of-directory record of 4 + 18 = 22 bytes, a valid zip with
    // no entries, so it fails at the missing workbook part and not at the zip itself.
    struct Case { const char *name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"text", "serial,numbers\n1,2\n"},
        {"cut zip", trelvo::test::readFile(good).substr(0, 60)},
        {"cut compound file", trelvo::test::readFile(goodXls).substr(0, 1100)},
        {"directory entry name over 64 bytes", longName},
        {"zip without workbook", "PK\x05\x06" + std::string(18, '\0')},
    };
    // The result is the whole report: nothing reaches the host's output.
    g_qtMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(&countQtMessage);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one name ending in .xlsx, the compound files included, since the format
        // is told by content and not by suffix.
        const std::string path = dir.file("bad.xlsx");
        ASSERT_TRUE(trelvo::test::writeFile(path, c.bytes));
        ExcelHandle h = OpenExcelFile(path.c_str());
        EXPECT_EQ(h, nullptr);
        // The handle is null here, and closing it must do nothing.
        CloseExcellFile(h);
    }
    // The handler is process-wide, so the previous one is put back before the test goes on.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_qtMessages, 0);
    EXPECT_EQ(OpenExcelFile(dir.file("missing.xls").c_str()), nullptr);
    EXPECT_EQ(OpenExcelFile(nullptr), nullptr);
    EXPECT_EQ(GetExcelSheetCount(nullptr), 0);
}

TEST(SheetBook, CellsKeepTheirKindAndWorkbooksTheirActiveSheet)
{
    TempDir dir;
    using workbooks::XlsxRaw;
    // XlsxRaw cells give the type attribute and inner XML directly, which reaches the kinds that
    // plain strings and doubles cannot produce.
    const std::vector<Sheet> sheets = {
        {{std::string("编号"), 2.5, XlsxRaw{"b", "<v>0</v>"}, XlsxRaw{"e", "<v>#N/A</v>"},
          XlsxRaw{"d", "<v>2024-05-06</v>"}, XlsxRaw{"inlineStr", "<is><t>in</t></is>"}}},
        {{std::string("two")}},
    };
    const std::string path = dir.file("kinds.xlsx");
    // The last argument marks the second sheet as active, so a reader that just answered 0 would
    // be noticed.
    ASSERT_TRUE(workbooks::writeXlsx(path, sheets, 1));
    std::string error;
    std::unique_ptr<SheetBook> book = SheetBook::open(path, &error);
    ASSERT_NE(book, nullptr) << error;
    EXPECT_EQ(book->activeSheet(), 1);
    ASSERT_TRUE(book->selectSheet(0));
    // Columns count from 0 at this level and text is still UTF-8. Kinds without a numeric value
    // must leave number at 0, and column 6 lies one past the last cell.
    struct Expect { int column; SheetCell::Kind kind; std::string text; double number; } cells[] = {
        {0, SheetCell::Text, "编号", 0}, {1, SheetCell::Number, "", 2.5}, {2, SheetCell::Boolean, "0", 0},
        {3, SheetCell::Error, "#N/A", 0}, {4, SheetCell::Date, "2024-05-06", 0}, {5, SheetCell::Text, "in", 0},
        {6, SheetCell::Empty, "", 0},
    };
    for (const Expect &e : cells) {
        SCOPED_TRACE(e.column);
        const SheetCell c = book->cell(0, e.column);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.number, e.number);
    }
    EXPECT_EQ(book->cellText(0, 3), std::nullopt) << "an error cell has no text for the serial strings";

    // A workbook without a view, and an .xls, mark the first sheet.
    ASSERT_TRUE(workbooks::writeXlsx(path, sheets));
    EXPECT_EQ(SheetBook::open(path)->activeSheet(), 0);
    // The .xls writer has no form for XlsxRaw cells and leaves them out, so the same sheets can be
    // used here.
    ASSERT_TRUE(workbooks::writeXls(dir.file("k.xls"), sheets));
    EXPECT_EQ(SheetBook::open(dir.file("k.xls"))->activeSheet(), 0);
}

TEST(SheetBook, RefusalsSayWhy)
{
    TempDir dir;
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("text.xls"), "serial,numbers"));
    // Starts with the signature of a zip entry, followed by bytes that form no package.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("cut.xlsx"), "PK\x03\x04garbage"));
    const char *names[] = {"text.xls", "cut.xlsx", "missing.xls"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(SheetBook::open(dir.file(name), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Calls the .xls reader directly, past the choice of format, so the reason must be the one
    // about the compound document.
    EXPECT_EQ(XlsSheetBook::open(dir.file("cut.xlsx"), &error), nullptr);
    EXPECT_NE(error.find("compound"), std::string::npos) << error;
}
