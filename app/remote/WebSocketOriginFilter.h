#pragma once
#include <QSet>
#include <QString>

// Which web pages may open the WebSocket server: a browser names the page
// whose script opens a socket in the handshake's Origin header, and lets a
// page of any web site reach 127.0.0.1. Programs send no Origin and are
// always served; a page only when its origin is listed.
class WebSocketOriginFilter
{
public:
    WebSocketOriginFilter() = default;
    // Origins ("scheme://host[:port]") separated by "," or blanks.
    explicit WebSocketOriginFilter(const QString &list);

    // origin: the handshake's Origin header, empty when it had none.
    bool allows(const QString &origin) const;

private:
    static QString normalized(const QString &origin);

    QSet<QString> m_allowed;
};
