/*
 * Switches an axis movement on or off with a single call. It asks the device whether the axis's
 * action has finished and passes the answer to the motor command, so a finished action sends true
 * and a running one false. A table supplies the action code and command for each axis.
 */
#include "AxisJog.h"

#include "DeviceCommand.h"
#include "XLogger.h"

namespace {

struct Row
{
    AxisJog::Axis axis;
    int action;
    int (*command)(TLHANDLE, bool);
};

constexpr Row kRows[] = {
    {AxisJog::XLeft, TL_ACTION_X_LEFT, &tlXMotorMoveToLeft},
    {AxisJog::XRight, TL_ACTION_X_RIGHT, &tlXMotorMoveToRight},
    {AxisJog::YFront, TL_ACTION_Y_TO_HEAD, &tlYMotorMoveToHead},
    {AxisJog::YBack, TL_ACTION_Y_BACK, &tlYMotorMoveToBack},
    {AxisJog::ZUp, TL_ACTION_Z_UP, &tlZMotorMoveToUp},
    {AxisJog::ZDown, TL_ACTION_Z_DOWN, &tlZMotorMoveToDown},
    {AxisJog::XReset, TL_ACTION_X_MOVE, &tlXMotorReset},
    {AxisJog::YReset, TL_ACTION_Y_RESET, &tlYMotorReset},
    {AxisJog::ZReset, TL_ACTION_Z_RESET, &tlZMotorReset},
    {AxisJog::UFront, TL_ACTION_MZ_UP, &tlMZMotorMoveToUp},
    {AxisJog::UBack, TL_ACTION_MZ_DOWN, &tlMZMotorMoveToDown},
};
// Checks the number of rows only. The order must be kept by hand, because toggleOutcome uses the
// enum value as the index.
static_assert(sizeof kRows / sizeof kRows[0] == AxisJog::UBack + 1, "one row per axis toggle, in enum order");

} // namespace

bool AxisJog::toggle(TLHANDLE handle, Axis axis)
{
    const Outcome outcome = toggleOutcome(handle, axis);
    // The command must have been sent and have returned 0; toggleOutcome tells the failures apart.
    return outcome.stage == Outcome::Sent && outcome.result == 0;
}

AxisJog::Outcome AxisJog::toggleOutcome(TLHANDLE handle, Axis axis)
{
    const Row &row = kRows[axis];
    if (handle == 0 || !DeviceCommand::isValid(handle)) {
        XLOG_ERROR(QStringLiteral("device disconnected!"));
        return {Outcome::NoDevice, 0};
    }
    int finished = 0;
    const int query = tlGetActionStop(handle, row.action, &finished);
    // Without a known state the direction of the toggle is open, so no command is sent.
    if (query != 0)
        return {Outcome::QueryFailed, query};
    const int result = row.command(handle, finished != 0);
    XLOG_INFO(QStringLiteral(" action code:%1").arg(result));
    return {Outcome::Sent, result};
}
