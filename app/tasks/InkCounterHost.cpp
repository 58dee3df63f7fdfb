#include "InkCounterHost.h"

#include "TLInkCountControl.h"
#include "TrelvoPrinterClassic.h"

#include <QThread>

InkCounterHost::InkCounterHost(TrelvoPrinterClassic *window)
    : m_counter(new TLInkCountControl)
    , m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("InkCount"));
    m_counter->moveToThread(m_thread);
    QObject::connect(window, &TrelvoPrinterClassic::sigToInkCount, m_counter, &TLInkCountControl::work,
                     Qt::QueuedConnection);
    QObject::connect(m_counter, &TLInkCountControl::sigCountFinished, window,
                     &TrelvoPrinterClassic::onInkCountFinished, Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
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
