/*
 * Clears two capability bits from the calling thread's effective set on construction and puts the
 * saved set back on destruction, so both must happen on the same thread.
 */
#include "PermissionBits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace trelvo::test {

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool readCaps(__user_cap_data_struct (&data)[2])
{
    // This version of the call fills two 32-bit halves, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool writeCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0}; // 0: this thread
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionBits::PermissionBits()
{
    __user_cap_data_struct data[2] = {};
    if (!readCaps(data) || (data[0].effective & kOverrides) == 0)
        return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    // The permitted set keeps both bits, and that is what lets the destructor raise them again.
    data[0].effective &= ~kOverrides;
    m_lowered = writeCaps(data);
}

PermissionBits::~PermissionBits()
{
    if (!m_lowered)
        return;
    __user_cap_data_struct data[2] = {};
    if (!readCaps(data))
        return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    writeCaps(data);
}

} // namespace trelvo::test
