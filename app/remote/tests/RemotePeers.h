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
#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace remote_test {

// A helper program that ends with the test program, however that ends: a
// window's process that ends with its display runs no destructor.
class ChildOfTest : public QProcess
{
protected:
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test program ended before the line above.
        if (::getppid() != m_parent)
            ::_exit(1);
    }

private:
    const pid_t m_parent = ::getpid();
};

// A pty pair whose ends are links in a folder: the line's "cable".
class PtyPair
{
public:
    explicit PtyPair(const QString &dir) : m_a(dir + "/ttyProgram"), m_b(dir + "/ttyPeer") {}
    static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }
    ~PtyPair() { unplug(); }

    bool plug()
    {
        m_socat = std::make_unique<ChildOfTest>();
        m_socat->start("socat", {"pty,raw,echo=0,link=" + m_a, "pty,raw,echo=0,link=" + m_b});
        // Generous: a loaded machine may take long to start it.
        return m_socat->waitForStarted(30000)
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
        const QString text = QString::fromUtf8(buffer);
        int taken = 0;
        auto it = frame.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            frames << match.captured(0);
            taken = match.capturedEnd(0);
        }
        // A frame still arriving stays for the next call.
        buffer.remove(0, text.left(taken).toUtf8().size());
        return frames;
    }
    static QString idOf(const QString &frame) { return frame.mid(9, 17); }
    void write(const QByteArray &bytes)
    {
        port.write(bytes);
        port.flush();
    }
    // A command on the line and the "data" of its answer, each frame of the
    // program acknowledged; {"<none>": true} when none came.
    QJsonObject ask(const char *name, const QJsonObject &data = {})
    {
        write("!" + QJsonDocument(QJsonObject{{"command", name}, {"data", data}}).toJson(QJsonDocument::Compact) + "#");
        QJsonObject found{{"<none>", true}};
        waitUntil([&] {
            for (const QString &frame : takeFrames()) {
                write(("![sessId:" + idOf(frame) + "]#").toUtf8());
                const QJsonObject reply =
                    QJsonDocument::fromJson(frame.mid(frame.indexOf(']') + 1).chopped(1).toUtf8()).object();
                if (reply.value("command").toString() == QLatin1String(name))
                    found = reply.value("data").toObject();
            }
            return !found.contains("<none>");
        });
        return found;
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
    // origin: the web page a browser would name, none for a program.
    explicit WebSocketPeer(quint16 port, const QString &origin = QString()) : socket(origin)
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
    // A server command and the "data" of its answer, empty when none came.
    QJsonObject ask(const char *name, const QJsonObject &data = {})
    {
        texts.clear();
        send(QJsonDocument(QJsonObject{{"command", QLatin1String(name)}, {"data", data}}).toJson());
        QJsonObject answer;
        waitUntil([&] {
            for (const QString &t : texts) {
                const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                if (o.value("command").toString() == QLatin1String(name))
                    answer = o.value("data").toObject();
            }
            return !answer.isEmpty();
        });
        return answer;
    }

    QWebSocket socket;
    QStringList texts;
};

