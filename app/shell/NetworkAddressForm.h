#pragma once
#include "MacAdapterInfo.h"

#include <QString>

// The engineer page's network fields checked and put into an adapter
// record: dotted IPv4 texts only (each at most 63 bytes), so that nothing
// else reaches the adapter commands.
class NetworkAddressForm
{
public:
    struct Fields
    {
        bool dhcp = false;
        QString address;
        QString mask;
        QString gateway;
    };
    enum class Field { None, Address, Mask, Gateway };

    // Fills the record's DHCP flag, address, gateway and mask. With DHCP the
    // address fields are not needed: texts that are no address go as empty.
    // Without it the address and a contiguous mask are required and the
    // gateway may be empty; the first field that fails is returned and the
    // record is left as it was.
    static Field fill(MacAdapterInfo &record, const Fields &fields);
    // The fields as the record's settings fill them.
    static Fields shown(const MacAdapterInfo &record);
    static bool isAddress(const QString &text);
};
