/*
 * Counts jobs handed to the global pool under one mutex, so that the destructor can raise the
 * cancel flag and then block until the count is back at zero.
 */
#include "PrnCutJobs.h"

#include <QThreadPool>

PrnCutJobs::~PrnCutJobs()
{
    m_cancel = true;
    waitForDone();
}

void PrnCutJobs::run(std::function<void()> job)
{
    {
        // A job counts from here on, while still queued, so waitForDone() also covers jobs no
        // thread has picked up.
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_running++ == 0)
            m_cancel = false;
    }
    QThreadPool::globalInstance()->start([this, job = std::move(job)] {
        job();
        const std::lock_guard<std::mutex> lock(m_lock);
        if (--m_running == 0)
            m_done.notify_all();
    });
}

void PrnCutJobs::waitForDone()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_done.wait(lock, [this] { return m_running == 0; });
}

int PrnCutJobs::running() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}
