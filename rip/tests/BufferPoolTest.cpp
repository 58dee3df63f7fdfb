/*
 * Checks the buffer pool as a bounded first-in, first-out queue with one claim at a time,
 * directly, under several threads and through its plugin exports. An item is pushed, claimed in
 * place, read through the pointer left in the holder, and then released. An accepted push hands
 * the malloc'ed payload to the pool, while a refused one leaves it with the pusher, who frees it.
 * Whether the pool gives payloads back is judged by how far the heap in use falls.
 */
#include "BufferPool.h"
#include "RipTestBin.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of its heap (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A payload of size bytes (at least an int) that begins with value.
BufferPoolItem itemWith(int value, std::size_t size = sizeof(int))
{
    BufferPoolItem item{};
    auto *payload = static_cast<int *>(std::malloc(std::max(size, sizeof(int))));
    *payload = value;
    item.payload = payload;
    // Only the low 8 bits fit here, so 300 is carried as 44; the payload holds the full value.
    item.carried[0] = uint8_t(value);
    return item;
}

// Bytes the heap has handed out and not had back (from the sanitizer's own
// allocator when it replaces the C library's).
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    // Large blocks may be mapped on their own, outside the arenas that uordblks counts; hblkhd
    // adds those, so a big payload shows up either way.
    return m.uordblks + m.hblkhd;
#endif
}

// 4,194,304 bytes, so that a payload not given back stands out from small changes in the heap.
constexpr std::size_t kBigPayload = 4u << 20;

// A successful claim writes the address of the pool's own item into the first bytes of the holder
// instead of copying the item. memcpy reads it out without treating the struct as a pointer. The
// tests follow it only until the release.
BufferPoolItem *claimed(const BufferPoolItem &holder)
{
    BufferPoolItem *p = nullptr;
    std::memcpy(&p, &holder, sizeof p);
    return p;
}

} // namespace

TEST(BufferPool, LimitClaimAndReleaseInOrder)
{
    BufferPool pool;
    BufferPoolItem a = itemWith(1), b = itemWith(2), c = itemWith(3), holder{};
    EXPECT_FALSE(pool.Access(kBufferPush, &a)); // a new pool has limit 0
    ASSERT_TRUE(pool.SetLimit(12345, 2));
    EXPECT_TRUE(pool.Access(kBufferPush, &a));
    EXPECT_TRUE(pool.Access(kBufferPush, &b));
    EXPECT_FALSE(pool.Access(kBufferPush, &c));
    // The limit of 2 refused this one, so its payload is still the test's to free; those of a and
    // b now belong to the pool.
    std::free(c.payload);

    ASSERT_TRUE(pool.Access(kBufferClaim, &holder));
    BufferPoolItem *front = claimed(holder);
    EXPECT_EQ(*static_cast<int *>(front->payload), 1);
    EXPECT_EQ(front->carried[0], 1);
    EXPECT_EQ(front->claimed, 1);
    BufferPoolItem untouched{};
    untouched.carried[1] = 7;
    EXPECT_FALSE(pool.Access(kBufferClaim, &untouched)); // one claim at a time
    EXPECT_EQ(untouched.carried[1], 7);

    // Takes the front item out of the pool, which is why the next claim finds the value 2.
    EXPECT_TRUE(pool.Access(kBufferRelease, &holder));
    EXPECT_EQ(holder.payload, nullptr);
    ASSERT_TRUE(pool.Access(kBufferClaim, &holder));
    EXPECT_EQ(*static_cast<int *>(claimed(holder)->payload), 2);
    EXPECT_TRUE(pool.Access(kBufferRelease, &holder));
    // Empty: release still answers true and clears the holder.
    holder.payload = &holder;
    EXPECT_TRUE(pool.Access(kBufferRelease, &holder));
    EXPECT_EQ(holder.payload, nullptr);
    EXPECT_FALSE(pool.Access(kBufferClaim, &holder));
}

