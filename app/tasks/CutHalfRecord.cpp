/*
 * Remembers the size and modification time of given files and later tells whether the file on disk
 * still matches; contents are not compared. One mutex guards the table.
 */
#include "CutHalfRecord.h"

#include <QDir>
#include <QFileInfo>

QString CutHalfRecord::key(const QString &path)
{
    // Different spellings share one entry: "/a/x/../b.prn" and "/a/b.prn" both give "/a/b.prn".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void CutHalfRecord::note(const QStringList &paths)
{
    QMutexLocker lock(&m_lock);
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink())
            m_halves.insert(key(path), Written{info.size(), info.lastModified()});
    }
}

bool CutHalfRecord::wrote(const QString &path) const
{
    const QFileInfo info(path);
    QMutexLocker lock(&m_lock);
    const auto it = m_halves.constFind(key(path));
    return it != m_halves.constEnd() && info.isFile() && !info.isSymLink() && info.size() == it->size
           && info.lastModified() == it->modified;
}

void CutHalfRecord::forget(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_halves.remove(key(path));
}
