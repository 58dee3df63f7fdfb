/*
 * Creates and frees the picture source behind C names; creation gives null when memory runs out.
 */
#include "PixelSource.h"

#include <new>

extern "C" __attribute__((visibility("default"))) IPixelSourceApi *CreateHandle()
{
    return new (std::nothrow) PixelSource;
}

extern "C" __attribute__((visibility("default"))) void FreeHandle(IPixelSourceApi *source)
{
    delete source;
}
