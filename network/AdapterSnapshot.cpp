#include "AdapterSnapshot.h"

#include "AdapterCommands.h"

#include <linux/rtnetlink.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>

namespace {

using What = UnrestorableSetting::What;

// The flags of an address that "ip address replace" sets again by name.
const QStringList kAddressFlags = {"noprefixroute", "autojoin", "home", "mngtmpaddr", "nodad"};
// Flags the kernel gives an address of itself: "secondary" by the order the
// addresses are given back in, "dynamic" and "deprecated" by its lifetimes.
const QStringList kDerivedAddressFlags = {"secondary", "dynamic", "deprecated"};
const QStringList kAddressKeys = {"family", "local", "prefixlen", "broadcast", "scope", "label",
                                  "metric", "valid_life_time", "preferred_life_time"};
const QStringList kRouteKeys = {"type",  "dst", "gateway", "dev",     "table", "protocol", "scope",   "prefsrc",
                                "metric", "flags", "tos",   "flow",    "metrics", "nhid",  "nh_info",  "nexthops"};
// What "ip -json" shows of a next hop of a route of several.
const QStringList kHopKeys = {"gateway", "dev", "weight", "flags"};
// Route flags the kernel sets of itself while the link or the gateway is down.
const QStringList kDerivedRouteFlags = {"linkdown", "dead"};
// What a route the kernel made for an address shows.
const QStringList kKernelRouteKeys = {"type", "dst", "dev", "table", "protocol", "scope", "prefsrc", "metric", "flags"};

bool parseArray(const std::string &json, QJsonArray &array)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    array = document.array();
    return true;
}

// A name or number of "ip"'s own tables (a scope, a protocol, a routing
// table, a realm), safe as one argument.
bool word(const QJsonValue &value, std::string &out)
{
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > 31 || text.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : text)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.'))
            return false;
    out = text.toStdString();
    return true;
}

// A number "ip -N" shows as text (a type, a table, a protocol, a scope).
bool numeral(const QJsonValue &value, unsigned long max, unsigned long &out)
{
    const std::string text = value.toString().toStdString();
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoul(text);
    return out <= max;
}

bool dotted(const QJsonValue &value, std::string &out)
{
    out = value.toString().toStdString();
    return AdapterCommands::isDottedIpv4(out);
}

bool count(const QJsonValue &value, unsigned long max, unsigned long &out)
{
    const double n = value.toDouble(-1);
    if (!value.isDouble() || n < 0 || n > double(max) || std::floor(n) != n)
        return false;
    out = static_cast<unsigned long>(n);
    return true;
}

// "default", "10.1.0.77", "10.9.0.0/16"
bool destination(const QJsonValue &value, std::string &out)
{
    out = value.toString().toStdString();
    if (out == "default")
        return true;
    const std::size_t slash = out.find('/');
    const std::string prefix = slash == std::string::npos ? "32" : out.substr(slash + 1);
    return AdapterCommands::isDottedIpv4(out.substr(0, slash)) && !prefix.empty() && prefix.size() <= 2
           && prefix.find_first_not_of("0123456789") == std::string::npos && std::stoi(prefix) <= 32;
}

// Whether the object has no other keys than those, and the flags (true).
bool onlyKeys(const QJsonObject &object, const QStringList &keys, const QStringList &flags = {})
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (flags.contains(it.key()) ? it.value() != QJsonValue(true) : !keys.contains(it.key()))
            return false;
    }
    return true;
}

// An address's label as the kernel holds it (at most 15 bytes), blanks and
// all: it is given back as one argument.
bool label(const QJsonValue &value, std::string &out)
{
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > 15 || text.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    out = text.toStdString();
    return true;
}

bool number(const QJsonValue &value, std::string &out)
{
    unsigned long n = 0;
    if (!count(value, AdapterSetting::kForever, n))
        return false;
    out = std::to_string(n);
    return true;
}

// A time "ip" shows in milliseconds.
bool milliseconds(const QJsonValue &value, std::string &out)
{
    if (!number(value, out))
        return false;
    out += "ms";
    return true;
}

// The one feature "ip" sets by name, shown as "ecn":null.
bool ecn(const QJsonValue &value, std::string &out)
{
    out = "ecn";
    return value.isNull();
}

// A field "ip -json" shows that is given back as a word of "ip" and its
// value; take checks the value.
struct Field
{
    const char *key;
    const char *word;
    bool (*take)(const QJsonValue &, std::string &);
};
const Field kAddressFields[] = {
    {"broadcast", "broadcast", dotted}, {"scope", "scope", word}, {"label", "label", label},
    {"metric", "metric", number}};
const Field kRouteFields[] = {
    {"protocol", "proto", word}, {"scope", "scope", word}, {"prefsrc", "src", dotted}, {"tos", "tos", word}};

