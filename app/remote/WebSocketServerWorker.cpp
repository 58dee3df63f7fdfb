/*
 * Runs a WebSocket server whose TCP connections pass its own listener first. onPeerConnection()
 * applies the peer filter and the connection limits, then hands the socket to QWebSocketServer for
 * the handshake; onNewConnection() pairs the finished WebSocket with that socket, switches on its
 * frame check and enters it in m_clients under a number. Messages are answered here or emitted
 * with that number, which sendReply() needs to find the client again. One timer pings the clients
 * and closes idle ones; entries leave the table in onSocketDisconnected().
 */
#include "WebSocketServerWorker.h"

#include "RemoteMessage.h"
#include "TLErrorMsgWork.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "WebSocketListener.h"
#include "WebSocketServerSocket.h"
#include "WebSocketUpload.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <algorithm>

namespace {

// Set on each accepted QWebSocket to its key in m_clients; clientOf() reads it back from a
// signal's sender.
const char kClientProperty[] = "remoteClient";
const char kOriginsSetting[] = "WebSocket/WebSocketServerAllowedOrigins";
// Refused origins logged by name; past this many, refusals go unlogged.
constexpr int kMaxLoggedOrigins = 256;

QString peerKey(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char(':') + QString::number(port);
}

} // namespace

WebSocketServerWorker::WebSocketServerWorker(int port, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_clock([] { return QDeadlineTimer::current().deadline(); })
{
    // Qt needs these types registered before a queued signal can carry them between threads.
    qRegisterMetaType<QAbstractSocket::SocketState>();
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

WebSocketServerWorker::~WebSocketServerWorker()
{
    // Sockets and the server belong to this worker's thread and go with it.
    const auto clients = m_clients.values();
    // Table and signals are cut before the sockets go: deleting an open socket may emit
    // disconnected, which would otherwise run onSocketDisconnected() in a worker half destroyed.
    m_clients.clear();
    for (const Client &client : clients) {
        client.socket->disconnect(this);
        delete client.socket;
    }
    delete m_server;
}

void WebSocketServerWorker::startServer()
{
    if (m_server)
        return;
    // This server never listens itself; it only does the handshake for sockets passed to
    // handleConnection().
    m_server = new QWebSocketServer(QStringLiteral("WebSocketServer"), QWebSocketServer::NonSecureMode, this);
    m_server->setHandshakeTimeout(m_limits.handshakeTimeoutMs);
    connect(m_server, &QWebSocketServer::newConnection, this, &WebSocketServerWorker::onNewConnection);
    // Asked during the handshake (direct: the authenticator lives only as
    // long as the signal); a refusal is answered "403" without an upgrade.
    connect(m_server, &QWebSocketServer::originAuthenticationRequired, this, &WebSocketServerWorker::onOriginCheck,
            Qt::DirectConnection);
    // Connections are taken here first, so that refused peers get no answer at all.
    m_listener = new WebSocketListener(this);
    connect(m_listener, &QTcpServer::newConnection, this, &WebSocketServerWorker::onPeerConnection);
    if (!m_listener->listen(m_bindAddress, quint16(m_port))) {
        XLOG_ERROR(QStringLiteral("Listen failed!"));
        XLOG_ERROR(QStringLiteral("%1:%2: %3")
                       .arg(m_bindAddress.toString())
                       .arg(m_port)
                       .arg(m_listener->errorString()));
        return;
    }
    // Read back from the listener, because with m_port 0 the system picks the port.
    m_listeningPort = m_listener->serverPort();
    // Made only after a successful listen. Pings go first in a tick, so a client cut off for a
    // missing pong is normally out of the table before the idle check.
    m_pingTimer = new QTimer(this);
    connect(m_pingTimer, &QTimer::timeout, this, [this] {
        onPingTimeout();
        checkIdle(m_clock());
    });
    m_pingTimer->start(m_limits.pingIntervalMs);
    emit serverStarted();
    XLOG_INFO(QStringLiteral("Start listening on port : %1").arg(m_listeningPort.load()));
    XLOG_DEBUG(QStringLiteral("WebSocket server bound to ") + m_bindAddress.toString());
}

void WebSocketServerWorker::onPeerConnection()
{
    // abort() drops the connection without sending anything; deleteLater() is used because the
    // socket may still be in the middle of its own signals.
    const auto refuse = [](QTcpSocket *socket, const QString &why) {
        XLOG_WARN(QStringLiteral("Client refused: ") + why);
        socket->abort();
        socket->deleteLater();
    };
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
    while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
        const QString peer = socket->peerAddress().toString();
        if (!m_peers.allows(socket->peerAddress())) {
            refuse(socket, QStringLiteral("%1 is not an allowed peer").arg(peer));
            continue;
        }
        // Entries are not removed when a connection ends, so they are swept here before counting.
        // What remains includes connections still in their handshake, which therefore use up the
        // limits as well.
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [](const QPointer<QTcpSocket> &s) {
                                               return !s || s->state() != QAbstractSocket::ConnectedState;
                                           }),
                            m_connections.end());
        // The new socket is not in the list yet: with a limit of 8, the eighth is accepted at a
        // count of 7 and the ninth refused at 8.
        if (m_connections.size() >= m_limits.maxClients) {
            refuse(socket, QStringLiteral("%1 clients are connected (%2)").arg(m_connections.size()).arg(peer));
            continue;
        }
        const int fromPeer = connectionsFrom(socket->peerAddress());
        if (fromPeer >= m_limits.maxClientsPerAddress) {
            refuse(socket, QStringLiteral("%1 has %2 connections open").arg(peer).arg(fromPeer));
            continue;
        }
        m_connections << socket;
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        m_handshaking.insert(key, socket);
        // onNewConnection() takes the entry out when the handshake succeeds, so a null pointer
        // here means there is nothing left to time out. The same goes for a socket deleted
        // meanwhile, which the QPointer turns to null.
        QTimer::singleShot(m_limits.handshakeTimeoutMs, this, [this, key] {
            const QPointer<QTcpSocket> pending = m_handshaking.take(key);
            if (!pending)
                return;
            XLOG_WARN(QStringLiteral("Client %1 closed: no handshake within %2 ms")
                          .arg(key)
                          .arg(m_limits.handshakeTimeoutMs));
            pending->abort();
        });
        m_server->handleConnection(socket);
    }
}

