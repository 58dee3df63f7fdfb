/*
 * Drives the receiver through real loopback sockets and checks both what comes back on the wire
 * and what its callbacks recorded in an InboxHost. Commands go out as datagrams whose replies are
 * compared byte for byte; print images go over TCP as a header followed by rows. Callbacks run on
 * the library's threads, so a test waits on the host's events first and then reads the records
 * under their mutex. The receiver's settings are library-wide, so the fixture attaches a host and
 * starts the servers before a test, then stops them and detaches the host after it.
 */
#include "InboxHost.h"
#include "JobTestNet.h"
#include "RasterInbox.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

using namespace jobtest;

namespace {

// Gives each test a fresh host, a temporary print file folder and a running receiver. The receiver
// is reached through free functions and g_host, so two such fixtures cannot be in use at the same
// time in one process.
class RasterInboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callbacks are registered before the start because a running receiver goes on with
        // those it was started with.
        attachHost(&host);
        RR_SetPrintFileFolder(folder.path().c_str());
        restart();
    }
    void TearDown() override
    {
        host.holdRows = false; // a failed test must not leave a connection waiting
        host.holdStop = false;
        host.holdStart = false;
        // The servers are stopped while the callbacks and g_host are still in place, since a
        // callback may run until then. Clearing g_host first would leave such a call without a
        // host.
        RR_Stop();
        registerHost(false);
        RR_SetPrintFileFolder(nullptr);
        g_host = nullptr;
    }
    // Restarts with the test's short limits, changed by adjust.
    void restart(const std::function<void(RipLimits &)> &adjust = {})
    {
        // Value-initialised, so a limit not set here, such as maxConnections, is passed as 0
        // unless adjust changes it.
        RipLimits limits{};
        limits.headerIdleMs = 10000;
        // About 2.8 hours, and the close limit below about 5.6: no test gets there by waiting, so
        // a pause or an idle close happens only where adjust shortens the time.
        limits.jobPauseMs = 10000000;
        limits.jobIdleCloseMs = 20000000;
        if (adjust)
            adjust(limits);
        RR_SetLimits(&limits);
        // A failed ASSERT returns from restart but not from the test that called it; the test is
        // marked as failed and runs on.
        ASSERT_TRUE(RR_Start());
        // The system picks the ports, so they may differ after each start and have to be read
        // again. A test that calls RR_Start itself has to do this too.
        tcpPort = uint16_t(RR_GetTcpPort());
        udpPort = uint16_t(RR_GetUdpPort());
        ASSERT_NE(tcpPort, 0);
        ASSERT_NE(udpPort, 0);
    }
    std::string ask(const std::string &command) { return udpAsk(udpPort, command); }
    bool waitRows(std::size_t n)
    {
        // Counts the rows since the host was made, over all connections: after one image of three
        // rows, a second one is awaited with n = 6. waitFor locks the events' mutex, so the caller
        // must not hold it.
        return host.events.waitFor([&] { return host.indices.size() >= n; });
    }

    InboxHost host;
    trelvo::test::TempDir folder{"inbox"};
    uint16_t tcpPort = 0;
    uint16_t udpPort = 0;
};

// Most replies carry a terminating zero that counts as part of the datagram: z("XLeft:ok") is 9
// bytes long.
std::string z(const std::string &text)
{
    return text + std::string(1, '\0');
}

// The reply of a command answered before the host acts: the text and ":ok"
// in a datagram of 256 bytes.
std::string first(const std::string &text)
{
    std::string reply = text + ":ok";
    reply.resize(256, '\0');
    return reply;
}

// ---- Commands -------------------------------------------------------------

struct CommandCase
{
    const char *name;
    std::string command;
    // Sets the results the host gives before the command is sent; empty leaves them at their
    // defaults.
    std::function<void(InboxHost &)> setup;
    std::string reply; // the whole datagram
    std::string call;  // what reached the host, "" for nothing
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the raw
// bytes of the struct. It has to stay in the same namespace as CommandCase.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandTable : public RasterInboxTest, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandTable, AnswersAsTheHostActed)
{
    const CommandCase &c = GetParam();
    // Calling an empty std::function throws, and many of the cases have no setup.
    if (c.setup)
        c.setup(host);
    EXPECT_EQ(ask(c.command), c.reply);
    // A command answered first reaches the host after its reply.
    if (!c.call.empty()) {
        EXPECT_TRUE(host.events.waitFor([&] { return !host.calls.empty(); }));
    }
    // Locked after the wait above, because waitFor takes the same non-recursive mutex. The
    // comparison is with the whole list, so a command that reached the host twice would fail as
    // well.
    std::lock_guard<std::mutex> lock(host.events.mutex());
    if (c.call.empty())
        EXPECT_TRUE(host.calls.empty()) << host.calls.front();
    else
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call});
}

