#include "SentPrintFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

SentPrintFile::SentPrintFile(const QString &path)
    : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    m_opened = FileStamp::ofOpen(m_fd);
}

SentPrintFile::~SentPrintFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SentPrintFile::isNamed() const
{
    return isOpen() && FileStamp::of(QFile::encodeName(m_path).toStdString()) == m_opened;
}

bool SentPrintFile::isUnchanged() const
{
    return isOpen() && FileStamp::ofOpen(m_fd).sameHeldContent(m_opened);
}

QString SentPrintFile::heldName() const
{
    // The descriptor's own entry opens the same file again, also once the
    // name was removed or given to another file.
    return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(m_fd) : m_path;
}
