// The task settings page read into a task without a window: the limits of
// pages, spacing, region and margins, the pass resolution and the pages cell.
#include "TaskPageSave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Reads a settings page of typed texts into a print task through TaskPageSave::apply and checks
// the fields that result. One helper supplies the task and the other a page whose values fit it,
// so a table row needs to spoil just the text it is about. The second test covers the neighbouring
// helpers: the resolution for a pass index, comparing and copying margins between task and
// machine, and the text of the pages cell.
TL_PRINT_TASK fileTask()
{
    TL_PRINT_TASK t;
    // The zero fill gives a defined value to the fields this helper leaves unset.
    std::memset(&t, 0, sizeof t);
    t.stPrnInfo.nWidth = 1000;
    t.stPrnInfo.nHeight = 800;
    // Margin and spacing start nonzero and unlike the page's texts, so a kept old value (7 or 3)
    // can be told from a stored 0 or a newly typed one.
    t.fXMargin = 7;
    t.fXSpace = 3;
    return t;
}

TaskPageSave::Page fullPage()
{
    TaskPageSave::Page p;
    p.pass = "4";
    p.page = "2";
    p.xPage = "3";
    p.yPage = "5";
    p.xSpace = "1.5";
    p.ySpace = "2.25";
    // The region fits the 1000 x 800 file: 10 + 100 and 20 + 200 stay inside, so an unedited page
    // reports no replaced region.
    p.regionX = "10";
    p.regionY = "20";
    p.regionWidth = "100";
    p.regionHeight = "200";
    p.xMargin = "12.5";
    p.yMargin = "-4";
    p.x2Margin = "6";
    p.y2Margin = "8";
    return p;
}

} // namespace