auto failing = [](InboxHost &h) { h.notifyResult = false; };

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. Some cases hold a conversion: state 18 is reported as 0x12, "Out 0301" reaches the
// host as 3 and 1, and error code 4294967295 is printed as the signed -1. "Get Ip" is answered by
// the receiver without a closing zero, while "Get Ip " with a blank goes to the host.
// ShortEndsAtZero passes its length of 12, as the string would otherwise end at the inner zero.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTable,
    ::testing::Values(
        CommandCase{"XLeft", "XLeft", {}, z("XLeft:ok"), "xLeft"},
        CommandCase{"XLeftRefused", "XLeft", failing, z("XLeft:err"), "xLeft"},
        CommandCase{"XRight", "XRight", {}, z("XRight:ok"), "xRight"},
        CommandCase{"YFront", "YFront", {}, z("YFront:ok"), "yFront"},
        CommandCase{"YBack", "YBack", failing, z("YBack:err"), "yBack"},
        CommandCase{"ZUp", "ZUp", {}, z("ZUp:ok"), "zUp"},
        CommandCase{"ZDown", "ZDown", {}, z("ZDown:ok"), "zDown"},
        CommandCase{"UFront", "UFront", {}, z("UFront:ok"), "uFront"},
        CommandCase{"UBack", "UBack", {}, z("UBack:ok"), "uBack"},
        CommandCase{"XReset", "XReset", {}, z("XReset:ok"), "xReset"},
        CommandCase{"ZReset", "ZReset", {}, z("ZReset:ok"), "zReset"},
        CommandCase{"YReset", "YReset", {}, z("YReset:ok"), "yReset"},
        CommandCase{"IsOnOff", "IsOnOff", {}, z("IsOnOff:1"), "connectState"},
        CommandCase{"IsOnOffOff", "IsOnOff", failing, z("IsOnOff:0"), "connectState"},
        CommandCase{"Position", "GegXRasterPos", [](InboxHost &h) { h.position = 12.5; }, z("GegXRasterPos12.50mm"), ""},
        CommandCase{"NegativePosition", "GegXRasterPos", [](InboxHost &h) { h.position = -1; },
                    z("GegXRasterPosERR"), ""},
        CommandCase{"PrintParaAlwaysOk", "SetPrintPara pass=4", [](InboxHost &h) { h.textResult = false; },
                    z("SetPrintPara pass=4:ok"), "printPara:SetPrintPara pass=4"},
        CommandCase{"RipPara", "SetRipPara dpi=720", {}, z("SetRipPara dpi=720:ok"), "ripPara:SetRipPara dpi=720"},
        CommandCase{"PrintStartContained", "SetPrintStart 1", {}, z("SetPrintStart 1:ok"),
                    "cmdPrintStart:SetPrintStart 1"},
        CommandCase{"PrintStartRefused", "PrintStart", [](InboxHost &h) { h.textResult = false; }, z("PrintStart:no"),
                    "cmdPrintStart:PrintStart"},
        // Answered before the host acts, whatever it does.
        CommandCase{"Clean", "Clean", {}, first("Clean"), "clean"},
        CommandCase{"CleanRefused", "Clean", failing, first("Clean"), "clean"},
        CommandCase{"Pause", "Pause", failing, first("Pause"), "pause"},
        CommandCase{"Stop", "Stop", {}, first("Stop"), "stop"},
        CommandCase{"StopRefused", "Stop", failing, first("Stop"), "stop"},
        // Answered after the host has acted, from its result.
        CommandCase{"Continue", "Continue", {}, z("Continue:ok"), "continue"},
        CommandCase{"ContinueRefused", "Continue", failing, z("Continue:err"), "continue"},
        CommandCase{"Progress", "Progress", [](InboxHost &h) { h.progress = 50; }, z("Progress:50.00"), ""},
        CommandCase{"State", "State", [](InboxHost &h) { h.state = 18; }, z("State:0x12"), ""},
        CommandCase{"GetWithTrailingBlank", "Get Ip ", [](InboxHost &h) { h.queryAnswer = ":x=1"; },
                    z("Get Ip :x=1"), "motoState:Get Ip "},
        CommandCase{"GetRefused", "GetPos X", [](InboxHost &h) { h.queryResult = false; }, z("GetPos X:err"),
                    "motoState:GetPos X"},
        CommandCase{"Task", "Task 3", [](InboxHost &h) { h.queryAnswer = ":done"; }, z("Task 3:done"),
                    "taskState:Task 3"},
        CommandCase{"MotoMove", "Set X 10", {}, z("Set X 10:ok"), "motoMove:Set X 10"},
        CommandCase{"MotoPos", "SetPos 5", {}, z("SetPos 5:ok"), "motoPos:SetPos 5"},
        CommandCase{"In", "In", [](InboxHost &h) { h.ioValue = 255; }, z("In:0xff"), "ioIn:0,0"},
        CommandCase{"InSignal", "InSignal", [](InboxHost &h) { h.ioValue = 16; }, z("InSignal:0x10"),
                    "ioInSignal:0,0"},
        CommandCase{"Out", "Out 0301", {}, z("Out 0301:ok"), "ioOut:3,1"},
        CommandCase{"OutWithoutDigits", "Out ", {}, z("Out :ok"), "ioOut:0,0"},
        CommandCase{"ErrorCode", "ShowErrorCode", [](InboxHost &h) { h.errorCode = 4294967295u; },
                    z("ShowErrorCode:-1"), ""},
        CommandCase{"NotTrimmed", "XLeft\n", {}, z("XLeft\n:ok"), "analysis:XLeft\n"},
        CommandCase{"Unknown", "MOTO", [](InboxHost &h) { h.textResult = false; }, z("MOTO:error"), "analysis:MOTO"},
        CommandCase{"CaseSensitive", "xleft", {}, z("xleft:ok"), "analysis:xleft"},
        CommandCase{"GetIp", "Get Ip", {}, "Ip add,127.0.0.1", ""},
        CommandCase{"NoPrintFilePath", "SetPrintFile", {}, z("SetPrintFile:err"), ""},
        CommandCase{"PrintFileDriveForm", "SetPrintFile C:/jobs/a.prn", {}, z("SetPrintFile C:/jobs/a.prn:err"), ""},
        CommandCase{"PrintFileOutside", "SetPrintFile /etc/hostname", {}, z("SetPrintFile /etc/hostname:err"), ""},
        CommandCase{"ShortEndsAtZero", std::string("Stop\0garbage", 12), {}, first("Stop"), "stop"}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

// The host's own result of a command answered first goes to the log; the
// reply leaves before a slow host has finished.
TEST_F(RasterInboxTest, CommandsAnsweredFirstLogTheHostsResult)
{
    host.holdStop = true;
    EXPECT_EQ(ask("Stop"), first("Stop"));
    EXPECT_FALSE(host.logged("command Stop"));
    // Called with the events' lock held.
    const auto logHas = [this](const std::string &part) {
        // Searches the list directly and takes no lock: waitFor runs its condition with the mutex
        // already locked, and a second lock by the same thread would be undefined.
        return std::any_of(host.logs.begin(), host.logs.end(),
                           [&](const std::string &line) { return line.find(part) != std::string::npos; });
    };
    host.holdStop = false;
    EXPECT_TRUE(host.events.waitFor([&] { return logHas("command Stop done by the host"); }));
    // Changed after the line for Stop has been seen, so that the refusal can apply to Clean alone.
    host.notifyResult = false;
    EXPECT_EQ(ask("Clean"), first("Clean"));
    EXPECT_TRUE(host.events.waitFor([&] { return logHas("command Clean refused by the host"); }));
}

TEST_F(RasterInboxTest, UnregisteredCallbacksGiveTheTablesSuffix)
{
    // Unregistering has no effect on servers already running, hence the restart.
    registerHost(false);
    restart();
    // With no callback there is nothing to run after the reply, so even Clean answers in the short
    // form with ":err" and not in the 256-byte form. The text commands for parameters, print start
    // and unknown input end in ":no".
    const std::pair<std::string, std::string> cases[] = {
        {"XLeft", z("XLeft:err")},       {"Clean", z("Clean:err")},
        {"Progress", z("Progress:err")}, {"SetPrintPara a", z("SetPrintPara a:no")},
        {"PrintStart", z("PrintStart:no")}, {"MOTO", z("MOTO:no")},
        {"GetPos", z("GetPos:err")},     {"SetPrintFile /x", z("SetPrintFile /x:err")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ask(c.first), c.second) << c.first;
}

TEST_F(RasterInboxTest, PrintFileOnlyInsideTheFolder)
{
    trelvo::test::TempDir outside("outside");
    // The folder's last path component, used below for a path that climbs out of the inbox folder
    // and down into this one.
    const std::string outsideName = outside.path().substr(outside.path().rfind('/') + 1);
    ASSERT_TRUE(trelvo::test::writeFile(folder.file("jobs/a.prn"), "x"));
    ASSERT_TRUE(trelvo::test::writeFile(outside.file("o.prn"), "x"));
    const std::string inside = folder.file("jobs/a.prn");
    // The spelling tells who answered: "Ok" and "Err" follow the host's result, while a lower-case
    // "err" means that the receiver refused the path itself.
    EXPECT_EQ(ask("SetPrintFile " + inside), z("SetPrintFile " + inside + ":Ok"));
    EXPECT_EQ(host.count("printFile:" + inside), 1);

    host.textResult = false;
    EXPECT_EQ(ask("SetPrintFile " + inside), z("SetPrintFile " + inside + ":Err"));

    // Out through "..", "..", even back in, a missing file, a folder, a link out of it.
    ASSERT_EQ(::symlink(outside.file("o.prn").c_str(), folder.file("link.prn").c_str()), 0);
    for (const std::string &path : {folder.file("jobs/../../" + outsideName + "/o.prn"),
                                    folder.file("jobs/../jobs/a.prn"), outside.file("o.prn"),
                                    folder.file("missing.prn"), folder.file("jobs"), folder.file("link.prn")})
        EXPECT_EQ(ask("SetPrintFile " + path), z("SetPrintFile " + path + ":err")) << path;
    // One call for the accepted request and one for the request the host refused; the refused
    // paths added none.
    EXPECT_EQ(host.count("printFile:" + inside), 2);
    EXPECT_TRUE(host.logged("print file refused"));
}

TEST_F(RasterInboxTest, OverlongDatagramGetsNoReply)
{
    // One byte over the longest command. The wait is cut to 300 ms because here silence is the
    // expected result.
    EXPECT_EQ(udpAsk(udpPort, std::string(257, 'A'), 300), "<none>");
    const std::string full(256, 'B');
    // The longest command still gets its whole text back, so this reply is 256 + 3 + 1 = 260
    // bytes.
    EXPECT_EQ(ask(full), z(full + ":ok"));
}

// ---- Raster stream ----------------------------------------------------------

TEST_F(RasterInboxTest, RowsReachTheHostByteForByte)
{
    // Three rows of two planes with 100 bytes each, so a whole row is 200 bytes and the stream is
    // 64 + 600 = 664.
    const std::string head = qmrxHeader(3, 2, 100);
    const std::string rows = rasterRows(3, 200);
    int fd = tcpConnect(tcpPort);
    ASSERT_GE(fd, 0);
    // In small pieces, so rows and the header are split across receives.
    const std::string stream = head + rows;
    // 37 divides neither the 64-byte header nor a 200-byte row: the second piece holds the last 27
    // header bytes and the first 10 row bytes. substr shortens the last piece to 35.
    for (std::size_t at = 0; at < stream.size(); at += 37) {
        ASSERT_TRUE(sendAll(fd, stream.substr(at, 37)));
        // Gives the receiver time to read a piece before the next one joins it in the socket
        // buffer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(waitRows(3));
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    {
        // The block frees the mutex before the second image, whose waitRows needs it again.
        std::lock_guard<std::mutex> lock(host.events.mutex());
        EXPECT_EQ(host.header, head);
        EXPECT_EQ(host.indices, (std::vector<unsigned>{0, 1, 2}));
        EXPECT_EQ(host.rowBytes, rows);
        EXPECT_EQ(host.stops, 0);
    }
    // The job has ended: a next image starts.
    fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, head + rows));
    EXPECT_TRUE(waitRows(6));
    closeFd(fd);
}

struct HeaderCase
{
    const char *name;
    std::string header;
    unsigned rows;
    // Bytes of a whole row over all its planes, as the host is expected to get it.
    unsigned rowBytes;
};

void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeaderKinds : public RasterInboxTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(HeaderKinds, SizesComeFromTheSignaturesLayout)
{
    const HeaderCase &c = GetParam();
    const std::string rows = rasterRows(c.rows, c.rowBytes);
    int fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, c.header + rows));
    ASSERT_TRUE(waitRows(c.rows));
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    std::lock_guard<std::mutex> lock(host.events.mutex());
    EXPECT_EQ(host.rowBytes, rows);
    // Compares with the tail of what was sent, because ZeroSignatureSkipped sends 68 bytes of
    // which the first four zeros do not belong to the 64-byte header.
    EXPECT_EQ(host.header, c.header.substr(c.header.size() - host.header.size()));
}

