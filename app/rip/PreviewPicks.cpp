#include "PreviewPicks.h"

#include <QFutureWatcher>
#include <QtConcurrent>

PreviewPicks::PreviewPicks(int side, QObject *parent)
    : QObject(parent)
    , m_side(side)
{
    // One read at a time: those called off end at their next band or row.
    m_pool.setMaxThreadCount(1);
}

PreviewPicks::~PreviewPicks()
{
    if (m_callOff)
        *m_callOff = true;
    m_pool.waitForDone();
}

void PreviewPicks::pick(const QString &path)
{
    if (m_callOff)
        *m_callOff = true;
    m_callOff = std::make_shared<std::atomic<bool>>(false);
    const quint64 pick = ++m_latest;
    auto *watcher = new QFutureWatcher<RipPreviewLoader::Preview>(this);
    connect(watcher, &QFutureWatcher<RipPreviewLoader::Preview>::finished, this, [this, watcher, pick, path] {
        watcher->deleteLater();
        if (pick == m_latest)
            emit sigPreviewRead(path, watcher->result());
    });
    const int side = m_side;
    const std::shared_ptr<std::atomic<bool>> callOff = m_callOff;
    watcher->setFuture(QtConcurrent::run(&m_pool, [path, side, callOff] {
        return RipPreviewLoader::load(path, side, RipPreviewLoader::kMaxBandBytes, callOff.get());
    }));
}