TEST(TaskPageSave, PageLandsOnTheTaskWithItsLimits)
{
    struct Case
    {
        const char *name;
        std::function<void(TaskPageSave::Page &)> edit;
        std::function<void(const TL_PRINT_TASK &)> check;
        // True once the stored region differs from the typed one, even if only its width or height
        // was cut.
        bool regionReplaced;
        // Names the field whose text could not be read and whose old value stays; empty texts take
        // a default and are not reported.
        const char *notNumber;
    };
    const Case cases[] = {
        {"typed values", [](TaskPageSave::Page &) {},
         [](const TL_PRINT_TASK &t) {
             EXPECT_EQ(t.ePass, 4);
             EXPECT_EQ(t.nPage, 2u);
             EXPECT_EQ(t.nXPage, 3.0f);
             EXPECT_EQ(t.nYPage, 5.0f);
             EXPECT_EQ(t.fXSpace, 1.5);
             EXPECT_EQ(t.fYSpace, 2.25);
             EXPECT_EQ(t.Roi.x, 10u);
             EXPECT_EQ(t.Roi.h, 200u);
             EXPECT_EQ(t.fXMargin, 12.5);
             EXPECT_EQ(t.fYMargin, -4.0);
         },
         false, ""},
        {"empty pages are one page", [](TaskPageSave::Page &p) { p.page = p.xPage = p.yPage = ""; },
         [](const TL_PRINT_TASK &t) {
             EXPECT_EQ(t.nPage, 1u);
             EXPECT_EQ(t.nXPage, 1.0f);
             EXPECT_EQ(t.nYPage, 1.0f);
         },
         false, ""},
        {"empty spacing is none", [](TaskPageSave::Page &p) { p.xSpace = ""; },
         [](const TL_PRINT_TASK &t) { EXPECT_EQ(t.fXSpace, 0.0); }, false, ""},
        {"a lone minus keeps the margin", [](TaskPageSave::Page &p) { p.xMargin = "-"; },
         [](const TL_PRINT_TASK &t) { EXPECT_EQ(t.fXMargin, 7.0); }, false, "X margin"},
        {"a broken spacing keeps the spacing", [](TaskPageSave::Page &p) { p.xSpace = "."; },
         [](const TL_PRINT_TASK &t) { EXPECT_EQ(t.fXSpace, 3.0); }, false, "X spacing"},
        {"x at the width leaves no width", [](TaskPageSave::Page &p) { p.regionX = "1000"; },
         [](const TL_PRINT_TASK &t) {
             // The width itself is still accepted as a start: x stays 1000 and the width becomes
             // 1000 - 1000 = 0.
             EXPECT_EQ(t.Roi.x, 1000u);
             EXPECT_EQ(t.Roi.w, 0u);
         },
         true, ""},
        {"x past the width starts at 0", [](TaskPageSave::Page &p) { p.regionX = "1001"; },
         [](const TL_PRINT_TASK &t) {
             // One past the width is not cut but reset: x becomes 0 and the typed width of 100
             // still fits.
             EXPECT_EQ(t.Roi.x, 0u);
             EXPECT_EQ(t.Roi.w, 100u);
         },
         true, ""},
        {"width past the file is the file", [](TaskPageSave::Page &p) { p.regionX = "0"; p.regionWidth = "1500"; },
         [](const TL_PRINT_TASK &t) { EXPECT_EQ(t.Roi.w, 1000u); }, true, ""},
        {"region ending outside is cut at the edge", [](TaskPageSave::Page &p) { p.regionY = "700"; },
         [](const TL_PRINT_TASK &t) {
             EXPECT_EQ(t.Roi.y, 700u);
             // 700 + 200 = 900 passes the height of 800, so 800 - 700 = 100 rows remain.
             EXPECT_EQ(t.Roi.h, 100u);
         },
         true, ""},
        {"negative height is the file's", [](TaskPageSave::Page &p) { p.regionY = "0"; p.regionHeight = "-5"; },
         [](const TL_PRINT_TASK &t) { EXPECT_EQ(t.Roi.h, 800u); }, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Page and task are built anew for each row, so no edit carries over.
        TaskPageSave::Page page = fullPage();
        c.edit(page);
        TL_PRINT_TASK task = fileTask();
        const TaskPageSave::Outcome out = TaskPageSave::apply(page, task);
        c.check(task);
        EXPECT_EQ(out.regionReplaced, c.regionReplaced);
        EXPECT_EQ(out.notNumber, QString::fromLatin1(c.notNumber));
    }
}

TEST(TaskPageSave, PassResolutionMarginsAndPagesCell)
{
    const struct
    {
        int index;
        // Index 1 halves and index 2 quarters the base, dropping the fraction: 1441 / 2 = 720.5
        // gives 720, 1441 / 4 = 360.25 gives 360. Indexes 3 and -1 give the third argument, 99.
        double expected;
    } dpis[] = {{0, 1441.0}, {1, 720.0}, {2, 360.0}, {3, 99.0}, {-1, 99.0}};
    for (const auto &d : dpis) {
        SCOPED_TRACE(d.index);
        EXPECT_EQ(TaskPageSave::printDpiForPass(1441.0, d.index, 99.0), d.expected);
    }

    TL_PRINT_TASK task = fileTask();
    TaskPageSave::apply(fullPage(), task);
    TL_MARGIN_CONFIG m;
    std::memset(&m, 0, sizeof m);
    m.fZMargin = 9;
    EXPECT_TRUE(TaskPageSave::marginsDiffer(task, m));
    TaskPageSave::copyMargins(task, m);
    EXPECT_FALSE(TaskPageSave::marginsDiffer(task, m));
    EXPECT_EQ(m.fX1Margin, 12.5);
    EXPECT_EQ(m.fY1Margin, -4.0);
    EXPECT_EQ(m.fZMargin, 9.0); // not the task's
    // The margins are equal by now, so the switch alone must count as a difference.
    task.nYMarginEn = true;
    EXPECT_TRUE(TaskPageSave::marginsDiffer(task, m));

    task.nPage = 1;
    task.nYPage = 3;
    EXPECT_EQ(TaskPageSave::pagesText(task), "1/3/0/0");
    // A fractional count keeps its decimals, while 3 above is written without any.
    task.nYPage = 2.5f;
    EXPECT_EQ(TaskPageSave::pagesText(task), "1/2.5/0/0");
}
