/*
 * Tracks one board's link and its initialisation period, and queues messages as they change.
 * powerUp() and a replug both set an end time kInitMs ahead; update() later passes it and reports
 * the board online. The clock comes in as an argument, so an initialisation is not reported as
 * finished until update() is called with a late enough time.
 */
#include "BoardLink.h"

#include "MessageQueues.h"
#include "TlBoardRecords.h"

namespace tlsim {

BoardLink::BoardLink(const std::string &address, MessageQueues &messages)
    : m_messages(messages), m_usb(address == "0.0.0.0" || address.rfind("P_", 0) == 0)
{
}

void BoardLink::powerUp(double now, int boardNumber)
{
    if (m_powered)
        return;
    m_powered = true;
    m_initEnd = now + kInitMs;
    m_messages.pushMessage("Open_2", "Create " + std::to_string(boardNumber) + " board connection",
                           TL_TRY_KIND_INFO, false);
    m_messages.pushMessage("initialization", "Wait for the board initialization to complete",
                           TL_TRY_KIND_INFO, false);
}

void BoardLink::setPlugged(double now, bool plugged)
{
    if (plugged == m_plugged)
        return;
    m_plugged = plugged;
    if (!plugged)
        return;
    m_initEnd = now + kInitMs;
    m_messages.pushMessage("initialization",
                           m_usb ? "USB communication lost and reconnected"
                                 : "The Gigabit network board card is powered off and reconnected",
                           TL_TRY_KIND_WARNING, false);
}

void BoardLink::update(double now)
{
    // Zero means that no initialisation is pending; clearing it makes the success message go out
    // once per start.
    if (m_powered && m_initEnd > 0 && now >= m_initEnd) {
        m_initEnd = 0;
        m_messages.pushMessage("initialization", m_usb ? "Connection succeeded" : "Online successfully",
                               TL_TRY_KIND_INFO, false);
    }
}

} // namespace tlsim
