/*
 * Finds new or changed images in one folder and hands each over by signal once its size has
 * settled. Directory notices and the timer both lead to scan(), which sorts each image into m_seen
 * (passed over until its stamp changes) or m_candidates (still being measured). Only the timer's
 * onCheckTick() measures candidates, admits the ready ones to the journal and emits the owed
 * paths. Both maps last from start() to stop(), while the journal carries the jobs beyond that.
 * start() has to fill m_seen before its first scan(), or the images already there would become
 * jobs.
 */
#include "AutoRipWatcher.h"

#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <utility>

AutoRipWatcher::AutoRipWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_checkTimer(new QTimer(this)),
      m_journal(std::make_unique<HotFolderJournal>())
{
    m_checkTimer->setInterval(kCheckMs);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutoRipWatcher::onDirectoryChanged);
    connect(m_checkTimer, &QTimer::timeout, this, &AutoRipWatcher::onCheckTick);
    // The program's orderly end: the window is not destroyed then.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_journal->endAttempts(); });
}

AutoRipWatcher::~AutoRipWatcher()
{
    stop();
}

const QStringList &AutoRipWatcher::imageSuffixes()
{
    static const QStringList suffixes = {"bmp", "tif", "tiff", "jpg", "jpeg", "png"};
    return suffixes;
}

bool AutoRipWatcher::isImageFile(const QString &fileName)
{
    return imageSuffixes().contains(QFileInfo(fileName).suffix().toLower());
}

bool AutoRipWatcher::isPrintFilePreview(const QString &fileName)
{
    // completeBaseName() cuts only the last suffix: "a.prn.bmp" gives "a.prn" and is a preview,
    // while "a.bmp" gives "a" and is not.
    const QString base = QFileInfo(fileName).completeBaseName();
    return base.endsWith(QLatin1String(".prn"), Qt::CaseInsensitive)
           || base.endsWith(QLatin1String(".prt"), Qt::CaseInsensitive);
}

FileStamp AutoRipWatcher::stampOf(const QString &path)
{
    return FileStamp::of(QFile::encodeName(path).toStdString());
}

void AutoRipWatcher::setCheckInterval(int ms)
{
    m_checkTimer->setInterval(ms);
}

QStringList AutoRipWatcher::imageFiles() const
{
    // Every path of the folder as the journal names it: reached through a
    // link or not, one job a file.
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    QStringList out;
    for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (isImageFile(f.fileName()) && !isPrintFilePreview(f.fileName()))
            out << folder + QLatin1Char('/') + f.fileName();
    return out;
}

void AutoRipWatcher::start(bool enabled, const QString &folder, FolderFinder finder)
{
    stop();
    if (!enabled || folder.isEmpty())
        return;
    m_enabled = true;
    m_folder = folder;
    m_finder = std::move(finder);
    for (const QString &path : m_journal->setAsideDiedOn())
        emit sigJobSetAside(path);
    QStringList elsewhere;
    if (QFileInfo(folder).isDir()) {
        // The owed jobs as the folder holds them now; every other image is old.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // A copy is walked, since the loop changes the journal as it goes.
        for (const HotFolderJournal::Job &job : QList<HotFolderJournal::Job>(m_journal->jobs())) {
            // A changed path is no outcome: kept, and taken again if the path comes back.
            if (QFileInfo(job.path).absolutePath() != canonical) {
                if (HotFolderJournal::waitsToBeSent(job.state)) {
                    XLOG_WARN(QStringLiteral("Hot folder image of a folder no longer watched, kept: ") + job.path);
                    elsewhere << job.path;
                }
                continue;
            }
            const FileStamp now = stampOf(job.path);
            if (job.state != HotFolderJournal::State::Owed)
                continue;
            // A job whose image is gone is dropped; one whose image changed goes back to Arriving,
            // as the stamp kept with it no longer fits.
            if (!now.exists())
                m_journal->remove(job.number);
            else if (now != job.file)
                m_journal->setState(job.number, HotFolderJournal::State::Arriving);
        }
        for (const QString &path : imageFiles()) {
            const FileStamp stamp = stampOf(path);
            // Images the journal does not hold, or knows with this very stamp, go into m_seen and
            // are passed over; one held with another stamp is left out, so the scan() below
            // measures it afresh.
            if (!m_journal->holds(path) || m_journal->knows(path, stamp))
                m_seen.insert(path, stamp);
            else if (m_journal->waitingAt(path))
                XLOG_INFO(QStringLiteral("Hot folder image not ripped before the last end, taken again: ") + path);
        }
    }
    m_watcher->addPath(folder);
    m_checkTimer->start();
    scan();
    // Said once a run, not at every reconnection.
    for (const QString &path : elsewhere)
        if (!m_toldElsewhere.contains(path)) {
            m_toldElsewhere.insert(path);
            emit sigJobElsewhere(path);
        }
    if (QFileInfo(folder).isDir())
        XLOG_INFO(QStringLiteral("Hot folder image watched: ") + folder);
}

void AutoRipWatcher::stop()
{
    m_enabled = false;
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_checkTimer->stop();
    // The journal is left as it is, so jobs still owed are there for the next start().
    m_candidates.clear();
    m_seen.clear();
    m_finder = nullptr;
}

