// Engine libraries that break the loader's expectations, one per build flag,
// and one that holds its job running (FAKE_HOLD).
#include "RipEngineApi.h"

#ifdef FAKE_HOLD
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
#ifndef FAKE_HOLD
class NullEngine : public IImageRipApi
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    bool Rip(const __STRUCT_RIP_PATH_INFO *, const __STRUCT_RIP_PARAM *) override { return true; }
    void Reserved() override {}
    void GetProgress(int *state, int *total, int *done) override { *state = 0, *total = 0, *done = -1; }
    void Reset() override {}
};
using Engine = NullEngine;
#else
// Writes its PRN file as the engine does, under the partial name first, and
// holds the job half done until "<prn>.go" appears beside it (a minute at
// most); then gives the file its name, if it is still there.
class HoldEngine : public IImageRipApi
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    bool Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *) override
    {
        std::string prn;
        for (const char16_t *c = paths->strPrnPath; *c && prn.size() < kRipPathChars; ++c)
            prn += *c < 0x80 ? char(*c) : '?';
        const std::string partial = prn + kRipPartialSuffix;
        m_done = 50;
        if (std::FILE *f = std::fopen(partial.c_str(), "wb")) {
            std::fputs("qmrx half a job", f);
            std::fclose(f);
        }
        const std::string go = prn + ".go";
        for (int waited = 0; ::access(go.c_str(), F_OK) != 0 && waited < 60000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool named = std::rename(partial.c_str(), prn.c_str()) == 0;
        m_done = -1;
        return named;
    }
    void Reserved() override {}
    void GetProgress(int *state, int *total, int *done) override
    {
        const int d = m_done;
        *state = d < 0 ? 0 : 2, *total = d < 0 ? 0 : 100, *done = d;
    }
    void Reset() override {}

private:
    std::atomic<int> m_done{-1};
};
using Engine = HoldEngine;
#endif
} // namespace

#ifndef FAKE_NO_CREATE
EXPORT IImageRipApi *CreateHandle()
{
#ifdef FAKE_NULL_OBJECT
    return nullptr;
#else
    return new Engine;
#endif
}
#endif

#ifndef FAKE_NO_FREE
EXPORT void FreeHandle(IImageRipApi *engine)
{
    delete engine;
}
#endif
