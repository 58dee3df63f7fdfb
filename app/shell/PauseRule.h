#pragma once
#include <QString>

// Whether pause or continue goes to the device, by its function status
// word (0x80000 printing, 0x200000 paused).
class PauseRule
{
public:
    enum class Action { Pause, Continue, None };

    // The pause button: continue a paused print, pause anything else.
    static Action forButton(unsigned status);
    // A remote "PAUSE" pauses only a print that runs; "CONTINUE" continues
    // only a paused one; any other text does nothing.
    static Action forRequest(const QString &command, unsigned status);
};
