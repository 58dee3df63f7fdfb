#include "AdapterList.h"

#include "AdapterCommands.h"
#include "Gbk.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readLine(const std::string &path)
{
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

std::string readAll(const std::string &path)
{
    std::ifstream f(path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

long long readNumber(const std::string &path)
{
    try {
        return std::stoll(readLine(path));
    } catch (const std::exception &) {
        return -1;
    }
}

// Interface name -> its first IPv4 address is not permanent (leased).
std::map<std::string, bool> leasedAddresses()
{
    std::map<std::string, bool> leased;
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return leased;
    struct
    {
        nlmsghdr nh;
        ifaddrmsg ifa;
    } req{};
    req.nh.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    req.nh.nlmsg_type = RTM_GETADDR;
    req.nh.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    req.nh.nlmsg_seq = 1;
    req.ifa.ifa_family = AF_INET;
    if (send(fd, &req, req.nh.nlmsg_len, 0) < 0) {
        close(fd);
        return leased;
    }
    alignas(nlmsghdr) char buf[16384];
    bool done = false;
    while (!done) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        int len = int(n);
        for (auto *nh = reinterpret_cast<nlmsghdr *>(buf); NLMSG_OK(nh, len); nh = NLMSG_NEXT(nh, len)) {
            if (nh->nlmsg_type == NLMSG_DONE || nh->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            if (nh->nlmsg_type != RTM_NEWADDR || nh->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg)))
                continue;
            auto *ifa = static_cast<ifaddrmsg *>(NLMSG_DATA(nh));
            uint32_t flags = ifa->ifa_flags;
            int alen = int(IFA_PAYLOAD(nh));
            for (auto *rta = IFA_RTA(ifa); RTA_OK(rta, alen); rta = RTA_NEXT(rta, alen))
                if (rta->rta_type == IFA_FLAGS && RTA_PAYLOAD(rta) >= sizeof(uint32_t))
                    std::memcpy(&flags, RTA_DATA(rta), sizeof flags);
            char name[IF_NAMESIZE] = {};
            if (if_indextoname(ifa->ifa_index, name))
                leased.emplace(name, (flags & IFA_F_PERMANENT) == 0);
        }
    }
    close(fd);
    return leased;
}

// The bus a sysfs device is on, by the name of its subsystem link alone (the
// link is never followed).
std::string subsystemOf(const fs::path &device)
{
    std::error_code error;
    return fs::read_symlink(device / "subsystem", error).filename().string();
}

// The PCI function the adapter's device is, or a virtio device runs on (its
// parent folder); empty when there is none.
fs::path pciFunction(const std::string &adapter)
{
    std::error_code error;
    fs::path device = fs::canonical(adapter + "/device", error);
    if (error)
        return {};
    if (subsystemOf(device) == "virtio")
        device = device.parent_path();
    return subsystemOf(device) == "pci" ? device : fs::path();
}

// A PCI id as the kernel shows it ("0x10D3") as the PCI ID list writes it
// ("10d3"); empty when it is no such id.
std::string pciId(const fs::path &file)
{
    std::string id = readLine(file.string());
    if (id.size() != 6 || id.compare(0, 2, "0x") != 0
        || id.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
        return {};
    id.erase(0, 2);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return id;
}

// "<vendor> <device>" as the PCI ID list names them: a vendor line is its id,
// two blanks and its name, its devices follow indented by a tab (by two tabs
// the cards built on them, not needed here). Empty when the list lacks either.
std::string pciName(const std::string &pciIds, const std::string &vendor, const std::string &device)
{
    if (vendor.empty() || device.empty())
        return {};
    std::ifstream list(pciIds);
    std::string vendorName;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] != '\t') {
            if (!vendorName.empty())
                return {}; // past the vendor's devices
            if (line.size() > 6 && line.compare(0, 4, vendor) == 0 && line.compare(4, 2, "  ") == 0)
                vendorName = line.substr(6);
        } else if (!vendorName.empty() && line.size() > 7 && line.compare(1, 4, device) == 0
                   && line.compare(5, 2, "  ") == 0) {
            return vendorName + " " + line.substr(7);
        }
    }
    return {};
}

// "pcie" in any case becomes "pci-e": a text that is not a PCI Express
// card's (a driver's or an adapter's own name) never reads as one.
std::string neverPcie(std::string text)
{
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, "pcie", 4) == 0)
            text.insert(i + 3, 1, '-');
    return text;
}

// UTF-8 text in GBK, at most limit bytes, never ending in half a character.
std::string fitted(const std::string &text, std::size_t limit)
{
    std::vector<char> field(limit + 1);
    trelvo::text::copyToField(field.data(), field.size(), trelvo::text::utf8ToGbk(text));
    return trelvo::text::fromField(field.data(), field.size());
}

