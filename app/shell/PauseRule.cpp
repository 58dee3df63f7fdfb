/*
 * Picks pause, continue or nothing from two bits of the status word; sending it is left to the
 * caller.
 */
#include "PauseRule.h"

#include "TrelvoPrinter.h"

namespace {

bool paused(unsigned status)
{
    // Both bits must be set: 0x280000 counts as paused, 0x200000 alone does not.
    return (status & (TL_FS_PRINTING | TL_FS_PAUSED)) == (TL_FS_PRINTING | TL_FS_PAUSED);
}

} // namespace

PauseRule::Action PauseRule::forButton(unsigned status)
{
    return paused(status) ? Action::Continue : Action::Pause;
}

PauseRule::Action PauseRule::forRequest(const QString &command, unsigned status)
{
    if (command == QLatin1String("PAUSE"))
        return (status & TL_FS_PRINTING) && !(status & TL_FS_PAUSED) ? Action::Pause : Action::None;
    if (command == QLatin1String("CONTINUE"))
        return paused(status) ? Action::Continue : Action::None;
    return Action::None;
}
