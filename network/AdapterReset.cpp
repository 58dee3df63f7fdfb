#include "AdapterReset.h"

#include "AdapterCommands.h"
#include "AdapterList.h"
#include "AdapterSnapshot.h"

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

std::string listed(const std::vector<AdapterSetting> &settings)
{
    std::string text;
    for (const AdapterSetting &s : settings)
        text += (text.empty() ? "" : ", ") + s.text();
    return text;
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
    std::string error;
    const bool ok = adapterreset::applySettings(*info, &error);
    if (!ok)
        std::fprintf(stderr, "AdapterReset: %s\n", error.c_str());
    MacInit();
    return ok;
}

bool adapterreset::applySettings(const MacAdapterInfo &record, std::string *error)
{
    AdapterFailure failure;
    const bool ok = applySettingsWithFailure(record, &failure);
    if (!ok && error)
        *error = failure.text;
    return ok;
}

bool adapterreset::applySettingsWithFailure(const MacAdapterInfo &info, AdapterFailure *failure)
{
    using Kind = AdapterFailure::Kind;
    AdapterFailure unused;
    AdapterFailure &out = failure ? *failure : unused;
    out = AdapterFailure{};
    const MacAdapterInfo record = info;
    std::string name;
    if (!AdapterCommands::fieldText(record.szAdapterName, sizeof record.szAdapterName, name))
        return out.refuse(Kind::AdapterName, std::string(), "the adapter name is not acceptable");
    // The adapter must be one the system knows; its own name spelling is used.
    std::vector<MacAdapterInfo> current;
    try {
        current = AdapterList::scan();
    } catch (const std::exception &) {
        return out.refuse(Kind::AdapterList, std::string(), "the adapters cannot be listed");
    }
    const MacAdapterInfo *known = findByName(current, name);
    if (!known)
        return out.refuse(Kind::UnknownAdapter, name, "no adapter " + name);
    const std::string interfaceName = known->szAdapterName;
    std::vector<AdapterCommands::Command> commands;
    if (!AdapterCommands::build(record, interfaceName, commands, &out))
        return false;
    // Nothing is changed for a DHCP client that is not there.
    if (record.dwDhcpEnabled && !g_runner->hasProgram("dhclient")) {
        out.program = "dhclient";
        return out.refuse(Kind::NoDhcpClient, std::string(), "the DHCP client \"dhclient\" is not installed");
    }
    // Everything the adapter holds is noted before the first command clears it.
    std::vector<AdapterSetting> held;
    if (!AdapterSnapshot::read(*g_runner, interfaceName, kCommandLimitMs, held))
        return out.refuse(Kind::SettingsUnread, interfaceName,
                          "the present settings of adapter " + interfaceName + " cannot be read");
    struct Undo
    {
        AdapterCommands::Command command;
        AdapterSetting added;
    };
    std::vector<Undo> undo; // of the commands done, the latest first
    for (const AdapterCommands::Command &c : commands) {
        const int code = g_runner->runWithin(c, c[0] == "dhclient" ? kDhcpLimitMs : kCommandLimitMs);
        if (code == 0) {
            Undo u;
            u.command = AdapterCommands::undo(c, &u.added);
            if (!u.command.empty())
                undo.insert(undo.begin(), u);
            continue;
        }
        out.program = c[0];
        out.exitCode = code;
        std::string failed = c[0] + (code < 0 ? " did not finish" : " exited with " + std::to_string(code));
        // The adapter must not stay without what it held, nor keep what the
        // change added beside it.
        for (const Undo &u : undo)
            if (g_runner->runWithin(u.command, kCommandLimitMs) != 0)
                out.notTakenAway.push_back(u.added);
        for (const AdapterSetting &h : held) {
            const bool given = g_runner->runWithin(AdapterCommands::putBack(h, interfaceName), kCommandLimitMs) == 0;
            (given ? out.putBack : out.notPutBack).push_back(h);
        }
        if (!out.notPutBack.empty() || !out.notTakenAway.empty()) {
            out.restore = AdapterFailure::Restore::Failed;
            failed += "; the adapter could not be set back to its previous settings";
            if (!out.notPutBack.empty())
                failed += "; not put back: " + listed(out.notPutBack);
            if (!out.notTakenAway.empty())
                failed += "; not taken away: " + listed(out.notTakenAway);
        } else if (!out.putBack.empty()) {
            out.restore = AdapterFailure::Restore::Done;
            failed += "; the adapter's previous settings were put back: " + listed(out.putBack);
        }
        return out.refuse(Kind::CommandFailed, std::string(), failed);
    }
    return true;
}

bool MacCheckAdaptersIsConnect(const char *name)
{
    return name && AdapterList::isConnected(name);
}
