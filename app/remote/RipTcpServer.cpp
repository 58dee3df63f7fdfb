#include "RipTcpServer.h"

#include "IRemoteWindow.h"
#include "NumberedFile.h"
#include "PrintContentDetector.h"
#include "RasterStreamHeader.h"
#include "RasterStreamSink.h"
#include "ScratchFiles.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>

#include <sys/socket.h>

namespace {

// File names become task ids of at most 19 characters: "HHmmsszzz_nnnn.prn".
constexpr int kMaxNameSuffix = 9999;

} // namespace

RipTcpServer::RipTcpServer(IRemoteWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_monotonic([] { return QDeadlineTimer::current().deadline(); })
{
}

RipTcpServer::~RipTcpServer()
{
    stop();
}

bool RipTcpServer::deviceValid() const
{
    bool valid = false;
    tlIsValid(m_device, &valid);
    return valid;
}

void RipTcpServer::start()
{
    if (m_running) {
        XLOG_WARN(QStringLiteral("Server is already running on port:%1").arg(m_port));
        return;
    }
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &RipTcpServer::onNewConnection);
    }
    if (!m_server->listen(m_bindAddress, m_port)) {
        const QString error = m_server->errorString();
        XLOG_ERROR(QStringLiteral("Failed to start server:") + error);
        emit serverError(error);
        return;
    }
    m_port = m_server->serverPort();
    m_running = true;
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(this);
        connect(m_idleTimer, &QTimer::timeout, this, [this] { checkIdle(m_monotonic()); });
    }
    m_idleTimer->start(m_limits.idleCheckMs);
    XLOG_INFO(QStringLiteral("Server started on port:%1").arg(m_port));
    XLOG_DEBUG(QStringLiteral("Raster server bound to ") + m_bindAddress.toString());
    emit serverStarted(m_port);
}

void RipTcpServer::stop()
{
    if (!m_running)
        return;
    disconnectAllClients();
    m_server->close();
    if (m_idleTimer)
        m_idleTimer->stop();
    m_running = false;
    m_port = 0;
    XLOG_INFO(QStringLiteral("Server stopped"));
    emit serverStopped();
}

void RipTcpServer::disconnectAllClients()
{
    const auto sockets = m_socketToId.keys();
    m_socketToId.clear();
    m_idToSocket.clear();
    // A stream that came whole is announced once its file is written; one
    // cut off here is abandoned: its file is closed and kept.
    QList<TcpClientState> finished;
    for (const TcpClientState &c : qAsConst(m_clients))
        if (c.finishing)
            finished << c;
    m_clients.clear();
    for (TcpClientState &c : finished) {
        c.sink->drain();
        const bool whole = !c.sink->failed();
        c.sink.reset(); // closes the file
        if (whole)
            announce(c.file->fileName(), c.memory);
    }
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->disconnectFromHost();
        socket->deleteLater();
    }
}

void RipTcpServer::onNewConnection()
{
    const auto refuse = [](QTcpSocket *socket, const QString &why) {
        XLOG_WARN(QStringLiteral("Connection of %1 refused: %2").arg(socket->peerAddress().toString(), why));
        socket->abort();
        socket->deleteLater();
    };
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        if (!m_peers.allows(peer)) {
            refuse(socket, QStringLiteral("not an allowed peer"));
            continue;
        }
        if (m_socketToId.size() >= m_limits.maxConnections) {
            refuse(socket, QStringLiteral("%1 connections are open").arg(m_socketToId.size()));
            continue;
        }
        const int fromPeer = connectionsFrom(peer);
        if (fromPeer >= m_limits.maxConnectionsPerAddress) {
            refuse(socket, QStringLiteral("%1 connections of this peer are open").arg(fromPeer));
            continue;
        }
        ++m_counter;
        const QString id = QStringLiteral("Client_%1_%2")
                               .arg(peer.toString().replace(QLatin1Char(':'), QLatin1Char('_')))
                               .arg(m_counter);
        TcpClientState fresh;
        fresh.connectedMs = m_monotonic();
        m_clients.insert(id, fresh);
        m_socketToId.insert(socket, id);
        m_idToSocket.insert(id, socket);
        // Bytes beyond this wait in the system's buffers, so a stream that
        // cannot be taken now (device away) holds the sender back.
        socket->setReadBufferSize(m_limits.readBufferBytes);
        XLOG_INFO(QStringLiteral("New client connected:") + peer.toString());
        connect(socket, &QTcpSocket::disconnected, this, &RipTcpServer::onClientDisconnect);
        connect(socket, &QTcpSocket::readyRead, this, [this, id, socket] { onClientReadyRead(id, socket); });
    }
}

