#include "AdapterCommands.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

std::string AdapterCommands::dotted(uint32_t value)
{
    const in_addr a{htonl(value)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

bool AdapterCommands::fieldText(const char *field, std::size_t size, std::string &out)
{
    const void *end = std::memchr(field, 0, size);
    if (!end)
        return false;
    out.assign(field, static_cast<const char *>(end));
    return true;
}

bool AdapterCommands::isDottedIpv4(const std::string &text, uint32_t *value)
{
    uint32_t v = 0;
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.')
                return false;
            ++i;
        }
        std::size_t start = i;
        unsigned n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 3)
            n = n * 10 + unsigned(text[i++] - '0');
        const std::size_t len = i - start;
        if (len == 0 || n > 255 || (len > 1 && text[start] == '0'))
            return false;
        v = (v << 8) | n;
    }
    if (i != text.size())
        return false;
    if (value)
        *value = v;
    return true;
}

int AdapterCommands::prefixLength(const std::string &mask)
{
    uint32_t m = 0;
    if (!isDottedIpv4(mask, &m))
        return -1;
    int bits = 0;
    while (bits < 32 && (m & (0x80000000u >> bits)))
        ++bits;
    const uint32_t expected = bits == 0 ? 0 : 0xFFFFFFFFu << (32 - bits);
    return m == expected ? bits : -1;
}

