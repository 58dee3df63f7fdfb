// The workbook reader (.xls and .xlsx, told apart by content) on any bytes.
#include "FuzzInput.h"
#include "SheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeTemp(data, size, ".xls");
    ExcelHandle book = OpenExcelFile(path.c_str());
    if (!book)
        return 0;
    const int32_t sheets = GetExcelSheetCount(book);
    // Caps of 4 sheets and 64 rows bound the time of one input, whatever counts the file claims.
    for (int32_t s = 0; s < sheets && s < 4; ++s) {
        if (!SetExcelSheet(book, s))
            continue;
        int32_t rows = 0, columns = 0;
        if (!GetExcelSheetSize(book, &rows, &columns))
            continue;
        char cell[256];
        for (int32_t r = 1; r <= rows && r <= 64; ++r)
            GetExcelString(book, r, 1, cell, sizeof cell);
        // Cells count from 1, so this asks for one just outside the sheet: with 3 rows and 2
        // columns, cell (4, 3).
        GetExcelString(book, rows + 1, columns + 1, cell, sizeof cell);
    }
    CloseExcellFile(book);
    return 0;
}