int RipTcpServer::connectionsFrom(const QHostAddress &peer) const
{
    int n = 0;
    for (auto it = m_socketToId.cbegin(); it != m_socketToId.cend(); ++it)
        n += RemotePeerFilter::sameHost(it.key()->peerAddress(), peer) ? 1 : 0;
    return n;
}

void RipTcpServer::onClientDisconnect()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    XLOG_INFO(QStringLiteral("Client Disconnected:") + socket->peerAddress().toString());
    const QString id = m_socketToId.value(socket);
    if (!id.isEmpty() && socket->bytesAvailable() > 0)
        onClientReadyRead(id, socket, true); // what came with the close
    if (m_clients.value(id).finishing)
        return; // dropped and announced once the file is written
    if (m_socketToId.contains(socket)) {
        if (!m_clients.value(id).file) {
            XLOG_DEBUG(QStringLiteral("%1 closed before its stream began").arg(id));
            drop(id, socket);
        } else {
            abandon(id, socket, QStringLiteral("the sender closed the connection"));
        }
        return;
    }
    socket->deleteLater();
}

bool RipTcpServer::sendToClient(const QString &clientId, const QByteArray &data)
{
    QTcpSocket *socket = m_idToSocket.value(clientId);
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        XLOG_WARN(QStringLiteral("Client not found or not connected:") + clientId);
        return false;
    }
    return socket->write(data) == data.size();
}

void RipTcpServer::disconnectClient(const QString &clientId, QTcpSocket *socket)
{
    m_socketToId.remove(socket);
    m_idToSocket.remove(clientId);
    socket->disconnect(this);
    socket->flush(); // a refusal's text leaves before the socket goes
    socket->disconnectFromHost();
    socket->deleteLater();
}

void RipTcpServer::drop(const QString &id, QTcpSocket *socket)
{
    // Closing the file here is what keeps an abandoned stream's file whole.
    m_clients.remove(id);
    disconnectClient(id, socket);
}

void RipTcpServer::abandon(const QString &id, QTcpSocket *socket, const QString &why)
{
    const TcpClientState c = m_clients.value(id);
    // The file keeps everything that came, and the rows count what reached the board.
    if (c.sink)
        c.sink->drain();
    const QString path = c.file ? c.file->fileName() : QString();
    XLOG_WARN(QStringLiteral("Stream of %1 ended after %2 of %3 raster bytes (%4); %5 kept, no task made")
                  .arg(id)
                  .arg(c.received)
                  .arg(c.rasterLength)
                  .arg(why, path));
    if (socket->state() == QAbstractSocket::ConnectedState)
        sendToClient(id, QByteArray(kBrokenStreamReply));
    drop(id, socket);
    // The board would wait for the missing rows for ever.
    if (c.state == 1) {
        const quint64 rows = c.rowLength ? c.rasterLength / c.rowLength : 0;
        m_window->stopMemoryPrint(path, QStringLiteral("%1 of %2 rows arrived, %3")
                                            .arg(c.sink ? c.sink->rowsSent() : 0)
                                            .arg(rows)
                                            .arg(why));
    }
}

