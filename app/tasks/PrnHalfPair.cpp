#include "PrnHalfPair.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

PrnHalfPair::PrnHalfPair(const QString &firstPath, const QString &secondPath)
    : m_final{firstPath, secondPath}
{
}

PrnHalfPair::~PrnHalfPair()
{
    discard();
}

bool PrnHalfPair::create(Half half)
{
    // Unique within the process and across processes; the mode follows the
    // umask like any print file.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = QFile::encodeName(m_final[half]) + "." + QByteArray::number(::getpid()) + "-"
                                + QByteArray::number(counter.fetch_add(1)) + ".part";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_temp[half] = name;
            m_fd[half] = fd;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void PrnHalfPair::discard()
{
    for (int i = 0; i < 2; ++i) {
        if (m_fd[i] >= 0)
            ::close(m_fd[i]);
        m_fd[i] = -1;
        if (!m_temp[i].isEmpty())
            ::unlink(m_temp[i].constData());
        m_temp[i].clear();
    }
}

bool PrnHalfPair::commit()
{
    bool ok = m_fd[First] >= 0 && m_fd[Second] >= 0;
    for (int i = 0; i < 2; ++i) {
        // Some file systems report a failed write only here.
        if (m_fd[i] >= 0 && ::close(m_fd[i]) != 0)
            ok = false;
        m_fd[i] = -1;
    }
    if (!ok) {
        discard();
        return false;
    }
    const QByteArray first = QFile::encodeName(m_final[First]);
    const QByteArray second = QFile::encodeName(m_final[Second]);
    // The earlier first half stays reachable until the second is in place.
    const QByteArray backup = m_temp[First] + ".old";
    const bool hadFirst = ::access(first.constData(), F_OK) == 0;
    const bool backedUp = hadFirst && ::link(first.constData(), backup.constData()) == 0;
    if (std::rename(m_temp[First].constData(), first.constData()) != 0) {
        if (backedUp)
            ::unlink(backup.constData());
        discard();
        return false;
    }
    m_temp[First].clear();
    if (std::rename(m_temp[Second].constData(), second.constData()) != 0) {
        if (backedUp)
            std::rename(backup.constData(), first.constData());
        else if (!hadFirst)
            ::unlink(first.constData());
        discard();
        return false;
    }
    m_temp[Second].clear();
    if (backedUp)
        ::unlink(backup.constData());
    return true;
}
