#pragma once
#include "RemotePeerFilter.h"

#include <QHash>
#include <QJsonObject>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <atomic>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

// The WebSocket server of the remote channels (plain ws). Runs in a thread
// of its own. Text messages are JSON commands: "get_error_info" and
// "set_error_info_value" it answers itself, every other one goes to the main
// window with the tag of the client that sent it, so that the reply reaches
// that client (sendReply). One binary message is one uploaded file, stored in
// "temp" and announced by uploadStored with the client that sent it, never
// as a text command, so that a peer's text cannot pass for another's upload.
// Reports without a request go to the newest open client (sendMessage).
//
// Limits: peers outside the allow-list are dropped before the handshake;
// at most maxClients at once; a handshake must end within
// handshakeTimeoutMs; a client that does not answer a ping by the next one
// is closed; text messages above maxTextBytes and uploads above
// maxUploadBytes are dropped, logged.
class WebSocketServerWorker : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxClients = 8;
        int handshakeTimeoutMs = 10000;
        int pingIntervalMs = 30000;
        qint64 maxTextBytes = 1024 * 1024;
        qint64 maxUploadBytes = 256 * 1024 * 1024;
    };

    WebSocketServerWorker(int port, QObject *parent = nullptr);
    ~WebSocketServerWorker() override;

    // Set before the thread starts.
    void setBindAddress(const QHostAddress &address) { m_bindAddress = address; }
    void setPeerFilter(const RemotePeerFilter &filter) { m_peers = filter; }
    void setLimits(const Limits &limits) { m_limits = limits; }
    // The folder holding "temp".
    void setAppDir(const QString &dir) { m_appDir = dir; }

    // The port listened on once started (the system's choice for port 0), else 0. Any thread.
    quint16 listeningPort() const { return m_listeningPort.load(); }
    // Connected clients, handshakes under way not counted. Any thread.
    int clientCount() const { return m_clientCount.load(); }

    // The "get_error_info" reply to the last device error, "index#code#message"
    // (the message itself may hold '#'); empty before the first error.
    static QJsonObject errorInfoReply(const QString &info);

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
    quint64 clientOf(QObject *socket) const;
    void send(QWebSocket *socket, const QString &message);
    void replyToSender(const QString &message);

    int m_port;
    QHostAddress m_bindAddress{QHostAddress::LocalHost};
    RemotePeerFilter m_peers;
    Limits m_limits;
    QString m_appDir;
    QTcpServer *m_listener = nullptr;
    QWebSocketServer *m_server = nullptr;
    QTimer *m_pingTimer = nullptr;
    quint64 m_nextClient = 0;
    QHash<quint64, QWebSocket *> m_clients;
    QHash<quint64, bool> m_pongPending;
    QList<QPointer<QTcpSocket>> m_connections;        // handshaking and open
    QHash<QString, QPointer<QTcpSocket>> m_handshaking; // by peer "address:port"
    std::atomic<quint16> m_listeningPort{0};
    std::atomic<int> m_clientCount{0};
};
