/*
 * Reads and rewrites a plain list of paths and remembers the last list handed to keep(), so that
 * an unchanged one costs no disk write.
 */
#include "HotFolderJobs.h"

#include "AtomicFile.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList HotFolderJobs::read() const
{
    QFile file(m_file);
    if (m_file.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList jobs;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            jobs << QString::fromUtf8(line.trimmed());
    return jobs;
}

void HotFolderJobs::keep(QStringList jobs)
{
    if (m_file.isEmpty())
        return;
    // Sorted so that the same jobs in another order compare equal to m_kept.
    jobs.sort();
    // m_written lets the first call through even with no jobs, so a list left by the last run is
    // emptied.
    if (m_written && jobs == m_kept)
        return;
    // Said once for what could not be kept, not again until the jobs change.
    m_kept = jobs;
    m_written = true;
    const QByteArray text = jobs.isEmpty() ? QByteArray() : jobs.join(QLatin1Char('\n')).toUtf8() + '\n';
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(m_file).toStdString(), text.constData(),
                                            std::size_t(text.size())))
        XLOG_ERROR(QStringLiteral("The hot folder's jobs could not be kept in ") + m_file);
}
