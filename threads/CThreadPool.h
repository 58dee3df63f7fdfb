#pragma once
#include "CThreadMutex.h"
#include "ManualResetEvent.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CWorkerThread;
class XTask;

// The worker pool behind the TaskLoom queue. Starts three workers, grows up to
// the cap when fewer than three are idle, parks idle workers above eight, and
// ends every worker on request. Only the queue's dispatcher calls Assign.
class CThreadPool
{
public:
    explicit CThreadPool(uint32_t threadCap);
    ~CThreadPool();
    CThreadPool(const CThreadPool &) = delete;
    CThreadPool &operator=(const CThreadPool &) = delete;

    void Assign(XTask *job, void *data, bool autoDelete);
    void AddIdleThreads(uint32_t count);
    void StopAllThreads();

    // Sizes of the three lists, each read under its lock.
    std::size_t allCount();
    std::size_t idleCount();
    std::size_t busyCount();

private:
    friend class CWorkerThread;

    void createWorker(bool countIt);
    void workerFinished(CWorkerThread *worker);
    void DeleteIdleThread();

    uint32_t m_nThreadCap;
    uint32_t m_nMinIdle = 3;
    uint32_t m_nMaxIdle = 8;
    std::atomic<uint32_t> m_nIdleCount{3}; // for the traces only
    int32_t m_nStartThreads = 3;
    CThreadMutex m_busyLock;
    CThreadMutex m_idleLock;
    CThreadMutex m_countLock;
    ManualResetEvent m_hIdleEvent;
    ManualResetEvent m_hBusyEvent;
    std::vector<CWorkerThread *> m_vecAll;
    std::vector<CWorkerThread *> m_vecBusy;
    std::vector<CWorkerThread *> m_vecIdle;
    bool m_bStopped = false;
};
