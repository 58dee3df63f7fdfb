/*
 * Asks the kernel over a netlink socket for its IPv4 routes and picks out those that matter to one
 * adapter. Scanning turns the adapter's name into an index and runs a dump, again if the routes
 * changed meanwhile. Within a dump, messages are decoded one at a time and gathered until the
 * route key changes; then the group is numbered, marked and either passed on or dropped. This
 * works because routes of one key arrive consecutively. The same decoding and selection serve a
 * single message handed in directly, without the grouping.
 */
#include "KernelRouteScan.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A kernel dump part is at most 32 KiB whatever the receiver offers.
constexpr std::size_t kBufferBytes = 32768;

// A payload too short leaves out as it was. The callers here ignore the result and rely on that:
// the field keeps its earlier value.
bool readU32(const rtattr *attribute, uint32_t &out)
{
    if (RTA_PAYLOAD(attribute) < sizeof out)
        return false;
    std::memcpy(&out, RTA_DATA(attribute), sizeof out);
    return true;
}

// Empty when the payload is too short for an IPv4 address; readRoute drops a route whose
// destination comes out so.
std::string addressOf(const rtattr *attribute)
{
    char text[INET_ADDRSTRLEN] = {};
    if (RTA_PAYLOAD(attribute) < sizeof(in_addr) || !inet_ntop(AF_INET, RTA_DATA(attribute), text, sizeof text))
        return std::string();
    return text;
}

// The next hops of the list; a hop that does not fit in what is left ends
// it.
std::vector<KernelRouteScan::Hop> hopsOf(const rtattr *multipath)
{
    std::vector<KernelRouteScan::Hop> hops;
    std::size_t left = RTA_PAYLOAD(multipath);
    const auto *bytes = static_cast<const unsigned char *>(RTA_DATA(multipath));
    while (left >= sizeof(rtnexthop)) {
        rtnexthop hop;
        std::memcpy(&hop, bytes, sizeof hop);
        // The lower bound keeps the subtraction below from wrapping and guarantees that each round
        // advances; the upper bound keeps the attributes inside the list.
        if (hop.rtnh_len < sizeof hop || hop.rtnh_len > left)
            break;
        KernelRouteScan::Hop h;
        h.device = hop.rtnh_ifindex > 0 ? unsigned(hop.rtnh_ifindex) : 0;
        // The kernel sends the weight less one, so 0 means weight 1.
        h.weight = unsigned(hop.rtnh_hops) + 1;
        h.flags = hop.rtnh_flags;
        int attributesLeft = int(hop.rtnh_len - sizeof hop);
        for (const auto *a = reinterpret_cast<const rtattr *>(bytes + sizeof hop); RTA_OK(a, attributesLeft);
             a = RTA_NEXT(a, attributesLeft))
            if (a->rta_type == RTA_GATEWAY)
                h.gateway = addressOf(a);
        hops.push_back(h);
        // Hops start at 4-byte boundaries, but the last may come without its padding: with 13
        // bytes left and a length of 13 the step is 16, and left, being unsigned, would wrap if it
        // were subtracted.
        const std::size_t step = RTNH_ALIGN(hop.rtnh_len);
        if (step >= left)
            break;
        bytes += step;
        left -= step;
    }
    return hops;
}

// The metrics are attributes nested in one attribute, and RTAX_LOCK among them is a bit mask: a
// locked MTU (RTAX_MTU is 2) gives 1 << 2 = 4. Without that entry the result is 0.
uint32_t lockedMetrics(const rtattr *metrics)
{
    int left = int(RTA_PAYLOAD(metrics));
    uint32_t locked = 0;
    for (const rtattr *m = static_cast<const rtattr *>(RTA_DATA(metrics)); RTA_OK(m, left); m = RTA_NEXT(m, left))
        if (m->rta_type == RTAX_LOCK)
            readU32(m, locked);
    return locked;
}

