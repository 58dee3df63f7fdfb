/*
 * Finds a print server by UDP broadcast, exchanges command words with it over UDP and streams
 * files to it over TCP from a background thread. init() comes first: it finds serverAddress, which
 * commands and transfers both use, and opens commandSocket. A command blocks its caller until the
 * reply or the time limit. A transfer runs on m_sender and shares the atomics stopFlag,
 * senderState and streamSocket with the caller's side; a new one may start only when senderState
 * is 0 and stopFlag is true.
 */
#include "LinkClient.h"

#include "JobSocket.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 0x100000;
constexpr int kSocketBufferBytes = 0x200000;
constexpr std::size_t kLongestAddressText = 127;
constexpr char kIpReply[] = "Ip add,";

// The caller must look at ok before using the result: when the text is no address, sin_addr stays
// 0.0.0.0.
sockaddr_in endpoint(const std::string &address, uint16_t port, bool *ok)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    *ok = jobnet::parseIpv4(address, &a.sin_addr);
    return a;
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The text of a reply: up to its first zero byte or its end.
std::string replyText(const char *data, ssize_t size)
{
    return std::string(data, strnlen(data, std::size_t(size)));
}

std::string networkOf(const std::string &address)
{
    const auto dot = address.rfind('.');
    return dot == std::string::npos ? address : address.substr(0, dot);
}

} // namespace

LinkClient::LinkClient() = default;

LinkClient::~LinkClient()
{
    // The thread must be joined before m_sender is destroyed, since destroying a joinable
    // std::thread terminates the process.
    uninit();
}

bool LinkClient::init()
{
    // A repeated init() starts afresh. If discovery then fails, commandSocket stays -1 and
    // exchange() refuses every command.
    jobnet::closeSocket(commandSocket);
    collectLocalAddresses(); // discovery goes on whatever this finds
    if (!discoverServer())
        return false;
    commandSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return commandSocket >= 0;
}

bool LinkClient::uninit()
{
    jobnet::closeSocket(commandSocket);
    // The sender looks at stopFlag between its short waits, so the join below ends soon after
    // this. A transfer stopped midway is reset, not closed normally.
    if (senderState != 0)
        stopFlag = true;
    if (m_sender.joinable())
        m_sender.join();
    return false;
}

bool LinkClient::collectLocalAddresses()
{
    // Loopback addresses are included but come last, so matchServer() tries the real networks
    // first.
    localAddresses = jobnet::localIpv4Addresses(true);
    return !localAddresses.empty();
}

