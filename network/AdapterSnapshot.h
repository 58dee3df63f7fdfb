#pragma once
#include "AdapterSetting.h"
#include "CommandRunner.h"

#include <string>
#include <vector>

// What an adapter holds before a change, so that a failed change can give it
// back as it was: its IPv4 addresses with their attributes, in the order the
// system lists them (the primary first), then every route of the adapter in
// every table, those straight on the link before those through a gateway
// (which needs them). Routes the kernel makes for an address come back with
// their address and are not noted. Read from the machine-readable output of
// "ip", so that no adapter name is taken for one of its words.
class AdapterSnapshot
{
public:
    // The commands that show what the adapter holds.
    static std::vector<std::string> showAddresses(const std::string &interfaceName);
    static std::vector<std::string> showRoutes();

    // False when "ip" fails or shows something that cannot be given back as
    // it was (a peer address, a flag or a route attribute "ip" cannot set, a
    // route of several next hops through the adapter): then the adapter is
    // not to be changed.
    static bool read(CommandRunner &runner, const std::string &interfaceName, int limitMs,
                     std::vector<AdapterSetting> &held);

    // What showAddresses and showRoutes print, added to held; false when any
    // of it is not understood.
    static bool parseAddresses(const std::string &json, const std::string &interfaceName,
                               std::vector<AdapterSetting> &held);
    static bool parseRoutes(const std::string &json, const std::string &interfaceName,
                            std::vector<AdapterSetting> &held);
};
