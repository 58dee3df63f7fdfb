#pragma once
// A scriptable engine object: its progress readings come from a script the
// test sets, and Rip blocks until the test releases it, then returns what
// the test chose. It records the blocks it was handed.
#include "RipEngineApi.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class FakeRipEngine : public IImageRipApi
{
public:
    struct Reading
    {
        int state, total, done;
    };

    bool Init() override { return ++inits, true; }
    bool Release() override { return ++releases, true; }
    bool Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *param) override
    {
        std::unique_lock<std::mutex> lock(m);
        seenPaths = *paths;
        seenParam = *param;
        ++ripCalls;
        inRip = true;
        cv.notify_all();
        cv.wait(lock, [this] { return released; });
        released = !blocking;
        inRip = false;
        return result;
    }
    void Reserved() override {}
    void GetProgress(int *state, int *total, int *done) override
    {
        std::lock_guard<std::mutex> lock(m);
        *state = reading.state;
        *total = reading.total;
        *done = reading.done;
    }
    void Reset() override { ++resets; }

    void set(Reading r)
    {
        std::lock_guard<std::mutex> lock(m);
        reading = r;
    }
    // Lets a blocked Rip return.
    void release()
    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }
    bool waitInRip()
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(20), [this] { return inRip; });
    }
    bool isInRip()
    {
        std::lock_guard<std::mutex> lock(m);
        return inRip;
    }

    std::mutex m;
    std::condition_variable cv;
    Reading reading{0, 0, -1};
    bool blocking = false; // Rip waits for release()
    bool released = true;
    bool inRip = false;
    bool result = true;
    int ripCalls = 0, inits = 0, releases = 0, resets = 0;
    __STRUCT_RIP_PATH_INFO seenPaths{};
    __STRUCT_RIP_PARAM seenParam{};

    void setBlocking(bool b)
    {
        std::lock_guard<std::mutex> lock(m);
        blocking = b;
        released = !b;
    }
};
