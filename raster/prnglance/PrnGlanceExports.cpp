#include "PrnGlance.h"

#include "ModulePaths.h"

namespace {
// An address inside this library that no other module can interpose, so the
// folder found is this library's own.
void moduleAnchor() {}
}

extern "C" int CreateObject_PRNGLANCEOBJECT(PrnGlanceInterface **out)
{
    auto *object = new PrnGlance(trelvo::paths::moduleDir(reinterpret_cast<const void *>(&moduleAnchor)));
    PrnGlance::setCurrent(object);
    if (out)
        *out = object;
    return 1;
}

extern "C" int DeleteObject_PRNGLANCEOBJECT()
{
    delete PrnGlance::takeCurrent();
    return 1;
}
