#pragma once
#include "TlPrintTask.h"
#include "TlPrinterConfig.h"

#include <QString>

// What the advanced task settings window shows of one task, and how Ok writes
// it back. Where the task does not carry its own values the configured ones
// are shown; without a readable configuration (config null) the task's own
// values stay, never zeros.
struct AdvancedTaskValues
{
    bool channelInTask = false;
    bool colorInk = false;
    QString whiteCount, oilCount, spotCount;

    bool marginInTask = false;
    QString xMargin, axMargin, yMargin, ayMargin, zMargin;
    bool yMarginOn = false;
    bool ayMarginOn = false;

    bool otherInTask = false;
    int eclosionMode = 0;
    QString eclosionPercent;
    int colorBarMode = 0;

    // Which margin fields exist: 0 none, 1 the first, 2 both.
    int xShowMode = 1;
    int yShowMode = 1;

    static AdvancedTaskValues load(const TL_PRINT_TASK &task, const TL_PRINTER_CONFIG *config);

    // Writes the values into task and sets its ink flags. A field that is not
    // a number refuses the whole write: task is unchanged and badField names the
    // field (by its key: "white", "oil", "spot", "x", "ax", "y", "ay",
    // "percent").
    bool apply(TL_PRINT_TASK *task, const TL_PRINTER_CONFIG *config, QString *badField) const;

    // The fields apply writes (the window's own), from a task it wrote into
    // another; every other field of to stays.
    static void copyWritten(const TL_PRINT_TASK &from, TL_PRINT_TASK &to);
};
