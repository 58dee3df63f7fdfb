/*
 * Hands jobs to worker threads and takes the workers back afterwards. Assign moves the front
 * worker of the idle list to the busy list, stores the job in it and signals it; once the job has
 * run, the worker calls workerFinished, which reverses the move and signals a waiting Assign. The
 * list locks are held one at a time, while the worker's run lock covers the hand-over as a whole.
 * m_vecAll keeps each worker until the destructor.
 */
#include "CThreadPool.h"

#include "CWorkerThread.h"
#include "XTask.h"

#include <algorithm>
#include <cstdio>

namespace {

void eraseFirst(std::vector<CWorkerThread *> &list, CWorkerThread *worker)
{
    auto it = std::find(list.begin(), list.end(), worker);
    // A miss is normal here: between Assign's choice of a worker and its removal, DeleteIdleThread
    // may already have withdrawn it.
    if (it != list.end())
        list.erase(it);
}

} // namespace

CThreadPool::CThreadPool(uint32_t threadCap)
    // A cap of 0 would make the first hand-over wait forever.
    : m_nThreadCap(threadCap == 0 ? 1 : threadCap)
{
    // These three are not counted, because m_nIdleCount already starts at 3.
    for (int32_t i = 0; i < m_nStartThreads; ++i)
        createWorker(false);
    std::printf("CThreadPool::CThreadPool: Create Thread [%d] success\n", m_nStartThreads);
    std::fflush(stdout);
}

CThreadPool::~CThreadPool()
{
    StopAllThreads();
    for (CWorkerThread *worker : m_vecAll)
        delete worker;
    m_vecAll.clear();
    m_vecBusy.clear();
    m_vecIdle.clear();
}

void CThreadPool::createWorker(bool countIt)
{
    auto *worker = new CWorkerThread;
    {
        CLockGuard guard(worker->m_jobLock);
        worker->m_pThreadPool = this;
    }
    {
        CLockGuard guard(m_idleLock);
        m_vecIdle.push_back(worker);
        m_vecAll.push_back(worker);
    }
    if (countIt) {
        CLockGuard guard(m_countLock);
        ++m_nIdleCount;
    }
    worker->start();
    std::printf("create thread id : %d\n", int(worker->threadId()));
    std::fflush(stdout);
}

void CThreadPool::AddIdleThreads(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        createWorker(true);
}

std::size_t CThreadPool::allCount()
{
    CLockGuard guard(m_idleLock);
    return m_vecAll.size();
}

std::size_t CThreadPool::idleCount()
{
    CLockGuard guard(m_idleLock);
    return m_vecIdle.size();
}

std::size_t CThreadPool::busyCount()
{
    CLockGuard guard(m_busyLock);
    return m_vecBusy.size();
}

void CThreadPool::Assign(XTask *job, void *data, bool autoDelete)
{
    if (busyCount() >= m_nThreadCap) {
        std::printf("busy threads beyond the max threads number in the pool, must wait for idle threads\n");
        std::fflush(stdout);
        m_hBusyEvent.wait();
        m_hBusyEvent.reset();
    }

    const uint32_t idle = uint32_t(idleCount());
    const uint32_t total = uint32_t(allCount());
    // Room above three tops the idle list up to three; smaller room is filled whole. With cap 10,
    // three workers and two idle, room is 7 and one is added; with cap 5, room is 2 and both are
    // added. Withdrawn workers still count in total.
    if (idle < m_nMinIdle && total < m_nThreadCap) {
        const uint32_t room = m_nThreadCap - total;
        AddIdleThreads(room > m_nMinIdle ? m_nMinIdle - idle : room);
    }

    // The event may still be signalled from an earlier finish, so the list is read again after
    // each wait. A finish that falls before the reset is not lost, since the worker joins the list
    // before it signals.
    while (idleCount() == 0) {
        std::printf("no idle threads, must wait\n");
        std::fflush(stdout);
        m_hIdleEvent.wait();
        m_hIdleEvent.reset();
    }

    CWorkerThread *worker = nullptr;
    m_idleLock.Lock();
    if (m_vecIdle.empty()) {
        m_idleLock.Unlock();
        std::printf("warning: no idle threads return\n");
        std::printf("impossible to going here\n");
        std::fflush(stdout);
        return;
    }
    worker = m_vecIdle.front();
    std::printf("get idle thread %d \n", int(worker->threadId()));
    m_idleLock.Unlock();

    // Waits until a worker that has just finished has left workerFinished, and keeps the new job
    // from starting until this method returns. By then the lists are up to date.
    CLockGuard run(worker->m_runLock);
    {
        CLockGuard guard(m_busyLock);
        m_vecBusy.push_back(worker);
        --m_nIdleCount;
    }
    {
        CLockGuard guard(m_idleLock);
        eraseFirst(m_vecIdle, worker);
    }
    {
        CLockGuard guard(worker->m_jobLock);
        worker->m_pThreadPool = this;
    }
    {
        CLockGuard guard(worker->m_jobLock);
        worker->m_pJob = job;
        worker->m_pJobData = data;
        worker->m_bAutoDelete = autoDelete;
    }
    worker->m_hJobEvent.set();
    std::fflush(stdout);
}

