#pragma once
#include <string>
#include <vector>

// One IPv4 setting an adapter holds, with what "ip" needs to give it back as
// it was: an address with its prefix, or a route of the adapter.
struct AdapterSetting
{
    // A lifetime without end ("forever").
    static constexpr unsigned long kForever = 0xFFFFFFFFul;

    std::string address;                 // "10.1.0.5/24"; empty for a route
    std::string gateway;                 // a route's gateway; empty: a route straight on the link
    unsigned long metric = 0;            // a route's metric
    std::string destination = "default"; // a route's: "default", "10.9.0.0/16", "10.1.0.77"
    std::string table = "main";          // a route's routing table
    // The further words it is given back with, as "ip" showed them: an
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
               && destination == other.destination && table == other.table && attributes == other.attributes
               && validLifetime == other.validLifetime && preferredLifetime == other.preferredLifetime;
    }
    // In English (for logs): "10.1.0.5/24", "the default route via 10.1.0.1
    // (metric 100)", "the route to 10.9.0.0/16 on the link (metric 0) in table 100".
    std::string text() const
    {
        if (!isRoute())
            return address;
        std::string text = destination == "default" ? "the default route" : "the route to " + destination;
        text += gateway.empty() ? " on the link" : " via " + gateway;
        text += " (metric " + std::to_string(metric) + ")";
        return table == "main" ? text : text + " in table " + table;
    }
};
