/*
 * Models a board's registers, identity, link test and UART scanner. Registers are loaded from the
 * store on construction and saved again with each setReg(). A scanner exchange takes two calls:
 * uartSend() builds the reply from the carriage position, and uartReceive() hands it over once.
 * Fault modes silence or distort the reply while the send still returns success.
 */
#include "IoUnit.h"

#include "BoardStore.h"
#include "SimFaults.h"

#include <cmath>
#include <cstring>

namespace tlsim {

namespace {

const unsigned char kMeijiRequest[8] = {0x03, 0x01, 0x12, 0x25, 0x02, 0x00, 0x02, 0x6F};
const unsigned char kFastusRequest[6] = {0x43, 0x02, 0x01, 0xB0, 0xF2, 0x03};

// Modbus CRC-16, worked bit by bit with the reflected polynomial 0xA001; the reply frame carries
// its low byte first.
uint16_t crcModbus(const unsigned char *data, std::size_t n)
{
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

uint64_t fnv1a(const std::string &text)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace

IoUnit::IoUnit(const std::string &address, bool usb, BoardStore &store, SimFaults &faults)
    : m_store(store), m_faults(faults), m_regs(store.loadRegisters())
{
    // The same address gives the same ids in every run. The board id takes bits 0 to 15 of the
    // hash, the head id bits 16 to 31.
    const uint64_t h = fnv1a(address);
    flashIdHigh = uint32_t(h >> 32) | 0x00010000u; // never 0: 0 means "board changed"
    flashIdLow = uint32_t(h);
    mbInfo.nBoardType = 0x0A21;
    const uint8_t mbLogic[4] = {1, 2, 3, 4};
    std::memcpy(mbInfo.logicVersion, mbLogic, 4);
    mbInfo.nBoardId = uint32_t(h & 0xFFFF);
    hbInfo.nHeadType = 261;
    const uint8_t hbLogic[4] = {2, 0, 1, 7};
    std::memcpy(hbInfo.logicVersion, hbLogic, 4);
    hbInfo.nHeadId = uint32_t((h >> 16) & 0xFFFF);
    hbInfo.nHeadBoard = 0x0001;
    commPort = usb ? TL_PORT_USB3 : TL_PORT_GIGE;
}

// Uses find() because operator[] would add an entry for a register that was merely read, and the
// next save would store it.
uint16_t IoUnit::reg(uint32_t address) const
{
    auto it = m_regs.find(address);
    return it == m_regs.end() ? 0 : it->second;
}

void IoUnit::setReg(uint32_t address, uint16_t value)
{
    m_regs[address] = value;
    m_store.saveRegisters(m_regs);
}

void IoUnit::setTestEnabled(double now, bool on)
{
    // Switching on a test that already runs keeps its start time, so the packet count does not
    // restart.
    if (on && !m_testOn)
        m_testStart = now;
    m_testOn = on;
}

void IoUnit::testState(double now, double &speed, int &packets) const
{
    speed = m_testOn ? 380.5 : 0.0;
    // One packet per 10 ms: 250 ms give 25. The small addition keeps a quotient just under a whole
    // number from being cut down by one, and the cap keeps the value within int.
    packets = m_testOn ? int(std::min(2e9, (now - m_testStart) / 10.0 + 1e-9)) : 0;
}

double IoUnit::scannerDistance(double xMm) const
{
    // A gently curved surface under the carriage.
    return scannerBaseMm + 2.0 * std::sin(xMm / 200.0 * 2.0 * M_PI);
}

int IoUnit::uartSend(const unsigned char *data, int length, double xMm)
{
    if (!data || length <= 0 || length > TL_UART_RX_MAX)
        return TL_ERR_PARAMETER;
    lastUartTx.assign(data, data + length);
    m_reply.clear();
    const uint16_t divisor = reg(TL_REG_UART_DIVISOR);
    // Speeds are compared in whole hundreds, because a divisor seldom gives the exact rate: 5208
    // gives 9601, which matches 9600. An unwritten register reads as divisor 0 and matches only
    // when scannerBaud is 0.
    const bool speedMatches = scannerBaud == 0 || (divisor > 0 && std::lround(50e6 / divisor) / 100 == scannerBaud / 100);
    if (m_faults.on("scanner_silent") || !speedMatches)
        return TL_OK; // sent; nobody answers
    const double d = scannerDistance(xMm);
    if (length == 8 && std::memcmp(data, kMeijiRequest, 8) == 0) {
        // Ten-thousandths of a millimetre, high byte first: 35 mm gives 350000, sent as 00 05 57
        // 30.
        const int32_t v = int32_t(std::lround(d * 10000.0));
        unsigned char r[9] = {0x01, 0x03, 0x04, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 0, 0};
        const uint16_t crc = crcModbus(r, 7);
        r[7] = uint8_t(crc & 0xFF);
        r[8] = uint8_t(crc >> 8);
        m_reply.assign(r, r + 9);
    } else if (length == 6 && std::memcmp(data, kFastusRequest, 6) == 0) {
        // Readings are hundredths of a millimetre above 35 mm; below, "F" and an offset of 4108.
        const long v = std::lround(d * 100.0 - 3500.0);
        // For example, 36 mm gives v = 100 and the word 0x0064; 34 mm gives v = -100 and the word
        // 0xFFA8.
        uint16_t word = v >= 0 ? uint16_t(std::min(v, 0x7FFEL)) : uint16_t(0xF000 | ((v + 4108) & 0x0FFF));
        unsigned char r[9] = {0x02, 0x06, uint8_t(word >> 8), uint8_t(word), 0x03, 0, 0, 0, 0};
        m_reply.assign(r, r + 9);
    } else {
        return TL_OK;
    }
    if (m_faults.on("scanner_stray_byte")) {
        // The length stays 9, so the frame is shifted by one and loses its last byte.
        m_reply.insert(m_reply.begin(), 0x00);
        m_reply.resize(9);
    }
    if (m_faults.on("scanner_short_reply"))
        m_reply.resize(4);
    return TL_OK;
}

int IoUnit::uartReceive(unsigned char *buffer, int length)
{
    if (!buffer || length <= 0 || length > TL_UART_RX_MAX)
        return TL_ERR_PARAMETER;
    if (m_reply.empty())
        return TL_ERR_BUSY;
    const std::size_t n = std::min<std::size_t>(std::size_t(length), m_reply.size());
    std::memcpy(buffer, m_reply.data(), n);
    // A reply can be fetched once; bytes beyond the requested length are dropped with it.
    m_reply.clear();
    return TL_OK;
}

} // namespace tlsim
