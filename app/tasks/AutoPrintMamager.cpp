#include "AutoPrintMamager.h"

#include "PrnFormat.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QStringList printFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.prt"), QStringLiteral("*.prn")}, QDir::Files, QDir::Unsorted);
}

} // namespace

AutoPrintMamager::AutoPrintMamager(QObject *parent)
    : AutoPrintMamager(0, QString(), parent)
{
}

AutoPrintMamager::AutoPrintMamager(int mode, const QString &path, QObject *parent)
    : QObject(parent), m_path(path), m_mode(mode), m_journal(std::make_unique<HotFolderJournal>())
{
    // The program's orderly end: the window is not destroyed then.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_journal->endAttempts(); });
}

AutoPrintMamager::~AutoPrintMamager() = default;

QStringList AutoPrintMamager::pending() const
{
    QStringList out;
    for (const Pending &p : m_pending)
        out << p.path;
    return out;
}

FileStamp AutoPrintMamager::stampOf(const QString &path)
{
    return FileStamp::of(QFile::encodeName(path).toStdString());
}

void AutoPrintMamager::start()
{
    if (m_mode == 0 || m_path.isEmpty() || !QFileInfo::exists(m_path) || m_checkTimer)
        return;
    m_checkTimer = new QTimer(this);
    m_checkTimer->setInterval(m_checkMs);
    connect(m_checkTimer, &QTimer::timeout, this, &AutoPrintMamager::onFileCheckTimeout);
    m_watcher = new QFileSystemWatcher(this);
    // The folder as every path of it is compared: reached through a link or
    // not, a job is named once.
    m_folder = QFileInfo(QFileInfo(m_path).absolutePath()).canonicalFilePath();
    m_mountRoot = isMountRoot(m_folder);
    m_watcher->addPath(m_folder);

    const QStringList setAside = m_journal->setAsideDiedOn();
    // The jobs the last run left, as the folder holds them now.
    QStringList gone, printed, elsewhere;
    const QList<HotFolderJournal::Job> lastRun = m_journal->jobs();
    for (const HotFolderJournal::Job &job : lastRun) {
        // A changed path is no outcome: kept, and taken again if the path comes back.
        if (QFileInfo(job.path).absolutePath() != m_folder) {
            if (HotFolderJournal::waitsToBeSent(job.state)) {
                XLOG_WARN(QStringLiteral("Hot folder job of a folder no longer watched, kept: ") + job.path);
                elsewhere << job.path;
            }
            continue;
        }
        const FileStamp now = stampOf(job.path);
        if (job.state == HotFolderJournal::State::Printed) {
            printed << job.path;
        } else if (job.state == HotFolderJournal::State::Owed && !now.exists()) {
            XLOG_WARN(QStringLiteral("Hot folder job gone before its turn: ") + job.path);
            m_journal->remove(job.number);
            gone << job.path;
        } else if (job.state == HotFolderJournal::State::Owed && now != job.file) {
            // Written again while the program was away: taken once whole.
            m_journal->setState(job.number, HotFolderJournal::State::Arriving);
        } else if (job.state == HotFolderJournal::State::Arriving && now.exists() && isComplete(job.path)) {
            // Finished while the program was away: in its place, as the files
            // found present are taken.
            m_journal->admit(job.path, now);
        }
    }
    m_journal->dropGone();
    QStringList present = printFiles(m_folder);
    present.sort();
    for (const QString &name : present) {
        const QString file = m_folder + QLatin1Char('/') + name;
        const FileStamp stamp = stampOf(file);
        if (m_journal->holds(file)) {
            // A file changed since its job or outcome is looked at as a new one.
            if (m_journal->knows(file, stamp))
                m_seen.insert(file, stamp);
            continue;
        }
        // Mode 1 prints only what comes; mode 2 also what is there.
        if (m_mode != 2) {
            m_seen.insert(file, stamp);
        } else if (isComplete(file)) {
            m_journal->admit(file, stamp);
            m_seen.insert(file, stamp);
        }
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutoPrintMamager::onDirectoryChanged);
    m_checkTimer->start();
    scan();
    for (const QString &path : setAside)
        emit sigJobSetAside(path);
    for (const QString &path : elsewhere)
        emit sigJobElsewhere(path);
    for (const QString &path : gone)
        emit sigJobGone(path);
    for (const QString &path : printed)
        emit sigJobPrinted(path);
    if (const QStringList owed = m_journal->owedPaths(m_folder); !owed.isEmpty())
        emit sigFileList(owed);
}

bool AutoPrintMamager::isPending(const QString &path) const
{
    return std::any_of(m_pending.begin(), m_pending.end(), [&path](const Pending &p) { return p.path == path; });
}

