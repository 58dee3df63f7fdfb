#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The PRN cuts running on the global thread pool. When the owner goes (the
// program ends) it raises the cancel flag, so that running cuts stop and drop
// their unfinished halves, and waits for them, so that no cut outlives what
// it reads.
class PrnCutJobs
{
public:
    PrnCutJobs() = default;
    PrnCutJobs(const PrnCutJobs &) = delete;
    PrnCutJobs &operator=(const PrnCutJobs &) = delete;
    ~PrnCutJobs();

    // Runs job on a thread of the global pool; returns at once.
    void run(std::function<void()> job);
    // Blocks until no job runs.
    void waitForDone();
    int running() const;
    // Running cuts stop and drop their unfinished halves (the program's end
    // calls them off); the next cut started once none runs goes whole.
    void callOff() { m_cancel = true; }
    // The flag the cuts look at; raised by callOff and the destructor.
    const std::atomic<bool> *cancelFlag() const { return &m_cancel; }

private:
    // The standard library's, whose hand-overs ThreadSanitizer sees.
    mutable std::mutex m_lock;
    std::condition_variable m_done;
    int m_running = 0;
    std::atomic<bool> m_cancel{false};
};
