/*
 * Spreads the numbered items of a job over a fixed set of threads, with the calling thread as
 * worker 0. run() publishes the job under the lock and raises the generation; the threads wake on
 * that change, and all draw item numbers from one shared counter until none is left. Runs must not
 * overlap, as they share this state.
 */
#include "BandWorkers.h"

#include <algorithm>

namespace ripcore {

BandWorkers::BandWorkers(int threads)
{
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    // Starts at 1 because the caller works too: a count of 4 starts three threads.
    for (int i = 1; i < threads; ++i)
        m_threads.emplace_back([this, i] { work(i); });
}

BandWorkers::~BandWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

// Takes items of the current run until none is left.
void BandWorkers::take(int worker)
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (m_next < m_count) {
        const int item = m_next++;
        const auto *job = m_job;
        // Released while the item runs, so that the others can draw theirs.
        lock.unlock();
        (*job)(item, worker);
        lock.lock();
    }
}

void BandWorkers::work(int worker)
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            seen = m_generation;
            // Counted under the lock before any item is drawn, so run() cannot return while this
            // thread holds one.
            ++m_busy;
        }
        take(worker);
        std::lock_guard<std::mutex> lock(m_lock);
        if (--m_busy == 0)
            m_done.notify_all();
    }
}

void BandWorkers::run(int count, const std::function<void(int, int)> &job)
{
    if (count <= 0)
        return;
    if (m_threads.empty() || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_job = &job;
        m_count = count;
        m_next = 0;
        ++m_generation;
    }
    m_wake.notify_all();
    take(0);
    std::unique_lock<std::mutex> lock(m_lock);
    // Every item is taken; wait for the ones still running elsewhere.
    m_done.wait(lock, [&] { return m_busy == 0; });
    m_job = nullptr;
    // A thread that wakes late finds no items and so does not touch the cleared job.
    m_count = 0;
}

} // namespace ripcore
