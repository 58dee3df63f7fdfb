#pragma once
#include <string>
#include <variant>
#include <vector>

// Small workbooks made by the tests: sheets of rows of cells.
namespace workbooks {

// A cell written as it stands, <c t="type">inner</c>, for the kinds the
// other cells do not make (booleans, errors, dates, inline and formula
// strings); .xlsx only, an .xls leaves it empty.
struct XlsxRaw
{
    std::string type;
    std::string inner;
};

using Cell = std::variant<std::monostate, std::string, double, XlsxRaw>; // empty, text (UTF-8), number, raw
using Sheet = std::vector<std::vector<Cell>>;

// An .xlsx package (shared strings for the texts).
bool writeXlsx(const std::string &path, const std::vector<Sheet> &sheets);
// The same with that sheet marked active in the workbook view.
bool writeXlsx(const std::string &path, const std::vector<Sheet> &sheets, int activeSheet);
// A BIFF8 .xls workbook in a compound file.
bool writeXls(const std::string &path, const std::vector<Sheet> &sheets);

} // namespace workbooks
