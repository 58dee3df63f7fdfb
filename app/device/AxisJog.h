#pragma once
#include "TrelvoPrinter.h"

// The axis toggles that jog keys, jog buttons, homing buttons and remote
// motor commands share: ask the board whether the axis action has stopped,
// then start it (1) when it has and stop it (0) while it runs.
class AxisJog
{
public:
    enum Axis { XLeft, XRight, YFront, YBack, ZUp, ZDown, XReset, YReset, ZReset, UFront, UBack };

    // True when the motor command returned 0. Without a valid handle it logs
    // "device disconnected!" and sends nothing; a failed action query sends
    // nothing either.
    static bool toggle(TLHANDLE handle, Axis axis);
    // The same, telling how far it got: no device, the action query failed,
    // or the motor command was sent and returned result.
    struct Outcome
    {
        enum Stage { NoDevice, QueryFailed, Sent } stage;
        int result;
    };
    static Outcome toggleOutcome(TLHANDLE handle, Axis axis);
};
