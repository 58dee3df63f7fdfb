#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

// A thread object: Run is the body; start() launches it, join() waits for it.
class CThread
{
public:
    virtual ~CThread();
    virtual void Run() = 0;

    void start();
    void join();
    uint32_t threadId() const { return m_nThreadId.load(); }

protected:
    std::atomic<uint32_t> m_nThreadId{0};
    std::thread m_hThread;
    std::atomic<bool> m_bExitFlag{false};

private:
    static void threadEntry(CThread *self, std::atomic<bool> *idReady);
};
