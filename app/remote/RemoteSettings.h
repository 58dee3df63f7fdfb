#pragma once
#include "RemotePeerFilter.h"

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
    qint64 uploadLimitBytes = 0;
    bool webSocketClientEnable = false;
    QString webSocketClientUrl;
    int heartbeatSeconds = 30;
    bool serialPortEnable = false;
    QString serialPortName;
    int serialPortBaudRate = 9600;
    RemoteServerSettings udpServer;
    RemoteServerSettings ripTcpServer;

    // One row per setting the remote channels add to the store beside their
    // ports: full key and default text.
    struct Row
    {
        const char *key;
        const char *defaultValue;
    };
    static const Row kRows[7];

    // Reads the settings; writes the defaults of missing keys of kRows. A bind
    // address that is no address falls back to 127.0.0.1, logged.
    static RemoteSettings load(IAppUiConfig &config);
};
