#pragma once
#include <string>

namespace tlsim {

class MessageQueues;

// The link between the PC and one board: plugged or not, and the board's
// initialisation after a power-up or a reconnection (kInitMs, status bit 0x1,
// run state 1), with the messages the board sends on the way.
class BoardLink
{
public:
    static constexpr double kInitMs = 1500;

    BoardLink(const std::string &address, MessageQueues &messages);

    // "0.0.0.0" and "P_xxxx V_xxxx" addresses are USB boards, the others network boards.
    bool usb() const { return m_usb; }
    bool plugged() const { return m_plugged; }
    bool initialising(double now) const { return now < m_initEnd; }

    // The first open of the board: it starts initialising.
    void powerUp(double now, int boardNumber);
    void setPlugged(double now, bool plugged);
    void update(double now);

private:
    MessageQueues &m_messages;
    bool m_usb;
    bool m_plugged = true;
    bool m_powered = false;
    double m_initEnd = 0;
};

} // namespace tlsim
