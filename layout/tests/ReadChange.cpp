/*
 * Changes a file once, on whichever of two triggers comes first: the callback the constructor
 * hands to ReadHook, or the thread that changeWhenMapped() starts to poll the process's mappings.
 * Both end in change(), where an atomic exchange lets one caller through; it counts the mappings
 * and then runs the static helper for the chosen How. The helpers work on the existing file, never
 * on a new one put in its place, so a reader's open descriptor or mapping sees the change.
 */
#include "ReadChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <vector>

ReadChange::ReadChange(const QString &path, qint64 atRow, How how, const QByteArray &replacement)
    : m_target(QFileInfo(path).absoluteFilePath()), m_how(how), m_replacement(replacement)
{
    ReadHook::set([this, atRow](const std::string &reached, std::int64_t row) {
        if (QFileInfo(QFile::decodeName(QByteArray::fromStdString(reached))).absoluteFilePath() != m_target)
            return;
        // The first opening only fills the file; the change waits for a later report or for the
        // watching thread.
        if (row == ReadHook::kOpened && !m_fill.isEmpty() && !m_filled.exchange(true)) {
            copyOver(m_target, m_fill);
            return;
        }
        // A negative atRow is a mark and must match exactly. A real row counts from there on,
        // since reports may skip it: with atRow 100 and reports at 64 and 128, the change comes at
        // 128.
        if (atRow < 0 ? row == atRow : row >= atRow)
            change();
    });
}

ReadChange::~ReadChange()
{
    // Set before the join, which would otherwise wait for ever on a file that is never mapped. The
    // hook captures this, so it is cleared before the object goes.
    m_ended = true;
    if (m_watch.joinable())
        m_watch.join();
    ReadHook::set({});
}

void ReadChange::changeWhenMapped()
{
    m_watch = std::thread([this] {
        while (!m_ended && !m_happened) {
            if (mappingsOf(m_target) > 0) {
                change();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

bool ReadChange::whileRead(const QString &path, How how, const QByteArray &replacement,
                           const std::function<void()> &read)
{
    ReadChange change(path, ReadHook::kOpened, how, replacement);
    change.changeWhenMapped();
    read();
    return change.happened();
}

void ReadChange::change()
{
    if (m_happened.exchange(true))
        return;
    m_mappingsBefore = mappingsOf(m_target);
    switch (m_how) {
    case How::CutShort: cutShort(m_target); break;
    case How::CopiedOver: copyOver(m_target, m_replacement); break;
    case How::ZeroedInPlace: zeroInPlace(m_target); break;
    }
}

int ReadChange::mappingsOf(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    int count = 0;
    // A mapping's path ends its line. The space before the name keeps a longer path with the same
    // ending from counting.
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.endsWith(" " + name))
            ++count;
    return count;
}

int ReadChange::descriptorsOn(const QString &path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    int count = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == target)
            ++count;
    return count;
}

bool ReadChange::cutShort(const QString &path, qint64 size)
{
    return ::truncate(QFile::encodeName(path).constData(), off_t(size)) == 0;
}

bool ReadChange::copyOver(const QString &path, const QByteArray &bytes)
{
    // Without O_CREAT a missing file fails instead of being made.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

bool ReadChange::zeroInPlace(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool written = ::fstat(fd, &st) == 0;
    // A file of 20 MiB is zeroed from 12 MiB on, one of 3 MiB from its start.
    const qint64 bytes = qMin<qint64>(kZeroedBytes, st.st_size);
    const std::vector<char> zeros(std::size_t(bytes), 0);
    written = written && ::pwrite(fd, zeros.data(), zeros.size(), off_t(st.st_size - bytes)) == bytes;
    return ::close(fd) == 0 && written;
}

bool ReadChange::makeOlder(const QString &path)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