template <std::size_t N>
bool takeFields(const QJsonObject &object, const Field (&fields)[N], std::vector<std::string> &words)
{
    for (const Field &f : fields) {
        std::string value;
        if (!object.contains(f.key))
            continue;
        if (!f.take(object.value(f.key), value))
            return false;
        words.insert(words.end(), {f.word, value});
    }
    return true;
}

// A route's metric as "ip -json" shows it among "metrics", and whether "ip"
// can lock it: rto_min it always locks, the last three never.
enum class Lock { Settable, Always, Never };
struct Metric
{
    Field field;
    int bit; // RTAX_...
    Lock lock;
};
const Metric kMetrics[] = {
    {{"mtu", "mtu", number}, RTAX_MTU, Lock::Settable},
    {{"window", "window", number}, RTAX_WINDOW, Lock::Settable},
    {{"rtt", "rtt", milliseconds}, RTAX_RTT, Lock::Settable},
    {{"rttvar", "rttvar", milliseconds}, RTAX_RTTVAR, Lock::Settable},
    {{"ssthresh", "ssthresh", number}, RTAX_SSTHRESH, Lock::Settable},
    {{"cwnd", "cwnd", number}, RTAX_CWND, Lock::Settable},
    {{"advmss", "advmss", number}, RTAX_ADVMSS, Lock::Settable},
    {{"reordering", "reordering", number}, RTAX_REORDERING, Lock::Settable},
    {{"hoplimit", "hoplimit", number}, RTAX_HOPLIMIT, Lock::Settable},
    {{"initcwnd", "initcwnd", number}, RTAX_INITCWND, Lock::Settable},
    {{"initrwnd", "initrwnd", number}, RTAX_INITRWND, Lock::Settable},
    {{"congestion", "congctl", word}, RTAX_CC_ALGO, Lock::Settable},
    {{"rto_min", "rto_min", milliseconds}, RTAX_RTO_MIN, Lock::Always},
    {{"quickack", "quickack", number}, RTAX_QUICKACK, Lock::Never},
    {{"fastopen_no_cookie", "fastopen_no_cookie", number}, RTAX_FASTOPEN_NO_COOKIE, Lock::Never},
    {{"ecn", "features", ecn}, RTAX_FEATURES, Lock::Never},
};

// The name the kernel's route dump and "ip -N" are compared by: the number
// of a routing table, but for those "ip" names itself.
std::string tableName(uint32_t table)
{
    switch (table) {
    case RT_TABLE_MAIN:
        return "main";
    case RT_TABLE_LOCAL:
        return "local";
    case RT_TABLE_DEFAULT:
        return "default";
    default:
        return std::to_string(table);
    }
}

bool tableOf(const QJsonValue &value, std::string &out)
{
    unsigned long number = 0;
    if (!numeral(value, 0xFFFFFFFFul, number))
        return false;
    out = tableName(uint32_t(number));
    return true;
}

// The kernel's route types (RTN_...) by number, as "ip" names them.
const char *const kRouteTypes[] = {"unspec",    "unicast",   "local",       "broadcast", "anycast", "multicast",
                                   "blackhole", "unreachable", "prohibit", "throw",     "nat",     "xresolve"};
static_assert(std::size(kRouteTypes) == __RTN_MAX, "a name for every route type");

// "0x28" as "ip -N" shows a type of service; -1 otherwise.
long tosValue(const QJsonValue &value)
{
    const std::string text = value.toString().toStdString();
    char *end = nullptr;
    const long tos = text.rfind("0x", 0) == 0 ? std::strtol(text.c_str(), &end, 16) : -1;
    return end && *end == '\0' ? tos : -1;
}

// What the kernel makes for an address given back: its local and broadcast
// routes in table local, and, for the first address of a subnet that lets
// it, the route to that subnet: in table main on the link with the address
// as source and the address's metric (on a loopback adapter, a local route
// in table local).
struct GivenAddress
{
    std::string local;
    std::string subnet; // empty when the kernel makes no route to it in table main
    std::string metric;
    bool subnetHeld = false; // the adapter held that route
};

// The value of a field among an address's words ("label", "metric", ...,
// each followed by its value, then its flags), or whether it has the flag;
// a label may be any of these words.
bool fieldOf(const std::vector<std::string> &words, const std::string &wanted, std::string *value)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool field = std::any_of(std::begin(kAddressFields), std::end(kAddressFields),
                                       [&](const Field &f) { return words[i] == f.word; });
        if (words[i] == wanted && (field ? value && i + 1 < words.size() : !value)) {
            if (value)
                *value = words[i + 1];
            return true;
        }
        i += field ? 1 : 0;
    }
    return false;
}

