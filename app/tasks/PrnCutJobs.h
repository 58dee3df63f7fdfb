#pragma once
#include <QMutex>
#include <QWaitCondition>

#include <functional>

// The PRN cuts running on the global thread pool. The owner waits for them
// when it goes, so that no cut outlives what it reads.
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

private:
    mutable QMutex m_lock;
    QWaitCondition m_done;
    int m_running = 0;
};
