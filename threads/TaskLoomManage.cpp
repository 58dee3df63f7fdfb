#include "TaskLoomManage.h"

#include "CThreadPool.h"

namespace {

// Lockable adaptor so the condition variable can wait on the ILock.
struct LockRef
{
    ILock &target;
    void lock() { target.Lock(); }
    void unlock() { target.Unlock(); }
};

// Internal to this copy of the library: a host may load two copies.
std::atomic<TaskLoomManage *> s_current{nullptr};

} // namespace

void TaskLoomManage::setCurrent(TaskLoomManage *queue)
{
    s_current = queue;
}

TaskLoomManage *TaskLoomManage::takeCurrent()
{
    return s_current.exchange(nullptr);
}

TaskLoomManage::TaskLoomManage(int threadCap)
    : m_nThreadCap(threadCap),
      m_pThreadPool(new CThreadPool(threadCap < 1 ? 1u : uint32_t(threadCap)))
{
    m_bRunning = 1;
    m_bDispatcherDone = 0;
    m_dispatcher = std::thread(&TaskLoomManage::dispatchThread, this);
}

TaskLoomManage::~TaskLoomManage()
{
    TaskLoomManage *self = this;
    s_current.compare_exchange_strong(self, nullptr);
    // The threads must have ended before the memory goes.
    StopAll();
    m_pThreadPool.reset();
    for (TaskEntry &entry : m_taskList) {
        if (entry.autoDelete)
            delete entry.job;
    }
    m_taskList.clear();
}

void TaskLoomManage::AddTask(XTask *task, void *data, bool autoDelete)
{
    LockRef ref{m_mutex};
    std::lock_guard<LockRef> guard(ref);
    m_taskList.push_back(TaskEntry{task, data, autoDelete});
    m_wake.notify_one();
}

std::size_t TaskLoomManage::queuedCount()
{
    LockRef ref{m_mutex};
    std::lock_guard<LockRef> guard(ref);
    return m_taskList.size();
}

void TaskLoomManage::dispatchThread()
{
    LockRef ref{m_mutex};
    while (m_bRunning.load() == 1) {
        std::unique_lock<LockRef> lock(ref);
        if (m_taskList.empty()) {
            m_wake.wait_for(lock, kPollInterval);
            continue;
        }
        TaskEntry entry = m_taskList.front();
        m_taskList.pop_front();
        lock.unlock();
        m_pThreadPool->Assign(entry.job, entry.data, entry.autoDelete);
    }
    m_bDispatcherDone = 1;
}

void TaskLoomManage::StopAll()
{
    if (m_bStopped.exchange(true))
        return;
    m_bRunning = 0;
    {
        LockRef ref{m_mutex};
        std::lock_guard<LockRef> guard(ref);
        m_wake.notify_all();
    }
    // Joined, not polled: the library may be unloaded right after this returns.
    if (m_dispatcher.joinable())
        m_dispatcher.join();
    m_pThreadPool->StopAllThreads();
}
