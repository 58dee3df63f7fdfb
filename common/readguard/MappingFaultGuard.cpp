#include "MappingFaultGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace {

// One guarded range; begin 0 when free. The handler only reads these, so
// they are lock-free atomics; they are written under g_rangeMutex.
struct Range
{
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0}; // rounded up to a whole page
    std::atomic<bool> faulted{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free, "read in a signal handler");

Range g_ranges[MappingFaultGuard::kRanges];
std::mutex g_rangeMutex;
struct sigaction g_previousBusAction;
std::uintptr_t g_pageSize = 4096;

void onBusError(int sig, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    // Only a fault the kernel raised for an access; a SIGBUS sent by a
    // process names no address.
    const bool fault = info && info->si_code > 0;
    const std::uintptr_t at = fault ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    for (Range &r : g_ranges) {
        const std::uintptr_t begin = r.begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= r.end.load(std::memory_order_acquire))
            continue;
        // The raw call: mmap is a plain system call, but a sanitizer's
        // wrapper of it need not be safe in a handler.
        const std::uintptr_t page = at & ~(g_pageSize - 1);
        const long zeros = ::syscall(SYS_mmap, page, r.end.load(std::memory_order_acquire) - page, PROT_READ,
                                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == long(page)) {
            r.faulted.store(true, std::memory_order_release);
            errno = savedErrno;
            return; // the read goes on over the zeros
        }
        break;
    }
    errno = savedErrno;
    if (g_previousBusAction.sa_flags & SA_SIGINFO) {
        g_previousBusAction.sa_sigaction(sig, info, context);
        return;
    }
    if (g_previousBusAction.sa_handler != SIG_DFL && g_previousBusAction.sa_handler != SIG_IGN) {
        g_previousBusAction.sa_handler(sig);
        return;
    }
    // The default action: the fault repeats once this returns.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Ours is put (back) in place whenever a range is guarded, over whatever
// was installed since, which it then passes other faults on to.
void installHandler()
{
    struct sigaction current{};
    ::sigaction(SIGBUS, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onBusError)
        return;
    g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    g_previousBusAction = current;
    struct sigaction ours{};
    ours.sa_sigaction = onBusError;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGBUS, &ours, nullptr);
}

} // namespace

MappingFaultGuard::~MappingFaultGuard()
{
    release();
}

bool MappingFaultGuard::guard(const void *base, std::size_t size)
{
    release();
    m_faulted = false;
    if (!base || size == 0)
        return false;
    const std::lock_guard<std::mutex> lock(g_rangeMutex);
    installHandler();
    for (int i = 0; i < kRanges; ++i) {
        Range &r = g_ranges[i];
        if (r.begin.load(std::memory_order_relaxed) != 0)
            continue;
        const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(base);
        r.faulted.store(false, std::memory_order_relaxed);
        r.end.store((begin + size + g_pageSize - 1) & ~(g_pageSize - 1), std::memory_order_relaxed);
        r.begin.store(begin, std::memory_order_release);
        m_range = i;
        return true;
    }
    return false;
}

void MappingFaultGuard::release()
{
    if (m_range < 0)
        return;
    const std::lock_guard<std::mutex> lock(g_rangeMutex);
    Range &r = g_ranges[m_range];
    m_faulted = r.faulted.load(std::memory_order_acquire);
    r.begin.store(0, std::memory_order_release);
    m_range = -1;
}

bool MappingFaultGuard::faulted() const
{
    return m_range >= 0 ? g_ranges[m_range].faulted.load(std::memory_order_acquire) : m_faulted;
}
