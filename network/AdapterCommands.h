#pragma once
#include "AdapterFailure.h"
#include "AdapterSetting.h"
#include "MacAdapterInfo.h"

#include <string>
#include <vector>

// The commands that give an adapter the settings of its record: a static
// IPv4 address (with mask and default gateway) or DHCP. Every field is
// checked before it goes into an argument.
class AdapterCommands
{
public:
    using Command = std::vector<std::string>;

    // False (and no commands) when a field is not acceptable, or the gateway
    // lies outside the new address's subnet or is the address itself or its
    // subnet's network or broadcast address; failure says which.
    // The first command clears the adapter's addresses; DHCP then asks the
    // DHCP client for one lease and ends (it fails when none comes). The
    // new default route goes after those of other adapters of its metric.
    static bool build(const MacAdapterInfo &record, const std::string &interfaceName,
                      std::vector<Command> &commands, AdapterFailure *failure = nullptr);
    // The command that gives the adapter back a setting it held, with all
    // its attributes; an address's lifetimes shortened by the seconds passed
    // since it was read. Empty when the address's lifetime ran out meanwhile.
    // A route that came before every route of another adapter of its key
    // goes before those that are there, any other after them (so routes of
    // one key that came first are given back last first); those of another
    // adapter stay.
    static Command putBack(const AdapterSetting &held, const std::string &interfaceName,
                           unsigned long secondsPassed = 0);
    // The command that takes away a route the adapter did not hold.
    static Command takeAway(const AdapterSetting &route, const std::string &interfaceName);
    // The command that takes away what a completed command of build added
    // (the new address, the new default route, also when it was put before
    // the others), and in added what that is; empty for the others.
    static Command undo(const Command &done, AdapterSetting *added = nullptr);

    // Strict dotted IPv4: four decimal parts 0..255, no leading zeros.
    static bool isDottedIpv4(const std::string &text, uint32_t *value = nullptr);
    // The dotted text of an address held as a number.
    static std::string dotted(uint32_t value);
    // Prefix length of a contiguous mask; -1 otherwise.
    static int prefixLength(const std::string &mask);
    // An interface name that is safe as an argument: 1..15 characters of
    // letters, digits and "._-:@", not beginning with '-'.
    static bool isSafeInterfaceName(const std::string &name);
    // The text of a fixed field; false when it has no terminator.
    static bool fieldText(const char *field, std::size_t size, std::string &out);
};
