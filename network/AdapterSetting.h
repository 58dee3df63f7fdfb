#pragma once
#include <string>
#include <vector>

// One IPv4 setting an adapter holds, with what "ip" needs to give it back as
// it was: an address with its prefix, or a route of the adapter (or of
// another adapter, with one of the adapter's addresses as its source).
struct AdapterSetting
{
    // A lifetime without end ("forever").
    static constexpr unsigned long kForever = 0xFFFFFFFFul;

    std::string address;                 // "10.1.0.5/24"; empty for a route
    std::string gateway;                 // a route's gateway; empty: a route straight on the link
    unsigned long metric = 0;            // a route's metric
    std::string destination = "default"; // a route's: "default", "10.9.0.0/16", "10.1.0.77"
    std::string table = "main";          // a route's routing table
    std::string device{};                // a route of another adapter: its name
    bool multipath = false;              // a route of several next hops (its attributes name them)
    // The further words it is given back with, as "ip -N" showed them: an
    // address's "broadcast", "scope", "label" and flags, a route's "proto",
    // "scope", "src" and "onlink".
    std::vector<std::string> attributes{};
    // An address's remaining lifetimes in seconds when it was read (a lease's).
    unsigned long validLifetime = kForever;
    unsigned long preferredLifetime = kForever;

    bool isRoute() const { return address.empty(); }
    bool operator==(const AdapterSetting &other) const
    {
        return address == other.address && gateway == other.gateway && metric == other.metric
               && destination == other.destination && table == other.table && device == other.device
               && multipath == other.multipath && attributes == other.attributes
               && validLifetime == other.validLifetime && preferredLifetime == other.preferredLifetime;
    }
    // In English (for logs): "10.1.0.5/24", "the default route via 10.1.0.1
    // (metric 100)", "the route to 10.9.0.0/16 on the link (metric 0) in
    // table 100", "the multipath route to 10.8.0.0/16", "the route to
    // 10.50.0.0/16 on the link (metric 0) of adapter eth1".
    std::string text() const
    {
        if (!isRoute())
            return address;
        std::string text;
        if (multipath) {
            text = destination == "default" ? "the multipath default route" : "the multipath route to " + destination;
        } else {
            text = destination == "default" ? "the default route" : "the route to " + destination;
            text += gateway.empty() ? " on the link" : " via " + gateway;
            text += " (metric " + std::to_string(metric) + ")";
        }
        if (table != "main")
            text += " in table " + table;
        return device.empty() ? text : text + " of adapter " + device;
    }
};
