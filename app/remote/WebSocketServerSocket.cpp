#include "WebSocketServerSocket.h"

#include <cstring>

WebSocketServerSocket::WebSocketServerSocket(QObject *parent) : QTcpSocket(parent)
{
    // Connected first: runs before the handshake reader and the WebSocket,
    // whose reader is queued.
    connect(this, &QIODevice::readyRead, this, &WebSocketServerSocket::takeReceived);
}

bool WebSocketServerSocket::accept(qintptr descriptor)
{
    // Unbuffered as a device (the socket still buffers what it receives):
    // every read beyond the socket's buffer goes to readData for exactly what
    // it asks, so no checked byte goes back into that buffer.
    return setSocketDescriptor(descriptor, ConnectedState, ReadWrite | Unbuffered);
}

void WebSocketServerSocket::checkFrames(qint64 maxTextBytes)
{
    m_limit = WebSocketFrameLimit(maxTextBytes);
    m_checking = true;
    takeReceived(); // what came with the handshake
}

void WebSocketServerSocket::takeReceived()
{
    if (!m_checking || m_taking)
        return;
    const qint64 received = QTcpSocket::bytesAvailable();
    if (received <= 0)
        return;
    m_taking = true;
    QByteArray bytes = read(received);
    m_taking = false;
    const bool held = m_limit.refusal().isEmpty();
    const qint64 passed = m_limit.take(bytes.constData(), bytes.size());
    if (passed > 0) {
        bytes.truncate(int(passed));
        m_checked.push_back(bytes);
        m_checkedBytes += passed;
    }
    if (held && !m_limit.refusal().isEmpty())
        emit sigFrameRefused(m_limit.refusal());
}

qint64 WebSocketServerSocket::bytesAvailable() const
{
    // The WebSocket asks before each read: bytes that came in without a
    // readyRead (a wait within one) are checked before they can be read, and
    // ahead of them none is read out of turn.
    const_cast<WebSocketServerSocket *>(this)->takeReceived();
    return QTcpSocket::bytesAvailable() + m_checkedBytes;
}

qint64 WebSocketServerSocket::readData(char *data, qint64 maxSize)
{
    if (!m_checking || m_taking || m_checkedBytes == 0)
        return QTcpSocket::readData(data, maxSize); // nothing, or the end once disconnected
    qint64 done = 0;
    while (done < maxSize && !m_checked.empty()) {
        const QByteArray &front = m_checked.front();
        const qint64 n = qMin(maxSize - done, qint64(front.size() - m_readPos));
        std::memcpy(data + done, front.constData() + m_readPos, size_t(n));
        done += n;
        m_readPos += int(n);
        if (m_readPos == front.size()) {
            m_checked.pop_front();
            m_readPos = 0;
        }
    }
    m_checkedBytes -= done;
    return done;
}

void WebSocketServerSocket::close()
{
    QTcpSocket::close();
    m_checked.clear();
    m_checkedBytes = 0;
    m_readPos = 0;
}
