#pragma once
// Each test of the print road gets its own simulated board state, so the
// configuration record it writes is its own.
#include "TestSupport.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <gtest/gtest.h>
#include <cstring>

namespace tasks_test {

class SimBoardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(tlsimSetStateDir(m_board.path().c_str()), 0); }

    static TL_PRINTER_CONFIG readConfig()
    {
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        EXPECT_EQ(tlReadCfgPara(0, &cfg), 0);
        return cfg;
    }
    static void saveConfig(const TL_PRINTER_CONFIG &cfg) { EXPECT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0); }
    // The next configuration read fails.
    static void failConfigRead() { ASSERT_EQ(tlsimFailNext("tlReadCfgPara", 1), 0); }

private:
    trelvo::test::TempDir m_board{"tasksboard"};
};

} // namespace tasks_test
