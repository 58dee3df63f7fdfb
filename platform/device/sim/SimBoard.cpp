/*
 * Joins the units of one board: a call goes to the unit concerned, and an answer that depends on
 * several units is put together here. The caller supplies the time and the configuration, and
 * update brings the units up to that time. The status word, the axis switches and the spray bit
 * are worked out from the units at each read.
 */
#include "SimBoard.h"

namespace tlsim {

// Members are built in the order of their declaration, so store and link must stay declared before
// flash and io, which take them here.
SimBoard::SimBoard(const std::string &address, const std::string &folder, MessageQueues &messages,
                   SimFaults &faults)
    : store(folder), link(address, messages), motion(messages), flash(store, faults), print(messages, faults),
      maintenance(messages), io(address, link.usb(), store, faults), m_address(address)
{
}

void SimBoard::setPlugged(double now, bool plugged)
{
    if (!plugged)
        motion.stopAll(now);
    link.setPlugged(now, plugged);
}

void SimBoard::update(double now, const TL_PRINTER_CONFIG &cfg)
{
    link.update(now);
    motion.update(now, cfg);
    flash.update(now);
    print.update(now);
    maintenance.update(now);
}

uint32_t SimBoard::statusWord(double now) const
{
    uint32_t word = motion.statusBits() | maintenance.statusBits() | print.statusBits();
    if (initialising(now))
        word |= 0x1;
    return word;
}

void SimBoard::inputs(double now, const TL_PRINTER_CONFIG &cfg, unsigned char out[TL_IO_STATE_BYTES]) const
{
    for (int i = 0; i < TL_IO_STATE_BYTES; ++i)
        out[i] = io.mbInputs[i];
    // Axis k owns bytes 2k and 2k+1, so Y uses 2 and 3. A switch only sets its byte to 1; away
    // from it, the value in mbInputs stays.
    const int axes[3] = {TL_MOTOR_X, TL_MOTOR_Y, TL_MOTOR_Z};
    for (int k = 0; k < 3; ++k) {
        const double pos = motion.position(now, axes[k]);
        if (pos <= 0)
            out[2 * k] = 1; // origin switch
        if (pos >= motion.limitOf(axes[k], cfg))
            out[2 * k + 1] = 1; // end switch
    }
}

uint16_t SimBoard::readRegister(uint32_t address) const
{
    uint16_t v = io.reg(address);
    // Bit 0 comes from the maintenance unit, not from the stored value: a stored 5 reads as 4
    // while nothing sprays.
    if (address == TL_REG_FLASH_CTRL)
        v = uint16_t((v & ~1u) | (maintenance.spraying() ? 1u : 0u));
    return v;
}

void SimBoard::writeRegister(uint32_t address, uint16_t value)
{
    // Only a change of bit 0 reaches the maintenance unit, so rewriting the same value leaves a
    // running spray alone.
    if (address == TL_REG_FLASH_CTRL && bool(value & 1) != maintenance.spraying())
        maintenance.setSpraying(value & 1, maintenance.sprayFrequency());
    io.setReg(address, value);
}

} // namespace tlsim
