#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One cell's value as the workbook stores it. Texts are UTF-8.
struct SheetCell
{
    enum Kind { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Empty;
    std::string text;  // Text: the string; Boolean, Date, Error: the stored value as written
    double number = 0; // Number; Boolean: 1 or 0
};

// One open workbook, whatever its format. Cell texts are UTF-8.
class SheetBook
{
public:
    virtual ~SheetBook() = default;

    // Opens a workbook, telling ".xls" from ".xlsx" by the content. Null when
    // it cannot be read; error (when given) then says why, in English.
    static std::unique_ptr<SheetBook> open(const std::string &path, std::string *error = nullptr);

    virtual int sheetCount() const = 0;
    // The sheet the workbook marks as active (0 when it marks none).
    virtual int activeSheet() const { return 0; }
    virtual bool selectSheet(int index) = 0;
    // Size of the selected sheet; 0 x 0 before a sheet is selected.
    virtual void sheetSize(int32_t *rows, int32_t *columns) const = 0;
    // A cell (row, column from 0) of the selected sheet; Empty outside the sheet.
    virtual SheetCell cell(int32_t row, int32_t column) const = 0;

    // The cell as text, as the serial data strings take it: numbers as an
    // operator typed them, nothing for an empty, missing or error cell.
    std::optional<std::string> cellText(int32_t row, int32_t column) const;
};

// Formats a number as an operator typed it: integers without decimals.
std::string numberText(double value);
