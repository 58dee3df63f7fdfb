/*
 * Exposes SheetBook as plain C functions. A handle is the raw SheetBook pointer given up by open,
 * so the caller owns the object until CloseExcellFile deletes it. Paths are turned from GBK to
 * UTF-8 on the way in and cell texts back to GBK on the way out, and standard exceptions from
 * opening a workbook or selecting a sheet end here as null or false.
 */
#include "SheetReader.h"

#include "Gbk.h"
#include "SheetBook.h"

namespace {

SheetBook *book(ExcelHandle handle)
{
    return static_cast<SheetBook *>(handle);
}

} // namespace

extern "C" ExcelHandle OpenExcelFile(const char *path)
{
    if (!path || !*path)
        return nullptr;
    try {
        return SheetBook::open(trelvo::text::gbkToUtf8(path)).release();
    } catch (const std::exception &) {
        return nullptr;
    }
}

extern "C" int32_t GetExcelSheetCount(ExcelHandle handle)
{
    return handle ? book(handle)->sheetCount() : 0;
}

extern "C" bool SetExcelSheet(ExcelHandle handle, int32_t index)
{
    if (!handle)
        return false;
    try {
        return book(handle)->selectSheet(index);
    } catch (const std::exception &) {
        return false;
    }
}

extern "C" bool GetExcelSheetSize(ExcelHandle handle, int32_t *rows, int32_t *columns)
{
    if (!handle || !rows || !columns)
        return false;
    book(handle)->sheetSize(rows, columns);
    return true;
}

extern "C" bool GetExcelString(ExcelHandle handle, int32_t row, int32_t column, char *buf, int32_t size)
{
    if (!handle || !buf || size <= 0 || row < 1 || column < 1)
        return false;
    // Callers count from 1 and SheetBook from 0, so cell (1, 1) is read at (0, 0).
    const std::optional<std::string> text = book(handle)->cellText(row - 1, column - 1);
    if (!text)
        return false;
    trelvo::text::copyToField(buf, std::size_t(size), trelvo::text::utf8ToGbk(*text));
    return true;
}

extern "C" void CloseExcellFile(ExcelHandle handle)
{
    delete book(handle);
}
