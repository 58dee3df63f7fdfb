/*
 * Holds one callback for the process behind a mutex, with an atomic flag that lets reach() return
 * without locking when none is set.
 */
#include "ReadHook.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_hookSet{false};
std::mutex g_hookMutex;
ReadHook::Hook g_hook;

} // namespace

void ReadHook::set(Hook hook)
{
    const std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
    g_hookSet.store(bool(g_hook), std::memory_order_release);
}

void ReadHook::reach(const std::string &path, std::int64_t row)
{
    if (!g_hookSet.load(std::memory_order_acquire))
        return;
    // Copied under the lock but called outside it, so a hook may itself call set().
    Hook hook;
    {
        const std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook)
        hook(path, row);
}
