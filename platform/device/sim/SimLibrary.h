#pragma once
#include "ConfigStore.h"
#include "MessageQueues.h"
#include "SimBoard.h"
#include "SimClock.h"
#include "SimFaults.h"
#include "TlBoardRecords.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tlsim {

// The process-wide state of the library: the clock, the fault modes, the
// queues, the current configuration, the boards this process has reached and
// the handles given out. One lock guards all of it; every exported call runs
// under it, so the library may be called from any number of threads.
//
// Program folder (the default parameter file, wave sets, relative task paths,
// the print note "System/LPI.ini"): $TRELVO_PROGRAM_DIR when set, else the
// folder of the library itself.
// State folder: $TRELVO_BOARD_DIR when set, else "BoardSim" in the program
// folder. It holds "current_config.bin" and one sub-folder "board_<address>"
// per board.
class SimLibrary
{
public:
    static SimLibrary &instance();

    std::mutex &mutex() { return m_mutex; }

    // All of the following expect the lock to be held.
    SimClock clock;
    SimFaults faults;
    MessageQueues queues;

    double now() const { return clock.nowMs(); }
    const TL_PRINTER_CONFIG &config();
    bool saveConfig(const TL_PRINTER_CONFIG &cfg);

    // Handles: 0 and handles not (or no longer) given out resolve to no board.
    SimBoard *boardFor(TLHANDLE h);
    bool knownHandle(TLHANDLE h) const { return h != 0 && m_handles.count(h) != 0; }
    // Opens (powers up) the board at the address and gives out a new handle.
    TLHANDLE open(const std::string &address);
    bool close(TLHANDLE h);
    void closeAll();
    // Boards of this process in order, the main board first.
    std::vector<std::pair<TLHANDLE, std::string>> devices() const;
    SimBoard *mainBoard();
    TLHANDLE mainHandle() const { return m_mainHandle; }
    void setMainHandle(TLHANDLE h) { m_mainHandle = h; }

    // The board at an address, created (from its folder) when first used; nullptr
    // for an address that is not a board address.
    SimBoard *board(const std::string &address);
    static bool validAddress(const std::string &address);
    bool present(const std::string &address) const { return m_unplugged.count(address) == 0; }
    void setPlugged(const std::string &address, bool plugged);

    void updateAll();
    void log(const std::string &command);
    const std::deque<std::string> &commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }

    std::string stateDir() const { return m_stateDir; }
    void setStateDir(const std::string &dir);
    std::string programDir() const { return m_programDir; }
    void setProgramDir(const std::string &dir);
    // The program's default parameter file, which seeds the current
    // configuration at the first start.
    std::string defaultConfigFile() const;

    // Drops everything held in memory, as a new process would start: boards,
    // handles, queues, faults, commands; the clock runs again at speed 1.
    void reset();

    // The values a test may set or read with tlsimSetValue / tlsimGetValue.
    bool setValue(SimBoard &b, const std::string &name, double value);
    bool getValue(SimBoard &b, const std::string &name, double &value);

private:
    SimLibrary();
    std::string boardFolder(const std::string &address) const;

    std::mutex m_mutex;
    std::string m_stateDir;
    std::string m_programDir;
    std::unique_ptr<ConfigStore> m_config;
    std::map<std::string, std::unique_ptr<SimBoard>> m_boards;
    std::map<TLHANDLE, std::string> m_handles;
    std::vector<TLHANDLE> m_order;
    std::map<std::string, bool> m_unplugged;
    TLHANDLE m_nextHandle = 0;
    TLHANDLE m_mainHandle = 0;
    std::deque<std::string> m_commands;
    static constexpr std::size_t kMaxCommands = 10000;
};

} // namespace tlsim
