/*
 * Reads the picture picked last on a PicturePool thread and drops the results of earlier picks. A
 * finished read reaches handOver either through its watcher or through waitForRead, whichever
 * comes first; clearing m_latest there keeps it to one signal a pick. The worker touches only the
 * shared Reading, never the object.
 */
#include "PreviewPicks.h"

#include "PicturePool.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// One pick's read, shared with the thread that reads it.
struct PreviewPicks::Reading
{
    QString path;
    std::atomic<bool> callOff{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;                 // under mutex
    RipPreviewLoader::Preview preview; // under mutex until done
};

PreviewPicks::PreviewPicks(Read read, QObject *parent)
    : QObject(parent)
    , m_read(read)
{
}

PreviewPicks::~PreviewPicks()
{
    // The flag is raised before the wait, so a loader that heeds it can end early.
    callOff();
    for (QFuture<void> &read : m_reads)
        read.waitForFinished();
}

void PreviewPicks::callOff()
{
    if (m_latest)
        m_latest->callOff = true;
    m_latest.reset();
}

void PreviewPicks::pick(const QString &path, int side)
{
    callOff();
    auto reading = std::make_shared<Reading>();
    reading->path = path;
    m_latest = reading;
    const bool quick = m_read == Read::Quick;
    const QFuture<void> read = QtConcurrent::run(PicturePool::instance(), [reading, side, quick] {
        const QString &file = reading->path;
        RipPreviewLoader::Preview preview =
            quick ? RipPreviewLoader::loadQuickly(file, side, &reading->callOff)
                  : RipPreviewLoader::load(file, side, RipPreviewLoader::kMaxBandBytes, &reading->callOff);
        {
            const std::lock_guard<std::mutex> lock(reading->mutex);
            reading->preview = std::move(preview);
            reading->done = true;
        }
        // Notified after the lock is released, so the woken waiter does not run into a held mutex.
        reading->ended.notify_all();
    });
    m_reads.append(read);
    auto *watcher = new QFutureWatcher<void>(this);
    const std::weak_ptr<Reading> mine = reading;
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, mine] {
        watcher->deleteLater();
        m_reads.removeOne(watcher->future());
        // The null test matters: after waitForRead has handed over, m_latest is null and an
        // expired weak pointer locks to null too, so the two would compare equal.
        if (m_latest && m_latest == mine.lock())
            handOver();
    });
    watcher->setFuture(read);
}

bool PreviewPicks::waitForRead(int ms)
{
    if (!m_latest)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_latest->mutex);
        // The predicate covers a read that ended before the wait began. On a timeout m_latest
        // stays, and the watcher delivers the result later.
        if (!m_latest->ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_latest->done; }))
            return false;
    }
    handOver();
    return true;
}

void PreviewPicks::handOver()
{
    // Taken out before the signal, so a slot may call pick again without its new read being
    // cleared.
    const std::shared_ptr<Reading> reading = std::move(m_latest);
    m_latest.reset();
    RipPreviewLoader::Preview preview;
    {
        const std::lock_guard<std::mutex> lock(reading->mutex);
        preview = reading->preview;
    }
    emit sigPreviewRead(reading->path, preview);
}
