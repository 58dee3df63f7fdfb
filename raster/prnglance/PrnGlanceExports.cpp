#include "PrnGlance.h"

#include "ModulePaths.h"

namespace {
PrnGlance *g_prnGlance = nullptr;

// An address inside this library that no other module can interpose, so the
// folder found is this library's own.
void moduleAnchor() {}
}

extern "C" int CreateObject_PRNGLANCEOBJECT(PrnGlanceInterface **out)
{
    auto *object = new PrnGlance(trelvo::paths::moduleDir(reinterpret_cast<const void *>(&moduleAnchor)));
    g_prnGlance = object;
    if (out)
        *out = object;
    return 1;
}

extern "C" int DeleteObject_PRNGLANCEOBJECT()
{
    if (g_prnGlance) {
        delete g_prnGlance;
        g_prnGlance = nullptr;
    }
    return 1;
}
