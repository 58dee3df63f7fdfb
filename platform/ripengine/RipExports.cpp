#include "RipEngine.h"

#include <new>

extern "C" __attribute__((visibility("default"))) IImageRipApi *CreateHandle()
{
    return new (std::nothrow) RipEngine;
}

extern "C" __attribute__((visibility("default"))) void FreeHandle(IImageRipApi *engine)
{
    delete engine;
}
