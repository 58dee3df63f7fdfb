// Start-up against the simulated board: the single-instance key is the first
// board address of the library's configuration record.
#include "CPrintParam.h"
#include "ProgramFolder.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace {

// Makes address the first board of the library configuration that the
// program of this folder will read.
void setFirstBoard(ProgramFolder &folder, const char *address)
{
    ASSERT_EQ(tlsimSetStateDir(folder.path("BoardSim").c_str()), 0);
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], address);
    ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
}

TEST(StartupOnBoard, OneInstancePerFirstBoardAddress)
{
    trelvo::test::TempDir sharedTmp{"segments"};
    ProgramFolder usb(sharedTmp.path()), network(sharedTmp.path()), usbAgain(sharedTmp.path());
    setFirstBoard(network, "192.168.0.2");

    auto first = usb.start();
    ASSERT_TRUE(usb.waitForTrace("Running for board 0.0.0.0")) << usb.trace().toStdString();
    auto second = network.start();
    EXPECT_TRUE(network.waitForTrace("Running for board 192.168.0.2")) << network.trace().toStdString();
    EXPECT_EQ(usbAgain.run({}), 255); // the same board as the first

    ProgramFolder::stop(*first);
    ProgramFolder::stop(*second);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(usb.trace().trimmed().endsWith("********Program exited********"));
}

// A start whose named parameter file ("mine.xml") is missing restores it
// from the backup of its own name, not from a newer backup of another name;
// the record keeps its values. Where "Back" holds no backup of the name the
// newest one takes its place, and in the "Local" and "Soft" load modes the
// record takes its values with its name; in "Local" the board's copy, which
// the start could not reach, is written at the connection.
TEST(StartupOnBoard, AMissingParameterFileIsRestoredWithItsValues)
{
    const struct
    {
        const char *what;
        int mode;
        bool ownBackup;   // "Back" holds "mine.xml"
        const char *name; // the configuration named after the start
        double x1;        // the record's X margin after it
        bool boardCopy;   // the board's copy holds the record after the connection
    } rows[] = {
        {"its own backup, Local", 1, true, "mine.xml", 7, false},
        {"its own backup, Soft", 3, true, "mine.xml", 7, false},
        {"another backup, Local", 1, false, "newer.xml", 33, true},
        {"another backup, Soft", 3, false, "newer.xml", 33, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ProgramFolder folder;
        ASSERT_EQ(tlsimSetStateDir(folder.path("BoardSim").c_str()), 0);
        tlsimSetProgramDir(folder.path("").c_str());
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
        std::memset(cfg.stCommonConfig.sWaveCfgPathName, 0, sizeof cfg.stCommonConfig.sWaveCfgPathName);
        std::memset(cfg.stCommonConfig.sCleanCfgPathName, 0, sizeof cfg.stCommonConfig.sCleanCfgPathName);
        const auto backup = [&](const char *name, double x1) {
            TL_PRINTER_CONFIG file = cfg;
            std::strcpy(file.stUiConfig.szName, name);
            file.stCommonConfig.stMarginConfig.fX1Margin = x1;
            ASSERT_TRUE(CPrintParam().saveConfigFile(folder.path(std::string("Back/") + name).c_str(), file));
        };
        std::filesystem::create_directories(folder.path("Back"));
        if (row.ownBackup) {
            backup("mine.xml", 5);
            std::filesystem::last_write_time(folder.path("Back/mine.xml"),
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        }
        backup("newer.xml", 33);
        std::strcpy(cfg.stUiConfig.szName, "mine.xml");
        cfg.stCommonConfig.stMarginConfig.fX1Margin = 7;
        ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
        ASSERT_TRUE(trelvo::test::writeFile(folder.path("System/DeviceConfig.ini"),
                                            "[config]\npath=mine.xml\nclean=\nloadConfigSel=" + std::to_string(row.mode)
                                                + "\nwaveDir=\n"));

        auto program = folder.start();
        ASSERT_TRUE(folder.waitForTrace("Running for board")) << folder.trace().toStdString();
        if (row.boardCopy) {
            EXPECT_TRUE(folder.waitForTrace("Parameters saved while the printer was away were written to the printer."))
                << folder.trace().toStdString();
        }
        ProgramFolder::stop(*program);
        const std::string ini = trelvo::test::readFile(folder.path("System/DeviceConfig.ini"));
        EXPECT_NE(ini.find(std::string("path=") + row.name + "\n"), std::string::npos) << ini;
        TL_PRINTER_CONFIG restored{};
        EXPECT_TRUE(CPrintParam().loadConfigFile(folder.path(std::string("SoftConfig/") + row.name).c_str(), restored));
        EXPECT_STREQ(restored.stUiConfig.szName, row.name);
        TL_PRINTER_CONFIG record{};
        ASSERT_EQ(tlReadCfgPara(0, &record), 0);
        EXPECT_STREQ(record.stUiConfig.szName, row.name);
        EXPECT_DOUBLE_EQ(record.stCommonConfig.stMarginConfig.fX1Margin, row.x1);
        if (row.boardCopy) {
            TL_PRINTER_CONFIG stored{};
            EXPECT_EQ(tlsimReadStoredConfig("0.0.0.0", &stored), 0);
            EXPECT_STREQ(stored.stUiConfig.szName, row.name);
            EXPECT_DOUBLE_EQ(stored.stCommonConfig.stMarginConfig.fX1Margin, row.x1);
        }
        tlsimReset();
    }
}

} // namespace
