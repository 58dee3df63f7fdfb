// The rules of a print's end, the print log file and the test-print tasks.
#include "PrintFinishRules.h"
#include "PrintLogFile.h"
#include "PrnTestFiles.h"
#include "TestSupport.h"
#include "TestTaskBuilder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <cstring>

namespace {

// Checks when a finished or canceled print leaves the list, how much area it counts for, how its
// log record is written, and which task a test-print code yields. Each test fills zeroed structs
// with just the fields that matter, calls the static functions under test directly and compares
// the results with values worked out by hand. Tests with several cases keep them in a table of
// rows, so a new case is a new row. The log and chart file tests use a temporary directory as the
// program folder. The tests share no state and can run in any order.
TL_PRINT_TASK taskOf(uint32_t width, uint32_t height, uint32_t xdpi, uint32_t ydpi, uint32_t pages, float x, float y)
{
    TL_PRINT_TASK t;
    std::memset(&t, 0, sizeof t);
    t.stPrnInfo.nWidth = width;
    t.stPrnInfo.nHeight = height;
    t.stPrnInfo.nXDPI = xdpi;
    t.stPrnInfo.nYDPI = ydpi;
    t.nPage = pages;
    t.nXPage = x;
    t.nYPage = y;
    return t;
}

} // namespace

TEST(PrintFinishRules, AreaOfFinishedAndCanceledPrints)
{
    // 1000 x 1000 mm at 254 dpi: 10000 x 10000 pixels, one square metre.
    TL_PRINT_TASK t = taskOf(10000, 10000, 254, 254, 0, 0, -2);
    // Works in place: 0 pages, 0 across and -2 down each become 1, so the area checked next is
    // that of a single image.
    PrintFinishRules::correctCopies(t);
    EXPECT_EQ(t.nPage, 1u);
    EXPECT_FLOAT_EQ(t.nXPage, 1.0f);
    EXPECT_FLOAT_EQ(t.nYPage, 1.0f);
    EXPECT_DOUBLE_EQ(PrintFinishRules::finishedArea(t), 1.0);

    t = taskOf(10000, 10000, 254, 254, 3, 2, 1);
    // One square metre per image, times 3 pages, times 2 across and 1 down.
    EXPECT_DOUBLE_EQ(PrintFinishRules::finishedArea(t), 6.0);
    // Half of the first page: half of x pages times y pages.
    EXPECT_DOUBLE_EQ(PrintFinishRules::canceledArea(t, 50, 1), 1.0);
    // Into the third page: two whole images before it.
    EXPECT_DOUBLE_EQ(PrintFinishRules::canceledArea(t, 0, 3), 2.0);

    // A hostile header with no resolution gives no area, never a division by zero.
    t = taskOf(10000, 10000, 0, 254, 1, 1, 1);
    // Compared exactly, so an infinity or NaN from dividing by the zero X resolution would fail
    // here.
    EXPECT_EQ(PrintFinishRules::finishedArea(t), 0.0);
    EXPECT_EQ(PrintFinishRules::canceledArea(t, 50, 2), 0.0);
}