// The values differ enough to show which field a size came from. Qmrx expects 3 planes of 10
// bytes, 30 a row. Atcm expects 4 bytes, the product of the values at offsets 16 and 36, although
// offset 8 holds 16. Legacy finds its 5 rows at offset 16, where Byhx and Atcm have theirs at 12.
INSTANTIATE_TEST_SUITE_P(
    Stream, HeaderKinds,
    ::testing::Values(
        HeaderCase{"Qmrx", qmrxHeader(4, 3, 10), 4, 30},
        HeaderCase{"ZeroSignatureSkipped", std::string(4, '\0') + qmrxHeader(2, 1, 8), 2, 8},
        HeaderCase{"Byhx", header("BYHX", 84, {{8, 200}, {12, 10}, {16, 4}, {36, 50}}), 10, 200},
        HeaderCase{"Atcm", header("ATCM", 84, {{8, 16}, {12, 2}, {16, 1}, {36, 4}}), 2, 4},
        HeaderCase{"Legacy", header("ABCD", 48, {{4, 720}, {12, 6}, {16, 5}, {20, 24}, {28, 2}, {32, 2}}), 5, 12}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST_F(RasterInboxTest, HostileHeadersStartNothing)
{
    // In "huge row" both factors are 0xFFFFFFFF; their product cut to 32 bits would be 1 and pass
    // for a tiny row. "row over the limit" asks for 64 planes of 2 MiB, 128 MiB in a single row.
    // The last case leaves offset 20 at zero.
    const std::pair<const char *, std::string> cases[] = {
        {"zero rows", qmrxHeader(0, 4, 100)},
        {"zero planes", qmrxHeader(10, 0, 100)},
        {"zero line", qmrxHeader(10, 4, 0)},
        {"huge row", qmrxHeader(10, 0xFFFFFFFFu, 0xFFFFFFFFu)},
        {"row over the limit", qmrxHeader(1, 64, 2u << 20)},
        {"legacy without width", header("ABCD", 48, {{4, 720}, {12, 6}, {16, 5}, {28, 2}})},
    };
    for (const auto &c : cases) {
        int fd = tcpConnect(tcpPort);
        ASSERT_TRUE(sendAll(fd, c.second + rasterRows(1, 64)));
        EXPECT_TRUE(waitClosed(fd)) << c.first;
        closeFd(fd);
    }
    EXPECT_EQ(host.count("start"), 0);
    // A job the host was not asked to start must not be reported to it as stopped.
    EXPECT_EQ(host.count("stop"), 0);
    EXPECT_TRUE(host.logged("refused"));
}

TEST_F(RasterInboxTest, StreamCutMidRowStopsTheJobOnce)
{
    const std::string rows = rasterRows(4, 60);
    int fd = tcpConnect(tcpPort);
    // 150 bytes are two rows of 60 and half of the third, which must not reach the host.
    ASSERT_TRUE(sendAll(fd, qmrxHeader(4, 3, 20) + rows.substr(0, 150)));
    ASSERT_TRUE(waitRows(2));
    // The next image arrives while the host is still stopping the broken one:
    // it starts once the stop is through, it is not refused.
    host.holdStop = true;
    closeFd(fd);
    // Once the stop is recorded its callback is being held, so the next connection is sure to
    // arrive during it.
    ASSERT_TRUE(host.events.waitFor([&] { return host.stops == 1; }));
    fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, qmrxHeader(1, 1, 5) + rasterRows(1, 5)));
    host.holdStop = false;
    // Two rows of the broken image and the single row of the new one.
    ASSERT_TRUE(waitRows(3));
    closeFd(fd);
    std::lock_guard<std::mutex> lock(host.events.mutex());
    // Only whole rows were handed on.
    EXPECT_EQ(host.rowBytes.substr(0, 120), rows.substr(0, 120));
    EXPECT_EQ(host.stops, 1);
}

