#pragma once
#include "RasterInbox.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The host's callbacks, in the order the registering exports fill them.
struct RipCallbacks
{
    RipHeaderFun m_printStartFun = nullptr;
    RipNotifyFun m_printStopFun = nullptr;
    RipNotifyFun m_printPauseFun = nullptr;
    RipNotifyFun m_printContinueFun = nullptr;
    RipDataFun m_printDataFun = nullptr;
    RipTextFun m_printFileFun = nullptr;
    RipCodeFun m_printStateFun = nullptr;
    RipCodeFun m_errorCodeFun = nullptr;
    RipNotifyFun m_cleanFun = nullptr;
    RipNotifyFun m_xLeftFun = nullptr;
    RipNotifyFun m_xRightFun = nullptr;
    RipNotifyFun m_yBackFun = nullptr;
    RipNotifyFun m_yFrontFun = nullptr;
    RipNotifyFun m_zUpFun = nullptr;
    RipNotifyFun m_zDownFun = nullptr;
    RipNotifyFun m_uBackFun = nullptr;
    RipNotifyFun m_uFrontFun = nullptr;
    RipValueFun m_printProgressFun = nullptr;
    RipNotifyFun m_xResetFun = nullptr;
    RipNotifyFun m_yResetFun = nullptr;
    RipNotifyFun m_zResetFun = nullptr;
    RipNotifyFun m_connectStateFun = nullptr;
    RipValueFun m_xRasterPosFun = nullptr;
    RipTextFun m_printParaFun = nullptr;
    RipTextFun m_ripParaFun = nullptr;
    RipTextFun m_cmdPrintStartFun = nullptr;
    RipTextFun m_cmdAnalysisFun = nullptr;
    RipTextFun m_motoMoveFun = nullptr;
    RipTextFun m_motoPosFun = nullptr;
    RipQueryFun m_motoStateFun = nullptr;
    RipQueryFun m_taskStateFun = nullptr;
    RipIoFun m_ioInFun = nullptr;
    RipIoFun m_ioOutFun = nullptr;
    RipIoFun m_ioInSignalFun = nullptr;
};

// Holds the callbacks and the job flags, and runs the job steps. A job belongs
// to the connection that started it (owner, never 0): only that connection
// delivers its rows and ends it. The job is claimed, committed and released
// under the job lock, but the host is called outside it: a host that takes
// its time blocks no other connection, and may call back into the exports.
// A start that arrives while the host is stopping a job waits for that stop,
// so a job whose stop the host has heard of no longer refuses the next one.
class CRipBase
{
public:
    virtual ~CRipBase() = default;

    // Marks the calling thread as one of the receiver's own (accept,
    // connection and command threads) for the rest of its life.
    static void markOwnThread();
    // True on such a thread: an export called there comes from a host callback.
    static bool onOwnThread();

    RipCallbacks &callbacks() { return m_fun; }
    const RipCallbacks &callbacks() const { return m_fun; }

    bool IsBusy() const;
    bool PrintFile(const char *path);
    bool PrintStart(const void *header, uint64_t owner);
    bool PrintStop(uint64_t owner);
    bool PrintPause(uint64_t owner);
    bool PrintContinue(uint64_t owner);
    bool PrintData(const char *row, unsigned index, unsigned bytes, uint64_t owner);
    // The owner's stream broke off: the host is told to stop and the job is
    // released, whatever the host answers.
    void PrintBroken(uint64_t owner);
    void PrintEnd(uint64_t owner);

    bool isPrinting() const { return m_bPrinting; }
    bool isPaused() const { return m_bPaused; }
    bool ownsJob(uint64_t owner) const { return m_bPrinting && m_jobOwner == owner; }

protected:
    void releaseJob();

    // Ends a stop the host was asked for (under the job lock).
    void stopSettled(bool release);

    RipCallbacks m_fun;
    std::mutex m_jobLock;
    std::condition_variable m_stopSettled; // m_bStopping has gone back to false
    bool m_bStopping = false;              // the host is stopping the job (under m_jobLock)
    // Claimed before the host is asked to start, so two connections cannot
    // both start a job.
    std::atomic<uint64_t> m_jobOwner{0};
    std::atomic<bool> m_bPrinting{false};
    std::atomic<bool> m_bPaused{false};
};
