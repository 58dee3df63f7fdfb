/*
 * Tests the board connection against the simulated printer library: the choice of address, opening
 * and closing, and storing a record file. The fixture points the simulator at a temporary state
 * folder and closes the handles after each test. Faults and plug state are set inside the tests,
 * and stored records are read back to see what reached the board.
 */
#include "BoardConnection.h"

#include "TestSupport.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using trelvo::test::TempDir;

struct Board : ::testing::Test
{
    TempDir state{"ptboard"};
    void SetUp() override
    {
        ASSERT_EQ(tlsimSetStateDir(state.path().c_str()), 0);
        tlsimSetTimeScale(0);
    }
    void TearDown() override { tlCloseAll(); }
};

TEST(BoardAddress, UsbIsAlwaysTheZeroAddressEthernetTheDottedField)
{
    struct Case
    {
        bool eth;
        QString field;
        QString address;
    } cases[] = {
        {false, "10.1.2.3", "0.0.0.0"},   {true, "192.168.0.2", "192.168.0.2"}, {true, "10.1..", "10.1.0.0"},
        {true, "300.1.2.3", "255.1.2.3"}, {true, "", "0.0.0.0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoardConnection::address(c.eth, c.field), c.address) << c.field.toStdString();
}

TEST_F(Board, OpensClosesAndClosesAgainWhenItGoes)
{
    TLHANDLE handle = 0;
    {
        BoardConnection board;
        EXPECT_FALSE(board.isOpen());
        ASSERT_TRUE(board.open("192.168.0.2"));
        handle = board.handle();
        EXPECT_TRUE(board.isOpen());
        EXPECT_TRUE(board.close());
        EXPECT_FALSE(board.isOpen());
        // The same object opens again after a close and is left open here, so that leaving the
        // scope has to close it.
        ASSERT_TRUE(board.open("0.0.0.0"));
        handle = board.handle();
        bool valid = false;
        tlIsValid(handle, &valid);
        ASSERT_TRUE(valid);
    }
    bool valid = false;
    tlIsValid(handle, &valid);
    EXPECT_FALSE(valid); // closed by the destructor
}

TEST_F(Board, AFailedOpenLeavesNoHandleAndStoringNeedsAConnection)
{
    tlsimSetFault("open_fails", true);
    BoardConnection board;
    EXPECT_FALSE(board.open("0.0.0.0"));
    EXPECT_EQ(board.handle(), 0);
    EXPECT_NE(board.store("/tmp/x.xml"), 0);
    // The store fails before a backup command is sent, so the simulator has counted none.
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
}

TEST_F(Board, StoresARecordFileAndReportsARefusal)
{
    BoardConnection board;
    ASSERT_TRUE(board.open("0.0.0.0"));
    tlsimAdvanceTime(2000);
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    // A value other than the zero fill, so the read-back shows that the file's content was stored.
    cfg.stHeadConfig.nHeadCount = 7;
    const std::string path = state.file("record.bin");
    ASSERT_TRUE(trelvo::test::writeFile(path, std::string(reinterpret_cast<const char *>(&cfg), sizeof cfg)));
    EXPECT_EQ(board.store(QString::fromStdString(path)), 0);
    TL_PRINTER_CONFIG stored;
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", &stored), 0);
    EXPECT_EQ(stored.stHeadConfig.nHeadCount, 7);

    tlsimFailNext("tlBackupCfgPara", 11);
    // The library's error code comes back unchanged.
    EXPECT_EQ(board.store(QString::fromStdString(path)), 11);
    tlsimSetPlugged("0.0.0.0", false);
    // Unplugging makes isOpen() false without a call of close().
    EXPECT_FALSE(board.isOpen());
    EXPECT_NE(board.store(QString::fromStdString(path)), 0);
}

// A file named with characters GBK lacks is refused: in GBK its name would
// become another one ("a???.bin").
TEST_F(Board, AFileNameGbkCannotHoldIsRefused)
{
    BoardConnection board;
    ASSERT_TRUE(board.open("0.0.0.0"));
    tlsimAdvanceTime(2000);
    const auto put = [&](const std::string &name, uint32_t heads) {
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        cfg.stHeadConfig.nHeadCount = heads;
        const std::string bytes(reinterpret_cast<const char *>(&cfg), sizeof cfg);
        EXPECT_TRUE(trelvo::test::writeFile(state.file(name), bytes));
    };
    put("a\xED\x95\x9C.bin", 7);
    // The decoy: a lossy conversion of the first name would open this file and store 9 heads
    // instead of failing.
    put("a???.bin", 9);
    EXPECT_NE(board.store(QString::fromStdString(state.file("a\xED\x95\x9C.bin"))), 0);
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    TL_PRINTER_CONFIG stored;
    // The read may fail, as nothing was stored; the head count matters only when there is a
    // record.
    if (tlsimReadStoredConfig("0.0.0.0", &stored) == 0) {
        EXPECT_NE(stored.stHeadConfig.nHeadCount, 9u);
    }
}

} // namespace