TEST(BufferPool, EdgeCases)
{
    BufferPool pool;
    pool.SetLimit(0, -1); // never full
    BufferPoolItem holder{};
    for (int i = 0; i < 1000; ++i) {
        BufferPoolItem item{};
        ASSERT_TRUE(pool.Access(kBufferPush, &item)); // null payloads are fine
    }
    ASSERT_TRUE(pool.Clear());
    EXPECT_FALSE(pool.Access(kBufferClaim, &holder));

    BufferPoolItem blocked = itemWith(9);
    blocked.claimed = 1; // pushed as claimed: never claimable, blocks the queue
    BufferPoolItem next = itemWith(10, kBigPayload);
    // Accepted because the limit of -1 outlives Clear().
    ASSERT_TRUE(pool.Access(kBufferPush, &blocked));
    ASSERT_TRUE(pool.Access(kBufferPush, &next));
    // A claim looks at the front item only and does not pass over a blocked one to reach the next.
    EXPECT_FALSE(pool.Access(kBufferClaim, &holder));
    // The front item is marked claimed, so a release removes it even though no claim was made, and
    // the next item can be claimed.
    EXPECT_TRUE(pool.Access(kBufferRelease, &holder));
    EXPECT_TRUE(pool.Access(kBufferClaim, &holder));

    for (int op : {-1, 3, 100})
        EXPECT_FALSE(pool.Access(op, &holder)) << op;
    EXPECT_FALSE(pool.Access(kBufferPush, nullptr));
    // The claimed item is in the pool still: its payload goes too.
    const std::size_t before = heapInUse();
    EXPECT_TRUE(pool.Clear());
    // The heap must have fallen by at least the whole payload; it may fall further by the pool's
    // own bookkeeping.
    EXPECT_LE(heapInUse() + kBigPayload, before);
}

TEST(BufferPool, HoldsItsBoundUnderSeveralThreads)
{
    BufferPool pool;
    // 6000 items in all, with distinct values: producer 1, for example, pushes 2000 to 3999.
    const int limit = 4, perProducer = 2000, producers = 3;
    pool.SetLimit(0, limit);
    std::atomic<int> consumed{0};
    std::atomic<int> maxSeen{0};
    std::atomic<int> queued{0};
    std::atomic<long> sum{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer;) {
                BufferPoolItem item = itemWith(p * perProducer + i);
                if (pool.Access(kBufferPush, &item)) {
                    int now = ++queued;
                    int seen = maxSeen.load();
                    // Raises the maximum without a lock. A failed exchange reloads seen, so the
                    // loop ends once the stored maximum is at least now.
                    while (now > seen && !maxSeen.compare_exchange_weak(seen, now)) {
                    }
                    ++i;
                } else {
                    // i stays as it is, so the same value is built again and retried until the
                    // pool has room.
                    std::free(item.payload);
                    std::this_thread::yield();
                }
            }
        });
    threads.emplace_back([&] {
        BufferPoolItem holder{};
        while (consumed < producers * perProducer) {
            if (pool.Access(kBufferClaim, &holder)) {
                sum += *static_cast<int *>(claimed(holder)->payload);
                // Lowered before the release, so that a producer taking the freed place is not
                // counted on top of this item. The count can dip below zero when a claim overtakes
                // the producer's own increment.
                --queued;
                pool.Access(kBufferRelease, &holder);
                ++consumed;
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (auto &t : threads)
        t.join();
    // The values run from 0 to 5999, so the sum must be 6000 * 5999 / 2 = 17,997,000.
    const long n = producers * perProducer;
    EXPECT_EQ(sum.load(), n * (n - 1) / 2); // every item came out once
    EXPECT_LE(maxSeen.load(), limit + 1);   // counted just after the push
    BufferPoolItem holder{};
    EXPECT_FALSE(pool.Access(kBufferClaim, &holder));
}

TEST(BufferPool, PluginExportsMakeAndFreeThePool)
{
    // The white-layer plugin exports the same two names, so the symbols are kept local and looked
    // up through this handle.
    void *lib = dlopen((riptest::binDir() + "/RIP/BufferPool.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto create = reinterpret_cast<IBufferPoolApi *(*)()>(dlsym(lib, "CreateHandle"));
    auto release = reinterpret_cast<void (*)(IBufferPoolApi *)>(dlsym(lib, "FreeHandle"));
    ASSERT_TRUE(create && release);
    IBufferPoolApi *pool = create();
    ASSERT_NE(pool, nullptr);
    pool->SetLimit(0, 1);
    BufferPoolItem item = itemWith(5, kBigPayload);
    EXPECT_TRUE(pool->Access(kBufferPush, &item));
    // Measured after the push, so the queued payload is part of the figure that must fall.
    const std::size_t before = heapInUse();
    release(pool); // frees the queued payload too
    EXPECT_LE(heapInUse() + kBigPayload, before);
    release(nullptr);
    // Closed only after the release, whose code lies in the library.
    dlclose(lib);
}
