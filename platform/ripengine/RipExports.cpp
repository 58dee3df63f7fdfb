/*
 * Exports the C entry points through which a host creates, frees, queries and cancels an engine
 * object; the handle passed back must come from CreateHandle, because it is downcast to RipEngine
 * without a check.
 */
#include "RipEngine.h"

#include <algorithm>
#include <cstring>
#include <new>

extern "C" __attribute__((visibility("default"))) IImageRipApi *CreateHandle()
{
    return new (std::nothrow) RipEngine;
}

extern "C" __attribute__((visibility("default"))) void FreeHandle(IImageRipApi *engine)
{
    delete engine;
}

extern "C" __attribute__((visibility("default"))) std::size_t GetRipLastError(IImageRipApi *engine, char *text,
                                                                              std::size_t size)
{
    const std::string why = engine ? static_cast<RipEngine *>(engine)->lastError() : std::string();
    if (text && size > 0) {
        // One byte is kept for the zero: with size 4, a reason of 10 bytes is cut to 3.
        const std::size_t n = std::min(why.size(), size - 1);
        std::memcpy(text, why.data(), n);
        text[n] = '\0';
    }
    return why.size();
}

extern "C" __attribute__((visibility("default"))) void CancelRip(IImageRipApi *engine)
{
    if (engine)
        static_cast<RipEngine *>(engine)->cancel();
}