// One message of the dump: true and the route, with what it is to the
// adapter of that index, when it is an IPv4 route.
bool readRoute(const void *message, std::size_t size, unsigned ifindex, KernelRouteScan::Route &route)
{
    using Route = KernelRouteScan::Route;
    const auto *header = static_cast<const nlmsghdr *>(message);
    // The size is tested first, since nlmsg_len may be read only once a whole header is known to
    // be there.
    if (size < NLMSG_LENGTH(sizeof(rtmsg)) || header->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))
        || header->nlmsg_len > size || header->nlmsg_type != RTM_NEWROUTE)
        return false;
    const auto *info = static_cast<const rtmsg *>(NLMSG_DATA(header));
    if (info->rtm_family != AF_INET || info->rtm_dst_len > 32 || (info->rtm_flags & RTM_F_CLONED))
        return false;
    route = Route();
    // This header field has 8 bits. RTA_TABLE, when present, replaces it below with the full
    // number, which a table such as 1000 needs.
    route.table = info->rtm_table;
    route.type = info->rtm_type;
    route.protocol = info->rtm_protocol;
    route.scope = info->rtm_scope;
    route.tos = info->rtm_tos;
    // A default route carries no RTA_DST, so this stands in for it; an empty text after the loop
    // then means an attribute that could not be read.
    std::string destination = "0.0.0.0";
    bool multipath = false;
    int left = int(RTM_PAYLOAD(header));
    for (const rtattr *a = RTM_RTA(info); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
        switch (a->rta_type) {
        case RTA_DST:
            destination = addressOf(a);
            break;
        case RTA_GATEWAY:
            route.gateway = addressOf(a);
            break;
        case RTA_PREFSRC:
            route.source = addressOf(a);
            break;
        case RTA_OIF:
            readU32(a, route.device);
            break;
        case RTA_PRIORITY:
            readU32(a, route.metric);
            break;
        case RTA_TABLE:
            readU32(a, route.table);
            break;
        case RTA_NH_ID:
            readU32(a, route.object);
            break;
        case RTA_MULTIPATH:
            multipath = true;
            route.hops = hopsOf(a);
            break;
        case RTA_METRICS:
            route.locked = lockedMetrics(a);
            break;
        default:
            break;
        }
    }
    if (destination.empty())
        return false;
    route.destination = info->rtm_dst_len == 0    ? std::string("default")
                        : info->rtm_dst_len == 32 ? destination
                                                  : destination + "/" + std::to_string(info->rtm_dst_len);
    // Fields of a single next hop are cleared here, so that keptForItself judges such a route by
    // its hops alone. For adapter 3, hops through 3 and 4 give multipath without everyHop; hops
    // through 3 and 3 give both.
    if (multipath) {
        route.gateway.clear();
        route.device = 0;
        route.locked = 0;
        const auto through = std::count_if(route.hops.begin(), route.hops.end(),
                                           [ifindex](const KernelRouteScan::Hop &hop) { return hop.device == ifindex; });
        route.multipath = through > 0;
        route.everyHop = route.multipath && std::size_t(through) == route.hops.size();
    } else {
        route.hops.clear();
        route.onAdapter = route.device == ifindex;
    }
    return true;
}

// Whether a route read is kept for itself.
bool keptForItself(const KernelRouteScan::Route &route)
{
    return route.multipath || route.onAdapter || (route.locked != 0 && !route.source.empty());
}

} // namespace

// Sees one message without its neighbours, so place stays 0 and beside false. The route may have
// been overwritten even when the result is false.
bool KernelRouteScan::take(const void *message, std::size_t size, unsigned ifindex, Route &route)
{
    return readRoute(message, size, ifindex, route) && keptForItself(route);
}

