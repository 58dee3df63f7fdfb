#include "CRWhiteLayer.h"

#include <new>

#define TRELVO_EXPORT extern "C" __attribute__((visibility("default")))

TRELVO_EXPORT IWhiteLayerApi *CreateHandle()
{
    return new (std::nothrow) CRWhiteLayer;
}

// Runs the destructor, which releases like Release: a host that released
// first loses nothing, one that did not gets the buffers and reader back.
TRELVO_EXPORT void FreeHandle(IWhiteLayerApi *object)
{
    delete object;
}

// The diagnostic image of each grown or shrunk layer goes into this folder
// as "dest.tif"; null or empty turns it off (the default).
TRELVO_EXPORT void WhiteLayerSetDiagnosticFolder(const char *folder)
{
    CRWhiteLayer::setDiagnosticFolder(folder ? folder : "");
}
