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
    std::vector<std::string> texts;
    for (const Setting &s : settings)
        texts.push_back(s.text());
    return AdapterSetting::listed(texts);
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

// An address's IP without its prefix ("10.1.0.5").
std::string ipOf(const AdapterSetting &address)
{
    return address.address.substr(0, address.address.find('/'));
}

// Whether a route of the kernel's is one of those it makes for one of the
// addresses (to it, or from it).
bool madeFor(const AdapterSetting &route, const std::vector<AdapterSetting> &addresses)
{
    const auto src = std::find(route.attributes.begin(), route.attributes.end(), "src");
    const std::string source = src != route.attributes.end() && src + 1 != route.attributes.end() ? *(src + 1) : "";
    return std::any_of(addresses.begin(), addresses.end(), [&](const AdapterSetting &a) {
        return !a.isRoute() && (route.destination == ipOf(a) || source == ipOf(a));
    });
}

// Whether a route the kernel made for an address is missing only because an
// address the change left in the same subnet took it over (the kernel makes
// a subnet's routes for the first address in it): the address is named.
bool displaced(const AdapterSetting &route, const std::vector<AdapterSetting> &keptNow,
               const std::vector<AdapterSetting> &added)
{
    return std::any_of(keptNow.begin(), keptNow.end(), [&](const AdapterSetting &k) {
        return k.destination == route.destination && k.table == route.table && madeFor(k, added);
    });
}

