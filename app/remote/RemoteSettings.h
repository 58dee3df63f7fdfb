#pragma once
#include "RemotePeerFilter.h"
#include "WebSocketOriginFilter.h"

#include <QHostAddress>
#include <QString>

class IAppUiConfig;

// Where one remote server listens and whom it serves.
struct RemoteServerSettings
{
    quint16 port = 0;
    QHostAddress bindAddress{QHostAddress::LocalHost};
    RemotePeerFilter peers;
};

// The remote channels' settings of "System/UiConfig.ini", read once when the
// main window makes its workers.
struct RemoteSettings
{
    bool webSocketServerEnable = false;
    RemoteServerSettings webSocketServer;
    WebSocketOriginFilter webSocketOrigins;
    qint64 uploadLimitBytes = 0;
    bool webSocketClientEnable = false;
    QString webSocketClientUrl;
    int heartbeatSeconds = 30;
    bool serialPortEnable = false;
    QString serialPortName;
    int serialPortBaudRate = 9600;
    RemoteServerSettings udpServer;
    RemoteServerSettings ripTcpServer;
    // The folder whose files remote commands may name ("RemoteFiles" below
    // the program folder unless set otherwise).
    QString remoteFilesDir;

    // Reads the settings. A bind address that is no address falls back to
    // 127.0.0.1, logged.
    static RemoteSettings load(IAppUiConfig &config);
};