namespace {

// Interrupted is worth another attempt; Failed ends the scan at once.
enum class Dump { Whole, Interrupted, Failed };

// One dump of every IPv4 route on a socket of its own, into routes.
Dump dump(unsigned ifindex, int receiveLimitMs, const KernelRouteScan::Receive &receive,
          std::vector<KernelRouteScan::Route> &routes)
{
    // A fresh socket for each attempt matters because every request has the same sequence number:
    // parts left over from an interrupted dump vanish with the old socket instead of passing for
    // the new one's.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return Dump::Failed;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // 1500 ms becomes 1 s and 500000 µs. A limit of 0 would mean waiting without end.
    const timeval limit{receiveLimitMs / 1000, (receiveLimitMs % 1000) * 1000};
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0)
        return Dump::Failed;
    struct
    {
        nlmsghdr header;
        rtmsg route;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.route);
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = KernelRouteScan::kSequence;
    request.route.rtm_family = AF_INET;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr *>(&kernel),
                 sizeof kernel)
        != ssize_t(request.header.nlmsg_len))
        return Dump::Failed;
    std::vector<unsigned char> buffer(kBufferBytes);
    // The routes of one key come one after another in the dump: those of
    // the key read last, kept all when one of them is kept for itself or
    // has a preferred source (a route of another adapter may have one of the
    // adapter's addresses as its source).
    std::vector<KernelRouteScan::Route> key;
    bool keyKept = false;
    // Takes the group read so far and empties it. If another adapter's route comes first and the
    // adapter's own second, both are passed on, with places 0 and 1 and beside set on the first. A
    // lone route of another adapter, kept just for its source, is dropped: it has no order to
    // record.
    const auto endOfKey = [&] {
        for (KernelRouteScan::Route &r : key) {
            r.beside = !keptForItself(r);
            if (!r.beside || (keyKept && key.size() > 1))
                routes.push_back(r);
        }
        key.clear();
        keyKept = false;
    };
    for (;;) {
        uint32_t sender = 0;
        const long got = receive(fd, buffer.data(), buffer.size(), sender);
        if (got < 0 && errno == EINTR)
            continue;
        // A time-out or an end before the dump's: it is not whole.
        if (got <= 0)
            return Dump::Failed;
        // A part larger than the buffer was cut short.
        if (got > long(buffer.size()))
            return Dump::Failed;
        if (sender != 0)
            continue; // not the kernel's
        int left = int(got);
        const auto *h = reinterpret_cast<const nlmsghdr *>(buffer.data());
        for (; NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
            if (h->nlmsg_seq != KernelRouteScan::kSequence)
                continue;
            if (h->nlmsg_type == NLMSG_ERROR)
                return Dump::Failed;
            // The routes changed while they were dumped: some may be missing.
            if (h->nlmsg_flags & NLM_F_DUMP_INTR)
                return Dump::Interrupted;
            // Tested after the interruption flag, so that a flag on the closing message counts
            // too. The last group has no following key to end it and must be flushed here.
            if (h->nlmsg_type == NLMSG_DONE) {
                endOfKey();
                return Dump::Whole;
            }
            KernelRouteScan::Route route;
            if (!readRoute(h, h->nlmsg_len, ifindex, route))
                continue;
            if (!key.empty() && !key.front().sameKey(route))
                endOfKey();
            // Has to come after a finished group was emptied, so that the first route of a new key
            // gets 0.
            route.place = key.size();
            keyKept = keyKept || keptForItself(route) || !route.source.empty();
            key.push_back(route);
        }
        // A message cut short of the length it says.
        if (left > 0)
            return Dump::Failed;
    }
}

// MSG_TRUNC makes the result the part's full size even when the buffer is smaller, which is how
// dump notices a cut.
long receiveFromTheKernel(int socket, void *buffer, std::size_t size, uint32_t &sender)
{
    sockaddr_nl from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(socket, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr *>(&from), &fromSize);
    sender = from.nl_pid;
    return long(got);
}

} // namespace

bool KernelRouteScan::scan(const std::string &interfaceName, std::vector<Route> &routes, int receiveLimitMs,
                           const Receive &receive)
{
    routes.clear();
    const unsigned ifindex = if_nametoindex(interfaceName.c_str());
    // 0 means no such name. Going on with it would also match routes that have no device, whose
    // index is 0 as well.
    if (ifindex == 0)
        return false;
    // The conditional yields a temporary, which the const reference keeps alive until the function
    // returns.
    const Receive &from = receive ? receive : Receive(receiveFromTheKernel);
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        const Dump d = dump(ifindex, receiveLimitMs, from, routes);
        if (d == Dump::Whole)
            return true;
        // An unfinished dump may already have passed on groups; they must not mix with the next
        // attempt's or reach the caller.
        routes.clear();
        if (d == Dump::Failed)
            return false;
    }
    return false;
}
