#pragma once
#include "PrintLogRecord.h"
#include "TlPrintTask.h"

#include <QString>

// What happens to a task once its print has ended: the area it printed (for
// the print log), whether it leaves the task list and its file goes, and
// which row prints next. Plain rules, no window.
class PrintFinishRules
{
public:
    // One image in m2; 0 when a resolution is 0.
    static double imageArea(const TL_PRN_IMAGE_INFO &info);
    // Copies of 0 (or below) count as 1; the corrected values stay in the task.
    static void correctCopies(TL_PRINT_TASK &task);
    static double finishedArea(const TL_PRINT_TASK &task);
    static double canceledArea(const TL_PRINT_TASK &task, double progress, int page);

    struct Removal
    {
        bool remove = false;     // the task leaves the list and its row goes
        bool deleteFile = false; // its file existed only for this print
        bool byFlag = false;     // one of the four removal switches was set
    };
    struct Flags
    {
        bool deleteAfterPrint = false; // configuration: clear the list after printing
        bool memoryTask = false;       // the task was sent as a memory task
        bool remoteRipTask = false;    // ripped for a remote picture command
        bool memoryTail = false;       // a hot-folder, received or memory file
        bool cutHalf = false;          // a half a cut of this run wrote (CutHalfRecord)
    };
    // A cut half leaves the list once printed, and its file goes.
    static Removal afterFinish(const Flags &flags);
    static Removal afterCancel(const Flags &flags);

    // The row to print after a finish, or -1. count is the rows left after
    // the removal; a removed row's successor moved up into the printing row.
    static int nextRow(int printingRow, int count, bool removed, bool arrayPrintMode);
};
