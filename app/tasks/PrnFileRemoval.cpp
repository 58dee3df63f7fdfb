/*
 * Decides whether a file may go, then removes it together with its preview. remove() asks
 * mayRemove() first and passes both files through unlinkFile(), which prefers the replacement
 * given to setUnlink(). That replacement is the one piece of shared state, and a mutex guards it.
 */
#include "PrnFileRemoval.h"

#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

std::mutex g_unlinkLock;
PrnFileRemoval::Unlink g_unlink;

bool unlinkFile(const QString &file)
{
    PrnFileRemoval::Unlink unlink;
    {
        std::lock_guard<std::mutex> lock(g_unlinkLock);
        // Copied under the lock but called outside it, so a slow removal does not hold up other
        // threads.
        unlink = g_unlink;
    }
    return unlink ? unlink(file) : QFile::remove(file);
}

} // namespace

void PrnFileRemoval::setUnlink(Unlink unlink)
{
    std::lock_guard<std::mutex> lock(g_unlinkLock);
    g_unlink = std::move(unlink);
}

bool PrnFileRemoval::mayRemove(const QString &path, const QStringList &folders, bool cutHalf, QString *why)
{
    const QFileInfo file(path);
    if (!file.dir().exists()) {
        *why = QStringLiteral("path error:");
        return false;
    }
    // exists() and isFile() follow links, so links are asked for separately. A file already gone
    // passes, and remove() can still take its preview.
    if (file.isSymLink() || (file.exists() && !file.isFile())) {
        *why = QStringLiteral("not a plain file:");
        return false;
    }
    if (cutHalf)
        return true;
    const QString folder = file.dir().canonicalPath();
    for (const QString &root : folders) {
        const QString base = QFileInfo(root).canonicalFilePath();
        // The added slash keeps "/a/temp2" from passing as inside "/a/temp". A folder that does
        // not exist has an empty canonical path and is skipped.
        if (!base.isEmpty() && (folder == base || folder.startsWith(base + QLatin1Char('/'))))
            return true;
    }
    *why = QStringLiteral("not a file of the program, kept:");
    return false;
}

int PrnFileRemoval::remove(const QString &path, const QStringList &folders, bool cutHalf)
{
    QString why;
    if (!mayRemove(path, folders, cutHalf, &why)) {
        XLOG_ERROR(why + path);
        return -1;
    }
    int removed = 0;
    for (const QString &file : {path, path + QStringLiteral(".bmp")}) {
        const QFileInfo info(file);
        if (!info.exists() || info.isSymLink() || !info.isFile())
            continue;
        XLOG_INFO(QStringLiteral("remove file:") + file);
        if (unlinkFile(file))
            ++removed;
        else
            XLOG_ERROR(QStringLiteral("file remove error:") + file);
    }
    return removed;
}
