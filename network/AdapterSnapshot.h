#pragma once
#include "AdapterSetting.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "UnrestorableSetting.h"

#include <string>
#include <vector>

// What an adapter holds before a change, so that a failed change can give it
// back as it was and then check that it is: its IPv4 addresses with their
// attributes, in the order the system lists them (the primary first), every
// route of the adapter in every table, those straight on the link before
// those through a gateway (which needs them), then the routes of other
// adapters, or of none (a blackhole route, a route of several next hops),
// with one of its addresses as their preferred source (the kernel drops
// them with the address, unless another adapter holds it too; the local and
// broadcast routes of another adapter's address are that adapter's); each
// route notes where it stood among other adapters' routes of its key. What
// stays through a change, or comes back by itself with the addresses, is
// noted apart. Read from the machine-readable output of "ip -N" (numbers,
// as the kernel's route dump has them), so that no adapter name is taken for
// one of its words, and from the kernel's route dump what that output
// leaves out.
class AdapterSnapshot
{
public:
    // Given back by a failed change, in this order.
    std::vector<AdapterSetting> held;
    // Left as they are and only checked afterwards: the routes the kernel
    // makes again for the addresses given back, routes through a nexthop
    // object or group (but from one of its addresses), and routes of several
    // next hops of which one passes through another adapter (the kernel
    // keeps these).
    std::vector<AdapterSetting> kept;
    // The routes the kernel makes for the addresses given back that the
    // adapter did not hold (its owner had deleted them): taken away after.
    std::vector<AdapterSetting> unheld;
    // What the adapter holds that could not be given back as it was (a peer
    // address, a route of several next hops all through the adapter but for
    // a nexthop group's, a flag or a route attribute "ip" cannot set): then
    // it is not to be changed.
    std::vector<UnrestorableSetting> unrestorable;
    // A loopback adapter, for which the kernel makes a local route to each
    // address's subnet in table local.
    bool loopback = false;

    // The commands that show what the adapter holds, and the routes of every
    // adapter with that preferred source.
    static std::vector<std::string> showAddresses(const std::string &interfaceName);
    static std::vector<std::string> showRoutes(const std::string &interfaceName);
    static std::vector<std::string> showRoutesFrom(const std::string &source);
    // The command that lists the adapters holding an address ("10.1.0.5"),
    // and their names as it shows them; false when that is not understood.
    static std::vector<std::string> showHolders(const std::string &address);
    static bool parseHolders(const std::string &json, const std::string &address, std::vector<std::string> &holders);

    // False (and nothing in snapshot) when "ip" or the scan fails or shows
    // what is not understood. A routing table "ip -N" shows by number is
    // named as "ip" names it, when it does.
    static bool read(CommandRunner &runner, const KernelRouteScan::Scan &scan, const std::string &interfaceName,
                     int limitMs, AdapterSnapshot &snapshot);

    // What showAddresses prints, added to the snapshot; false when any of it
    // is not understood.
    static bool parseAddresses(const std::string &json, const std::string &interfaceName, AdapterSnapshot &snapshot);
    // The same for what showRoutes prints and the routes scanned of the
    // kernel, after the addresses (by which the routes the kernel makes for
    // them are known).
    static bool parseRoutes(const std::string &json, const std::string &interfaceName,
                            const std::vector<KernelRouteScan::Route> &scanned, AdapterSnapshot &snapshot);
    // The same for what showRoutesFrom(source) prints, source one of the
    // adapter's addresses: the routes of other adapters.
    static bool parseRoutesFrom(const std::string &json, const std::string &interfaceName, const std::string &source,
                                const std::vector<KernelRouteScan::Route> &scanned, AdapterSnapshot &snapshot);
};
