#pragma once
#include "WebSocketFrameLimit.h"

#include <QByteArray>
#include <QTcpSocket>

#include <deque>

// A connection of the WebSocket server. Until its handshake has been read it
// is a plain socket; from checkFrames() on, every byte it receives passes the
// frame limit once, in order, before the WebSocket on it can read that byte,
// and the bytes from the header of a refused frame on are dropped as they
// come instead of held.
class WebSocketServerSocket : public QTcpSocket
{
    Q_OBJECT
public:
    explicit WebSocketServerSocket(QObject *parent = nullptr);

    // Takes an accepted connection.
    bool accept(qintptr descriptor);
    // The handshake has been read: what follows are frames.
    void checkFrames(qint64 maxTextBytes);

    qint64 bytesAvailable() const override;
    void close() override;

signals:
    // A frame broke the limit (why: WebSocketFrameLimit::refusal). Once.
    void sigFrameRefused(const QString &why);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void takeReceived();

    bool m_checking = false;
    bool m_taking = false; // reading the socket's own buffer
    WebSocketFrameLimit m_limit;
    std::deque<QByteArray> m_checked; // passed the limit, not read yet
    qint64 m_checkedBytes = 0;
    int m_readPos = 0; // in m_checked.front()
};
