#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The stop worker: pauses, continues or stops a print, or stops a head
// cleaning, on a thread of its own and polls the device until a stop has
// ended, so that the operator's window never waits for a stop to end. One
// action at a time: a start while one runs is refused, not queued. The
// starter may wait for the board's answer to the command itself
// (waitForCommand); the end of a stop it learns from the status word its
// timers read.
class StopFumThread
{
public:
    StopFumThread();
    StopFumThread(const StopFumThread &) = delete;
    StopFumThread &operator=(const StopFumThread &) = delete;
    // Waits for a running action; its polling ends early.
    virtual ~StopFumThread();

    void setDevice(TLHANDLE handle) { m_device = handle; }
    // Pause mode with the given direction: true pauses, false continues.
    void setPause(bool pause);
    // false: a stop by action code (19 print, 20 cleaning).
    void setPauseMode(bool on) { m_pauseMode = on; }
    void setActionCode(int code) { m_actionCode = code; }
    // How the polling waits (100 ms steps); tests move the board's clock instead.
    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

    // Runs the action once on a new thread. Marked running before the thread
    // exists, so a second start cannot slip in; false while one runs.
    bool start();
    // True from a successful start until the thread has done its work.
    virtual bool isRunning() const { return m_running.load(); }
    // Ends the polling of a running action and waits for its thread.
    void stop();
    // After a successful start: waits until the board has answered the
    // action's command (not for a stop to end) and gives that answer, 0 when
    // the board took it.
    int waitForCommand();
    int lastResult() const { return m_lastResult.load(); }
    // The result of the last run: true when the board took the action and,
    // for a stop, its end was seen.
    bool lastRunSucceeded() const { return m_lastOk.load(); }

    static constexpr int kPollMs = 100;

protected:
    // One action: the device calls and, for a stop, the polling.
    virtual bool run();
    // The board's answer to the command; wakes waitForCommand.
    void commandAnswered(int result);

private:
    std::atomic<TLHANDLE> m_device{0};
    std::atomic<int> m_lastResult{0};
    std::atomic<bool> m_pauseMode{false};
    std::atomic<bool> m_pause{false};
    std::atomic<int> m_actionCode{-1};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_lastOk{false};
    DeviceWait::Sleep m_sleep;
    std::mutex m_threadLock;
    std::thread m_thread;
    std::mutex m_commandLock;
    std::condition_variable m_commandDone;
    bool m_commandAnswered = false;
    int m_commandResult = 0;
};