TEST_F(RasterInboxTest, RefusedHeaderOrRowEndsTheConnection)
{
    host.startResult = false;
    int fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, qmrxHeader(2, 1, 4)));
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    // A refused start leaves no job behind, so there is nothing to stop.
    EXPECT_EQ(host.count("stop"), 0);

    host.startResult = true;
    host.dataResult = false;
    fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, qmrxHeader(2, 1, 4) + rasterRows(2, 4)));
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    // The row was recorded before the host refused it, hence one index. This job had started, so
    // it does get its stop, and the second row is not handed on.
    EXPECT_TRUE(host.events.waitFor([&] { return host.stops == 1 && host.indices.size() == 1; }));
}

TEST_F(RasterInboxTest, SecondJobIsRefusedAndTheFirstGoesOn)
{
    const std::string rows = rasterRows(3, 8);
    int first = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(first, qmrxHeader(3, 2, 4) + rows.substr(0, 8)));
    // Makes sure that the first job is running before the second connects; otherwise either could
    // win.
    ASSERT_TRUE(waitRows(1));

    int second = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(second, qmrxHeader(1, 1, 4) + "abcd"));
    EXPECT_TRUE(waitClosed(second));
    closeFd(second);

    ASSERT_TRUE(sendAll(first, rows.substr(8)));
    ASSERT_TRUE(waitRows(3));
    EXPECT_TRUE(waitClosed(first));
    closeFd(first);
    std::lock_guard<std::mutex> lock(host.events.mutex());
    EXPECT_EQ(host.rowBytes, rows);
    // The second job was turned away before the host was asked to start it.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "start"), 1);
    EXPECT_EQ(host.stops, 0);
}