void CThreadPool::workerFinished(CWorkerThread *worker)
{
    {
        // The worker joins the idle list before the events are set, so an Assign they wake finds
        // it there.
        CLockGuard guard(m_idleLock);
        m_vecIdle.push_back(worker);
        ++m_nIdleCount;
    }
    {
        CLockGuard guard(m_busyLock);
        eraseFirst(m_vecBusy, worker);
    }
    m_hIdleEvent.set();
    m_hBusyEvent.set();
    DeleteIdleThread();
}

void CThreadPool::DeleteIdleThread()
{
    CLockGuard guard(m_idleLock);
    if (m_vecIdle.size() <= m_nMaxIdle)
        return;
    // Nine idle workers give 9 - 3 = 6 to withdraw, from the front, where the longest idle stand.
    // They only leave this list: their threads sleep on, still in m_vecAll, until StopAllThreads
    // ends them.
    const int n = int(m_vecIdle.size()) - m_nStartThreads;
    std::printf("Enter into CThreadPool::DeleteIdleThread\n");
    std::printf("Delete Num is %d\n", n);
    for (int i = 0; i < n; ++i) {
        if (m_vecIdle.empty()) {
            std::printf("no idle thread, no need to delete thread\n");
            break;
        }
        CWorkerThread *worker = m_vecIdle.front();
        std::printf("Get Idle thread %d\n", int(worker->threadId()));
        m_vecIdle.erase(m_vecIdle.begin());
        --m_nIdleCount;
        std::printf("The idle thread available num:%d \n", int(m_nIdleCount));
        std::printf("The idlelist              num:%d \n", int(m_vecIdle.size()));
    }
    std::fflush(stdout);
}

void CThreadPool::StopAllThreads()
{
    if (m_bStopped)
        return;
    m_bStopped = true;
    std::vector<CWorkerThread *> all;
    {
        // The loop works on a copy, because holding m_idleLock while waiting for a run lock would
        // deadlock with a worker inside workerFinished.
        CLockGuard guard(m_idleLock);
        all = m_vecAll;
    }
    for (CWorkerThread *worker : all) {
        // Blocks until the worker's running job has returned.
        worker->m_runLock.Lock();
        std::printf("thread [%d] ready to exit\n", int(worker->threadId()));
        std::fflush(stdout);
        worker->m_bExitFlag = true;
        XTask *dropped = nullptr;
        {
            CLockGuard guard(worker->m_jobLock);
            // A job handed over but not yet picked up never runs; an
            // auto-delete job belongs to the pool by now.
            if (worker->m_bAutoDelete)
                dropped = worker->m_pJob;
            worker->m_pJob = nullptr;
            worker->m_pJobData = nullptr;
        }
        delete dropped;
        worker->m_hJobEvent.set();
        // Released before the join, since the worker may be waiting for this lock on its way to
        // the exit check.
        worker->m_runLock.Unlock();
        worker->join();
    }
}
