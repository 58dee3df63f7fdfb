/*
 * Checks names before they become paths and finds the folder entry a name stands for.
 */
#include "BoardFileName.h"

#include "ModulePaths.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

bool BoardFileName::accept(const QString &folder, const QString &name)
{
    // The plain-name test comes first; the second test then checks the joined path against the
    // folder.
    if (trelvo::paths::isPlainFileName(name.toStdString())
        && trelvo::paths::isInside(folder.toStdString(), (folder + QLatin1Char('/') + name).toStdString()))
        return true;
    XLOG_ERROR(QStringLiteral("refused file name from the board: ") + name);
    return false;
}

// A name that is not plain gives an empty result without a log line, unlike in accept.
QString BoardFileName::existing(const QString &folder, const QString &name)
{
    if (!trelvo::paths::isPlainFileName(name.toStdString()))
        return QString();
    const std::string found = trelvo::paths::resolveCaseless(QFile::encodeName(folder).toStdString(),
                                                             QFile::encodeName(name).toStdString());
    return found.empty() ? QString() : QFileInfo(QFile::decodeName(QByteArray::fromStdString(found))).fileName();
}