TEST_F(RasterInboxTest, BusyHostRefusesConnections)
{
    host.state = 1;
    int fd = tcpConnect(tcpPort);
    ASSERT_GE(fd, 0);
    // The result is not checked: the receiver may close the connection before the bytes are out,
    // and sendAll then returns false.
    sendAll(fd, qmrxHeader(1, 1, 4));
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    EXPECT_EQ(host.count("start"), 0);
    EXPECT_TRUE(host.logged("busy"));
}

TEST_F(RasterInboxTest, PeersOutsideTheAllowListAreRefusedAndLogged)
{
    ASSERT_TRUE(RR_SetAllowedPeers("127.0.0.2, 10.1.2.3"));
    // One bad entry makes the call fail, even though the address before it is well formed.
    EXPECT_FALSE(RR_SetAllowedPeers("127.0.0.2,not-an-address"));
    restart();

    EXPECT_EQ(udpAsk(udpPort, "XLeft", 300, "127.0.0.1"), "<none>");
    int fd = tcpConnect(tcpPort, "127.0.0.1");
    sendAll(fd, qmrxHeader(1, 1, 4) + "abcd");
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    EXPECT_EQ(host.count("xLeft"), 0);
    EXPECT_EQ(host.count("start"), 0);
    EXPECT_TRUE(host.logged("peer 127.0.0.1 is not allowed"));

    EXPECT_EQ(udpAsk(udpPort, "XLeft", 2000, "127.0.0.2"), z("XLeft:ok"));
    fd = tcpConnect(tcpPort, "127.0.0.2");
    ASSERT_TRUE(sendAll(fd, qmrxHeader(1, 1, 4) + "abcd"));
    EXPECT_TRUE(waitRows(1));
    closeFd(fd);
    // The list is kept by the library, not by the host, so it is cleared here.
    RR_SetAllowedPeers(nullptr);
}

