#include "RemoteChannels.h"

#include "NetworkImageDownloader.h"
#include "RipTcpServer.h"
#include "SerialPortManager.h"
#include "UdpServerWorker.h"
#include "WebSocketClientWorker.h"
#include "WebSocketServerWorker.h"

#include <QThread>

RemoteChannels::RemoteChannels(const RemoteSettings &settings, IRemoteWindow *window, const QString &appDir,
                               QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_window(window)
    , m_appDir(appDir)
{
}

namespace {

// A peer's answer handed to a worker before the end (an end's own "ret":
// true among them) is a queued call on the worker's thread: the thread ends
// after it, not before, however soon the end comes.
void quitAfterWhatItWasGiven(QObject *worker, QThread *thread)
{
    QMetaObject::invokeMethod(worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
}

} // namespace

RemoteChannels::~RemoteChannels()
{
    stopAll();
}

UdpServerWorker *RemoteChannels::createUdpServer()
{
    if (m_udp)
        return m_udp;
    m_udp = new UdpServerWorker(m_window, this);
    m_udp->setPort(m_settings.udpServer.port);
    m_udp->setBindAddress(m_settings.udpServer.bindAddress);
    m_udp->setPeerFilter(m_settings.udpServer.peers);
    m_udp->start();
    return m_udp;
}

RipTcpServer *RemoteChannels::createRipTcpServer()
{
    if (m_tcp)
        return m_tcp;
    m_tcp = new RipTcpServer(m_window, this);
    m_tcp->setPort(m_settings.ripTcpServer.port);
    m_tcp->setBindAddress(m_settings.ripTcpServer.bindAddress);
    m_tcp->setPeerFilter(m_settings.ripTcpServer.peers);
    m_tcp->setAppDir(m_appDir);
    return m_tcp;
}

WebSocketServerWorker *RemoteChannels::createWebSocketServer()
{
    if (m_wsServer || !m_settings.webSocketServerEnable)
        return m_wsServer;
    m_wsServer = new WebSocketServerWorker(m_settings.webSocketServer.port);
    m_wsServer->setBindAddress(m_settings.webSocketServer.bindAddress);
    m_wsServer->setPeerFilter(m_settings.webSocketServer.peers);
    m_wsServer->setOriginFilter(m_settings.webSocketOrigins);
    WebSocketServerWorker::Limits limits;
    limits.maxUploadBytes = m_settings.uploadLimitBytes;
    m_wsServer->setLimits(limits);
    m_wsServer->setAppDir(m_appDir);
    m_wsServerThread = new QThread;
    m_wsServerThread->setObjectName(QStringLiteral("WebSocketServer"));
    m_wsServer->moveToThread(m_wsServerThread);
    connect(m_wsServerThread, &QThread::started, m_wsServer, &WebSocketServerWorker::startServer);
    // Its sockets and timers go in its own thread, as the thread ends.
    connect(m_wsServerThread, &QThread::finished, m_wsServer, &QObject::deleteLater);
    return m_wsServer;
}

WebSocketClientWorker *RemoteChannels::createWebSocketClient()
{
    if (m_wsClient || !m_settings.webSocketClientEnable || m_settings.webSocketClientUrl.isEmpty())
        return m_wsClient;
    m_clientDownloader = new NetworkImageDownloader(this);
    m_wsClient = new WebSocketClientWorker(QUrl(m_settings.webSocketClientUrl, QUrl::TolerantMode));
    m_wsClient->setHeartbeatIntervalMs(m_settings.heartbeatSeconds * 1000);
    m_wsClientThread = new QThread;
    m_wsClientThread->setObjectName(QStringLiteral("WebSocketClient"));
    m_wsClient->moveToThread(m_wsClientThread);
    connect(m_wsClientThread, &QThread::finished, m_wsClient, &QObject::deleteLater);
    m_wsClientThread->start();
    return m_wsClient;
}

SerialPortManager *RemoteChannels::createSerialLine()
{
    if (m_serial)
        return m_serial;
    m_serial = new SerialPortManager;
    m_serialThread = new QThread;
    m_serialThread->setObjectName(QStringLiteral("SerialPort"));
    m_serial->moveToThread(m_serialThread);
    connect(m_serialThread, &QThread::started, m_serial, &SerialPortManager::openPortStart);
    // Its port and timers go in its own thread, as the thread ends.
    connect(m_serialThread, &QThread::finished, m_serial, &QObject::deleteLater);
    return m_serial;
}

void RemoteChannels::startWebSocketServer()
{
    if (m_wsServerThread && !m_wsServerThread->isRunning())
        m_wsServerThread->start();
}

void RemoteChannels::startRipTcpServer(qint64 deviceHandle)
{
    // Only the first connection starts it; it keeps that connection's handle.
    if (!m_tcp || m_tcp->isRunning())
        return;
    m_tcp->setDevice(deviceHandle);
    m_tcp->start();
}

void RemoteChannels::connectWebSocketClient()
{
    if (m_wsClient)
        QMetaObject::invokeMethod(m_wsClient, "connectToServer", Qt::QueuedConnection);
}

bool RemoteChannels::startSerialLine()
{
    if (!m_serial || m_serialThread->isRunning() || !m_settings.serialPortEnable
        || m_settings.serialPortName.isEmpty())
        return false;
    m_serial->setPortName(m_settings.serialPortName);
    m_serial->setBaudRate(m_settings.serialPortBaudRate);
    m_serialThread->start();
    if (!m_serialDownloader)
        m_serialDownloader = new NetworkImageDownloader(this);
    return true;
}

void RemoteChannels::stopAll()
{
    // Their peers go with the channels: nobody waits for their pictures.
    for (NetworkImageDownloader *downloader : {m_clientDownloader, m_serialDownloader})
        if (downloader)
            downloader->callOffAll();
    if (m_udp)
        m_udp->stop();
    if (m_tcp)
        m_tcp->stop();
    if (m_wsServerThread) {
        if (m_wsServerThread->isRunning()) {
            // The worker goes with the thread's end.
            m_wsServerThread->quit();
            m_wsServerThread->wait();
        } else {
            delete m_wsServer;
        }
        delete m_wsServerThread;
        m_wsServer = nullptr;
        m_wsServerThread = nullptr;
    }
    if (m_wsClientThread) {
        // The worker goes with the thread's end, once it has sent what it was given.
        quitAfterWhatItWasGiven(m_wsClient, m_wsClientThread);
        m_wsClientThread->wait();
        delete m_wsClientThread;
        m_wsClientThread = nullptr;
    }
    if (m_serialThread) {
        if (m_serialThread->isRunning()) {
            // The worker's last write to a slow port has a bound of its own
            // (half a second): its thread is waited for well beyond it, so
            // that a loaded machine does not leave it outliving the channels.
            quitAfterWhatItWasGiven(m_serial, m_serialThread);
            if (!m_serialThread->wait(kSerialEndMs)) {
                // Held beyond that: the thread goes when it ends.
                connect(m_serialThread, &QThread::finished, m_serialThread, &QObject::deleteLater);
                m_serialThread = nullptr;
            }
        } else {
            delete m_serial;
        }
        m_serial = nullptr;
        delete m_serialThread;
        m_serialThread = nullptr;
    }
}

WebSocketClientWorker *RemoteChannels::webSocketClient() const
{
    return m_wsClient;
}

bool RemoteChannels::pictureChecksRunning() const
{
    for (const NetworkImageDownloader *downloader : {m_clientDownloader, m_serialDownloader})
        if (downloader && downloader->checksRunning() > 0)
            return true;
    return false;
}
