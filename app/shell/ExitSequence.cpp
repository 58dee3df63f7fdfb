/*
 * Runs the shutdown steps as a state machine driven by begin and poll, without blocking or reading
 * a clock itself. Except for printUnended, every step is called unchecked and must be set.
 */
#include "ExitSequence.h"

#include "XLogger.h"

ExitSequence::ExitSequence(Steps steps, int stopWaitMs)
    : m_steps(std::move(steps))
    , m_stopWaitMs(stopWaitMs)
{
}

bool ExitSequence::begin(qint64 nowMs)
{
    // A repeated begin restarts nothing and only tells whether the sequence has ended.
    if (m_phase != Phase::Idle)
        return isDone();
    if (m_steps.workRuns()) {
        m_phase = Phase::Works;
        return false;
    }
    return startPrintPhase(nowMs);
}

bool ExitSequence::poll(qint64 nowMs)
{
    switch (m_phase) {
    case Phase::Idle:
        return false;
    case Phase::Works:
        return m_steps.workRuns() ? false : startPrintPhase(nowMs);
    case Phase::Print:
        return pollPrint(nowMs);
    case Phase::Left:
    case Phase::Stayed:
        break;
    }
    return true;
}

bool ExitSequence::startPrintPhase(qint64 nowMs)
{
    if (!m_steps.printRuns())
        return end();
    m_phase = Phase::Print;
    // The wait counts from here, not from begin: entered at 1000 with 15000 ms, it expires at
    // 16000.
    m_deadlineMs = nowMs + m_stopWaitMs;
    return pollPrint(nowMs);
}

bool ExitSequence::pollPrint(qint64 nowMs)
{
    if (!m_steps.printRuns())
        return end();
    if (!m_stopSent) {
        const int answer = m_steps.stopPrint();
        if (answer > 0) {
            m_phase = Phase::Stayed;
            m_steps.stopRefused(answer);
            return true;
        }
        // A negative answer leaves this false, so the next poll asks again until the deadline.
        m_stopSent = answer == 0;
    }
    if (m_hurried && m_stopSent)
        XLOG_WARN(QStringLiteral("print stop not waited for, the end was asked again: closing the devices"));
    else if (nowMs < m_deadlineMs)
        return false;
    else
        XLOG_WARN(QStringLiteral("print stop did not end within %1 ms, closing the devices").arg(m_stopWaitMs));
    if (m_steps.printUnended)
        m_steps.printUnended();
    return end();
}

bool ExitSequence::end()
{
    // Set before the callbacks, so a call to poll from within them returns true instead of running
    // them twice.
    m_phase = Phase::Left;
    m_steps.closeDevices();
    m_steps.finish();
    return true;
}
