#pragma once
#include "CommandRunner.h"
#include "MacAdapterInfo.h"

#include <cstdint>

#define ADAPTERRESET_EXPORT __attribute__((visibility("default")))

extern "C" {
ADAPTERRESET_EXPORT bool MacInit();
ADAPTERRESET_EXPORT int64_t MacGetCount();
ADAPTERRESET_EXPORT bool MacGetInfo(uint32_t index, MacAdapterInfo *info);
ADAPTERRESET_EXPORT bool MacAdapterNameInfo(const char *name, MacAdapterInfo *info);
ADAPTERRESET_EXPORT bool MacSetItemInfo(uint32_t index);
ADAPTERRESET_EXPORT bool MacSetInfo(const MacAdapterInfo *info);
ADAPTERRESET_EXPORT bool MacCheckAdaptersIsConnect(const char *name);
}

namespace adapterreset {
// The runner of the address commands (default: a real process runner).
// Tests record the commands instead; null restores the default.
ADAPTERRESET_EXPORT void setCommandRunner(CommandRunner *runner);
} // namespace adapterreset
