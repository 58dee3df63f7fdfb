#pragma once
#include <cstdint>
#include <optional>
#include <string>

// One open workbook, whatever its format. Cell texts are UTF-8.
class SheetBook
{
public:
    virtual ~SheetBook() = default;
    virtual int sheetCount() const = 0;
    virtual bool selectSheet(int index) = 0;
    // Size of the selected sheet; 0 x 0 before a sheet is selected.
    virtual void sheetSize(int32_t *rows, int32_t *columns) const = 0;
    // Value of a cell (row, column from 0) of the selected sheet as text, or
    // nothing for an empty or missing cell.
    virtual std::optional<std::string> cellText(int32_t row, int32_t column) const = 0;
};

// Formats a number as an operator typed it: integers without decimals.
std::string numberText(double value);
