/*
 * Builds adapter records and settings in one expression each, so a test can list its input and
 * expected values inline. The builders fill a fresh object and return it by value, sharing no
 * state. Settings can then be reduced to their text for comparison, while the printers make gtest
 * failure messages readable.
 */
#pragma once
// Records and settings the adapter tests write down as data.
#include "AdapterSetting.h"
#include "MacAdapterInfo.h"
#include "UnrestorableSetting.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

inline MacAdapterInfo record(const char *name, const char *ip, const char *mask, const char *gw, uint32_t dhcp = 0)
{
    // The braces zero the whole record. Each strncpy below stops one byte short of its array, so
    // the last byte stays zero and overlong text is cut but still terminated. The pointers must
    // not be null; pass "" for an empty field.
    MacAdapterInfo r{};
    std::strncpy(r.szAdapterName, name, sizeof r.szAdapterName - 1);
    std::strncpy(r.szIpAddress, ip, sizeof r.szIpAddress - 1);
    std::strncpy(r.szSubnetMask, mask, sizeof r.szSubnetMask - 1);
    std::strncpy(r.szGateway, gw, sizeof r.szGateway - 1);
    r.dwDhcpEnabled = dhcp;
    return r;
}

inline AdapterSetting address(const std::string &prefixed, std::vector<std::string> attributes,
                              unsigned long valid = AdapterSetting::kForever,
                              unsigned long preferred = AdapterSetting::kForever)
{
    AdapterSetting s;
    s.address = prefixed;
    s.attributes = std::move(attributes);
    s.validLifetime = valid;
    s.preferredLifetime = preferred;
    return s;
}

// Takes no lifetimes, so those keep the values a new AdapterSetting starts with.
inline AdapterSetting route(const std::string &destination, const std::string &gateway, unsigned long metric,
                            const std::string &table, std::vector<std::string> attributes)
{
    AdapterSetting s;
    s.destination = destination;
    s.gateway = gateway;
    s.metric = metric;
    s.table = table;
    s.attributes = std::move(attributes);
    return s;
}

inline UnrestorableSetting unrestorable(UnrestorableSetting::What what, AdapterSetting setting,
                                        const std::string &detail = std::string())
{
    UnrestorableSetting u;
    u.what = what;
    u.setting = std::move(setting);
    u.detail = detail;
    return u;
}

// Each setting's text, in order.
inline std::vector<std::string> texts(const std::vector<AdapterSetting> &settings)
{
    std::vector<std::string> out;
    for (const AdapterSetting &s : settings)
        out.push_back(s.text());
    return out;
}

// gtest prints a setting by its text and the words it is given back with.
inline void PrintTo(const AdapterSetting &setting, std::ostream *out)
{
    *out << setting.text();
    for (const std::string &word : setting.attributes)
        *out << ' ' << word;
    // Lifetimes are printed just for settings that aren't routes, as route() never sets them.
    if (!setting.isRoute())
        *out << " valid " << setting.validLifetime << " preferred " << setting.preferredLifetime;
}

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// UnrestorableSetting.
inline void PrintTo(const UnrestorableSetting &setting, std::ostream *out)
{
    *out << setting.text();
}
