#pragma once
#include "SheetBook.h"

#include <memory>

// ".xls" workbooks through FreeXL.
class XlsSheetBook final : public SheetBook
{
public:
    // Null when the file is not a readable .xls workbook; error then says why.
    static std::unique_ptr<XlsSheetBook> open(const std::string &path, std::string *error = nullptr);
    ~XlsSheetBook() override;

    int sheetCount() const override;
    bool selectSheet(int index) override;
    void sheetSize(int32_t *rows, int32_t *columns) const override;
    SheetCell cell(int32_t row, int32_t column) const override;

private:
    explicit XlsSheetBook(const void *handle) : m_handle(handle) {}
    const void *m_handle;
    bool m_selected = false;
    uint32_t m_rows = 0;
    uint16_t m_columns = 0;
};
