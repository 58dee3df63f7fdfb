#pragma once
#include "TrelvoPrinter.h"

#include <functional>

// Every change of the device configuration record from the main window goes
// one way: read the stored record fresh, let the caller change (and check) it,
// store it, and only then take it as the window's copy. A failed read stores
// nothing, since a zero-filled record would replace the device's
// configuration; a refused change stores nothing; a failed store leaves the
// window's copy as it was. Failures are logged with what was being changed.
// A store is told to the windows (ConfigRecordNotice). With the configuration
// kept on the board, a store that changed the record marks the board's copy
// outdated (BoardCopy), so that the next connection does not take it back.
class ConfigRecordEdit
{
public:
    enum Result {
        Stored,      // read, changed, stored, copied
        ReadFailed,  // tlReadCfgPara failed: nothing stored or copied
        Refused,     // the change said no: nothing stored or copied
        StoreFailed, // tlSaveCfgPara failed: the copy keeps its old value
        // Stored and copied, but the board's older copy, which the next
        // connection takes, could not be marked outdated: the change does
        // not survive that connection.
        StoredNotKept,
    };
    // Whether the record took the change (Stored or StoredNotKept).
    static bool tookRecord(Result result) { return result == Stored || result == StoredNotKept; }

    // Returns false to refuse the change (an invalid value, for example).
    using Change = std::function<bool(TL_PRINTER_CONFIG &record)>;

    // what names the change in the log ("X margin", "ink switches", ...).
    static Result apply(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy, const Change &change, const char *what);

    // Reads the stored record into *out only when the read succeeds; out
    // keeps its old value otherwise. Logs a failure with what.
    static bool read(TLHANDLE handle, TL_PRINTER_CONFIG *out, const char *what);
};
