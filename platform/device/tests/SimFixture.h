#pragma once
// A fresh simulated board for each test: its own state folder, a frozen clock
// that the test moves on by hand, and the main board opened and initialised.
#include "PrnFormat.h"
#include "TestSupport.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class SimFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(tlsimSetStateDir(m_dir.path().c_str()), 0);
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
    }

    void TearDown() override { tlCloseAll(); }

    // Opens the main board and lets it finish initialising.
    TLHANDLE openReady()
    {
        TLHANDLE h = 0;
        EXPECT_EQ(tlOpenAll(&h, 2000, 0), 0);
        EXPECT_NE(h, 0);
        tlsimAdvanceTime(2000);
        return h;
    }

    // A restart of the process: memory dropped, the state folder kept.
    void restart()
    {
        tlsimReset();
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
    }

    static void advance(double ms) { tlsimAdvanceTime(ms); }

    static unsigned status(TLHANDLE h)
    {
        unsigned s = 0xDEAD;
        EXPECT_EQ(tlGetFunctionStatus(h, &s), 0);
        return s;
    }

    static int finished(TLHANDLE h, int action)
    {
        int f = -1;
        EXPECT_EQ(tlGetActionStop(h, action, &f), 0);
        return f;
    }

    static TL_MOTOR_STATE motorState(TLHANDLE h, int motor)
    {
        TL_MOTOR_STATE st;
        std::memset(&st, 0, sizeof st);
        EXPECT_EQ(tlGetMotorState(h, motor, reinterpret_cast<unsigned char *>(&st)), 0);
        return st;
    }

    static TL_PRINTER_CONFIG readConfig()
    {
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        EXPECT_EQ(tlReadCfgPara(0, &cfg), 0);
        return cfg;
    }

    const std::string &dir() const { return m_dir.path(); }

    // A PRN file of the own format: width 720 px at 720 dpi (25.4 mm), 1 bit, 4 planes.
    std::string makePrn(const std::string &name, uint32_t rows) { return makePrnIn(dir(), name, rows); }
    static std::string makePrnIn(const std::string &folder, const std::string &name, uint32_t rows)
    {
        const std::string path = folder + "/" + name;
        std::FILE *f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        const prn::QMRX_PRN_IMAGE_INFO header = prn::makeQmrxHeader(720, 720, 720, rows, 4, 1);
        EXPECT_TRUE(prn::writeQmrxHeader(f, header));
        std::vector<unsigned char> row(prn::rowBytes(header.info), 0x0F);
        for (uint32_t r = 0; r < rows; ++r)
            std::fwrite(row.data(), 1, row.size(), f);
        std::fclose(f);
        return path;
    }

    static TL_PRINT_TASK fileTask(const std::string &path, uint32_t copies = 1)
    {
        TL_PRINT_TASK task;
        std::memset(&task, 0, sizeof task);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        std::strncpy(task.cImageFileName, name.c_str(), sizeof task.cImageFileName - 1);
        std::strncpy(task.cImageFilePath, path.c_str(), sizeof task.cImageFilePath - 1);
        task.nPage = copies;
        return task;
    }

private:
    trelvo::test::TempDir m_dir{"simboard"};
};
