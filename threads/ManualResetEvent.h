#pragma once
#include <condition_variable>
#include <mutex>

// An event that stays signalled until reset, as the pool's waits expect.
class ManualResetEvent
{
public:
    void set();
    void reset();
    void wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_signalled = false;
};
