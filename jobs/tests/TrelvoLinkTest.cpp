/*
 * Drives LinkClient over loopback, from plain address matching up to whole file transfers and the
 * exported ti functions. Two kinds of server answer it: the real receiver library with a recording
 * host, and MainProgramServer, a small UDP thread whose replies a test can script. In both cases
 * init() has to find the server by UDP before commands or print() can work, so the fixtures start
 * the server first, copy its ports into the settings and only then call init(). The transfer tests
 * add a bare TCP listener, which lets them decide when, or whether, the sent bytes are read.
 */
#include "InboxHost.h"
#include "JobTestNet.h"
#include "LinkClient.h"
#include "RasterInbox.h"
#include "TestSupport.h"
#include "TrelvoLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace jobtest;

namespace {

// Binds to port 0, since sin_port stays zero, so the system picks a free port; getsockname reads
// it back for the caller. The caller owns the returned descriptor and has to close it.
int boundSocket(int type, uint16_t *port)
{
    int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    // Once listening, the system completes connections by itself, so a test may call print() first
    // and accept() afterwards on the same thread.
    if (type == SOCK_STREAM)
        ::listen(fd, 4);
    *port = ntohs(a.sin_port);
    return fd;
}

// A command server in the main program's manner: words without regard to
// case, trimmed, every reply ending in a zero byte. setAnswer may override a
// reply; replies go out from a second socket while spoof is set.
class MainProgramServer
{
public:
    MainProgramServer()
    {
        // Both sockets and the public port are set before the thread starts, as run() reads them
        // without a lock.
        m_fd = boundSocket(SOCK_DGRAM, &port);
        uint16_t ignored;
        m_other = boundSocket(SOCK_DGRAM, &ignored);
        m_thread = std::thread([this] { run(); });
    }
    ~MainProgramServer()
    {
        // run() sees the flag within one poll timeout of 20 ms. The sockets are closed only after
        // the join, so the loop never touches a closed descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        ::close(m_other);
    }
    uint16_t port = 0;
    // Atomic because a test flips it while run() is reading it.
    std::atomic<bool> spoof{false};
    // Datagrams of an earlier discovery may still be answered meanwhile.
    void setAnswer(std::function<std::string(const std::string &)> answer)
    {
        // run() calls the answer while holding this same lock, so the old function is no longer
        // running once this returns. An answer must not call setAnswer itself, or it would
        // deadlock.
        std::lock_guard<std::mutex> lock(m_answerLock);
        m_answer = std::move(answer);
    }

private:
    void run()
    {
        pollfd p{m_fd, POLLIN, 0};
        while (!m_stop) {
            // The short timeout is what lets the loop look at m_stop when no datagram comes.
            if (::poll(&p, 1, 20) != 1)
                continue;
            char buffer[512];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n <= 0)
                continue;
            std::string word(buffer, std::size_t(n));
            // An all-blank datagram is handled too: npos erases everything here, and on the next
            // line npos + 1 wraps to 0, which erases nothing more.
            word.erase(0, word.find_first_not_of(" \r\n\t"));
            word.erase(word.find_last_not_of(" \r\n\t") + 1);
            std::string lower = word;
            for (char &c : lower)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(m_answerLock);
                // The answer gets the trimmed word in its original case, so a script can tell
                // "Pause" from "pause".
                if (m_answer)
                    reply = m_answer(word);
            }
            if (reply.empty())
                reply = lower == "get ip" ? "Ip add,127.0.0.1" : word + ":ok";
            // The zero byte is part of the datagram: "Stop:ok" leaves as 8 bytes.
            reply.push_back('\0');
            ::sendto(spoof ? m_other : m_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), len);
        }
    }
    std::mutex m_answerLock;
    std::function<std::string(const std::string &)> m_answer;
    int m_fd = -1;
    int m_other = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The waits are short so that tests which expect silence end soon. Tests that keep the default TCP
// port of 1 do not need a transfer to succeed.
LinkSettings loopbackSettings(uint16_t udpPort, uint16_t tcpPort = 1)
{
    LinkSettings s;
    s.broadcastAddress = "127.0.0.1";
    s.udpPort = udpPort;
    s.tcpPort = tcpPort;
    s.discoveryMs = 500;
    s.commandMs = 300;
    return s;
}

// ---- Discovery rules ------------------------------------------------------------

