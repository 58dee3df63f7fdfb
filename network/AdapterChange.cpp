#include "AdapterChange.h"

#include "AdapterCommands.h"
#include "AdapterSnapshot.h"

#include <algorithm>
#include <vector>

namespace {

std::string listed(const std::vector<AdapterSetting> &settings)
{
    std::string text;
    for (const AdapterSetting &s : settings)
        text += (text.empty() ? "" : ", ") + s.text();
    return text;
}

// "a, b and c"
std::string enumerated(const std::vector<UnrestorableSetting> &settings)
{
    std::string text;
    for (std::size_t i = 0; i < settings.size(); ++i)
        text += (i == 0 ? "" : i + 1 == settings.size() ? " and " : ", ") + settings[i].text();
    return text;
}

} // namespace

AdapterChange::AdapterChange(CommandRunner &runner, Clock clock, KernelRouteScan::Scan scan)
    : m_runner(runner), m_clock(std::move(clock)), m_scan(std::move(scan))
{
    if (!m_scan)
        m_scan = [](const std::string &interfaceName, std::vector<KernelRouteScan::Route> &routes) {
            return KernelRouteScan::scan(interfaceName, routes);
        };
}

bool AdapterChange::apply(const MacAdapterInfo &record, const std::string &interfaceName, AdapterFailure &out)
{
    using Kind = AdapterFailure::Kind;
    out = AdapterFailure{};
    std::vector<AdapterCommands::Command> commands;
    if (!AdapterCommands::build(record, interfaceName, commands, &out))
        return false;
    // Nothing is changed for a DHCP client that is not there.
    if (record.dwDhcpEnabled && !m_runner.hasProgram("dhclient")) {
        out.program = "dhclient";
        return out.refuse(Kind::NoDhcpClient, std::string(), "the DHCP client \"dhclient\" is not installed");
    }
    // Everything the adapter holds is noted before the first command clears it.
    std::vector<AdapterSetting> held;
    std::vector<UnrestorableSetting> unrestorable;
    if (!AdapterSnapshot::read(m_runner, m_scan, interfaceName, kCommandLimitMs, held, unrestorable))
        return out.refuse(Kind::SettingsUnread, interfaceName,
                          "the present settings of adapter " + interfaceName + " cannot be read");
    if (!unrestorable.empty()) {
        out.unrestorable = unrestorable;
        return out.refuse(Kind::Unrestorable, interfaceName,
                          "adapter " + interfaceName + " holds " + enumerated(unrestorable)
                              + ", which a failed change could not give back: the change is refused");
    }
    const std::chrono::steady_clock::time_point readAt = m_clock();
    struct Undo
    {
        AdapterCommands::Command command;
        AdapterSetting added;
    };
    std::vector<Undo> undo; // of the commands done, the latest first
    for (const AdapterCommands::Command &c : commands) {
        const int code = m_runner.runWithin(c, c[0] == "dhclient" ? kDhcpLimitMs : kCommandLimitMs);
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
            if (m_runner.runWithin(u.command, kCommandLimitMs) != 0)
                out.notTakenAway.push_back(u.added);
        const auto passed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - readAt).count();
        for (const AdapterSetting &h : held) {
            const AdapterCommands::Command putBack =
                AdapterCommands::putBack(h, interfaceName, static_cast<unsigned long>(std::max<long long>(passed, 0)));
            const bool given = !putBack.empty() && m_runner.runWithin(putBack, kCommandLimitMs) == 0;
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
