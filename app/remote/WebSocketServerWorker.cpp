#include "WebSocketServerWorker.h"

#include "RemoteMessage.h"
#include "TLErrorMsgWork.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "WebSocketUpload.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace {

const char kClientProperty[] = "remoteClient";

QString peerKey(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char(':') + QString::number(port);
}

} // namespace

WebSocketServerWorker::WebSocketServerWorker(int port, QObject *parent)
    : QObject(parent)
    , m_port(port)
{
    qRegisterMetaType<QAbstractSocket::SocketState>();
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

WebSocketServerWorker::~WebSocketServerWorker()
{
    // Sockets and the server belong to this worker's thread and go with it.
    const auto sockets = m_clients.values();
    m_clients.clear();
    for (QWebSocket *socket : sockets) {
        socket->disconnect(this);
        delete socket;
    }
    delete m_server;
}

void WebSocketServerWorker::startServer()
{
    if (m_server)
        return;
    m_server = new QWebSocketServer(QStringLiteral("WebSocketServer"), QWebSocketServer::NonSecureMode, this);
    m_server->setHandshakeTimeout(m_limits.handshakeTimeoutMs);
    connect(m_server, &QWebSocketServer::newConnection, this, &WebSocketServerWorker::onNewConnection);
    // Connections are taken here first, so that refused peers get no answer at all.
    m_listener = new QTcpServer(this);
    connect(m_listener, &QTcpServer::newConnection, this, &WebSocketServerWorker::onPeerConnection);
    if (!m_listener->listen(m_bindAddress, quint16(m_port))) {
        XLOG_ERROR(QStringLiteral("Listen failed!"));
        XLOG_ERROR(QStringLiteral("%1:%2: %3")
                       .arg(m_bindAddress.toString())
                       .arg(m_port)
                       .arg(m_listener->errorString()));
        return;
    }
    m_listeningPort = m_listener->serverPort();
    m_pingTimer = new QTimer(this);
    connect(m_pingTimer, &QTimer::timeout, this, &WebSocketServerWorker::onPingTimeout);
    m_pingTimer->start(m_limits.pingIntervalMs);
    emit serverStarted();
    XLOG_INFO(QStringLiteral("Start listening on port : %1").arg(m_listeningPort.load()));
    XLOG_DEBUG(QStringLiteral("WebSocket server bound to ") + m_bindAddress.toString());
}

void WebSocketServerWorker::onPeerConnection()
{
    while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
        const QString peer = socket->peerAddress().toString();
        if (!m_peers.allows(socket->peerAddress())) {
            XLOG_WARN(QStringLiteral("Client refused: %1 is not an allowed peer").arg(peer));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [](const QPointer<QTcpSocket> &s) {
                                               return !s || s->state() != QAbstractSocket::ConnectedState;
                                           }),
                            m_connections.end());
        if (m_connections.size() >= m_limits.maxClients) {
            XLOG_WARN(QStringLiteral("Client refused: %1 clients are connected (%2)")
                          .arg(m_connections.size())
                          .arg(peer));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections << socket;
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        m_handshaking.insert(key, socket);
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
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        m_handshaking.remove(peerKey(socket->peerAddress(), socket->peerPort()));
        const quint64 client = ++m_nextClient;
        socket->setProperty(kClientProperty, client);
        socket->setMaxAllowedIncomingMessageSize(quint64(qMax(m_limits.maxTextBytes, m_limits.maxUploadBytes)));
        connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketServerWorker::onTextMessageReceived);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &WebSocketServerWorker::onBinaryMessageReceived);
        connect(socket, &QWebSocket::disconnected, this, &WebSocketServerWorker::onSocketDisconnected);
        connect(socket, &QWebSocket::pong, this, [this, client] { m_pongPending.remove(client); });
        m_clients.insert(client, socket);
        m_clientCount = m_clients.size();
        XLOG_DEBUG(QStringLiteral("Client connected: ") + socket->peerAddress().toString());
    }
}

void WebSocketServerWorker::onSocketDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket)
        return;
    XLOG_INFO(QStringLiteral("Client disconnected: ") + socket->peerAddress().toString());
    if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        XLOG_ERROR(QStringLiteral("Client %1 closed: a message longer than %2 bytes")
                       .arg(socket->peerAddress().toString())
                       .arg(qMax(m_limits.maxTextBytes, m_limits.maxUploadBytes)));
    const quint64 client = clientOf(socket);
    m_clients.remove(client);
    m_pongPending.remove(client);
    m_clientCount = m_clients.size();
    socket->deleteLater();
}

void WebSocketServerWorker::onPingTimeout()
{
    const auto clients = m_clients.keys();
    for (quint64 client : clients) {
        QWebSocket *socket = m_clients.value(client);
        if (m_pongPending.contains(client)) {
            XLOG_WARN(QStringLiteral("Client %1 closed: no answer to a ping").arg(socket->peerAddress().toString()));
            socket->abort();
            continue;
        }
        m_pongPending.insert(client, true);
        socket->ping();
    }
}

quint64 WebSocketServerWorker::clientOf(QObject *socket) const
{
    return socket ? socket->property(kClientProperty).toULongLong() : 0;
}

void WebSocketServerWorker::send(QWebSocket *socket, const QString &message)
{
    XLOG_TRACE(QStringLiteral("send ") + message);
    socket->sendTextMessage(message);
}

void WebSocketServerWorker::sendMessage(const QString &message)
{
    if (m_clients.isEmpty())
        return;
    quint64 newest = 0;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        newest = qMax(newest, it.key());
    send(m_clients.value(newest), message);
}

void WebSocketServerWorker::sendReply(const QString &message, quint64 client)
{
    QWebSocket *socket = m_clients.value(client);
    if (!socket) {
        XLOG_WARN(QStringLiteral("reply dropped: its client has gone: ") + message.left(200));
        return;
    }
    send(socket, message);
}

void WebSocketServerWorker::replyToSender(const QString &message)
{
    sendReply(message, clientOf(sender()));
}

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
    const QByteArray utf8 = message.toUtf8();
    if (utf8.size() > m_limits.maxTextBytes) {
        XLOG_ERROR(QStringLiteral("WebSocket message of %1 bytes dropped: longer than %2")
                       .arg(utf8.size())
                       .arg(m_limits.maxTextBytes));
        return;
    }
    const RemoteMessage::Parsed parsed = RemoteMessage::parse(utf8);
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
        const bool value = v.isBool() && v.toBool();
        TLEvent::post(tlevent::CloseBox{value});
        const QJsonObject data{{QStringLiteral("ret"), true}, {QStringLiteral("value"), value}};
        replyToSender(RemoteMessage::toText(RemoteMessage::reply(QStringLiteral("set_error_info_value"), data)));
        return;
    }
    emit messageReceived(message, clientOf(sender()));
}

void WebSocketServerWorker::onBinaryMessageReceived(const QByteArray &byteStrem)
{
    if (byteStrem.size() > m_limits.maxUploadBytes) {
        XLOG_ERROR(QStringLiteral("Upload of %1 bytes dropped: longer than %2")
                       .arg(byteStrem.size())
                       .arg(m_limits.maxUploadBytes));
        return;
    }
    QByteArray header, content;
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
    const int size = data.value(QStringLiteral("size")).toInt();
    const QString dir = (m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir)
                        + QStringLiteral("/temp");
    QString error;
    const QString name = WebSocketUpload::store(dir, suffix, content, QDateTime::currentDateTime(), &error);
    if (name.isEmpty()) {
        XLOG_ERROR(error);
        return;
    }
    emit uploadStored(name, size, clientOf(sender()));
}
