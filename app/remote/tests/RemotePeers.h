#pragma once
// The far ends of the remote channels as the tests play them: a serial line
// made of a pty pair and its peer, a WebSocket client for the server and a
// WebSocket server for the client.
#include "DeviceFixture.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

namespace remote_test {

// A pty pair whose ends are links in a folder: the line's "cable".
class PtyPair
{
public:
    explicit PtyPair(const QString &dir) : m_a(dir + "/ttyProgram"), m_b(dir + "/ttyPeer") {}
    static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }
    ~PtyPair() { unplug(); }

    bool plug()
    {
        m_socat = std::make_unique<QProcess>();
        m_socat->start("socat", {"pty,raw,echo=0,link=" + m_a, "pty,raw,echo=0,link=" + m_b});
        return m_socat->waitForStarted(3000)
               && waitUntil([this] { return QFileInfo::exists(m_a) && QFileInfo::exists(m_b); });
    }
    void unplug()
    {
        if (!m_socat)
            return;
        m_socat->terminate(); // socat removes its links as it ends
        m_socat->waitForFinished(3000);
        m_socat.reset();
    }
    const QString &programEnd() const { return m_a; }
    const QString &peerEnd() const { return m_b; }

private:
    QString m_a, m_b;
    std::unique_ptr<QProcess> m_socat;
};

// The device at the other end of the line.
class SerialPeer
{
public:
    bool open(const QString &name)
    {
        port.setPortName(name);
        buffer.clear();
        QObject::connect(&port, &QSerialPort::readyRead, [this] { buffer += port.readAll(); });
        return port.open(QIODevice::ReadWrite);
    }
    // The frames received so far, taken out of the buffer.
    QStringList takeFrames()
    {
        QStringList frames;
        static const QRegularExpression frame(QStringLiteral("!\\[sessId:(\\d{17})\\]([^#]*)#"));
        auto it = frame.globalMatch(QString::fromUtf8(buffer));
        while (it.hasNext())
            frames << it.next().captured(0);
        buffer.clear();
        return frames;
    }
    static QString idOf(const QString &frame) { return frame.mid(9, 17); }
    void write(const QByteArray &bytes)
    {
        port.write(bytes);
        port.flush();
    }

    QSerialPort port;
    QByteArray buffer;
};

// The remote server a program would run, on loopback.
class WebSocketPeerServer
{
public:
    WebSocketPeerServer() : server("remote", QWebSocketServer::NonSecureMode)
    {
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            while (QWebSocket *s = server.nextPendingConnection()) {
                sockets << s;
                QObject::connect(s, &QWebSocket::textMessageReceived, [this](const QString &t) { texts << t; });
            }
        });
    }
    ~WebSocketPeerServer() { qDeleteAll(sockets); }
    bool listen(quint16 port = 0) { return server.listen(QHostAddress::LocalHost, port); }
    QWebSocket *last() const { return sockets.isEmpty() ? nullptr : sockets.last(); }
    int connectedCount() const
    {
        int n = 0;
        for (QWebSocket *s : sockets)
            n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    }

    QWebSocketServer server;
    QList<QWebSocket *> sockets;
    QStringList texts;
};

// One client as a program on the network would use it.
class WebSocketPeer
{
public:
    explicit WebSocketPeer(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &t) { texts << t; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    bool connected() { return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }); }
    QJsonObject nextReply()
    {
        if (!waitUntil([this] { return !texts.isEmpty(); }))
            return QJsonObject{{"<none>", true}};
        return QJsonDocument::fromJson(texts.takeFirst().toUtf8()).object();
    }
    void send(const QByteArray &json) { socket.sendTextMessage(QString::fromUtf8(json)); }

    QWebSocket socket;
    QStringList texts;
};

} // namespace remote_test
