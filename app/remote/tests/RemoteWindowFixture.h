#pragma once
// The main window offscreen on the simulated board with its remote channels:
// the UDP and TCP servers on ports of the system's choice, the others off
// unless a test turns them on before build(). build() returns once the
// window's start step has run.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "CommandRunner.h"
#include "DeviceFixture.h"
#include "RemoteChannels.h"
#include "RipTcpServer.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"
#include "UdpServerWorker.h"
#include "WindowStart.h"

#include <QDir>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

// A raster written into the server as a sender writes it: what came back by
// the time the server closed the connection.
inline QByteArray streamTo(const RipTcpServer *tcp, const QByteArray &bytes)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, tcp->port());
    EXPECT_TRUE(s.waitForConnected(3000));
    s.write(bytes);
    s.flush();
    EXPECT_TRUE(waitUntil([&] { return s.state() == QAbstractSocket::UnconnectedState; }));
    return s.readAll();
}

class RemoteWindowFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUdpSverPort(0); // the system's choice, read back below
        ui->setRipTcpSverPort(0);
        // The settings are the process's: each test turns on what it uses.
        ui->setWebSocketServerEnable(false);
        ui->setWebSocketServerPort(0);
        ui->setValue(QStringLiteral("WebSocketServerAllowedOrigins"), QString(), QStringLiteral("WebSocket"));
        ui->setWebSocketClientEnable(false);
        ui->setSerialPortEnable(false);
        QDir(programDir()).mkpath(QStringLiteral("temp"));
    }
    void TearDown() override
    {
        if (TLDialog::isOpen())
            TLEvent::post(tlevent::CloseBox{false});
        QCoreApplication::sendPostedEvents();
        window.reset();
        TrelvoPrinterClassic::setPowerCommandRunner(nullptr);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    TrelvoPrinterClassic *build(TLHANDLE handle)
    {
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), handle, false);
        EXPECT_TRUE(window_start::started(*window));
        if (client.state() != QAbstractSocket::BoundState) {
            EXPECT_TRUE(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
        }
        return window.get();
    }

    static QString programDir() { return AppCenterEnvConfig::instance()->config()->appDirPath(); }
    // The folder whose files peers name, as the settings give it.
    static QString remoteFolder()
    {
        const QString folder =
            QDir::cleanPath(QDir(programDir()).absoluteFilePath(AppUiEnvConfig::instance()->config()->remoteFilesDir()));
        QDir().mkpath(folder);
        return folder;
    }

    // A UDP text command and its answer, without the trailing NUL.
    QByteArray udp(const QByteArray &text)
    {
        client.writeDatagram(text, QHostAddress::LocalHost, window->remoteChannels()->udpServer()->boundPort());
        if (!waitUntil([this] { return client.hasPendingDatagrams(); }, 3000))
            return "<none>";
        QByteArray answer = client.receiveDatagram().data();
        if (answer.endsWith('\0'))
            answer.chop(1);
        return answer;
    }

    // A serial command's replies ("data" of each), as the line would send them.
    QList<QJsonObject> serial(const QJsonObject &command)
    {
        QSignalSpy replies(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
        window->onSerialPortMessage(QString::fromUtf8(QJsonDocument(command).toJson()));
        QList<QJsonObject> out;
        for (const QList<QVariant> &r : replies)
            out << QJsonDocument::fromJson(r.at(0).toString().toUtf8()).object();
        return out;
    }

    QList<QJsonObject> server(const QJsonObject &command, quint64 client = 7)
    {
        QSignalSpy replies(window.get(), &TrelvoPrinterClassic::sigWebsocketReply);
        window->processWebsocketMessage(QString::fromUtf8(QJsonDocument(command).toJson()), client);
        QList<QJsonObject> out;
        for (const QList<QVariant> &r : replies) {
            EXPECT_EQ(r.at(1).toULongLong(), client);
            out << QJsonDocument::fromJson(r.at(0).toString().toUtf8()).object();
        }
        return out;
    }

    static QJsonObject command(const char *name, const QJsonObject &data = {})
    {
        return {{"command", QLatin1String(name)}, {"data", data}};
    }

    std::unique_ptr<TrelvoPrinterClassic> window;
    QUdpSocket client;
};

