#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ripcore {

// A few threads kept for one rip, so that each band of rows is spread over
// the cores without starting threads per band. The calling thread works as
// one of them.
class BandWorkers
{
public:
    // threads: workers in all, the caller included; 0 = one per core.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers &) = delete;
    BandWorkers &operator=(const BandWorkers &) = delete;

    int size() const { return int(m_threads.size()) + 1; }

    // Calls job(item, worker) for every item in [0, count), each once, with
    // worker in [0, size()) naming the thread (for its scratch memory);
    // returns when all have run. Items must not throw.
    void run(int count, const std::function<void(int item, int worker)> &job);

private:
    void work(int worker);
    void take(int worker);

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(int, int)> *m_job = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_busy = 0;
    unsigned m_generation = 0;
    bool m_stop = false;
};

} // namespace ripcore
