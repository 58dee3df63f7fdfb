#pragma once
#include "TrelvoPrinter.h"

// The six axis toggles that jog keys, jog buttons and remote jog commands
// share: ask the board whether the axis action has stopped, then start it
// (1) when it has and stop it (0) while it runs.
class AxisJog
{
public:
    enum Axis { XLeft, XRight, YFront, YBack, ZUp, ZDown };

    // True when the motor command returned 0. Without a valid handle it logs
    // "device disconnected!" and sends nothing; a failed action query sends
    // nothing either.
    static bool toggle(TLHANDLE handle, Axis axis);
    // The action number the board reports the axis move under (3..8).
    static int actionOf(Axis axis);
};
