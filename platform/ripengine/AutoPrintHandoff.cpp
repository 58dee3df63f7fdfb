/*
 * Passes a finished print file to the raster server through a client library loaded at run time.
 * handAutoPrintJob looks up the server's address and ports in the program's settings, loads the
 * library, resolves its functions and calls them in a fixed order: address, ports, init, print.
 * Each step runs only if the one before it succeeded, and the first failure writes its reason and
 * ends the hand-over.
 */
#include "AutoPrintHandoff.h"

#include "IniProfile.h"
#include "ModulePaths.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <mutex>

namespace ripcore {

namespace {

using SetAddressFn = bool (*)(const char *);
using SetPortsFn = bool (*)(unsigned, unsigned);
using InitFn = bool (*)();
using PrintFn = bool (*)(const char *);

// Accepts only a whole decimal number from 1 to 65535: "9100" gives 9100, while empty text,
// "9100x", "0" and "70000" give the fallback.
unsigned port(const std::string &text, unsigned fallback)
{
    char *end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    return text.empty() || *end || v == 0 || v > 65535 ? fallback : unsigned(v);
}

// The first IPv4 address of this PC that is no loopback, for a server that
// listens on every address (and so names that address when asked).
std::string firstLocalAddress()
{
    ifaddrs *list = nullptr;
    // Loopback stays the answer when the interfaces cannot be listed or none of them qualifies.
    std::string found = "127.0.0.1";
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        // An interface may carry no address, so the null test has to come before the family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK)
            || !(i->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
        break;
    }
    freeifaddrs(list);
    return found;
}

// Its address lies inside this library, which lets engineProgramDir ask for the folder of the
// module it belongs to.
void dummy() {}

} // namespace

std::string engineProgramDir()
{
    const std::string own = trelvo::paths::moduleDir(reinterpret_cast<const void *>(&dummy));
    // Drops the last folder, so "/x/RIP" becomes "/x".
    const auto slash = own.rfind('/');
    return slash == std::string::npos ? own : own.substr(0, slash);
}

// why must not be null, since each failure writes to it; success leaves it untouched.
bool handAutoPrintJob(const std::string &programDir, const std::string &prnPath, std::string *why)
{
    static std::mutex lock; // one hand-over at a time through the one client
    std::lock_guard<std::mutex> guard(lock);
    const std::string ini = programDir + "/System/UiConfig.ini";
    const unsigned udp = port(trelvo::ini::getPrivateProfileString("config", "UdpSverPort", ini, 64), 8999);
    const unsigned tcp = port(trelvo::ini::getPrivateProfileString("config", "RipTcpSverPort", ini, 64), 9100);
    std::string address = trelvo::ini::getPrivateProfileString("config", "UdpSverBindAddress", ini, 128);
    if (address.empty())
        address = "127.0.0.1";
    else if (address == "*" || address == "0.0.0.0" || address == "::")
        address = firstLocalAddress();

    // Kept loaded: its sender thread goes on after this call returns.
    void *library = dlopen((programDir + "/libTrelvoLink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *why = "no client library: " + std::string(dlerror());
        return false;
    }
    auto setAddress = reinterpret_cast<SetAddressFn>(dlsym(library, "tiSetBroadcastAddress"));
    auto setPorts = reinterpret_cast<SetPortsFn>(dlsym(library, "tiSetPorts"));
    auto init = reinterpret_cast<InitFn>(dlsym(library, "tiInit"));
    auto print = reinterpret_cast<PrintFn>(dlsym(library, "tiPrint"));
    // All are checked before the first call, so a library that lacks one is not left half set up.
    if (!setAddress || !setPorts || !init || !print) {
        *why = "client library without its exports";
        return false;
    }
    if (!setAddress(address.c_str()) || !setPorts(udp, tcp)) {
        *why = "no address or port in the program's settings: " + address;
        return false;
    }
    if (!init()) {
        *why = "no raster server answered at " + address + ":" + std::to_string(udp);
        return false;
    }
    if (!print(prnPath.c_str())) {
        *why = "the transfer did not start";
        return false;
    }
    return true;
}

} // namespace ripcore
