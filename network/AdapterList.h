#pragma once
#include "MacAdapterInfo.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The PC's network adapters with their IPv4 settings: interfaces from
// /sys/class/net in index order, described as Windows describes them (a card
// on a PCI Express link by its name in the PCI ID list and "PCIe"),
// addresses from getifaddrs, the default gateway from the kernel's routing
// table, DHCP from the address's lifetime (an address with a lease is not
// permanent).
class AdapterList
{
public:
    // An interface's first IPv4 address.
    struct Address
    {
        std::string ip, mask;
        bool leased = false;
    };
    using Addresses = std::map<std::string, Address>; // by interface name
    struct Sources
    {
        std::string sysNet = "/sys/class/net";
        std::string routes = "/proc/net/route";
        // The PCI ID list, which names the cards (Debian's pci.ids).
        std::string pciIds = "/usr/share/misc/pci.ids";
        // Each interface's first IPv4 address; empty: the kernel's.
        std::function<Addresses()> addresses;
    };
    static std::vector<MacAdapterInfo> scan(const Sources &sources);
    static std::vector<MacAdapterInfo> scan() { return scan(Sources{}); }

    // True when the interface is up and has sent traffic (more than 100
    // bytes and more than 50 packets).
    static bool isConnected(const std::string &name, const std::string &sysNet = "/sys/class/net");

    // "aa:bb:cc:dd:ee:ff" as "AA-BB-CC-DD-EE-FF" (missing bytes as 00).
    static std::string formatMac(const std::string &sysfsAddress);
    // The default gateway of each interface in a /proc/net/route text.
    static std::string gatewayOf(const std::string &routeText, const std::string &name);
};