// The description in GBK, at most limit bytes. As Windows describes a plug-in
// card, an adapter on a PCI Express link is named by its card as the PCI ID
// list names it (else by its driver), then "(PCIe)" and the adapter's name,
// which tells two cards of a kind apart: a long card name is cut, never
// these. No other adapter's description holds "pcie" in any case:
// "<driver> <name>", "Loopback <name>" or "Virtual adapter <name>".
std::string describe(const std::string &sysNet, const std::string &name, const std::string &pciIds,
                     std::size_t limit)
{
    const std::string adapter = sysNet + "/" + name;
    std::string driver;
    std::istringstream uevent(readAll(adapter + "/device/uevent"));
    for (std::string line; std::getline(uevent, line);)
        if (line.rfind("DRIVER=", 0) == 0)
            driver = line.substr(7);
    const fs::path function = pciFunction(adapter);
    std::error_code error;
    if (!function.empty() && fs::exists(function / "current_link_speed", error)) {
        const std::string tail = fitted(" (PCIe) " + name, limit);
        std::string card = pciName(pciIds, pciId(function / "vendor"), pciId(function / "device"));
        if (card.empty())
            card = driver.empty() ? "Network adapter" : driver;
        return fitted(card, limit - tail.size()) + tail;
    }
    if (!driver.empty())
        return fitted(neverPcie(driver + " " + name), limit);
    return fitted(neverPcie((readNumber(adapter + "/type") == 772 ? "Loopback " : "Virtual adapter ") + name), limit);
}

// Each interface's first IPv4 address as the kernel holds it.
AdapterList::Addresses kernelAddresses()
{
    AdapterList::Addresses addresses;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs *a = list; a; a = a->ifa_next) {
            if (!a->ifa_name || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET || addresses.count(a->ifa_name))
                continue;
            char ip[INET_ADDRSTRLEN] = {}, mask[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_addr)->sin_addr, ip, sizeof ip);
            if (a->ifa_netmask)
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ifa_netmask)->sin_addr, mask, sizeof mask);
            addresses[a->ifa_name] = {ip, mask};
        }
        freeifaddrs(list);
    }
    for (const auto &[name, leased] : leasedAddresses()) {
        auto a = addresses.find(name);
        if (a != addresses.end())
            a->second.leased = leased;
    }
    return addresses;
}

} // namespace

std::string AdapterList::formatMac(const std::string &address)
{
    unsigned b[6] = {0, 0, 0, 0, 0, 0};
    std::sscanf(address.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    char text[32];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", b[0] & 0xFF, b[1] & 0xFF, b[2] & 0xFF,
                  b[3] & 0xFF, b[4] & 0xFF, b[5] & 0xFF);
    return text;
}

std::string AdapterList::gatewayOf(const std::string &routeText, const std::string &name)
{
    std::istringstream in(routeText);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags;
        if (!(fields >> iface >> dest >> gateway >> flags) || iface != name || dest != "00000000")
            continue;
        unsigned long gw = 0, fl = 0;
        try {
            gw = std::stoul(gateway, nullptr, 16);
            fl = std::stoul(flags, nullptr, 16);
        } catch (const std::exception &) {
            continue;
        }
        if (!(fl & 0x2) || gw > 0xFFFFFFFFul) // RTF_GATEWAY
            continue;
        in_addr a{};
        a.s_addr = uint32_t(gw); // the table holds it in network order already
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &a, text, sizeof text);
        return text;
    }
    return {};
}

std::vector<MacAdapterInfo> AdapterList::scan(const Sources &sources)
{
    std::vector<std::pair<long long, std::string>> names;
    if (DIR *d = opendir(sources.sysNet.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (AdapterCommands::isSafeInterfaceName(name))
                names.emplace_back(readNumber(sources.sysNet + "/" + name + "/ifindex"), name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());

    const Addresses addresses = sources.addresses ? sources.addresses() : kernelAddresses();
    const std::string routes = readAll(sources.routes);

    std::vector<MacAdapterInfo> out;
    for (const auto &[index, name] : names) {
        MacAdapterInfo info{};
        trelvo::text::copyToField(info.szDescription, sizeof info.szDescription,
                                  describe(sources.sysNet, name, sources.pciIds, sizeof info.szDescription - 1));
        trelvo::text::copyToField(info.szAdapterName, sizeof info.szAdapterName, name);
        trelvo::text::copyToField(info.szMacAddress, sizeof info.szMacAddress,
                                  formatMac(readLine(sources.sysNet + "/" + name + "/address")));
        // Like the system's own listing: "0.0.0.0" where there is none.
        auto a = addresses.find(name);
        const bool has = a != addresses.end();
        const std::string gateway = gatewayOf(routes, name);
        trelvo::text::copyToField(info.szIpAddress, sizeof info.szIpAddress, has ? a->second.ip : "0.0.0.0");
        trelvo::text::copyToField(info.szSubnetMask, sizeof info.szSubnetMask, has ? a->second.mask : "0.0.0.0");
        trelvo::text::copyToField(info.szGateway, sizeof info.szGateway, gateway.empty() ? "0.0.0.0" : gateway);
        info.dwDhcpEnabled = has && a->second.leased ? 1 : 0;
        out.push_back(info);
    }
    return out;
}

bool AdapterList::isConnected(const std::string &name, const std::string &sysNet)
{
    if (!AdapterCommands::isSafeInterfaceName(name))
        return false;
    const std::string base = sysNet + "/" + name;
    return readLine(base + "/operstate") == "up" && readNumber(base + "/statistics/tx_bytes") > 100
           && readNumber(base + "/statistics/tx_packets") > 50;
}
