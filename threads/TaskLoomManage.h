#pragma once
#include "Mutex.h"
#include "TaskLoomManageVirtual.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <thread>

class CThreadPool;

// The job queue: a FIFO list and a dispatcher thread that hands the jobs one
// at a time to the worker pool.
class TaskLoomManage final : public TaskLoomManageVirtual
{
public:
    explicit TaskLoomManage(int threadCap);
    ~TaskLoomManage() override;

    void AddTask(XTask *task, void *data, bool autoDelete) override;
    void StopAll() override;

    CThreadPool *pool() const { return m_pThreadPool.get(); }
    std::size_t queuedCount();

    // How long the dispatcher sleeps on an empty list before it looks again.
    static constexpr std::chrono::milliseconds kPollInterval{10};

    // The queue the create export made last, which the delete export frees.
    // A queue its owner deletes through the interface stops being it, so
    // the delete export never frees a queue twice or one another host owns.
    static void setCurrent(TaskLoomManage *queue);
    static TaskLoomManage *takeCurrent();

private:
    struct TaskEntry
    {
        XTask *job;
        void *data;
        bool autoDelete;
    };

    void dispatchThread();

    std::list<TaskEntry> m_taskList;
    int m_nThreadCap;
    std::unique_ptr<CThreadPool> m_pThreadPool;
    Mutex m_mutex;
    std::condition_variable_any m_wake; // cuts the poll short when a job arrives
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bDispatcherDone{0};
    std::thread m_dispatcher;
    std::atomic<bool> m_bStopped{false};
};
