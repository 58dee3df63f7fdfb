#pragma once
#include "CRipBase.h"
#include "RipConfig.h"

#include <atomic>
#include <list>
#include <memory>
#include <thread>

class RipClient;

// The raster side: listens, accepts one connection per image (within the
// connection cap and the allowed peers, and only while the host is not busy)
// and runs each connection on a thread of its own.
class CRipTcpSever : public CRipBase
{
public:
    CRipTcpSever();
    ~CRipTcpSever() override;

    // Takes the callbacks and settings, listens and starts the accept thread.
    bool start(const RipCallbacks &callbacks, const RipConfig &config);
    // Ends the accept thread and every connection, closes the listening socket.
    void stop();
    // stop() for a host callback on one of the receiver's threads, which
    // cannot join itself: the accept thread closes the listening socket and
    // asks every connection to end; stop() or start() joins them later.
    void requestStop() { m_bStop = true; }
    // The port listened on; 0 while stopped.
    unsigned listeningPort() const { return m_boundPort; }

    const RipConfig &config() const { return m_config; }

private:
    void AcceptThread();
    void reapEnded();
    std::size_t activeClients() const;

    RipConfig m_config;
    int m_listenSocket = -1;
    std::atomic<unsigned> m_boundPort{0};
    std::thread m_acceptThread;
    std::atomic<bool> m_bStop{true};
    std::list<std::unique_ptr<RipClient>> m_clients; // accept thread only, until stop()
    uint64_t m_nextId = 1;
};
