#pragma once
#include "TrelvoPrinter.h"

// Standby flash spraying switched from the state the board reports at the
// press, never from what the window asked for last: the standby worker and
// the engineering page's spray test switch the board too. The record's
// bFlashEn holds what the board was switched to.
class FlashSwitch
{
public:
    enum class Result {
        Switched,   // the board took the switch
        NoDevice,   // nothing asked
        Unknown,    // the board's state could not be read: nothing switched
        NotStored,  // the record was not read or stored: nothing switched
        Refused,    // the board refused (code): the record put back
        Held,       // the caller holds the board for other work: nothing asked
    };
    struct Outcome
    {
        Result result = Result::NoDevice;
        // Whether the board sprays now; meaningful when known is set.
        bool spraying = false;
        bool known = false;
        // Switched, and the record took it, but the board's copy is not
        // marked older (ConfigRecordEdit::StoredNotKept): the caller says so.
        bool notKept = false;
        // The board's refusal, when Refused.
        int code = 0;
    };

    // windowCopy gets the record as stored (see ConfigRecordEdit).
    static Outcome toggle(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy);
};
