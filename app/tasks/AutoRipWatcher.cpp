#include "AutoRipWatcher.h"

#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <utility>

AutoRipWatcher::AutoRipWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_checkTimer(new QTimer(this))
{
    m_checkTimer->setInterval(kCheckMs);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutoRipWatcher::onDirectoryChanged);
    connect(m_checkTimer, &QTimer::timeout, this, &AutoRipWatcher::onCheckTick);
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

void AutoRipWatcher::setCheckInterval(int ms)
{
    m_checkTimer->setInterval(ms);
}

QSet<QString> AutoRipWatcher::imageFiles() const
{
    QSet<QString> out;
    for (const QFileInfo &f : QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (isImageFile(f.fileName()))
            out.insert(f.absoluteFilePath());
    return out;
}

void AutoRipWatcher::setJobsFile(const QString &file)
{
    m_jobs = HotFolderJobs(file);
    m_lastRunJobs = m_jobs.read();
}

void AutoRipWatcher::start(bool enabled, const QString &folder, FolderFinder finder)
{
    stop();
    // Owed by the last run: taken up by this run's first start only.
    const QStringList lastRun = std::exchange(m_lastRunJobs, {});
    if (!enabled || folder.isEmpty())
        return;
    m_enabled = true;
    m_folder = folder;
    m_finder = std::move(finder);
    if (QFileInfo(folder).isDir()) {
        m_baseline = imageFiles();
        for (const QString &owed : lastRun)
            if (m_baseline.remove(owed))
                XLOG_INFO(QStringLiteral("Hot folder image not ripped before the last end, taken again: ") + owed);
        m_seen = m_baseline;
    }
    m_watcher->addPath(folder);
    m_checkTimer->start();
    scan();
}

void AutoRipWatcher::stop()
{
    m_enabled = false;
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_checkTimer->stop();
    m_candidates.clear();
    m_taken.clear();
    m_seen.clear();
    m_baseline.clear();
    m_finder = nullptr;
}

void AutoRipWatcher::keepJobs()
{
    QStringList owed = m_candidates.keys();
    for (const QString &path : qAsConst(m_ripping))
        if (!m_candidates.contains(path))
            owed << path;
    m_jobs.keep(owed);
}

void AutoRipWatcher::ripEnded(const QString &path)
{
    if (m_ripping.remove(path))
        keepJobs();
}

void AutoRipWatcher::requeueFile(const QString &path)
{
    m_taken.remove(path);
    m_ripping.remove(path);
    if (!m_candidates.contains(path))
        m_candidates.insert(path, RipCandidate{-1, 0, now()});
    keepJobs();
}

void AutoRipWatcher::onDirectoryChanged(const QString &path)
{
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
    const QSet<QString> current = imageFiles();
    for (const QString &gone : m_seen - current) {
        m_candidates.remove(gone);
        m_taken.remove(gone);
        m_ripping.remove(gone);
    }
    for (const QString &path : current)
        if (!m_baseline.contains(path) && !m_seen.contains(path) && !m_candidates.contains(path))
            m_candidates.insert(path, RipCandidate{-1, 0, now()});
    m_seen = current;
    // A folder made after the start is watched once it is there.
    if (!m_watcher->directories().contains(m_folder))
        m_watcher->addPath(m_folder);
    keepJobs();
}

void AutoRipWatcher::onCheckTick()
{
    if (!m_enabled)
        return;
    scan();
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
        if (size != c.lastSize || size <= 0) {
            c.lastSize = size;
            c.stableCount = 0;
        } else if (++c.stableCount >= 2) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                file.close();
                it = m_candidates.erase(it);
                m_taken.insert(path);
                m_ripping.insert(path);
                emit sigNewFile(path);
                continue;
            }
        }
        if (c.firstSeen.msecsTo(now()) > kGiveUpMs) {
            XLOG_DEBUG(QStringLiteral("AutoRipWatcher: file not ready after timeout, skip:") + path);
            it = m_candidates.erase(it);
            continue;
        }
        ++it;
    }
    keepJobs();
}
