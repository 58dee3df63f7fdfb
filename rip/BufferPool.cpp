/*
 * Access, under the lock, takes malloc'd buffers through push, claim and release in arrival order;
 * with the initial limit of 0 each push is refused until SetLimit changes it.
 */
#include "BufferPool.h"

#include <cstdlib>
#include <cstring>

BufferPool::~BufferPool()
{
    Clear();
}

bool BufferPool::SetLimit(int64_t, int32_t maxCount)
{
    m_limit = maxCount;
    return true;
}

bool BufferPool::Clear()
{
    for (BufferPoolItem &item : m_queue)
        std::free(item.payload);
    m_queue.clear();
    return true;
}

bool BufferPool::Access(int32_t op, BufferPoolItem *holder)
{
    if ((op != kBufferPush && op != kBufferClaim && op != kBufferRelease) || !holder)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    switch (op) {
    case kBufferPush:
        // A negative limit, sign-extended and taken unsigned, never refuses.
        if (uint64_t(m_queue.size()) >= uint64_t(int64_t(m_limit)))
            return false;
        // On failure nothing was queued, so the payload stays with the caller.
        try {
            m_queue.push_back(*holder);
        } catch (const std::exception &) {
            return false;
        }
        return true;
    case kBufferClaim: {
        // A second claim fails until the claimed front is released.
        if (m_queue.empty() || m_queue.front().claimed != 0)
            return false;
        BufferPoolItem *front = &m_queue.front();
        front->claimed = 1;
        // The holder's payload field receives the queued item's address, not the buffer's.
        std::memcpy(holder, &front, sizeof front);
        return true;
    }
    default:
        // Releasing an empty queue still succeeds and nulls the holder's payload.
        if (!m_queue.empty()) {
            std::free(m_queue.front().payload);
            m_queue.pop_front();
        }
        holder->payload = nullptr;
        return true;
    }
}
