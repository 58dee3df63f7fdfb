#include "PrintLogFile.h"

#include <QFile>
#include <QSaveFile>

QString PrintLogFile::filePath(const QString &programDir)
{
    return programDir + QStringLiteral("/Info.data");
}

bool PrintLogFile::append(const QString &programDir, const PrintLogRecord &record)
{
    const QString path = filePath(programDir);
    QByteArray data;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        data = old.readAll();
    }
    // A torn tail from an older writer is cut off rather than kept in front of the new record.
    data.truncate(data.size() - data.size() % int(sizeof record));
    data.append(reinterpret_cast<const char *>(&record), sizeof record);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}
