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
    enum class WriteResult { Written, CreateFailed, WriteFailed };
    // Writes header and lines through a temporary file and a rename; an
    // earlier file stays whole when the target cannot be created or written.
    static WriteResult write(const QString &path, const QStringList &lines);
};
