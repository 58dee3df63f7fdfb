/*
 * Lets one connection at a time run a print job and passes the job's steps to the host's
 * callbacks. PrintStart() claims the job by storing the owner, asks the host, then commits by
 * setting m_bPrinting; rows, pause and continue reach the host only for that owner until a stop, a
 * break or the end releases it. The start and stop callbacks run with m_jobLock dropped, so
 * ownership is checked again once it is retaken.
 */
#include "CRipBase.h"

namespace {
thread_local bool t_ownThread = false;
}

void CRipBase::markOwnThread()
{
    t_ownThread = true;
}

bool CRipBase::onOwnThread()
{
    return t_ownThread;
}

bool CRipBase::IsBusy() const
{
    return m_fun.m_printStateFun && m_fun.m_printStateFun() != 0;
}

bool CRipBase::PrintFile(const char *path)
{
    if (m_bPrinting)
        return false;
    return m_fun.m_printFileFun ? m_fun.m_printFileFun(path) : false;
}

bool CRipBase::PrintStart(const void *header, uint64_t owner)
{
    {
        std::unique_lock<std::mutex> lock(m_jobLock);
        // A job being stopped may free the way: wait for the host's answer.
        m_stopSettled.wait(lock, [this] { return !m_bStopping; });
        uint64_t none = 0;
        // The exchange succeeds only while no owner is stored: if 7 holds the job, a start by 9 is
        // refused and 7 stays.
        if (owner == 0 || m_bPrinting || !m_jobOwner.compare_exchange_strong(none, owner))
            return false;
    }
    const bool accepted = m_fun.m_printStartFun && m_fun.m_printStartFun(header);
    std::lock_guard<std::mutex> lock(m_jobLock);
    // PrintEnd() tests the owner alone, so it can drop the claim while the host is still being
    // asked; the start then fails although the host accepted.
    if (accepted && m_jobOwner == owner) {
        m_bPaused = false;
        m_bPrinting = true;
        return true;
    }
    if (m_jobOwner == owner)
        m_jobOwner = 0;
    return false;
}

bool CRipBase::PrintStop(uint64_t owner)
{
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        if (!ownsJob(owner))
            return true; // nothing of this connection's to stop
        m_bStopping = true;
    }
    const bool stopped = m_fun.m_printStopFun && m_fun.m_printStopFun();
    std::lock_guard<std::mutex> lock(m_jobLock);
    stopSettled(stopped && m_jobOwner == owner);
    // If the host refuses to stop, the job stays with its owner and this returns false.
    return !ownsJob(owner);
}

void CRipBase::PrintBroken(uint64_t owner)
{
    {
        std::lock_guard<std::mutex> lock(m_jobLock);
        if (!ownsJob(owner))
            return;
        m_bStopping = true;
    }
    if (m_fun.m_printStopFun)
        m_fun.m_printStopFun();
    std::lock_guard<std::mutex> lock(m_jobLock);
    stopSettled(m_jobOwner == owner);
}

void CRipBase::stopSettled(bool release)
{
    if (release)
        releaseJob();
    m_bStopping = false;
    // Several starts may be waiting. All wake, the first to take the lock claims the job, and the
    // others fail at the exchange.
    m_stopSettled.notify_all();
}

bool CRipBase::PrintPause(uint64_t owner)
{
    if (!ownsJob(owner) || m_bPaused)
        return true;
    if (!m_fun.m_printPauseFun)
        return false;
    m_bPaused = m_fun.m_printPauseFun();
    return m_bPaused;
}

bool CRipBase::PrintContinue(uint64_t owner)
{
    if (!ownsJob(owner) || !m_bPaused)
        return true;
    if (m_fun.m_printContinueFun && m_fun.m_printContinueFun())
        m_bPaused = false;
    return !m_bPaused;
}

bool CRipBase::PrintData(const char *row, unsigned index, unsigned bytes, uint64_t owner)
{
    if (!ownsJob(owner) || m_bPaused)
        return false;
    return m_fun.m_printDataFun ? m_fun.m_printDataFun(row, index, bytes) : false;
}

void CRipBase::PrintEnd(uint64_t owner)
{
    std::lock_guard<std::mutex> lock(m_jobLock);
    if (m_jobOwner == owner)
        releaseJob();
}

void CRipBase::releaseJob()
{
    m_bPaused = false;
    m_bPrinting = false;
    m_jobOwner = 0;
}
