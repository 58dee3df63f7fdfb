#include "CanvasPictureReads.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

struct CanvasPictureReads::Batch
{
    QStringList paths;
    std::atomic<bool> callOff{false};
    std::vector<Read> reads; // the reading thread's until its future ends
    Done done;
};

CanvasPictureReads::CanvasPictureReads(QObject *parent)
    : QObject(parent)
{
    // One decode at a time: what the reads hold stays within one budget.
    m_pool.setMaxThreadCount(1);
}

CanvasPictureReads::~CanvasPictureReads()
{
    blockSignals(true);
    callOffAll();
    m_pool.waitForDone();
}

void CanvasPictureReads::read(const QStringList &paths, Done done)
{
    auto batch = std::make_shared<Batch>();
    batch->paths = paths;
    batch->done = std::move(done);
    m_batches.push_back(batch);
    auto *watcher = new QFutureWatcher<void>(this);
    const std::weak_ptr<Batch> mine = batch;
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, mine] {
        watcher->deleteLater();
        const std::shared_ptr<Batch> ended = mine.lock();
        const auto it = std::find(m_batches.begin(), m_batches.end(), ended);
        if (!ended || it == m_batches.end())
            return; // called off: nobody hears of it
        m_batches.erase(it);
        ended->done(ended->reads);
        if (m_batches.empty())
            emit sigIdle();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [batch] {
        for (const QString &path : qAsConst(batch->paths)) {
            if (batch->callOff.load())
                return;
            Read read;
            read.path = path;
            read.ok = ImageLoader::load(path, &read.loaded, &batch->callOff);
            batch->reads.push_back(std::move(read));
        }
    }));
}

void CanvasPictureReads::callOffAll()
{
    if (m_batches.empty())
        return;
    for (const std::shared_ptr<Batch> &batch : m_batches)
        batch->callOff = true;
    m_batches.clear();
    emit sigIdle();
}
