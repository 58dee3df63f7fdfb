#include "InkCounterHost.h"

#include "TLInkCountControl.h"
#include "TrelvoPrinterClassic.h"
#include "WorkerThread.h"

#include <QThread>

InkCounterHost::InkCounterHost(TrelvoPrinterClassic *window)
    : m_counter(new TLInkCountControl)
    , m_thread(startWorkerThread(m_counter, QStringLiteral("InkCount")))
{
    QObject::connect(window, &TrelvoPrinterClassic::sigToInkCount, m_counter, &TLInkCountControl::work,
                     Qt::QueuedConnection);
    QObject::connect(m_counter, &TLInkCountControl::sigCountFinished, window,
                     &TrelvoPrinterClassic::onInkCountFinished, Qt::QueuedConnection);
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
