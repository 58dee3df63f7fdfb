#include "AdapterSnapshot.h"

#include "AdapterCommands.h"

#include <cstdlib>
#include <sstream>

namespace {

// Hands the words of each line that has any to take; false as soon as take
// does not understand one.
template <typename Take>
bool eachLine(const std::string &text, Take take)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (!words.empty() && !take(words))
            return false;
    }
    return true;
}

bool isNumber(const std::string &text, std::size_t maxDigits)
{
    return !text.empty() && text.size() <= maxDigits && text.find_first_not_of("0123456789") == std::string::npos;
}

// "10.1.0.5/24"
bool isPrefixedAddress(const std::string &text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || !AdapterCommands::isDottedIpv4(text.substr(0, slash)))
        return false;
    const std::string prefix = text.substr(slash + 1);
    return isNumber(prefix, 2) && std::atoi(prefix.c_str()) <= 32;
}

} // namespace

bool AdapterSnapshot::parseAddresses(const std::string &text, std::vector<AdapterSetting> &held)
{
    // "2: eth0    inet 10.1.0.5/24 brd 10.1.0.255 scope global eth0\       valid_lft forever ..."
    return eachLine(text, [&held](const std::vector<std::string> &w) {
        std::size_t i = 0;
        while (i < w.size() && w[i] != "inet")
            ++i;
        // A peer address shows its own address without a prefix.
        if (i + 1 >= w.size() || !isPrefixedAddress(w[i + 1]))
            return false;
        held.push_back({w[i + 1], {}, 0});
        return true;
    });
}

bool AdapterSnapshot::parseDefaultRoutes(const std::string &text, std::vector<AdapterSetting> &held)
{
    // "default via 10.1.0.1 proto dhcp src 10.1.0.5 metric 100"; a route of
    // several next hops goes on over lines that begin with "nexthop".
    return eachLine(text, [&held](const std::vector<std::string> &w) {
        if (w[0] != "default")
            return false;
        AdapterSetting route;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (w[i] == "nexthop")
                return false;
            if (w[i] == "via") {
                if (i + 1 >= w.size() || !AdapterCommands::isDottedIpv4(w[i + 1]))
                    return false;
                route.gateway = w[++i];
            } else if (w[i] == "metric") {
                if (i + 1 >= w.size() || !isNumber(w[i + 1], 10))
                    return false;
                route.metric = std::strtoul(w[++i].c_str(), nullptr, 10);
            }
        }
        held.push_back(route);
        return true;
    });
}

bool AdapterSnapshot::read(CommandRunner &runner, const std::string &interfaceName, int limitMs,
                           std::vector<AdapterSetting> &held)
{
    held.clear();
    std::string addresses, routes;
    return runner.captureWithin({"ip", "-4", "-o", "address", "show", "dev", interfaceName}, limitMs, addresses) == 0
           && runner.captureWithin({"ip", "-4", "route", "show", "default", "dev", interfaceName}, limitMs, routes) == 0
           && parseAddresses(addresses, held) && parseDefaultRoutes(routes, held);
}
