#include "PicturePool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

void waitForReads()
{
    PicturePool::instance()->waitForDone();
}

} // namespace

QThreadPool *PicturePool::instance()
{
    static QThreadPool pool;
    static const bool made = [] {
        pool.setMaxThreadCount(kThreads);
        // Ends with the application, as Qt's shared pool does: no read
        // outlives what it reports to.
        qAddPostRoutine(waitForReads);
        return true;
    }();
    Q_UNUSED(made)
    return &pool;
}
