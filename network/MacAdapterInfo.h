#pragma once
#include <cstddef>
#include <cstdint>

// One network adapter, 976 bytes; texts zero-terminated, 8-bit.
typedef struct _MacAdapterInfo
{
    char szDescription[260];
    char szAdapterName[260];  // the system's name of the adapter (the interface name here)
    char szMacAddress[260];   // "%02X-%02X-%02X-%02X-%02X-%02X"
    char szIpAddress[64];     // first IPv4 address, dotted decimal
    char szSubnetMask[64];
    char szGateway[64];
    uint32_t dwDhcpEnabled;   // non-zero: address from DHCP
} MacAdapterInfo;
static_assert(sizeof(MacAdapterInfo) == 976, "MacAdapterInfo is 976 bytes");
static_assert(offsetof(MacAdapterInfo, szAdapterName) == 260 && offsetof(MacAdapterInfo, szMacAddress) == 520
                  && offsetof(MacAdapterInfo, szIpAddress) == 780 && offsetof(MacAdapterInfo, szSubnetMask) == 844
                  && offsetof(MacAdapterInfo, szGateway) == 908 && offsetof(MacAdapterInfo, dwDhcpEnabled) == 972,
              "MacAdapterInfo offsets");