TEST(PrintFinishRules, WhatLeavesTheListAfterAFinishOrACancel)
{
    using Flags = PrintFinishRules::Flags;
    const struct Row
    {
        const char *name;
        // The rows fill these by position and all are bools, so reordering the members of Flags
        // would change what a row tests without a compile error.
        Flags flags;
        // Removing and deleting are separate results after a finish: a cleared list or a memory
        // task drops the entry but keeps the file.
        bool finishRemoves, finishDeletes, cancelRemoves;
    } rows[] = {
        {"ordinary task stays", {}, false, false, false},
        {"list cleared after printing", {true, false, false, false, false}, true, false, false},
        {"sent as memory task", {false, true, false, false, false}, true, false, false},
        {"remote picture", {false, false, true, false, false}, true, true, true},
        {"hot-folder or received file", {false, false, false, true, false}, true, true, true},
        {"a half a cut wrote", {false, false, false, false, true}, true, true, false},
        {"list cleared, a half a cut wrote", {true, false, false, false, true}, true, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto finish = PrintFinishRules::afterFinish(row.flags);
        EXPECT_EQ(finish.remove, row.finishRemoves);
        EXPECT_EQ(finish.deleteFile, row.finishDeletes);
        const auto cancel = PrintFinishRules::afterCancel(row.flags);
        EXPECT_EQ(cancel.remove, row.cancelRemoves);
        // Compared with the same column as the removal, because in these rows a cancel deletes the
        // file exactly when it removes the task. A case where the two differ needs a column of its
        // own.
        EXPECT_EQ(cancel.deleteFile, row.cancelRemoves);
    }
}

TEST(PrintFinishRules, NextRowTakesTheRowThatMovedUpAfterARemoval)
{
    const struct Row
    {
        const char *name;
        // The count is taken after any removal. With row 1 of three removed, 2 remain and the
        // successor now sits at row 1, so the answer is 1 and not 2. A printing row of -1 must not
        // be stepped to row 0.
        int printingRow, count;
        bool removed, arrayMode;
        int next;
    } rows[] = {
        {"array mode off", 0, 3, false, false, -1},
        {"next row below", 0, 3, false, true, 1},
        {"last row printed", 2, 3, false, true, -1},
        {"removed: the successor moved up", 1, 2, true, true, 1},
        {"removed last row", 2, 2, true, true, -1},
        {"empty list", 0, 0, true, true, -1},
        {"no printing row", -1, 3, false, true, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PrintFinishRules::nextRow(row.printingRow, row.count, row.removed, row.arrayMode), row.next);
    }
}

TEST(PrintLogFile, RecordsAreAppendedWholeAfterATornTail)
{
    trelvo::test::TempDir dir{"printlog"};
    const QString program = QString::fromStdString(dir.path());
    PrintLogRecord first{};
    std::strcpy(first.filePath, "/p/a.prn");
    first.status.state = kPrintRowFinished;
    first.area = 1.5;
    ASSERT_TRUE(PrintLogFile::append(program, first));
    {
        // An older writer stopped in the middle of a record.
        QFile f(PrintLogFile::filePath(program));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Leaves the file four bytes longer than one record. The end of this scope closes the
        // file, so the bytes are on disk before the next append looks at it.
        f.write("torn", 4);
    }
    PrintLogRecord second = first;
    second.status.state = kPrintRowCanceled;
    ASSERT_TRUE(PrintLogFile::append(program, second));
    const std::string bytes = trelvo::test::readFile(PrintLogFile::filePath(program).toStdString());
    // Exactly two records means the torn bytes are gone and not merely followed by the new record.
    // It also keeps the copy below inside the buffer.
    ASSERT_EQ(bytes.size(), 2 * sizeof(PrintLogRecord));
    PrintLogRecord read{};
    std::memcpy(&read, bytes.data() + sizeof read, sizeof read);
    EXPECT_EQ(read.status.state, kPrintRowCanceled);
    EXPECT_STREQ(read.filePath, "/p/a.prn");
    EXPECT_DOUBLE_EQ(read.area, 1.5);
}

TEST(TestTaskBuilder, CodesGiveTheirChartOrFile)
{
    trelvo::test::TempDir dir{"testtask"};
    const QString program = QString::fromStdString(dir.path());
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.stCommonConfig.stMarginConfig.fX1Margin = 12.5;
    cfg.stCommonConfig.stMarginConfig.nPrintStation = 1;
    // Two heads at 180 dpi cover 360 dpi together, which is the second divisor of the pass count
    // checked at the end of this test.
    cfg.stHeadConfig.nHeadsVerGroup = 2;
    cfg.stHeadConfig.fHeadLineDPI = 180;
    cfg.stFunctionConfig.stAutoPrint.dbXPrintDpi = 360;
    cfg.stTestCfgPrnPara.nLeftDistanceTestFileType = 1; // 40005 from a file
    cfg.stTestCfgPrnPara.nRightDistanceTestFileType = 1; // 40006 asks for a file that is missing
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("TestFile/HeadLeftDistance.prn"),
                                        tasks_test::qmrxFile(8, 2, 4, 2, tasks_test::noise(4 * 2 * 2, 1), 720, 720)));
    TL_PRN_IMAGE_INFO tpl{};
    tpl.nWidth = 3000;
    tpl.nHeight = 77;
    tpl.nXDPI = 600;

    const struct Row
    {
        const char *name;
        unsigned code;
        bool built;
        // For the charts in this table the type is the code less 39999, as 40012 gives 13, except
        // for the positioning template with 12. A task built from a file has type 0.
        uint32_t type;
        int32_t fileType;
    } rows[] = {
        {"head status", 40000, true, 1, 0},
        {"vertical chart", 40001, true, 2, 0},
        {"left distance from its file", 40005, true, 0, 1},
        {"right distance file missing", 40006, true, 7, 0},
        {"positioning template", 40010, true, 12, 0},
        {"UV test", 40012, true, 13, 0},
        {"remote number", 40999, true, 1000, 0},
        {"below the range", 39999, false, 0, 0},
        {"above the range", 41000, false, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TL_PRINT_TASK task;
        ASSERT_EQ(TestTaskBuilder::build(row.code, cfg, program, tpl, &task), row.built);
        // The task is not initialised here, so its fields may be read only after a successful
        // build.
        if (!row.built)
            continue;
        EXPECT_EQ(task.ptdPrintType, row.type);
        EXPECT_EQ(task.isTestFileType, row.fileType);
        // The margins come along, except when a missing file left the bare chart.
        EXPECT_DOUBLE_EQ(task.fXMargin, row.code == 40006 ? 0.0 : 12.5);
    }
    TL_PRINT_TASK task;
    ASSERT_TRUE(TestTaskBuilder::build(40005, cfg, program, tpl, &task));
    EXPECT_STREQ(task.cImageFileName, "HeadLeftDistance.prn");
    EXPECT_EQ(task.stPrnInfo.nXDPI, 720u);
    EXPECT_EQ(task.ePass, 4); // (720 / 360) x (720 / 360)
    ASSERT_TRUE(TestTaskBuilder::build(40010, cfg, program, tpl, &task));
    EXPECT_EQ(task.stPrnInfo.nWidth, 3000u);
    EXPECT_EQ(task.stPrnInfo.nXDPI, 600u);
    // The template's width and resolution are taken over, but its height of 77 is not.
    EXPECT_EQ(task.stPrnInfo.nHeight, 0u);
}

TEST(TestTaskBuilder, ChartPassIsZeroForZeroDivisors)
{
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    TL_PRN_IMAGE_INFO info{};
    info.nXDPI = info.nYDPI = 720;
    EXPECT_EQ(TestTaskBuilder::chartPass(info, cfg), 0);
    cfg.stHeadConfig.nHeadsVerGroup = 1;
    cfg.stHeadConfig.fHeadLineDPI = 360;
    // The head divisor is now 1 x 360, so the X resolution is the one zero left.
    EXPECT_EQ(TestTaskBuilder::chartPass(info, cfg), 0); // no X print resolution
    cfg.stFunctionConfig.stAutoPrint.dbXPrintDpi = 720;
    // 720 / 720 across times 720 / 360 along the heads gives 2.
    EXPECT_EQ(TestTaskBuilder::chartPass(info, cfg), 2);
}
