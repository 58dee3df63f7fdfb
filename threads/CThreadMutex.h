#pragma once
#include "CLockObject.h"

#include <mutex>

// Every lock of the pool and of its workers.
class CThreadMutex final : public CLockObject
{
public:
    int Lock() override
    {
        m_mutex.lock();
        return 1;
    }
    int Unlock() override
    {
        m_mutex.unlock();
        return 1;
    }

private:
    std::mutex m_mutex;
};

// Scope guard over a CLockObject.
class CLockGuard
{
public:
    explicit CLockGuard(CLockObject &lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLockGuard() { m_lock.Unlock(); }
    CLockGuard(const CLockGuard &) = delete;
    CLockGuard &operator=(const CLockGuard &) = delete;

private:
    CLockObject &m_lock;
};
