#pragma once
#include "AdapterSetting.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "UnrestorableSetting.h"

#include <string>
#include <vector>

// What an adapter holds before a change, so that a failed change can give it
// back as it was: its IPv4 addresses with their attributes, in the order the
// system lists them (the primary first), then every route of the adapter in
// every table, those straight on the link before those through a gateway
// (which needs them). Routes the kernel makes again by itself when the
// addresses are given back are not noted. Read from the machine-readable
// output of "ip", so that no adapter name is taken for one of its words, and
// from the kernel's route dump what that output leaves out.
class AdapterSnapshot
{
public:
    // The commands that show what the adapter holds.
    static std::vector<std::string> showAddresses(const std::string &interfaceName);
    static std::vector<std::string> showRoutes(const std::string &interfaceName);

    // False when "ip" or the scan fails or shows what is not understood.
    // Otherwise held, and in unrestorable what the adapter holds that could
    // not be given back as it was (a peer address, a route of several next
    // hops through it, a flag or a route attribute "ip" cannot set): then
    // the adapter is not to be changed.
    static bool read(CommandRunner &runner, const KernelRouteScan::Scan &scan, const std::string &interfaceName,
                     int limitMs, std::vector<AdapterSetting> &held, std::vector<UnrestorableSetting> &unrestorable);

    // What showAddresses prints, added to held or to unrestorable; false
    // when any of it is not understood.
    static bool parseAddresses(const std::string &json, const std::string &interfaceName,
                               std::vector<AdapterSetting> &held, std::vector<UnrestorableSetting> &unrestorable);
    // The same for what showRoutes prints and the routes scanned of the
    // kernel, after the addresses in held (by which the routes the kernel
    // makes for them are known).
    static bool parseRoutes(const std::string &json, const std::string &interfaceName,
                            const std::vector<KernelRouteScan::Route> &scanned, std::vector<AdapterSetting> &held,
                            std::vector<UnrestorableSetting> &unrestorable);
};