std::vector<GivenAddress> givenAddresses(const std::vector<AdapterSetting> &held, bool loopback)
{
    std::vector<GivenAddress> out;
    std::vector<std::pair<uint32_t, int>> subnets; // of the addresses before
    for (const AdapterSetting &s : held) {
        if (s.isRoute())
            continue;
        const std::size_t slash = s.address.find('/');
        GivenAddress g;
        g.local = s.address.substr(0, slash);
        const int prefix = std::atoi(s.address.c_str() + slash + 1);
        uint32_t address = 0;
        AdapterCommands::isDottedIpv4(g.local, &address);
        const uint32_t network = prefix == 0 ? 0 : address & (0xFFFFFFFFu << (32 - prefix));
        if (!fieldOf(s.attributes, "metric", &g.metric))
            g.metric = "0";
        const bool secondary =
            std::find(subnets.begin(), subnets.end(), std::make_pair(network, prefix)) != subnets.end();
        if (!loopback && !secondary && !fieldOf(s.attributes, "noprefixroute", nullptr) && network != 0 && prefix < 32)
            g.subnet = AdapterCommands::dotted(network) + "/" + std::to_string(prefix);
        subnets.emplace_back(network, prefix);
        out.push_back(g);
    }
    return out;
}

// Whether "ip -N" shows the kernel's local or broadcast route of an address,
// in table local: it comes and goes with that address.
bool addressRoute(const QJsonObject &r)
{
    const QString type = r.value("type").toString();
    return (type == QString::number(RTN_LOCAL) || type == QString::number(RTN_BROADCAST))
           && r.value("table").toString() == QString::number(RT_TABLE_LOCAL)
           && r.value("protocol").toString() == QString::number(RTPROT_KERNEL);
}

// A route exactly as the kernel makes it for one of the addresses; the
// route to a subnet is noted as held.
bool madeByTheKernel(const QJsonObject &r, unsigned long type, std::vector<GivenAddress> &addresses)
{
    if (!onlyKeys(r, kKernelRouteKeys) || r.value("protocol").toString() != QString::number(RTPROT_KERNEL))
        return false;
    for (const QJsonValue flag : r.value("flags").toArray())
        if (!kDerivedRouteFlags.contains(flag.toString()))
            return false;
    const QString table = r.value("table").toString();
    const std::string source = r.value("prefsrc").toString().toStdString();
    std::string metric = "0";
    if (r.contains("metric") && !number(r.value("metric"), metric))
        return false;
    for (GivenAddress &g : addresses) {
        if (g.local != source)
            continue;
        if (addressRoute(r))
            return true;
        if (type == RTN_UNICAST && table == QString::number(RT_TABLE_MAIN)
            && r.value("scope").toString() == QString::number(RT_SCOPE_LINK) && !g.subnet.empty()
            && r.value("dst").toString().toStdString() == g.subnet && metric == g.metric) {
            g.subnetHeld = true;
            return true;
        }
    }
    return false;
}

void note(std::vector<UnrestorableSetting> &unrestorable, What what, const AdapterSetting &setting,
          const std::string &detail)
{
    UnrestorableSetting u;
    u.what = what;
    u.setting = setting;
    u.setting.attributes.clear(); // named by what it is, not by all it holds
    u.detail = detail;
    unrestorable.push_back(u);
}

bool takeAddress(const QJsonObject &a, AdapterSetting &s, std::vector<UnrestorableSetting> &unrestorable)
{
    std::string local;
    unsigned long prefix = 0;
    if (a.value("family").toString() != "inet" || !dotted(a.value("local"), local)
        || !count(a.value("prefixlen"), 32, prefix) || !takeFields(a, kAddressFields, s.attributes))
        return false;
    s.address = local + "/" + std::to_string(prefix);
    for (const QString &flag : kAddressFlags + kDerivedAddressFlags) {
        if (a.contains(flag) && a.value(flag) != QJsonValue(true))
            return false;
        if (a.contains(flag) && kAddressFlags.contains(flag))
            s.attributes.push_back(flag.toStdString());
    }
    if ((a.contains("valid_life_time") && !count(a.value("valid_life_time"), AdapterSetting::kForever, s.validLifetime))
        || (a.contains("preferred_life_time")
            && !count(a.value("preferred_life_time"), AdapterSetting::kForever, s.preferredLifetime)))
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const QString key = it.key();
        std::string other;
        if (kAddressKeys.contains(key) || kAddressFlags.contains(key) || kDerivedAddressFlags.contains(key))
            continue;
        AdapterSetting shown;
        shown.address = key == "address" ? local : s.address;
        if ((key == "address" || key == "anycast") && !dotted(it.value(), other))
            return false;
        if (key == "address")
            note(unrestorable, What::PeerAddress, shown, other + "/" + std::to_string(prefix));
        else if (key == "anycast")
            note(unrestorable, What::AnycastAddress, shown, other);
        else
            note(unrestorable, it.value() == QJsonValue(true) ? What::AddressFlag : What::AddressKey, shown,
                 key.toStdString());
    }
    return true;
}