struct MatchCase
{
    // The client's own addresses, in order of preference.
    std::vector<std::string> local;
    std::string reply;
    // The address expected to be chosen; empty when there is no match.
    std::string server;
};

class ServerMatch : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(ServerMatch, LocalOrderFirstOnTheSameNetwork)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(LinkClient::matchServer(c.local, LinkClient::parseAddressList(c.reply)), c.server);
}

INSTANTIATE_TEST_SUITE_P(
    Discovery, ServerMatch,
    ::testing::Values(MatchCase{{"10.0.0.7", "192.168.1.3"}, "Ip add,192.168.1.20,10.0.0.5", "10.0.0.5"},
                      MatchCase{{"192.168.1.3"}, "Ip add,192.168.1.20,192.168.1.21", "192.168.1.20"},
                      MatchCase{{"172.16.0.2"}, "Ip add,192.168.1.20", ""},
                      MatchCase{{"10.0.0.7"}, "Ip add,", ""},
                      MatchCase{{"10.0.0.7"}, "Ip add,,10.0.0.9,", "10.0.0.9"},
                      MatchCase{{std::string(130, '1') + ".5"}, "Ip add," + std::string(130, '1') + ".6", ""}));

// An empty piece between two commas is kept, but nothing is added after a final comma, so "Ip
// add,a," holds one address and "Ip add," none.
TEST(LinkAddressList, EmptyPiecesAndTheEnd)
{
    EXPECT_EQ(LinkClient::parseAddressList("Ip add,a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(LinkClient::parseAddressList("Ip add,a,"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(LinkClient::parseAddressList("Ip add,").empty());
}

// ---- Against the receiver library ---------------------------------------------------

class LinkWithInbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is attached before the receiver starts, and the ports are asked for after it,
        // when the receiver has them.
        attachHost(&host);
        RipLimits limits{};
        RR_SetLimits(&limits);
        ASSERT_TRUE(RR_Start());
        client.settings() = loopbackSettings(uint16_t(RR_GetUdpPort()), uint16_t(RR_GetTcpPort()));
        ASSERT_TRUE(client.init());
    }
    void TearDown() override
    {
        host.holdStop = false; // a failed test must not leave the command thread waiting
        // The client goes first, then the receiver, and the host is unregistered last, before the
        // fixture destroys it.
        client.uninit();
        RR_Stop();
        registerHost(false);
        g_host = nullptr;
    }
    InboxHost host;
    LinkClient client;
    trelvo::test::TempDir dir{"link"};
};

TEST_F(LinkWithInbox, FindsTheServerAndSendsEveryCommand)
{
    EXPECT_EQ(client.server(), "127.0.0.1");
    // Answered from the host's result.
    for (const char *word : {"Continue", "XLeft", "XRight"}) {
        // The same command is sent twice, once with the host agreeing and once refusing, to show
        // that the reply carries the host's result.
        host.notifyResult = true;
        EXPECT_TRUE(client.sendCommand(word)) << word;
        host.notifyResult = false;
        EXPECT_FALSE(client.sendCommand(word)) << word;
    }
    // Answered before the host acts: its result goes to the server's log.
    for (const char *word : {"Stop", "Pause", "Clean"}) {
        // The host refuses, yet the client must still report success.
        host.notifyResult = false;
        EXPECT_TRUE(client.sendCommand(word)) << word;
    }
    host.progress = 45.2;
    EXPECT_DOUBLE_EQ(client.printProgress(), 45.2);
    host.state = 18;
    EXPECT_TRUE(client.printState());
    // Stop and Pause are answered before the host acts, so their counts may lag behind the replies
    // and have to be waited for.
    EXPECT_TRUE(host.events.waitFor([&] { return host.stops == 1 && host.pauses == 1; }));
    EXPECT_EQ(host.count("clean"), 1);
    // Two, because the refused XRight reached the host as well.
    EXPECT_EQ(host.count("xRight"), 2);
}

