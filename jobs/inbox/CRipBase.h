#pragma once
#include "RasterInbox.h"

#include <atomic>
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
// delivers its rows and ends it. Starting, stopping and ending a job are one
// step each under the job lock, so a job whose stop the host has heard of no
// longer refuses the next one.
class CRipBase
{
public:
    virtual ~CRipBase() = default;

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

    RipCallbacks m_fun;
    std::mutex m_jobLock;
    // Set from the start of the header check on, so two connections cannot
    // both start a job.
    std::atomic<uint64_t> m_jobOwner{0};
    std::atomic<bool> m_bPrinting{false};
    std::atomic<bool> m_bPaused{false};
};
