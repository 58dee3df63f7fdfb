#include "AutoPrintMamager.h"

#include "PrnFormat.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

AutoPrintMamager::AutoPrintMamager(QObject *parent)
    : QObject(parent)
{
}

AutoPrintMamager::AutoPrintMamager(int mode, const QString &path, QObject *parent)
    : QObject(parent), m_path(path), m_mode(mode)
{
}

QStringList AutoPrintMamager::pending() const
{
    QStringList out;
    for (const Pending &p : m_pending)
        out << p.path;
    return out;
}

QSet<QString> AutoPrintMamager::scan(const QString &folder) const
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.prt"), QStringLiteral("*.prn")},
                                                     QDir::Files, QDir::Unsorted);
    return QSet<QString>(names.begin(), names.end());
}

void AutoPrintMamager::start()
{
    if (m_mode == 0 || m_path.isEmpty() || !QFileInfo::exists(m_path) || m_checkTimer)
        return;
    m_checkTimer = new QTimer(this);
    m_checkTimer->setInterval(m_checkMs);
    connect(m_checkTimer, &QTimer::timeout, this, &AutoPrintMamager::onFileCheckTimeout);
    m_watcher = new QFileSystemWatcher(this);
    m_folder = QFileInfo(m_path).absolutePath();
    m_watcher->addPath(m_folder);
    m_known = scan(m_folder);
    if (m_mode == 2 && !m_known.isEmpty()) {
        QStringList list;
        for (const QString &name : m_known)
            list << m_folder + QLatin1Char('/') + name;
        emit sigFileList(list);
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutoPrintMamager::onDirectoryChanged);
}

void AutoPrintMamager::requeueFile(const QString &path)
{
    m_dropped.remove(path);
    for (const Pending &p : m_pending)
        if (p.path == path)
            return;
    m_pending.append(Pending{path, -1, 0, now()});
    if (m_checkTimer && !m_checkTimer->isActive())
        m_checkTimer->start();
}

void AutoPrintMamager::setCheckInterval(int ms)
{
    m_checkMs = ms;
    if (m_checkTimer)
        m_checkTimer->setInterval(ms);
}

void AutoPrintMamager::onDirectoryChanged(const QString &path)
{
    if (!QFileInfo(path).isDir()) {
        XLOG_ERROR(QStringLiteral("Print hot folder is gone: ") + path);
        m_known.clear();
        return;
    }
    const QSet<QString> names = scan(path);
    if (names == m_known)
        return;
    bool added = false;
    for (const QString &name : names) {
        if (m_known.contains(name))
            continue;
        const QString file = path + QLatin1Char('/') + name;
        m_dropped.remove(file);
        m_pending.append(Pending{file, -1, 0, now()});
        added = true;
    }
    for (const QString &name : m_known)
        if (!names.contains(name))
            m_dropped.remove(path + QLatin1Char('/') + name);
    if (added && m_checkTimer && !m_checkTimer->isActive())
        m_checkTimer->start();
    m_known = names;
}

bool AutoPrintMamager::isComplete(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    // A file still being copied is cut short, in its header or its rows;
    // whatever else a print file's check finds is the add road's to refuse.
    prn::ReadStatus status = prn::ReadStatus::Ok;
    const prn::Fault fault = prn::fileFault(QFile::encodeName(path).toStdString(), &status);
    return status != prn::ReadStatus::ShortHeader && status != prn::ReadStatus::ShortFlag
           && fault != prn::Fault::CutShort;
}

AutoPrintMamager::Look AutoPrintMamager::look(Pending &p, const QDateTime &at) const
{
    const QFileInfo info(p.path);
    if (!info.exists())
        return Look::Gone;
    const qint64 size = info.size();
    if (size != p.lastSize) {
        p.lastSize = size;
        p.stableCount = 0;
        p.lastChange = at;
        return Look::Waiting;
    }
    // The same size at two ticks in a row: a copy that ended just
    // after a tick is handed over within two more.
    if (size > 0) {
        ++p.stableCount;
        if (isComplete(p.path))
            return Look::Ready;
    }
    // Only a file that stopped changing is given up, whatever came before it.
    return p.lastChange.msecsTo(at) > kGiveUpMs ? Look::GivenUp : Look::Waiting;
}

void AutoPrintMamager::takeUpChangedDropped(const QDateTime &at)
{
    for (auto it = m_dropped.begin(); it != m_dropped.end();) {
        const QFileInfo info(it.key());
        if (!info.exists()) {
            it = m_dropped.erase(it);
            continue;
        }
        if (info.size() == it->size && info.lastModified() == it->modified) {
            ++it;
            continue;
        }
        XLOG_INFO(QStringLiteral("Hot folder file changed, taken up again: ") + it.key());
        m_pending.append(Pending{it.key(), -1, 0, at});
        it = m_dropped.erase(it);
    }
}

void AutoPrintMamager::onFileCheckTimeout()
{
    const QDateTime at = now();
    takeUpChangedDropped(at);
    QStringList ready, givenUp;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        switch (look(*it, at)) {
        case Look::Waiting:
            ++it;
            continue;
        case Look::Gone:
            XLOG_INFO(QStringLiteral("Hot folder file gone before it was ready: ") + it->path);
            break;
        case Look::GivenUp: {
            XLOG_ERROR(QStringLiteral("Hot folder file not ready after 5 minutes, skipped until it changes: ")
                       + it->path);
            const QFileInfo info(it->path);
            m_dropped.insert(it->path, Dropped{info.size(), info.lastModified()});
            givenUp << it->path;
            break;
        }
        case Look::Ready:
            ready << it->path;
            break;
        }
        it = m_pending.erase(it);
    }
    // Handed over once the queue is settled: a receiver may run an event
    // loop, and with it the next tick.
    for (const QString &path : givenUp)
        emit sigFileGivenUp(path);
    for (const QString &path : ready)
        emit sigNewFile(path);
}
