#pragma once
#include <cstddef>
#include <cstdint>

// One queued buffer, 16 bytes, copied into the pool by value.
typedef struct _BufferPoolItem
{
    void *payload;       // malloc'd by the producer; the pool frees it with free()
    uint8_t carried[4];  // not interpreted
    uint8_t claimed;     // 0 free, 1 claimed; producers push 0
    uint8_t carried2[3]; // not interpreted
} BufferPoolItem;
static_assert(sizeof(BufferPoolItem) == 16, "BufferPoolItem is 16 bytes");
static_assert(offsetof(BufferPoolItem, claimed) == 12, "claimed byte at 12");

enum BufferPoolOp : int32_t { kBufferPush = 0, kBufferClaim = 1, kBufferRelease = 2 };

class IBufferPoolApi
{
public:
    virtual ~IBufferPoolApi() = default;
    virtual bool SetLimit(int64_t ignored, int32_t maxCount) = 0;
    virtual bool Clear() = 0;
    virtual bool Access(int32_t op, BufferPoolItem *holder) = 0;
};
