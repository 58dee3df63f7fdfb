// The records are wire formats: these checks catch a field that drifts while
// the total size still matches.
#include "TrelvoPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The configuration's margin block is laid over the task's run of margin fields in a single copy.
// Both must therefore agree in order, width and padding, even where the names differ: fX1Margin
// has to arrive in fXMargin.
TEST(RecordLayout, TaskMarginBlockTakesTheConfigurationMarginsByCopy)
{
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    TL_MARGIN_CONFIG& m = cfg.stCommonConfig.stMarginConfig;
    // The numeric fields all get different values, so two swapped fields of the same type cannot
    // pass unnoticed.
    m.nPrintStation = 1;
    m.nXMarginMode = 2;
    m.fX1Margin = 10.5;
    m.fX2Margin = 11.5;
    m.nYMarginMode = 7;
    m.fY1Margin = 20.25;
    m.fY2Margin = 21.25;
    m.nYMarginEn = true;
    m.nAStationEn = true;
    m.fZMargin = 3.5;
    m.fZMarginOffset = -1.25;

    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    // The copy starts at the first task field of the block but has the length of the whole
    // configuration block, so it deliberately runs on over the fields that follow.
    std::memcpy(&task.nPrintStation, &m, sizeof m);

    EXPECT_EQ(task.nPrintStation, 1u);
    EXPECT_EQ(task.nXMarginMode, 2u);
    EXPECT_DOUBLE_EQ(task.fXMargin, 10.5);
    EXPECT_DOUBLE_EQ(task.fX2Margin, 11.5);
    EXPECT_EQ(task.nYMarginMode, 7u);
    EXPECT_DOUBLE_EQ(task.fYMargin, 20.25);
    EXPECT_DOUBLE_EQ(task.fY2Margin, 21.25);
    EXPECT_TRUE(task.nYMarginEn);
    EXPECT_TRUE(task.nAStationEn);
    EXPECT_DOUBLE_EQ(task.fZMargin, 3.5);
    EXPECT_DOUBLE_EQ(task.fZMarginOffset, -1.25);
    // Nothing spilled past the block.
    EXPECT_FALSE(task.bTaskOtherParaEnable);
}

TEST(RecordLayout, TaskFeatherAndColourBarBlocksMatchTheConfiguration)
{
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.stCommonConfig.stEclosionConfig.nEclosionMode = 4;
    cfg.stCommonConfig.stEclosionConfig.fEclosionPercent = 0.75;
    cfg.stCommonConfig.stEclosionConfig.nVerageEclosionWidth = 60;
    cfg.stCommonConfig.stColorBarConfig.nColorBarDeep = 2;
    cfg.stCommonConfig.stColorBarConfig.fColorBarSpace = 5.5;

    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    // Each copy starts at the first task field of its block and takes its length from the
    // configuration type, so a field added on one side only shifts the values checked below.
    std::memcpy(&task.bPasssEclosionEn, &cfg.stCommonConfig.stEclosionConfig, sizeof(TL_ECLOSION_CONFIG));
    std::memcpy(&task.nColorBarMode, &cfg.stCommonConfig.stColorBarConfig, sizeof(TL_COLOR_BAR_CONFIG));

    EXPECT_EQ(task.nEclosionMode, 4u);
    EXPECT_DOUBLE_EQ(task.fEclosionPercent, 0.75);
    EXPECT_EQ(task.nVerageEclosionWidth, 60u);
    EXPECT_EQ(task.nColorBarDeep, 2u);
    EXPECT_DOUBLE_EQ(task.fColorBarSpace, 5.5);
    // Nothing set these two, so a nonzero value would mean that a copied value landed in the wrong
    // place.
    EXPECT_EQ(task.nXPrintSpeedMode, 0u);
    EXPECT_EQ(task.nSpecialPrintMode, 0);
}

// Fields are set by name and read back at fixed byte offsets. Inserting, removing or resizing an
// earlier field moves them and fails here, even if padding keeps the total size the same.
TEST(RecordLayout, FieldsReadByOffsetLandWhereTheOtherReadersLook)
{
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[31], "192.168.0.2");
    cfg.stHeadConfig.nHeadType = 0x0101;
    cfg.stHeadConfig.fWaveVoltage[0] = 1.5f;
    cfg.stCleanPara.dbFlashXPos = 42.0;

    const auto* raw = reinterpret_cast<const unsigned char*>(&cfg);
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 1944), "0.0.0.0");
    // Entry 31 lies 2564 - 1944 = 620 bytes after entry 0, which is 31 steps of 20 bytes, so this
    // also checks the length of one address entry.
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 2564), "192.168.0.2");
    // Both bytes of 0x0101 are equal, so these two checks do not depend on byte order.
    EXPECT_EQ(raw[6264], 0x01);
    EXPECT_EQ(raw[6265], 0x01);
    EXPECT_EQ(raw[6266], 0); // reserved after the 16-bit head type
    float v = 0;
    // Copied out instead of read through a cast pointer, which would break the aliasing rules.
    std::memcpy(&v, raw + 6276, sizeof v);
    EXPECT_FLOAT_EQ(v, 1.5f);
    double x = 0;
    std::memcpy(&x, raw + 15488, sizeof x);
    EXPECT_DOUBLE_EQ(x, 42.0);
}

TEST(RecordLayout, QrBlockFlagIsWhereTheTaskListLooks)
{
    TL_PRINT_TASK_EA ea;
    std::memset(&ea, 0, sizeof ea);
    ea.stTask.stEncodeInof.isFlg = true;
    const auto* raw = reinterpret_cast<const unsigned char*>(&ea);
    // Task offset 912 inside the kept record (24 + 912).
    EXPECT_EQ(raw[24 + 912], 1);
}

} // namespace
