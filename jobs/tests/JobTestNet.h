#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// Loopback helpers of the job receiver and client tests.
namespace jobtest {

// Sends one datagram from a fresh socket (bound to fromAddress) and returns
// the reply's bytes; "<none>" when none came within timeoutMs.
std::string udpAsk(uint16_t port, const std::string &datagram, int timeoutMs = 2000,
                   const char *fromAddress = "127.0.0.1");

// A connected TCP socket to 127.0.0.1:port from fromAddress, or -1.
int tcpConnect(uint16_t port, const char *fromAddress = "127.0.0.1");
bool sendAll(int fd, const std::string &bytes);
// Waits until the peer closes or resets the connection; false on a time-out.
bool waitClosed(int fd, int timeoutMs = 3000);
void closeFd(int &fd);

// Little-endian header bytes: size bytes of zero with 32-bit values at offsets.
std::string header(const char tag[4], std::size_t size, std::initializer_list<std::pair<int, uint32_t>> fields);
std::string qmrxHeader(uint32_t rows, uint32_t planes, uint32_t bytesPerLine);
// rows x rowBytes bytes, each byte depending on its row and position.
std::string rasterRows(uint32_t rows, uint32_t rowBytes);

// Polls pred until it holds; false after timeoutMs.
bool eventually(const std::function<bool()> &pred, int timeoutMs = 5000);

// A flag with a wait, for events raised on library threads.
class Events
{
public:
    void notify();
    // Waits until pred holds (checked on every notify); false after timeoutMs.
    bool waitFor(const std::function<bool()> &pred, int timeoutMs = 3000);
    std::mutex &mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

} // namespace jobtest
