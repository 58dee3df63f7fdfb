/*
 * Keeps a set of the paths the program has noted and deletes from disk those the caller no longer
 * claims. Paths pass through key before they are stored, looked up or compared, so two spellings
 * of one file meet in one entry. The set is shared between threads and guarded by m_lock.
 */
#include "ScratchFiles.h"

#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ScratchFiles &ScratchFiles::instance()
{
    static ScratchFiles files;
    return files;
}

QString ScratchFiles::key(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void ScratchFiles::note(const QString &path)
{
    if (path.isEmpty())
        return;
    QMutexLocker lock(&m_lock);
    m_files.insert(key(path));
}

bool ScratchFiles::isNoted(const QString &path) const
{
    QMutexLocker lock(&m_lock);
    return m_files.contains(key(path));
}

QStringList ScratchFiles::removeUnclaimed(const QString &folder,
                                          const std::function<bool(const QString &)> &claimed)
{
    // The folder takes the same form as the entries, so "temp/" and "temp" both match a file's
    // absolutePath().
    const QString root = key(folder);
    QSet<QString> files;
    {
        // Working on a copy leaves the lock free while claimed runs. The mutex is not recursive,
        // so a claimed that called isNoted under it would deadlock.
        QMutexLocker lock(&m_lock);
        files = m_files;
    }
    QStringList removed;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (info.absolutePath() != root || info.isSymLink() || !info.isFile()) {
            // exists() is also false for a link whose target is gone, so links are tested apart
            // and keep their entry.
            if (!info.exists() && !info.isSymLink()) {
                QMutexLocker lock(&m_lock);
                m_files.remove(path);
            }
            continue;
        }
        if (claimed && claimed(path))
            continue;
        if (!QFile::remove(path)) {
            XLOG_WARN(QStringLiteral("Failed to remove: ") + path);
            continue;
        }
        removed << path;
        const QFileInfo preview(path + QStringLiteral(".bmp"));
        if (preview.isFile() && !preview.isSymLink() && QFile::remove(preview.filePath()))
            removed << preview.filePath();
        QMutexLocker lock(&m_lock);
        m_files.remove(path);
    }
    return removed;
}