void RipTcpServer::noteProgress(TcpClientState &c)
{
    if (c.received - c.progressMark < m_limits.progressBytes)
        return;
    c.progressMark = c.received;
    c.lastProgressMs = m_monotonic();
}

void RipTcpServer::checkIdle(qint64 nowMs)
{
    if (!deviceValid()) {
        // Nothing is read meanwhile: the senders wait for us, not we for them.
        m_deviceAwayMs = nowMs;
        return;
    }
    const auto ids = m_idToSocket.keys();
    for (const QString &id : ids) {
        QTcpSocket *socket = m_idToSocket.value(id);
        auto it = m_clients.find(id);
        if (!socket || it == m_clients.end() || it->finishing)
            continue;
        if (socket->bytesAvailable() > 0)
            onClientReadyRead(id, socket); // bytes left while the device was away
        it = m_clients.find(id);
        if (!m_idToSocket.contains(id) || it == m_clients.end())
            continue;
        if (!it->file) {
            const qint64 waited = nowMs - qMax(it->connectedMs, m_deviceAwayMs);
            if (waited >= m_limits.headerTimeoutMs) {
                XLOG_WARN(QStringLiteral("%1 closed: no whole header within %2 ms").arg(id).arg(waited));
                drop(id, socket);
            }
            continue;
        }
        const qint64 stalled = nowMs - qMax(it->lastProgressMs, m_deviceAwayMs);
        if (stalled >= m_limits.streamIdleMs)
            abandon(id, socket,
                    QStringLiteral("fewer than %1 bytes came in %2 ms").arg(m_limits.progressBytes).arg(stalled));
    }
}

bool RipTcpServer::anyMemoryStream() const
{
    for (const TcpClientState &c : m_clients)
        if (c.memory && c.file)
            return true;
    return false;
}

std::shared_ptr<QFile> RipTcpServer::openStreamFile()
{
    const QString dir = (m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir)
                        + QStringLiteral("/temp");
    QDir().mkpath(dir);
    const QString base = dir + QLatin1Char('/') + m_clock().toString(QStringLiteral("HHmmsszzz"));
    auto file = std::make_shared<QFile>();
    switch (NumberedFile::create(file.get(), base, QStringLiteral(".prn"), kMaxNameSuffix, QIODevice::Unbuffered)) {
    case NumberedFile::Created:
        ScratchFiles::instance().note(file->fileName());
        return file;
    case NumberedFile::AllTaken:
        XLOG_ERROR(QStringLiteral("file open error:") + base
                   + QStringLiteral(".prn: every name of this millisecond is taken"));
        break;
    case NumberedFile::Failed:
        XLOG_ERROR(QStringLiteral("file open error:") + file->fileName() + QStringLiteral(" ") + file->errorString());
        break;
    }
    return nullptr;
}

void RipTcpServer::onClientReadyRead(const QString &id, QTcpSocket *socket, bool wait)
{
    auto it = m_clients.find(id);
    if (it == m_clients.end() || !m_idToSocket.contains(id) || it->finishing)
        return;
    if (!deviceValid())
        return; // the bytes wait; the next arrival or idle pass reads them
    if (!it->file) {
        firstRead(id, socket, *it);
        return;
    }
    laterRead(id, socket, *it, wait);
}

