/*
 * Reads a list of values from the first column of a workbook or from the lines of a text file.
 * readColumnData picks the reader by suffix; each reader empties the list, checks the file and
 * passes every raw value through addValue, which trims it and enforces the bounds. The two
 * workbook readers open their book and choose its sheet differently, then share readFirstColumn. A
 * reader that returns false leaves the list empty. A readable file without values returns true
 * with an empty list and a message, so a caller must not take true to mean that there is data.
 */
#include "VariableData.h"

#include "QtGbk.h"
#include "SheetBook.h"
#include "XlsSheetBook.h"
#include "XlsxSheetBook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace VariableData {

namespace {

// Messages are looked up under the fixed context "XlsxIo"; translations filed under another
// context are not found.
QString tr(const char *text)
{
    return QCoreApplication::translate("XlsxIo", text);
}

void fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Opens the file, or says why not; the checks every reader starts with.
bool openFile(const QString &path, QFile &file, QString *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile()) {
        fail(error, tr("File does not exist: %1").arg(path));
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, tr("Cannot open file: %1 (%2)").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// Adds one value; false (with the message) when a bound is passed.
bool addValue(QStringList &rows, const QString &raw, QString *error)
{
    // Trimming also drops the carriage return that a CRLF file leaves at the end of each line.
    const QString value = raw.trimmed();
    // Blank values leave before the bounds are tested, so they never count towards kMaxRows.
    if (value.isEmpty())
        return true;
    if (value.size() > kMaxValueLength) {
        fail(error, tr("A value of the file is longer than %1 characters.").arg(kMaxValueLength));
        return false;
    }
    // Tested before appending: value number 1000000 still fits, and the next non-empty one fails.
    if (rows.size() >= kMaxRows) {
        fail(error, tr("The file holds more than %1 values.").arg(kMaxRows));
        return false;
    }
    rows.append(value);
    return true;
}

// A workbook file's bytes are checked the same way by both workbook readers.
bool checkWorkbookFile(const QString &path, QByteArray *head, QString *error)
{
    // This local handle closes on return, before the workbook reader opens the path itself.
    QFile file;
    if (!openFile(path, file, error))
        return false;
    if (file.size() == 0) {
        fail(error, tr("The selected file is empty."));
        return false;
    }
    *head = file.read(4);
    return true;
}

bool readFirstColumn(SheetBook &book, bool xlsx, QStringList &rows, QString *error)
{
    int32_t count = 0, columns = 0;
    book.sheetSize(&count, &columns);
    for (int32_t r = 0; r < count; ++r) {
        const SheetCell c = book.cell(r, 0);
        QString value;
        switch (c.kind) {
        case SheetCell::Text: value = QString::fromStdString(c.text); break;
        case SheetCell::Number:
            // Six significant digits for .xlsx, so 1234567 reads as 1.23457e+06; .xls numbers take
            // the form numberText gives them.
            value = xlsx ? QString::number(c.number, 'g', 6) : QString::fromStdString(numberText(c.number));
            break;
        case SheetCell::Boolean: value = c.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
        case SheetCell::Date:
            // An .xlsx date cell has no value here; an .xls one reads as its text.
            value = xlsx ? QString() : QString::fromStdString(c.text);
            break;
        // The value stays empty, so addValue skips the cell and later rows move up in the list.
        case SheetCell::Empty:
        case SheetCell::Error: break;
        }
        if (!addValue(rows, value, error))
            return false;
    }
    if (rows.isEmpty())
        fail(error, tr("No data found in the first column of the sheet."));
    return true;
}

} // namespace

bool readColumnData(const QString &path, QStringList &rows, QString *error)
{
    rows.clear();
    const QString name = QFileInfo(path).fileName();
    // Without the dot test, section would return the whole name, and a file called just "xlsx"
    // would go to the workbook reader. "Data.v2.XLSX" gives "xlsx".
    const QString suffix = name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1).toLower() : QString();
    if (suffix == QLatin1String("xlsx"))
        return readXlsxColumn(path, rows, error);
    if (suffix == QLatin1String("xls"))
        return readXlsColumn(path, rows, error);
    return readCsvColumn(path, rows, error);
}

} // namespace VariableData

using namespace VariableData;

bool readCsvColumn(const QString &path, QStringList &rows, QString *error)
{
    rows.clear();
    QFile file;
    if (!openFile(path, file, error))
        return false;
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxTextFileBytes) {
        fail(error, tr("The file is larger than %1 MiB.").arg(kMaxTextFileBytes >> 20));
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString text;
    // The null default makes the codec null when there is no byte-order mark, which selects the
    // GBK branch.
    if (QTextCodec *codec = QTextCodec::codecForUtfText(bytes, nullptr)) {
        text = codec->toUnicode(bytes); // the byte-order mark says what it is
    } else {
        // A NUL byte never occurs in GBK text: this is no text file.
        if (bytes.contains('\0')) {
            fail(error, tr("The file is not a text file: %1").arg(path));
            return false;
        }
        text = trelvo::text::fromGbkBytes(bytes);
    }
    // A mark that survived decoding would otherwise become part of the first value.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only line ends split the text: a line "a,b" is one value, comma included.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (!addValue(rows, line, error)) {
            // Values added before the failure are dropped, so no partial list gets out.
            rows.clear();
            return false;
        }
    if (rows.isEmpty())
        fail(error, tr("No data found in the file."));
    return true;
}

bool readXlsColumn(const QString &path, QStringList &rows, QString *error)
{
    rows.clear();
    QByteArray head;
    if (!checkWorkbookFile(path, &head, error))
        return false;
    std::string reason;
    std::unique_ptr<SheetBook> book = XlsSheetBook::open(path.toUtf8().toStdString(), &reason);
    if (!book) {
        fail(error, tr("Cannot open .xls file: %1").arg(QString::fromStdString(reason)));
        return false;
    }
    // The index 0 is fixed here, whichever sheet the workbook has active.
    if (book->sheetCount() < 1 || !book->selectSheet(0)) {
        fail(error, tr("Cannot read the first sheet of the .xls file."));
        return false;
    }
    if (!readFirstColumn(*book, false, rows, error)) {
        rows.clear();
        return false;
    }
    return true;
}

bool readXlsxColumn(const QString &path, QStringList &rows, QString *error)
{
    rows.clear();
    QByteArray head;
    if (!checkWorkbookFile(path, &head, error))
        return false;
    // An .xlsx file is a ZIP archive and starts with these bytes, so a renamed .xls file is turned
    // away here with a clear message.
    if (head.size() < 4 || !head.startsWith(QByteArray("PK\x03\x04", 4))) {
        fail(error, tr("The file is not a valid .xlsx file. Only Excel 2007+ format (*.xlsx) is supported."));
        return false;
    }
    std::string reason;
    std::unique_ptr<SheetBook> book = XlsxSheetBook::open(path.toUtf8().toStdString(), &reason);
    if (!book) {
        fail(error, QString::fromStdString(reason));
        return false;
    }
    const int sheet = book->activeSheet();
    // The active index comes from the workbook, so it is compared with the sheet count before use.
    if (sheet >= book->sheetCount() || !book->selectSheet(sheet)) {
        fail(error, tr("The active sheet of the workbook cannot be read."));
        return false;
    }
    if (!readFirstColumn(*book, true, rows, error)) {
        rows.clear();
        return false;
    }
    return true;
}
