#pragma once
#include <QString>
#include <QStringList>

// The jobs a hot folder watcher still owes (files it has not handed over,
// or not seen through), kept in a file of the program's own so that a job
// caught by the program's end (a file still being copied in, an image whose
// RIP the end cut) is taken at the next start instead of being counted as
// present. One absolute path a line, UTF-8; written whole or not at all.
class HotFolderJobs
{
public:
    explicit HotFolderJobs(const QString &file = QString()) : m_file(file) {}

    bool isOn() const { return !m_file.isEmpty(); }
    // What the last run left owed; empty without a file.
    QStringList read() const;
    // Keeps the jobs owed now, when they differ from those last kept.
    void keep(QStringList jobs);

private:
    QString m_file;
    QStringList m_kept;
    bool m_written = false;
};
