/*
 * Reads the settings of the remote channels from the configuration into one RemoteSettings value.
 * The WebSocket, UDP and RIP TCP servers take the same path: portOf checks the port, then
 * serverSettings reads the bind address and the peer list. Values that cannot be used are logged
 * and replaced or, for a peer list, kept in a form that serves nobody, so load returns settings in
 * either case.
 */
#include "RemoteSettings.h"

#include "IAppUiConfig.h"
#include "XLogger.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The value comes in as 64 bits so that the range is tested before narrowing: 70000 cast straight
// to quint16 would become port 4464. The limits 0 and 65535 are accepted.
quint16 portOf(const char *name, qint64 value, quint16 fallback)
{
    if (value >= 0 && value <= 65535)
        return quint16(value);
    XLOG_ERROR(QStringLiteral("%1 %2 is no port, using %3").arg(QString::fromLatin1(name)).arg(value).arg(fallback));
    return fallback;
}

// keyPrefix: the port key without "Port" ("config/UdpSver"); the address and
// peer keys are named after it.
RemoteServerSettings serverSettings(quint16 port, const QString &keyPrefix, const QString &bind,
                                    const QString &peers)
{
    RemoteServerSettings s;
    s.port = port;
    if (!RemotePeerFilter::parseBindAddress(bind, &s.bindAddress)) {
        XLOG_ERROR(QStringLiteral("%1BindAddress is no address: \"%2\", listening on 127.0.0.1").arg(keyPrefix, bind));
        s.bindAddress = QHostAddress(QHostAddress::LocalHost);
    }
    // A list with a bad entry does not change the port or the bind address; the filter stored here
    // refuses each peer by itself.
    s.peers = RemotePeerFilter(peers);
    if (!s.peers.isValid())
        XLOG_ERROR(QStringLiteral("%1AllowedPeers holds \"%2\", which is no address: no peer is served")
                       .arg(keyPrefix, s.peers.badEntry()));
    return s;
}

} // namespace

RemoteSettings RemoteSettings::load(IAppUiConfig &config)
{
    RemoteSettings s;
    s.webSocketServerEnable = config.webSocketServerEnable();
    s.webSocketServer = serverSettings(portOf("WebSocket/WebSocketServerPort", config.webSocketServerPort(), 9821),
                                       QStringLiteral("WebSocket/WebSocketServer"),
                                       config.webSocketServerBindAddress(), config.webSocketServerAllowedPeers());
    s.webSocketOrigins = WebSocketOriginFilter(config.webSocketServerAllowedOrigins());
    // Zero or a negative number selects 256 MiB, and larger settings are capped: 10000 becomes
    // 4096 MiB, which is 4294967296 bytes. That no longer fits into 32 bits, so the product is
    // computed as qint64.
    const qint64 uploadMB = config.webSocketServerUploadLimitMB();
    s.uploadLimitBytes = (uploadMB > 0 ? qMin<qint64>(uploadMB, 4096) : 256) * kMiB;
    s.webSocketClientEnable = config.webSocketClientEnable();
    s.webSocketClientUrl = config.webSocketClientUrl();
    s.heartbeatSeconds = config.webSocketServerHeartbeat();
    s.serialPortEnable = config.serialPortEnable();
    s.serialPortName = config.serialPortName();
    s.serialPortBaudRate = config.serialPortBaudRate();
    s.udpServer = serverSettings(portOf("config/UdpSverPort", config.udpSverPort(), 8999),
                                 QStringLiteral("config/UdpSver"), config.udpSverBindAddress(),
                                 config.udpSverAllowedPeers());
    s.ripTcpServer = serverSettings(portOf("config/RipTcpSverPort", config.ripTcpSverPort(), 9100),
                                    QStringLiteral("config/RipTcpSver"), config.ripTcpSverBindAddress(),
                                    config.ripTcpSverAllowedPeers());
    s.remoteFilesDir = config.remoteFilesDir();
    return s;
}
