// The one road for changes of the configuration record, and the six axis
// toggles, against the simulated board.
#include "AxisJog.h"
#include "ConfigRecordEdit.h"
#include "DeviceFixture.h"

namespace {

class ConfigRecordTest : public DeviceFixture
{
protected:
    static TL_PRINTER_CONFIG stored() { return readConfig(); }
    // A change edits the record it is given and returns true to have it stored; false refuses it.
    // 12.5 and 1.0 have exact binary forms, so the tests can compare them with EXPECT_EQ.
    static bool setMargin(TL_PRINTER_CONFIG &r)
    {
        r.stCommonConfig.stMarginConfig.fX1Margin = 12.5;
        return true;
    }
};

TEST_F(ConfigRecordTest, ChangeIsStoredAndOnlyThenCopied)
{
    TL_PRINTER_CONFIG board = readConfig();
    board.stHeadConfig.nHeadCount = 6;
    board.stCommonConfig.stMarginConfig.fX1Margin = 1.0;
    saveConfig(board);
    TL_PRINTER_CONFIG window;
    // The window's copy differs from the board in every field the test looks at. Had apply edited
    // and stored this copy, the head count on the board would become 0; it stays 6 because the
    // change is made to a record freshly read from the board.
    std::memset(&window, 0, sizeof window);

    EXPECT_EQ(ConfigRecordEdit::apply(0, &window, setMargin, "X margin"), ConfigRecordEdit::Stored);
    EXPECT_EQ(stored().stCommonConfig.stMarginConfig.fX1Margin, 12.5);
    // The rest of the stored record survives; the window has the whole of it.
    EXPECT_EQ(stored().stHeadConfig.nHeadCount, 6);
    EXPECT_EQ(window.stCommonConfig.stMarginConfig.fX1Margin, 12.5);
    EXPECT_EQ(window.stHeadConfig.nHeadCount, 6);
}

TEST_F(ConfigRecordTest, FailuresStoreNothingAndKeepTheWindowsCopy)
{
    TL_PRINTER_CONFIG board = readConfig();
    board.stHeadConfig.nHeadCount = 6;
    board.stCommonConfig.stMarginConfig.fX1Margin = 1.0;
    saveConfig(board);

    const struct
    {
        const char *what;
        // A null entry lets the device calls succeed, so that the change itself is what stops the
        // store.
        const char *failing; // the device call that fails, or none
        ConfigRecordEdit::Change change;
        ConfigRecordEdit::Result result;
        const char *logged;
    } rows[] = {
        {"failed read", "tlReadCfgPara", setMargin, ConfigRecordEdit::ReadFailed,
         "Failed to read config, X margin not stored"},
        {"failed store", "tlSaveCfgPara", setMargin, ConfigRecordEdit::StoreFailed,
         "Failed to save config, X margin not stored"},
        {"refused change", nullptr, [](TL_PRINTER_CONFIG &) { return false; }, ConfigRecordEdit::Refused,
         "X margin refused"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TL_PRINTER_CONFIG window;
        // A fill no real record has: the head count reads 0x5A5A5A5A afterwards only if apply left
        // the window's copy alone.
        std::memset(&window, 0x5A, sizeof window);
        if (r.failing) {
            // Armed after the setup and right before apply, because the failure hits the next call
            // of that name and is then used up. The reads in stored() below work again for that
            // reason.
            ASSERT_EQ(tlsimFailNext(r.failing, 11), 0);
        }
        EXPECT_EQ(ConfigRecordEdit::apply(0, &window, r.change, "X margin"), r.result);
        // No zero-filled record reached the board, and the window kept its copy.
        EXPECT_EQ(stored().stHeadConfig.nHeadCount, 6);
        // In the failed store row the margin had already been changed to 12.5 in the working
        // record, yet the board must still have 1.0.
        EXPECT_EQ(stored().stCommonConfig.stMarginConfig.fX1Margin, 1.0);
        EXPECT_EQ(window.stHeadConfig.nHeadCount, 0x5A5A5A5A);
        EXPECT_TRUE(log().contains(QLatin1String(r.logged)));
    }
}

TEST_F(ConfigRecordTest, ReadReplacesTheCopyOnlyWhenItSucceeds)
{
    TL_PRINTER_CONFIG board = readConfig();
    board.stHeadConfig.nHeadCount = 6;
    saveConfig(board);
    TL_PRINTER_CONFIG copy;
    std::memset(&copy, 0, sizeof copy);
    copy.stHeadConfig.nHeadCount = 3;

    ASSERT_EQ(tlsimFailNext("tlReadCfgPara", 11), 0);
    EXPECT_FALSE(ConfigRecordEdit::read(0, &copy, "board parameter load"));
    // The 3 set above survives the failed read. The second read succeeds without further setup and
    // brings in the board's 6.
    EXPECT_EQ(copy.stHeadConfig.nHeadCount, 3);
    EXPECT_TRUE(log().contains(QLatin1String("Failed to read config for board parameter load")));
    EXPECT_TRUE(ConfigRecordEdit::read(0, &copy, "board parameter load"));
    EXPECT_EQ(copy.stHeadConfig.nHeadCount, 6);
}

TEST_F(ConfigRecordTest, AxisTogglesStartWhenStoppedAndStopWhileRunning)
{
    const TLHANDLE h = openReady();
    const struct
    {
        AxisJog::Axis axis;
        const char *command;
        // Simulated time between the two toggles. It must be short enough that the action still
        // runs at the second one, or that toggle would start it again instead of stopping it. The
        // rows share one board and depend on their order: 200 ms out, then only 30 ms back. A
        // reset gets just 1 ms.
        int runMs;
    } rows[] = {
        // Away from the axis's home first, for long enough that the way back
        // still runs when it is toggled again.
        {AxisJog::XLeft, "tlXMotorMoveToLeft", 200},  {AxisJog::XRight, "tlXMotorMoveToRight", 30},
        {AxisJog::YFront, "tlYMotorMoveToHead", 200}, {AxisJog::YBack, "tlYMotorMoveToBack", 30},
        {AxisJog::ZUp, "tlZMotorMoveToUp", 200},      {AxisJog::ZDown, "tlZMotorMoveToDown", 30},
        {AxisJog::XReset, "tlXMotorReset", 1},         {AxisJog::YReset, "tlYMotorReset", 1},
        {AxisJog::ZReset, "tlZMotorReset", 1},         {AxisJog::UFront, "tlMZMotorMoveToUp", 200},
        {AxisJog::UBack, "tlMZMotorMoveToDown", 30},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.command);
        // Emptied for each row, so that the counts below belong to this axis alone.
        tlsimClearCommands();
        EXPECT_TRUE(AxisJog::toggle(h, r.axis));
        tlsimAdvanceTime(r.runMs);
        EXPECT_TRUE(AxisJog::toggle(h, r.axis));
        // Gives the stopped action time to end before the next row starts its own.
        tlsimAdvanceTime(500);
        const QString start = QStringLiteral("%1 start=1").arg(QLatin1String(r.command));
        const QString stop = QStringLiteral("%1 start=0").arg(QLatin1String(r.command));
        // Exactly one start and one stop: a second toggle that started the axis again would make
        // this count 2 and the next one 0.
        EXPECT_EQ(tlsimCountCommands(start.toLatin1().constData()), 1);
        EXPECT_EQ(tlsimCountCommands(stop.toLatin1().constData()), 1);
    }
}

TEST_F(ConfigRecordTest, AxisToggleSendsNothingWithoutDeviceOrAnswer)
{
    tlsimClearCommands();
    // Handle 0 is refused here, although the record tests above pass 0 to ConfigRecordEdit and
    // succeed.
    EXPECT_FALSE(AxisJog::toggle(0, AxisJog::XLeft));
    EXPECT_TRUE(log().contains(QLatin1String("device disconnected!")));
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft"), 0);

    const TLHANDLE h = openReady();
    // The toggle asks the board whether the action has stopped before it chooses between start and
    // stop. Without an answer it must send neither, since a wrong guess could set a resting axis
    // moving.
    ASSERT_EQ(tlsimFailNext("tlGetActionStop", 11), 0);
    EXPECT_FALSE(AxisJog::toggle(h, AxisJog::XLeft));
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft"), 0);
}

} // namespace
