/*
 * Receives one raster image over one TCP connection and passes it to the server row by row. run()
 * waits in short steps, watches the idle limits and feeds each received block to consume(), which
 * collects the header, has headerComplete() check it and open the job, and then cuts the stream
 * into rows for deliverRow(). These helpers return false to end the connection and say why through
 * End. On every way out run() releases the job, closes the socket and sets m_bEnded, which lets
 * the server remove the object.
 */
#include "RipClient.h"

#include "CRipTcpSever.h"
#include "JobSocket.h"
#include "PrnFormat.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace {
constexpr int kPollMs = 50;
constexpr std::size_t kReceiveBytes = 256 * 1024;
} // namespace

RipClient::RipClient(CRipTcpSever *server, int socket, uint64_t id, std::string peer)
    : m_pServer(server), m_socket(socket), m_id(id), m_peer(std::move(peer))
{
}

RipClient::~RipClient()
{
    // The thread uses the members and the socket, so it must be joined before they go. A client
    // whose thread never started has only its socket left to close.
    stop();
    jobnet::closeHard(m_socket);
}

bool RipClient::start()
{
    try {
        m_thread = std::thread(&RipClient::run, this);
    } catch (const std::exception &) {
        // With no thread to set it, the flag is set here, so the object does not count as an
        // active connection.
        m_bEnded = true;
        return false;
    }
    return true;
}

void RipClient::requestStop()
{
    m_bStop = true;
    // run() closes the socket under the same lock. Without it, the descriptor could be closed and
    // its number given to another connection between the test and the shutdown, which would then
    // hit the wrong one.
    std::lock_guard<std::mutex> lock(m_socketLock);
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR); // wakes a waiting thread at once
}

void RipClient::stop()
{
    m_bStop = true;
    // Makes a second call harmless: the server stops each client, and the destructor does so
    // again.
    if (!m_thread.joinable())
        return;
    requestStop();
    m_thread.join();
}

void RipClient::run()
{
    CRipBase::markOwnThread();
    const RipConfig &config = m_pServer->config();
    const RipLimits &limits = config.limits();
    m_buffer.resize(kReceiveBytes);
    // The silence is counted from here until the first bytes arrive, so a peer that connects and
    // sends nothing also runs into headerIdleMs.
    uint64_t lastData = jobnet::monotonicMs();
    End end = End::Stopped;

    while (!m_bStop) {
        const jobnet::Wait w = jobnet::waitReadable(m_socket, kPollMs);
        if (m_bStop)
            break;
        if (w == jobnet::Wait::Error) {
            end = End::Broken;
            break;
        }
        if (w == jobnet::Wait::Timeout) {
            // Pausing does not reset this clock. With the default limits a silent job is paused
            // after 2,000,000 ms and its connection is closed at 3,600,000 ms, 1,600,000 ms later.
            const uint64_t idle = jobnet::monotonicMs() - lastData;
            if (m_jobStarted) {
                // A refused pause is asked again on the next idle pass.
                if (idle >= limits.jobPauseMs && !m_pServer->isPaused())
                    m_pServer->PrintPause(m_id);
                if (idle >= limits.jobIdleCloseMs) {
                    config.log("raster connection from " + m_peer + " closed: no data for "
                               + std::to_string(idle) + " ms during a job");
                    end = End::Broken;
                    break;
                }
            } else if (idle >= limits.headerIdleMs) {
                config.log("raster connection from " + m_peer + " closed: no header within "
                           + std::to_string(idle) + " ms");
                end = End::Refused;
                break;
            }
            continue;
        }
        const ssize_t n = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
        // The socket does not block, so a wakeup without data lands here and is no reason to end
        // the connection.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0) {
            // Closed or reset before the image was complete, or woken by stop().
            end = m_bStop ? End::Stopped : End::Broken;
            break;
        }
        lastData = jobnet::monotonicMs();
        // New data ends a pause, and it does so before the rows in this block are delivered.
        if (m_jobStarted && m_pServer->isPaused())
            m_pServer->PrintContinue(m_id);
        if (!consume(m_buffer.data(), std::size_t(n), &end))
            break;
    }

    // Only a job that was cut short is reported as broken. Complete, refused and stopped
    // connections go straight to PrintEnd().
    if (end == End::Broken && m_pServer->ownsJob(m_id)) {
        config.log("raster job from " + m_peer + " broken off after " + std::to_string(m_nextIndex) + " of "
                   + std::to_string(m_rows) + " rows");
        m_pServer->PrintBroken(m_id);
    }
    // The job is released before the socket closes: a sender that sees its
    // connection end may send the next image at once.
    m_pServer->PrintEnd(m_id);
    m_row.clear();
    m_row.shrink_to_fit();
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        jobnet::closeHard(m_socket);
    }
    // Set last, because the accept thread may destroy this object once it sees the flag; the
    // destructor's join then has almost nothing left to wait for.
    m_bEnded = true;
}