// Which route of the kernel's dump is this one: the first not yet matched
// that the dump holds alike (a route of the adapter's own, or of another
// adapter or of none, of one next hop or of several), so that routes of one
// key, in the order both list them, are told apart; null when none is.
const KernelRouteScan::Route *scannedAs(const std::vector<KernelRouteScan::Route> &scanned,
                                        std::vector<bool> &matched, const QJsonObject &r, unsigned long type,
                                        const AdapterSetting &s)
{
    const long tos = r.contains("tos") ? tosValue(r.value("tos")) : 0;
    unsigned long protocol = 0, scope = 0;
    if ((r.contains("protocol") && !numeral(r.value("protocol"), 255, protocol))
        || (r.contains("scope") && !numeral(r.value("scope"), 255, scope)))
        return nullptr;
    const std::string source = r.value("prefsrc").toString().toStdString();
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        const KernelRouteScan::Route &k = scanned[i];
        if (!matched[i] && k.hops.empty() == !s.multipath && k.onAdapter == (s.device.empty() && s.type.empty())
            && k.destination == s.destination
            && k.gateway == s.gateway && k.metric == s.metric && tableName(k.table) == s.table && long(k.tos) == tos
            && k.type == type && k.protocol == protocol && k.scope == scope && k.source == source) {
            matched[i] = true;
            return &k;
        }
    }
    return nullptr;
}

// The route's metrics, each with its lock as the kernel holds it; locked
// holds the bits of those not yet taken.
bool takeMetrics(const QJsonValue &metrics, uint32_t &locked, AdapterSetting &s,
                 std::vector<UnrestorableSetting> &unrestorable)
{
    if (!metrics.isArray())
        return false;
    for (const QJsonValue value : metrics.toArray()) {
        const QJsonObject object = value.toObject();
        if (!value.isObject())
            return false;
        for (const Metric &m : kMetrics) {
            std::string text;
            if (!object.contains(m.field.key))
                continue;
            if (!m.field.take(object.value(m.field.key), text))
                return false;
            const bool isLocked = locked & (1u << m.bit);
            locked &= ~(1u << m.bit);
            if (m.lock == Lock::Never && isLocked)
                note(unrestorable, What::LockedMetric, s, m.field.word);
            else if (m.lock == Lock::Always && !isLocked)
                note(unrestorable, What::UnlockedMetric, s, m.field.word);
            s.attributes.push_back(m.field.word);
            if (m.lock == Lock::Settable && isLocked)
                s.attributes.push_back("lock");
            s.attributes.push_back(text);
        }
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::none_of(std::begin(kMetrics), std::end(kMetrics),
                             [&](const Metric &m) { return it.key() == m.field.key; }))
                note(unrestorable, What::RouteKey, s, it.key().toStdString());
    }
    return true;
}

// "flow":{"from":"3","to":"4"} as "realms 3/4"
bool takeRealms(const QJsonValue &flow, AdapterSetting &s, std::vector<UnrestorableSetting> &unrestorable)
{
    const QJsonObject object = flow.toObject();
    std::string from = "0", to = "0";
    if (!flow.isObject() || (object.contains("from") && !word(object.value("from"), from))
        || (object.contains("to") && !word(object.value("to"), to)))
        return false;
    s.attributes.insert(s.attributes.end(), {"realms", from + "/" + to});
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != "from" && it.key() != "to")
            note(unrestorable, What::RouteKey, s, "flow " + it.key().toStdString());
    return true;
}

// The locks named for each metric a scanned route holds locked that "ip"
// did not show: the route itself was not found among those "ip" showed.
void nameLocks(const AdapterSetting &s, uint32_t locked, std::vector<UnrestorableSetting> &unrestorable)
{
    for (int bit = RTAX_MTU; bit <= RTAX_MAX; ++bit) {
        if (!(locked & (1u << bit)))
            continue;
        const auto m = std::find_if(std::begin(kMetrics), std::end(kMetrics),
                                    [bit](const Metric &metric) { return metric.bit == bit; });
        note(unrestorable, What::LockedMetric, s, m != std::end(kMetrics) ? m->field.word : std::to_string(bit));
    }
}

AdapterSetting scannedSetting(const KernelRouteScan::Route &k)
{
    AdapterSetting s;
    s.destination = k.destination;
    s.gateway = k.gateway;
    s.metric = k.metric;
    s.table = tableName(k.table);
    return s;
}

// A route of several next hops that the kernel keeps through a change (one
// of them passes through another adapter, or it goes through a nexthop
// object), with all that tells whether it is the same afterwards.
AdapterSetting keptMultipath(const KernelRouteScan::Route &k)
{
    AdapterSetting s = scannedSetting(k);
    s.multipath = true;
    s.attributes = {"proto", std::to_string(k.protocol), "scope", std::to_string(k.scope), "tos",
                    std::to_string(k.tos)};
    if (k.object != 0)
        s.attributes.insert(s.attributes.end(), {"nhid", std::to_string(k.object)});
    for (const KernelRouteScan::Hop &hop : k.hops)
        s.attributes.insert(s.attributes.end(), {"nexthop", "via", hop.gateway, "ifindex", std::to_string(hop.device),
                                                 "weight", std::to_string(hop.weight), "flags",
                                                 std::to_string(hop.flags)});
    return s;
}