// One WebSocket frame as it goes on the wire. A client's frames are masked
// (with a key of zeros, so the payload reads as it is); claimed, when not
// negative, is the payload length the header announces, whatever follows.
inline QByteArray wsFrame(int opcode, bool fin, const QByteArray &payload, bool masked, qint64 claimed = -1)
{
    const quint64 length = claimed < 0 ? quint64(payload.size()) : quint64(claimed);
    QByteArray f;
    f.append(char((fin ? 0x80 : 0) | opcode));
    const char mask = masked ? char(0x80) : 0;
    if (length < 126) {
        f.append(char(mask | char(length)));
    } else if (length <= 0xFFFF) {
        f.append(char(mask | 126));
        f.append(char(length >> 8)).append(char(length));
    } else {
        f.append(char(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            f.append(char(length >> shift));
    }
    if (masked)
        f.append(QByteArray(4, '\0'));
    return f + payload;
}
constexpr int kTextFrame = 1, kBinaryFrame = 2, kContinuationFrame = 0, kPingFrame = 9;

// The close code of the first frame in bytes when it is a close frame, else 0.
inline int wsCloseCode(const QByteArray &bytes)
{
    if (bytes.size() < 4 || quint8(bytes[0]) != 0x88)
        return 0;
    return (quint8(bytes[2]) << 8) | quint8(bytes[3]);
}

// A WebSocket client written by hand, for what a library client never
// sends: an Origin of a web page, frames of any size and shape.
class RawWebSocketPeer
{
public:
    // Connects from source (an address of this PC) and sends the handshake,
    // then extra bytes in the same write.
    RawWebSocketPeer(quint16 port, const QByteArray &origin = QByteArray(), const QByteArray &extra = QByteArray(),
                     const QHostAddress &source = QHostAddress(QHostAddress::LocalHost))
    {
        socket.bind(source, 0);
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(3000))
            return;
        QByteArray request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        if (!origin.isEmpty())
            request += "Origin: " + origin + "\r\n";
        socket.write(request + "\r\n" + extra);
        socket.flush();
    }
    // The answer's status line ("" when none came).
    QByteArray statusLine()
    {
        waitUntil([this] {
            received += socket.readAll();
            return received.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        });
        received += socket.readAll();
        const int end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return QByteArray();
        const QByteArray status = received.left(received.indexOf("\r\n"));
        received.remove(0, end + 4);
        return status;
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Writes up to bytes of payload, a piece at a time once the one before
    // has gone out, until the server closes or drops the connection; the
    // bytes written. What the server sends meanwhile is read as it comes,
    // before a dropped connection could take it away.
    qint64 stream(qint64 bytes, int piece = 1024 * 1024)
    {
        const QByteArray chunk(piece, 'a');
        const QMetaObject::Connection reading =
            QObject::connect(&socket, &QIODevice::readyRead, [this] { received += socket.readAll(); });
        const auto ended = [this] {
            return socket.state() != QAbstractSocket::ConnectedState || wsCloseCode(received) != 0;
        };
        qint64 sent = 0;
        while (sent < bytes && !ended()) {
            const int n = int(qMin<qint64>(piece, bytes - sent));
            socket.write(chunk.constData(), n);
            waitUntil([&] { return socket.bytesToWrite() == 0 || ended(); });
            sent += n;
        }
        QObject::disconnect(reading);
        return sent;
    }
    // The code of the close frame the server sends, 0 when it sends none
    // before the connection ends or the time is up.
    int closeCode(int timeoutMs = 5000)
    {
        waitUntil(
            [this] {
                received += socket.readAll();
                return wsCloseCode(received) != 0 || socket.state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
        return wsCloseCode(received);
    }

    QTcpSocket socket;
    QByteArray received; // after the answer's head
};

// A WebSocket server written by hand: it answers the handshake of one
// client, then sends what the test writes.
class RawWebSocketServer
{
public:
    RawWebSocketServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, [this] {
                request += client->readAll();
                if (upgraded || !request.contains("\r\n\r\n"))
                    return;
                static const QRegularExpression key(QStringLiteral("Sec-WebSocket-Key: *([^\r]+)\r\n"),
                                                    QRegularExpression::CaseInsensitiveOption);
                const QByteArray accept =
                    QCryptographicHash::hash(key.match(QString::fromLatin1(request)).captured(1).toLatin1()
                                                 + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                             QCryptographicHash::Sha1)
                        .toBase64();
                client->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Accept: "
                              + accept + "\r\n\r\n");
                upgraded = true;
                request.clear();
            });
        });
    }
    quint16 port() const { return server.serverPort(); }
    void send(const QByteArray &bytes)
    {
        client->write(bytes);
        client->flush();
    }
    // The code of the close frame the client sends (masked), 0 when none
    // comes before the connection ends or the time is up.
    int closeCode(int timeoutMs = 5000)
    {
        waitUntil(
            [this] {
                return (request.size() >= 8 && quint8(request[0]) == 0x88)
                       || client->state() == QAbstractSocket::UnconnectedState;
            },
            timeoutMs);
        // A masked close frame: two bytes of head, four of mask, then the code.
        if (request.size() < 8 || quint8(request[0]) != 0x88)
            return 0;
        const char *mask = request.constData() + 2;
        return (quint8(request[6] ^ mask[0]) << 8) | quint8(request[7] ^ mask[1]);
    }

    QTcpServer server;
    QTcpSocket *client = nullptr;
    bool upgraded = false;
    QByteArray request; // after the handshake: what the client sent
};

} // namespace remote_test
