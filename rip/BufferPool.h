#pragma once
#include "BufferPoolApi.h"

#include <deque>
#include <mutex>

// A bounded first-in, first-out queue of buffers: one thread pushes, another
// claims the front item, uses it in place and releases it.
class BufferPool : public IBufferPoolApi
{
public:
    ~BufferPool() override;
    bool SetLimit(int64_t ignored, int32_t maxCount) override;
    bool Clear() override;
    bool Access(int32_t op, BufferPoolItem *holder) override;

private:
    int32_t m_limit = 0;
    std::mutex m_lock;
    std::deque<BufferPoolItem> m_queue; // items keep their address until removed
};
