#pragma once
#include <QString>
#include <QStringList>

// Readers of the data files of dynamic variable codes: one value per row,
// each trimmed, empty values skipped. Every reader empties rows first; error
// (when given) receives a message only where a reader fails or finds nothing.
namespace VariableData {

// Bounds on what one data file may make us hold.
constexpr int kMaxRows = 1000000;
constexpr int kMaxValueLength = 4096;
constexpr qint64 kMaxTextFileBytes = qint64(64) << 20;

// The reader the file's suffix names: "xlsx", "xls", anything else as text.
bool readColumnData(const QString &path, QStringList &rows, QString *error);

} // namespace VariableData

// Every line of a text or CSV file (GBK unless it starts with a byte-order mark).
bool readCsvColumn(const QString &path, QStringList &rows, QString *error);
// Column 0 of the first sheet of an .xls workbook.
bool readXlsColumn(const QString &path, QStringList &rows, QString *error);
// Column A of the active sheet of an .xlsx workbook.
bool readXlsxColumn(const QString &path, QStringList &rows, QString *error);