// A host slower than the client's wait still has its Stop and Clean reported
// as sent: the server answers before the host acts.
TEST_F(LinkWithInbox, AHostSlowerThanTheClientsWaitStillGetsItsCommandsAnswered)
{
    // tiStop and tiClean are these two calls on the library's own client,
    // which waits 3000 ms; this one waits 300 ms.
    host.holdStop = true;
    EXPECT_TRUE(client.sendCommand("Stop")); // answered before the host is called
    // The host is called once and is still stopping.
    EXPECT_TRUE(host.events.waitFor([&] { return std::count(host.calls.begin(), host.calls.end(), "stop") == 1; }));
    host.holdStop = false;
    EXPECT_TRUE(client.sendCommand("Clean"));
    EXPECT_TRUE(host.events.waitFor([&] { return std::count(host.calls.begin(), host.calls.end(), "clean") == 1; }));
}

TEST_F(LinkWithInbox, PrintStreamsTheFileRowByRow)
{
    const std::string rows = rasterRows(50, 3000);
    const std::string path = dir.file("job.prn");
    ASSERT_TRUE(trelvo::test::writeFile(path, qmrxHeader(50, 3, 1000) + rows));

    // Neither failure may leave the client marked as sending, or the real print below would be
    // refused.
    EXPECT_FALSE(client.print(nullptr));
    EXPECT_FALSE(client.print(dir.file("missing.prn").c_str()));
    ASSERT_TRUE(client.print(path.c_str()));
    // print() only starts the transfer, so the arrival of the rows is awaited.
    ASSERT_TRUE(host.events.waitFor([&] { return host.indices.size() == 50; }, 5000));
    std::lock_guard<std::mutex> lock(host.events.mutex());
    EXPECT_EQ(host.rowBytes, rows);
    // Row indices start at zero, so the last of 50 is 49.
    EXPECT_EQ(host.indices.back(), 49u);
    EXPECT_EQ(host.stops, 0);
}

// ---- Against the main program's form of the protocol -----------------------------------

TEST(LinkWithMainProgram, AcceptsZeroEndedRepliesAndComparesCaseSensitively)
{
    MainProgramServer server;
    server.setAnswer([](const std::string &word) -> std::string {
        if (word == "Pause")
            return "pause:ok"; // another case is another reply
        if (word == "Clean")
            return "Clean:err";
        if (word == "Progress")
            return "Progress:45.20";
        if (word == "State")
            return "State:0x1a";
        // Falls back to the default reply, which discovery and Stop rely on in this test.
        return "";
    });
    LinkClient client;
    client.settings() = loopbackSettings(server.port);
    ASSERT_TRUE(client.init());
    EXPECT_EQ(client.server(), "127.0.0.1");
    // The default reply "Stop:ok" arrives with a zero byte at its end, which must not spoil the
    // comparison.
    EXPECT_TRUE(client.sendCommand("Stop"));
    EXPECT_FALSE(client.sendCommand("Pause"));
    EXPECT_FALSE(client.sendCommand("Clean"));
    EXPECT_DOUBLE_EQ(client.printProgress(), 45.2);
    EXPECT_TRUE(client.printState());

    // This reply has neither the Progress nor the State prefix, so the calls fall back to 0.0 and
    // false. It answers discovery too, so init() could not succeed from here on.
    server.setAnswer([](const std::string &) -> std::string { return "Busy"; });
    EXPECT_DOUBLE_EQ(client.printProgress(), 0.0);
    EXPECT_FALSE(client.printState());
}

TEST(LinkWithMainProgram, RepliesFromAnyOtherSenderAreIgnored)
{
    MainProgramServer server;
    LinkClient client;
    client.settings() = loopbackSettings(server.port);
    // The first init() runs without spoofing, so that the command below has a known server to be
    // sent to.
    ASSERT_TRUE(client.init());
    // Replies now have the right text and the right address but come from another port, so
    // comparing the address alone would not be enough to reject them.
    server.spoof = true;
    EXPECT_FALSE(client.sendCommand("Stop"));
    EXPECT_FALSE(client.init());

    // A discovery reply that names another host than its sender.
    server.spoof = false;
    server.setAnswer([](const std::string &w) -> std::string { return w == "Get Ip" ? "Ip add,127.0.0.9" : ""; });
    EXPECT_FALSE(client.init());
}

