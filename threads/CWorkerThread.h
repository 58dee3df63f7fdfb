#pragma once
#include "CThread.h"
#include "CThreadMutex.h"
#include "ManualResetEvent.h"

class CThreadPool;
class XTask;

// One worker of the pool: waits for a job, runs it, returns to the idle list.
class CWorkerThread final : public CThread
{
public:
    CWorkerThread() = default;
    ~CWorkerThread() override;
    void Run() override;

private:
    friend class CThreadPool;

    CThreadPool *m_pThreadPool = nullptr;
    XTask *m_pJob = nullptr;
    void *m_pJobData = nullptr;
    bool m_bAutoDelete = false;
    CThreadMutex m_jobLock;     // guards the four fields above
    ManualResetEvent m_hJobEvent;
    CThreadMutex m_runLock;     // held while a job runs and while the pool hands one over
};