// What the adapter read again holds, secondsPassed after it was first read,
// against what it held then: each setting given back is named put back when
// it is there as it was, and every difference as not put back or, what it
// did not hold, not taken away; a route there as it was, but in another
// place among other adapters' routes of its key, as misplaced (but for the
// kernel's local and broadcast routes of an address, which it places
// itself). The kernel's routes of an address that is missing or new are
// named with the address.
void compare(const AdapterSnapshot &before, const AdapterSnapshot &after, unsigned long secondsPassed,
             AdapterFailure &out)
{
    std::vector<AdapterSetting> now = after.held;
    const std::size_t given = now.size();
    now.insert(now.end(), after.kept.begin(), after.kept.end());
    std::vector<bool> found(now.size(), false);
    // Whether it is there, and where it stands is noted when elsewhere.
    const auto isThere = [&](const AdapterSetting &s) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (!found[i] && same(s, now[i], secondsPassed)) {
                found[i] = true;
                if (s.isRoute() && s.addressRouteType().empty() && s.othersBefore != now[i].othersBefore)
                    out.misplaced.push_back(s);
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
        if (!madeFor(k, out.notPutBack) && !displaced(k, keptAdded, added))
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

// Whether a setting is the adapter's own default route in table main: what
// the gateway of a change replaces.
bool isOwnDefault(const AdapterSetting &s)
{
    return s.isRoute() && s.device.empty() && s.type.empty() && !s.multipath && s.destination == "default"
           && s.table == "main";
}

// The order settings are given back in: as listed, but the routes of a key
// that go before those of other adapters there, last first.
std::vector<AdapterSetting> givingBackOrder(std::vector<AdapterSetting> settings)
{
    const auto first = [](const AdapterSetting &s) { return s.isRoute() && s.othersBefore == 0 && s.othersAfter > 0; };
    std::vector<bool> done(settings.size(), false);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (done[i] || !first(settings[i]))
            continue;
        std::vector<std::size_t> places;
        for (std::size_t j = i; j < settings.size(); ++j)
            if (first(settings[j]) && settings[j].key() == settings[i].key())
                places.push_back(j);
        std::vector<AdapterSetting> routes;
        for (std::size_t j : places)
            routes.push_back(settings[j]);
        for (std::size_t n = 0; n < places.size(); ++n) {
            settings[places[n]] = routes[places.size() - 1 - n];
            done[places[n]] = true;
        }
    }
    return settings;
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
    // An address another adapter holds is not set beside it: both would
    // answer for it. One the adapter holds itself is not set anew.
    const std::string wanted =
        record.dwDhcpEnabled ? std::string() : commands[1][4].substr(0, commands[1][4].find('/'));
    if (!record.dwDhcpEnabled) {
        const bool held = std::any_of(before.held.begin(), before.held.end(),
                                      [&](const AdapterSetting &s) { return !s.isRoute() && ipOf(s) == wanted; });
        std::string shown;
        std::vector<std::string> holders;
        if (!held
            && (m_runner.captureWithin(AdapterSnapshot::showHolders(wanted), kCommandLimitMs, shown) != 0
                || !AdapterSnapshot::parseHolders(shown, wanted, holders)))
            return out.refuse(Kind::AdapterList, std::string(), "the adapters cannot be listed");
        holders.erase(std::remove(holders.begin(), holders.end(), interfaceName), holders.end());
        if (!holders.empty()) {
            out.address = wanted;
            return out.refuse(Kind::AddressHeld, holders.front(),
                              "the IP address " + wanted + " is already held by adapter " + holders.front());
        }
    }
    const std::chrono::steady_clock::time_point readAt = m_clock();
    const auto secondsPassed = [this, readAt] {
        const auto passed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - readAt).count();
        return static_cast<unsigned long>(std::max<long long>(passed, 0));
    };
    // An address the adapter holds for good, with its mask, stays with all
    // its routes: then only the adapter's default routes in table main
    // change. Otherwise clearing the addresses takes every route with them.
    const bool keepsAddress =
        !record.dwDhcpEnabled && std::any_of(before.held.begin(), before.held.end(), [&](const AdapterSetting &s) {
            return !s.isRoute() && s.address == commands[1][4] && s.validLifetime == AdapterSetting::kForever;
        });
    std::vector<AdapterSetting> takenAway = before.held; // what the change takes away, given back when it fails
    if (keepsAddress) {
        takenAway.clear();
        commands.erase(commands.begin(), commands.begin() + 2);
        for (const AdapterSetting &h : before.held)
            if (isOwnDefault(h))
                takenAway.push_back(h);
        for (auto t = takenAway.rbegin(); t != takenAway.rend(); ++t)
            commands.insert(commands.begin(), AdapterCommands::takeAway(*t, interfaceName));
    }
    // The new default route takes the place of the adapter's own of its
    // metric: before other adapters' routes where that came before them.
    for (AdapterCommands::Command &c : commands) {
        AdapterSetting added;
        if (AdapterCommands::undo(c, &added).empty() || !added.isRoute())
            continue;
        for (const AdapterSetting &h : before.held)
            if (isOwnDefault(h) && h.metric == added.metric && h.othersBefore == 0 && h.othersAfter > 0)
                c[3] = "prepend";
    }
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
        // change added beside it: also what the step that failed may have
        // added all the same (one ended over its time limit), which can only
        // be the change's own.
        const AdapterCommands::Command undoFailed = AdapterCommands::undo(c);
        if (!undoFailed.empty())
            m_runner.runWithin(undoFailed, kCommandLimitMs);
        std::vector<AdapterSetting> notUndone, notGiven;
        for (const Undo &u : undo)
            if (m_runner.runWithin(u.command, kCommandLimitMs) != 0)
                notUndone.push_back(u.added);
        const unsigned long passed = secondsPassed();
        for (const AdapterSetting &h : givingBackOrder(takenAway)) {
            const AdapterCommands::Command putBack = AdapterCommands::putBack(h, interfaceName, passed);
            if (putBack.empty() || m_runner.runWithin(putBack, kCommandLimitMs) != 0)
                notGiven.push_back(h);
        }
        // What is left of these is named by the check below.
        if (!keepsAddress)
            for (const AdapterSetting &r : before.unheld)
                m_runner.runWithin(AdapterCommands::takeAway(r, interfaceName), kCommandLimitMs);
        // Only what is there afterwards counts as given back.
        AdapterSnapshot after;
        if (AdapterSnapshot::read(m_runner, m_scan, interfaceName, kCommandLimitMs, after)) {
            compare(before, after, secondsPassed(), out);
            out.restore = !out.notPutBack.empty() || !out.notTakenAway.empty() || !out.misplaced.empty()
                              ? AdapterFailure::Restore::Failed
                          : !out.putBack.empty() ? AdapterFailure::Restore::Done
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
        if (!out.misplaced.empty())
            failed += "; back, but in another order among other adapters' routes to the same destination and metric: "
                      + enumerated(out.misplaced);
        return out.refuse(Kind::CommandFailed, std::string(), failed);
    }
    // The addresses cleared are named, but those the new address takes the
    // place of: of its IP, and the first (the one the record showed). A lease
    // may be any address: those the adapter holds again after it are not
    // named, and none when it cannot be read again.
    if (!keepsAddress) {
        std::vector<std::string> kept{wanted};
        std::string shown;
        AdapterSnapshot now;
        const bool known = !record.dwDhcpEnabled
                           || (m_runner.captureWithin(AdapterSnapshot::showAddresses(interfaceName), kCommandLimitMs,
                                                      shown) == 0
                               && AdapterSnapshot::parseAddresses(shown, interfaceName, now));
        for (const AdapterSetting &a : now.held)
            kept.push_back(ipOf(a));
        for (const AdapterSetting &h : before.held) {
            const bool takenOver = !record.dwDhcpEnabled && &h == &before.held.front();
            if (known && !h.isRoute() && !takenOver && std::find(kept.begin(), kept.end(), ipOf(h)) == kept.end())
                out.notKept.push_back(h);
        }
    }
    // The routes the cleared addresses took with them come back where they
    // still fit the new address (the kernel refuses a gateway off its link,
    // a source the adapter no longer has), but for the default routes the
    // new gateway replaces; each that does not is named.
    if (!keepsAddress) {
        std::vector<AdapterSetting> routes;
        for (const AdapterSetting &h : before.held)
            if (h.isRoute() && !isOwnDefault(h))
                routes.push_back(h);
        for (const AdapterSetting &r : givingBackOrder(routes))
            if (m_runner.runWithin(AdapterCommands::putBack(r, interfaceName), kCommandLimitMs) != 0)
                out.notKept.push_back(r);
    }
    return true;
}
