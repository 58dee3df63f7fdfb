#pragma once
#include "ILock.h"

#include <mutex>

// Guards the queue's job list.
class Mutex final : public ILock
{
public:
    void Lock() override { m_mutex.lock(); }
    void Unlock() override { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};
