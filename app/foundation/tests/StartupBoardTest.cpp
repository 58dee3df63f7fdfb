// Start-up against the simulated board: the single-instance key is the first
// board address of the library's configuration record.
#include "ProgramFolder.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <cstring>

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

} // namespace
