#pragma once
#include "TrelvoPrinter.h"

#include <QString>

// The task settings page read into a task: what the operator typed, as
// texts and states, turned into the task's fields with their limits. The
// window's save reads the controls into a Page and hands it here.
class TaskPageSave
{
public:
    struct Page
    {
        QString pass;
        QString page, xPage, yPage, xSpace, ySpace;
        bool reverse = false, horizontalMirror = false;
        bool region = false;
        QString regionX, regionY, regionWidth, regionHeight;
        bool marginEnable = false;
        QString xMargin, yMargin, x2Margin, y2Margin;
        bool yMarginEn = false, aStationEn = false;
    };
    struct Outcome
    {
        bool regionReplaced = false; // a region value did not fit the print file
        QString notNumber;           // the first margin or spacing that was no number (kept as it was)
    };

    // Writes the page into task; a spacing or margin that is no number keeps
    // the task's value. The region stays inside the print file.
    static Outcome apply(const Page &page, TL_PRINT_TASK &task);

    // The heads' resolution for pass choice 0, 1 or 2: the X raster precision
    // times 1, 1/2 or 1/4, cut to a whole number; another choice keeps current.
    static double printDpiForPass(double xRasterPrecision, int passIndex, double current);

    // The task's margins as the configuration holds them.
    static bool marginsDiffer(const TL_PRINT_TASK &task, const TL_MARGIN_CONFIG &margins);
    static void copyMargins(const TL_PRINT_TASK &task, TL_MARGIN_CONFIG &margins);

    // The task table's pages cell: pages, Y pages and the two progress
    // counters, started again at 0.
    static QString pagesText(const TL_PRINT_TASK &task);
};
