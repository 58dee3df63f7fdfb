#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>

// Whom a remote server serves: a list of peer addresses, empty for every peer
// that reaches the bound address. A list with an entry that is no address
// serves nobody, so that a typing error never opens a server to everyone.
class RemotePeerFilter
{
public:
    RemotePeerFilter() = default;
    // Comma- or blank-separated IPv4 or IPv6 addresses.
    explicit RemotePeerFilter(const QString &list);

    bool isValid() const { return m_badEntry.isEmpty(); }
    // The first entry that is no address, empty when all are.
    const QString &badEntry() const { return m_badEntry; }
    bool allows(const QHostAddress &peer) const;

    // A bind address setting: an IP address, or "0.0.0.0" / "::" / "*" for
    // every address. False for anything else.
    static bool parseBindAddress(const QString &text, QHostAddress *address);
    // True for the any-addresses, which serve every interface.
    static bool isAnyAddress(const QHostAddress &address);
    // The same host, whether it arrives as IPv4 or as IPv4 mapped into IPv6.
    static bool sameHost(const QHostAddress &a, const QHostAddress &b);

private:
    QList<QHostAddress> m_allowed;
    QString m_badEntry;
};
