#pragma once
#include "RasterInbox.h"

#include <cstdint>
#include <string>
#include <vector>

#include <netinet/in.h>

// What the host set besides its callbacks: where the servers listen, whom
// they serve, where print files may lie, and the receiver's limits. RR_Start
// hands a copy to each server.
class RipConfig
{
public:
    RipConfig();

    static RipLimits defaultLimits();
    // Zero fields keep the default.
    void setLimits(const RipLimits &limits);
    const RipLimits &limits() const { return m_limits; }

    bool setBindAddress(const char *address);
    in_addr bindAddress() const { return m_bindAddress; }
    bool bindsAnyAddress() const { return m_bindAddress.s_addr == htonl(INADDR_ANY); }

    bool setAllowedPeers(const char *addresses);
    bool allows(in_addr peer) const;

    bool setPrintFileFolder(const char *folder);
    // Takes a path a peer named; true and the canonical path when it names an
    // existing regular file inside the folder, reached without "..".
    bool acceptPrintFile(const std::string &path, std::string *canonical) const;

    void setLogFun(RipTextFun fun) { m_logFun = fun; }
    void log(const std::string &line) const;

    uint16_t tcpPort = 9100;
    uint16_t udpPort = 8999;

private:
    in_addr m_bindAddress{};
    std::vector<in_addr> m_allowed;
    std::string m_printFileFolder; // canonical, empty = none
    RipLimits m_limits;
    RipTextFun m_logFun = nullptr;
};
