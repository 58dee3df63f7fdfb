#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>

// The PC's own address and adapter address as remote peers ask for them:
// from the first adapter, in the system's order, that runs, is no loopback,
// has "eth" or "en" in its name (any case) and an IPv4 address.
class RemoteNetwork
{
public:
    struct Adapter
    {
        QString name;
        bool running = false;
        bool loopback = false;
        QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
        QList<QHostAddress> addresses;
    };

    static QList<Adapter> systemAdapters();

    // Empty when no adapter qualifies.
    static QString macAddress(const QList<Adapter> &adapters);
    // "0.0.0.0" when no adapter qualifies.
    static QString ipAddress(const QList<Adapter> &adapters);
};