TEST(LinkWithoutServer, EverythingFailsQuietly)
{
    uint16_t port = 0;
    // The port is bound so that datagrams are swallowed; a closed port could be reported back at
    // once as unreachable, and the waits would not be tested.
    int silent = boundSocket(SOCK_DGRAM, &port); // receives, never answers
    LinkClient client;
    client.settings() = loopbackSettings(port);
    EXPECT_FALSE(client.init());
    EXPECT_FALSE(client.sendCommand("Stop"));
    EXPECT_DOUBLE_EQ(client.printProgress(), 0.0);
    trelvo::test::TempDir dir("link");
    // The file exists, so the print below cannot fail merely for want of it.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("a.prn"), "x"));
    EXPECT_FALSE(client.print(dir.file("a.prn").c_str()));
    ::close(silent);
}

// ---- File transfer against a raw socket -----------------------------------------

class LinkTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The UDP side answers discovery while files go to the test's own listener. Both ports
        // must be in the settings before init().
        client.settings() = loopbackSettings(server.port);
        listener = boundSocket(SOCK_STREAM, &tcpPort);
        client.settings().tcpPort = tcpPort;
        ASSERT_TRUE(client.init());
    }
    void TearDown() override
    {
        client.uninit();
        closeFd(listener);
    }
    MainProgramServer server;
    LinkClient client;
    int listener = -1;
    uint16_t tcpPort = 0;
    trelvo::test::TempDir dir{"link"};
};

TEST_F(LinkTransfer, EmptyFileConnectsAndClosesWithoutData)
{
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("empty.prn"), ""));
    ASSERT_TRUE(client.print(dir.file("empty.prn").c_str()));
    int fd = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    char byte;
    // Zero from recv means an orderly close with no byte before it.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0);
    closeFd(fd);
}

TEST_F(LinkTransfer, UninitWaitsForTheSenderToStop)
{
    // More than the socket buffers hold, to a peer that never reads.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("big.prn"), std::string(48 << 20, 'x')));
    ASSERT_TRUE(client.print(dir.file("big.prn").c_str()));
    // The first transfer is still blocked on full buffers, so the second is refused.
    EXPECT_FALSE(client.print(dir.file("big.prn").c_str())); // one transfer at a time
    EXPECT_TRUE(client.isSending());
    // The false is the expected result, as it is for tiUninit below; what counts is that sending
    // is over when the call returns.
    EXPECT_FALSE(client.uninit());
    EXPECT_FALSE(client.isSending());
}

TEST_F(LinkTransfer, StalledChunkEndsTheTransfer)
{
    // Shortens the time one chunk may stall, so the sender gives up soon on a listener that reads
    // nothing.
    client.settings().chunkMs = 100;
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("big.prn"), std::string(48 << 20, 'x')));
    ASSERT_TRUE(client.print(dir.file("big.prn").c_str()));
    EXPECT_TRUE(eventually([&] { return !client.isSending(); }));
    // The server sees a reset, never a seemingly whole file.
    int fd = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    std::string got;
    char buffer[1 << 16];
    ssize_t n;
    // Takes whatever had already got through, until the connection ends one way or the other.
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        got.append(buffer, std::size_t(n));
    // A negative result is the reset. Zero would be an ordinary close, which a receiver takes for
    // the end of a complete file.
    EXPECT_LT(n, 0);
    // The whole file would be 48 << 20 = 50331648 bytes.
    EXPECT_LT(got.size(), std::size_t(48 << 20));
    closeFd(fd);
}

TEST_F(LinkTransfer, RefusedConnectionFailsThePrint)
{
    // Discovery was done in SetUp, so only the TCP connection can fail here.
    closeFd(listener);
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("a.prn"), "x"));
    EXPECT_FALSE(client.print(dir.file("a.prn").c_str()));
    EXPECT_FALSE(client.isSending());
}

// ---- The exports -----------------------------------------------------------------------

TEST(LinkExports, InitCommandsAndUninit)
{
    MainProgramServer server;
    // A text that is no address and a port of 0 are both turned down; the good values that follow
    // must still be accepted.
    EXPECT_FALSE(tiSetBroadcastAddress("nowhere"));
    EXPECT_FALSE(tiSetPorts(0, 9100));
    ASSERT_TRUE(tiSetBroadcastAddress("127.0.0.1"));
    // Nothing has to listen on the TCP port, as the only print in this test passes null.
    ASSERT_TRUE(tiSetPorts(server.port, 9100));
    ASSERT_TRUE(tiInit());
    EXPECT_TRUE(tiXLeft());
    EXPECT_TRUE(tiContinue());
    EXPECT_FALSE(tiPrint(nullptr));
    EXPECT_FALSE(tiUninit());
}

} // namespace
