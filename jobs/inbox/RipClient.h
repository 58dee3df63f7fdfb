#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CRipTcpSever;

// One accepted raster connection and its thread: reads one PRN image
// (signature, header, rows) and feeds it to the server's job steps.
class RipClient
{
public:
    RipClient(CRipTcpSever *server, int socket, uint64_t id, std::string peer);
    ~RipClient(); // stops and joins
    RipClient(const RipClient &) = delete;
    RipClient &operator=(const RipClient &) = delete;

    bool start();
    // Asks the thread to leave, wakes it by shutting the socket down, joins it.
    void stop();
    // As stop(), without the join.
    void requestStop();
    bool hasEnded() const { return m_bEnded; }

private:
    enum class End { Complete, Broken, Refused, Stopped };

    void run();
    // Feeds received bytes through the header and row steps; false ends the connection.
    bool consume(const char *data, std::size_t size, End *end);
    bool headerComplete(End *end);
    bool deliverRow(const char *row, End *end);

    CRipTcpSever *m_pServer;
    std::mutex m_socketLock; // the thread closes the socket while stop() may shut it down
    int m_socket;
    const uint64_t m_id;
    const std::string m_peer;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bEnded{false};
    // The receive buffer lives as long as the connection's object, which the
    // server reaps after the thread ended.
    std::vector<char> m_buffer;

    // Stream state.
    uint8_t m_header[84] = {};
    std::size_t m_headerGot = 0;
    std::size_t m_headerSize = 0; // 0 until the signature is known
    bool m_jobStarted = false;
    std::vector<char> m_row;
    std::size_t m_rowFill = 0;
    unsigned m_rowBytes = 0;
    unsigned m_rows = 0;
    unsigned m_nextIndex = 0;
};
