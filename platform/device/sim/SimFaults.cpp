/*
 * Holds three independent kinds of test intervention: modes that stay on until switched off, and
 * failure codes and hooks that are used up when taken. Mode names are checked against a fixed
 * list, while function names are accepted as given.
 */
#include "SimFaults.h"

namespace tlsim {

namespace {
// set refuses a name missing here, so a new mode must be added to this list before a test can
// switch it on.
const char *const kNames[] = {"open_fails",         "refuse_commands",      "print_stall",
                              "print_finish_short", "flash_refuse_start",   "flash_poll_error",
                              "flash_short_progress", "scanner_silent",     "scanner_stray_byte",
                              "scanner_short_reply", "power_loss",         "print_bit_late",
                              "config_store_refused", "stop_after_end"};
}

bool SimFaults::isKnown(const std::string &name)
{
    for (const char *known : kNames)
        if (name == known)
            return true;
    return false;
}

bool SimFaults::set(const std::string &name, bool on)
{
    if (!isKnown(name))
        return false;
    if (on)
        m_on.insert(name);
    else
        m_on.erase(name);
    return true;
}

// Failures do not queue up: failNext with 11 and then 16 for one function leaves only 16 to take.
int SimFaults::takeFailure(const char *function)
{
    auto it = m_next.find(function);
    if (it == m_next.end())
        return 0;
    int code = it->second;
    m_next.erase(it);
    return code;
}

std::function<void()> SimFaults::takeAfter(const char *function)
{
    auto it = m_after.find(function);
    if (it == m_after.end())
        return {};
    // The entry is gone before the caller runs the hook, so the hook can register a new one for
    // the same function.
    std::function<void()> hook = std::move(it->second);
    m_after.erase(it);
    return hook;
}

void SimFaults::clear()
{
    m_on.clear();
    m_next.clear();
    m_after.clear();
}

} // namespace tlsim
