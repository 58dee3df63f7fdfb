/*
 * Reads Office Open XML workbooks from their zip package. Opening resolves the sheet list to
 * package paths and loads the shared strings, because cells refer to those strings by index. Sheet
 * parts are parsed on selection, so the package stays open for the life of the object and one
 * sheet's cells are held at a time. Sizes and cell lookups are then answered from the map that the
 * last selection filled.
 */
#include "XlsxSheetBook.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <QXmlStreamReader>

#include <map>

namespace {

// "BC12" -> row 11, column 54 (from 0); false for anything else.
bool parseCellRef(const QStringRef &ref, int32_t *row, int32_t *column)
{
    int i = 0;
    int64_t col = 0, r = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        const QChar c = ref.at(i).toUpper();
        if (c < 'A' || c > 'Z')
            return false;
        // Letters are digits of a base-26 number running from 1 to 26, without a zero. "AA" gives
        // 1, then 1 * 26 + 1 = 27, which is column 26 once counted from 0.
        col = col * 26 + (c.unicode() - 'A' + 1);
        // Stopping at the bound inside the loop keeps a long run of letters from overflowing, and
        // makes the later cast to int32_t fit. The row number below is bounded in the same way.
        if (col > 1 << 20)
            return false;
        ++i;
    }
    // Both parts are needed: "12" has no letters and "BC" has no digits.
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref.at(i).isDigit())
            return false;
        r = r * 10 + ref.at(i).digitValue();
        if (r > 1 << 24)
            return false;
    }
    // Rows in a reference count from 1, so "A0" names no cell and would otherwise give row -1.
    if (r == 0)
        return false;
    *row = int32_t(r - 1);
    *column = int32_t(col - 1);
    return true;
}

// Text of a string item: its runs, without phonetic hints.
QString itemText(QXmlStreamReader &xml)
{
    QString text;
    // A copy of the element's name, taken before the reader moves on. It lets the same loop end at
    // the closing tag of "si" in the string table or of "is" inside a cell.
    const QString end = xml.name().toString();
    // Counts open "rPh" elements. A "t" inside one holds a pronunciation hint and must not be
    // joined to the visible text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

} // namespace

XlsxSheetBook::XlsxSheetBook() = default;

XlsxSheetBook::~XlsxSheetBook()
{
    // Closing a package that never opened puts a warning on the host's output.
    if (m_zip && m_zip->isOpen())
        m_zip->close();
}

std::unique_ptr<XlsxSheetBook> XlsxSheetBook::open(const std::string &path, std::string *error)
{
    std::unique_ptr<XlsxSheetBook> book(new XlsxSheetBook);
    book->m_zip.reset(new QuaZip(QString::fromStdString(path)));
    if (!book->m_zip->open(QuaZip::mdUnzip)) {
        if (error)
            *error = "the file is not a zip package, or it is cut short";
        return nullptr;
    }
    // The relationships and sheets come first, then the strings. When either load fails, the local
    // book is destroyed and its destructor closes the package.
    if (!book->loadWorkbook(error) || !book->loadSharedStrings(error))
        return nullptr;
    return book;
}

bool XlsxSheetBook::readPart(const QString &name, QByteArray *data) const
{
    if (!m_zip->setCurrentFile(name))
        return false;
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data->clear();
    char buf[65536];
    for (;;) {
        const qint64 got = file.read(buf, sizeof buf);
        if (got < 0) {
            file.close();
            return false;
        }
        if (got == 0)
            break;
        // The limit is tested against the bytes really unpacked, before they are appended, so data
        // does not grow past kMaxPartBytes whatever size the package declares.
        if (data->size() + got > kMaxPartBytes) {
            file.close();
            return false;
        }
        data->append(buf, int(got));
    }
    file.close();
    // The error is read after the close because unzip checks the CRC of a fully read part at that
    // point.
    return file.getZipError() == UNZ_OK;
}

bool XlsxSheetBook::loadWorkbook(std::string *error)
{
    QByteArray rels, workbook;
    // The workbook part names its sheets by relationship id, so the relationships are needed to
    // turn those ids into package paths.
    if (!readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)
        || !readPart(QStringLiteral("xl/workbook.xml"), &workbook)) {
        if (error)
            *error = "the package holds no readable workbook part";
        return false;
    }
    std::map<QString, QString> targets;
    QXmlStreamReader relXml(rels);
    while (!relXml.atEnd()) {
        relXml.readNext();
        if (relXml.isStartElement() && relXml.name() == QLatin1String("Relationship")) {
            const auto attrs = relXml.attributes();
            QString target = attrs.value(QLatin1String("Target")).toString();
            // Targets are relative to the workbook's folder unless they start with a slash.
            // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while
            // "/xl/worksheets/sheet1.xml" just loses the slash, since zip entry names carry none.
            target = target.startsWith('/') ? target.mid(1) : QStringLiteral("xl/") + target;
            targets[attrs.value(QLatin1String("Id")).toString()] = target;
        }
    }
    if (relXml.hasError()) {
        if (error)
            *error = "the workbook's relationships are not well-formed";
        return false;
    }
    QXmlStreamReader xml(workbook);
    int activeTab = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookView")) {
            bool ok = false;
            const int tab = xml.attributes().value(QLatin1String("activeTab")).toInt(&ok);
            // A missing, malformed or negative activeTab leaves the first sheet marked.
            if (ok && tab >= 0)
                activeTab = tab;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            auto it = targets.find(id);
            // A sheet without a part stays in the list and cannot be selected.
            m_sheetParts << (it != targets.end() ? it->second : QString());
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = "the workbook part is not well-formed";
        return false;
    }
    // A tab beyond the sheets marks nothing.
    m_activeSheet = activeTab < m_sheetParts.size() ? activeTab : 0;
    return true;
}

