// The job client library against the program's own UDP and TCP servers:
// discovery, commands and print files, with the window side faked and the
// simulated board behind the TCP server.
#include "DeviceFixture.h"
#include "FakeRemoteWindow.h"
#include "JobTestNet.h"
#include "LinkClient.h"
#include "RipTcpServer.h"
#include "UdpServerWorker.h"

#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

class TrelvoLinkRemoteTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        const TLHANDLE handle = openReady();
        window.device = handle;
        window.sendMemoryTask = true;
        udp.setPort(0);
        udp.start();
        tcp.setPort(0);
        tcp.setDevice(handle);
        tcp.setAppDir(appDir());
        tcp.start();
        LinkSettings &s = client.settings();
        s.broadcastAddress = "127.0.0.1";
        s.udpPort = udp.boundPort();
        s.tcpPort = tcp.port();
        s.discoveryMs = 5000;
        s.commandMs = 5000;
    }

    void TearDown() override
    {
        client.uninit();
        DeviceFixture::TearDown();
    }

    // Runs a blocking client call off this thread while the servers, which
    // live here, go on serving.
    template <typename F>
    auto offThread(F call)
    {
        auto future = QtConcurrent::run(call);
        EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }));
        return future.result();
    }

    QString writePrn(uint32_t rows)
    {
        const QString path = appDir() + "/job.prn";
        trelvo::test::writeFile(path.toStdString(),
                                jobtest::qmrxHeader(rows, 4, 100) + jobtest::rasterRows(rows, 400));
        return path;
    }

    FakeRemoteWindow window;
    UdpServerWorker udp{&window};
    RipTcpServer tcp{&window};
    LinkClient client;
};

} // namespace

TEST_F(TrelvoLinkRemoteTest, TheClientFindsTheProgramAndGetsItsAnswers)
{
    ASSERT_TRUE(offThread([this] { return client.init(); }));
    EXPECT_EQ(client.server(), "127.0.0.1");
    EXPECT_TRUE(offThread([this] { return client.sendCommand("Continue"); }));
    window.results["RipClean"] = false;
    EXPECT_FALSE(offThread([this] { return client.sendCommand("Clean"); }));
    window.progress = 37.5;
    EXPECT_DOUBLE_EQ(offThread([this] { return client.printProgress(); }), 37.5);
    window.state = 0x80000;
    EXPECT_TRUE(offThread([this] { return client.printState(); }));
    EXPECT_EQ(window.calls, (QStringList{"RipPrintContinue", "RipClean", "getPrintProgress", "RipPrintState"}));
}

TEST_F(TrelvoLinkRemoteTest, AStreamedFilePrintsFromMemoryOrBecomesATask)
{
    ASSERT_TRUE(offThread([this] { return client.init(); }));
    // No task waits: the rows go to the board as they come.
    ASSERT_TRUE(client.print(writePrn(50).toLocal8Bit().constData()));
    ASSERT_TRUE(waitUntil([&] { return window.count("RipNetworkFileReceived") == 1; }));
    double rows = 0;
    tlsimGetValue(nullptr, "print_rows_received", &rows);
    EXPECT_EQ(rows, 50);

    // A task waits: the stream is kept whole and handed on as a file.
    window.taskCount = 1;
    ASSERT_TRUE(waitUntil([&] { return !client.isSending(); }));
    QTest::qWait(2);
    ASSERT_TRUE(client.print(writePrn(20).toLocal8Bit().constData()));
    ASSERT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
    EXPECT_EQ(window.count("PrintHeadData"), 1);
}
