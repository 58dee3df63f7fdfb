/*
 * The loop of a worker thread: sleep until the pool stores a job or raises the exit flag, run the
 * job, report back to the pool, repeat. The run lock is held from reading the job until
 * workerFinished returns, so neither Assign nor StopAllThreads can touch the worker in between.
 */
#include "CWorkerThread.h"

#include "CThreadPool.h"
#include "XTask.h"

#include <cstdio>

CWorkerThread::~CWorkerThread()
{
    // The base destructor joins too, but only after the locks and the event that Run uses are
    // gone.
    join();
}

void CWorkerThread::Run()
{
    std::printf("Enter CWorkerThread::Run\n");
    for (;;) {
        bool haveJob = false;
        {
            CLockGuard guard(m_jobLock);
            haveJob = m_pJob != nullptr;
        }
        while (!haveJob && !m_bExitFlag.load()) {
            std::printf("thread [%d] wait for job \n", int(threadId()));
            m_hJobEvent.wait();
            // Reset comes before the job is read again: the pool stores the job or the flag before
            // it signals, so a signal wiped here is still noticed.
            m_hJobEvent.reset();
            CLockGuard guard(m_jobLock);
            haveJob = m_pJob != nullptr;
        }
        if (!haveJob) {
            std::printf("thread [%d] exitFlag [%d]\n", int(threadId()), int(m_bExitFlag.load()));
            break;
        }

        m_runLock.Lock();
        XTask *job;
        void *data;
        bool autoDelete;
        {
            // Read again under the run lock, as StopAllThreads may have removed the job since the
            // check above.
            CLockGuard guard(m_jobLock);
            job = m_pJob;
            data = m_pJobData;
            autoDelete = m_bAutoDelete;
        }
        if (!job) {
            m_runLock.Unlock();
            continue;
        }
        std::printf("thread [%d] execing! \t", int(threadId()));
        std::fflush(stdout);
        job->Run(data);
        if (autoDelete)
            delete job;
        {
            CLockGuard guard(m_jobLock);
            m_pJob = nullptr;
            m_pJobData = nullptr;
        }
        m_pThreadPool->workerFinished(this);
        m_runLock.Unlock();
    }
    std::printf("thread [%d] exit\n", int(threadId()));
    std::fflush(stdout);
}