bool RipClient::consume(const char *data, std::size_t size, End *end)
{
    // Blocks end anywhere, so all progress is kept in members between calls. With rows of 1000
    // bytes, a block of 2500 delivers two rows directly and leaves 500 bytes in m_row; the next
    // block first supplies the missing 500.
    while (size > 0) {
        if (m_headerSize == 0 || m_headerGot < m_headerSize) {
            if (m_headerSize == 0) {
                // The signature; a zero signature is skipped.
                const std::size_t take = std::min<std::size_t>(4 - m_headerGot, size);
                std::memcpy(m_header + m_headerGot, data, take);
                m_headerGot += take;
                data += take;
                size -= take;
                if (m_headerGot < 4)
                    return true;
                uint32_t tag;
                std::memcpy(&tag, m_header, 4);
                if (tag == 0) {
                    m_headerGot = 0;
                    continue;
                }
                m_headerSize = prn::headerSize(prn::kindOfTag(tag));
                continue;
            }
            // Takes no more than the header still lacks; what follows in the same block is already
            // row data. The four signature bytes count as part of the header.
            const std::size_t take = std::min(m_headerSize - m_headerGot, size);
            std::memcpy(m_header + m_headerGot, data, take);
            m_headerGot += take;
            data += take;
            size -= take;
            if (m_headerGot == m_headerSize && !headerComplete(end))
                return false;
            continue;
        }
        // Rows: whole rows straight from the receive buffer, split rows through m_row.
        if (m_rowFill == 0 && size >= m_rowBytes) {
            if (!deliverRow(data, end))
                return false;
            data += m_rowBytes;
            size -= m_rowBytes;
            continue;
        }
        const std::size_t take = std::min<std::size_t>(m_rowBytes - m_rowFill, size);
        std::memcpy(m_row.data() + m_rowFill, data, take);
        m_rowFill += take;
        data += take;
        size -= take;
        if (m_rowFill == m_rowBytes) {
            m_rowFill = 0;
            if (!deliverRow(m_row.data(), end))
                return false;
        }
    }
    return true;
}

bool RipClient::headerComplete(End *end)
{
    const RipConfig &config = m_pServer->config();
    TL_PRN_IMAGE_INFO info{};
    const prn::ReadStatus status = prn::parseHeader(m_header, m_headerSize, &info);
    // Kept in 64 bits until it has been compared with maxRowBytes, so the later conversion to
    // unsigned cannot cut it off.
    const uint64_t rowBytes = prn::rowBytes(info);
    std::string fault;
    if (status != prn::ReadStatus::Ok)
        fault = "a header that makes no sense";
    else if (info.nHeight == 0 || rowBytes == 0)
        fault = "a header with zero sizes";
    else if (rowBytes > config.limits().maxRowBytes)
        fault = "rows of " + std::to_string(rowBytes) + " bytes (at most "
                + std::to_string(config.limits().maxRowBytes) + ")";
    if (!fault.empty()) {
        config.log("raster job from " + m_peer + " refused: " + fault);
        *end = End::Refused;
        return false;
    }
    if (!m_pServer->PrintStart(m_header, m_id)) {
        config.log("raster job from " + m_peer + " refused by the host or a job is running");
        *end = End::Refused;
        return false;
    }
    // From here on the two job limits apply to silence instead of headerIdleMs.
    m_jobStarted = true;
    m_rowBytes = unsigned(rowBytes);
    m_rows = info.nHeight;
    try {
        m_row.assign(m_rowBytes, 0);
    } catch (const std::bad_alloc &) {
        config.log("raster job from " + m_peer + ": no memory for a row");
        *end = End::Broken;
        return false;
    }
    return true;
}

bool RipClient::deliverRow(const char *row, End *end)
{
    if (!m_pServer->PrintData(row, m_nextIndex, m_rowBytes, m_id)) {
        m_pServer->PrintStop(m_id);
        *end = End::Refused;
        return false;
    }
    // Rows are numbered from 0 and counted after delivery: with 3 rows the host gets 0, 1 and 2,
    // and the count reaches 3. headerComplete() refuses a height of 0, which this test would never
    // meet. Bytes after the last row are dropped.
    if (++m_nextIndex == m_rows) {
        *end = End::Complete;
        return false;
    }
    return true;
}
