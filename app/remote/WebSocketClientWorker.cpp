/*
 * Holds one outgoing WebSocket with two repeating timers that take turns: the reconnect timer runs
 * while the link is down, the heartbeat timer while it is up. connectToServer() has to come first,
 * since it creates the socket and the timers the other slots work on. onConnected() and
 * onDisconnected() then swap the timers, and a reconnect tick opens the same socket again.
 * Received text leaves through sigMessageReceived once RemoteMessage takes it for a command.
 */
#include "WebSocketClientWorker.h"

#include "RemoteMessage.h"
#include "XLogger.h"

#include <QTimer>
#include <QWebSocket>

WebSocketClientWorker::WebSocketClientWorker(const QUrl &url, QObject *parent)
    : QObject(parent)
{
    // A query right after host and port gets the path "/".
    QString text = url.toString();
    text.replace(QLatin1Char('?'), QStringLiteral("/?"));
    m_url = QUrl(text, QUrl::TolerantMode);
}

WebSocketClientWorker::~WebSocketClientWorker()
{
    delete m_socket;
}

QString WebSocketClientWorker::loggedUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool WebSocketClientWorker::connectToServer()
{
    if (m_url.isEmpty())
        return false;
    // An existing socket also means that both timers exist: they are made once, with the first
    // socket, and keep the intervals set by then. A later call replaces the socket only.
    if (m_socket) {
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        delete m_socket;
    } else {
        m_heartbeatTimer = new QTimer(this);
        m_heartbeatTimer->setInterval(m_heartbeatMs);
        connect(m_heartbeatTimer, &QTimer::timeout, this, &WebSocketClientWorker::onHeartbeatTimeout);
        m_reconnectTimer = new QTimer(this);
        m_reconnectTimer->setInterval(m_reconnectMs);
        connect(m_reconnectTimer, &QTimer::timeout, this, &WebSocketClientWorker::onConnectTimeout);
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
    // The server sends commands only: a frame is refused by its header, before
    // its payload is buffered, like a message that grows too long.
    m_socket->setMaxAllowedIncomingFrameSize(quint64(kMaxMessageBytes));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(kMaxMessageBytes));
    connect(m_socket, &QWebSocket::connected, this, &WebSocketClientWorker::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &WebSocketClientWorker::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &WebSocketClientWorker::onTextMessageReceived);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &WebSocketClientWorker::onSocketError);
    m_socket->open(m_url);
    // Started before the outcome is known, so that a first attempt that fails without a
    // disconnected signal is repeated too; onConnected() stops it.
    m_reconnectTimer->start();
    return true;
}

void WebSocketClientWorker::onConnected()
{
    XLOG_INFO(QStringLiteral("Connected:") + loggedUrl(m_url));
    m_heartbeatTimer->start();
    m_reconnectTimer->stop();
}

void WebSocketClientWorker::onDisconnected()
{
    XLOG_INFO(QStringLiteral("Disconnected:") + loggedUrl(m_url));
    m_heartbeatTimer->stop();
    m_reconnectTimer->start();
}

void WebSocketClientWorker::onConnectTimeout()
{
    m_socket->open(m_url);
}

void WebSocketClientWorker::onHeartbeatTimeout()
{
    onSendMessage(RemoteMessage::heartbeatText());
}

bool WebSocketClientWorker::onSendMessage(const QString &message)
{
    // False only before the first connectToServer(); true means the text was handed to the socket,
    // not that it arrived.
    if (!m_socket)
        return false;
    XLOG_INFO(QStringLiteral("send:") + message);
    m_socket->sendTextMessage(message);
    return true;
}

void WebSocketClientWorker::onSocketError(QAbstractSocket::SocketError)
{
    // Only logs: the next attempt is left to the reconnect timer.
    const QString text = m_socket->errorString();
    if (!text.contains(QLatin1String("Invalid statusline"), Qt::CaseInsensitive))
        XLOG_ERROR(text);
}

void WebSocketClientWorker::onTextMessageReceived(const QString &message)
{
    XLOG_INFO(QStringLiteral("Received:") + message);
    if (RemoteMessage::isCommandText(message))
        emit sigMessageReceived(message);
}

void WebSocketClientWorker::onAppClosed()
{
    // Both timers are null if connectToServer() never got as far as making them.
    if (m_heartbeatTimer)
        m_heartbeatTimer->stop();
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
}
