#pragma once
#include <QAbstractSocket>
#include <QObject>
#include <QUrl>

class QTimer;
class QWebSocket;

// Connects the program out to a remote WebSocket server (ws or wss), keeps
// the connection alive with heartbeats and opens it again every reconnect
// interval while it is down. Commands from the server go to the main window
// unchanged; heartbeat answers are swallowed. Runs in a thread of its own.
class WebSocketClientWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReconnectMs = 10000;
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;

    // url: as configured; a "?" gets a "/" before it.
    explicit WebSocketClientWorker(const QUrl &url, QObject *parent = nullptr);
    ~WebSocketClientWorker() override;

    const QUrl &url() const { return m_url; }
    // Set before the first connection.
    void setHeartbeatIntervalMs(int ms) { m_heartbeatMs = ms; }
    void setReconnectIntervalMs(int ms) { m_reconnectMs = ms; }

    // The URL as the log shows it: without user information and query,
    // which may carry a token.
    static QString loggedUrl(const QUrl &url);

signals:
    void sigMessageReceived(const QString &msg);

public slots:
    bool connectToServer();
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString &message);
    bool onSendMessage(const QString &message);
    void onSocketError(QAbstractSocket::SocketError error);
    void onHeartbeatTimeout();
    void onConnectTimeout();
    void onAppClosed();

private:
    QUrl m_url;
    QWebSocket *m_socket = nullptr;
    QTimer *m_heartbeatTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    int m_heartbeatMs = 30000;
    int m_reconnectMs = kReconnectMs;
};
