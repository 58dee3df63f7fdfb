#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// One IPv4 setting an adapter holds, with what "ip" needs to give it back as
// it was: an address with its prefix, or a route of the adapter (or of
// another adapter or of none, with one of the adapter's addresses as its
// source).
struct AdapterSetting
{
    // A lifetime without end ("forever").
    static constexpr unsigned long kForever = 0xFFFFFFFFul;

    std::string address;                 // "10.1.0.5/24"; empty for a route
    std::string gateway;                 // a route's gateway; empty: a route straight on the link
    unsigned long metric = 0;            // a route's metric
    std::string destination = "default"; // a route's: "default", "10.9.0.0/16", "10.1.0.77"
    std::string table = "main";          // a route's routing table ("main", "local", "default" or its number)
    std::string device{};                // a route of another adapter: its name (of several, separated by ',')
    bool multipath = false;              // a route of several next hops (its attributes or nexthops name them)
    // A route through no adapter: its type ("blackhole", "unreachable",
    // "prohibit", "throw"); empty for a route through one.
    std::string type{};
    // The further words it is given back with, as "ip -N" showed them: an
    // address's "broadcast", "scope", "label" and flags, a route's "proto",
    // "scope", "src" and "onlink".
    std::vector<std::string> attributes{};
    // A route of several next hops given back: "nexthop", "via", its
    // gateway, "dev", its adapter, "weight", its weight, for each.
    std::vector<std::string> nexthops{};
    // An address's remaining lifetimes in seconds when it was read (a lease's).
    unsigned long validLifetime = kForever;
    unsigned long preferredLifetime = kForever;
    // The routing table as the system's table names name it, where they do.
    std::string tableName{};
    // Where a route stood among the routes of its key (table, destination,
    // type of service and metric) in the kernel's order, the first of which
    // carries the traffic: how many routes of other adapters, neither
    // through this adapter nor from one of its addresses that no other
    // adapter holds too, came before it and after it. Not what the route is:
    // a route elsewhere is the same route.
    std::size_t othersBefore = 0;
    std::size_t othersAfter = 0;

    bool isRoute() const { return address.empty(); }
    // The kernel's local or broadcast route of an address in table local
    // (noted with that type as its first word): its type; empty for any
    // other setting. It comes and goes with the address.
    std::string addressRouteType() const
    {
        const bool typed = isRoute() && table == "local" && !attributes.empty()
                           && (attributes.front() == "local" || attributes.front() == "broadcast");
        return typed ? attributes.front() : std::string();
    }
    // The key the kernel holds a route by, with those of other adapters:
    // table, destination, type of service and metric.
    std::string key() const
    {
        const auto tos = std::find(attributes.begin(), attributes.end(), "tos");
        return table + " " + destination + " " + std::to_string(metric) + " "
               + (tos != attributes.end() && tos + 1 != attributes.end() ? *(tos + 1) : "");
    }
    bool operator==(const AdapterSetting &other) const
    {
        return address == other.address && gateway == other.gateway && metric == other.metric
               && destination == other.destination && table == other.table && device == other.device
               && multipath == other.multipath && type == other.type && attributes == other.attributes
               && nexthops == other.nexthops && validLifetime == other.validLifetime
               && preferredLifetime == other.preferredLifetime;
    }
    // The adapters of a route of other adapters, each.
    std::vector<std::string> devices() const
    {
        std::vector<std::string> names;
        for (std::size_t from = 0; !device.empty() && from <= device.size();) {
            const std::size_t comma = std::min(device.find(',', from), device.size());
            names.push_back(device.substr(from, comma - from));
            from = comma + 1;
        }
        return names;
    }
    // In English (for logs): "10.1.0.5/24", "the default route via 10.1.0.1
    // (metric 100)", "the route to 10.9.0.0/16 on the link (metric 0) in
    // table vpn", "the multipath route to 10.8.0.0/16", "the route to
    // 10.50.0.0/16 on the link (metric 0) of adapter eth1", "the blackhole
    // route to 10.70.0.0/16 (metric 0)", "the multipath route to
    // 10.71.0.0/16 of adapters eth1 and eth2", "the local route to 10.1.0.5
    // in table local".
    std::string text() const
    {
        if (!isRoute())
            return address;
        const std::string to = destination == "default" ? "default route" : "route to " + destination;
        std::string text;
        if (multipath)
            text = "the multipath " + to;
        else if (!type.empty())
            text = "the " + type + " " + to + " (metric " + std::to_string(metric) + ")";
        else if (!addressRouteType().empty())
            text = "the " + addressRouteType() + " " + to;
        else
            text = "the " + to + (gateway.empty() ? " on the link" : " via " + gateway) + " (metric "
                   + std::to_string(metric) + ")";
        if (table != "main")
            text += " in table " + (tableName.empty() ? table : tableName);
        const std::vector<std::string> names = devices();
        if (!names.empty())
            text += (names.size() == 1 ? " of adapter " : " of adapters ") + listed(names);
        return text;
    }
    // "a, b and c"
    static std::string listed(const std::vector<std::string> &texts)
    {
        std::string text;
        for (std::size_t i = 0; i < texts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + texts[i];
        return text;
    }
};
