/*
 * Runs a thread that sleeps for an interval, then compares the print progress with a remembered
 * baseline and emits a signal once when it has stood still too long. Losing the device, ending the
 * print, pausing or moving on restarts the timing. The stop flag stays set once raised.
 */
#include "PrintProgressWatchdog.h"

#include "TrelvoPrinter.h"

#include <QMutexLocker>

#include <cmath>

PrintProgressWatchdog::PrintProgressWatchdog(QObject *parent)
    : PrintProgressWatchdog(Probe(), parent)
{
}

PrintProgressWatchdog::PrintProgressWatchdog(Probe probe, QObject *parent)
    : QThread(parent)
    , m_probe(std::move(probe))
    , m_clock(DeviceWait::realClock())
{
}

PrintProgressWatchdog::~PrintProgressWatchdog()
{
    stop();
    wait();
}

void PrintProgressWatchdog::stop()
{
    m_stop.exchange(true);
    // Taking the lock before waking means run() is either already waiting or will still see the
    // flag; otherwise the wake could fall between its test and its wait.
    QMutexLocker locker(&m_waitLock);
    m_wake.wakeAll();
}

void PrintProgressWatchdog::reset()
{
    m_lastProgress = -1.0;
    m_stallStart = 0;
    m_reported = false;
}

void PrintProgressWatchdog::run()
{
    // The stop flag is not cleared here: a stop asked for before the thread
    // got to run must not be lost.
    reset();
    for (;;) {
        if (m_stop.load())
            return;
        {
            QMutexLocker locker(&m_waitLock);
            if (!m_stop.load())
                m_wake.wait(&m_waitLock, static_cast<unsigned long>(m_intervalMs));
        }
        if (m_stop.load())
            return;
        check();
    }
}

bool PrintProgressWatchdog::check()
{
    if (!m_probe.isDeviceValid || !m_probe.isDeviceValid()) {
        reset();
        return false;
    }
    const unsigned status = m_probe.functionStatus();
    if (!(status & TL_FS_PRINTING)) {
        reset();
        return false;
    }
    const double progress = m_probe.printProgress();
    // Small steps add up because the baseline stays put: at 0.004 per check, the third check
    // (0.012) counts as movement.
    if ((status & TL_FS_PAUSED) || m_lastProgress < 0 || std::fabs(progress - m_lastProgress) >= kMovement) {
        m_lastProgress = progress;
        m_stallStart = 0;
        m_reported = false;
        return false;
    }
    const qint64 now = m_clock();
    // Time counts from the first check without movement, and 0 stands for not started: with
    // movement at 0 ms and checks 500 ms apart, the report comes at 180500 ms.
    if (m_stallStart == 0)
        m_stallStart = now;
    const qint64 stuck = now - m_stallStart;
    if (stuck >= m_stuckAfterMs && !m_reported) {
        m_reported = true;
        emit sigPrintStuck(progress, stuck);
        return true;
    }
    return false;
}
