#pragma once
#include "RemoteSettings.h"

#include <QObject>
#include <QPointer>

class IRemoteWindow;
class NetworkImageDownloader;
class QThread;
class RipTcpServer;
class SerialPortManager;
class UdpServerWorker;
class WebSocketClientWorker;
class WebSocketServerWorker;

// The main window's remote-control workers and their threads, made and
// started at the points of the window's life that call the functions
// below. The window connects its own slots and signals to the workers
// right after making them. The UDP and TCP servers live on the GUI thread;
// the WebSocket server, the WebSocket client and the serial line each have
// a thread of their own.
class RemoteChannels : public QObject
{
    Q_OBJECT
public:
    // appDir: the program folder ("temp" and "blankPrn" lie below it).
    RemoteChannels(const RemoteSettings &settings, IRemoteWindow *window, const QString &appDir,
                   QObject *parent = nullptr);
    ~RemoteChannels() override;

    // --- at construction of the window ---
    // The UDP command server, listening at once.
    UdpServerWorker *createUdpServer();
    // The TCP raster server, listening from startRipTcpServer on.
    RipTcpServer *createRipTcpServer();
    // The WebSocket server, listening from startWebSocketServer on; null
    // when "WebSocket/WebSocketServerEnable" is off.
    WebSocketServerWorker *createWebSocketServer();
    // The WebSocket client and its picture downloader; its thread runs at
    // once, its first connection comes with connectWebSocketClient. Null
    // when it is off or has no URL.
    WebSocketClientWorker *createWebSocketClient();
    // The serial line, opened from startSerialLine on.
    SerialPortManager *createSerialLine();

    // --- at the first successful device connection (later ones: no effect) ---
    void startWebSocketServer();
    void startRipTcpServer(qint64 deviceHandle);
    // --- when the window reports itself built (siginited) ---
    void connectWebSocketClient();
    // --- once the window has been created (onCreated): when the line is on
    // and named, starts its thread and makes its picture downloader ---
    bool startSerialLine();
    // --- when the program closes: the picture downloads under way are
    // called off too ---
    void stopAll();

    UdpServerWorker *udpServer() const { return m_udp; }
    RipTcpServer *ripTcpServer() const { return m_tcp; }
    WebSocketServerWorker *webSocketServer() const { return m_wsServer; }
    WebSocketClientWorker *webSocketClient() const;
    SerialPortManager *serialLine() const { return m_serial; }
    NetworkImageDownloader *webSocketClientDownloader() const { return m_clientDownloader; }
    NetworkImageDownloader *serialDownloader() const { return m_serialDownloader; }
    // Whether either picture downloader is checking a picture it fetched.
    bool pictureChecksRunning() const;
    QThread *webSocketServerThread() const { return m_wsServerThread; }
    QThread *serialThread() const { return m_serialThread; }

private:
    // How long the end waits for the serial line's thread.
    static constexpr unsigned long kSerialEndMs = 5000;
    RemoteSettings m_settings;
    IRemoteWindow *m_window;
    QString m_appDir;
    UdpServerWorker *m_udp = nullptr;
    RipTcpServer *m_tcp = nullptr;
    WebSocketServerWorker *m_wsServer = nullptr;
    QThread *m_wsServerThread = nullptr;
    QPointer<WebSocketClientWorker> m_wsClient;
    QThread *m_wsClientThread = nullptr;
    SerialPortManager *m_serial = nullptr;
    QThread *m_serialThread = nullptr;
    NetworkImageDownloader *m_clientDownloader = nullptr;
    NetworkImageDownloader *m_serialDownloader = nullptr;
};
