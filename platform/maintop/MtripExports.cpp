/*
 * Exposes the engine as C functions that share one instance, which lets a cancel from another
 * thread reach the running job. Replies are malloc copies that the caller owns and gives back
 * through the release function.
 */
#include "MainTopEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#define TRELVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
MainTopEngine &engine()
{
    static MainTopEngine e;
    return e;
}

char *copyReply(const std::string &text)
{
    char *out = static_cast<char *>(std::malloc(text.size() + 1));
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
} // namespace

// request: zero-terminated UTF-8 JSON; count: its bytes with the terminator.
TRELVO_EXPORT char *MainTopRip(const char *request, uint64_t *count)
{
    try {
        if (!request)
            return copyReply(MainTopEngine::reply(MainTopEngine::kParameterError));
        // The count can only shorten the read; when it is null or zero, the terminator alone ends
        // the request.
        std::size_t len = count && *count > 0 ? strnlen(request, std::size_t(*count)) : std::strlen(request);
        return copyReply(engine().rip(std::string(request, len)));
    } catch (...) {
        // No exception may cross the C boundary.
        return nullptr;
    }
}

TRELVO_EXPORT void MainTopRipCancel()
{
    engine().cancel();
}

TRELVO_EXPORT void MainTopRipReleaseBuffer(char *reply)
{
    std::free(reply);
}