// The routes of a key (as the kernel sees it: table, destination, type of
// service and metric) are given back in the order they were listed; a key
// with a route on the link goes before those only through a gateway.
void orderForGivingBack(std::vector<AdapterSetting> &routes)
{
    std::vector<AdapterSetting> ordered = routes;
    std::stable_partition(ordered.begin(), ordered.end(), [&](const AdapterSetting &s) {
        return std::any_of(routes.begin(), routes.end(),
                           [&](const AdapterSetting &o) { return o.gateway.empty() && o.key() == s.key(); });
    });
    routes = ordered;
}

// Where the routes read are noted: the adapter's own, or those of other
// adapters with one of its addresses as their source.
struct RouteReading
{
    const std::vector<KernelRouteScan::Route> &scanned;
    std::vector<bool> matched;
    std::vector<GivenAddress> addresses; // none for other adapters' routes
    std::vector<AdapterSetting> found;   // to be given back
    std::vector<std::string> locals;     // the adapter's addresses
};

// Whether another adapter holds the address too: the dump holds its local
// route to it (of the key of the adapter's own).
bool heldElsewhere(const std::string &local, const std::vector<KernelRouteScan::Route> &scanned)
{
    return std::any_of(scanned.begin(), scanned.end(), [&](const KernelRouteScan::Route &k) {
        return k.type == RTN_LOCAL && k.table == RT_TABLE_LOCAL && k.destination == local && k.device != 0
               && !k.onAdapter;
    });
}

// Whether a route of the dump goes with the adapter: through it, or from one
// of its addresses that no other adapter holds too (the kernel keeps a route
// from an address another adapter holds: it is that adapter's).
bool adapters(const KernelRouteScan::Route &k, const RouteReading &reading)
{
    return k.onAdapter || k.multipath
           || (std::find(reading.locals.begin(), reading.locals.end(), k.source) != reading.locals.end()
               && !heldElsewhere(k.source, reading.scanned));
}

// Where the route scanned as k stands among the others of its key.
void place(const KernelRouteScan::Route *k, const RouteReading &reading, AdapterSetting &s)
{
    s.othersBefore = s.othersAfter = 0;
    for (const KernelRouteScan::Route &other : reading.scanned) {
        if (!k || &other == k || !other.sameKey(*k) || adapters(other, reading))
            continue;
        ++(other.place < k->place ? s.othersBefore : s.othersAfter);
    }
}

// The next hops of a route of several, as words "ip" gives them back with,
// and their adapters as the route's; false when they are not understood.
bool takeHops(const QJsonValue &hops, AdapterSetting &s, std::vector<UnrestorableSetting> &unrestorable)
{
    if (!hops.isArray() || hops.toArray().isEmpty())
        return false;
    std::vector<std::string> devices;
    for (const QJsonValue value : hops.toArray()) {
        const QJsonObject hop = value.toObject();
        std::string gateway, device, weight = "1";
        if (!value.isObject() || (hop.contains("gateway") && !dotted(hop.value("gateway"), gateway))
            || !hop.contains("dev") || !AdapterCommands::isSafeInterfaceName(device = hop.value("dev").toString().toStdString())
            || (hop.contains("weight") && !number(hop.value("weight"), weight))
            || (hop.contains("flags") && !hop.value("flags").isArray()))
            return false;
        s.nexthops.push_back("nexthop");
        if (!gateway.empty())
            s.nexthops.insert(s.nexthops.end(), {"via", gateway});
        s.nexthops.insert(s.nexthops.end(), {"dev", device, "weight", weight});
        for (const QJsonValue flag : hop.value("flags").toArray()) {
            if (flag.toString() == "onlink")
                s.nexthops.push_back("onlink");
            else if (!kDerivedRouteFlags.contains(flag.toString()))
                note(unrestorable, What::RouteFlag, s, flag.toString().toStdString());
        }
        for (auto it = hop.begin(); it != hop.end(); ++it)
            if (!kHopKeys.contains(it.key()))
                note(unrestorable, What::RouteKey, s, "nexthop " + it.key().toStdString());
        if (std::find(devices.begin(), devices.end(), device) == devices.end())
            devices.push_back(device);
    }
    s.device.clear();
    for (const std::string &d : devices)
        s.device += (s.device.empty() ? "" : ",") + d;
    return true;
}

