#pragma once
#include "AdapterFailure.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "MacAdapterInfo.h"

#include <chrono>
#include <functional>
#include <string>

// One change of an adapter to the settings of its record, through a command
// runner: what the adapter holds is read before the first command, and when
// a command fails, what the change added is taken away and everything the
// adapter held is given back as it was; read again, the adapter tells what
// failure names as back and what as not.
class AdapterChange
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long one address command, and the DHCP client's wait for a lease,
    // may take before it is ended and counts as failed.
    static constexpr int kCommandLimitMs = 15000;
    static constexpr int kDhcpLimitMs = 70000;

    // clock measures how long the change took, by which a lease's lifetimes
    // are shorter when they are given back; scan reads the routes through
    // the adapter that "ip" does not show whole (empty: the kernel's).
    explicit AdapterChange(CommandRunner &runner, Clock clock = std::chrono::steady_clock::now,
                           KernelRouteScan::Scan scan = {});

    // False when the record is refused before anything changes (failure's
    // kind says why: a field, a DHCP client that is not installed, settings
    // that cannot be read, or that a failure could not give back, an address
    // another adapter holds), or when a command failed (CommandFailed).
    bool apply(const MacAdapterInfo &record, const std::string &interfaceName, AdapterFailure &failure);

private:
    CommandRunner &m_runner;
    Clock m_clock;
    KernelRouteScan::Scan m_scan;
};
