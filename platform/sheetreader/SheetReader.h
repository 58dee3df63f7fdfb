#pragma once
#include <cstdint>

// Workbook reader for the serial data strings: ".xls" workbooks (BIFF) and
// ".xlsx" workbooks (Office Open XML), told apart by their content. Paths and
// cell texts are local 8-bit (GBK) strings.
typedef void *ExcelHandle;

extern "C" {
// Opens a workbook; 0 when it cannot be read.
ExcelHandle OpenExcelFile(const char *path);
int32_t GetExcelSheetCount(ExcelHandle handle);
// Selects sheet index (from 0); true when it is now selected.
bool SetExcelSheet(ExcelHandle handle, int32_t index);
// Rows and columns of the selected sheet (up to its last cell holding a value).
bool GetExcelSheetSize(ExcelHandle handle, int32_t *rows, int32_t *columns);
// Text of the cell at row and column (both from 1) of the selected sheet into
// buf (size bytes, always terminated). False for a cell without a value or
// outside the sheet.
bool GetExcelString(ExcelHandle handle, int32_t row, int32_t column, char *buf, int32_t size);
// Releases the workbook.
void CloseExcellFile(ExcelHandle handle);
}
