#include "AdapterReset.h"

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
CommandRunner *g_runner = &g_processRunner;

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

bool MacInit()
{
    try {
        g_adapters = AdapterList::scan();
    } catch (const std::exception &) {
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
    const MacAdapterInfo record = *info;
    std::string name;
    if (!AdapterCommands::fieldText(record.szAdapterName, sizeof record.szAdapterName, name))
        return false;
    // The adapter must be one the system knows; its own name spelling is used.
    std::vector<MacAdapterInfo> current;
    try {
        current = AdapterList::scan();
    } catch (const std::exception &) {
        return false;
    }
    const MacAdapterInfo *known = findByName(current, name);
    if (!known)
        return false;
    std::vector<AdapterCommands::Command> commands;
    std::string error;
    if (!AdapterCommands::build(record, known->szAdapterName, commands, &error)) {
        std::fprintf(stderr, "AdapterReset: %s\n", error.c_str());
        return false;
    }
    bool ok = true;
    for (const AdapterCommands::Command &c : commands) {
        int code = g_runner->run(c);
        if (code != 0) {
            std::fprintf(stderr, "AdapterReset: %s exited with %d\n", c[0].c_str(), code);
            ok = false;
            break;
        }
    }
    MacInit();
    return ok;
}

bool MacCheckAdaptersIsConnect(const char *name)
{
    return name && AdapterList::isConnected(name);
}
