#include "AdapterList.h"

#include "AdapterCommands.h"
#include "Gbk.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>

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

// Interface index -> its first IPv4 address is not permanent (leased).
std::map<int, bool> leasedAddresses()
{
    std::map<int, bool> leased;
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
            leased.emplace(int(ifa->ifa_index), (flags & IFA_F_PERMANENT) == 0);
        }
    }
    close(fd);
    return leased;
}

std::string describe(const std::string &sysNet, const std::string &name)
{
    std::string driver;
    std::istringstream uevent(readAll(sysNet + "/" + name + "/device/uevent"));
    for (std::string line; std::getline(uevent, line);)
        if (line.rfind("DRIVER=", 0) == 0)
            driver = line.substr(7);
    if (!driver.empty())
        return driver + " " + name;
    return (readNumber(sysNet + "/" + name + "/type") == 772 ? "Loopback " : "Virtual adapter ") + name;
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

    std::map<std::string, std::pair<std::string, std::string>> addresses;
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
    const std::map<int, bool> leased = leasedAddresses();
    const std::string routes = readAll(sources.routes);

    std::vector<MacAdapterInfo> out;
    for (const auto &[index, name] : names) {
        MacAdapterInfo info{};
        trelvo::text::copyToField(info.szDescription, sizeof info.szDescription,
                                  trelvo::text::utf8ToGbk(describe(sources.sysNet, name)));
        trelvo::text::copyToField(info.szAdapterName, sizeof info.szAdapterName, name);
        trelvo::text::copyToField(info.szMacAddress, sizeof info.szMacAddress,
                                  formatMac(readLine(sources.sysNet + "/" + name + "/address")));
        // Like the system's own listing: "0.0.0.0" where there is none.
        auto a = addresses.find(name);
        const bool has = a != addresses.end();
        const std::string gateway = gatewayOf(routes, name);
        trelvo::text::copyToField(info.szIpAddress, sizeof info.szIpAddress, has ? a->second.first : "0.0.0.0");
        trelvo::text::copyToField(info.szSubnetMask, sizeof info.szSubnetMask, has ? a->second.second : "0.0.0.0");
        trelvo::text::copyToField(info.szGateway, sizeof info.szGateway, gateway.empty() ? "0.0.0.0" : gateway);
        auto l = leased.find(int(index));
        info.dwDhcpEnabled = l != leased.end() && l->second ? 1 : 0;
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
