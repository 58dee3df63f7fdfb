// The main window's side of its own ink counter (InkCounterHost runs it).
#include "TrelvoPrinterClassic.h"

#include "TaskRecord.h"
#include "XLogger.h"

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
    // No ended print's count (or one the program's end has already taken).
    if (!m_inkCounts.isRunning())
        return;
    const InkCountQueue::Count count = m_inkCounts.takeRunning();
    // The counts follow the ends of prints: what the print used, per channel.
    logInkUse(count);
    // The printed file it read may go now.
    for (const std::function<void()> &after : count.after)
        after();
    startNextInkCount();
}

void TrelvoPrinterClassic::finishInkCounts()
{
    TLInkCountControl *counter = inkCounter();
    while (counter && !m_inkCounts.isEmpty()) {
        startNextInkCount();
        XLOG_INFO(QStringLiteral("The end waits for the ink count of ")
                  + TaskRecord::filePath(m_inkCounts.running().task));
        // Returns once the counter's thread has ended the running count.
        QMetaObject::invokeMethod(counter, [] {}, Qt::BlockingQueuedConnection);
        onInkCountFinished();
    }
    // A removal the pool has not begun yet runs here: a busy pool loses none.
    for (QFuture<void> &removal : m_fileRemovals)
        removal.waitForFinished();
    m_fileRemovals.clear();
}
