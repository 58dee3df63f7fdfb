#pragma once
#include "TrelvoPrinter.h"

#include <QString>

#include <mutex>

class IAppCenterConfig;
class ISettingsStore;

// The configuration record's copy stored on the board. A save that stores
// the record while the board's copy cannot follow (the board away, its store
// refused, a store of the "Board" load mode that the board's copy does not
// take) marks that copy outdated in the device settings, so that a restart
// before the board returns keeps the mark; the next connection then writes
// the record to the board instead of taking the board's older copy in its
// place. A whole parameter file stored on the board in the "Board" load mode
// becomes the record at once, so that the record and the board's copy never
// hold different files and a later mark writes the record of that file.
// Another program (the parameter tool) may store a parameter file on the
// board meanwhile: in the "Board" load mode a store of the record first
// looks whether the board's copy is still the one this program last stored
// or took (its identity kept in the device settings); when it is not, the
// record is not written over it and the windows ask the operator.
// Any thread (the settings store locks its file; marks are set and cleared
// one at a time, and the record is stored one road at a time).
class BoardCopy
{
public:
    // The load mode ("Board") whose connections take the board's copy as the record.
    static constexpr int kConfigOnBoard = 2;

    // Why the board's copy is older, as the mark keeps it.
    enum class Why {
        Current = 0,        // no mark: the board's copy holds the record
        SavedWhileAway = 1, // a save (or a store) while the board was away
        StoreRefused = 2,   // the board refused to store the record
        StoredHere = 3,     // a store of the "Board" load mode, not yet on the board
    };

    static bool isOutdated(ISettingsStore *settings);
    static Why why(ISettingsStore *settings);
    // Sets the mark (a mark set already keeps its reason, unless it is that
    // of a store still to come) or clears it; returns whether the file holds
    // a mark, or none, as asked.
    static bool setOutdated(ISettingsStore *settings, bool outdated, Why why = Why::SavedWhileAway);
    // Stores the library's current record on the board (tlBackupCfgPara
    // without a file) and marks the board's copy by the result: a failure
    // with the board gone counts as away, else as refused; success clears
    // the mark only while the record is still the one the board took (a
    // store made meanwhile keeps its mark). In the "Board" load mode a copy
    // that another program stored since this one last stored or took it is
    // not written over unless asked (Overwrite::Anyway): the result is then
    // kCopyChangedElsewhere, the mark stays and the windows are told
    // (ConfigRecordNotice::tellCopyChanged) to ask the operator.
    enum class Overwrite { OwnCopy, Anyway };
    static constexpr int kCopyChangedElsewhere = -100;
    static int storeRecord(TLHANDLE handle, ISettingsStore *settings, Overwrite overwrite = Overwrite::OwnCopy);
    // Held while a road reads, changes and stores the record, and while a
    // store of the record reads the board's copy.
    static std::recursive_mutex &recordLock();
    // Stores the parameter file at path on the board (tlBackupCfgPara with
    // the file); the caller lets the stores of the record still on their way
    // finish first (DelayedBoardStores). In the "Board" load mode the record then becomes the
    // board's copy of it, named after the file, and the windows are told;
    // a record that cannot become it is stored on the board again, so that
    // both keep the file they held, and the result is not 0. Other modes
    // only clear the mark, as the next connection takes the file.
    static int storeFile(TLHANDLE handle, IAppCenterConfig *center, const QString &path);
    // The board's copy was taken as the record (a connection or "Load
    // Board" restored it; record is the record read then; copy false: the
    // connection wrote this computer's newer record instead): it is noted as
    // the copy this program took, and the configuration is named after it:
    // config/path takes its name when that is a plain file name of
    // "SoftConfig"; when no file stands behind the name, the record is kept
    // there as that parameter file, so that the name names these values and
    // the board's configuration outlives a switch to another file. Returns
    // whether config/path names it. Any thread.
    static bool took(IAppCenterConfig *center, const TL_PRINTER_CONFIG &record, bool copy = true);
    // A store of the record that does not reach the board's copy: with the
    // configuration kept on the board ("Board" load mode), whose copy the next
    // connection takes, the copy is marked outdated. False when the next
    // connection would still take the older copy (the mark could not be stored).
    static bool recordStored(IAppCenterConfig *center, bool boardConnected);
};
