// Engine libraries that break the loader's expectations, one per build flag.
#include "RipEngineApi.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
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
} // namespace

#ifndef FAKE_NO_CREATE
EXPORT IImageRipApi *CreateHandle()
{
#ifdef FAKE_NULL_OBJECT
    return nullptr;
#else
    return new NullEngine;
#endif
}
#endif

#ifndef FAKE_NO_FREE
EXPORT void FreeHandle(IImageRipApi *engine)
{
    delete engine;
}
#endif
