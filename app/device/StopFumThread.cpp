/*
 * Carries out one device command at a time on a worker thread and reports in two stages: the
 * answer to the command, then the result of the whole run. start() claims m_running, joins the
 * finished thread, resets the per-run flags and launches run(). run() passes the answer through
 * commandAnswered(), which releases waitForCommand(), and for a stop goes on polling. The mode,
 * action code and device have to be set before start(), as the worker reads them when it runs.
 */
#include "StopFumThread.h"

StopFumThread::StopFumThread()
    : m_sleep(DeviceWait::realSleep())
{
}

StopFumThread::~StopFumThread()
{
    // A derived part is already destroyed here, so a class overriding run() has to call stop() in
    // its own destructor.
    stop();
}

void StopFumThread::setPause(bool pause)
{
    m_pauseMode = true;
    m_pause = pause;
}

bool StopFumThread::start()
{
    bool idle = false;
    // Test and claim in one atomic step: of two simultaneous starts only one gets past this line.
    if (!m_running.compare_exchange_strong(idle, true))
        return false;
    std::lock_guard<std::mutex> lock(m_threadLock);
    // The previous run has ended (it cleared the running mark); its thread
    // object is still to be joined.
    if (m_thread.joinable())
        m_thread.join();
    m_stopRequested = false;
    {
        std::lock_guard<std::mutex> command(m_commandLock);
        m_commandAnswered = false;
    }
    try {
        m_thread = std::thread([this] {
            m_lastOk = run();
            // A run that sent no command has nothing more to answer.
            commandAnswered(m_lastResult.load());
            // Cleared last, so whoever sees isRunning() turn false finds the result of that run
            // already stored.
            m_running = false;
        });
    } catch (const std::system_error &) {
        m_running = false;
        return false;
    }
    return true;
}

void StopFumThread::commandAnswered(int result)
{
    {
        std::lock_guard<std::mutex> lock(m_commandLock);
        // The first answer of a run stands; the closing call in the thread then changes nothing.
        if (m_commandAnswered)
            return;
        m_commandAnswered = true;
        m_commandResult = result;
    }
    m_commandDone.notify_all();
}

int StopFumThread::waitForCommand()
{
    std::unique_lock<std::mutex> lock(m_commandLock);
    // The flag stays set until the next start, so a late call returns at once. Without a
    // successful start there may be no answer to wait for.
    m_commandDone.wait(lock, [this] { return m_commandAnswered; });
    return m_commandResult;
}

void StopFumThread::stop()
{
    m_stopRequested = true;
    // Must not be called from the worker itself, which would then be joining its own thread.
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_thread.joinable())
        m_thread.join();
}

bool StopFumThread::run()
{
    const TLHANDLE h = m_device.load();
    if (m_pauseMode) {
        const int result = m_pause ? tlPrintPause(h) : tlPrintContinue(h);
        m_lastResult = result;
        commandAnswered(result);
        return result == 0;
    }
    const int action = m_actionCode.load();
    // Stays 0 for any other action code: nothing is sent, but the end of that action is still
    // polled.
    int sent = 0;
    if (action == TL_ACTION_PRINT_STOP)
        sent = tlPrintStop(h);
    else if (action == TL_ACTION_CLEAN)
        sent = tlCleanStop(h);
    m_lastResult = sent;
    int finished = 0;
    int result = tlGetActionStop(h, action, &finished);
    commandAnswered(sent);
    m_lastResult = result;
    if (result != 0)
        return false;
    // When stop() breaks the loop, finished is still 0 and the run counts as not succeeded.
    while (finished == 0 && !m_stopRequested) {
        m_sleep(kPollMs);
        result = tlGetActionStop(h, action, &finished);
        m_lastResult = result;
        if (result != 0)
            return false;
    }
    // A refused stop ends nothing, however soon the poll says done.
    return finished != 0 && sent == 0;
}
