#pragma once
#include "AdapterChange.h"
#include "AdapterFailure.h"
#include "AdapterList.h"
#include "CommandRunner.h"
#include "MacAdapterInfo.h"

#include <cstdint>
#include <string>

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
// The clock a change measures its time by (a lease's lifetimes are that
// much shorter when they are given back); tests set their own, empty
// restores the steady clock.
ADAPTERRESET_EXPORT void setClock(AdapterChange::Clock clock);
// How a change reads the routes through the adapter that "ip" does not show
// whole (default: the kernel's route dump); tests supply their own, empty
// restores the default.
ADAPTERRESET_EXPORT void setRouteScan(KernelRouteScan::Scan scan);
// Where the adapters are listed from (MacInit, and the look-up of a change's
// adapter); tests give a sysfs folder of their own. Default: the system's.
ADAPTERRESET_EXPORT void setAdapterSources(const AdapterList::Sources &sources);

// How long one address command, and the DHCP client's wait for a lease, may
// take before it is ended and counts as failed.
constexpr int kCommandLimitMs = AdapterChange::kCommandLimitMs;
constexpr int kDhcpLimitMs = AdapterChange::kDhcpLimitMs;

// MacSetInfo's change without the list: any thread, and failure says what
// failed. DHCP is refused before anything changes when the DHCP client is
// not installed, a gateway outside the new address's subnet (or the address
// itself, or its subnet's network or broadcast address) too, and a static
// address another adapter holds (one the adapter holds itself is not
// refused), and so is any change of an adapter whose present settings cannot
// be read, or not given back as they were (failure names each such setting).
// A static address the adapter holds for good, with its mask, is kept with
// all its routes: only the adapter's default routes in table main change. A
// new address clears the adapter's addresses (and their routes with them);
// once it is set, the routes that fit it come back, and failure's notKept
// names the others, and before them the addresses it did not keep but those
// the new one takes the place of (of its IP, and the first; with DHCP, those
// the adapter holds again after the lease). No other adapter's route is
// taken away or put behind the new default route. When a command fails, what
// the change added is taken away and what it took away is put back with its
// attributes (other adapters' routes from its addresses too), each route
// where it stood among other adapters' routes of its key; then the adapter
// is read again and failure names what is back as it was and every
// difference.
ADAPTERRESET_EXPORT bool applySettingsWithFailure(const MacAdapterInfo &record, AdapterFailure *failure);
// As above, with failure's English text only.
ADAPTERRESET_EXPORT bool applySettings(const MacAdapterInfo &record, std::string *error);
} // namespace adapterreset
