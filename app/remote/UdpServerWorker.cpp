/*
 * Takes one command per UDP datagram and sends the answer back to its sender. The socket exists
 * from start() to stop(), and the port and address must be set before start(), which binds with
 * them. The read loop checks the peer, then the length, then decodes the text and tries it as
 * JSON. What does not parse is answered at once as a text command, while a JSON answer comes back
 * through sendJsonMessage(). That path relies on the last-sender fields written by the loop, so a
 * JSON answer has to be sent before the next datagram is read.
 */
#include "UdpServerWorker.h"

#include "QtGbk.h"
#include "RemoteMessage.h"
#include "UdpTextCommands.h"
#include "XLogger.h"

#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QUdpSocket>

UdpServerWorker::UdpServerWorker(IRemoteWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
}

UdpServerWorker::~UdpServerWorker()
{
    stop();
}

quint16 UdpServerWorker::boundPort() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

// Does nothing while a socket object exists. That includes one whose bind failed: boundPort() then
// gives 0, and a new attempt needs stop() first.
void UdpServerWorker::start()
{
    if (m_socket)
        return;
    m_socket = new QUdpSocket(this);
    if (!m_socket->bind(m_bindAddress, m_port)) {
        const QString text = QStringLiteral("bind %1 error: %2").arg(m_port).arg(m_socket->errorString());
        XLOG_ERROR(text);
        emit errorMessage(text);
        return;
    }
    XLOG_DEBUG(QStringLiteral("stated，port:%1").arg(m_socket->localPort()));
    XLOG_DEBUG(QStringLiteral("UDP command port bound to ") + m_bindAddress.toString());
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpServerWorker::processPendingDatagrams);
    connect(m_socket, &QUdpSocket::errorOccurred, this, [this] {
        const QString text = m_socket->errorString();
        XLOG_ERROR(QStringLiteral("error: %1").arg(text));
        emit errorMessage(text);
    });
}

void UdpServerWorker::stop()
{
    // deleteLater() is used because stop() can be reached from a slot of this very socket.
    // Clearing the pointer also ends the read loop when a JSON command has stopped the server.
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    XLOG_INFO(QStringLiteral("udp server stoped!"));
}

QByteArray UdpServerWorker::handleTextCommand(const QString &text) const
{
    return UdpTextCommands(*m_window, m_bindAddress).answer(text);
}

void UdpServerWorker::processPendingDatagrams()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // Read before receiveDatagram(), which removes the datagram and cuts it to 4097 bytes. The
        // full length is what the later check and the log need: 5000 bytes arrive as 4097, but are
        // logged as 5000.
        const qint64 size = m_socket->pendingDatagramSize();
        // Never more than a command can be: a longer datagram is dropped unread.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kMaxDatagramBytes + 1);
        const QHostAddress from = datagram.senderAddress();
        const quint16 fromPort = quint16(datagram.senderPort());
        if (!m_peers.allows(from)) {
            XLOG_WARN(QStringLiteral("datagram of %1 refused: not an allowed peer").arg(from.toString()));
            continue;
        }
        if (size > kMaxDatagramBytes) {
            XLOG_WARN(QStringLiteral("datagram of %1 bytes from %2 ignored: longer than %3")
                          .arg(size)
                          .arg(from.toString())
                          .arg(kMaxDatagramBytes));
            continue;
        }
        QByteArray bytes = datagram.data();
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        const QString text = trelvo::text::fromGbkBytes(bytes);
        XLOG_DEBUG(QStringLiteral("received :%1").arg(text));
        m_lastSender = from;
        m_lastSenderPort = fromPort;

        const RemoteMessage::Parsed parsed = RemoteMessage::parse(text.toUtf8());
        if (parsed.error == RemoteMessage::Error::None) {
            emit jsonMessageReceived(parsed.object);
            continue;
        }
        send(handleTextCommand(text), from, fromPort);
    }
}

void UdpServerWorker::sendJsonMessage(const QJsonObject &josn)
{
    if (!m_socket)
        return;
    send(trelvo::text::toGbkBytes(RemoteMessage::toText(josn)), m_lastSender, m_lastSenderPort);
}

void UdpServerWorker::send(const QByteArray &text, const QHostAddress &to, quint16 port)
{
    // The added NUL makes even an empty reply one byte long, so a result below 1 means that the
    // write failed.
    const qint64 sent = m_socket->writeDatagram(text + '\0', to, port);
    const QString shown = trelvo::text::fromGbkBytes(text);
    if (sent < 1)
        XLOG_ERROR(QStringLiteral("send error {%1} to %2:%3").arg(shown, to.toString()).arg(port));
    else
        XLOG_DEBUG(QStringLiteral("send {%1} to %2:%3").arg(shown, to.toString()).arg(port));
}