std::vector<std::string> LinkClient::parseAddressList(const std::string &reply)
{
    std::vector<std::string> list;
    const auto comma = reply.find(',');
    if (comma == std::string::npos)
        return list;
    std::size_t at = comma + 1;
    while (at < reply.size()) {
        const auto next = reply.find(',', at);
        list.push_back(reply.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return list;
}

std::string LinkClient::matchServer(const std::vector<std::string> &local, const std::vector<std::string> &server)
{
    for (const std::string &mine : local) {
        if (mine.size() > kLongestAddressText)
            continue;
        for (const std::string &theirs : server)
            if (theirs.size() <= kLongestAddressText && networkOf(mine) == networkOf(theirs))
                return theirs;
    }
    return {};
}

// Compares address and port in network byte order, as both sides hold them. The server's endpoint
// is built anew on each call, so a changed udpPort counts at once.
bool LinkClient::fromServer(const void *address) const
{
    const auto *from = static_cast<const sockaddr_in *>(address);
    bool ok = false;
    const sockaddr_in server = endpoint(serverAddress, m_settings.udpPort, &ok);
    return ok && from->sin_addr.s_addr == server.sin_addr.s_addr && from->sin_port == server.sin_port;
}

bool LinkClient::discoverServer()
{
    bool ok = false;
    const sockaddr_in target = endpoint(m_settings.broadcastAddress, m_settings.udpPort, &ok);
    int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (!ok || sock < 0) {
        jobnet::closeSocket(sock);
        return false;
    }
    const int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    std::vector<std::string> servers;
    bool found = false;
    const uint64_t start = jobnet::monotonicMs();
    // The question is repeated about every 20 ms until a fitting reply arrives, since a datagram
    // may be lost. The time limit is tested once per round.
    while (!found && jobnet::monotonicMs() - start < m_settings.discoveryMs) {
        if (::sendto(sock, "Get Ip", 6, 0, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 6) {
            pause(10);
            continue;
        }
        if (jobnet::waitReadable(sock, 20) != jobnet::Wait::Ready)
            continue;
        char buffer[512] = {};
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(sock, buffer, sizeof buffer - 1, 0, reinterpret_cast<sockaddr *>(&from), &len);
        // The reply must come from the port that was asked; its address cannot be compared with
        // the target, which is normally a broadcast address.
        if (n <= 0 || from.sin_port != target.sin_port)
            continue;
        const std::string text = replyText(buffer, n);
        if (text.find(kIpReply) == std::string::npos)
            continue;
        // A reply speaks only for its own sender: it must list the address it came from.
        servers = parseAddressList(text);
        const std::string sender = jobnet::formatIpv4(from.sin_addr);
        for (const std::string &s : servers)
            found = found || s == sender;
    }
    jobnet::closeSocket(sock);
    // The earlier server is forgotten even when this search fails, so commands and transfers are
    // refused until a later init() finds one.
    serverAddress.clear();
    if (!found)
        return false;
    // This may be another address than the one that replied: the server lists all its addresses,
    // and the one on a network shared with this PC is taken. Without such a network discovery
    // fails.
    serverAddress = matchServer(localAddresses, servers);
    return !serverAddress.empty();
}

bool LinkClient::exchange(const std::string &word, std::string *reply)
{
    bool ok = false;
    const sockaddr_in server = endpoint(serverAddress, m_settings.udpPort, &ok);
    if (!ok || commandSocket < 0)
        return false;
    char buffer[256];
    // A late reply to an earlier command is not this command's reply.
    while (::recv(commandSocket, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
    }

    // Sending and waiting each have their own commandMs, so with the default of 3000 a call can
    // take about 6 seconds in the worst case.
    const uint64_t start = jobnet::monotonicMs();
    while (::sendto(commandSocket, word.data(), word.size(), 0, reinterpret_cast<const sockaddr *>(&server),
                    sizeof server)
           != ssize_t(word.size())) {
        if (jobnet::monotonicMs() - start >= m_settings.commandMs)
            return false;
        pause(10);
    }

    const uint64_t sent = jobnet::monotonicMs();
    for (;;) {
        // The remaining time is worked out anew in each round, so datagrams from other senders
        // cannot prolong the wait. It is above zero here, as poll would take a negative time as no
        // limit.
        const uint64_t waited = jobnet::monotonicMs() - sent;
        if (waited >= m_settings.commandMs)
            return false;
        if (jobnet::waitReadable(commandSocket, int(m_settings.commandMs - waited)) != jobnet::Wait::Ready)
            continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        std::memset(buffer, 0, sizeof buffer);
        const ssize_t n =
            ::recvfrom(commandSocket, buffer, sizeof buffer - 1, 0, reinterpret_cast<sockaddr *>(&from), &len);
        // Only the server's own replies count; empty ones are ignored.
        if (n > 0 && fromServer(&from)) {
            *reply = replyText(buffer, n);
            return true;
        }
    }
}

bool LinkClient::sendCommand(const std::string &word, double *number)
{
    std::string reply;
    if (!exchange(word, &reply))
        return false; // a number slot keeps its value
    if (number && word == "Progress") {
        const auto at = reply.find("Progress:");
        if (at != std::string::npos) {
            // 9 is the length of "Progress:", so "Progress:42.5" is read from the "4".
            // std::from_chars expects a dot whatever the locale. A text that is no number gives
            // 0.0 and still counts as an answer.
            const char *first = reply.c_str() + at + 9;
            double value = 0.0;
            if (std::from_chars(first, reply.c_str() + reply.size(), value).ec != std::errc())
                value = 0.0;
            *number = value;
            return true;
        }
    }
    return reply == word + ":ok";
}

double LinkClient::printProgress()
{
    // Without an answer the slot keeps this value, so 0.0 means either no progress or no reply.
    double progress = 0.0;
    sendCommand("Progress", &progress);
    return progress;
}

bool LinkClient::printState()
{
    // The state comes back as "State:0x" and hexadecimal digits, never ":ok";
    // true says that the server answered with its state.
    std::string reply;
    // The prefix has 8 characters; a reply of that size has no digits and is refused.
    if (!exchange("State", &reply) || reply.compare(0, 8, "State:0x") != 0 || reply.size() == 8)
        return false;
    return reply.find_first_not_of("0123456789abcdefABCDEF", 8) == std::string::npos;
}

bool LinkClient::print(const char *path)
{
    return path && startFileTransfer(path);
}

bool LinkClient::startFileTransfer(const char *path)
{
    // The thread clears senderState first and sets stopFlag as its very last step, so both
    // conditions hold only once it has nothing left to do.
    if (!stopFlag || senderState != 0)
        return false; // a transfer runs
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || serverAddress.empty())
        return false;
    bool ok = false;
    const sockaddr_in server = endpoint(serverAddress, m_settings.tcpPort, &ok);
    if (!ok)
        return false;
    if (m_sender.joinable())
        m_sender.join(); // the last transfer's thread has finished its end steps
    // The thread reads filePath without a lock, so it is changed only here, after the join and
    // before the next thread starts.
    filePath = path;

    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return false;
    setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &kSocketBufferBytes, sizeof kSocketBufferBytes);
    // Lets connect() be limited to connectMs below. The socket stays non-blocking for the sender,
    // whose send() then takes what fits and returns.
    jobnet::setNonBlocking(sock, true);
    if (::connect(sock, reinterpret_cast<const sockaddr *>(&server), sizeof server) != 0) {
        // EINPROGRESS is the normal start of a non-blocking connect. Becoming writable only says
        // that the attempt has ended; SO_ERROR tells whether it succeeded.
        int error = errno;
        socklen_t len = sizeof error;
        if (error != EINPROGRESS
            || jobnet::waitWritable(sock, int(m_settings.connectMs)) != jobnet::Wait::Ready
            || getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            jobnet::closeSocket(sock);
            return false; // refused, or not made within the time
        }
    }
    streamSocket = sock;
    // These are set before the thread starts: a short file could be finished before a later store,
    // which would then leave the client looking busy. With stopFlag still true the thread would
    // send nothing.
    senderState = 1;
    stopFlag = false;
    try {
        m_sender = std::thread(&LinkClient::fileSenderThread, this);
    } catch (const std::exception &) {
        // No thread exists to do the end steps, so they are done here and the next print() can
        // start.
        jobnet::closeSocket(sock);
        streamSocket = -1;
        senderState = 0;
        stopFlag = true;
        return false;
    }
    return true;
}

void LinkClient::fileSenderThread()
{
    // From here the thread owns the socket and is the one to close it.
    int sock = streamSocket;
    bool complete = false;
    const int file = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (file >= 0 && ::fstat(file, &st) == 0) {
        // The size is fixed at this point, so bytes appended to the file later are not sent.
        const uint64_t size = uint64_t(st.st_size); // 64-bit: files of 4 GiB and more go whole
        std::vector<char> chunk(kChunkBytes);
        uint64_t sent = 0;
        bool failed = false;
        while (sent < size && !stopFlag && !failed) {
            // A file of 2621440 bytes goes as two chunks of 1048576 and one of 524288.
            const std::size_t want = std::size_t(std::min<uint64_t>(kChunkBytes, size - sent));
            std::size_t got = 0;
            // read() may return less than asked for, so the chunk is filled in a loop; an
            // interrupted call is repeated.
            while (got < want) {
                const ssize_t n = ::read(file, chunk.data() + got, want - got);
                if (n <= 0 && !(n < 0 && errno == EINTR))
                    break;
                got += n > 0 ? std::size_t(n) : 0;
            }
            if (got < want) {
                failed = true; // the file shrank or cannot be read
                break;
            }
            // The limit runs per chunk, from the end of its reading, so a long file may take any
            // time as long as each chunk gets out within chunkMs.
            const uint64_t readAt = jobnet::monotonicMs();
            std::size_t offset = 0;
            while (offset < got && !stopFlag) {
                if (jobnet::monotonicMs() - readAt >= m_settings.chunkMs) {
                    failed = true; // no progress: end rather than skip bytes
                    break;
                }
                // The short wait lets the loop notice stopFlag about every 50 ms while the server
                // takes no data.
                const jobnet::Wait w = jobnet::waitWritable(sock, 50);
                if (w == jobnet::Wait::Error) {
                    failed = true;
                    break;
                }
                if (w == jobnet::Wait::Timeout)
                    continue;
                // MSG_NOSIGNAL turns a closed connection into an error code; without it SIGPIPE
                // could end the host process.
                const ssize_t n = ::send(sock, chunk.data() + offset, got - offset, MSG_NOSIGNAL);
                if (n > 0) {
                    offset += std::size_t(n);
                    sent += uint64_t(n);
                } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    failed = true; // the server closed the connection
                    break;
                }
            }
        }
        // False after a stop or a failure. An empty file skips the loop and counts as complete, 0
        // being equal to 0.
        complete = sent == size;
    }
    if (file >= 0)
        ::close(file);
    // A cut-off transfer is reset, so the server cannot take it for a whole file.
    if (complete)
        jobnet::closeSocket(sock);
    else
        jobnet::closeHard(sock);
    // The order matters: stopFlag comes last because startFileTransfer() takes it as the sign that
    // the end steps are done.
    streamSocket = -1;
    senderState = 0;
    stopFlag = true;
}
