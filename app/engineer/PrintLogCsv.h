#pragma once
#include <QString>
#include <QStringList>

// The print log as a CSV file: UTF-8 with a byte-order mark, LF line ends,
// a header line, then one line per record. Fields holding a double quote,
// a comma or a line break are quoted with inner quotes doubled, so a file
// path or time text can never shift the columns; the path, page and area
// are always quoted.
class PrintLogCsv
{
public:
    static QString header();
    static QString line(const QString &filePath, int page, int ypage, double area, const QString &endTime);
    // Writes header and lines through a temporary file and a rename; false
    // when the file cannot be written (an earlier file stays whole).
    static bool write(const QString &path, const QStringList &lines);
};
