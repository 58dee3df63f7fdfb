/*
 * Works out the square metres a print covered and what becomes of its task afterwards. No state is
 * kept: the caller passes the removal decided by afterFinish on to nextRow. finishedArea uses the
 * copy counts as they stand, so a count of 0 gives 0 unless correctCopies ran first.
 */
#include "PrintFinishRules.h"

#include <cmath>

double PrintFinishRules::imageArea(const TL_PRN_IMAGE_INFO &info)
{
    if (info.nXDPI == 0 || info.nYDPI == 0)
        return 0;
    // Dots to millimetres to metres: 7200 x 7200 dots at 720 dpi are 254 x 254 mm, so 0.064516 m2.
    return (double(info.nHeight) * 25.4 / double(info.nYDPI)) * (double(info.nWidth) * 25.4 / double(info.nXDPI))
           / 1000 / 1000;
}

void PrintFinishRules::correctCopies(TL_PRINT_TASK &task)
{
    if (task.nPage == 0)
        task.nPage = 1;
    // The negated comparison replaces NaN as well as 0 and negative counts.
    if (!(task.nXPage > 0))
        task.nXPage = 1.0f;
    if (!(task.nYPage > 0))
        task.nYPage = 1.0f;
}

double PrintFinishRules::finishedArea(const TL_PRINT_TASK &task)
{
    return imageArea(task.stPrnInfo) * task.nPage * task.nYPage * task.nXPage;
}

double PrintFinishRules::canceledArea(const TL_PRINT_TASK &task, double progress, int page)
{
    const double one = imageArea(task.stPrnInfo);
    return task.nXPage * one * task.nYPage * (progress / 100) + std::fabs((page - 1) * one);
}

PrintFinishRules::Removal PrintFinishRules::afterFinish(const Flags &flags)
{
    Removal r;
    r.byFlag = flags.deleteAfterPrint || flags.memoryTask || flags.remoteRipTask || flags.memoryTail;
    r.remove = r.byFlag || flags.cutHalf;
    r.deleteFile = r.remove && (flags.remoteRipTask || flags.memoryTail || flags.cutHalf);
    return r;
}

PrintFinishRules::Removal PrintFinishRules::afterCancel(const Flags &flags)
{
    Removal r;
    r.byFlag = flags.memoryTail || flags.remoteRipTask;
    r.remove = r.deleteFile = r.byFlag;
    return r;
}

int PrintFinishRules::nextRow(int printingRow, int count, bool removed, bool arrayPrintMode)
{
    if (!arrayPrintMode || count <= 0 || printingRow < 0 || printingRow >= count)
        return -1;
    // With row 1 of 3 printed, the next is row 1 if it was removed (count is then 2), otherwise
    // row 2.
    const int candidate = removed ? printingRow : printingRow + 1;
    return candidate < count ? candidate : -1;
}
