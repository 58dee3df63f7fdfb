#pragma once
#include "RemotePeerFilter.h"
#include "WebSocketOriginFilter.h"

#include <QHash>
#include <QJsonObject>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWebSocketProtocol>

#include <atomic>
#include <functional>

class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketCorsAuthenticator;
class QWebSocketServer;
class WebSocketListener;

// The WebSocket server of the remote channels (plain ws). Runs in a thread
// of its own. Text messages are JSON commands: "get_error_info" and
// "set_error_info_value" it answers itself, every other one goes to the main
// window with the tag of the client that sent it, so that the reply reaches
// that client (sendReply). One binary message is one uploaded file, stored in
// "temp" and announced by uploadStored with the client that sent it, never
// as a text command, so that a peer's text cannot pass for another's upload.
// Reports without a request go to the newest open client (sendMessage).
//
// Limits: peers outside the allow-list are dropped before the handshake; a
// handshake from a web page whose origin is not allowed is answered 403; at
// most maxClients at once and maxClientsPerAddress from one address; a
// handshake must end within handshakeTimeoutMs; a client that does not
// answer a ping by the next one, or that sends no message for idleMs, is
// closed. Frames are refused by their header, before their payload is held
// (WebSocketServerSocket): a binary one, like a binary message, beyond
// maxUploadBytes; the frames of a text message together beyond maxTextBytes.
// A refused frame closes its connection (1009) and its bytes are dropped.
class WebSocketServerWorker : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxClients = 8;
        int maxClientsPerAddress = 4;
        int handshakeTimeoutMs = 10000;
        int pingIntervalMs = 30000; // also the pace of the idle check
        qint64 idleMs = 300000;     // ten heartbeats of a client at its default pace
        int closeGraceMs = 2000;    // a client that does not answer our close is cut off
        qint64 maxTextBytes = 64 * 1024;
        qint64 maxUploadBytes = 256 * 1024 * 1024;
    };

    WebSocketServerWorker(int port, QObject *parent = nullptr);
    ~WebSocketServerWorker() override;

    // Set before the thread starts.
    void setBindAddress(const QHostAddress &address) { m_bindAddress = address; }
    void setPeerFilter(const RemotePeerFilter &filter) { m_peers = filter; }
    void setOriginFilter(const WebSocketOriginFilter &filter) { m_origins = filter; }
    void setLimits(const Limits &limits) { m_limits = limits; }
    // The folder holding "temp".
    void setAppDir(const QString &dir) { m_appDir = dir; }
    // Monotonic milliseconds of the idle check.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // The port listened on once started (the system's choice for port 0), else 0. Any thread.
    quint16 listeningPort() const { return m_listeningPort.load(); }
    // Connected clients, handshakes under way not counted. Any thread.
    int clientCount() const { return m_clientCount.load(); }

    // The "get_error_info" reply to the last device error, "index#code#message"
    // (the message itself may hold '#'); empty before the first error.
    static QJsonObject errorInfoReply(const QString &info);

    // One pass of the idle check at nowMs: closes clients silent for idleMs.
    // Worker thread.
    void checkIdle(qint64 nowMs);

signals:
    // A command for the main window; client names the socket that asked.
    void messageReceived(const QString &msg, quint64 client);
    // The binary upload of client was stored in "temp" as fileName (no
    // folder); size is what its header said.
    void uploadStored(const QString &fileName, int size, quint64 client);
    void serverStarted();

public slots:
    void startServer();
    // A report: to the newest open client.
    void sendMessage(const QString &message);
    // A reply: to the client that asked, when it is still connected.
    void sendReply(const QString &message, quint64 client);

private slots:
    void onPeerConnection();
    void onNewConnection();
    void onTextMessageReceived(const QString &message);
    void onBinaryMessageReceived(const QByteArray &byteStrem);
    void onSocketDisconnected();
    void onPingTimeout();

private:
    struct Client
    {
        QWebSocket *socket = nullptr;
        bool pongPending = false;
        bool closing = false; // closed by this side
        qint64 lastMessageMs = 0;
    };

    quint64 clientOf(QObject *socket) const;
    void send(QWebSocket *socket, const QString &message);
    void replyToSender(const QString &message);
    void onOriginCheck(QWebSocketCorsAuthenticator *authenticator);
    void closeClient(Client &client, QWebSocketProtocol::CloseCode code, const QString &why);
    int connectionsFrom(const QHostAddress &peer) const;

    int m_port;
    QHostAddress m_bindAddress{QHostAddress::LocalHost};
    RemotePeerFilter m_peers;
    WebSocketOriginFilter m_origins;
    Limits m_limits;
    QString m_appDir;
    std::function<qint64()> m_clock;
    WebSocketListener *m_listener = nullptr;
    QWebSocketServer *m_server = nullptr;
    QTimer *m_pingTimer = nullptr;
    quint64 m_nextClient = 0;
    QHash<quint64, Client> m_clients;
    QSet<QString> m_refusedOrigins; // logged once each
    QList<QPointer<QTcpSocket>> m_connections;        // handshaking and open
    QHash<QString, QPointer<QTcpSocket>> m_handshaking; // by peer "address:port"
    std::atomic<quint16> m_listeningPort{0};
    std::atomic<int> m_clientCount{0};
};
