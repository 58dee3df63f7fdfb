/*
 * Reads BIFF workbooks by passing sheet and cell requests to a FreeXL handle. Opening first checks
 * the container and then lets FreeXL parse the file, and failures of either step become a short
 * reason for the caller. A sheet must be selected before sizes or cells mean anything, because the
 * selection stores the dimensions that later reads are checked against.
 */
#include "XlsSheetBook.h"

#include "CompoundFileCheck.h"

#include <freexl.h>

#include <algorithm>
#include <climits>

namespace {

struct FreeXlReason
{
    int code;
    const char *text;
};

// FreeXL's failures of an open, in our words.
const FreeXlReason kOpenReasons[] = {
    {FREEXL_FILE_NOT_FOUND, "the file cannot be opened"},
    {FREEXL_INSUFFICIENT_MEMORY, "the workbook is too large to read"},
    {FREEXL_INVALID_CFBF_HEADER, "the file is not a compound document"},
    {FREEXL_CFBF_READ_ERROR, "the file is cut short"},
    {FREEXL_CFBF_SEEK_ERROR, "the file is cut short"},
    {FREEXL_CFBF_INVALID_SIGNATURE, "the file is not a compound document"},
    {FREEXL_CFBF_INVALID_SECTOR_SIZE, "the compound document is damaged"},
    {FREEXL_CFBF_EMPTY_FAT_CHAIN, "the compound document is damaged"},
    {FREEXL_CFBF_ILLEGAL_FAT_ENTRY, "the compound document is damaged"},
    {FREEXL_BIFF_INVALID_BOF, "the workbook stream is damaged"},
    {FREEXL_BIFF_INVALID_SST, "the workbook's string table is damaged"},
    {FREEXL_BIFF_ILLEGAL_SST_INDEX, "the workbook's string table is damaged"},
    {FREEXL_BIFF_WORKBOOK_NOT_FOUND, "the file holds no workbook"},
    {FREEXL_INVALID_CHARACTER, "the workbook holds text that cannot be converted"},
    {FREEXL_UNSUPPORTED_CHARSET, "the workbook's code page is not supported"},
    {FREEXL_INVALID_MINI_STREAM, "the compound document is damaged"},
    {FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY, "the compound document is damaged"},
    {FREEXL_CRAFTED_FILE, "the workbook is damaged"},
};

const char *openReason(int code)
{
    for (const FreeXlReason &r : kOpenReasons)
        if (r.code == code)
            return r.text;
    return "the workbook cannot be read";
}

} // namespace

std::unique_ptr<XlsSheetBook> XlsSheetBook::open(const std::string &path, std::string *error)
{
    // The check comes before freexl_open so that FreeXL does not get to parse a container whose
    // tables were refused.
    if (!CompoundFileCheck::isSound(path)) {
        if (error)
            *error = "the file is not a compound document, or it is damaged";
        return nullptr;
    }
    const void *handle = nullptr;
    const int rc = freexl_open(path.c_str(), &handle);
    if (rc != FREEXL_OK) {
        // A failed open can still have allocated a handle, which has to be closed here because no
        // XlsSheetBook takes it over.
        if (handle)
            freexl_close(handle);
        if (error)
            *error = openReason(rc);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. From here on the object owns
    // the handle and its destructor closes it.
    return std::unique_ptr<XlsSheetBook>(new XlsSheetBook(handle));
}

XlsSheetBook::~XlsSheetBook()
{
    freexl_close(m_handle);
}

int XlsSheetBook::sheetCount() const
{
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return 0;
    return int(count);
}

bool XlsSheetBook::selectSheet(int index)
{
    // Cleared first, so a selection that fails at any later step leaves no sheet selected: the
    // size is then 0 by 0 and cells come back empty.
    m_selected = false;
    // FreeXL takes the index as an unsigned short. Without the last test, 65536 would wrap to 0
    // and select the first sheet.
    if (index < 0 || index >= sheetCount() || index > 0xFFFF)
        return false;
    if (freexl_select_active_worksheet(m_handle, (unsigned short)index) != FREEXL_OK)
        return false;
    if (freexl_worksheet_dimensions(m_handle, &m_rows, &m_columns) != FREEXL_OK)
        return false;
    m_selected = true;
    return true;
}

void XlsSheetBook::sheetSize(int32_t *rows, int32_t *columns) const
{
    *rows = m_selected ? int32_t(std::min<uint32_t>(m_rows, INT32_MAX)) : 0;
    *columns = m_selected ? int32_t(m_columns) : 0;
}

SheetCell XlsSheetBook::cell(int32_t row, int32_t column) const
{
    SheetCell c;
    // The signs are tested before the row is cast to unsigned, where -1 would turn into
    // 4294967295.
    if (!m_selected || row < 0 || column < 0 || uint32_t(row) >= m_rows || column >= int32_t(m_columns))
        return c;
    FreeXL_CellValue value;
    if (freexl_get_cell_value(m_handle, uint32_t(row), (unsigned short)column, &value) != FREEXL_OK)
        return c;
    switch (value.type) {
    case FREEXL_CELL_INT:
        c.kind = SheetCell::Number;
        c.number = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        c.kind = SheetCell::Number;
        c.number = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        c.kind = SheetCell::Text;
        // The text is copied into the cell, and a null pointer becomes an empty string, since
        // std::string cannot be built from null.
        c.text = value.value.text_value ? value.value.text_value : "";
        break;
    // FreeXL delivers dates and times as formatted text, so they fill text and leave number alone.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        c.kind = SheetCell::Date;
        c.text = value.value.text_value ? value.value.text_value : "";
        break;
    // Null cells and other types keep the default kind, the same answer as for a cell outside the
    // sheet.
    default:
        break;
    }
    return c;
}