// One route "ip -N -json" shows, of the adapter named device (empty: the
// adapter's own) or, throughNone, of no single adapter (a route of a type
// that has none, or of several next hops), into the snapshot; false when it
// is not understood.
bool takeRoute(const QJsonObject &r, const std::string &device, bool throughNone, RouteReading &reading,
               AdapterSnapshot &out)
{
    AdapterSetting s;
    s.device = device;
    unsigned long type = RTN_UNICAST;
    if (!destination(r.value("dst"), s.destination)
        || (r.contains("type") && !numeral(r.value("type"), std::size(kRouteTypes) - 1, type))
        || (r.contains("gateway") && !dotted(r.value("gateway"), s.gateway))
        || (r.contains("table") && !tableOf(r.value("table"), s.table))
        || (r.contains("metric") && !count(r.value("metric"), AdapterSetting::kForever, s.metric))
        || (r.contains("flags") && !r.value("flags").isArray()))
        return false;
    std::vector<UnrestorableSetting> &unrestorable = out.unrestorable;
    const std::size_t before = unrestorable.size();
    if (throughNone && r.contains("nexthops")) {
        s.multipath = true;
        if (!takeHops(r.value("nexthops"), s, unrestorable))
            return false;
    } else if (throughNone) {
        s.type = kRouteTypes[type];
    }
    const KernelRouteScan::Route *k = scannedAs(reading.scanned, reading.matched, r, type, s);
    place(k, reading, s);
    if (madeByTheKernel(r, type, reading.addresses)) {
        if (type != RTN_UNICAST)
            s.attributes.push_back(kRouteTypes[type]);
        out.kept.push_back(s);
        return takeFields(r, kRouteFields, out.kept.back().attributes);
    }
    if (type != RTN_UNICAST && s.type.empty())
        note(unrestorable, What::RouteType, s, kRouteTypes[type]);
    if (!takeFields(r, kRouteFields, s.attributes))
        return false;
    for (const QJsonValue flag : r.value("flags").toArray()) {
        if (!flag.isString())
            return false;
        if (flag.toString() == "onlink")
            s.attributes.push_back("onlink");
        else if (!kDerivedRouteFlags.contains(flag.toString()))
            note(unrestorable, What::RouteFlag, s, flag.toString().toStdString());
    }
    if (r.contains("flow") && !takeRealms(r.value("flow"), s, unrestorable))
        return false;
    uint32_t locked = k ? k->locked : 0;
    if (r.contains("metrics") && !takeMetrics(r.value("metrics"), locked, s, unrestorable))
        return false;
    nameLocks(s, locked, unrestorable);
    for (auto it = r.begin(); it != r.end(); ++it)
        if (!kRouteKeys.contains(it.key()) || (it.key() == "nexthops" && !s.multipath))
            note(unrestorable, What::RouteKey, s, it.key().toStdString());
    // A route through a nexthop object stays with the object, but for one
    // from an address, which the kernel drops with the address.
    const bool throughObject = r.contains("nhid");
    std::string object;
    if (throughObject && (!number(r.value("nhid"), object) || !r.value("nh_info").isObject()))
        return false;
    if (throughObject)
        s.attributes.insert(s.attributes.end(), {"nhid", object});
    const std::string source = r.value("prefsrc").toString().toStdString();
    const bool fromAddress = std::find(reading.locals.begin(), reading.locals.end(), source) != reading.locals.end();
    if (unrestorable.size() == before)
        (throughObject && !fromAddress ? out.kept : reading.found).push_back(s);
    return true;
}

} // namespace

std::vector<std::string> AdapterSnapshot::showAddresses(const std::string &interfaceName)
{
    return {"ip", "-N", "-4", "-json", "address", "show", "dev", interfaceName};
}

std::vector<std::string> AdapterSnapshot::showRoutes(const std::string &interfaceName)
{
    // The adapter's own routes in every table: those of all adapters may be
    // more than a program's output is read to.
    return {"ip", "-N", "-4", "-json", "-details", "route", "show", "table", "all", "dev", interfaceName};
}

std::vector<std::string> AdapterSnapshot::showRoutesFrom(const std::string &source)
{
    return {"ip", "-N", "-4", "-json", "-details", "route", "show", "table", "all", "src", source};
}

std::vector<std::string> AdapterSnapshot::showHolders(const std::string &address)
{
    return {"ip", "-N", "-4", "-json", "address", "show", "to", address + "/32"};
}

bool AdapterSnapshot::parseHolders(const std::string &json, const std::string &address,
                                   std::vector<std::string> &holders)
{
    // As showAddresses prints them, of every adapter with the address.
    QJsonArray links;
    if (!parseArray(json, links))
        return false;
    holders.clear();
    for (const QJsonValue link : links) {
        const QJsonObject object = link.toObject();
        const std::string name = object.value("ifname").toString().toStdString();
        if (!link.isObject() || (object.contains("addr_info") && !object.value("addr_info").isArray())
            || (object.contains("ifname") && !AdapterCommands::isSafeInterfaceName(name)))
            return false;
        for (const QJsonValue a : object.value("addr_info").toArray())
            if (a.toObject().value("local").toString().toStdString() == address
                && std::find(holders.begin(), holders.end(), name) == holders.end())
                holders.push_back(name);
    }
    return true;
}

