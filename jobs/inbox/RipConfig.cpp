/*
 * Holds the host's settings and answers the questions the receiver asks of them: which peers may
 * connect and which print files may be opened. Each setter that takes text checks the whole input
 * before it changes a field, so a refused value leaves the earlier setting in force. The checks
 * are const and read only these fields.
 */
#include "RipConfig.h"

#include "JobSocket.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace {

// Resolves symbolic links and relative steps through the file system, so the path must exist; an
// empty result means failure.
std::string canonicalPath(const std::string &path)
{
    char resolved[PATH_MAX];
    if (path.empty() || !::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

// Compares whole path parts: "a/../b" is found, while a name such as "a..b" is not.
bool hasParentStep(const std::string &path)
{
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..")
            return true;
    return false;
}

std::string trimmed(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

} // namespace

RipConfig::RipConfig() : m_limits(defaultLimits())
{
    // Until setBindAddress() succeeds, the address is loopback, which only this machine can reach.
    m_bindAddress.s_addr = htonl(INADDR_LOOPBACK);
}

RipLimits RipConfig::defaultLimits()
{
    RipLimits l{};
    l.maxConnections = 4;
    l.headerIdleMs = 60000;
    l.jobPauseMs = 2000000;
    l.jobIdleCloseMs = 3600000;
    l.maxRowBytes = 64u << 20;
    return l;
}

void RipConfig::setLimits(const RipLimits &limits)
{
    // A zero field goes back to the default, not to the value set before: after maxConnections 8,
    // a call with 0 gives 4.
    const RipLimits d = defaultLimits();
    m_limits.maxConnections = limits.maxConnections ? limits.maxConnections : d.maxConnections;
    m_limits.headerIdleMs = limits.headerIdleMs ? limits.headerIdleMs : d.headerIdleMs;
    m_limits.jobPauseMs = limits.jobPauseMs ? limits.jobPauseMs : d.jobPauseMs;
    m_limits.jobIdleCloseMs = limits.jobIdleCloseMs ? limits.jobIdleCloseMs : d.jobIdleCloseMs;
    m_limits.maxRowBytes = limits.maxRowBytes ? limits.maxRowBytes : d.maxRowBytes;
}

bool RipConfig::setBindAddress(const char *address)
{
    in_addr a{};
    if (!address || !jobnet::parseIpv4(address, &a))
        return false;
    m_bindAddress = a;
    return true;
}

bool RipConfig::setAllowedPeers(const char *addresses)
{
    // Built aside, so one bad entry keeps the old list. Null or blank text gives an empty list,
    // which allows() takes as everyone.
    std::vector<in_addr> list;
    if (addresses) {
        std::istringstream parts(addresses);
        std::string part;
        while (std::getline(parts, part, ',')) {
            part = trimmed(part);
            if (part.empty())
                continue;
            in_addr a{};
            if (!jobnet::parseIpv4(part, &a))
                return false;
            list.push_back(a);
        }
    }
    m_allowed = list;
    return true;
}

bool RipConfig::allows(in_addr peer) const
{
    if (m_allowed.empty())
        return true;
    for (const in_addr &a : m_allowed)
        if (a.s_addr == peer.s_addr)
            return true;
    return false;
}

bool RipConfig::setPrintFileFolder(const char *folder)
{
    if (!folder || !*folder) {
        m_printFileFolder.clear();
        return true;
    }
    const std::string canonical = canonicalPath(folder);
    struct stat st {};
    if (canonical.empty() || ::stat(canonical.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    m_printFileFolder = canonical;
    return true;
}

bool RipConfig::acceptPrintFile(const std::string &path, std::string *canonical) const
{
    if (m_printFileFolder.empty() || path.empty() || hasParentStep(path))
        return false;
    // Links are resolved before the folder test, so a link inside the folder that points outside
    // it is refused.
    const std::string resolved = canonicalPath(path);
    struct stat st {};
    if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The closing slash keeps folder "/jobs" from matching "/jobs2/a.prn"; the root already ends
    // in one.
    const std::string prefix = m_printFileFolder == "/" ? "/" : m_printFileFolder + "/";
    if (resolved.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (canonical)
        *canonical = resolved;
    return true;
}

void RipConfig::log(const std::string &line) const
{
    if (m_logFun)
        m_logFun(line.c_str());
    else
        std::fprintf(stderr, "RasterInbox: %s\n", line.c_str());
}