TEST_F(RasterInboxTest, ConnectionsBeyondTheCapAreRefused)
{
    restart([](RipLimits &l) { l.maxConnections = 1; });
    // Accepted in order: the first holds the one place, the second is refused.
    int first = tcpConnect(tcpPort);
    // The system completes a connection before the receiver accepts it, so this connect can
    // succeed; the refusal shows as a close.
    int second = tcpConnect(tcpPort);
    EXPECT_TRUE(waitClosed(second));
    EXPECT_TRUE(host.logged("connections already open"));
    closeFd(second);
    ASSERT_TRUE(sendAll(first, qmrxHeader(1, 1, 4) + "abcd"));
    EXPECT_TRUE(waitRows(1));
    closeFd(first);
}

TEST_F(RasterInboxTest, SilentConnectionsAreClosed)
{
    restart([](RipLimits &l) { l.headerIdleMs = 100; });
    int fd = tcpConnect(tcpPort);
    // Half of a four-byte signature: having sent something does not make the connection count as
    // one with a header.
    sendAll(fd, "qm");
    EXPECT_TRUE(waitClosed(fd, 5000));
    closeFd(fd);
    EXPECT_TRUE(host.logged("no header within"));

    // The pause limit lies below the close limit, so the idle job meets the pause first. One of
    // its two rows has arrived, and closing it therefore gives the host a stop.
    restart([](RipLimits &l) { l.jobIdleCloseMs = 100; l.jobPauseMs = 50; });
    fd = tcpConnect(tcpPort);
    sendAll(fd, qmrxHeader(2, 1, 4) + "abcd");
    EXPECT_TRUE(waitClosed(fd, 5000));
    closeFd(fd);
    EXPECT_TRUE(host.events.waitFor([&] { return host.stops == 1; }));
}

