#include "XlsSheetBook.h"

#include "CompoundFileCheck.h"

#include <freexl.h>

#include <algorithm>
#include <climits>

std::unique_ptr<XlsSheetBook> XlsSheetBook::open(const std::string &path)
{
    if (!CompoundFileCheck::isSound(path))
        return nullptr;
    const void *handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return nullptr;
    }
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
    m_selected = false;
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

std::optional<std::string> XlsSheetBook::cellText(int32_t row, int32_t column) const
{
    if (!m_selected || row < 0 || column < 0 || uint32_t(row) >= m_rows || column >= int32_t(m_columns))
        return std::nullopt;
    FreeXL_CellValue value;
    if (freexl_get_cell_value(m_handle, uint32_t(row), (unsigned short)column, &value) != FREEXL_OK)
        return std::nullopt;
    switch (value.type) {
    case FREEXL_CELL_INT:
        return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return std::string(value.value.text_value ? value.value.text_value : "");
    default:
        return std::nullopt;
    }
}