void WebSocketServerWorker::onNewConnection()
{
    // Frames are refused by their header, before their payload is held: the
    // socket beneath holds a text message's frames to the text limit; one
    // upload may come as a single frame, so the WebSocket lets a frame be as
    // long as an upload.
    const quint64 messageLimit = quint64(qMax(m_limits.maxTextBytes, m_limits.maxUploadBytes));
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        // Taking the entry also disarms the handshake timeout above. The TCP socket is needed
        // because the frame check sits on it, not on the QWebSocket.
        auto *connection = qobject_cast<WebSocketServerSocket *>(m_handshaking.take(key).data());
        if (!connection) {
            // Cut off by the handshake timeout meanwhile; its frames would go unchecked.
            XLOG_WARN(QStringLiteral("Client %1 closed: its connection has gone").arg(key));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Numbers only grow, which lets sendMessage() treat the highest as the newest client. The
        // lambdas below keep the number instead of a pointer into the table, since the entry may
        // be gone when they run.
        const quint64 client = ++m_nextClient;
        socket->setProperty(kClientProperty, client);
        socket->setMaxAllowedIncomingFrameSize(messageLimit);
        socket->setMaxAllowedIncomingMessageSize(messageLimit);
        // Queued: the frames that came with the handshake are checked at
        // once, before the client is in the table.
        connect(connection, &WebSocketServerSocket::sigFrameRefused, this,
                [this, client](const QString &why) {
                    auto it = m_clients.find(client);
                    if (it != m_clients.end() && !it->closing)
                        closeClient(*it, QWebSocketProtocol::CloseCodeTooMuchData, why);
                },
                Qt::QueuedConnection);
        // Has to follow the connect above: it checks buffered bytes at once and may already emit
        // the refusal.
        connection->checkFrames(m_limits.maxTextBytes);
        // Frames count, not just whole messages, so a long upload in many fragments does not look
        // idle. Pongs do not count: a client that only answers pings still reaches the idle limit.
        const auto heard = [this, client] {
            auto it = m_clients.find(client);
            if (it != m_clients.end())
                it->lastMessageMs = m_clock();
        };
        connect(socket, &QWebSocket::textFrameReceived, this, heard);
        connect(socket, &QWebSocket::binaryFrameReceived, this, heard);
        connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketServerWorker::onTextMessageReceived);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &WebSocketServerWorker::onBinaryMessageReceived);
        connect(socket, &QWebSocket::disconnected, this, &WebSocketServerWorker::onSocketDisconnected);
        connect(socket, &QWebSocket::pong, this, [this, client] {
            auto it = m_clients.find(client);
            if (it != m_clients.end())
                it->pongPending = false;
        });
        Client state;
        state.socket = socket;
        state.lastMessageMs = m_clock();
        m_clients.insert(client, state);
        m_clientCount = m_clients.size();
        XLOG_DEBUG(QStringLiteral("Client connected: ") + socket->peerAddress().toString());
    }
}

