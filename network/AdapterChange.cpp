#include "AdapterChange.h"

#include "AdapterCommands.h"
#include "AdapterSnapshot.h"

#include <algorithm>
#include <vector>

namespace {

// "a, b and c"
template <typename Setting>
std::string enumerated(const std::vector<Setting> &settings)
{
    std::string text;
    for (std::size_t i = 0; i < settings.size(); ++i)
        text += (i == 0 ? "" : i + 1 == settings.size() ? " and " : ", ") + settings[i].text();
    return text;
}

// How much further a lease's lifetime read again may have counted down than
// the time measured (the kernel counts whole seconds).
constexpr unsigned long kLifetimeSlackSeconds = 2;

// Whether a setting read again is one read secondsPassed before; a lease's
// lifetimes count down meanwhile.
bool same(const AdapterSetting &was, AdapterSetting is, unsigned long secondsPassed)
{
    for (auto lifetime : {&AdapterSetting::validLifetime, &AdapterSetting::preferredLifetime}) {
        const unsigned long before = was.*lifetime;
        const unsigned long after = is.*lifetime;
        const bool counted = after <= before && after + secondsPassed + kLifetimeSlackSeconds >= before;
        if (before == AdapterSetting::kForever ? after != before : !counted)
            return false;
        is.*lifetime = before;
    }
    return was == is;
}

// Whether a route of the kernel's is one of those it makes for one of the
// addresses (to it, or from it).
bool madeFor(const AdapterSetting &route, const std::vector<AdapterSetting> &addresses)
{
    const auto src = std::find(route.attributes.begin(), route.attributes.end(), "src");
    const std::string source = src != route.attributes.end() && src + 1 != route.attributes.end() ? *(src + 1) : "";
    return std::any_of(addresses.begin(), addresses.end(), [&](const AdapterSetting &a) {
        const std::string local = a.address.substr(0, a.address.find('/'));
        return !a.isRoute() && (route.destination == local || source == local);
    });
}

// What the adapter read again holds, secondsPassed after it was first read,
// against what it held then: each setting given back is named put back when
// it is there as it was, and every difference as not put back or, what it
// did not hold, not taken away. The kernel's routes of an address that is
// missing or new are named with the address.
void compare(const AdapterSnapshot &before, const AdapterSnapshot &after, unsigned long secondsPassed,
             AdapterFailure &out)
{
    std::vector<AdapterSetting> now = after.held;
    const std::size_t given = now.size();
    now.insert(now.end(), after.kept.begin(), after.kept.end());
    std::vector<bool> found(now.size(), false);
    const auto isThere = [&](const AdapterSetting &s) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!found[i] && same(s, now[i], secondsPassed)) {
                found[i] = true;
                return true;
            }
        }
        return false;
    };
    for (const AdapterSetting &h : before.held)
        (isThere(h) ? out.putBack : out.notPutBack).push_back(h);
    std::vector<AdapterSetting> keptMissing;
    for (const AdapterSetting &k : before.kept)
        if (!isThere(k))
            keptMissing.push_back(k);
    std::vector<AdapterSetting> added, keptAdded;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!found[i])
            (i < given ? added : keptAdded).push_back(now[i]);
    for (const AdapterSetting &k : keptMissing)
        if (!madeFor(k, out.notPutBack))
            out.notPutBack.push_back(k);
    for (const AdapterSetting &k : keptAdded)
        if (!madeFor(k, added))
            added.push_back(k);
    // What came back otherwise than it was is named once, as not put back.
    for (const AdapterSetting &a : added)
        if (std::none_of(out.notPutBack.begin(), out.notPutBack.end(),
                         [&a](const AdapterSetting &missing) { return missing.text() == a.text(); }))
            out.notTakenAway.push_back(a);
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
    AdapterSnapshot before;
    if (!AdapterSnapshot::read(m_runner, m_scan, interfaceName, kCommandLimitMs, before))
        return out.refuse(Kind::SettingsUnread, interfaceName,
                          "the present settings of adapter " + interfaceName + " cannot be read");
    if (!before.unrestorable.empty()) {
        out.unrestorable = before.unrestorable;
        return out.refuse(Kind::Unrestorable, interfaceName,
                          "adapter " + interfaceName + " holds " + enumerated(before.unrestorable)
                              + ", which a failed change could not give back: the change is refused");
    }
    const std::chrono::steady_clock::time_point readAt = m_clock();
    const auto secondsPassed = [this, readAt] {
        const auto passed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - readAt).count();
        return static_cast<unsigned long>(std::max<long long>(passed, 0));
    };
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
        std::vector<AdapterSetting> notUndone, notGiven;
        for (const Undo &u : undo)
            if (m_runner.runWithin(u.command, kCommandLimitMs) != 0)
                notUndone.push_back(u.added);
        const unsigned long passed = secondsPassed();
        for (const AdapterSetting &h : before.held) {
            const AdapterCommands::Command putBack = AdapterCommands::putBack(h, interfaceName, passed);
            if (putBack.empty() || m_runner.runWithin(putBack, kCommandLimitMs) != 0)
                notGiven.push_back(h);
        }
        // What is left of these is named by the check below.
        for (const AdapterSetting &r : before.unheld)
            m_runner.runWithin(AdapterCommands::takeAway(r, interfaceName), kCommandLimitMs);
        // Only what is there afterwards counts as given back.
        AdapterSnapshot after;
        if (AdapterSnapshot::read(m_runner, m_scan, interfaceName, kCommandLimitMs, after)) {
            compare(before, after, secondsPassed(), out);
            out.restore = !out.notPutBack.empty() || !out.notTakenAway.empty() ? AdapterFailure::Restore::Failed
                          : !out.putBack.empty()                                ? AdapterFailure::Restore::Done
                                                                                : AdapterFailure::Restore::None;
        } else {
            out.restore = AdapterFailure::Restore::Unchecked;
            out.notPutBack = notGiven;
            out.notTakenAway = notUndone;
        }
        if (out.restore == AdapterFailure::Restore::Done)
            failed += "; the adapter's previous settings were put back: " + enumerated(out.putBack);
        if (out.restore == AdapterFailure::Restore::Failed)
            failed += "; the adapter could not be set back to its previous settings";
        if (out.restore == AdapterFailure::Restore::Unchecked)
            failed += "; the adapter could not be read again to check that its previous settings are back";
        if (!out.notPutBack.empty())
            failed += "; not put back: " + enumerated(out.notPutBack);
        if (!out.notTakenAway.empty())
            failed += "; not taken away: " + enumerated(out.notTakenAway);
        return out.refuse(Kind::CommandFailed, std::string(), failed);
    }
    return true;
}