void AutoRipWatcher::onDirectoryChanged(const QString &path)
{
    // A notice for a folder watched before is ignored. Only arrivals are picked up here; sizes are
    // measured by the timer alone, so a burst of notices cannot shorten the wait.
    if (path == m_folder)
        scan();
}

void AutoRipWatcher::scan()
{
    if (!m_enabled || m_folder.isEmpty())
        return;
    // A folder made after the start may be made under another letter case
    // of its name than the one it was looked for under.
    if (!QFileInfo(m_folder).isDir() && m_finder) {
        const QString found = m_finder();
        if (!found.isEmpty() && QFileInfo(found).isDir())
            m_folder = found;
    }
    if (!QFileInfo(m_folder).isDir())
        return;
    const QStringList current = imageFiles();
    QHash<QString, FileStamp> stamps;
    for (const QString &path : current) {
        const FileStamp stamp = stampOf(path);
        stamps.insert(path, stamp);
        // Already being measured: a new entry would reset its size and count.
        if (m_candidates.contains(path))
            continue;
        const auto seen = m_seen.constFind(path);
        if (seen != m_seen.constEnd() && *seen == stamp)
            continue;
        // The path is new or its stamp changed; unless the journal knows this stamp, the image is
        // measured from the start.
        m_seen.remove(path);
        if (m_journal->knows(path, stamp)) {
            m_seen.insert(path, stamp);
            continue;
        }
        m_journal->arrive(path);
        m_candidates.insert(path, RipCandidate{-1, 0, now()});
    }
    // Paths that left the folder are forgotten, so a name that comes back is not passed over for
    // its old stamp.
    for (auto it = m_seen.begin(); it != m_seen.end();)
        it = stamps.contains(it.key()) ? std::next(it) : m_seen.erase(it);
    // An image that went before its RIP started is no job any more.
    for (const HotFolderJournal::Job &job : QList<HotFolderJournal::Job>(m_journal->jobs()))
        if (HotFolderJournal::waitsToBeSent(job.state) && !stamps.contains(job.path)
            && QFileInfo(job.path).absolutePath() == QFileInfo(m_folder).canonicalFilePath())
            m_journal->remove(job.number);
    // A folder made after the start is watched once it is there.
    if (!m_watcher->directories().contains(m_folder))
        m_watcher->addPath(m_folder);
}

void AutoRipWatcher::onCheckTick()
{
    if (!m_enabled)
        return;
    // Runs first, so that a file that has just come gets its first size in this same look.
    scan();
    // Nothing is gone, nor ripped, while the folder cannot be read; said
    // once while pictures wait for it.
    if (QFileInfo(m_folder).isDir()) {
        m_folderAway = false;
    } else {
        const QList<HotFolderJournal::Job> &jobs = m_journal->jobs();
        if (!m_folderAway && std::any_of(jobs.begin(), jobs.end(), [](const HotFolderJournal::Job &j) {
                return HotFolderJournal::waitsToBeSent(j.state);
            })) {
            XLOG_ERROR(QStringLiteral("Image hot folder cannot be read, its pictures wait: ") + m_folder);
            m_folderAway = true;
            emit sigFolderAway(m_folder);
        }
        return;
    }
    for (auto it = m_candidates.begin(); it != m_candidates.end();) {
        const QString path = it.key();
        RipCandidate &c = it.value();
        const QFileInfo info(path);
        if (!info.exists()) {
            it = m_candidates.erase(it);
            continue;
        }
        const qint64 size = info.size();
        if (c.lastSize == -1) {
            c.lastSize = size;
            ++it;
            continue;
        }
        // Sizes of 0, 40, 90, 90, 90 at successive looks keep the count at 0 up to the first 90,
        // then give 1 and 2, so the file is taken at the fifth look. An empty file never gets that
        // far.
        if (size != c.lastSize || size <= 0) {
            c.lastSize = size;
            c.stableCount = 0;
        } else if (++c.stableCount >= 2) {
            // Opening tests whether the file can be read yet; if not, it stays a candidate and is
            // tried again at each look until its time runs out.
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                file.close();
                const FileStamp stamp = stampOf(path);
                m_journal->admit(path, stamp);
                // Without this entry the next scan() would have to ask the journal about the
                // admitted image again.
                m_seen.insert(path, stamp);
                it = m_candidates.erase(it);
                continue;
            }
        }
        // The time, five minutes, runs from the first sighting and not from the last growth. The
        // stamp put in m_seen makes scan() pass the file over until it changes.
        if (c.firstSeen.msecsTo(now()) > kGiveUpMs) {
            XLOG_DEBUG(QStringLiteral("AutoRipWatcher: file not ready after timeout, skip:") + path);
            m_seen.insert(path, stampOf(path));
            it = m_candidates.erase(it);
            continue;
        }
        ++it;
    }
    // Every job owed, in the order they came: a receiver may run an event
    // loop, so the list is taken first.
    for (const QString &path : m_journal->owedPaths(QFileInfo(m_folder).canonicalFilePath()))
        emit sigNewFile(path);
}
