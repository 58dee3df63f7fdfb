#include "PrintStartOutcome.h"

#include <iterator>

namespace {

// Indexed by the reason; the peers' words stay English.
const char *const kPeerMessages[] = {
    "Print start.",
    "Device not connected!",
    "Invalid parameter!",
    "Task not found!",
    "Device is busy!",
    "Task not found!",
    "The task read error!",
    "The board refused the print task (code %1).",
};
static_assert(std::size(kPeerMessages) == PrintStartOutcome::BoardRefused + 1, "one answer per reason");

} // namespace

QString PrintStartOutcome::peerMessage() const
{
    const QString text = QString::fromLatin1(kPeerMessages[m_reason]);
    return m_reason == BoardRefused ? text.arg(m_code) : text;
}
