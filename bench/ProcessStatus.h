#pragma once
// A line of /proc/self/status in kB, such as statusKB("VmRSS"), the memory
// the process holds now; 0 when the line is not there.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

inline long statusKB(const char *key)
{
    std::ifstream f("/proc/self/status");
    std::string name;
    long value = 0;
    while (f >> name) {
        if (name == std::string(key) + ":") {
            f >> value;
            return value;
        }
        f.ignore(1 << 20, '\n');
    }
    return 0;
}

// How far the process's resident memory rose above what it held before, at
// its peak during the call, in kB (the peak is reset first). Free memory the
// allocator still keeps is given back first: reused, it would hide what the
// call takes.
// Under AddressSanitizer memory freed waits in its quarantine and every
// allocation carries red zones and shadow; under ThreadSanitizer every page
// touched brings its shadow and the allocator keeps what is freed: the rise
// tells nothing of what the code holds, and counts as none there (the plain
// build measures it).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentRiseMeasured = false;
#else
constexpr bool kResidentRiseMeasured = true;
#endif

inline long peakGrowthKB(const std::function<void()> &call)
{
    if (!kResidentRiseMeasured) {
        call();
        return 0;
    }
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKB("VmRSS");
    call();
    return statusKB("VmHWM") - before;
}

// As peakGrowthKB, for the memory the process allocates alone (RssAnon,
// sampled every millisecond while the call runs): the pages of a file it
// maps, which the system may drop at any time, do not count.
inline long peakAnonGrowthKB(const std::function<void()> &call)
{
    if (!kResidentRiseMeasured) {
        call();
        return 0;
    }
    malloc_trim(0);
    const long before = statusKB("RssAnon");
    std::atomic<bool> done{false};
    std::atomic<long> peak{before};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), statusKB("RssAnon"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    call();
    done = true;
    sampler.join();
    return std::max(peak.load(), statusKB("RssAnon")) - before;
}
