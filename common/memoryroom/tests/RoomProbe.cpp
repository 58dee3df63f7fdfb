// A module loaded with dlopen, as the RIP engines are: it reserves from the
// room of the process that loads it.
#include "MemoryRoom.h"

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<MemoryRoom::Reservation> g_held;

} // namespace

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

// Reserves `bytes`, waiting while the room is held; whether it was granted.
PROBE_EXPORT bool roomProbeReserve(std::uint64_t bytes)
{
    g_held = std::make_unique<MemoryRoom::Reservation>(MemoryRoom::process().reserve(bytes, "the probe's buffer"));
    return g_held->granted();
}

PROBE_EXPORT void roomProbeRelease()
{
    g_held.reset();
}

PROBE_EXPORT std::uint64_t roomProbeHeld()
{
    return MemoryRoom::process().held();
}
