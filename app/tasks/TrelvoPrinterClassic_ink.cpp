// The main window's side of its own ink counter (InkCounterHost runs it).
#include "TrelvoPrinterClassic.h"

#include <utility>

void TrelvoPrinterClassic::initInkCounter()
{
    // sigToInkCount runs a count on the counter's thread; its end comes back
    // here on the GUI thread.
    connect(this, &TrelvoPrinterClassic::sigToInkCount, m_inkCounter->counter(), &TLInkCountControl::work,
            Qt::QueuedConnection);
    connect(m_inkCounter->counter(), &TLInkCountControl::sigCountFinished, this,
            &TrelvoPrinterClassic::onInkCountFinished, Qt::QueuedConnection);
}

void TrelvoPrinterClassic::onInkCountFinished()
{
    // Queued after the count ended: the counter is idle while it is read.
    TLInkCountControl *counter = m_inkCounter->counter();
    counter->getInkResult(&m_inkCountResult);
    counter->getTask(&m_inkCountTask);
    // The counts follow the ends of prints: what the print used, per channel.
    logInkUse();
    // The printed files it read may go now.
    removeFilesAfterInkCount();
}

void TrelvoPrinterClassic::removeFilesAfterInkCount()
{
    const QList<std::function<void()>> removals = std::exchange(m_afterInkCount, {});
    for (const std::function<void()> &remove : removals)
        remove();
}
