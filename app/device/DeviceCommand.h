#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <functional>

// The conventions every caller of the device library keeps: results are 0 for
// success; long actions return at once and their end is polled with the
// action-stop query; a motion or cleaning control starts its action when the
// previous one of the same number has finished and stops it while it runs.
class DeviceCommand
{
public:
    // tlIsValid with the flag cleared first; the flag, not the result, counts.
    static bool isValid(TLHANDLE handle);

    // The function-status word; 0 without a handle or when the call fails.
    static unsigned functionStatus(TLHANDLE handle);
    // The print progress of the print-image status while the status word has
    // the printing or paused bit, else 0.
    static double printProgress(TLHANDLE handle);

    // How the board's last print ended (TL_PRINT_END_*, status id 19);
    // TL_PRINT_END_NONE while one runs, or when the call fails.
    static int printEnd(TLHANDLE handle);

    // One query of the action-stop flag: true when the call succeeded and the
    // action has finished (or never ran).
    static bool actionFinished(TLHANDLE handle, int action);

    // The toggle of a control: asks the action-stop query for its action and
    // calls command with true when it has finished, false while it runs.
    // Returns the command's result; *started (when given) tells which it was.
    static int toggle(TLHANDLE handle, int action, const std::function<int(TLHANDLE, bool)> &command,
                      bool *started = nullptr);

    // Polls the action-stop query every intervalMs until the action reports
    // its end. False when the query fails before that, or when limitMs (if
    // above 0) worth of waits have passed without it.
    static bool waitActionStop(TLHANDLE handle, int action, int intervalMs, const DeviceWait::Sleep &sleep,
                               int limitMs = 0);

    // A board flash transfer of region 0: start it with tlSpiFlash (direction
    // TL_FLASH_WRITE or TL_FLASH_READ), then poll action 17 every 10 ms.
    // False when the transfer did not start, the polling failed or the
    // transfer did not end within the flash time limit (it runs on the GUI
    // thread: a board that never reports the end must not hang the program).
    static bool flashTransfer(TLHANDLE handle, int direction, unsigned char *buffer, unsigned address,
                              unsigned length, const DeviceWait::Sleep &sleep);

    // The last flash transfer's progress (status id 21) read back: complete
    // when the call succeeds and the percent is within 0.01 of 100.
    static bool flashProgressComplete(TLHANDLE handle);

    // The time limit of a region-0 transfer; tests shorten it.
    static void setFlashTimeLimitMs(int ms);
    static int flashTimeLimitMs();

    static constexpr int kFlashPollMs = 10;
    // The largest region-0 transfer takes under a second on a healthy board.
    static constexpr int kFlashTimeLimitMs = 30000;
    static constexpr int kStopPollMs = 100;
};
