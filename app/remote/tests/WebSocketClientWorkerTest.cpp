// The WebSocket client in a thread of its own against a server the test runs.
#include "DeviceFixture.h"
#include "RemotePeers.h"
#include "WebSocketClientWorker.h"

#include <QTcpServer>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace {

using RemoteServer = remote_test::WebSocketPeerServer;

class WebSocketClientTest : public DeviceFixture
{
protected:
    void TearDown() override
    {
        if (worker)
            QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.quit();
        thread.wait();
        DeviceFixture::TearDown();
    }

    void startClient(const QString &url, int heartbeatMs = 60000, int reconnectMs = 100)
    {
        worker = new WebSocketClientWorker(QUrl(url, QUrl::TolerantMode));
        worker->setHeartbeatIntervalMs(heartbeatMs);
        worker->setReconnectIntervalMs(reconnectMs);
        worker->moveToThread(&thread);
        QObject::connect(worker, &WebSocketClientWorker::sigMessageReceived, qApp,
                         [this](const QString &t) { received << t; });
        thread.start();
        QMetaObject::invokeMethod(worker, "connectToServer", Qt::QueuedConnection);
    }

    void replyFromWindow(const QString &text)
    {
        QMetaObject::invokeMethod(worker, "onSendMessage", Qt::QueuedConnection, Q_ARG(QString, text));
    }

    WebSocketClientWorker *worker = nullptr;
    QThread thread;
    QStringList received;
};

} // namespace

TEST(WebSocketClientUrlTest, AQueryGetsASlashBeforeItAndTheLogShowsNoSecret)
{
    struct Row
    {
        const char *configured;
        const char *used;
        const char *logged;
    };
    const Row rows[] = {
        {"ws://10.0.0.5:9000?token=abc", "ws://10.0.0.5:9000/?token=abc", "ws://10.0.0.5:9000/"},
        {"ws://host/a/?x=1", "ws://host/a//?x=1", "ws://host/a//"},
        {"wss://user:secret@host:443/path", "wss://user:secret@host:443/path", "wss://host:443/path"},
        {"ws://host:1/p", "ws://host:1/p", "ws://host:1/p"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.configured);
        WebSocketClientWorker w(QUrl(QString::fromLatin1(r.configured), QUrl::TolerantMode));
        EXPECT_EQ(w.url().toString(), QString::fromLatin1(r.used));
        EXPECT_EQ(WebSocketClientWorker::loggedUrl(w.url()), QString::fromLatin1(r.logged));
    }
    WebSocketClientWorker empty{QUrl()};
    EXPECT_FALSE(empty.onSendMessage("{}")); // no socket before the first connection
    EXPECT_FALSE(empty.connectToServer());
}

TEST_F(WebSocketClientTest, CommandsPassUnchangedAndHeartbeatsGoOut)
{
    RemoteServer remote;
    ASSERT_TRUE(remote.listen());
    startClient(QStringLiteral("ws://127.0.0.1:%1?token=s3cret").arg(remote.server.serverPort()), 100);
    ASSERT_TRUE(waitUntil([&] { return remote.connectedCount() == 1; }));

    remote.last()->sendTextMessage("{\"command\":\"clean\"}");
    remote.last()->sendTextMessage("{\"action\":\"heartbeatok\"}");
    remote.last()->sendTextMessage("{\"action\":\"heartbeatok\",\"command\":\"clean\"}");
    remote.last()->sendTextMessage("clean");
    remote.last()->sendTextMessage("[1]");
    remote.last()->sendTextMessage("{\"command\":\"motor_x_left\",\"data\":{}}");
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QStringList{"{\"command\":\"clean\"}", "{\"command\":\"motor_x_left\",\"data\":{}}"}));

    replyFromWindow("{\"command\":\"clean\",\"data\":{\"ret\":true}}");
    ASSERT_TRUE(waitUntil([&] { return remote.texts.contains("{\"command\":\"clean\",\"data\":{\"ret\":true}}"); }));
    ASSERT_TRUE(waitUntil([&] { return remote.texts.contains("{\n    \"method\": \"heartbeat\"\n}\n"); }));
    const QString text = log();
    EXPECT_TRUE(text.contains("JsonParseError!"));
    EXPECT_TRUE(text.contains("To Json Object Error!"));
    EXPECT_TRUE(text.contains(QStringLiteral("Connected:ws://127.0.0.1:%1/").arg(remote.server.serverPort())));
    EXPECT_FALSE(text.contains("s3cret"));
}

TEST_F(WebSocketClientTest, TheClientKeepsTryingUntilTheServerIsThere)
{
    // A port with nobody on it yet.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    startClient(QStringLiteral("ws://127.0.0.1:%1").arg(port));
    QTest::qWait(250); // a few attempts find nobody
    RemoteServer remote;
    ASSERT_TRUE(remote.listen(port));
    ASSERT_TRUE(waitUntil([&] { return remote.connectedCount() == 1; }));

    // The server drops it: it comes back by itself.
    remote.last()->close();
    ASSERT_TRUE(waitUntil([&] { return remote.sockets.size() == 2 && remote.connectedCount() == 1; }));
    EXPECT_TRUE(log().contains("Disconnected:"));
}

TEST_F(WebSocketClientTest, AFrameLongerThanAMessageMayBeIsRefusedByItsHead)
{
    using namespace remote_test;
    RawWebSocketServer remote;
    startClient(QStringLiteral("ws://127.0.0.1:%1").arg(remote.port()), 60000, 60000);
    ASSERT_TRUE(waitUntil([&] { return remote.upgraded; }));
    // Its head announces 64 MiB; only the start follows.
    remote.send(wsFrame(kTextFrame, true, QByteArray(64 * 1024, 'a'), false, qint64(64) << 20));
    EXPECT_EQ(remote.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_TRUE(received.isEmpty());
}
