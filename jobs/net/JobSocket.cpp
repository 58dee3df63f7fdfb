/*
 * Wraps the POSIX calls that the receiver and the client share: clock, address text, interface
 * list, waiting, and opening and closing sockets. Failures come back as false, -1, an empty list
 * or Wait::Error, never as a log line. Both close functions take the descriptor by reference and
 * set it to -1, so a second close does nothing.
 */
#include "JobSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jobnet {

uint64_t monotonicMs()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool parseIpv4(const std::string &text, in_addr *address)
{
    // Parsed into a local first, so a failure leaves the caller's address untouched. A null
    // address pointer just tests the text.
    in_addr a{};
    if (text.empty() || inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    if (address)
        *address = a;
    return true;
}

std::string formatIpv4(in_addr address)
{
    const auto *b = reinterpret_cast<const unsigned char *>(&address.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

std::vector<std::string> localIpv4Addresses(bool includeLoopback)
{
    std::vector<std::string> addresses;
    std::vector<std::string> loopback;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        // ifa_addr may be null for an interface without an address, so it is tested first.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP))
            continue;
        const std::string text = formatIpv4(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr);
        (i->ifa_flags & IFF_LOOPBACK ? loopback : addresses).push_back(text);
    }
    freeifaddrs(list);
    if (includeLoopback)
        addresses.insert(addresses.end(), loopback.begin(), loopback.end());
    return addresses;
}

namespace {

// A hang-up or socket error also counts as Ready; the caller's next recv, send or SO_ERROR query
// then reports it. A call broken off by a signal is repeated.
Wait waitFor(int fd, short events, int timeoutMs)
{
    if (fd < 0)
        return Wait::Error;
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n > 0)
            return (p.revents & POLLNVAL) ? Wait::Error : Wait::Ready;
        if (n == 0)
            return Wait::Timeout;
        if (errno != EINTR)
            return Wait::Error;
    }
}

} // namespace

Wait waitReadable(int fd, int timeoutMs) { return waitFor(fd, POLLIN, timeoutMs); }
Wait waitWritable(int fd, int timeoutMs) { return waitFor(fd, POLLOUT, timeoutMs); }

int openBound(int type, in_addr address, uint16_t port, uint16_t *boundPort)
{
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    // Reuse lets a restarted listener past old connections in TIME_WAIT; on a
    // datagram socket it would let a second receiver share the port.
    if (type == SOCK_STREAM)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    else
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr = address;
    addr.sin_port = htons(port);
    // getsockname() reads back the port actually bound, which matters when port 0 let the system
    // choose one.
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || (type == SOCK_STREAM && ::listen(fd, SOMAXCONN) != 0)
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        closeHard(fd);
        return -1;
    }
    if (boundPort)
        *boundPort = ntohs(addr.sin_port);
    return fd;
}

bool setNonBlocking(int fd, bool on)
{
    // The flags are read first so that only O_NONBLOCK changes and the others stay.
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

void closeHard(int &fd)
{
    if (fd < 0)
        return;
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
    // The system may give the same number to a new descriptor, so a kept copy could close a
    // stranger's.
    fd = -1;
}

void closeSocket(int &fd)
{
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
}

} // namespace jobnet
