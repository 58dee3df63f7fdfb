// The main window's side of its own ink counter (InkCounterHost runs it).
#include "TrelvoPrinterClassic.h"

#include "AppStartup.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace {

constexpr int kEndWaitSliceMs = 10;

} // namespace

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
    const QDeadlineTimer deadline(settingsRuntime().inkCountWaitMs);
    while (counter && !m_inkCounts.isEmpty()) {
        startNextInkCount();
        XLOG_INFO(QStringLiteral("The end waits for the ink count of ")
                  + TaskRecord::filePath(m_inkCounts.running().task));
        // Seen once the counter's thread has ended the running count.
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(counter, [ended] { *ended = true; }, Qt::QueuedConnection);
        if (!waitWithin(deadline, [ended] { return ended->load(); })) {
            // A read that does not return (a share that stopped answering)
            // holds no end. What it would have removed stays: its share
            // would not answer that either.
            while (!m_inkCounts.isEmpty()) {
                m_inkCounts.startNext();
                const QString file = TaskRecord::filePath(m_inkCounts.takeRunning().task);
                XLOG_ERROR(QStringLiteral("ink not counted, the count did not end before the program's end; the "
                                          "printed file stays: ")
                           + file);
            }
            break;
        }
        onInkCountFinished();
    }
    // A removal the pool has not begun yet runs on a thread of its own (a
    // busy pool loses none), and one that does not return (a share that
    // stopped answering) holds no end: its file is named as left.
    for (const FileRemoval &removal : qAsConst(m_fileRemovals))
        if (!removal.done.isFinished())
            std::thread([done = removal.done]() mutable { done.waitForFinished(); }).detach();
    for (const FileRemoval &removal : qAsConst(m_fileRemovals)) {
        if (removal.done.isFinished())
            continue;
        XLOG_INFO(QStringLiteral("The end waits for the removal of ") + removal.path);
        if (!waitWithin(deadline, [&removal] { return removal.done.isFinished(); }))
            XLOG_ERROR(QStringLiteral("printed file not removed, its removal did not end before the program's end: ")
                       + removal.path);
    }
    m_fileRemovals.clear();
}

bool TrelvoPrinterClassic::waitWithin(const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    // No event is handled meanwhile; a termination signal sent again is
    // still taken, and cuts the wait.
    while (!done()) {
        if (deadline.hasExpired() || m_endHurried)
            return false;
        AppStartup::serveTerminationSignals();
        QThread::msleep(kEndWaitSliceMs);
    }
    return true;
}
