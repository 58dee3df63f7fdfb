#include "AdapterSnapshot.h"

#include "AdapterCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The flags of an address that "ip address replace" sets again by name.
const QStringList kAddressFlags = {"noprefixroute", "autojoin", "home", "mngtmpaddr", "nodad"};
// Flags the kernel gives an address of itself: "secondary" by the order the
// addresses are given back in, "dynamic" and "deprecated" by its lifetimes.
const QStringList kDerivedAddressFlags = {"secondary", "dynamic", "deprecated"};
const QStringList kAddressKeys = {"family", "local", "prefixlen", "broadcast", "scope", "label",
                                  "metric", "valid_life_time", "preferred_life_time"};
const QStringList kRouteKeys = {"type", "dst", "gateway", "dev", "table", "protocol", "scope", "prefsrc", "metric",
                                "flags"};
// Route flags the kernel sets of itself while the link or the gateway is down.
const QStringList kDerivedRouteFlags = {"linkdown", "dead"};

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
// table), safe as one argument.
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

bool label(const QJsonValue &value, std::string &out)
{
    out = value.toString().toStdString();
    return AdapterCommands::isSafeInterfaceName(out);
}

bool number(const QJsonValue &value, std::string &out)
{
    unsigned long n = 0;
    if (!count(value, AdapterSetting::kForever, n))
        return false;
    out = std::to_string(n);
    return true;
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
const Field kRouteFields[] = {{"protocol", "proto", word}, {"scope", "scope", word}, {"prefsrc", "src", dotted}};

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

bool takeAddress(const QJsonObject &a, AdapterSetting &s)
{
    if (!onlyKeys(a, kAddressKeys, kAddressFlags + kDerivedAddressFlags) || a.value("family").toString() != "inet")
        return false;
    std::string local;
    unsigned long prefix = 0;
    if (!dotted(a.value("local"), local) || !count(a.value("prefixlen"), 32, prefix)
        || !takeFields(a, kAddressFields, s.attributes))
        return false;
    s.address = local + "/" + std::to_string(prefix);
    for (const QString &flag : kAddressFlags)
        if (a.contains(flag))
            s.attributes.push_back(flag.toStdString());
    return (!a.contains("valid_life_time")
            || count(a.value("valid_life_time"), AdapterSetting::kForever, s.validLifetime))
           && (!a.contains("preferred_life_time")
               || count(a.value("preferred_life_time"), AdapterSetting::kForever, s.preferredLifetime));
}

bool takeRoute(const QJsonObject &r, AdapterSetting &s)
{
    if (!onlyKeys(r, kRouteKeys) || (r.contains("type") && r.value("type").toString() != "unicast"))
        return false;
    if (!destination(r.value("dst"), s.destination) || (r.contains("gateway") && !dotted(r.value("gateway"), s.gateway))
        || (r.contains("table") && !word(r.value("table"), s.table)) || !takeFields(r, kRouteFields, s.attributes)
        || (r.contains("metric") && !count(r.value("metric"), AdapterSetting::kForever, s.metric))
        || (r.contains("flags") && !r.value("flags").isArray()))
        return false;
    for (const QJsonValue flag : r.value("flags").toArray()) {
        if (flag.toString() == "onlink")
            s.attributes.push_back("onlink");
        else if (!kDerivedRouteFlags.contains(flag.toString()))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> AdapterSnapshot::showAddresses(const std::string &interfaceName)
{
    return {"ip", "-4", "-json", "address", "show", "dev", interfaceName};
}

std::vector<std::string> AdapterSnapshot::showRoutes()
{
    // Every table, and not only the routes "ip" would list for the adapter:
    // it leaves out those of several next hops, which may pass through it.
    return {"ip", "-4", "-json", "-details", "route", "show", "table", "all"};
}

bool AdapterSnapshot::parseAddresses(const std::string &json, const std::string &interfaceName,
                                     std::vector<AdapterSetting> &held)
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
        for (const QJsonValue address : object.value("addr_info").toArray()) {
            AdapterSetting s;
            if (!address.isObject() || !takeAddress(address.toObject(), s))
                return false;
            held.push_back(s);
        }
    }
    return true;
}

bool AdapterSnapshot::parseRoutes(const std::string &json, const std::string &interfaceName,
                                  std::vector<AdapterSetting> &held)
{
    // [{"type":"unicast","dst":"default","gateway":"10.1.0.1","dev":"eth0","table":"main","protocol":"dhcp",...}]
    QJsonArray routes;
    if (!parseArray(json, routes))
        return false;
    const QString name = QString::fromStdString(interfaceName);
    std::vector<AdapterSetting> found;
    for (const QJsonValue route : routes) {
        const QJsonObject r = route.toObject();
        if (!route.isObject())
            return false;
        for (const QJsonValue hop : r.value("nexthops").toArray())
            if (hop.toObject().value("dev").toString() == name)
                return false;
        if (r.value("dev").toString() != name || r.value("protocol").toString() == "kernel")
            continue;
        AdapterSetting s;
        if (!takeRoute(r, s))
            return false;
        found.push_back(s);
    }
    std::stable_partition(found.begin(), found.end(), [](const AdapterSetting &s) { return s.gateway.empty(); });
    held.insert(held.end(), found.begin(), found.end());
    return true;
}

bool AdapterSnapshot::read(CommandRunner &runner, const std::string &interfaceName, int limitMs,
                           std::vector<AdapterSetting> &held)
{
    held.clear();
    std::string addresses, routes;
    const bool understood = runner.captureWithin(showAddresses(interfaceName), limitMs, addresses) == 0
                            && runner.captureWithin(showRoutes(), limitMs, routes) == 0
                            && parseAddresses(addresses, interfaceName, held)
                            && parseRoutes(routes, interfaceName, held);
    if (!understood)
        held.clear();
    return understood;
}