void WebSocketServerWorker::onOriginCheck(QWebSocketCorsAuthenticator *authenticator)
{
    const QString origin = authenticator->origin();
    const bool allowed = m_origins.allows(origin);
    authenticator->setAllowed(allowed);
    // The set serves as the log's memory: an origin is logged once, and at kMaxLoggedOrigins
    // entries it stops growing, so made-up origins cannot fill memory or log.
    if (allowed || m_refusedOrigins.contains(origin) || m_refusedOrigins.size() >= kMaxLoggedOrigins)
        return;
    m_refusedOrigins.insert(origin);
    XLOG_WARN(QStringLiteral("WebSocket handshake refused (403): the web page origin \"%1\" is not in %2; "
                             "its further handshakes are refused without a log line")
                  .arg(origin, QLatin1String(kOriginsSetting)));
}

void WebSocketServerWorker::closeClient(Client &client, QWebSocketProtocol::CloseCode code, const QString &why)
{
    QWebSocket *socket = client.socket;
    // Marked before close(), so that handlers run from within it see the client as closing and
    // onSocketDisconnected() does not log a second reason.
    client.closing = true;
    XLOG_WARN(QStringLiteral("Client %1 closed: %2").arg(socket->peerAddress().toString(), why));
    // The client reference may be dead after this call, as a socket that disconnects at once has
    // its entry removed. The socket itself lives on until its deleteLater(), and as the timer's
    // context it cancels the abort when it is deleted first.
    socket->close(code, why);
    // A peer that does not answer the close is cut off.
    QTimer::singleShot(m_limits.closeGraceMs, socket, [socket] { socket->abort(); });
}

void WebSocketServerWorker::checkIdle(qint64 nowMs)
{
    // A socket that closes at once leaves the table under the loop: by key.
    const auto clients = m_clients.keys();
    for (quint64 client : clients) {
        auto it = m_clients.find(client);
        // With idleMs 60000 and a last frame at 10000, the client is closed by the first tick at
        // 70000 or later.
        if (it == m_clients.end() || it->closing || nowMs - it->lastMessageMs < m_limits.idleMs)
            continue;
        closeClient(*it, QWebSocketProtocol::CloseCodePolicyViolated,
                    QStringLiteral("no message for %1 ms").arg(nowMs - it->lastMessageMs));
    }
}

int WebSocketServerWorker::connectionsFrom(const QHostAddress &peer) const
{
    int n = 0;
    // A deleted socket is a null QPointer and counts as 0.
    for (const QPointer<QTcpSocket> &s : m_connections)
        n += s && RemotePeerFilter::sameHost(s->peerAddress(), peer) ? 1 : 0;
    return n;
}

