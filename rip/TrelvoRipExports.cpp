#include "RipJobRunner.h"
#include "TrelvoRip.h"

#include "ModulePaths.h"

#include <new>

#define TRELVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
RipJobRunner *makeContext()
{
    try {
        // The RIP folder below the folder this library was installed in.
        return new RipJobRunner(
            trelvo::paths::join(trelvo::paths::moduleDir(reinterpret_cast<const void *>(&makeContext)), "RIP"));
    } catch (...) {
        return nullptr;
    }
}
// Made while the library loads; never destroyed, since a job thread may
// still use it while the process ends.
RipJobRunner *const g_context = makeContext();
} // namespace

TRELVO_EXPORT int tlRipStateCode()
{
    return g_context ? int(g_context->stateCode()) : -1;
}

TRELVO_EXPORT int tlRipResultCode()
{
    return g_context ? g_context->resultCode() : -10;
}

TRELVO_EXPORT double tlRipProgress()
{
    return g_context ? g_context->progress() : -1.0;
}

TRELVO_EXPORT bool tlRipStart(const char16_t paths[4][kRipPathChars], const __STRUCT_RIP_PARAM *params)
{
    try {
        return g_context && g_context->start(paths, params);
    } catch (...) {
        return false;
    }
}
