/*
 * Reads the network adapters of the system into plain records and picks the one whose addresses
 * are told to peers. systemAdapters makes the list, and macAddress and ipAddress both run the same
 * choice over the list they are given, so for one list the two answers describe the same adapter.
 */
#include "RemoteNetwork.h"

#include <QNetworkInterface>

namespace {

// Gives a null address when the adapter has no IPv4 address, which qualifying uses as its test.
QHostAddress firstIpv4(const RemoteNetwork::Adapter &a)
{
    for (const QHostAddress &address : a.addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    return QHostAddress();
}

// The result points into the list passed in, so it holds only as long as that list lives
// unchanged. The first match wins. The name test looks for the letters anywhere: "Ethernet 2"
// matches through "eth", "enp3s0" through "en".
const RemoteNetwork::Adapter *qualifying(const QList<RemoteNetwork::Adapter> &adapters)
{
    for (const RemoteNetwork::Adapter &a : adapters) {
        const bool named = a.name.contains(QLatin1String("eth"), Qt::CaseInsensitive)
                           || a.name.contains(QLatin1String("en"), Qt::CaseInsensitive);
        if (named && a.running && !a.loopback && !firstIpv4(a).isNull())
            return &a;
    }
    return nullptr;
}

} // namespace

QList<RemoteNetwork::Adapter> RemoteNetwork::systemAdapters()
{
    QList<Adapter> adapters;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        Adapter a;
        a.name = i.name();
        a.running = i.flags().testFlag(QNetworkInterface::IsRunning);
        a.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
        a.hardwareAddress = i.hardwareAddress();
        for (const QNetworkAddressEntry &entry : i.addressEntries())
            a.addresses << entry.ip();
        adapters << a;
    }
    return adapters;
}

QString RemoteNetwork::macAddress(const QList<Adapter> &adapters)
{
    const Adapter *a = qualifying(adapters);
    // An adapter that qualifies but has an empty hardware address gives the same empty text as no
    // adapter at all.
    return a ? a->hardwareAddress : QString();
}

QString RemoteNetwork::ipAddress(const QList<Adapter> &adapters)
{
    const Adapter *a = qualifying(adapters);
    return a ? firstIpv4(*a).toString() : QStringLiteral("0.0.0.0");
}