void WebSocketServerWorker::onSocketDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket)
        return;
    XLOG_INFO(QStringLiteral("Client disconnected: ") + socket->peerAddress().toString());
    const quint64 client = clientOf(socket);
    // Read before the entry is removed. If the close did not start here, a too-much-data code
    // means the QWebSocket itself refused a message, which nobody has logged yet.
    const bool closedHere = m_clients.value(client).closing;
    if (!closedHere && socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        XLOG_ERROR(QStringLiteral("Client %1 closed: a message longer than %2 bytes")
                       .arg(socket->peerAddress().toString())
                       .arg(qMax(m_limits.maxTextBytes, m_limits.maxUploadBytes)));
    m_clients.remove(client);
    m_clientCount = m_clients.size();
    socket->deleteLater();
}

void WebSocketServerWorker::onPingTimeout()
{
    // Works on a copy of the keys, since abort() below may remove the entry at once; the iterator
    // must not be used after it.
    const auto clients = m_clients.keys();
    for (quint64 client : clients) {
        auto it = m_clients.find(client);
        if (it == m_clients.end() || it->closing)
            continue;
        // The flag is still set from the previous tick, so a dead peer is cut off one ping
        // interval after the ping it left unanswered.
        if (it->pongPending) {
            XLOG_WARN(
                QStringLiteral("Client %1 closed: no answer to a ping").arg(it->socket->peerAddress().toString()));
            it->socket->abort();
            continue;
        }
        it->pongPending = true;
        it->socket->ping();
    }
}

quint64 WebSocketServerWorker::clientOf(QObject *socket) const
{
    // An object without the property gives 0 too, the value that stands for no client.
    return socket ? socket->property(kClientProperty).toULongLong() : 0;
}

void WebSocketServerWorker::send(QWebSocket *socket, const QString &message)
{
    XLOG_TRACE(QStringLiteral("send ") + message);
    socket->sendTextMessage(message);
}

void WebSocketServerWorker::sendMessage(const QString &message)
{
    quint64 newest = 0;
    // Picks the highest number not closing. With no such client the message is dropped without a
    // log line.
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        if (!it->closing)
            newest = qMax(newest, it.key());
    if (newest)
        send(m_clients.value(newest).socket, message);
}

void WebSocketServerWorker::sendReply(const QString &message, quint64 client)
{
    // A number no longer in the table yields an empty entry, so a reply that comes after its
    // client has left ends in the warning below.
    const Client c = m_clients.value(client);
    QWebSocket *socket = c.closing ? nullptr : c.socket;
    if (!socket) {
        XLOG_WARN(QStringLiteral("reply dropped: its client has gone: ") + message.left(200));
        return;
    }
    send(socket, message);
}

void WebSocketServerWorker::replyToSender(const QString &message)
{
    // Works only in a slot called by a client socket's signal; elsewhere sender() names no client
    // and the reply is dropped.
    sendReply(message, clientOf(sender()));
}

// Splits "index#code#message" at its first two "#" only, so the message may contain more:
// "2#15#Jam#3" gives index 2, code 15 and "Jam#3". Missing parts stay 0 or empty, as in "7", which
// gives index 7 alone; a part that is no number becomes 0. Empty info leaves "ret" false.
QJsonObject WebSocketServerWorker::errorInfoReply(const QString &info)
{
    QJsonObject data{{QStringLiteral("ret"), false},
                     {QStringLiteral("indedx"), 0},
                     {QStringLiteral("code"), 0},
                     {QStringLiteral("message"), QString()}};
    if (!info.isEmpty()) {
        const int first = info.indexOf(QLatin1Char('#'));
        const int second = first < 0 ? -1 : info.indexOf(QLatin1Char('#'), first + 1);
        const QString index = first < 0 ? info : info.left(first);
        const QString code = first < 0 ? QString() : info.mid(first + 1, second < 0 ? -1 : second - first - 1);
        data[QStringLiteral("ret")] = true;
        data[QStringLiteral("indedx")] = index.toInt();
        data[QStringLiteral("code")] = code.toInt();
        data[QStringLiteral("message")] = second < 0 ? QString() : info.mid(second + 1);
    }
    return RemoteMessage::reply(QStringLiteral("get_error_info"), data);
}

