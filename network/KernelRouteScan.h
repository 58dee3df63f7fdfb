#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The routes through an adapter that "ip route show dev" leaves out or shows
// only in part, read from the kernel's IPv4 route dump of every table over
// rtnetlink: routes of several next hops of which one passes through the
// adapter (the listing drops every route without a single device), and
// routes on the adapter with locked metrics (its JSON shows no lock). The
// dump is read message by message into a fixed buffer and only these routes
// are kept, so that memory grows with them and not with the routing table.
class KernelRouteScan
{
public:
    struct Route
    {
        std::string destination = "default"; // "default", "10.8.0.0/16", "10.1.0.77"
        std::string gateway;                 // a route of one next hop: its gateway, if any
        uint32_t table = 254;                // the routing table's number (254: main)
        unsigned protocol = 0;
        uint32_t metric = 0;
        unsigned tos = 0;
        bool multipath = false; // one of its next hops passes through the adapter
        uint32_t locked = 0;    // a route of one next hop: the metrics locked, 1 << RTAX_...
    };
    // What the change reads them with; tests put their own in its place.
    using Scan = std::function<bool(const std::string &interfaceName, std::vector<Route> &routes)>;

    // How long one receive may wait for the kernel's next part of the dump.
    static constexpr int kReceiveLimitMs = 5000;

    // False (and no routes) when there is no such adapter or the dump cannot
    // be read whole.
    static bool scan(const std::string &interfaceName, std::vector<Route> &routes,
                     int receiveLimitMs = kReceiveLimitMs);
    // One message of the dump, size bytes long: true and the route when it
    // is one of those kept for the adapter of that index.
    static bool take(const void *message, std::size_t size, unsigned ifindex, Route &route);
};
