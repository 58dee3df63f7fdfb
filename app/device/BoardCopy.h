#pragma once
#include "TrelvoPrinter.h"

#include <QString>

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
// The identity (a digest) of the copy this program last stored on the board
// or took from it is kept in the device settings in every load mode.
// Another program (the parameter tool) may store a parameter file on the
// board meanwhile: in the "Board" load mode a store of the record first
// reads the board's copy (into a record of its own) and compares it with
// that identity; when it is another, or no identity is kept and it differs
// from the record, the record is not written over it and the windows ask
// the operator. Every step on the record or the board's copy is the record
// owner's (ConfigRecordEdit); a road holds the record across its steps.
// Any thread.
class BoardCopy
{
public:
    // The load mode ("Board") whose connections take the board's copy as the record.
    static constexpr int kConfigOnBoard = 2;
    // The load mode ("Soft") that keeps no copy on the board.
    static constexpr int kConfigNotOnBoard = 3;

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
    // Stores the record on the board and marks the board's copy by the
    // result: a failure with the board gone counts as away, else as refused;
    // success clears the mark and keeps the copy's identity. In the "Board"
    // load mode a copy that another program stored, or one this program does
    // not know that differs from the record, is not written over unless asked
    // (Overwrite::Anyway): the result is then kCopyChangedElsewhere, the board's
    // copy is marked older until the operator answers, and the windows are told (ConfigRecordNotice::tellCopyChanged) to
    // ask the operator.
    enum class Overwrite { OwnCopy, Anyway };
    static constexpr int kCopyChangedElsewhere = -100;
    static int storeRecord(TLHANDLE handle, ISettingsStore *settings, Overwrite overwrite = Overwrite::OwnCopy);
    // Stores the parameter file at path (its name in "SoftConfig": name) on
    // the board; the caller lets the stores of the record still on their way
    // finish first (DelayedBoardStores). The copy's identity is kept. In the
    // "Board" load mode (mode) the record then becomes the board's copy of
    // it, named name, and the windows are told; a record that cannot become
    // it is stored on the board again, so that both keep the file they held,
    // and the result is not 0. Other modes only clear the mark.
    static int storeFile(TLHANDLE handle, IAppCenterConfig *center, const QString &path, const QString &name,
                         int mode);
    // Makes the board's copy the record (a connection, "Load Board", the
    // operator's "Keep the printer's"): the copy's identity is kept (none
    // when the copy cannot be read), the mark cleared. The library's result.
    static int takeFromBoard(TLHANDLE handle, IAppCenterConfig *center);
    // The record holds the configuration named in it (the board's copy
    // taken, or this computer's record written to the board): config/path
    // names it when that is a plain file name of "SoftConfig", the file
    // found there whatever its letter case, as the board's names are; when
    // no file stands behind the name, the record is kept there as that
    // parameter file, so that the name names these values and the board's
    // configuration outlives a switch to another file. The waveform set and
    // the cleaning file the record names, where the program has them, become
    // the settings'. Returns whether config/path names it.
    static bool named(IAppCenterConfig *center, const TL_PRINTER_CONFIG &record);
    // A store of the record that does not reach the board's copy: with the
    // configuration kept on the board ("Board" load mode), whose copy the next
    // connection takes, the copy is marked outdated. False when the next
    // connection would still take the older copy (the mark could not be stored).
    static bool recordStored(IAppCenterConfig *center, bool boardConnected);
};
