/*
 * Deletes the files of a tree depth first, logging what could not be removed.
 */
#include "DirectoryCleaner.h"

#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool clearTree(const QString &path)
{
    // Hidden and system entries are listed too; otherwise they would survive while the result said
    // true.
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                 QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const bool ok = (entry.isDir() && !entry.isSymLink()) ? clearTree(entry.absoluteFilePath())
                                                              : QFile::remove(entry.absoluteFilePath());
        if (!ok) {
            XLOG_WARN(QStringLiteral("Failed to remove: ") + entry.absoluteFilePath());
            // The failure climbs through every level, so each enclosing folder below the root is
            // logged as well.
            return false;
        }
    }
    return true;
}

} // namespace

bool DirectoryCleaner::clear(const QString &path)
{
    const QFileInfo root(path);
    // Tested before isDir, which follows links.
    if (root.isSymLink()) {
        XLOG_WARN(QStringLiteral("Folder to empty is a link, left alone: ") + path);
        return false;
    }
    if (!root.isDir())
        return false;
    return clearTree(root.absoluteFilePath());
}