bool AdapterSnapshot::parseAddresses(const std::string &json, const std::string &interfaceName,
                                     AdapterSnapshot &snapshot)
{
    // [{"ifindex":2,"ifname":"eth0",...,"addr_info":[{"family":"inet","local":"10.1.0.5","prefixlen":24,...}]}];
    // a link without IPv4 addresses may show as {}.
    QJsonArray links;
    if (!parseArray(json, links))
        return false;
    const QString name = QString::fromStdString(interfaceName);
    for (const QJsonValue link : links) {
        const QJsonObject object = link.toObject();
        if (!link.isObject() || (object.contains("ifname") && object.value("ifname").toString() != name)
            || (object.contains("addr_info") && !object.value("addr_info").isArray()))
            return false;
        snapshot.loopback = snapshot.loopback || object.value("flags").toArray().contains(QStringLiteral("LOOPBACK"));
        for (const QJsonValue address : object.value("addr_info").toArray()) {
            AdapterSetting s;
            if (!address.isObject() || !takeAddress(address.toObject(), s, snapshot.unrestorable))
                return false;
            snapshot.held.push_back(s);
        }
    }
    return true;
}

bool AdapterSnapshot::parseRoutes(const std::string &json, const std::string &interfaceName,
                                  const std::vector<KernelRouteScan::Route> &scanned, AdapterSnapshot &snapshot)
{
    // [{"type":"1","dst":"default","gateway":"10.1.0.1","table":"254","protocol":"16",...}]
    QJsonArray routes;
    if (!parseArray(json, routes))
        return false;
    const QString adapter = QString::fromStdString(interfaceName);
    RouteReading reading{scanned, std::vector<bool>(scanned.size(), false),
                         givenAddresses(snapshot.held, snapshot.loopback), {}, {}};
    for (const GivenAddress &g : reading.addresses)
        reading.locals.push_back(g.local);
    for (const QJsonValue route : routes) {
        const QJsonObject r = route.toObject();
        if (!route.isObject() || (r.contains("dev") && r.value("dev").toString() != adapter)
            || !takeRoute(r, std::string(), false, reading, snapshot))
            return false;
    }
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        const KernelRouteScan::Route &k = scanned[i];
        const bool fromAddress =
            std::find(reading.locals.begin(), reading.locals.end(), k.source) != reading.locals.end();
        // One from an address is read with the routes from it and given back;
        // one through a nexthop object stays with the object.
        if (k.multipath && k.everyHop && !fromAddress && k.object == 0) {
            note(snapshot.unrestorable, What::MultipathRoute, scannedSetting(k), std::string());
        } else if (k.multipath && !fromAddress) {
            snapshot.kept.push_back(keptMultipath(k));
            place(&k, reading, snapshot.kept.back());
        } else if (k.onAdapter && !reading.matched[i])
            nameLocks(scannedSetting(k), k.locked, snapshot.unrestorable);
    }
    orderForGivingBack(reading.found);
    snapshot.held.insert(snapshot.held.end(), reading.found.begin(), reading.found.end());
    for (const GivenAddress &g : reading.addresses)
        if (!g.subnet.empty() && !g.subnetHeld)
            snapshot.unheld.push_back([&g] {
                AdapterSetting s;
                s.destination = g.subnet;
                s.metric = std::stoul(g.metric);
                s.attributes = {"proto", std::to_string(RTPROT_KERNEL), "scope", std::to_string(RT_SCOPE_LINK), "src",
                                g.local};
                return s;
            }());
    return true;
}

