#include "AdapterCommands.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>

namespace {

std::string dotted(uint32_t v)
{
    const in_addr a{htonl(v)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

} // namespace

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
    // link, and then only after the adapter's address was already changed.
    const uint32_t netmask = 0xFFFFFFFFu << (32 - prefix);
    if (via != 0 && (via & netmask) != (address & netmask)) {
        const std::string subnet = dotted(address & netmask) + "/" + std::to_string(prefix);
        out.refuse(Kind::GatewayOutsideSubnet, gateway,
                   "gateway " + gateway + " is outside the subnet " + subnet + " of IP address " + ip);
        out.address = ip;
        out.subnet = subnet;
        return false;
    }
    commands.push_back(flush);
    commands.push_back({"ip", "-4", "address", "add", ip + "/" + std::to_string(prefix), "dev", interfaceName});
    if (via != 0)
        commands.push_back({"ip", "-4", "route", "replace", "default", "via", gateway, "dev", interfaceName,
                            "metric", "1"});
    return true;
}

AdapterCommands::Command AdapterCommands::undo(const Command &done)
{
    const bool adds = done.size() > 3 && done[0] == "ip" && done[1] == "-4"
                      && ((done[2] == "address" && done[3] == "add") || (done[2] == "route" && done[3] == "replace"));
    if (!adds)
        return {};
    Command taken = done;
    taken[3] = "del";
    return taken;
}

std::vector<AdapterCommands::Command> AdapterCommands::restore(const MacAdapterInfo &listed,
                                                               const std::string &interfaceName)
{
    std::string ip, mask, gateway;
    uint32_t address = 0;
    if (!isSafeInterfaceName(interfaceName) || !fieldText(listed.szIpAddress, sizeof listed.szIpAddress, ip)
        || !isDottedIpv4(ip, &address) || address == 0
        || !fieldText(listed.szSubnetMask, sizeof listed.szSubnetMask, mask))
        return {};
    const int prefix = prefixLength(mask);
    if (prefix <= 0)
        return {};
    std::vector<Command> commands = {
        {"ip", "-4", "address", "add", ip + "/" + std::to_string(prefix), "dev", interfaceName}};
    if (fieldText(listed.szGateway, sizeof listed.szGateway, gateway) && isDottedIpv4(gateway) && gateway != "0.0.0.0")
        commands.push_back({"ip", "-4", "route", "replace", "default", "via", gateway, "dev", interfaceName,
                            "metric", "1"});
    return commands;
}
