#pragma once
#include <QTcpServer>

// The listening socket of the WebSocket server: its connections are
// WebSocketServerSockets, so that their frames can be checked by header.
class WebSocketListener : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};