bool AdapterSnapshot::parseRoutesFrom(const std::string &json, const std::string &interfaceName,
                                      const std::string &source, const std::vector<KernelRouteScan::Route> &scanned,
                                      AdapterSnapshot &snapshot)
{
    // As showRoutes prints them, with "dev" and without "prefsrc" (the filter).
    QJsonArray routes;
    if (!parseArray(json, routes) || !AdapterCommands::isDottedIpv4(source))
        return false;
    RouteReading reading{scanned, std::vector<bool>(scanned.size(), false), {}, {}, {}};
    for (const AdapterSetting &a : snapshot.held)
        if (!a.isRoute())
            reading.locals.push_back(a.address.substr(0, a.address.find('/')));
    // Another adapter that holds the address too (its local route to it is
    // listed) keeps it: the kernel then drops no route from it with this
    // adapter's addresses, but those through this adapter.
    const bool heldElsewhere = std::any_of(routes.begin(), routes.end(), [&](const QJsonValue &route) {
        const QJsonObject r = route.toObject();
        return addressRoute(r) && r.value("type").toString() == QString::number(RTN_LOCAL)
               && r.value("dst").toString().toStdString() == source
               && r.value("dev").toString().toStdString() != interfaceName;
    });
    const auto throughAdapter = [&](const QJsonObject &r) {
        const QJsonArray hops = r.value("nexthops").toArray();
        return r.value("nh_info").toObject().value("dev").toString().toStdString() == interfaceName
               || std::any_of(hops.begin(), hops.end(), [&](const QJsonValue &hop) {
                      return hop.toObject().value("dev").toString().toStdString() == interfaceName;
                  });
    };
    for (const QJsonValue route : routes) {
        QJsonObject r = route.toObject();
        const std::string device = r.value("dev").toString().toStdString();
        if (!route.isObject() || (r.contains("dev") && !AdapterCommands::isSafeInterfaceName(device)))
            return false;
        if (device == interfaceName)
            continue; // read with the adapter's own
        // Another adapter's local and broadcast routes are its own address's.
        if (addressRoute(r) || (heldElsewhere && !throughAdapter(r)))
            continue;
        r.insert("prefsrc", QString::fromStdString(source));
        // The kernel drops these with the address too: a route of several
        // next hops, and one of a type that goes through no adapter. Any
        // other route without an adapter would be given back on none.
        unsigned long type = RTN_UNICAST;
        const bool typed = r.contains("type") && numeral(r.value("type"), std::size(kRouteTypes) - 1, type)
                           && type >= RTN_BLACKHOLE && type <= RTN_THROW;
        const bool throughNone = device.empty() && (r.contains("nexthops") || typed);
        if (device.empty() && !throughNone && !r.contains("nhid"))
            return false;
        if (!takeRoute(r, device, throughNone, reading, snapshot))
            return false;
    }
    orderForGivingBack(reading.found);
    snapshot.held.insert(snapshot.held.end(), reading.found.begin(), reading.found.end());
    return true;
}

namespace {

// The routing tables a listing of "ip -N" shows by number, as "ip" shows the
// same listing without -N: by the names the system's table names give them
// (the same dump, route by route; none when the two differ).
void nameTables(CommandRunner &runner, std::vector<std::string> listing, const std::string &numbered, int limitMs,
                std::map<std::string, std::string> &names)
{
    QJsonArray byNumber, byName;
    std::string named;
    const auto numberedTable = [](const QJsonValue &route) {
        const std::string table = route.toObject().value("table").toString().toStdString();
        return !table.empty() && table.find_first_not_of("0123456789") == std::string::npos
               && tableName(uint32_t(std::stoul(table))) == table;
    };
    if (!parseArray(numbered, byNumber) || std::none_of(byNumber.begin(), byNumber.end(), numberedTable))
        return;
    listing.erase(std::find(listing.begin(), listing.end(), "-N"));
    if (runner.captureWithin(listing, limitMs, named) != 0 || !parseArray(named, byName)
        || byName.size() != byNumber.size())
        return;
    for (int i = 0; i < byNumber.size(); ++i)
        if (byName[i].toObject().value("dst") != byNumber[i].toObject().value("dst"))
            return;
    for (int i = 0; i < byNumber.size(); ++i) {
        std::string name;
        if (numberedTable(byNumber[i]) && word(byName[i].toObject().value("table"), name))
            names[byNumber[i].toObject().value("table").toString().toStdString()] = name;
    }
}

} // namespace

bool AdapterSnapshot::read(CommandRunner &runner, const KernelRouteScan::Scan &scan, const std::string &interfaceName,
                           int limitMs, AdapterSnapshot &snapshot)
{
    snapshot = AdapterSnapshot();
    std::string addresses, routes;
    std::vector<KernelRouteScan::Route> scanned;
    bool understood = runner.captureWithin(showAddresses(interfaceName), limitMs, addresses) == 0
                      && runner.captureWithin(showRoutes(interfaceName), limitMs, routes) == 0
                      && scan(interfaceName, scanned) && parseAddresses(addresses, interfaceName, snapshot)
                      && parseRoutes(routes, interfaceName, scanned, snapshot);
    std::vector<std::string> sources, fromSources;
    for (const AdapterSetting &s : snapshot.held)
        if (!s.isRoute())
            sources.push_back(s.address.substr(0, s.address.find('/')));
    for (const std::string &source : sources) {
        std::string fromSource;
        understood = understood && runner.captureWithin(showRoutesFrom(source), limitMs, fromSource) == 0
                     && parseRoutesFrom(fromSource, interfaceName, source, scanned, snapshot);
        fromSources.push_back(fromSource);
    }
    if (!understood) {
        snapshot = AdapterSnapshot();
        return false;
    }
    std::map<std::string, std::string> names;
    nameTables(runner, showRoutes(interfaceName), routes, limitMs, names);
    for (std::size_t i = 0; i < sources.size(); ++i)
        nameTables(runner, showRoutesFrom(sources[i]), fromSources[i], limitMs, names);
    for (auto *settings : {&snapshot.held, &snapshot.kept, &snapshot.unheld})
        for (AdapterSetting &s : *settings)
            if (names.count(s.table))
                s.tableName = names[s.table];
    for (UnrestorableSetting &u : snapshot.unrestorable)
        if (names.count(u.setting.table))
            u.setting.tableName = names[u.setting.table];
    return true;
}