bool RipTcpServer::firstRead(const QString &id, QTcpSocket *socket, TcpClientState &c)
{
    // The header must be whole before anything is decided.
    if (socket->bytesAvailable() < 4)
        return false;
    uint32_t tag = 0;
    const QByteArray tagBytes = socket->peek(4);
    std::memcpy(&tag, tagBytes.constData(), 4);
    const qint64 headerBytes = qint64(RasterStreamHeader::headerSize(tag));
    if (socket->bytesAvailable() < headerBytes)
        return false;
    XLOG_INFO(QStringLiteral("Signature:%1").arg(qint32(tag)));
    if (headerBytes == 48)
        XLOG_TRACE(QStringLiteral("head size:48"));

    // The road is fixed here for the whole stream; only one stream at a time
    // prints from memory, and only on a free board: a print running (its
    // end, when the board has reached it, booked first) keeps the stream as
    // a task that waits.
    c.memory = !m_window->RipPrintBusy() && m_window->RipTaskCount() < 1 && !anyMemoryStream();
    // The header is judged before a file exists: a refused stream leaves none.
    const QByteArray head = socket->peek(headerBytes);
    RasterStreamHeader::Verdict verdict = RasterStreamHeader::check(head, &c.rowLength, &c.rasterLength);
    // Judged as a print file is on either road: a stream saved as a task
    // would be refused once whole, after its sender was let go.
    TL_PRN_IMAGE_INFO info{};
    if (verdict == RasterStreamHeader::Verdict::Ok)
        verdict = RasterStreamHeader::imageInfo(head, &info);
    if (verdict != RasterStreamHeader::Verdict::Ok) {
        XLOG_ERROR(QString::fromLatin1(RasterStreamHeader::replyText(verdict)));
        refuse(id, socket, RasterStreamHeader::replyText(verdict));
        return false;
    }

    c.file = openStreamFile();
    if (!c.file)
        return false;
    if (!c.memory)
        XLOG_INFO(QStringLiteral("Header data received"));
    QByteArray r = socket->readAll();
    r.truncate(int(quint64(headerBytes) + keptOfRead(c, quint64(r.size() - headerBytes))));
    if (!writeToFile(id, socket, c, r))
        return false;
    c.received = quint64(r.size() - headerBytes);
    c.lastProgressMs = m_monotonic();
    c.progressMark = c.received;
    if (c.memory) {
        XLOG_INFO(QStringLiteral("send tcp head data to handler function"));
        c.file->flush();
        if (!m_window->PrintHeadData(info, c.file->fileName())) {
            XLOG_ERROR(QStringLiteral("print head data is error!"));
            // No print, no task: the file would be nobody's.
            const std::shared_ptr<QFile> file = c.file;
            refuse(id, socket, "print head data is error!");
            file->remove();
            return false;
        }
        c.state = 1;
    }
    c.sink = std::make_shared<RasterStreamSink>(c.file, c.memory ? m_device : 0, c.rowLength,
                                                c.rowLength ? c.rasterLength / c.rowLength : 0, [this, id] {
                                                    QMetaObject::invokeMethod(
                                                        this, [this, id] { onSinkWake(id); }, Qt::QueuedConnection);
                                                });
    c.sink->queueRows(r.constData() + headerBytes, r.size() - headerBytes);
    if (c.received >= c.rasterLength)
        finish(c);
    return true;
}

