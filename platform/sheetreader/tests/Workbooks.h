#pragma once
#include <string>
#include <variant>
#include <vector>

// Small workbooks made by the tests: sheets of rows of cells.
namespace workbooks {

using Cell = std::variant<std::monostate, std::string, double>; // empty, text (UTF-8), number
using Sheet = std::vector<std::vector<Cell>>;

// An .xlsx package (shared strings for the texts).
bool writeXlsx(const std::string &path, const std::vector<Sheet> &sheets);
// A BIFF8 .xls workbook in a compound file.
bool writeXls(const std::string &path, const std::vector<Sheet> &sheets);

} // namespace workbooks
