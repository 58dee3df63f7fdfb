/*
 * Keeps one process-wide list of adapters for the exported C functions and hands changes to
 * AdapterChange. MacInit fills the list, and until it has run the count is 0 and look-ups by index
 * or name fail. A change doesn't rely on that list: it scans the system again, finds the adapter
 * by name and applies the record with the runner, clock and route scan set here. MacSetInfo then
 * rebuilds the list, so callers read the result through the same look-ups.
 */
#include "AdapterReset.h"

#include "AdapterChange.h"
#include "AdapterCommands.h"
#include "AdapterList.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace {
std::vector<MacAdapterInfo> g_adapters;
ProcessRunner g_processRunner;
// Not owned: a runner set from outside must outlive every change that uses it.
CommandRunner *g_runner = &g_processRunner;
AdapterChange::Clock g_clock = std::chrono::steady_clock::now;
KernelRouteScan::Scan g_scan;
AdapterList::Sources g_sources;

// Ignores case, so "ETH0" finds "eth0". The result points into list and is valid only until that
// list is rebuilt.
const MacAdapterInfo *findByName(const std::vector<MacAdapterInfo> &list, const std::string &name)
{
    for (const MacAdapterInfo &a : list)
        if (strncasecmp(a.szAdapterName, name.c_str(), sizeof a.szAdapterName) == 0)
            return &a;
    return nullptr;
}
} // namespace

void adapterreset::setCommandRunner(CommandRunner *runner)
{
    g_runner = runner ? runner : &g_processRunner;
}

void adapterreset::setClock(AdapterChange::Clock clock)
{
    g_clock = clock ? std::move(clock) : AdapterChange::Clock(std::chrono::steady_clock::now);
}

void adapterreset::setRouteScan(KernelRouteScan::Scan scan)
{
    g_scan = std::move(scan);
}

void adapterreset::setAdapterSources(const AdapterList::Sources &sources)
{
    g_sources = sources;
}

bool MacInit()
{
    try {
        g_adapters = AdapterList::scan(g_sources);
    } catch (const std::exception &) {
        // A scan that throws leaves the former list in place, so it is emptied here to keep old
        // adapters from being served.
        g_adapters.clear();
        return false;
    }
    return true;
}

int64_t MacGetCount()
{
    return int64_t(g_adapters.size());
}

bool MacGetInfo(uint32_t index, MacAdapterInfo *info)
{
    if (!info || index >= g_adapters.size())
        return false;
    *info = g_adapters[index];
    return true;
}

bool MacAdapterNameInfo(const char *name, MacAdapterInfo *info)
{
    if (!name || !info)
        return false;
    const MacAdapterInfo *a = findByName(g_adapters, name);
    if (!a)
        return false;
    *info = *a;
    return true;
}

bool MacSetItemInfo(uint32_t index)
{
    if (index >= g_adapters.size())
        return false;
    const MacAdapterInfo copy = g_adapters[index]; // MacSetInfo rebuilds the list
    return MacSetInfo(&copy);
}

bool MacSetInfo(const MacAdapterInfo *info)
{
    if (!info)
        return false;
    AdapterFailure failure;
    const bool ok = adapterreset::applySettingsWithFailure(*info, &failure);
    if (!ok)
        std::fprintf(stderr, "AdapterReset: %s\n", failure.text.c_str());
    // Outside the failure branch, because a change that succeeded can also leave settings behind.
    for (const AdapterSetting &setting : failure.notKept)
        std::fprintf(stderr, "AdapterReset: not kept with the new address: %s\n", setting.text().c_str());
    // Also after a failure, as commands may have run by then. An index taken before this call may
    // now mean another adapter.
    MacInit();
    return ok;
}

bool adapterreset::applySettings(const MacAdapterInfo &record, std::string *error)
{
    AdapterFailure failure;
    const bool ok = applySettingsWithFailure(record, &failure);
    // On success the caller's error text stays untouched.
    if (!ok && error)
        *error = failure.text;
    return ok;
}

bool adapterreset::applySettingsWithFailure(const MacAdapterInfo &info, AdapterFailure *failure)
{
    using Kind = AdapterFailure::Kind;
    AdapterFailure unused;
    AdapterFailure &out = failure ? *failure : unused;
    // Drops what an earlier call left in the caller's object.
    out = AdapterFailure{};
    const MacAdapterInfo record = info;
    std::string name;
    if (!AdapterCommands::fieldText(record.szAdapterName, sizeof record.szAdapterName, name))
        return out.refuse(Kind::AdapterName, std::string(), "the adapter name is not acceptable");
    // The adapter must be one the system knows; its own name spelling is used.
    std::vector<MacAdapterInfo> current;
    try {
        // A local list, so this works without MacInit and leaves g_adapters alone.
        current = AdapterList::scan(g_sources);
    } catch (const std::exception &) {
        return out.refuse(Kind::AdapterList, std::string(), "the adapters cannot be listed");
    }
    const MacAdapterInfo *known = findByName(current, name);
    if (!known)
        return out.refuse(Kind::UnknownAdapter, name, "no adapter " + name);
    return AdapterChange(*g_runner, g_clock, g_scan).apply(record, known->szAdapterName, out);
}

bool MacCheckAdaptersIsConnect(const char *name)
{
    // Reads the default sysfs folder, whatever setAdapterSources was given.
    return name && AdapterList::isConnected(name);
}
