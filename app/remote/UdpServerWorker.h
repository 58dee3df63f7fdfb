#pragma once
#include "RemotePeerFilter.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>

class IRemoteWindow;
class QUdpSocket;

// The UDP command port. Lives on the GUI thread: a datagram that is a JSON
// object goes out through jsonMessageReceived (the window may answer at once
// through sendJsonMessage, which replies to the latest sender); any other
// datagram is a text command answered from the window's operations. Text is
// read in the local 8-bit code page up to the first NUL; replies end in one
// NUL. Datagrams of peers outside the allow-list, and datagrams longer than
// kMaxDatagramBytes, are logged and not answered.
class UdpServerWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxDatagramBytes = 4096;

    explicit UdpServerWorker(IRemoteWindow *window, QObject *parent = nullptr);
    ~UdpServerWorker() override;

    void setPort(quint16 port) { m_port = port; }
    void setBindAddress(const QHostAddress &address) { m_bindAddress = address; }
    void setPeerFilter(const RemotePeerFilter &filter) { m_peers = filter; }
    // The port bound (the system's choice for port 0), 0 when not bound.
    quint16 boundPort() const;

    // The reply to a text command, in the local 8-bit code page without NUL.
    QByteArray handleTextCommand(const QString &text) const;

signals:
    void errorMessage(const QString &msg);
    void jsonMessageReceived(const QJsonObject &josn);

public slots:
    void start();
    void stop();
    void sendJsonMessage(const QJsonObject &josn);

private slots:
    void processPendingDatagrams();

private:
    void send(const QByteArray &text, const QHostAddress &to, quint16 port);

    IRemoteWindow *m_window;
    QUdpSocket *m_socket = nullptr;
    quint16 m_port = 8999;
    QHostAddress m_bindAddress{QHostAddress::LocalHost};
    RemotePeerFilter m_peers;
    QHostAddress m_lastSender;
    quint16 m_lastSenderPort = 0;
};
