#pragma once
#include <string>

// One IPv4 setting an adapter holds: an address with its prefix, or a
// default route with its metric.
struct AdapterSetting
{
    std::string address;      // "10.1.0.5/24"; empty for a default route
    std::string gateway;      // a default route's gateway; empty: a route straight on the link
    unsigned long metric = 0; // a default route's metric

    bool isRoute() const { return address.empty(); }
    bool operator==(const AdapterSetting &other) const
    {
        return address == other.address && gateway == other.gateway && metric == other.metric;
    }
    // In English (for logs): "10.1.0.5/24", "the default route via 10.1.0.1 (metric 100)".
    std::string text() const
    {
        if (!isRoute())
            return address;
        const std::string metricText = "(metric " + std::to_string(metric) + ")";
        return gateway.empty() ? "the default route on the link " + metricText
                               : "the default route via " + gateway + " " + metricText;
    }
};
