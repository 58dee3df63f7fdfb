#pragma once
#include "AdapterSetting.h"

#include <string>

// Something an adapter holds that a failed change could not give back as it
// was, in parts a caller can word in its own language; text says it in
// English (for logs).
struct UnrestorableSetting
{
    enum class What {
        PeerAddress,    // setting.address: the local address ("10.0.0.1"); detail: the peer ("10.0.0.2/32")
        AnycastAddress, // setting.address; detail: its anycast address
        AddressFlag,    // setting.address; detail: a flag "ip" cannot set
        AddressKey,     // setting.address; detail: something "ip" shows of it that is not known here
        MultipathRoute, // setting: the route's destination and table; a route of several next hops, every one
                        // through the adapter, that the kernel drops with the adapter's addresses
        RouteType,      // setting: the route; detail: its type ("local")
        RouteFlag,      // setting: the route; detail: a flag "ip" cannot set
        RouteKey,       // setting: the route; detail: something "ip" shows of it that is not known here
        LockedMetric,   // setting: the route; detail: a metric locked that "ip" cannot lock
        UnlockedMetric, // setting: the route; detail: a metric not locked that "ip" always locks
    };

    What what = What::AddressKey;
    AdapterSetting setting;
    std::string detail;

    bool operator==(const UnrestorableSetting &other) const
    {
        return what == other.what && setting == other.setting && detail == other.detail;
    }
    // "the peer address 10.0.0.1 peer 10.0.0.2/32", "the multipath route to
    // 10.8.0.0/16", "the route to 10.9.0.0/16 via 10.1.0.254 (metric 0) with
    // the flag offload"
    std::string text() const
    {
        const std::string route = setting.text();
        switch (what) {
        case What::PeerAddress:
            return "the peer address " + setting.address + " peer " + detail;
        case What::AnycastAddress:
            return "the address " + setting.address + " with the anycast address " + detail;
        case What::AddressFlag:
            return "the address " + setting.address + " with the flag " + detail;
        case What::AddressKey:
            return "the address " + setting.address + " with the setting " + detail;
        case What::MultipathRoute: {
            AdapterSetting multipath = setting;
            multipath.multipath = true;
            return multipath.text();
        }
        case What::RouteType:
            return route + " of type " + detail;
        case What::RouteFlag:
            return route + " with the flag " + detail;
        case What::RouteKey:
            return route + " with the setting " + detail;
        case What::LockedMetric:
            return route + " with its metric " + detail + " locked";
        case What::UnlockedMetric:
            return route + " with its metric " + detail + " unlocked";
        }
        return route;
    }
};
