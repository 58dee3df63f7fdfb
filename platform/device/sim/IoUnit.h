#pragma once
#include "TlBoardRecords.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tlsim {

class BoardStore;
class SimFaults;

// Registers, inputs and outputs, sensors and identity of one board:
// - a sparse file of 16-bit registers that keeps what is written (persisted);
//   a 32-bit access at A is A (low half) and A + 1 (high half);
// - main-board and head-board input bytes, the 24 V outputs 1..16, the 42 V
//   supply, head temperature codes, the LED error number, the link speed test;
// - board and head-board information and the flash id (stable per address);
// - the board UART with the distance scanner on it (Modbus "MEIJI" or fixed
//   "FASTUS" frames), answering when register 275 matches the scanner's speed.
class IoUnit
{
public:
    IoUnit(const std::string &address, bool usb, BoardStore &store, SimFaults &faults);

    static bool validRegister(uint32_t address) { return address < 0xFFFF; }
    uint16_t reg(uint32_t address) const;
    void setReg(uint32_t address, uint16_t value);

    std::array<uint8_t, TL_IO_STATE_BYTES> mbInputs{};
    std::array<uint8_t, TL_IO_STATE_BYTES> hbInputs{};
    uint32_t outputs24v = 0;
    bool supply42vOk = true;
    uint16_t ledError = 0;
    std::map<int, uint16_t> temperatureOverride;
    TL_MB_INFOR mbInfo{};
    TL_HB_INFOR hbInfo{};
    uint32_t flashIdHigh = 0;
    uint32_t flashIdLow = 0;
    uint8_t commPort = 0;
    float waveVoltage = 0;
    double xCodeGear = 0;

    // Link speed test.
    void setTestEnabled(double now, bool on);
    void testState(double now, double &speed, int &packets) const;

    // Scanner on the board UART. xMm is the carriage position at the request.
    int uartSend(const unsigned char *data, int length, double xMm);
    int uartReceive(unsigned char *buffer, int length);
    double scannerBaseMm = 35.0;
    int scannerBaud = 9600; // 0 = answers at any speed
    std::vector<unsigned char> lastUartTx;

private:
    double scannerDistance(double xMm) const;

    BoardStore &m_store;
    SimFaults &m_faults;
    std::map<uint32_t, uint16_t> m_regs;
    bool m_testOn = false;
    double m_testStart = 0;
    std::vector<unsigned char> m_reply;
};

} // namespace tlsim
