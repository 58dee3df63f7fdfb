// The readers of variable-data files: text files in GBK or with a
// byte-order mark, .xls and .xlsx workbooks, and the files they refuse.
#include "BarcodeItem.h"
#include "Gbk.h"
#include "TestSupport.h"
#include "VariableData.h"
#include "Workbooks.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using trelvo::test::TempDir;
using workbooks::Cell;
using workbooks::Sheet;
using workbooks::XlsxRaw;

namespace {

// Writes real files into a temporary folder and hands their paths to the readers, so opening and
// decoding are tested along with the parsing.
class VariableDataFiles : public ::testing::Test
{
protected:
    // Returns the path even when writing fails. The EXPECT then marks the test as failed, but the
    // caller carries on.
    QString write(const std::string &name, const QByteArray &bytes)
    {
        const std::string path = m_dir.file(name);
        EXPECT_TRUE(trelvo::test::writeFile(path, bytes.toStdString()));
        return QString::fromStdString(path);
    }
    // The flag picks the writer and need not agree with the name's suffix. The active sheet index
    // reaches the .xlsx writer only; for .xls it is ignored.
    QString book(const std::string &name, const std::vector<Sheet> &sheets, bool xlsx, int active = -1)
    {
        const std::string path = m_dir.file(name);
        EXPECT_TRUE(xlsx ? workbooks::writeXlsx(path, sheets, active) : workbooks::writeXls(path, sheets));
        return QString::fromStdString(path);
    }
    // Lets a test store a workbook's content again under another name, or cut it short.
    QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    TempDir m_dir{"vardata"};
};

// Puts the mark FF FE first and then each code unit with its low byte first: "A" (0x0041) becomes
// 41 00. Characters outside the basic plane go out as their two surrogates, because a QString is
// walked by code unit.
QByteArray utf16le(const QString &text)
{
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

} // namespace

// Covers the encodings and the line rules, then the empty, binary and overlong files. An empty
// file counts as success with a message, while the other two are refused.
TEST_F(VariableDataFiles, TextFilesGiveOneTrimmedValuePerLine)
{
    const QString chinese = QString::fromUtf8("编号 7");
    struct Row
    {
        const char *what;
        QByteArray bytes;
        QStringList rows;
    } rows[] = {
        {"blank lines are skipped", "A\n\n   \nB\n", {"A", "B"}},
        {"a CSV line is one value", "x, y,z\r\n  w  \r\n", {"x, y,z", "w"}},
        {"GBK without a mark", QByteArray::fromStdString(trelvo::text::utf8ToGbk("编号 7\nB")), {chinese, "B"}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + chinese.toUtf8() + "\n", {chinese}},
        {"UTF-16 with a mark", utf16le(chinese + "\r\nC"), {chinese, "C"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The old entry must be gone afterwards, which shows that the reader replaces the list and
        // does not append to it.
        QStringList got{"stale"};
        // A successful read that finds values must leave the message alone.
        QString error = "untouched";
        EXPECT_TRUE(readCsvColumn(write("rows.txt", r.bytes), got, &error));
        EXPECT_EQ(got, r.rows);
        EXPECT_EQ(error, "untouched");
    }
    QStringList got;
    QString error;
    // The result is true although nothing was read, so a caller has to look at the list or the
    // message to notice an empty file.
    EXPECT_TRUE(readCsvColumn(write("empty.txt", QByteArray()), got, &error));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(error, "No data found in the file.");
    // The length is given because the bytes contain zeros; taken as a C string the data would end
    // after its first byte.
    const QString binary = write("binary.txt", QByteArray("\x01\x00\x02\x00PK", 6));
    EXPECT_FALSE(readCsvColumn(binary, got, &error));
    EXPECT_EQ(error, "The file is not a text file: " + binary);
    // One character over the limit. The whole read is refused and no shortened value is handed
    // out.
    EXPECT_FALSE(readCsvColumn(write("long.txt", QByteArray(VariableData::kMaxValueLength + 1, 'x')), got, &error));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // This call fails, so the reader has a message to give and must test the pointer before
    // writing through it.
    EXPECT_FALSE(readCsvColumn(nullptr, got, nullptr)) << "a null error pointer is fine";
}

TEST_F(VariableDataFiles, WorkbooksGiveTheirFirstColumn)
{
    // The first sheet has eleven rows, of which the .xlsx reader returns eight: the error cell,
    // the date cell and the row filled only in column B give nothing. Text is trimmed, and the
    // second column is ignored.
    const std::vector<Sheet> sheets = {
        {{std::string("A-1"), std::string("ignored")},
         {3.0},
         {1234567.0},
         {0.5},
         {XlsxRaw{"b", "<v>1</v>"}},
         {XlsxRaw{"inlineStr", "<is><t> inline </t></is>"}},
         {XlsxRaw{"str", "<f>A1</f><v>formula</v>"}},
         {XlsxRaw{"e", "<v>#DIV/0!</v>"}},
         {XlsxRaw{"d", "<v>2024-01-02</v>"}},
         {Cell{}, std::string("B only")},
         {std::string("  last  ")}},
        {{std::string("second sheet")}},
    };
    QStringList rows;
    QString error;
    ASSERT_TRUE(readXlsxColumn(book("book.xlsx", sheets, true), rows, &error));
    EXPECT_EQ(rows, QStringList({"A-1", "3", "1.23457e+06", "0.5", "TRUE", "inline", "formula", "last"}));

    // The index counts from zero, so 1 makes the second sheet active and its single value replaces
    // the eight read before.
    ASSERT_TRUE(readXlsxColumn(book("active.xlsx", sheets, true, 1), rows, &error));
    EXPECT_EQ(rows, QStringList({"second sheet"})) << "the active sheet";

    // The same number reads differently by format: 1234567 is written in full here but came out
    // with six significant digits as 1.23457e+06 above. The XlsxRaw cells give no values in this
    // format.
    ASSERT_TRUE(readXlsColumn(book("book.xls", sheets, false), rows, &error));
    EXPECT_EQ(rows, QStringList({"A-1", "3", "1234567", "0.5", "last"}));

    // As with an empty text file, a sheet without values is a success with an empty list and a
    // message.
    ASSERT_TRUE(readXlsxColumn(book("empty.xlsx", {{}}, true), rows, &error));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(error, "No data found in the first column of the sheet.");
}

// Pairs names with contents that do or do not fit them. The suffix decides regardless of case,
// only its last part counts, and a name without one is read as text; content of the other format
// is refused, not detected.
TEST_F(VariableDataFiles, TheSuffixChoosesTheReader)
{
    const std::vector<Sheet> sheet = {{{std::string("from book")}}};
    // Both books are made under fitting names first, so that their bytes can be stored again under
    // misleading ones.
    const QByteArray xlsx = bytesOf(book("src.xlsx", sheet, true));
    const QByteArray xls = bytesOf(book("src.xls", sheet, false));
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool ok;
        QStringList rows;
        QString error; // its start
    } rows[] = {
        {"data.CSV", "text", true, {"text"}, ""},
        {"data", "text", true, {"text"}, ""},
        {"data.XLSX", xlsx, true, {"from book"}, ""},
        {"data.tar.xls", xls, true, {"from book"}, ""},
        {"xlsx-named.xls", xlsx, false, {}, "Cannot open .xls file: "},
        {"xls-named.xlsx",
         xls,
         false,
         {},
         "The file is not a valid .xlsx file. Only Excel 2007+ format (*.xlsx) is supported."},
        {"cut.xlsx", xlsx.left(xlsx.size() / 2), false, {}, "the file is not a zip package"},
        {"cut.xls", xls.left(1000), false, {}, "Cannot open .xls file: "},
        {"garbage.xls", QByteArray(3000, '\x5A'), false, {}, "Cannot open .xls file: "},
        {"empty.xlsx", QByteArray(), false, {}, "The selected file is empty."},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The refused rows expect an empty list, so this entry also proves that a failure clears
        // the old values.
        QStringList got{"stale"};
        QString error;
        EXPECT_EQ(BarcodeItem::readColumnData(write(r.name, r.bytes), got, &error), r.ok);
        EXPECT_EQ(got, r.rows);
        // Only the start of the message is compared, because some messages go on with a path.
        if (!r.ok) {
            EXPECT_TRUE(error.startsWith(r.error)) << error.toStdString();
            EXPECT_FALSE(error.isEmpty());
        }
    }
    QStringList got;
    QString error;
    const QString missing = QString::fromStdString(m_dir.file("missing.xlsx"));
    EXPECT_FALSE(BarcodeItem::readColumnData(missing, got, &error));
    EXPECT_EQ(error, "File does not exist: " + missing);
    // A folder exists on disk, yet it gets the same message as a missing file.
    EXPECT_FALSE(readXlsColumn(QString::fromStdString(m_dir.path()), got, &error)) << "a folder";
    EXPECT_TRUE(error.startsWith("File does not exist: "));
}

// Follows one code through a refused reload, a good one and a failed one, checking what each
// leaves behind.
TEST_F(VariableDataFiles, ADynamicCodeReloadsItsRows)
{
    BarcodeItem item(BarcodeTypeQr, 58, BarcodeModeStatic, "X", QString(), 20, 20, Qt::black, Qt::white, QString(), 12,
                     false, false);
    const QString path = write("rows.txt", "r0\nr1\nr2\n");
    // The file exists and is readable at this point, so the mode alone causes the refusal.
    EXPECT_FALSE(item.reloadDataFrom(path)) << "static codes have no rows";
    item.setMode(BarcodeModeDynamic);
    // Six rows are replaced by the file's three, with keys 0 to 2. The current row 5 then points
    // past the end and must fall back to 0.
    item.setRowDataMap({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}});
    item.setCurrentRow(5);
    ASSERT_TRUE(item.reloadDataFrom(path));
    EXPECT_EQ(item.rowDataMap().value(2), "r2");
    EXPECT_EQ(item.currentRow(), 0) << "row 5 is gone";
    EXPECT_EQ(item.filePath(), path);
    // The failed reload must keep the path of the last good file.
    EXPECT_FALSE(item.reloadDataFrom(path + ".missing"));
    EXPECT_EQ(item.filePath(), path);
}
