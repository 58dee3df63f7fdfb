#pragma once
#include "TrelvoPrinter.h"

#include <QString>

#include <functional>

// The one owner of the device configuration record. Every read and store of
// the record by every road of the program (the windows, the stores on the
// board, the connection, the workers), and every read or store of the
// board's stored copy of it, goes through here, one at a time under one lock.
// A road that needs several of these steps together (read the board's copy,
// compare it, store the record on the board) holds the record across them
// (Hold): no other road's read or store comes between. The board's copy is
// read into a record of its own, never into the library's record.
//
// A change reads the stored record fresh, lets the caller change (and check)
// it, stores it, and only then takes it as the caller's copy. A failed read
// stores nothing, since a zero-filled record would replace the device's
// configuration; a refused change stores nothing; a failed store leaves the
// caller's copy as it was. Failures are logged with what was being changed.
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

    // Whether a change marks the board's copy outdated: one that follows
    // this computer's own files (the heater code of its temperature table)
    // or files the board gave (its cleaning and waveform files) marks nothing.
    enum class Marks { BoardCopy, Nothing };
    // what names the change in the log ("X margin", "ink switches", ...);
    // mode is tlSaveCfgPara's.
    static Result apply(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy, const Change &change, const char *what,
                        int mode = 0, Marks marks = Marks::BoardCopy);

    // Reads the stored record into *out only when the read succeeds; out
    // keeps its old value otherwise. Logs a failure with what. On the
    // window's thread, with the record held by another thread for longer
    // than kWindowWaitMs (a board command that stalls), *out takes the
    // record as last read or stored whole instead of waiting.
    static constexpr int kWindowWaitMs = 500;
    static bool read(TLHANDLE handle, TL_PRINTER_CONFIG *out, const char *what);

    // The board's stored copy into *out, the record as it was once it
    // returns; out keeps its value on failure. The library's result (14: the
    // board holds none).
    static int readBoardCopy(TLHANDLE handle, TL_PRINTER_CONFIG *out);
    // Stores the record as it is on the board (tlBackupCfgPara without a
    // file); *stored takes the record the board took. The library's result.
    static int storeOnBoard(TLHANDLE handle, TL_PRINTER_CONFIG *stored);
    // Stores the parameter file at path on the board (tlBackupCfgPara with
    // the path in the local 8-bit code page); the record stays.
    static int storeFileOnBoard(TLHANDLE handle, const QString &path);
    // Makes the board's copy the record (tlRestoreCfgPara). The library's result.
    static int takeBoardCopy(TLHANDLE handle);

    // The record held by the constructing thread until the destruction:
    // reads and stores of other threads wait. A thread may hold it again.
    // A holder waits for no other thread that may want the record: the
    // board stores on their way (DelayedBoardStores) are finished before.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    // The places where a road holds the record, for a test to hold it there
    // (with the record held, but Waiting).
    enum class Step {
        Waiting,       // a road finds the record held by another thread and waits for it
        BoardCopyRead, // a store on the board has read the board's copy, not stored yet
        FileStored,    // a parameter file is stored on the board, not yet the record
    };
    using StepHook = std::function<void(Step step)>;
    // Called on the thread that takes the step; none by default.
    static void setStepHook(StepHook hook);
    static void step(Step step);
};