TEST_F(RasterInboxTest, IdleJobIsPausedAndContinuedByData)
{
    restart([](RipLimits &l) { l.jobPauseMs = 100; });
    const std::string rows = rasterRows(2, 4);
    int fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, qmrxHeader(2, 1, 4) + rows.substr(0, 4)));
    // The second row is held back until the pause is recorded. The close limit is still hours
    // away, so the connection stays open.
    ASSERT_TRUE(host.events.waitFor([&] { return host.pauses == 1; }, 5000));
    ASSERT_TRUE(sendAll(fd, rows.substr(4)));
    ASSERT_TRUE(waitRows(2));
    closeFd(fd);
    std::lock_guard<std::mutex> lock(host.events.mutex());
    // Continued before the next row; an accepted pause is not asked again.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"start", "row", "pause", "continue", "row"}));
    EXPECT_EQ(host.stops, 0);
}

TEST_F(RasterInboxTest, StopDuringTransferEndsItWithoutStopCallback)
{
    int fd = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(fd, qmrxHeader(5, 1, 4) + "abcd"));
    ASSERT_TRUE(waitRows(1));
    EXPECT_TRUE(RR_Stop());
    EXPECT_TRUE(waitClosed(fd));
    closeFd(fd);
    // One of five rows had arrived, yet no stop is reported: the host ended the job itself with
    // RR_Stop. A connection that breaks off does report one.
    EXPECT_EQ(host.count("stop"), 0);
    EXPECT_EQ(tcpConnect(tcpPort), -1); // nothing listens any more
}

// The host is called outside the job lock: a start or a stop that takes the
// host its time holds up no other connection.
TEST_F(RasterInboxTest, ASlowHostHoldsUpNoOtherConnection)
{
    host.holdStart = true;
    int first = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(first, qmrxHeader(2, 1, 4)));
    // A recorded header shows that the start callback has been entered and is being held, so the
    // first connection owns the job when the second arrives.
    ASSERT_TRUE(host.events.waitFor([&] { return !host.header.empty(); }));
    int second = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(second, qmrxHeader(1, 1, 4) + "abcd"));
    EXPECT_TRUE(waitClosed(second)) << "a second job is refused at once, not after the first start";
    closeFd(second);
    host.holdStart = false;
    ASSERT_TRUE(sendAll(first, rasterRows(2, 4)));
    EXPECT_TRUE(waitRows(2));
    EXPECT_TRUE(waitClosed(first));
    closeFd(first);

    // The first job breaks off and its stop takes a while: a connection that
    // sends nonsense is still refused and closed meanwhile.
    first = tcpConnect(tcpPort);
    ASSERT_TRUE(sendAll(first, qmrxHeader(3, 1, 4) + "abcd"));
    // Two rows from the finished image and one from this one.
    ASSERT_TRUE(waitRows(3));
    host.holdStop = true;
    closeFd(first);
    ASSERT_TRUE(host.events.waitFor([&] { return host.stops == 1; }));
    second = tcpConnect(tcpPort);
    // The signature is valid but all sizes are zero, so the header is refused for itself and need
    // not wait for the other job to end.
    ASSERT_TRUE(sendAll(second, header("qmrx", 64, {})));
    EXPECT_TRUE(waitClosed(second)) << "closed while the host is still stopping the other job";
    closeFd(second);
    host.holdStop = false;
}

