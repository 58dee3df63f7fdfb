/*
 * Picks the workbook reader by a file's first bytes and turns cells into text. open hands the path
 * to the reader it chose; cellText then works on any reader through the virtual cell(), with
 * numberText for the numbers.
 */
#include "SheetBook.h"

#include "XlsSheetBook.h"
#include "XlsxSheetBook.h"

#include <cmath>
#include <cstdio>

std::string numberText(double value)
{
    char buf[48];
    // Whole numbers below 1e15 print in full. The rest get 15 significant digits, which hides
    // binary rounding: 0.1 + 0.2 gives 0.3.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

std::optional<std::string> SheetBook::cellText(int32_t row, int32_t column) const
{
    const SheetCell c = cell(row, column);
    switch (c.kind) {
    case SheetCell::Number:
        return numberText(c.number);
    case SheetCell::Text:
    case SheetCell::Boolean:
    case SheetCell::Date:
        return c.text;
    case SheetCell::Empty:
    case SheetCell::Error:
        break;
    }
    return std::nullopt;
}

// The format is told by the content: a compound file or a zip package.
std::unique_ptr<SheetBook> SheetBook::open(const std::string &path, std::string *error)
{
    unsigned char magic[4] = {};
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error)
            *error = "the file cannot be opened";
        return nullptr;
    }
    // A file shorter than four bytes matches neither format below and ends as not a workbook.
    const std::size_t got = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (got == 4 && magic[0] == 0xD0 && magic[1] == 0xCF && magic[2] == 0x11 && magic[3] == 0xE0)
        return XlsSheetBook::open(path, error);
    if (got == 4 && magic[0] == 'P' && magic[1] == 'K')
        return XlsxSheetBook::open(path, error);
    if (error)
        *error = "the file is not a workbook";
    return nullptr;
}
