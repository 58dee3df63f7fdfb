// Opening, validity, link loss and return, the device list.
#include "SimFixture.h"

namespace {

// Follows a handle through its life: opening one or all boards, losing and regaining the link,
// closing, and listing the open boards. A link loss is made with tlsimSetPlugged and leaves the
// handle in place, whereas a close ends it for good. Most checks therefore look at both the return
// code and whether the output was written.
class Connection : public SimFixture
{
};

TEST_F(Connection, LinkLossKeepsTheHandleAndConfigurationCalls)
{
    TLHANDLE h = openReady();
    bool valid = false;
    ASSERT_EQ(tlIsValid(h, &valid), 0);
    EXPECT_TRUE(valid);

    ASSERT_EQ(tlsimSetPlugged("0.0.0.0", false), 0);
    valid = true;
    EXPECT_EQ(tlIsValid(h, &valid), 0);
    EXPECT_FALSE(valid);
    unsigned s = 0x55;
    EXPECT_EQ(tlGetFunctionStatus(h, &s), TL_ERR_CONNECTION);
    EXPECT_EQ(s, 0x55u) << "output untouched while the link is down";
    EXPECT_EQ(tlXMotorReset(h, true), TL_ERR_CONNECTION);
    // The library's configuration stays reachable with the same handle.
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    EXPECT_EQ(tlReadCfgPara(h, &cfg), 0);
    EXPECT_EQ(tlSaveCfgPara(h, &cfg, 0, true), 0);

    ASSERT_EQ(tlsimSetPlugged("0.0.0.0", true), 0);
    ASSERT_EQ(tlIsValid(h, &valid), 0);
    EXPECT_TRUE(valid) << "the same handle is valid again";
    // Either of the two low bits marks initialisation. It runs again after the link returns and is
    // over within 2000 ms of board time.
    EXPECT_NE(status(h) & 0x3u, 0u) << "the board initialises again";
    advance(2000);
    EXPECT_EQ(status(h), 0u);
}

TEST_F(Connection, FailedOpenWritesNoHandleAndRetriesSucceedLater)
{
    tlsimSetFault("open_fails", true);
    TLHANDLE h = 0;
    EXPECT_EQ(tlOpenAll(&h, 2000, 0), TL_ERR_CONNECTION);
    EXPECT_EQ(h, 0);
    // tlOpen returns the handle itself, so 0 means failure here, whereas tlOpenAll returns a
    // result code and 0 is success.
    EXPECT_EQ(tlOpen(0, "0.0.0.0", 0), 0);
    tlsimSetFault("open_fails", false);
    EXPECT_EQ(tlOpenAll(&h, 2000, 1), 0);
    EXPECT_NE(h, 0);
    TLHANDLE again = 0;
    EXPECT_EQ(tlOpenAll(&again, 2000, 0), 0);
    EXPECT_EQ(again, h) << "a second open gives the open handle";
}

TEST_F(Connection, UnpluggedBoardCannotBeOpened)
{
    tlsimSetPlugged("0.0.0.0", false);
    TLHANDLE h = 0;
    EXPECT_EQ(tlOpenAll(&h, 2000, 0), TL_ERR_CONNECTION);
    EXPECT_EQ(h, 0);
}

TEST_F(Connection, ReopenAfterCloseAllGivesANewHandle)
{
    TLHANDLE first = openReady();
    tlCloseAll();
    TLHANDLE second = openReady();
    // Handle numbers are not reused across a close, so a stale handle cannot reach the reopened
    // board.
    EXPECT_NE(first, second);
    bool valid = true;
    tlIsValid(first, &valid);
    EXPECT_TRUE(valid) << "unknown handle: flag untouched";
    EXPECT_NE(tlIsValid(first, &valid), 0);
}

TEST_F(Connection, DeviceListHasTheMainBoardFirst)
{
    EXPECT_EQ(tlGetDeviceCount(), 0);
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stBoardBaseCfg.nBoardCnt = 2;
    cfg.stBoardBaseCfg.nMainBoardItem = 1;
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], "192.168.0.2");
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[1], "0.0.0.0");
    ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);

    TLHANDLE h = openReady();
    ASSERT_EQ(tlGetDeviceCount(), 2);
    TLHANDLE got = 0;
    char address[20];
    ASSERT_EQ(tlGetDevice(0, &got, address, sizeof address), 0);
    EXPECT_EQ(got, h);
    EXPECT_STREQ(address, "0.0.0.0");
    ASSERT_EQ(tlGetDevice(1, &got, address, sizeof address), 0);
    EXPECT_STREQ(address, "192.168.0.2");
    EXPECT_NE(got, h);
    EXPECT_NE(tlGetDevice(2, &got, address, sizeof address), 0);
    char tiny[4];
    EXPECT_NE(tlGetDevice(1, &got, tiny, sizeof tiny), 0) << "an address that does not fit is refused";

    unsigned char kind = 9;
    ASSERT_EQ(tlGetCommPort(h, &kind), 0);
    EXPECT_TRUE(kind == TL_PORT_USB2 || kind == TL_PORT_USB3);
    // Here got must still be the second board's handle, so the two refused calls above may not
    // have changed it.
    ASSERT_EQ(tlGetCommPort(got, &kind), 0);
    EXPECT_EQ(kind, TL_PORT_GIGE);
}

TEST_F(Connection, SeparateOpenAndCloseOfOneBoard)
{
    TLHANDLE h = tlOpen(0, "192.168.0.2", 0);
    ASSERT_NE(h, 0);
    bool valid = false;
    ASSERT_EQ(tlIsValid(h, &valid), 0);
    EXPECT_TRUE(valid);
    EXPECT_EQ(tlClose(h), 0);
    // Closing the same handle twice is an error, unlike a repeated tlCloseAll.
    EXPECT_NE(tlClose(h), 0);
    EXPECT_EQ(tlOpen(0, "not an address", 0), 0);
    EXPECT_EQ(tlOpen(0, nullptr, 0), 0);
}

TEST_F(Connection, OpenQueuesTheLifecycleMessages)
{
    openReady();
    std::vector<std::string> seen;
    int index, kind, answer;
    char event[260], msg[260];
    SYSTEMTIME t;
    // Takes messages until the queue is empty. Later ones may follow, but the first three must
    // come in this order.
    while (tlGetTryInfo(&index, event, 260, msg, 260, &kind, &answer, &t) == 0)
        seen.push_back(std::string(event) + "|" + msg);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Open_2|Create 1 board connection");
    EXPECT_EQ(seen[1], "initialization|Wait for the board initialization to complete");
    EXPECT_EQ(seen[2], "initialization|Connection succeeded");
}

} // namespace
