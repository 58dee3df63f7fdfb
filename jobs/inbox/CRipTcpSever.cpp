/*
 * Listens for raster senders and gives each accepted connection a RipClient with a thread of its
 * own. start() opens the socket and launches AcceptThread(), which loops in short waits: it drops
 * finished clients, takes one pending connection, and closes it again unless the peer is allowed,
 * the connection cap leaves room and IsBusy() is false. m_bStop ends the loop. The client list has
 * no lock: while the accept thread runs, it alone uses the list, and stop() joins that thread
 * before touching it.
 */
#include "CRipTcpSever.h"

#include "JobSocket.h"
#include "RipClient.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kPollMs = 50;
constexpr int kSocketBufferBytes = 2 << 20;
} // namespace

CRipTcpSever::CRipTcpSever() = default;

CRipTcpSever::~CRipTcpSever()
{
    stop();
}

bool CRipTcpSever::start(const RipCallbacks &callbacks, const RipConfig &config)
{
    stop();
    m_fun = callbacks;
    m_config = config;

    uint16_t port = 0;
    m_listenSocket = jobnet::openBound(SOCK_STREAM, m_config.bindAddress(), m_config.tcpPort, &port);
    if (m_listenSocket < 0) {
        m_config.log("raster side: cannot listen on " + jobnet::formatIpv4(m_config.bindAddress()) + ":"
                     + std::to_string(m_config.tcpPort));
        return false;
    }
    // Readiness can be reported for a connection that is gone by the time accept4 runs; a blocking
    // accept would then hang and never look at m_bStop.
    jobnet::setNonBlocking(m_listenSocket, true);
    m_boundPort = port;
    m_bStop = false;
    try {
        m_acceptThread = std::thread(&CRipTcpSever::AcceptThread, this);
    } catch (const std::exception &) {
        m_config.log("raster side: no accept thread");
        jobnet::closeHard(m_listenSocket);
        m_boundPort = 0;
        return false;
    }
    return true;
}

void CRipTcpSever::stop()
{
    // The accept thread first, so no connection is added from here on.
    m_bStop = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    // The accept thread has already sent requestStop() to every client on its way out, so the
    // connections wind down side by side and these joins do not add up.
    for (auto &client : m_clients)
        client->stop();
    m_clients.clear();
    jobnet::closeHard(m_listenSocket);
    m_boundPort = 0;
}

std::size_t CRipTcpSever::activeClients() const
{
    // A connection may have ended since the last reapEnded(), during the wait for a new one, so
    // ended clients still in the list do not use up the cap.
    std::size_t n = 0;
    for (const auto &client : m_clients)
        n += client->hasEnded() ? 0 : 1;
    return n;
}

void CRipTcpSever::reapEnded()
{
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if ((*it)->hasEnded())
            it = m_clients.erase(it); // joins the finished thread
        else
            ++it;
    }
}

void CRipTcpSever::AcceptThread()
{
    markOwnThread();
    while (!m_bStop) {
        reapEnded();
        if (jobnet::waitReadable(m_listenSocket, kPollMs) != jobnet::Wait::Ready)
            continue;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(m_listenSocket, reinterpret_cast<sockaddr *>(&peer), &len, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const std::string who = jobnet::formatIpv4(peer.sin_addr);
        if (!m_config.allows(peer.sin_addr)) {
            m_config.log("raster connection refused: peer " + who + " is not allowed");
            jobnet::closeHard(fd);
            continue;
        }
        if (activeClients() >= m_config.limits().maxConnections) {
            m_config.log("raster connection refused: " + std::to_string(m_config.limits().maxConnections)
                         + " connections already open (peer " + who + ")");
            jobnet::closeHard(fd);
            continue;
        }
        if (IsBusy()) {
            m_config.log("raster connection refused: printer busy (peer " + who + ")");
            jobnet::closeHard(fd);
            continue;
        }
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
        jobnet::setNonBlocking(fd, true);
        // Each id is used once, even if the thread fails to start, so the server can tell whose
        // job a call belongs to. On such a failure the RipClient is destroyed here and its
        // destructor closes fd.
        auto client = std::make_unique<RipClient>(this, fd, m_nextId++, who);
        if (client->start())
            m_clients.push_back(std::move(client));
        else
            m_config.log("raster connection refused: no thread (peer " + who + ")");
    }
    // Stopping, perhaps from a host callback that cannot wait for its own
    // thread: nothing is accepted any more, and every connection ends.
    jobnet::closeHard(m_listenSocket);
    m_boundPort = 0;
    for (auto &client : m_clients)
        client->requestStop();
}
