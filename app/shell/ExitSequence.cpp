#include "ExitSequence.h"

#include "XLogger.h"

ExitSequence::ExitSequence(Steps steps, int stopWaitMs)
    : m_steps(std::move(steps))
    , m_stopWaitMs(stopWaitMs)
{
}

bool ExitSequence::begin(qint64 nowMs)
{
    if (m_done || m_waiting)
        return m_done;
    if ((m_steps.functionStatus() & kPrintStateBits) && m_steps.startStop()) {
        m_waiting = true;
        m_deadlineMs = nowMs + m_stopWaitMs;
        return false;
    }
    end();
    return true;
}

bool ExitSequence::poll(qint64 nowMs)
{
    if (m_done)
        return true;
    if (!m_waiting)
        return false;
    const bool stopped = m_steps.stopFinished();
    if (!stopped && nowMs < m_deadlineMs)
        return false;
    if (!stopped)
        XLOG_WARN(QStringLiteral("print stop did not end within %1 ms, closing the devices").arg(m_stopWaitMs));
    m_waiting = false;
    end();
    return true;
}

void ExitSequence::end()
{
    m_done = true;
    m_steps.closeDevices();
    m_steps.finish();
}