bool AdapterCommands::isSafeInterfaceName(const std::string &name)
{
    if (name.empty() || name.size() > 15 || name[0] == '-' || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-' && c != ':' && c != '@')
            return false;
    return true;
}

bool AdapterCommands::build(const MacAdapterInfo &record, const std::string &interfaceName,
                            std::vector<Command> &commands, AdapterFailure *failure)
{
    using Kind = AdapterFailure::Kind;
    commands.clear();
    AdapterFailure unused;
    AdapterFailure &out = failure ? *failure : unused;
    out = AdapterFailure{};
    if (!isSafeInterfaceName(interfaceName))
        return out.refuse(Kind::AdapterName, interfaceName, "the adapter name is not acceptable");
    const Command flush = {"ip", "-4", "address", "flush", "dev", interfaceName};
    if (record.dwDhcpEnabled) {
        commands = {flush, {"dhclient", "-4", "-1", interfaceName}};
        return true;
    }
    std::string ip, mask, gateway;
    uint32_t address = 0;
    if (!fieldText(record.szIpAddress, sizeof record.szIpAddress, ip) || !isDottedIpv4(ip, &address))
        return out.refuse(Kind::Address, ip, "IP address is not a dotted IPv4 address");
    // "0.0.0.0" is how the listing shows an adapter without an address: as a
    // static setting it would only take the adapter's address away.
    if (address == 0)
        return out.refuse(Kind::Address, ip, "IP address 0.0.0.0 is no address");
    if (!fieldText(record.szSubnetMask, sizeof record.szSubnetMask, mask))
        return out.refuse(Kind::Mask, mask, "subnet mask is not a dotted IPv4 address");
    const int prefix = prefixLength(mask);
    if (prefix < 0)
        return out.refuse(Kind::Mask, mask, "subnet mask is not a contiguous IPv4 mask");
    // A mask of 0.0.0.0 would put the whole address space on this link.
    if (prefix == 0)
        return out.refuse(Kind::Mask, mask, "subnet mask 0.0.0.0 is no mask");
    uint32_t via = 0;
    if (!fieldText(record.szGateway, sizeof record.szGateway, gateway)
        || (!gateway.empty() && !isDottedIpv4(gateway, &via)))
        return out.refuse(Kind::Gateway, gateway, "gateway is not a dotted IPv4 address");
    // The kernel refuses a route through a gateway it cannot reach on the
    // link, and then only after the adapter's address was already changed;
    // a gateway that is the new address itself, or its subnet's network or
    // broadcast address, it takes, and the route leads nowhere. A /31 has no
    // network or broadcast address (RFC 3021): its other address is the
    // gateway; a /32 has no room for a gateway beside the address.
    if (via != 0) {
        const uint32_t netmask = 0xFFFFFFFFu << (32 - prefix);
        const uint32_t network = address & netmask;
        const std::string subnet = dotted(network) + "/" + std::to_string(prefix);
        Kind why = Kind::None;
        std::string english;
        if ((via & netmask) != network) {
            why = Kind::GatewayOutsideSubnet;
            english = "gateway " + gateway + " is outside the subnet " + subnet + " of IP address " + ip;
        } else if (via == address) {
            why = Kind::GatewayIsAddress;
            english = "gateway " + gateway + " is the IP address itself";
        } else if (prefix < 31 && via == network) {
            why = Kind::GatewayIsNetwork;
            english = "gateway " + gateway + " is the network address of the subnet " + subnet;
        } else if (prefix < 31 && via == (network | ~netmask)) {
            why = Kind::GatewayIsBroadcast;
            english = "gateway " + gateway + " is the broadcast address of the subnet " + subnet;
        }
        if (why != Kind::None) {
            out.refuse(why, gateway, english);
            out.address = ip;
            out.subnet = subnet;
            return false;
        }
    }
    commands.push_back(flush);
    commands.push_back({"ip", "-4", "address", "add", ip + "/" + std::to_string(prefix), "dev", interfaceName});
    if (via != 0)
        commands.push_back({"ip", "-4", "route", "append", "default", "via", gateway, "dev", interfaceName,
                            "metric", "1"});
    return true;
}

AdapterCommands::Command AdapterCommands::undo(const Command &done, AdapterSetting *added)
{
    const bool address = done.size() == 7 && done[0] == "ip" && done[1] == "-4" && done[2] == "address"
                         && done[3] == "add";
    const bool route = done.size() == 11 && done[0] == "ip" && done[1] == "-4" && done[2] == "route"
                       && (done[3] == "append" || done[3] == "prepend") && done[5] == "via" && done[9] == "metric";
    if (!address && !route)
        return {};
    if (added && address)
        *added = {done[4], {}, 0};
    else if (added)
        *added = {{}, done[6], std::strtoul(done[10].c_str(), nullptr, 10)};
    Command taken = done;
    taken[3] = "del";
    return taken;
}

namespace {

AdapterCommands::Command routeCommand(const char *verb, const AdapterSetting &route, const std::string &interfaceName)
{
    AdapterCommands::Command command = {"ip", "-4", "route", verb};
    if (!route.type.empty())
        command.push_back(route.type);
    command.push_back(route.destination);
    // A route through a nexthop object has its gateway and adapter there; a
    // route of a type without an adapter, or of several next hops, names none.
    const bool throughObject = std::find(route.attributes.begin(), route.attributes.end(), "nhid") != route.attributes.end();
    if (!route.gateway.empty() && !throughObject)
        command.insert(command.end(), {"via", route.gateway});
    if (route.type.empty() && route.nexthops.empty() && !throughObject)
        command.insert(command.end(), {"dev", route.device.empty() ? interfaceName : route.device});
    command.insert(command.end(), {"table", route.table});
    command.insert(command.end(), route.attributes.begin(), route.attributes.end());
    command.insert(command.end(), {"metric", std::to_string(route.metric)});
    command.insert(command.end(), route.nexthops.begin(), route.nexthops.end());
    return command;
}

} // namespace

AdapterCommands::Command AdapterCommands::takeAway(const AdapterSetting &route, const std::string &interfaceName)
{
    return routeCommand("del", route, interfaceName);
}

AdapterCommands::Command AdapterCommands::putBack(const AdapterSetting &held, const std::string &interfaceName,
                                                  unsigned long secondsPassed)
{
    // "replace" would put a route in the place of the first of its key, of
    // whichever adapter; an address it gives back also where it is still
    // there (a flush that failed half way). A route that came before every
    // other adapter's route of its key goes before them again.
    if (held.isRoute())
        return routeCommand(held.othersBefore == 0 && held.othersAfter > 0 ? "prepend" : "append", held,
                            interfaceName);
    Command command = {"ip", "-4", "address", "replace", held.address};
    command.insert(command.end(), held.attributes.begin(), held.attributes.end());
    // A lease's address keeps what is left of its lifetimes, and with them
    // its "dynamic" flag.
    constexpr unsigned long forever = AdapterSetting::kForever;
    if (held.validLifetime != forever || held.preferredLifetime != forever) {
        if (held.validLifetime != forever && held.validLifetime <= secondsPassed)
            return {};
        const auto left = [secondsPassed](unsigned long lifetime) {
            return lifetime == forever ? std::string("forever")
                                       : std::to_string(lifetime > secondsPassed ? lifetime - secondsPassed : 0);
        };
        command.insert(command.end(),
                       {"valid_lft", left(held.validLifetime), "preferred_lft", left(held.preferredLifetime)});
    }
    command.insert(command.end(), {"dev", interfaceName});
    return command;
}
