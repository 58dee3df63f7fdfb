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
        QMutexLocker lock(&m_lock);
        if (m_running++ == 0)
            m_cancel = false;
    }
    QThreadPool::globalInstance()->start([this, job = std::move(job)] {
        job();
        QMutexLocker lock(&m_lock);
        if (--m_running == 0)
            m_done.wakeAll();
    });
}

void PrnCutJobs::waitForDone()
{
    QMutexLocker lock(&m_lock);
    while (m_running > 0)
        m_done.wait(&m_lock);
}

int PrnCutJobs::running() const
{
    QMutexLocker lock(&m_lock);
    return m_running;
}
