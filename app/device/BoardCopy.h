#pragma once
#include "TrelvoPrinter.h"

class ISettingsStore;

// The configuration record's copy stored on the board. A save that stores
// the record while the board's copy cannot follow (the board away, its store
// refused) marks that copy outdated in the device settings, so that a
// restart before the board returns keeps the mark; the next connection then
// writes the record to the board instead of taking the board's older copy
// in its place. Any thread (the settings store locks its file).
class BoardCopy
{
public:
    static bool isOutdated(ISettingsStore *settings);
    static void setOutdated(ISettingsStore *settings, bool outdated);
    // Stores the library's current record on the board (tlBackupCfgPara
    // without a file) and marks the board's copy by the result.
    static int storeRecord(TLHANDLE handle, ISettingsStore *settings);
};
