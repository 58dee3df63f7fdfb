/*
 * Keeps a started count at the head of the list until takeRunning() removes it, which needs a
 * non-empty queue.
 */
#include "InkCountQueue.h"

#include "SentPrintFile.h"

const InkCountQueue::Count *InkCountQueue::startNext()
{
    if (m_running || m_counts.isEmpty())
        return nullptr;
    m_running = true;
    return &m_counts.first();
}

InkCountQueue::Count InkCountQueue::takeRunning()
{
    m_running = false;
    return m_counts.takeFirst();
}