void WebSocketServerWorker::onTextMessageReceived(const QString &message)
{
    // Messages already received may still be delivered after closeClient(); they are ignored.
    if (m_clients.value(clientOf(sender())).closing)
        return;
    // Within the text limit: its frames were held to it by their headers.
    const RemoteMessage::Parsed parsed = RemoteMessage::parse(message.toUtf8());
    if (parsed.error == RemoteMessage::Error::NotJson) {
        XLOG_ERROR(QStringLiteral("WebSocket message parse failed! -") + message);
        return;
    }
    if (parsed.error == RemoteMessage::Error::NotObject) {
        XLOG_ERROR(QStringLiteral("WebSocket message conversion failed! -") + message);
        return;
    }
    XLOG_TRACE(message);
    const QString command = RemoteMessage::command(parsed.object);
    if (command == QLatin1String("get_error_info")) {
        replyToSender(RemoteMessage::toText(errorInfoReply(TLErrorMsgWork::errorInfo())));
        return;
    }
    if (command == QLatin1String("set_error_info_value")) {
        const QJsonValue v = RemoteMessage::data(parsed.object).value(QStringLiteral("value"));
        // Only a JSON true counts: 1, "true" or a missing value are taken as false, and the reply
        // names the value used.
        const bool value = v.isBool() && v.toBool();
        TLEvent::post(tlevent::CloseBox{value});
        const QJsonObject data{{QStringLiteral("ret"), true}, {QStringLiteral("value"), value}};
        replyToSender(RemoteMessage::toText(RemoteMessage::reply(QStringLiteral("set_error_info_value"), data)));
        return;
    }
    // Other commands go out as the original text, with the client's number for a later
    // sendReply().
    emit messageReceived(message, clientOf(sender()));
}

void WebSocketServerWorker::onBinaryMessageReceived(const QByteArray &byteStrem)
{
    // The WebSocket's own limit is the larger of the text and upload limits. With 2000 for text
    // and 1000 for uploads, a message of 1500 bytes gets this far and is dropped here, while the
    // client stays connected.
    if (byteStrem.size() > m_limits.maxUploadBytes) {
        XLOG_ERROR(QStringLiteral("Upload of %1 bytes dropped: longer than %2")
                       .arg(byteStrem.size())
                       .arg(m_limits.maxUploadBytes));
        return;
    }
    QByteArray header, content;
    // The header part is JSON with the command and its data; the content is the file's bytes.
    WebSocketUpload::split(byteStrem, &header, &content);
    const RemoteMessage::Parsed parsed = RemoteMessage::parse(header);
    if (parsed.error != RemoteMessage::Error::None) {
        XLOG_ERROR(QStringLiteral("Byte stream to JSON failed!"));
        return;
    }
    if (RemoteMessage::command(parsed.object) != QLatin1String("upload_file"))
        return;
    const QJsonObject data = RemoteMessage::data(parsed.object);
    const QString suffix = data.value(QStringLiteral("suffix")).toString();
    // The size the header states, passed on as it is; it is not compared with content.size().
    const int size = data.value(QStringLiteral("size")).toInt();
    const QString dir = (m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir)
                        + QStringLiteral("/temp");
    QString error;
    // An empty name means the file was not stored, with the reason in error. The client gets no
    // reply from here in that case.
    const QString name = WebSocketUpload::store(dir, suffix, content, QDateTime::currentDateTime(), &error);
    if (name.isEmpty()) {
        XLOG_ERROR(error);
        return;
    }
    emit uploadStored(name, size, clientOf(sender()));
}
