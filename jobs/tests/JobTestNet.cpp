/*
 * Talks to the receiver over blocking loopback sockets, builds the header and row bytes sent to
 * it, and waits for what its threads bring about. A stream test connects, sends a header with
 * rows, and can wait for the peer to close before closing its own descriptor. Failures come back
 * as values such as -1 or false, for the test to judge.
 */
#include "JobTestNet.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace jobtest {

namespace {
sockaddr_in loopback(uint16_t port, const char *address = "127.0.0.1")
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    return a;
}
} // namespace

std::string udpAsk(uint16_t port, const std::string &datagram, int timeoutMs, const char *fromAddress)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from = loopback(0, fromAddress);
    ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from);
    const sockaddr_in to = loopback(port);
    ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    pollfd p{fd, POLLIN, 0};
    std::string reply = "<none>";
    if (::poll(&p, 1, timeoutMs) == 1) {
        char buffer[2048];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        reply = n >= 0 ? std::string(buffer, std::size_t(n)) : "<error>";
    }
    ::close(fd);
    return reply;
}

int tcpConnect(uint16_t port, const char *fromAddress)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from = loopback(0, fromAddress);
    const sockaddr_in to = loopback(port);
    // The source address is bound before connecting because the receiver sees it as the peer;
    // source port 0 lets the system choose one.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0
        || ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take part of the bytes, so done moves on by what was taken. With MSG_NOSIGNAL a
        // closed peer gives an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool waitClosed(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    char buffer[256];
    for (;;) {
        // The time-out restarts after received data, which is thrown away.
        if (::poll(&p, 1, timeoutMs) != 1)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
}

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::string header(const char tag[4], std::size_t size, std::initializer_list<std::pair<int, uint32_t>> fields)
{
    std::string h(size, '\0');
    std::memcpy(&h[0], tag, 4);
    // Least significant byte first: 720 is 0x2D0 and is stored as D0 02 00 00.
    for (const auto &f : fields)
        for (int b = 0; b < 4; ++b)
            h[std::size_t(f.first + b)] = char((f.second >> (8 * b)) & 0xFF);
    return h;
}

std::string qmrxHeader(uint32_t rows, uint32_t planes, uint32_t bytesPerLine)
{
    return header("qmrx", 64,
                  {{4, 720}, {8, 600}, {12, bytesPerLine}, {16, rows}, {20, bytesPerLine * 4}, {24, planes}, {28, 2}});
}

std::string rasterRows(uint32_t rows, uint32_t rowBytes)
{
    std::string r(std::size_t(rows) * rowBytes, '\0');
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = char((i / rowBytes) * 31 + i * 7);
    return r;
}

bool eventually(const std::function<bool()> &pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A waiter holds the mutex from its check of pred until it sleeps; passing through the mutex first
// keeps the wake-up out of that gap. The caller must not hold the mutex.
void Events::notify()
{
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_cv.notify_all();
}

bool Events::waitFor(const std::function<bool()> &pred, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

} // namespace jobtest