// A host may stop the receiver from within any of its callbacks: the servers
// end once the callback returns, and the host can start them again.
TEST_F(RasterInboxTest, StopFromACallbackEndsTheServersOnceItReturns)
{
    const struct
    {
        const char *what;
        bool raster; // from the row callback of a connection, or from a command
    } cases[] = {{"row callback", true}, {"command callback", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Atomic because the hook changes them on a library thread while the test reads them.
        std::atomic<int> stopped{0}, restarted{0};
        // Captures the counters of this pass by reference, so it must be cleared before the pass
        // ends.
        host.hook = [&] {
            stopped += RR_Stop() ? 1 : 0;
            restarted += RR_Start() ? 1 : 0; // refused from within: it would join its own thread
        };
        if (c.raster) {
            int fd = tcpConnect(tcpPort);
            ASSERT_TRUE(sendAll(fd, qmrxHeader(3, 1, 4) + rasterRows(3, 4)));
            EXPECT_TRUE(waitClosed(fd));
            closeFd(fd);
        } else {
            // The reply still goes out although the callback has stopped the receiver.
            EXPECT_EQ(ask("XLeft"), z("XLeft:ok"));
        }
        // At least one and not exactly one, as the row callback may run the hook again for the
        // other rows already sent.
        ASSERT_TRUE(eventually([&] { return stopped.load() >= 1; }));
        EXPECT_EQ(restarted.load(), 0);
        const uint16_t oldTcp = tcpPort;
        // Polled, because the servers end after the callback has returned and not at the moment
        // RR_Stop is called.
        EXPECT_TRUE(eventually([&] { return tcpConnect(oldTcp) == -1; })) << "nothing listens any more";
        EXPECT_TRUE(eventually([&] { return udpAsk(udpPort, "XRight", 200) == "<none>"; }));
        // The row sent below would otherwise run the hook again and stop the new servers.
        host.hook = nullptr;
        restart();
        EXPECT_EQ(ask("XRight"), z("XRight:ok"));
        int fd = tcpConnect(tcpPort);
        ASSERT_TRUE(sendAll(fd, qmrxHeader(1, 1, 4) + "abcd"));
        EXPECT_TRUE(waitClosed(fd));
        closeFd(fd);
    }
}

// ---- Library interface ------------------------------------------------------

TEST_F(RasterInboxTest, PortExportsStoreAndReportWithoutStopping)
{
    // While running, the getter gives the port in use and not the stored 0, which asks the system
    // to pick one.
    EXPECT_EQ(RR_GetTcpPort(), tcpPort);
    EXPECT_EQ(ask("XLeft"), z("XLeft:ok")); // the getter stopped nothing

    EXPECT_TRUE(RR_SetTcpPort(0));
    // Above 65535, the highest port number.
    EXPECT_FALSE(RR_SetTcpPort(70000));
    EXPECT_EQ(ask("XRight"), z("XRight:ok")); // nor did the setter

    RR_Stop();
    EXPECT_TRUE(RR_SetTcpPort(5000));
    // With the servers stopped, the getter gives the stored number, though nothing listens there.
    EXPECT_EQ(RR_GetTcpPort(), 5000u);
    EXPECT_TRUE(RR_SetTcpPort(0));
}

TEST_F(RasterInboxTest, StartFailsWhenASideCannotBind)
{
    RR_Stop();
    // A command port already taken, even by a socket that allows address
    // reuse as a second receiver would, is not shared.
    int blocker = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ASSERT_EQ(setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Bound with port 0; getsockname then writes the port the system chose into a.
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ::getsockname(blocker, reinterpret_cast<sockaddr *>(&a), &len);
    RR_SetUdpPort(ntohs(a.sin_port));
    // False as soon as one side fails, even though the other is up. The result alone does not mean
    // that nothing runs.
    EXPECT_FALSE(RR_Start());
    EXPECT_TRUE(host.logged("command side: cannot bind"));
    // The raster side runs all the same.
    int fd = tcpConnect(uint16_t(RR_GetTcpPort()));
    ASSERT_TRUE(sendAll(fd, qmrxHeader(1, 1, 4) + "abcd"));
    EXPECT_TRUE(waitRows(1));
    closeFd(fd);
    ::close(blocker);
    // Back to a port the system picks, as the number set above belonged to the blocker.
    RR_SetUdpPort(0);
}

TEST_F(RasterInboxTest, RegistrationResultsAndRestart)
{
    // The exports differ in what they return for a null callback: RR_SetPrintStopFun gives true,
    // the two others here give false.
    EXPECT_FALSE(RR_SetPrintState(nullptr));
    EXPECT_TRUE(RR_SetPrintStopFun(nullptr));
    EXPECT_FALSE(RR_SetClean(nullptr));
    EXPECT_FALSE(RR_SetBindAddress("999.1.1.1"));
    EXPECT_FALSE(RR_SetPrintFileFolder("/no/such/folder"));

    // Unregistered after the start: still used until the next start.
    EXPECT_EQ(ask("Clean"), first("Clean"));
    restart();
    // The new start picked up the null callback, so the answer changes from the early ":ok" to
    // ":err".
    EXPECT_EQ(ask("Clean"), z("Clean:err"));
    restart();
    restart(); // two starts in a row leave one working pair of servers
    EXPECT_EQ(ask("XLeft"), z("XLeft:ok"));
    EXPECT_TRUE(RR_Stop());
    // Stopping a receiver that is already stopped succeeds too, so TearDown may call RR_Stop after
    // a test that has done so.
    EXPECT_TRUE(RR_Stop());
}

} // namespace
