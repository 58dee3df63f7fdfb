// The UDP command port over loopback, with the window side faked.
#include "DeviceFixture.h"
#include "FakeRemoteWindow.h"
#include "Gbk.h"
#include "UdpServerWorker.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

class UdpServerWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture::instance();
        m_mark = LogCapture::instance().mark();
        server.setPort(0);
        server.setBindAddress(QHostAddress::LocalHost);
        server.start();
        ASSERT_NE(server.boundPort(), 0);
        ASSERT_TRUE(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    }

    void send(const QByteArray &datagram, QUdpSocket *from = nullptr)
    {
        (from ? from : &client)->writeDatagram(datagram, QHostAddress::LocalHost, server.boundPort());
    }

    // The next datagram that reaches the socket; "<none>" when none comes.
    QByteArray nextReply(QUdpSocket *to = nullptr, int timeoutMs = 3000)
    {
        QUdpSocket *s = to ? to : &client;
        if (!waitUntil([s] { return s->hasPendingDatagrams(); }, timeoutMs))
            return "<none>";
        return s->receiveDatagram().data();
    }

    QString log() const
    {
        XLogger::instance()->flush();
        return LogCapture::instance().since(m_mark);
    }

    FakeRemoteWindow window;
    UdpServerWorker server{&window};
    QUdpSocket client;

private:
    int m_mark = 0;
};

} // namespace

TEST_F(UdpServerWorkerTest, TextCommandsAreAnsweredToTheirSenderWithANul)
{
    send("  xleft\r\n");
    EXPECT_EQ(nextReply(), QByteArray("xleft:ok", 9)); // with its NUL
    // Bytes after a NUL are not part of the command.
    send(QByteArray("Stop\0XLeft", 10));
    EXPECT_EQ(nextReply(), QByteArray("Stop:ok", 8));
    EXPECT_EQ(window.calls, (QStringList{"RipXLeft", "RipPrintStop"}));
    // Local 8-bit texts both ways.
    send(QByteArray::fromStdString(trelvo::text::utf8ToGbk("打印")));
    EXPECT_EQ(nextReply(), QByteArray::fromStdString(trelvo::text::utf8ToGbk("打印:ok")) + '\0');
    const QString text = log();
    EXPECT_TRUE(text.contains("received :  xleft")) << text.toStdString();
    EXPECT_TRUE(text.contains("send {xleft:ok} to 127.0.0.1:")) << text.toStdString();
}

TEST_F(UdpServerWorkerTest, JsonDatagramsGoToTheWindowAndTheReplyToTheirSender)
{
    // The window answers while it handles the request, as the main window does.
    QObject::connect(&server, &UdpServerWorker::jsonMessageReceived, &server, [this](const QJsonObject &request) {
        QJsonObject reply = request;
        reply.insert("code", 0);
        server.sendJsonMessage(reply);
    });
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    send("{\"command\":\"motor_x_left\"}", &other);
    EXPECT_EQ(nextReply(&other), QByteArray("{\n    \"code\": 0,\n    \"command\": \"motor_x_left\"\n}\n") + '\0');
    send("{\"command\":\"motor_x_left\",\"data\":{}}");
    EXPECT_TRUE(nextReply().startsWith("{\n    \"code\": 0,"));
    // A JSON object is never a text command.
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(UdpServerWorkerTest, OversizedDatagramsAreDroppedAndTheServerGoesOn)
{
    send(QByteArray(int(UdpServerWorker::kMaxDatagramBytes) + 1, 'a'));
    send("Pause");
    EXPECT_EQ(nextReply(), QByteArray("Pause:ok", 9));
    EXPECT_EQ(window.calls, QStringList{"RipPrintPause"});
    EXPECT_TRUE(log().contains("bytes from 127.0.0.1 ignored"));

    // The longest datagram taken, and an empty one, are ordinary texts.
    window.results["RipSetCmdAnalysis"] = false;
    send(QByteArray(int(UdpServerWorker::kMaxDatagramBytes), 'b'));
    EXPECT_EQ(nextReply().size(), UdpServerWorker::kMaxDatagramBytes + 5); // the text, ":err" and the NUL
    send(QByteArray());
    EXPECT_EQ(nextReply(), QByteArray(":err", 5));
}

TEST_F(UdpServerWorkerTest, PeersOutsideTheAllowListAreNotAnswered)
{
    server.setPeerFilter(RemotePeerFilter("10.1.2.3"));
    send("XLeft");
    EXPECT_EQ(nextReply(nullptr, 300), QByteArray("<none>"));
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(log().contains("datagram of 127.0.0.1 refused"));
    server.setPeerFilter(RemotePeerFilter("10.1.2.3, 127.0.0.1"));
    send("XLeft");
    EXPECT_EQ(nextReply(), QByteArray("XLeft:ok", 9));
}

TEST_F(UdpServerWorkerTest, GetIpNamesTheBoundAddress)
{
    send("Get Ip");
    EXPECT_EQ(nextReply(), QByteArray("Ip add,127.0.0.1", 17));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(UdpServerWorkerTest, ABusyPortIsReportedAndNothingIsRead)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    FakeRemoteWindow other;
    UdpServerWorker second(&other);
    second.setPort(holder.localPort());
    QSignalSpy errors(&second, &UdpServerWorker::errorMessage);
    second.start();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.first().first().toString().startsWith(QStringLiteral("bind %1 error: ").arg(holder.localPort())));
    EXPECT_EQ(second.boundPort(), 0);
    second.stop();
    EXPECT_TRUE(log().contains("udp server stoped!"));
}
