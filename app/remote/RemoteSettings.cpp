#include "RemoteSettings.h"

#include "IAppUiConfig.h"
#include "XLogger.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QString rowValue(IAppUiConfig &config, const RemoteSettings::Row &row)
{
    const QString key = QString::fromLatin1(row.key);
    const QVariant stored = config.value(key);
    if (stored.isValid())
        return stored.toString();
    const int slash = key.indexOf(QLatin1Char('/'));
    config.setValue(key.mid(slash + 1), QString::fromLatin1(row.defaultValue), key.left(slash));
    return QString::fromLatin1(row.defaultValue);
}

quint16 portOf(const char *name, qint64 value, quint16 fallback)
{
    if (value >= 0 && value <= 65535)
        return quint16(value);
    XLOG_ERROR(QStringLiteral("%1 %2 is no port, using %3").arg(QString::fromLatin1(name)).arg(value).arg(fallback));
    return fallback;
}

RemoteServerSettings serverSettings(IAppUiConfig &config, quint16 port, const RemoteSettings::Row &bindRow,
                                    const RemoteSettings::Row &peersRow)
{
    RemoteServerSettings s;
    s.port = port;
    const QString bind = rowValue(config, bindRow);
    if (!RemotePeerFilter::parseBindAddress(bind, &s.bindAddress)) {
        XLOG_ERROR(QStringLiteral("%1 is no address: \"%2\", listening on 127.0.0.1")
                       .arg(QString::fromLatin1(bindRow.key), bind));
        s.bindAddress = QHostAddress(QHostAddress::LocalHost);
    }
    s.peers = RemotePeerFilter(rowValue(config, peersRow));
    if (!s.peers.isValid())
        XLOG_ERROR(QStringLiteral("%1 holds \"%2\", which is no address: no peer is served")
                       .arg(QString::fromLatin1(peersRow.key), s.peers.badEntry()));
    return s;
}

} // namespace

const RemoteSettings::Row RemoteSettings::kRows[7] = {
    {"WebSocket/WebSocketServerBindAddress", "127.0.0.1"},
    {"WebSocket/WebSocketServerAllowedPeers", ""},
    {"WebSocket/WebSocketServerUploadLimitMB", "256"},
    {"config/UdpSverBindAddress", "127.0.0.1"},
    {"config/UdpSverAllowedPeers", ""},
    {"config/RipTcpSverBindAddress", "127.0.0.1"},
    {"config/RipTcpSverAllowedPeers", ""},
};

RemoteSettings RemoteSettings::load(IAppUiConfig &config)
{
    RemoteSettings s;
    s.webSocketServerEnable = config.webSocketServerEnable();
    s.webSocketServer = serverSettings(
        config, portOf("WebSocket/WebSocketServerPort", config.webSocketServerPort(), 9821), kRows[0], kRows[1]);
    bool ok = false;
    const qint64 uploadMB = rowValue(config, kRows[2]).toLongLong(&ok);
    s.uploadLimitBytes = (ok && uploadMB > 0 ? qMin<qint64>(uploadMB, 4096) : 256) * kMiB;
    s.webSocketClientEnable = config.webSocketClientEnable();
    s.webSocketClientUrl = config.webSocketClientUrl();
    s.heartbeatSeconds = config.webSocketServerHeartbeat();
    s.serialPortEnable = config.serialPortEnable();
    s.serialPortName = config.serialPortName();
    s.serialPortBaudRate = config.serialPortBaudRate();
    s.udpServer = serverSettings(config, portOf("config/UdpSverPort", config.udpSverPort(), 8999), kRows[3], kRows[4]);
    s.ripTcpServer = serverSettings(config, portOf("config/RipTcpSverPort", config.ripTcpSverPort(), 9100), kRows[5],
                                     kRows[6]);
    return s;
}
