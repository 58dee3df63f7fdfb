/*
 * Writes small .xls and .xlsx workbooks for the tests from the same in-memory sheets. The .xlsx
 * side builds its XML parts as strings and adds them to a zip. The .xls side builds a BIFF stream
 * record by record and wraps it in a compound file with one FAT sector and one directory sector.
 * In both, texts are gathered into a shared table while the cells are written, so that table can
 * be produced only after the sheets.
 */
#include "Workbooks.h"

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <QString>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace workbooks {

namespace {

QString xmlEscape(const std::string &s)
{
    return QString::fromStdString(s).toHtmlEscaped();
}

// Turns a column counted from 0 into letters, working from the last letter to the first. Column 27
// becomes 28, giving 27 % 26 = 1 or "B", then 27 / 26 = 1 gives "A", so the name is "AB". The c -
// 1 is needed because the letters have no zero.
QString columnName(int c)
{
    QString name;
    for (++c; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

bool addPart(QuaZip &zip, const QString &name, const QString &text)
{
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const QByteArray data = text.toUtf8();
    const bool ok = file.write(data) == data.size();
    file.close();
    // The error is read after the close, since closing finishes the entry and can fail as well.
    return ok && file.getZipError() == 0;
}

// Little-endian record builder.
struct Bytes
{
    std::string b;
    void u8(uint8_t v) { b.push_back(char(v)); }
    void u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
    // Copies the double as it lies in memory, which matches the other fields only on a
    // little-endian host.
    void f64(double v) { char t[8]; std::memcpy(t, &v, 8); b.append(t, 8); }
    // A record is its type, the length of its body and the body. The length has 16 bits, so a body
    // must stay below 65536 bytes.
    void record(uint16_t type, const std::string &body) { u16(type); u16(uint16_t(body.size())); b += body; }
};

// An XLUnicodeString in UTF-16 (flag 1).
std::string unicodeString(const std::string &utf8, bool shortLength)
{
    const std::u16string u = QString::fromStdString(utf8).toStdU16String();
    Bytes s;
    if (shortLength)
        s.u8(uint8_t(u.size()));
    else
        s.u16(uint16_t(u.size()));
    s.u8(1);
    for (char16_t c : u)
        s.u16(uint16_t(c));
    return s.b;
}

std::string bof(uint16_t kind)
{
    Bytes r;
    r.u16(0x0600); r.u16(kind); r.u16(0x0DBB); r.u16(0x07CC); r.u32(0); r.u32(6);
    return r.b;
}

} // namespace

// A negative activeSheet leaves out the workbook view, which produces a file that marks no sheet.
bool writeXlsx(const std::string &path, const std::vector<Sheet> &sheets, int activeSheet)
{
    QuaZip zip(QString::fromStdString(path));
    if (!zip.open(QuaZip::mdCreate))
        return false;
    std::vector<std::string> shared;
    QString workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (activeSheet >= 0)
        workbook += "<bookViews><workbookView activeTab=\"" + QString::number(activeSheet) + "\"/></bookViews>";
    workbook += "<sheets>";
    QString rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    bool ok = true;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const QString n = QString::number(s + 1);
        workbook += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        for (std::size_t r = 0; r < sheets[s].size(); ++r) {
            xml += "<row r=\"" + QString::number(r + 1) + "\">";
            for (std::size_t c = 0; c < sheets[s][r].size(); ++c) {
                const Cell &cell = sheets[s][r][c];
                const QString ref = columnName(int(c)) + QString::number(r + 1);
                if (auto *text = std::get_if<std::string>(&cell)) {
                    // The index is the table's size before the text is added, so the first text
                    // gets 0. Repeated texts get entries of their own.
                    xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + QString::number(shared.size()) + "</v></c>";
                    shared.push_back(*text);
                } else if (auto *num = std::get_if<double>(&cell)) {
                    // Seventeen significant digits are enough for a double to be read back as
                    // exactly the same value.
                    xml += "<c r=\"" + ref + "\"><v>" + QString::number(*num, 'g', 17) + "</v></c>";
                } else if (auto *raw = std::get_if<XlsxRaw>(&cell)) {
                    // The inner XML goes in unescaped, so the test must supply well-formed markup.
                    xml += "<c r=\"" + ref + "\" t=\"" + QString::fromStdString(raw->type) + "\">"
                           + QString::fromStdString(raw->inner) + "</c>";
                }
            }
            xml += "</row>";
        }
        xml += "</sheetData></worksheet>";
        // Once a part has failed, ok stays false and the remaining parts are not added.
        ok = ok && addPart(zip, "xl/worksheets/sheet" + n + ".xml", xml);
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    QString sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                  "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const std::string &t : shared)
        sst += "<si><t>" + xmlEscape(t) + "</t></si>";
    sst += "</sst>";
    ok = ok && addPart(zip, "[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>")
         && addPart(zip, "xl/workbook.xml", workbook) && addPart(zip, "xl/_rels/workbook.xml.rels", rels)
         && addPart(zip, "xl/sharedStrings.xml", sst);
    // The zip's central directory is written on close, so the error is checked afterwards.
    zip.close();
    return ok && zip.getZipError() == 0;
}

bool writeXlsx(const std::string &path, const std::vector<Sheet> &sheets)
{
    return writeXlsx(path, sheets, -1);
}

bool writeXls(const std::string &path, const std::vector<Sheet> &sheets)
{
    // Shared strings and sheet substreams first; the globals need their offsets.
    std::vector<std::string> shared;
    std::vector<std::string> sheetStreams;
    for (const Sheet &sheet : sheets) {
        Bytes s;
        s.record(0x0809, bof(0x0010));
        std::size_t cols = 0;
        // Rows may differ in length, so the sheet is as wide as its longest row.
        for (auto &row : sheet)
            cols = std::max(cols, row.size());
        Bytes dim;
        // The bounds are given as first and one past last: three rows and two columns are written
        // as 0, 3, 0, 2.
        dim.u32(0); dim.u32(uint32_t(sheet.size())); dim.u16(0); dim.u16(uint16_t(cols)); dim.u16(0);
        s.record(0x0200, dim.b);
        for (std::size_t r = 0; r < sheet.size(); ++r) {
            for (std::size_t c = 0; c < sheet[r].size(); ++c) {
                Bytes cell;
                // Row, column and format index. Index 15 is the last of the 16 format records that
                // the globals write.
                cell.u16(uint16_t(r)); cell.u16(uint16_t(c)); cell.u16(15);
                if (auto *text = std::get_if<std::string>(&sheet[r][c])) {
                    cell.u32(uint32_t(shared.size()));
                    shared.push_back(*text);
                    s.record(0x00FD, cell.b);
                } else if (auto *num = std::get_if<double>(&sheet[r][c])) {
                    cell.f64(*num);
                    s.record(0x0203, cell.b);
                }
            }
        }
        s.record(0x000A, "");
        sheetStreams.push_back(s.b);
    }

    // Builds the workbook-wide records for given sheet offsets. It captures shared by reference,
    // so it must run after the sheets have filled that table.
    auto globals = [&](const std::vector<uint32_t> &offsets) {
        Bytes g;
        g.record(0x0809, bof(0x0005));
        Bytes cp;
        cp.u16(1200);
        g.record(0x0042, cp.b);
        for (int i = 0; i < 16; ++i) // cell formats: all "General"
            g.record(0x00E0, std::string(20, '\0'));
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            Bytes bs;
            // An offset takes four bytes whatever its value, so the zeros of the first pass give
            // globals of the same length as the real offsets of the second.
            bs.u32(offsets.empty() ? 0 : offsets[i]); bs.u8(0); bs.u8(0);
            bs.b += unicodeString("Sheet" + std::to_string(i + 1), true);
            g.record(0x0085, bs.b);
        }
        Bytes sst;
        sst.u32(uint32_t(shared.size())); sst.u32(uint32_t(shared.size()));
        for (const std::string &t : shared)
            sst.b += unicodeString(t, false);
        g.record(0x00FC, sst.b);
        // Keeps the stream above the small-stream cutoff of the container.
        for (int i = 0; i < 40; ++i)
            g.record(0x005C, std::string(112, ' '));
        g.record(0x000A, "");
        return g.b;
    };
    std::string head = globals({});
    std::vector<uint32_t> offsets;
    // Sheets follow the globals directly: the first starts at head.size() and each later one where
    // the previous one ends.
    uint32_t at = uint32_t(head.size());
    for (auto &s : sheetStreams) {
        offsets.push_back(at);
        at += uint32_t(s.size());
    }
    std::string stream = globals(offsets);
    for (auto &s : sheetStreams)
        stream += s;
    // Rounds up to whole sectors: 4700 bytes give (4700 + 511) / 512 = 10 sectors, or 5120 bytes
    // with the padding.
    const uint32_t streamSectors = uint32_t((stream.size() + 511) / 512);
    stream.resize(std::size_t(streamSectors) * 512, '\0');
    // After the loop, at is the end of the last sheet, so the directory records the length without
    // the padding.
    const uint32_t streamSize = uint32_t(at);

    // Compound file: header, FAT in sector 0, directory in sector 1, stream from 2.
    Bytes h;
    h.b.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.b.append(16, '\0');
    // The 9 is the sector shift, 1 << 9 = 512, which the 512-byte arithmetic below depends on.
    h.u16(0x003E); h.u16(0x0003); h.u16(0xFFFE); h.u16(9); h.u16(6);
    h.b.append(6, '\0');
    h.u32(0); h.u32(1); h.u32(1); h.u32(0); h.u32(4096);
    h.u32(0xFFFFFFFE); h.u32(0); h.u32(0xFFFFFFFE); h.u32(0);
    h.u32(0);
    // Slot 0 above names sector 0 as the FAT, and the other 108 are marked free. With them the
    // header is 76 + 109 * 4 = 512 bytes long.
    for (int i = 1; i < 109; ++i)
        h.u32(0xFFFFFFFF);
    Bytes fat;
    // Entry 0 marks the FAT's own sector and entry 1 ends the one-sector directory chain.
    fat.u32(0xFFFFFFFD);
    fat.u32(0xFFFFFFFE);
    // Stream sector i sits at file sector 2 + i and points to the next one, with the last ending
    // the chain. Three sectors give entries 3, 4 and the end mark.
    for (uint32_t i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? 2 + i + 1 : 0xFFFFFFFE);
    while (fat.b.size() < 512)
        fat.u32(0xFFFFFFFF);
    // One FAT sector holds 128 entries and two are taken, so streams of up to 126 sectors fit. A
    // longer one is refused before anything is written.
    if (fat.b.size() > 512)
        return false;
    // Builds one 128-byte entry. The name is padded to 64 bytes and its length counts the
    // terminator in bytes, so "Workbook" gives (8 + 1) * 2 = 18, while an unused entry gives 0.
    auto dirEntry = [](const std::u16string &name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        Bytes e;
        for (char16_t c : name)
            e.u16(uint16_t(c));
        e.b.resize(64, '\0');
        e.u16(uint16_t(name.empty() ? 0 : (name.size() + 1) * 2));
        e.u8(type); e.u8(1);
        e.u32(0xFFFFFFFF); e.u32(0xFFFFFFFF); e.u32(child);
        e.b.append(16 + 4 + 16, '\0');
        e.u32(start); e.u32(size); e.u32(0);
        return e.b;
    };
    // The root's child is 1, the index of the "Workbook" entry after it, whose stream starts in
    // sector 2. Two unused entries then fill the sector.
    std::string dir = dirEntry(u"Root Entry", 5, 1, 0xFFFFFFFE, 0) + dirEntry(u"Workbook", 2, 0xFFFFFFFF, 2, streamSize);
    while (dir.size() < 512)
        dir += dirEntry(u"", 0, 0xFFFFFFFF, 0, 0);

    std::ofstream out(path, std::ios::binary);
    // The order has to match the sector numbers used above: header, FAT as sector 0, directory as
    // sector 1, stream from sector 2.
    out << h.b << fat.b << dir << stream;
    return bool(out);
}

} // namespace workbooks
