#pragma once
#include "FileStamp.h"

#include <QString>

// A task's print file as it was sent to the board: opened just before the
// send judges it and held open until its print's ink count and removal are
// done. What the print printed is this file (its device, inode, size, write
// and change times), not its name: the next job another program writes
// under the name, in place (also keeping the times) or renamed over it, is
// another file. Any thread.
class SentPrintFile
{
public:
    explicit SentPrintFile(const QString &path);
    ~SentPrintFile();
    SentPrintFile(const SentPrintFile &) = delete;
    SentPrintFile &operator=(const SentPrintFile &) = delete;

    const QString &path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }
    // The file as it was opened.
    const FileStamp &stamp() const { return m_opened; }
    // The name still means the file held, as it was opened.
    bool isNamed() const;
    // The file held is as it was opened: not written over in place.
    bool isUnchanged() const;
    // A name that opens the file held, whatever its own name means now.
    QString heldName() const;

private:
    QString m_path;
    int m_fd = -1;
    FileStamp m_opened;
};