void AutoPrintMamager::enqueue(const QString &path, const QDateTime &at)
{
    const Pending entry{path, m_journal->arrive(path), -1, 0, at};
    auto later = std::find_if(m_pending.begin(), m_pending.end(),
                              [&entry](const Pending &p) { return p.job > entry.job; });
    m_pending.insert(later, entry);
}

void AutoPrintMamager::setCheckInterval(int ms)
{
    m_checkMs = ms;
    if (m_checkTimer)
        m_checkTimer->setInterval(ms);
}

void AutoPrintMamager::onDirectoryChanged(const QString &)
{
    scan();
}

bool AutoPrintMamager::isMountRoot(const QString &folder)
{
    // The mount's own id tells also a bind mount within one file system.
    struct statx own{}, parent{};
    const unsigned mask = STATX_MNT_ID | STATX_BASIC_STATS;
    if (::statx(AT_FDCWD, QFile::encodeName(folder).constData(), 0, mask, &own) != 0
        || ::statx(AT_FDCWD, QFile::encodeName(folder + QStringLiteral("/..")).constData(), 0, mask, &parent) != 0)
        return false;
    if ((own.stx_mask & parent.stx_mask & STATX_MNT_ID) != 0)
        return own.stx_mnt_id != parent.stx_mnt_id;
    return own.stx_dev_major != parent.stx_dev_major || own.stx_dev_minor != parent.stx_dev_minor;
}

bool AutoPrintMamager::isFolderAway() const
{
    // A share mounted on the folder itself leaves the empty folder beneath
    // when it drops: that is no folder whose files went.
    return isWatching() && (!QFileInfo(m_folder).isDir() || (m_mountRoot && !isMountRoot(m_folder)));
}

void AutoPrintMamager::scan()
{
    if (!isWatching())
        return;
    if (isFolderAway()) {
        if (!m_folderGone) {
            XLOG_ERROR(QStringLiteral("Print hot folder cannot be read, its jobs wait: ") + m_folder);
            m_folderGone = true;
            emit sigFolderAway(m_folder);
        }
        return;
    }
    m_folderGone = false;
    // The files new or changed since the last look, in the order they were made.
    const QStringList names = printFiles(m_folder);
    QFileInfoList changed;
    QHash<QString, FileStamp> stamps;
    for (const QString &name : names) {
        const QString file = m_folder + QLatin1Char('/') + name;
        if (isPending(file))
            continue;
        const FileStamp stamp = stampOf(file);
        stamps.insert(file, stamp);
        const auto seen = m_seen.constFind(file);
        if (seen != m_seen.constEnd() && *seen == stamp)
            continue;
        if (m_journal->knows(file, stamp)) {
            m_seen.insert(file, stamp);
            continue;
        }
        changed << QFileInfo(file);
    }
    const auto made = [](const QFileInfo &f) {
        const QDateTime birth = f.fileTime(QFileDevice::FileBirthTime);
        return birth.isValid() ? birth : f.lastModified();
    };
    std::sort(changed.begin(), changed.end(), [&made](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ma = made(a), mb = made(b);
        return ma != mb ? ma < mb : a.fileName() < b.fileName();
    });
    const QDateTime at = now();
    for (const QFileInfo &info : changed) {
        const QString file = m_folder + QLatin1Char('/') + info.fileName();
        m_seen.remove(file);
        enqueue(file, at);
    }
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = stamps.contains(it.key()) ? std::next(it) : m_seen.erase(it);
    m_journal->dropGone();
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

void AutoPrintMamager::onFileCheckTimeout()
{
    scan();
    if (m_folderGone)
        return;
    const QDateTime at = now();
    QStringList givenUp;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        switch (look(*it, at)) {
        case Look::Waiting:
            ++it;
            continue;
        case Look::Gone:
            XLOG_INFO(QStringLiteral("Hot folder file gone before it was ready: ") + it->path);
            m_journal->dropGone();
            break;
        case Look::GivenUp:
            XLOG_ERROR(QStringLiteral("Hot folder file not ready after 5 minutes, skipped until it changes: ")
                       + it->path);
            m_seen.insert(it->path, stampOf(it->path));
            givenUp << it->path;
            break;
        case Look::Ready: {
            const FileStamp stamp = stampOf(it->path);
            m_journal->admit(it->path, stamp);
            m_seen.insert(it->path, stamp);
            break;
        }
        }
        it = m_pending.erase(it);
    }
    for (const QString &path : givenUp)
        emit sigFileGivenUp(path);
    // Every job owed, in the order they came: a receiver may run an event
    // loop, and with it the next tick, so the list is taken first.
    for (const QString &path : m_journal->owedPaths(m_folder))
        emit sigNewFile(path);
}
