/*
 * Builds the text of the print log's CSV file and saves it. header() and line() end their text
 * with a line feed themselves, and write() joins what it gets without adding any, so its lines
 * should come from line().
 */
#include "PrintLogCsv.h"

#include <QSaveFile>

namespace {

QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString field(const QString &text)
{
    const bool special = text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(','))
                         || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    return special ? quoted(text) : text;
}

} // namespace

QString PrintLogCsv::header()
{
    return QStringLiteral("\"filePath\",\"page\",\"ypage\",\"area\",\"end time\"\n");
}

QString PrintLogCsv::line(const QString &filePath, int page, int ypage, double area, const QString &endTime)
{
    // The area keeps six significant digits: 1234.5678 becomes "1234.57".
    return quoted(filePath) + QLatin1Char(',') + quoted(QString::number(page)) + QLatin1Char(',')
           + QString::number(ypage) + QLatin1Char(',') + quoted(QString::number(area, 'g', 6)) + QLatin1Char(',')
           + field(endTime) + QLatin1Char('\n');
}

PrintLogCsv::WriteResult PrintLogCsv::write(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::CreateFailed;
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += header().toUtf8();
    for (const QString &l : lines)
        bytes += l.toUtf8();
    // A short write skips commit(), and QSaveFile then drops its temporary file.
    return file.write(bytes) == bytes.size() && file.commit() ? WriteResult::Written : WriteResult::WriteFailed;
}
