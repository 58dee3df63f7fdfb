#include "InkCounterHost.h"

#include "TLInkCountControl.h"
#include "WorkerThread.h"

#include <QThread>

InkCounterHost::InkCounterHost()
    : m_counter(new TLInkCountControl)
    , m_thread(startWorkerThread(m_counter, QStringLiteral("InkCount")))
{
}

InkCounterHost::~InkCounterHost()
{
    // A running count ends at its next row; counts still queued find the
    // stop flag and end at once.
    m_counter->setStopped(true);
    m_thread->quit();
    m_thread->wait();
    delete m_counter;
    delete m_thread;
}
