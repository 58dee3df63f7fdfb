#include "AutoPrintMamager.h"

#include "PrnFormat.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <utility>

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

bool AutoPrintMamager::takesFile(const QString &path) const
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    return isWatching() && QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(m_folder)
           && (suffix == QLatin1String("prn") || suffix == QLatin1String("prt"));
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
    // Caught by the last run's end before they were handed over: new files.
    for (const QString &owed : m_jobs.read()) {
        const QFileInfo file(owed);
        if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(m_folder) || !m_known.remove(file.fileName()))
            continue;
        XLOG_INFO(QStringLiteral("Hot folder file not handed over before the last end, taken when ready: ") + owed);
        enqueue(m_folder + QLatin1Char('/') + file.fileName(), now());
    }
    if (m_mode == 2 && !m_known.isEmpty()) {
        QStringList list;
        for (const QString &name : m_known)
            list << m_folder + QLatin1Char('/') + name;
        emit sigFileList(list);
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutoPrintMamager::onDirectoryChanged);
    if (!m_pending.isEmpty())
        m_checkTimer->start();
    keepJobs();
}

void AutoPrintMamager::keepJobs()
{
    m_jobs.keep(pending());
}

quint64 AutoPrintMamager::arrivalOf(const QString &path)
{
    auto it = m_arrivals.find(path);
    if (it == m_arrivals.end())
        it = m_arrivals.insert(path, ++m_lastArrival);
    return *it;
}

void AutoPrintMamager::enqueue(const QString &path, const QDateTime &at)
{
    Pending entry{path, -1, 0, at, arrivalOf(path)};
    // Refused as it was handed over: measured whole a moment ago.
    if (m_handing && m_handing->path == path)
        entry = *m_handing;
    auto later = std::find_if(m_pending.begin(), m_pending.end(),
                              [&entry](const Pending &p) { return p.arrival > entry.arrival; });
    m_pending.insert(later, entry);
}

void AutoPrintMamager::requeueFile(const QString &path)
{
    m_dropped.remove(path);
    for (const Pending &p : m_pending)
        if (p.path == path)
            return;
    enqueue(path, now());
    if (m_checkTimer && !m_checkTimer->isActive())
        m_checkTimer->start();
    keepJobs();
}

void AutoPrintMamager::forgetFile(const QString &path)
{
    if (!takesFile(path) || !m_known.remove(QFileInfo(path).fileName()))
        return;
    m_arrivals.remove(m_folder + QLatin1Char('/') + QFileInfo(path).fileName());
    onDirectoryChanged(m_folder);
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
    // The files that came since the last look, in the order they were made.
    QFileInfoList added;
    for (const QString &name : names)
        if (!m_known.contains(name))
            added << QFileInfo(path + QLatin1Char('/') + name);
    const auto made = [](const QFileInfo &f) {
        const QDateTime birth = f.fileTime(QFileDevice::FileBirthTime);
        return birth.isValid() ? birth : f.lastModified();
    };
    std::sort(added.begin(), added.end(), [&made](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ma = made(a), mb = made(b);
        return ma != mb ? ma < mb : a.fileName() < b.fileName();
    });
    const QStringList waiting = pending();
    for (const QFileInfo &info : added) {
        const QString file = path + QLatin1Char('/') + info.fileName();
        m_dropped.remove(file);
        // Already taken up (handed back before this look saw it come).
        if (waiting.contains(file))
            continue;
        m_arrivals.remove(file);
        enqueue(file, now());
    }
    for (const QString &name : m_known)
        if (!names.contains(name)) {
            m_dropped.remove(path + QLatin1Char('/') + name);
            m_arrivals.remove(path + QLatin1Char('/') + name);
        }
    if (!added.isEmpty() && m_checkTimer && !m_checkTimer->isActive())
        m_checkTimer->start();
    m_known = names;
    keepJobs();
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
        enqueue(it.key(), at);
        it = m_dropped.erase(it);
    }
}

void AutoPrintMamager::onFileCheckTimeout()
{
    const QDateTime at = now();
    takeUpChangedDropped(at);
    QList<Pending> ready;
    QStringList givenUp;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        switch (look(*it, at)) {
        case Look::Waiting:
            ++it;
            continue;
        case Look::Gone:
            XLOG_INFO(QStringLiteral("Hot folder file gone before it was ready: ") + it->path);
            m_arrivals.remove(it->path);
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
            ready << *it;
            break;
        }
        it = m_pending.erase(it);
    }
    keepJobs();
    // Handed over once the queue is settled, in the order they came: a
    // receiver may run an event loop, and with it the next tick.
    for (const QString &path : givenUp)
        emit sigFileGivenUp(path);
    for (const Pending &file : ready) {
        const Pending *outer = std::exchange(m_handing, &file);
        emit sigNewFile(file.path);
        m_handing = outer;
    }
}
