#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace trelvo::test {

// A small HTTP/1.1 server on 127.0.0.1 for tests that fetch over the
// network: each path answers as the test sets, one request per connection.
// Runs on the thread that makes it; the test's event loop drives it.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // e.g. {"Location", "..."}
        int delayMs = 0;        // before the answer is written
        bool cutShort = false;  // announce the whole body, send half, close
        bool silent = false;    // never answer
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    bool isListening() const;
    // A path not set answers 404.
    void setResponse(const QString &path, const Response &response);
    // The path answers with the file's bytes as they are now; false when it cannot be read.
    bool serveFile(const QString &path, const QString &file, const QByteArray &contentType);
    QUrl url(const QString &path) const;
    // The paths requested so far, in order.
    const QStringList &requests() const { return m_requests; }

private:
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer *m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
};

} // namespace trelvo::test