void RipTcpServer::laterRead(const QString &id, QTcpSocket *socket, TcpClientState &c, bool wait)
{
    if (!c.sink)
        return;
    const qint64 sliceEnd = m_monotonic() + m_limits.readSliceMs;
    for (;;) {
        if (c.sink->failed()) {
            writeFailed(id, socket, c, c.sink->errorText());
            return;
        }
        // None free: the sink wakes this thread when one is, and the
        // sender waits in TCP meanwhile.
        char *buffer = c.sink->freeBuffer(wait);
        if (!buffer)
            return;
        qint64 n = std::max<qint64>(0, socket->read(buffer, RasterStreamSink::kBufferBytes));
        // The rest straight from the connection into the sink's buffer: one
        // copy fewer than through the socket's own buffer, which stays small.
        // The end of the stream is left for the socket to see.
        if (n < RasterStreamSink::kBufferBytes && socket->bytesAvailable() == 0) {
            const ssize_t more = ::recv(int(socket->socketDescriptor()), buffer + n,
                                        std::size_t(RasterStreamSink::kBufferBytes - n), MSG_DONTWAIT);
            n += std::max<ssize_t>(0, more);
        }
        if (n == 0)
            return;
        n = qint64(keptOfRead(c, quint64(n)));
        c.sink->queue(n);
        c.received += quint64(n);
        noteProgress(c);
        if (c.received >= c.rasterLength) {
            finish(c);
            return;
        }
        // A fast sender would keep this thread here for the whole stream:
        // the rest is read in a later pass, after the thread's other events.
        if (m_monotonic() >= sliceEnd) {
            QMetaObject::invokeMethod(
                this,
                [this, id, guard = QPointer<QTcpSocket>(socket)] {
                    if (guard)
                        onClientReadyRead(id, guard);
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

quint64 RipTcpServer::keptOfRead(const TcpClientState &c, quint64 bytes)
{
    // Nothing follows the raster in a print file: what a sender writes after
    // it is no part of the image.
    const quint64 left = c.rasterLength > c.received ? c.rasterLength - c.received : 0;
    if (bytes <= left)
        return bytes;
    XLOG_WARN(QStringLiteral("%1 bytes after the raster dropped").arg(bytes - left));
    return left;
}

bool RipTcpServer::writeToFile(const QString &id, QTcpSocket *socket, TcpClientState &c, const QByteArray &data)
{
    if (c.file->write(data) == data.size())
        return true;
    writeFailed(id, socket, c, c.file->errorString());
    return false;
}

void RipTcpServer::writeFailed(const QString &id, QTcpSocket *socket, const TcpClientState &c, const QString &error)
{
    // A file that misses bytes must never become a task.
    XLOG_ERROR(QStringLiteral("file write error:%1 %2").arg(c.file->fileName(), error));
    abandon(id, socket, QStringLiteral("its file could not be written"));
}

void RipTcpServer::onSinkWake(const QString &id)
{
    auto it = m_clients.find(id);
    QTcpSocket *socket = m_idToSocket.value(id);
    if (it == m_clients.end() || !socket || !it->sink)
        return;
    if (it->finishing && !it->sink->failed()) {
        if (!it->sink->isClosed())
            return;
        const QString path = it->file->fileName();
        const bool memory = it->memory;
        drop(id, socket);
        announce(path, memory);
        return;
    }
    if (it->sink->failed())
        writeFailed(id, socket, *it, it->sink->errorText());
    else if (socket->bytesAvailable() > 0)
        onClientReadyRead(id, socket);
}

void RipTcpServer::finish(TcpClientState &c)
{
    // The sender sees the connection close once the file is whole; then it is announced.
    c.finishing = true;
    c.sink->close();
}

void RipTcpServer::announce(const QString &path, bool memory)
{
    if (!memory) {
        m_window->RipAddPrintFile(path);
        XLOG_INFO(QStringLiteral("rip file[%1] received finished!").arg(path));
        return;
    }
    // The blank scan reads the whole file when it holds no ink: off the GUI thread.
    auto *watcher = new QFutureWatcher<PrintContentDetector::Content>(this);
    connect(watcher, &QFutureWatcher<PrintContentDetector::Content>::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        if (watcher->result() == PrintContentDetector::Content::Blank) {
            m_window->postAppCode(1);
            const QString dir = (m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir)
                                + QStringLiteral("/blankPrn");
            QDir().mkpath(dir);
            if (!QFile::copy(path, dir + QLatin1Char('/') + QFileInfo(path).fileName()))
                XLOG_ERROR(QStringLiteral("blank file copy error!"));
        }
        m_window->RipNetworkFileReceived(path);
        XLOG_INFO(QStringLiteral("rip file[%1] received finished!").arg(path));
    });
    watcher->setFuture(QtConcurrent::run([path] { return PrintContentDetector().checkRaster(path, 10); }));
}

void RipTcpServer::refuse(const QString &id, QTcpSocket *socket, const char *text)
{
    sendToClient(id, QByteArray(text));
    drop(id, socket);
}
