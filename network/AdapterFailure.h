#pragma once
#include "AdapterSetting.h"
#include "UnrestorableSetting.h"

#include <string>
#include <vector>

// Why an adapter change failed, in parts a caller can word in its own
// language; text says it in English (for logs).
struct AdapterFailure
{
    enum class Kind {
        None,
        AdapterName,          // value: the name, no acceptable interface name
        AdapterList,          // the adapters cannot be listed
        UnknownAdapter,       // value: the name of an adapter the system does not have
        Address,              // value: the refused IP address text
        Mask,                 // value: the refused subnet mask text
        Gateway,              // value: the refused gateway text
        GatewayOutsideSubnet, // value: the gateway, address: the new address, subnet: its subnet
        GatewayIsAddress,     // value: the gateway, the new address itself
        GatewayIsNetwork,     // value: the gateway, subnet's network address (address, subnet as above)
        GatewayIsBroadcast,   // value: the gateway, subnet's broadcast address (address, subnet as above)
        AddressHeld,          // value: the other adapter that holds it, address: the new address
        NoDhcpClient,         // program: the DHCP client
        SettingsUnread,       // value: the name of the adapter whose present settings cannot be read
        Unrestorable,         // value: the adapter's name; unrestorable: what it holds that a failed change
                              // could not give back, so that the change is refused before anything changes
        CommandFailed,        // program, exitCode and restore: a command of the change failed
    };
    // After a failed command: what became of the adapter's previous settings,
    // as the adapter read again shows it.
    enum class Restore {
        None,      // nothing to put back: the adapter held no address and no route, and holds nothing new
        Done,      // what the change added was taken away and every previous setting is back as it was (putBack)
        Failed,    // notPutBack, notTakenAway and misplaced say what is not as it was
        Unchecked, // the adapter could not be read again: notPutBack and notTakenAway name what their commands
                   // failed for
    };

    Kind kind = Kind::None;
    std::string value;
    std::string address;
    std::string subnet; // "192.168.50.0/24"
    std::string program;
    int exitCode = 0; // -1: the command did not finish
    Restore restore = Restore::None;
    std::vector<AdapterSetting> putBack;      // what the adapter held, was given back and holds again
    std::vector<AdapterSetting> notPutBack;   // what it held and does not hold as it was
    std::vector<AdapterSetting> notTakenAway; // what it holds that it did not hold before
    // What is back as it was, but in another place among the routes of its
    // key of other adapters (the first of which carries the traffic).
    std::vector<AdapterSetting> misplaced;
    // After a change of the address that succeeded: the addresses it did not
    // keep (but those the new one takes the place of: of its IP, and a
    // static address takes the first's; with DHCP, those the adapter does
    // not hold after the lease), then the routes it could not keep (their
    // gateway or source does not fit the new address).
    std::vector<AdapterSetting> notKept;
    std::vector<UnrestorableSetting> unrestorable;
    std::string text;

    // Records a refusal; false, so that a check can return it.
    bool refuse(Kind why, const std::string &refused, const std::string &english)
    {
        kind = why;
        value = refused;
        text = english;
        return false;
    }
};
