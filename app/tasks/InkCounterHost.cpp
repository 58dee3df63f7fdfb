#include "InkCounterHost.h"

#include "TLInkCountControl.h"

#include <QThread>

InkCounterHost::InkCounterHost()
    : m_counter(new TLInkCountControl)
    , m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("InkCount"));
    m_counter->moveToThread(m_thread);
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
