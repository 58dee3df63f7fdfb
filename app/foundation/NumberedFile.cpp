/*
 * Finds a free numbered name by trying to create the file, leaving the final decision to the
 * exclusive open.
 */
#include "NumberedFile.h"

#include <QFileInfo>

QString NumberedFile::name(const QString &stem, int n, const QString &suffix)
{
    return stem + (n ? QStringLiteral("_%1").arg(n) : QString()) + suffix;
}

bool NumberedFile::isTaken(const QString &path)
{
    // exists() follows links and is false for a dangling one, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

NumberedFile::Outcome NumberedFile::create(QFile *file, const QString &stem, const QString &suffix, int maxNumber,
                                           QIODevice::OpenMode extra)
{
    // With maxNumber 2, three names are tried: 0, 1 and 2.
    for (int n = 0; n <= maxNumber; ++n) {
        const QString path = name(stem, n, suffix);
        if (isTaken(path))
            continue;
        file->setFileName(path);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | extra))
            return Created;
        // The name was free before the open: if it is taken now, someone else was faster and the
        // next number is tried; otherwise the folder itself refused.
        if (!isTaken(path))
            return Failed;
    }
    return AllTaken;
}
