#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The routes of an adapter as the kernel holds them, read from its IPv4
// route dump of every table over rtnetlink: each route of one next hop
// through the adapter, with what "ip -json" does not show (the locks on its
// metrics); routes of several next hops of which one passes through the
// adapter (the listing drops every route without a single device); and the
// routes with locked metrics of other adapters that have a preferred source
// (which may be one of the adapter's addresses). Where these share their key
// (table, destination, type of service and metric) with other routes, or a
// route with a preferred source does, every route of that key is kept too,
// for the place each holds among them: the kernel takes the first of a key
// that works. The dump is read message by message into a fixed buffer and
// only these routes are kept, so that memory grows with them and not with
// the routing table.
class KernelRouteScan
{
public:
    // A next hop of a route of several.
    struct Hop
    {
        std::string gateway;
        unsigned device = 0; // its adapter's index
        unsigned weight = 1;
        unsigned flags = 0; // RTNH_F_...

        bool operator==(const Hop &other) const
        {
            return gateway == other.gateway && device == other.device && weight == other.weight
                   && flags == other.flags;
        }
    };
    struct Route
    {
        std::string destination = "default"; // "default", "10.8.0.0/16", "10.1.0.77"
        std::string gateway;                 // a route of one next hop: its gateway, if any
        std::string source;                  // its preferred source address, if any
        uint32_t device = 0;                 // a route of one next hop: its adapter's index, if any
        uint32_t object = 0;                 // the nexthop object it goes through, if any
        uint32_t table = 254;                // the routing table's number (254: main)
        unsigned type = 1;                   // RTN_... (1: unicast)
        unsigned protocol = 0;
        unsigned scope = 0;
        uint32_t metric = 0;
        unsigned tos = 0;
        bool onAdapter = false; // a route of one next hop, through the adapter
        bool multipath = false; // of several next hops, one through the adapter
        bool everyHop = false;  // of several next hops, every one through the adapter
        std::vector<Hop> hops;  // a route of several next hops: each
        uint32_t locked = 0;    // a route of one next hop: the metrics locked, 1 << RTAX_...
        // Its place among the routes of its key, in the kernel's order
        // (counted from 0), and whether it is kept only for that: the route
        // of another adapter beside one kept for itself.
        std::size_t place = 0;
        bool beside = false;

        // Whether both are of one key.
        bool sameKey(const Route &other) const
        {
            return table == other.table && destination == other.destination && tos == other.tos
                   && metric == other.metric;
        }
    };
    // What the change reads them with; tests put their own in its place.
    using Scan = std::function<bool(const std::string &interfaceName, std::vector<Route> &routes)>;
    // One receive of a part of the dump on the socket into buffer, as
    // recvfrom with MSG_TRUNC returns it (the part's whole size, also when
    // that is more than size; -1 with errno set when none came in time), and
    // in sender the port of who sent it (0: the kernel). Tests put their own
    // in its place.
    using Receive = std::function<long(int socket, void *buffer, std::size_t size, uint32_t &sender)>;

    // How long one receive may wait for the kernel's next part of the dump.
    static constexpr int kReceiveLimitMs = 5000;
    // How often the dump is read before a change of the routes while it is
    // made (NLM_F_DUMP_INTR) counts as a failure.
    static constexpr int kDumpAttempts = 4;
    // The sequence number of the request; parts of the dump carry it.
    static constexpr uint32_t kSequence = 1;

    // False (and no routes) when there is no such adapter or the dump cannot
    // be read whole.
    static bool scan(const std::string &interfaceName, std::vector<Route> &routes,
                     int receiveLimitMs = kReceiveLimitMs, const Receive &receive = {});
    // One message of the dump, size bytes long: true and the route when it
    // is one of those kept for the adapter of that index (for itself, not
    // only beside another).
    static bool take(const void *message, std::size_t size, unsigned ifindex, Route &route);
};
