#pragma once
#include "BoardLink.h"
#include "BoardStore.h"
#include "FlashUnit.h"
#include "IoUnit.h"
#include "MaintenanceUnit.h"
#include "MotionUnit.h"
#include "PrintEngine.h"

#include <string>

namespace tlsim {

class MessageQueues;
class SimFaults;

// One simulated control board, reached at its address ("0.0.0.0" or a
// "P_xxxx V_xxxx" text for USB, else an IPv4 address). It is made of the
// parts of the real board, each a class of its own, and keeps its lasting
// state in its own folder.
class SimBoard
{
public:
    SimBoard(const std::string &address, const std::string &folder, MessageQueues &messages,
             SimFaults &faults);

    const std::string &address() const { return m_address; }

    void update(double now, const TL_PRINTER_CONFIG &cfg);

    bool plugged() const { return link.plugged(); }
    // A lost link also loses the drive commands.
    void setPlugged(double now, bool plugged);
    bool initialising(double now) const { return link.initialising(now); }

    uint32_t statusWord(double now) const;
    // True while something of the print family runs and is not paused.
    bool printBusy() const { return print.printingActive(); }
    // Main-board input bytes with the axis switches of the motors.
    void inputs(double now, const TL_PRINTER_CONFIG &cfg, unsigned char out[TL_IO_STATE_BYTES]) const;
    uint16_t readRegister(uint32_t address) const;
    void writeRegister(uint32_t address, uint16_t value);

    BoardStore store;
    BoardLink link;
    MotionUnit motion;
    FlashUnit flash;
    PrintEngine print;
    MaintenanceUnit maintenance;
    IoUnit io;

private:
    std::string m_address;
};

} // namespace tlsim
