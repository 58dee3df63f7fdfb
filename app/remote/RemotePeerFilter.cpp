/*
 * Decides which peer addresses a server answers and reads the address it listens on. The
 * constructor turns the list into addresses or records the first bad entry; allows then reads
 * those two members, where an empty list means everyone only as long as no bad entry was recorded.
 */
#include "RemotePeerFilter.h"

#include <QRegularExpression>

bool RemotePeerFilter::sameHost(const QHostAddress &a, const QHostAddress &b)
{
    bool okA = false, okB = false;
    const quint32 v4a = a.toIPv4Address(&okA);
    const quint32 v4b = b.toIPv4Address(&okB);
    if (okA && okB)
        return v4a == v4b;
    return a.isEqual(b, QHostAddress::StrictConversion);
}

RemotePeerFilter::RemotePeerFilter(const QString &list)
{
    // Runs of commas and blanks count as one separator and empty parts are dropped, so an entry is
    // not empty and a recorded m_badEntry always makes isValid false.
    const QStringList entries = list.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        QHostAddress address;
        if (!address.setAddress(entry)) {
            m_badEntry = entry;
            m_allowed.clear();
            return;
        }
        m_allowed << address;
    }
}

bool RemotePeerFilter::allows(const QHostAddress &peer) const
{
    // This must come before the test for an empty list: a bad entry clears m_allowed, which would
    // otherwise read as open to everyone.
    if (!isValid())
        return false;
    if (m_allowed.isEmpty())
        return true;
    for (const QHostAddress &a : m_allowed)
        if (sameHost(a, peer))
            return true;
    return false;
}

bool RemotePeerFilter::parseBindAddress(const QString &text, QHostAddress *address)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("*")) {
        *address = QHostAddress(QHostAddress::Any);
        return true;
    }
    // Parsed into a local first, so *address keeps its old value when false is returned.
    QHostAddress a;
    if (!a.setAddress(t))
        return false;
    // "0.0.0.0" and "::" both mean every address, IPv4 and IPv6 alike.
    *address = isAnyAddress(a) ? QHostAddress(QHostAddress::Any) : a;
    return true;
}

bool RemotePeerFilter::isAnyAddress(const QHostAddress &address)
{
    return address == QHostAddress(QHostAddress::Any) || address == QHostAddress(QHostAddress::AnyIPv4)
           || address == QHostAddress(QHostAddress::AnyIPv6);
}
