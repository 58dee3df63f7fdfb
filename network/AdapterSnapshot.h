#pragma once
#include "AdapterSetting.h"
#include "CommandRunner.h"

#include <string>
#include <vector>

// What an adapter holds before a change, so that a failed change can give it
// back: its IPv4 addresses, in the order the system lists them (the primary
// first), then its default routes, as "ip" shows them.
class AdapterSnapshot
{
public:
    // False when "ip" fails or shows something not understood (a peer
    // address, a route with several next hops): then it cannot be given back.
    static bool read(CommandRunner &runner, const std::string &interfaceName, int limitMs,
                     std::vector<AdapterSetting> &held);

    // Parts of the output of "ip -4 -o address show" and of
    // "ip -4 route show default"; false on a line not understood.
    static bool parseAddresses(const std::string &text, std::vector<AdapterSetting> &held);
    static bool parseDefaultRoutes(const std::string &text, std::vector<AdapterSetting> &held);
};
