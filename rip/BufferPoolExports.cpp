#include "BufferPool.h"

#include <new>

extern "C" __attribute__((visibility("default"))) IBufferPoolApi *CreateHandle()
{
    return new (std::nothrow) BufferPool;
}

// Runs the destructor too: a host that called Clear loses nothing, and one
// that did not gets its queued payloads, the queue and the lock back.
extern "C" __attribute__((visibility("default"))) void FreeHandle(IBufferPoolApi *pool)
{
    delete pool;
}