bool XlsxSheetBook::loadSharedStrings(std::string *error)
{
    QByteArray data;
    if (!readPart(QStringLiteral("xl/sharedStrings.xml"), &data))
        return true; // a workbook without texts has no shared strings
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (m_shared.size() >= kMaxCells) {
                if (error)
                    *error = "the workbook holds too many texts";
                return false;
            }
            // Position in the vector is the index that cells use, so an item without text must be
            // stored too, or the later indexes would shift.
            m_shared.push_back(itemText(xml).toStdString());
        }
    }
    if (xml.hasError()) {
        if (error)
            *error = "the workbook's string table is not well-formed";
        return false;
    }
    return true;
}

int XlsxSheetBook::sheetCount() const
{
    return m_sheetParts.size();
}

int XlsxSheetBook::activeSheet() const
{
    return m_activeSheet;
}

bool XlsxSheetBook::selectSheet(int index)
{
    // The old sheet is dropped before the index is tested, so after a refused index or an
    // unreadable part the book shows an empty sheet and not the previous one.
    m_cells.clear();
    m_rows = m_columns = 0;
    if (index < 0 || index >= m_sheetParts.size() || m_sheetParts.at(index).isEmpty())
        return false;
    QByteArray data;
    if (!readPart(m_sheetParts.at(index), &data))
        return false;
    QXmlStreamReader xml(data);
    int32_t row = -1, column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the one before it. As row starts at -1, an
            // unnumbered first row becomes 0.
            row = ok && r > 0 && r <= (1 << 24) ? r - 1 : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            const auto attrs = xml.attributes();
            // A cell without a reference sits right of the previous one. With a reference the
            // cell's own position wins, even over the number of the enclosing row.
            int32_t r = row, c = column + 1;
            // A malformed reference skips the cell and leaves the running position where it was.
            if (attrs.hasAttribute(QLatin1String("r")) && !parseCellRef(attrs.value(QLatin1String("r")), &r, &c))
                continue;
            // A cell met before the first row would still have row -1, so it is placed in row 0.
            row = std::max(r, 0);
            column = c;
            const QString type = attrs.value(QLatin1String("t")).toString();
            SheetCell cell;
            // Reads on to this cell's closing tag, collecting its value whether it comes as "v" or
            // as an inline "is".
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    const QString v = xml.readElementText();
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const uint i = v.toUInt(&ok);
                        // The number is an index into the shared strings. One outside the table
                        // leaves the cell empty, and it is then not stored.
                        if (ok && i < m_shared.size()) {
                            cell.kind = SheetCell::Text;
                            cell.text = m_shared[i];
                        }
                    } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
                        cell.kind = SheetCell::Text;
                        cell.text = v.toStdString();
                    } else if (type == QLatin1String("b")) {
                        cell.kind = SheetCell::Boolean;
                        cell.text = v.toStdString();
                        cell.number = v.trimmed() == QLatin1String("0") ? 0 : 1;
                    } else if (type == QLatin1String("e")) {
                        cell.kind = SheetCell::Error;
                        cell.text = v.toStdString();
                    } else if (type == QLatin1String("d")) {
                        cell.kind = SheetCell::Date;
                        cell.text = v.toStdString();
                    } else {
                        // No type or an unlisted one means a number. Content that does not parse
                        // as a number is kept as text, so it is not lost.
                        bool ok = false;
                        const double d = v.toDouble(&ok);
                        cell.kind = ok ? SheetCell::Number : SheetCell::Text;
                        cell.number = ok ? d : 0;
                        cell.text = ok ? std::string() : v.toStdString();
                    }
                } else if (xml.name() == QLatin1String("is")) {
                    cell.kind = SheetCell::Text;
                    cell.text = itemText(xml).toStdString();
                }
            }
            // Cells that carry formatting but no value are not stored and do not widen the sheet,
            // which keeps the size to the last cell holding a value.
            if (cell.kind == SheetCell::Empty)
                continue;
            if (m_cells.size() >= kMaxCells)
                return false;
            // When two cells claim the same position, the later one replaces the earlier.
            m_cells[{row, column}] = std::move(cell);
            m_rows = std::max(m_rows, row + 1);
            m_columns = std::max(m_columns, column + 1);
        }
    }
    // Malformed XML may show up after many good cells, so those already collected are thrown away
    // to avoid presenting part of a sheet as the whole.
    if (xml.hasError()) {
        m_cells.clear();
        m_rows = m_columns = 0;
        return false;
    }
    return true;
}

void XlsxSheetBook::sheetSize(int32_t *rows, int32_t *columns) const
{
    *rows = m_rows;
    *columns = m_columns;
}

SheetCell XlsxSheetBook::cell(int32_t row, int32_t column) const
{
    auto it = m_cells.find({row, column});
    return it == m_cells.end() ? SheetCell() : it->second;
}
