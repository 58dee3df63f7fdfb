// The pause and continue of a running print, sent from a thread of the
// global pool so that the window never waits for the device. One at a time.
#include "TrelvoPrinterClassic.h"

#include "XLogger.h"

#include <QtConcurrent>

bool TrelvoPrinterClassic::startPauseAction(bool pause)
{
    bool idle = false;
    if (!m_pauseRunning.compare_exchange_strong(idle, true))
        return false;
    const qint64 handle = m_deviceHandle.load();
    m_pauseAction = QtConcurrent::run(QThreadPool::globalInstance(), [this, handle, pause] {
        const int result = pause ? tlPrintPause(handle) : tlPrintContinue(handle);
        if (result != 0)
            XLOG_FOR(XLogger::Error, "startPauseAction",
                     QStringLiteral("%1 refused: %2").arg(pause ? "Pause" : "Continue").arg(result));
        m_pauseRunning = false;
    });
    return true;
}
