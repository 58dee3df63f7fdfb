#pragma once
#include "SheetBook.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QuaZip;

// ".xlsx" workbooks: the zip package through QuaZip, its parts through Qt's
// XML stream reader.
class XlsxSheetBook final : public SheetBook
{
public:
    // Null when the file is not a readable .xlsx workbook; error then says why.
    static std::unique_ptr<XlsxSheetBook> open(const std::string &path, std::string *error = nullptr);
    ~XlsxSheetBook() override;

    int sheetCount() const override;
    int activeSheet() const override;
    bool selectSheet(int index) override;
    void sheetSize(int32_t *rows, int32_t *columns) const override;
    SheetCell cell(int32_t row, int32_t column) const override;

    // Bounds on what one workbook may make us hold.
    static constexpr qint64 kMaxPartBytes = qint64(256) << 20;
    static constexpr std::size_t kMaxCells = 4u << 20;

private:
    XlsxSheetBook();
    bool readPart(const QString &name, QByteArray *data) const;
    bool loadWorkbook(std::string *error);
    bool loadSharedStrings(std::string *error);

    std::unique_ptr<QuaZip> m_zip;
    QStringList m_sheetParts;             // package paths of the sheets, in workbook order
    std::vector<std::string> m_shared;    // shared strings
    std::map<std::pair<int32_t, int32_t>, SheetCell> m_cells; // selected sheet
    int32_t m_rows = 0, m_columns = 0;
    int m_activeSheet = 0;
};
