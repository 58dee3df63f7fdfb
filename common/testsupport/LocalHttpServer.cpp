/*
 * Answers HTTP requests on a loopback port with responses looked up by path. A new connection
 * wires its socket to onReadyRead, which gathers bytes until the headers are complete, records the
 * path and passes on to answer, at once or through a timer. How far a request has come is kept in
 * properties of its socket, so connections open at once do not mix.
 */
#include "LocalHttpServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace trelvo::test {

LocalHttpServer::LocalHttpServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which url() reads back, so test processes can run
    // side by side.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

bool LocalHttpServer::isListening() const
{
    return m_server->isListening();
}

bool LocalHttpServer::serveFile(const QString &path, const QString &file, const QByteArray &contentType)
{
    QFile served(file);
    if (!served.open(QIODevice::ReadOnly))
        return false;
    Response r;
    r.contentType = contentType;
    r.body = served.readAll();
    setResponse(path, r);
    return true;
}

void LocalHttpServer::setResponse(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Headers may come in several pieces, hence the wait for the blank line. Bytes arriving after
    // it must not record the path or answer a second time.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(words.value(1));
    m_requests << path;
    const int delay = m_responses.value(path).delayMs;
    // With the socket as its context the timer dies with it, so no answer is written to a deleted
    // socket.
    if (delay > 0)
        QTimer::singleShot(delay, socket, [this, socket, path] { answer(socket, path); });
    else
        answer(socket, path);
}

void LocalHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    if (!m_responses.contains(path)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const Response &r = m_responses[path];
    if (r.silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.contentType
                      + "\r\nContent-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n";
    for (const auto &h : r.headers)
        head += h.first + ": " + h.second + "\r\n";
    socket->write(head + "\r\n");
    // The header announced the full size: of a 10-byte body, 5 bytes go out before the close.
    socket->write(r.cutShort ? r.body.left(r.body.size() / 2) : r.body);
    socket->disconnectFromHost();
}

} // namespace trelvo::test
