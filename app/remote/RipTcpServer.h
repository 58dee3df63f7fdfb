#pragma once
#include "RemotePeerFilter.h"

#include <QDateTime>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class IRemoteWindow;
class QFile;
class RasterStreamSink;
class QTcpServer;
class QTcpSocket;
class QTimer;

// One connection of the raster server.
struct TcpClientState
{
    int state = 0;            // 1: the memory print of this stream was accepted
    bool memory = false;      // memory print chosen at the stream's first read
    quint64 rowLength = 0;    // bytes per row, all planes
    quint64 rasterLength = 0; // raster bytes the header promises
    quint64 received = 0;     // raster bytes received
    std::shared_ptr<QFile> file;
    std::shared_ptr<RasterStreamSink> sink; // writes the file and hands rows to the device
    bool finishing = false;   // all came: the connection closes once the file is written
    qint64 connectedMs = 0;    // monotonic
    qint64 lastProgressMs = 0; // when the stream last moved progressBytes further
    quint64 progressMark = 0;  // received at that time
};

// The TCP raster port. Each connection carries one PRN image, header first.
// The stream is saved to "temp/HHmmsszzz.prn" under the program folder once
// its header is taken; when no print runs, no print task waits and no
// other stream prints from memory, its rows also go to the device's memory
// print as they complete (the window starts that print), and the finished file is
// announced for its preview; otherwise the finished file is handed to the
// window as a new print task. The file ends with the raster, whatever the
// sender writes after it. A refused stream (on either road, a header no
// print file may have) gets one short text and is closed, leaving no file. A memory print whose stream breaks off (closed or
// too slow) is stopped and reported. Lives on the GUI thread; the file is
// written and the rows handed over on a thread of each stream's own, so that
// this thread only takes the bytes off the socket.
//
// Limits: at most maxConnections, maxConnectionsPerAddress of one peer; the
// header must be whole within headerTimeoutMs of connecting; a stream that
// does not move progressBytes further within streamIdleMs is abandoned.
// While the device is away nothing is read, and no sender is blamed for it.
class RipTcpServer : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int maxConnections = 4;
        int maxConnectionsPerAddress = 2;
        qint64 headerTimeoutMs = 30000;
        qint64 streamIdleMs = 60000;
        quint64 progressBytes = 4096;
        int idleCheckMs = 1000;
        // The socket's own buffer; the bulk of a stream is read past it.
        qint64 readBufferBytes = 64 * 1024;
        // Longest pass of reads before the thread's other work gets its turn.
        qint64 readSliceMs = 4;
    };

    // Sent to a sender whose stream is abandoned while it is still connected.
    static constexpr char kBrokenStreamReply[] = "print data is incomplete!";

    explicit RipTcpServer(IRemoteWindow *window, QObject *parent = nullptr);
    ~RipTcpServer() override;

    void setPort(quint16 port) { m_port = port; }
    void setDevice(qint64 handle) { m_device = handle; }
    void setBindAddress(const QHostAddress &address) { m_bindAddress = address; }
    void setPeerFilter(const RemotePeerFilter &filter) { m_peers = filter; }
    void setLimits(const Limits &limits) { m_limits = limits; }
    // The folder holding "temp" and "blankPrn".
    void setAppDir(const QString &dir) { m_appDir = dir; }
    // Local time source of the file names.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Monotonic milliseconds of the limits.
    void setMonotonicClock(std::function<qint64()> clock) { m_monotonic = std::move(clock); }

    quint16 port() const { return m_port; }
    bool isRunning() const { return m_running; }
    int clientCount() const { return m_socketToId.size(); }
    QStringList connectedClients() const { return m_idToSocket.keys(); }

    bool sendToClient(const QString &clientId, const QByteArray &data);
    void disconnectClient(const QString &clientId, QTcpSocket *socket);

    // One pass over the connections at nowMs (monotonic): closes those
    // without a header in time and abandons streams that stopped moving;
    // reads what waited while the device was away.
    void checkIdle(qint64 nowMs);

signals:
    void serverStarted(quint16 port);
    void serverStopped();
    void serverError(const QString &error);

public slots:
    void start();
    void stop();
    void disconnectAllClients();

private slots:
    void onNewConnection();
    void onClientDisconnect();

private:
    // wait: everything the socket holds is read, even when every buffer of
    // the stream waits to be written (the connection is closing).
    void onClientReadyRead(const QString &id, QTcpSocket *socket, bool wait = false);
    bool firstRead(const QString &id, QTcpSocket *socket, TcpClientState &c);
    void laterRead(const QString &id, QTcpSocket *socket, TcpClientState &c, bool wait);
    // Of bytes just read, those that still belong to the raster.
    static quint64 keptOfRead(const TcpClientState &c, quint64 bytes);
    bool writeToFile(const QString &id, QTcpSocket *socket, TcpClientState &c, const QByteArray &data);
    void writeFailed(const QString &id, QTcpSocket *socket, const TcpClientState &c, const QString &error);
    // On this thread when a stream's sink has a buffer free again, failed
    // or has closed its file.
    void onSinkWake(const QString &id);
    void finish(TcpClientState &c);
    void announce(const QString &path, bool memory);
    void refuse(const QString &id, QTcpSocket *socket, const char *text);
    void drop(const QString &id, QTcpSocket *socket);
    // A stream that ends before its last row: its memory print is stopped.
    void abandon(const QString &id, QTcpSocket *socket, const QString &why);
    void noteProgress(TcpClientState &c);
    int connectionsFrom(const QHostAddress &peer) const;
    bool anyMemoryStream() const;
    std::shared_ptr<QFile> openStreamFile();
    bool deviceValid() const;

    IRemoteWindow *m_window;
    quint16 m_port = 9100;
    bool m_running = false;
    qint64 m_device = 0;
    QHostAddress m_bindAddress{QHostAddress::LocalHost};
    RemotePeerFilter m_peers;
    Limits m_limits;
    QString m_appDir;
    std::function<QDateTime()> m_clock;
    std::function<qint64()> m_monotonic;
    qint64 m_deviceAwayMs = -1; // the last idle pass that found the device away
    QTcpServer *m_server = nullptr;
    QTimer *m_idleTimer = nullptr;
    quint64 m_counter = 0;
    QMap<QString, TcpClientState> m_clients;
    QMap<QTcpSocket *, QString> m_socketToId;
    QMap<QString, QTcpSocket *> m_idToSocket;
};
