// The serial command line over a pseudo-terminal pair made by socat: the
// manager on one end in a thread of its own, the peer on the other.
#include "DeviceFixture.h"
#include "RemotePeers.h"
#include "Gbk.h"
#include "SerialPortManager.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SerialPeer = remote_test::SerialPeer;
using PtyPair = remote_test::PtyPair;

class SerialPortManagerTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (!PtyPair::available())
            GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
    }

    void TearDown() override
    {
        if (manager) {
            QMetaObject::invokeMethod(manager, &QObject::deleteLater, Qt::QueuedConnection);
            thread.quit();
            thread.wait();
        }
        DeviceFixture::TearDown();
    }

    void startManager(const QString &name)
    {
        manager = new SerialPortManager;
        manager->setPortName(name);
        manager->setBaudRate(115200);
        manager->setIntervals({100, 100});
        SerialFraming::Limits limits;
        limits.resendAfterMs = 150;
        manager->setFramingLimits(limits);
        manager->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, manager, &SerialPortManager::openPortStart);
        QObject::connect(manager, &SerialPortManager::sigMessageReceived, qApp,
                         [this](const QString &t) { received << t; });
        thread.start();
    }

    void sendFromWindow(const QString &text)
    {
        QMetaObject::invokeMethod(manager, "sendMessage", Qt::QueuedConnection, Q_ARG(QString, text));
    }

    bool managerOpen() { return waitUntil([this] { return log().contains("Successfully opened and configured port:"); }); }

    trelvo::test::TempDir lineDir{"serialline"};
    PtyPair pty{QString::fromStdString(lineDir.path())};
    SerialPeer peer;
    SerialPortManager *manager = nullptr;
    QThread thread;
    QStringList received;
};

} // namespace

TEST_F(SerialPortManagerTest, FramesAreResentUntilThePeerAcknowledgesThem)
{
    ASSERT_TRUE(pty.plug());
    ASSERT_TRUE(peer.open(pty.peerEnd()));
    startManager(pty.programEnd());
    ASSERT_TRUE(managerOpen());

    sendFromWindow("{\"command\":\"app_code\",\"data\":{\"code\":1}}");
    QStringList frames;
    ASSERT_TRUE(waitUntil([&] { return (frames += peer.takeFrames()).size() >= 2; })); // sent, then resent
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_TRUE(frames[0].endsWith("]{\"command\":\"app_code\",\"data\":{\"code\":1}}#"));

    // The head of the frame is acknowledgement enough; then it stays quiet.
    peer.write(("![sessId:" + SerialPeer::idOf(frames[0]) + "]#").toUtf8());
    QTest::qWait(150);
    peer.takeFrames();
    QTest::qWait(500);
    EXPECT_TRUE(peer.takeFrames().isEmpty());
}

TEST_F(SerialPortManagerTest, CommandsOfThePeerReachTheWindow)
{
    ASSERT_TRUE(pty.plug());
    ASSERT_TRUE(peer.open(pty.peerEnd()));
    startManager(pty.programEnd());
    ASSERT_TRUE(managerOpen());

    peer.write("noise!{\"command\":\"cle");
    QTest::qWait(30);
    peer.write("an\"}#!{broken#!{\"action\":\"heartbeatok\"}#!{\"command\":\"flash\"}#");
    peer.write("!" + QByteArray::fromStdString(trelvo::text::utf8ToGbk("{\"command\":\"中\"}")) + "#");
    ASSERT_TRUE(waitUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received, (QStringList{"{\"command\":\"clean\"}", "{\"command\":\"flash\"}",
                                     QStringLiteral("{\"command\":\"中\"}")}));
    EXPECT_TRUE(log().contains("JsonParseError!"));
}

TEST_F(SerialPortManagerTest, AnUnpluggedLineIsOpenedAgainWhenItReturns)
{
    ASSERT_TRUE(pty.plug());
    startManager(pty.programEnd());
    ASSERT_TRUE(managerOpen());
    const int mark = log().count("Successfully opened and configured port:");

    pty.unplug();
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(pty.programEnd()); }));
    // Written into a line whose far end is gone: kept until acknowledged.
    sendFromWindow("{\"command\":\"lost\"}");
    ASSERT_TRUE(waitUntil([&] { return log().contains("SerialPort not open!"); }));

    ASSERT_TRUE(pty.plug());
    ASSERT_TRUE(peer.open(pty.peerEnd()));
    ASSERT_TRUE(waitUntil([&] { return log().count("Successfully opened and configured port:") > mark; }));
    sendFromWindow("{\"command\":\"back\"}");
    QStringList frames;
    ASSERT_TRUE(waitUntil([&] {
        frames += peer.takeFrames();
        return frames.join("").contains("{\"command\":\"lost\"}#") && frames.join("").contains("{\"command\":\"back\"}#");
    })) << frames.join(" ").toStdString();
}

TEST_F(SerialPortManagerTest, APortMissingAtStartIsOpenedOnceItAppears)
{
    startManager(pty.programEnd());
    ASSERT_TRUE(waitUntil([&] { return log().contains("not port name ["); }));
    ASSERT_TRUE(pty.plug());
    ASSERT_TRUE(managerOpen());
}
