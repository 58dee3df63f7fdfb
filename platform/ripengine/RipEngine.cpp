/*
 * Runs one rip job at a time and blocks the caller until it ends. Rip passes the core a shared
 * progress record and cancel flag, then stores the error text for lastError. GetProgress reads
 * atomics without the job lock, so polling never waits for a job.
 */
#include "RipEngine.h"

#include "AutoPrintHandoff.h"

#include <cstdio>

bool RipEngine::Init()
{
    m_progress.reset();
    return true;
}

bool RipEngine::Release()
{
    return true;
}

bool RipEngine::Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *param)
{
    if (!paths || !param)
        return false;
    // A second call during a job returns false at once instead of queueing, and leaves m_lastError
    // untouched.
    std::unique_lock<std::mutex> job(m_jobLock, std::try_to_lock);
    if (!job.owns_lock())
        return false;
    std::string error;
    ripcore::RipCore::Result r;
    try {
        r = ripcore::RipCore::run(ripcore::jobFromBlocks(*paths, *param), m_progress, &m_cancel, &error);
    } catch (const std::exception &e) {
        error = e.what();
        r = ripcore::RipCore::Result::Failed;
        // An exception skips the normal return from run, so pollers learn of the failure from
        // here.
        m_progress.state = ripcore::RipProgress::Failed;
        m_progress.total = 0;
        m_progress.done = -1;
    }
    if (r != ripcore::RipCore::Result::Ok)
        std::fprintf(stderr, "Rip: %s\n", error.c_str());
    std::string why;
    // A failed hand-off is only logged: Rip still returns true.
    if (r == ripcore::RipCore::Result::Ok && param->PRNGenTrans == 1
        && !ripcore::handAutoPrintJob(ripcore::engineProgramDir(), ripcore::jobFromBlocks(*paths, *param).prn, &why))
        std::fprintf(stderr, "Rip: Auto Print: %s; the PRN stays\n", why.c_str());
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_lastError = error;
    return r == ripcore::RipCore::Result::Ok;
}

void RipEngine::GetProgress(int *state, int *total, int *done)
{
    // done first: a reader never sees done == total with a stale total of
    // the previous job.
    int d = m_progress.done.load();
    int t = m_progress.total.load();
    int s = m_progress.state.load();
    if (state)
        *state = s;
    if (total)
        *total = t;
    if (done)
        *done = d;
}

void RipEngine::Reset()
{
    // While a job holds the lock this does nothing, so its progress and any pending cancel
    // survive.
    std::unique_lock<std::mutex> job(m_jobLock, std::try_to_lock);
    if (job.owns_lock()) {
        m_progress.reset();
        m_cancel = false;
    }
}

std::string RipEngine::lastError() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_lastError;
}
