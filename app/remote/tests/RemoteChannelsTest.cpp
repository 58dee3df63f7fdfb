// The remote workers as the main window makes, starts and stops them, and
// the settings they are made from.
#include "AppUiConfig.h"
#include "DeviceFixture.h"
#include "FakeRemoteWindow.h"
#include "RemoteChannels.h"
#include "RemoteFiles.h"
#include "RipTcpServer.h"
#include "SerialPortManager.h"
#include "UdpServerWorker.h"
#include "WebSocketClientWorker.h"
#include "WebSocketServerWorker.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace {

RemoteSettings everythingOn(quint16 clientPort)
{
    RemoteSettings s;
    s.webSocketServerEnable = true;
    s.webSocketClientEnable = true;
    s.webSocketClientUrl = QStringLiteral("ws://127.0.0.1:%1").arg(clientPort);
    s.serialPortEnable = true;
    s.serialPortName = QStringLiteral("/nonexistent/ttyRemote");
    s.uploadLimitBytes = 1024 * 1024;
    return s; // every server on 127.0.0.1, ports chosen by the system
}

} // namespace

using RemoteChannelsTest = DeviceFixture;

TEST_F(RemoteChannelsTest, WorkersStartAtTheirMomentsAndStopTogether)
{
    QWebSocketServer remote("remote", QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
    FakeRemoteWindow window;
    RemoteChannels channels(everythingOn(remote.serverPort()), &window, appDir());

    // At construction: the UDP server listens at once, the others wait.
    UdpServerWorker *udp = channels.createUdpServer();
    EXPECT_NE(udp->boundPort(), 0);
    RipTcpServer *tcp = channels.createRipTcpServer();
    EXPECT_FALSE(tcp->isRunning());
    WebSocketServerWorker *server = channels.createWebSocketServer();
    ASSERT_NE(server, nullptr);
    WebSocketClientWorker *client = channels.createWebSocketClient();
    ASSERT_NE(client, nullptr);
    EXPECT_NE(channels.webSocketClientDownloader(), nullptr);
    ASSERT_NE(channels.createSerialLine(), nullptr);
    QTest::qWait(20);
    EXPECT_EQ(server->listeningPort(), 0);
    EXPECT_FALSE(channels.serialThread()->isRunning());

    // The first device connection starts both servers; later ones change nothing.
    channels.startWebSocketServer();
    channels.startRipTcpServer(7);
    EXPECT_TRUE(waitUntil([&] { return server->listeningPort() != 0; }));
    EXPECT_TRUE(tcp->isRunning());
    const quint16 tcpPort = tcp->port();
    channels.startWebSocketServer();
    channels.startRipTcpServer(8);
    EXPECT_EQ(tcp->port(), tcpPort);

    // The window built: the client connects out.
    channels.connectWebSocketClient();
    EXPECT_TRUE(waitUntil([&] { return remote.hasPendingConnections(); }));

    // Created: the serial line looks for its port, and has its downloader.
    EXPECT_TRUE(channels.startSerialLine());
    EXPECT_TRUE(channels.serialThread()->isRunning());
    EXPECT_NE(channels.serialDownloader(), nullptr);
    EXPECT_FALSE(channels.startSerialLine());
    EXPECT_TRUE(waitUntil([&] { return log().contains("not port name [/nonexistent/ttyRemote]"); }));

    QThread *serverThread = channels.webSocketServerThread();
    ASSERT_TRUE(serverThread->isRunning());
    channels.stopAll();
    EXPECT_EQ(channels.webSocketServer(), nullptr);
    EXPECT_EQ(channels.serialLine(), nullptr);
    EXPECT_EQ(udp->boundPort(), 0);
    EXPECT_FALSE(tcp->isRunning());
    EXPECT_TRUE(waitUntil([&] { return channels.webSocketClient() == nullptr; })); // gone with its thread
}

// The WebSocket server's worker goes when the channels stop, even when its
// thread is busy as they do: a call queued to delete it would come after
// the thread has ended, and never run.
TEST_F(RemoteChannelsTest, TheServerWorkerGoesWhenStoppedBusy)
{
    FakeRemoteWindow window;
    RemoteSettings s;
    s.webSocketServerEnable = true;
    RemoteChannels channels(s, &window, appDir());
    QPointer<WebSocketServerWorker> server = channels.createWebSocketServer();
    ASSERT_FALSE(server.isNull());
    channels.startWebSocketServer();
    ASSERT_TRUE(waitUntil([&] { return server->listeningPort() != 0; }));
    // Busy for longer than the stop takes to be asked for.
    QSemaphore busy;
    QMetaObject::invokeMethod(
        server.data(),
        [&busy] {
            busy.release();
            QThread::msleep(300);
        },
        Qt::QueuedConnection);
    busy.acquire();
    channels.stopAll();
    EXPECT_TRUE(server.isNull());
}

TEST_F(RemoteChannelsTest, ChannelsLeftOffAreNotMade)
{
    FakeRemoteWindow window;
    RemoteSettings s;
    s.webSocketClientEnable = true; // but without a URL
    s.serialPortName = QStringLiteral("/dev/ttyS0"); // but not enabled
    RemoteChannels channels(s, &window, appDir());
    EXPECT_EQ(channels.createWebSocketServer(), nullptr);
    EXPECT_EQ(channels.createWebSocketClient(), nullptr);
    channels.createSerialLine();
    EXPECT_FALSE(channels.startSerialLine());
    EXPECT_EQ(channels.serialDownloader(), nullptr);
    channels.startWebSocketServer(); // nothing to start
    channels.connectWebSocketClient();
}

TEST_F(RemoteChannelsTest, TheRemoteFilesFolderIsNotTheScratchFolderUnlessTheFileNamesIt)
{
    const struct
    {
        const char *what;
        const char *stored; // null: the key is missing
        const char *folder; // below the program folder
    } rows[] = {
        {"a new file", nullptr, "RemoteFiles"},
        {"a file of an earlier version naming temp", "temp", "temp"},
        {"a folder the engineer chose", "shared/in", "shared/in"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        trelvo::test::TempDir folder("remotefolder");
        const QString program = QString::fromStdString(folder.path());
        if (r.stored) {
            ASSERT_TRUE(trelvo::test::writeFile(folder.file("System/UiConfig.ini"),
                                                std::string("[config]\nRemoteFilesDir=") + r.stored + "\n"));
        }
        AppUiConfig store(program);
        const RemoteSettings s = RemoteSettings::load(store);
        EXPECT_EQ(s.remoteFilesDir, QLatin1String(r.folder));
        EXPECT_EQ(RemoteFiles(program, s.remoteFilesDir).folder(), program + "/" + r.folder);
        EXPECT_EQ(store.value("config/RemoteFilesDir").toString(), QLatin1String(r.folder)) << "kept in the file";
    }
}

TEST_F(RemoteChannelsTest, SettingsAreReadWithTheirDefaultsWritten)
{
    trelvo::test::TempDir folder("remotesettings");
    AppUiConfig store(QString::fromStdString(folder.path()));
    RemoteSettings s = RemoteSettings::load(store);
    EXPECT_EQ(s.webSocketServer.port, 9821);
    EXPECT_EQ(s.udpServer.port, 8999);
    EXPECT_EQ(s.ripTcpServer.port, 9100);
    for (const RemoteServerSettings *server : {&s.webSocketServer, &s.udpServer, &s.ripTcpServer}) {
        EXPECT_EQ(server->bindAddress, QHostAddress(QHostAddress::LocalHost));
        EXPECT_TRUE(server->peers.isValid());
        EXPECT_TRUE(server->peers.allows(QHostAddress("10.1.1.1")));
    }
    EXPECT_EQ(s.uploadLimitBytes, 256 * 1024 * 1024);
    EXPECT_EQ(s.remoteFilesDir, QStringLiteral("RemoteFiles"));
    // The defaults are in the file for the service engineer to change.
    const struct
    {
        const char *key;
        const char *value;
    } written[] = {
        {"WebSocket/WebSocketServerBindAddress", "127.0.0.1"}, {"WebSocket/WebSocketServerAllowedPeers", ""},
        {"WebSocket/WebSocketServerUploadLimitMB", "256"},     {"config/UdpSverBindAddress", "127.0.0.1"},
        {"config/UdpSverAllowedPeers", ""},                    {"config/RipTcpSverBindAddress", "127.0.0.1"},
        {"config/RipTcpSverAllowedPeers", ""},                 {"config/RemoteFilesDir", "RemoteFiles"},
        {"WebSocket/WebSocketServerAllowedOrigins", ""},
    };
    for (const auto &w : written)
        EXPECT_EQ(store.value(w.key).toString(), QString::fromLatin1(w.value)) << w.key;

    // No web page is let in by default; a program names none and is.
    EXPECT_FALSE(s.webSocketOrigins.allows("http://127.0.0.1:8000"));
    EXPECT_TRUE(s.webSocketOrigins.allows(""));
    store.setValue("WebSocketServerAllowedOrigins", "HTTP://Intranet.example:8080/, https://b.example", "WebSocket");
    EXPECT_TRUE(RemoteSettings::load(store).webSocketOrigins.allows("http://intranet.example:8080"));

    store.setValue("UdpSverBindAddress", "0.0.0.0", "config");
    store.setValue("UdpSverAllowedPeers", "192.168.1.7, 192.168.1.8", "config");
    store.setValue("RipTcpSverBindAddress", "printer.local", "config");
    store.setValue("RipTcpSverAllowedPeers", "192.168.1.7;oops", "config");
    store.setValue("UdpSverPort", 70000, "config");
    s = RemoteSettings::load(store);
    EXPECT_TRUE(RemotePeerFilter::isAnyAddress(s.udpServer.bindAddress));
    EXPECT_EQ(s.udpServer.port, 8999);
    EXPECT_TRUE(s.udpServer.peers.allows(QHostAddress("192.168.1.8")));
    EXPECT_TRUE(s.udpServer.peers.allows(QHostAddress("::ffff:192.168.1.7")));
    EXPECT_FALSE(s.udpServer.peers.allows(QHostAddress("192.168.1.9")));
    // A name is no address: the server stays on this PC alone.
    EXPECT_EQ(s.ripTcpServer.bindAddress, QHostAddress(QHostAddress::LocalHost));
    // A list with an entry that is no address serves nobody.
    EXPECT_FALSE(s.ripTcpServer.peers.allows(QHostAddress("192.168.1.7")));
    const QString text = log();
    EXPECT_TRUE(text.contains("config/RipTcpSverBindAddress is no address: \"printer.local\", listening on 127.0.0.1"));
    EXPECT_TRUE(text.contains("config/RipTcpSverAllowedPeers holds \"192.168.1.7;oops\", which is no address"));
    EXPECT_TRUE(text.contains("config/UdpSverPort 70000 is no port, using 8999"));
}

TEST(WebSocketOriginFilterTest, OnlyListedPagesAndProgramsPass)
{
    struct Row
    {
        const char *list;
        const char *origin;
        bool allowed;
    };
    const Row rows[] = {
        {"", "", true}, // a program: no Origin header
        {"", "http://evil.example.com", false},
        {"", "null", false}, // a page from a file or a sandbox
        {"http://a.example:8080", "http://a.example:8080", true},
        {"http://a.example:8080", "http://a.example", false},
        {"http://a.example:8080", "https://a.example:8080", false},
        {"http://a.example:8080", "http://a.example:8080.evil.com", false},
        {"HTTP://A.Example:8080/", "http://a.example:8080", true},
        {"http://a.example, https://b.example", "https://b.example", true},
        {"http://a.example https://b.example", "https://B.example", true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.list) + " / " + r.origin);
        EXPECT_EQ(WebSocketOriginFilter(QString::fromLatin1(r.list)).allows(QString::fromLatin1(r.origin)), r.allowed);
    }
}
