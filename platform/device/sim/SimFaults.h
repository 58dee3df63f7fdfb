#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

namespace tlsim {

// Named fault modes that a test switches on, and one-shot failures of a named
// call. The names a test may use:
//   "open_fails"           tlOpenAll and tlOpen fail with 11 (no board answers)
//   "refuse_commands"      every command that starts something returns 16
//   "print_stall"          a running print stops advancing but still reports printing
//   "print_finish_short"   prints end at 97.5 % instead of 100 %
//   "flash_refuse_start"   tlSpiFlash returns 16
//   "flash_poll_error"     tlGetActionStop(17) and tlGetActionStatus(21) return 11
//                          while a transfer runs
//   "flash_short_progress" transfers end at 99 % and write nothing
//   "scanner_silent"       the distance scanner on the board UART never answers
//   "scanner_stray_byte"   scanner replies come with one leading stray byte
//   "scanner_short_reply"  scanner replies are cut after their fourth byte
//   "power_loss"           a file print stops dead at half its rows
//   "print_bit_late"       a sent task shows no print bit in the status word for
//                          its first PrintEngine::kLateBitMs of board time
//   "config_store_refused" tlSaveCfgPara returns 16 and the record stays as it was
//   "stop_after_end"       a print stop reaches the board only after the running print
//                          has printed its last row (a stop sent in its last moment;
//                          with "print_finish_short", where such a board ends it)
class SimFaults
{
public:
    static bool isKnown(const std::string &name);

    bool set(const std::string &name, bool on);
    bool on(const char *name) const { return m_on.count(name) != 0; }

    // The next call of the named function returns code without doing anything.
    void failNext(const std::string &function, int code) { m_next[function] = code; }
    // Takes a pending one-shot failure of function; 0 when there is none.
    int takeFailure(const char *function);

    // What happens right after the next command of the named function has
    // returned (another thread's work between that call and its caller's next step).
    void afterNext(const std::string &function, std::function<void()> hook) { m_after[function] = std::move(hook); }
    // Takes it; empty when there is none.
    std::function<void()> takeAfter(const char *function);

    void clear();

private:
    std::set<std::string> m_on;
    std::map<std::string, int> m_next;
    std::map<std::string, std::function<void()>> m_after;
};

} // namespace tlsim
