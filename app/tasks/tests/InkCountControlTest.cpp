/*
 * Counts a small raster file from start to end: the file goes into a temporary folder, the prices
 * go onto the simulated board, and work() turns dots into volumes and costs. The task must be set
 * before work() is called, and the result, validity and progress are read after it. The cases
 * cover exact figures, a repeated count, and counts that still signal their end when stopped,
 * without a file or without a configuration.
 */
#include "TLInkCountControl.h"
#include "PrnTestFiles.h"
#include "SimBoardFixture.h"

#include "Gbk.h"

#include <gtest/gtest.h>
#include <cstring>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class InkCountControlTest : public tasks_test::SimBoardTest
{
protected:
    TempDir dir;
    TL_PRINT_TASK task{};
    int finished = 0;
    TLInkCountControl counter;

    void SetUp() override
    {
        tasks_test::SimBoardTest::SetUp();
        // 1-bit, 16 px, 2 planes, 2 rows: plane 0 holds 4 + 8 dots, plane 1 holds 1.
        const std::vector<uint8_t> raster = {0x0F, 0x00, 0x01, 0x00, 0xFF, 0x00, 0x00, 0x00};
        const std::string path = dir.file("ink.prn");
        ASSERT_TRUE(writeFile(path, tasks_test::qmrxFile(16, 2, 2, 1, raster)));
        // Clears any padding bytes too, because one test compares the whole struct with memcmp.
        std::memset(&task, 0, sizeof task);
        trelvo::text::copyToField(task.cImageFilePath, sizeof task.cImageFilePath, path);
        ASSERT_EQ(prn::readHeader(path, &task.stPrnInfo), prn::ReadStatus::Ok);
        TL_PRINTER_CONFIG cfg = readConfig();
        std::memset(cfg.stUiConfig.dbInkCount, 0, sizeof cfg.stUiConfig.dbInkCount);
        cfg.stUiConfig.dbInkCount[0][0] = 10000; // one unit per dot
        cfg.stUiConfig.dbInkCount[0][3] = 2;     // price 2
        cfg.stUiConfig.dbInkCount[1][0] = 5000;
        cfg.stUiConfig.dbInkCount[1][3] = 1;
        saveConfig(cfg);
        // The lambda has no context object, so it runs at once in the emitting thread and finished
        // can be read without an event loop.
        QObject::connect(&counter, &TLInkCountControl::sigCountFinished, [this] { ++finished; });
        counter.setTask(task);
    }
};

} // namespace

TEST_F(InkCountControlTest, VolumesAndCostsPerPlane)
{
    counter.work();
    InkCountResult r;
    counter.getInkResult(&r);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(counter.isResultValid());
    // Plane 0 has 12 dots * 10000 / 10000 = 12, which at price 2 costs 24; plane 1 has 1 dot *
    // 5000 / 10000 = 0.5, which at price 1 costs 0.5.
    EXPECT_DOUBLE_EQ(r.volume[0], 12.0);
    EXPECT_DOUBLE_EQ(r.cost[0], 24.0);
    EXPECT_DOUBLE_EQ(r.volume[1], 0.5);
    EXPECT_DOUBLE_EQ(r.totalVolume, 12.5);
    EXPECT_DOUBLE_EQ(r.totalCost, 24.5);
    EXPECT_EQ(r.prnInfo.nWidth, 16u);
    EXPECT_EQ(counter.progress(), 100.0);
    TL_PRINT_TASK back;
    counter.getTask(&back);
    EXPECT_EQ(std::memcmp(&back, &task, sizeof back), 0);
}

TEST_F(InkCountControlTest, RepeatedCountDoesNotAddUp)
{
    counter.work();
    counter.work();
    InkCountResult r;
    counter.getInkResult(&r);
    // Sums carried over from the first run would give 25 here.
    EXPECT_DOUBLE_EQ(r.totalVolume, 12.5);
    EXPECT_DOUBLE_EQ(r.totalCost, 24.5);
    EXPECT_EQ(finished, 2);
}

TEST_F(InkCountControlTest, StopAndFailuresStillFinish)
{
    counter.setStopped(true);
    counter.work();
    InkCountResult r;
    counter.getInkResult(&r);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter.progress(), 0.0);
    EXPECT_DOUBLE_EQ(r.totalVolume, 0.0);
    EXPECT_FALSE(counter.isResultValid());

    // Takes the stop back, so that the missing file alone makes the next count invalid.
    counter.setStopped(false);
    TL_PRINT_TASK gone = task;
    trelvo::text::copyToField(gone.cImageFilePath, sizeof gone.cImageFilePath, dir.file("gone.prn"));
    counter.setTask(gone);
    counter.work();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(counter.isResultValid());

    counter.setTask(task);
    failConfigRead();
    counter.work();
    EXPECT_EQ(finished, 3);
    EXPECT_FALSE(counter.isResultValid()); // no zero-priced count from an unread configuration
}
