#include "ReadChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

ReadChange::ReadChange(const QString &path, qint64 atRow, How how, const QByteArray &replacement)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    ReadHook::set([this, target, atRow, how, replacement](const QString &reached, qint64 row) {
        const bool now = atRow == ReadHook::kDecode ? row == ReadHook::kDecode : row >= atRow;
        if (!now || QFileInfo(reached).absoluteFilePath() != target || m_happened.exchange(true))
            return;
        m_mappingsBefore = mappingsOf(target);
        if (how == How::CutShort)
            cutShort(target);
        else
            copyOver(target, replacement);
    });
}

ReadChange::~ReadChange()
{
    ReadHook::set({});
}

int ReadChange::mappingsOf(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    int count = 0;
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}
