// The calling conventions of the device library as the program keeps them.
#include "DeviceCommand.h"
#include "DeviceFixture.h"

namespace {

using CommandTest = DeviceFixture;

// Each control starts its action when the previous one of its number has
// finished, and stops it while it runs.
TEST_F(CommandTest, ControlsToggleByTheirActionNumber)
{
    struct Case
    {
        int action;
        int (*command)(TLHANDLE, bool);
        unsigned statusBit;
    };
    const Case cases[] = {
        {TL_ACTION_X_LEFT, tlXMotorMoveToLeft, TL_FS_X_LEFT},
        {TL_ACTION_X_RIGHT, tlXMotorMoveToRight, TL_FS_X_RIGHT},
        {TL_ACTION_Y_TO_HEAD, tlYMotorMoveToHead, TL_FS_Y_FEED},
        {TL_ACTION_Y_BACK, tlYMotorMoveToBack, TL_FS_Y_BACK},
        {TL_ACTION_Z_UP, tlZMotorMoveToUp, TL_FS_Z_UP},
        {TL_ACTION_Z_DOWN, tlZMotorMoveToDown, TL_FS_Z_DOWN},
        {TL_ACTION_Y_RESET, tlYMotorReset, TL_FS_Y_RESET},
        {TL_ACTION_ALTIMETRY, tlZAltimetry, TL_FS_ALTIMETRY},
    };
    const TLHANDLE h = openReady();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        if (c.action == TL_ACTION_X_RIGHT || c.action == TL_ACTION_Y_BACK || c.action == TL_ACTION_Z_DOWN) {
            // Away from the origin first, so that the move toward it has a way to go.
            ASSERT_EQ(tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 100), 0);
            ASSERT_EQ(tlYMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 100), 0);
            ASSERT_EQ(tlZMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 10), 0);
            tlsimAdvanceTime(60000);
        }
        bool started = false;
        EXPECT_EQ(DeviceCommand::toggle(h, c.action, c.command, &started), 0);
        EXPECT_TRUE(started);
        tlsimAdvanceTime(50);
        EXPECT_NE(DeviceCommand::functionStatus(h) & c.statusBit, 0u);
        EXPECT_EQ(DeviceCommand::toggle(h, c.action, c.command, &started), 0);
        EXPECT_FALSE(started);
        tlsimAdvanceTime(60000);
        EXPECT_TRUE(DeviceCommand::actionFinished(h, c.action));
    }
}

TEST_F(CommandTest, WaitingForTheEndOfAnAction)
{
    const TLHANDLE h = openReady();
    ASSERT_EQ(tlCleanStart(h, 0), 0);
    int polls = 0;
    EXPECT_TRUE(DeviceCommand::waitActionStop(h, TL_ACTION_CLEAN, DeviceCommand::kStopPollMs, [&](int ms) {
        ++polls;
        tlsimAdvanceTime(ms);
    }));
    EXPECT_GE(polls, 40); // five steps of a second at 100 ms
    EXPECT_FALSE(DeviceCommand::isValid(0));
    EXPECT_FALSE(DeviceCommand::waitActionStop(0, TL_ACTION_CLEAN, 1, [](int) {}));
}

// A board whose flash transfer never ends (its clock stands still) does not
// hold the caller longer than the flash time limit, counted in waits.
TEST_F(CommandTest, FlashTransferThatNeverEndsGivesUpAtTheLimit)
{
    const TLHANDLE h = openReady();
    DeviceCommand::setFlashTimeLimitMs(200);
    unsigned char block[TL_FLASH_PARAM_SIZE] = {};
    int waitedMs = 0;
    EXPECT_FALSE(DeviceCommand::flashTransfer(h, TL_FLASH_READ, block, TL_FLASH_PARAM_ADDR, sizeof block,
                                              [&](int ms) { waitedMs += ms; }));
    EXPECT_EQ(waitedMs, 200);
    tlsimAdvanceTime(1000); // the abandoned transfer ends on the board
    // With the clock moving the same transfer ends well inside the limit.
    EXPECT_TRUE(DeviceCommand::flashTransfer(h, TL_FLASH_READ, block, TL_FLASH_PARAM_ADDR, sizeof block,
                                             [](int ms) { tlsimAdvanceTime(ms); }));
    DeviceCommand::setFlashTimeLimitMs(0);
    EXPECT_EQ(DeviceCommand::flashTimeLimitMs(), DeviceCommand::kFlashTimeLimitMs);
}

} // namespace
