// The print-progress watchdog against a print on the simulated board.
#include "DeviceCommand.h"
#include "DeviceFixture.h"
#include "PrintProgressWatchdog.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Drives check() by hand on a clock of its own, so minutes of printing pass without waiting and
// without the watchdog's thread.
class WatchdogTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        h = openReady();
        // The queries capture the fixture and read h at each call, so they follow the device as a
        // test unplugs it or pauses the print.
        dog.setProbe({[this] { return DeviceCommand::isValid(h); }, [this] { return DeviceCommand::functionStatus(h); },
                      [this] { return DeviceCommand::printProgress(h); }});
        dog.setClock([this] { return now; });
    }

    void startChart(int rows = 200000)
    {
        TL_PRINT_TASK task;
        std::memset(&task, 0, sizeof task);
        task.ptdPrintType = 10;
        // The height sets how fast the progress moves: the more rows, the smaller the share
        // printed in each tick.
        task.stPrnInfo.nHeight = static_cast<uint32_t>(rows);
        task.isTestFileType = 1;
        ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    }

    // One check of the loop, 500 ms after the last.
    bool tick()
    {
        // Both clocks have to advance together: now is the time the watchdog measures with, the
        // simulated one moves the print. With just one of them moving, a healthy print would look
        // stalled or a stall would never come due.
        now += 500;
        tlsimAdvanceTime(500);
        return dog.check();
    }

    int ticksFor(qint64 ms, QSignalSpy &spy)
    {
        // Counts the reports of this span alone, so one spy can serve several spans in a row.
        const int before = spy.size();
        for (qint64 t = 0; t < ms; t += 500)
            tick();
        return spy.size() - before;
    }

    PrintProgressWatchdog dog;
    TLHANDLE h = 0;
    qint64 now = 5000000;
};

TEST_F(WatchdogTest, StalledPrintIsReportedOnce)
{
    startChart();
    // Lets the print get going before the stall, so the reported progress is above zero.
    tick();
    ASSERT_EQ(tlsimSetFault("print_stall", true), 0);
    QSignalSpy stuck(&dog, &PrintProgressWatchdog::sigPrintStuck);
    tick(); // the baseline moves to the stalled progress
    int checks = 0;
    // The limit of 1000 checks ends the loop if no report comes; 180 s at 500 ms a check needs
    // about 360.
    while (stuck.isEmpty() && checks < 1000) {
        tick();
        ++checks;
    }
    ASSERT_EQ(stuck.size(), 1);
    const qint64 stuckMs = stuck.at(0).at(1).toLongLong();
    EXPECT_GE(stuckMs, 180000);
    // The report comes at the first check that reaches 180 s, so it is less than one 500 ms step
    // late.
    EXPECT_LT(stuckMs, 180500);
    EXPECT_GT(stuck.at(0).at(0).toDouble(), 0.0);
    EXPECT_EQ(ticksFor(600000, stuck), 0); // not again while it stays
}

TEST_F(WatchdogTest, MovingPausedOrIdleIsNoStall)
{
    QSignalSpy stuck(&dog, &PrintProgressWatchdog::sigPrintStuck);
    EXPECT_EQ(ticksFor(400000, stuck), 0); // idle

    startChart(100000000); // slow but moving
    EXPECT_EQ(ticksFor(400000, stuck), 0);

    // The progress stands still during a pause as in a stall, so the status word has to make the
    // difference.
    ASSERT_EQ(tlPrintPause(h), 0);
    EXPECT_EQ(ticksFor(600000, stuck), 0); // paused for ten minutes
}

TEST_F(WatchdogTest, SlowCreepCountsAsMovement)
{
    double progress = 10.0;
    // Every query adds 0.004, so 360 of them, three minutes at one per check, add just 1.44. Such
    // small steps must still restart the timing.
    dog.setProbe({[] { return true; }, [] { return unsigned(TL_FS_PRINTING); }, [&] { return progress += 0.004; }});
    QSignalSpy stuck(&dog, &PrintProgressWatchdog::sigPrintStuck);
    EXPECT_EQ(ticksFor(400000, stuck), 0);
}

TEST_F(WatchdogTest, LossOfTheDeviceRestartsTheTiming)
{
    startChart();
    tick();
    ASSERT_EQ(tlsimSetFault("print_stall", true), 0);
    QSignalSpy stuck(&dog, &PrintProgressWatchdog::sigPrintStuck);
    EXPECT_EQ(ticksFor(120000, stuck), 0);
    tlsimSetPlugged(nullptr, false);
    // One check has to fall into the gap. Without it the watchdog would never see the device
    // missing and would keep its old timing.
    tick();
    tlsimSetPlugged(nullptr, true);
    EXPECT_EQ(ticksFor(120000, stuck), 0); // 240 s in all, but timed from zero again
    // 120 s and 70 s since the return make 190 s, past the 180 s limit, so the stall is now
    // reported.
    EXPECT_EQ(ticksFor(70000, stuck), 1);
}

TEST_F(WatchdogTest, ThreadStopsOnItsOwn)
{
    PrintProgressWatchdog thread;
    // With no device in sight the loop has nothing to report; the test is about starting and
    // ending the thread.
    thread.setProbe({[] { return false; }, [] { return 0u; }, [] { return 0.0; }});
    thread.setIntervalMs(5);
    thread.start();
    ASSERT_TRUE(waitUntil([&] { return thread.isRunning(); }));
    thread.stop();
    EXPECT_TRUE(thread.wait(5000));
}

// The window's own watchdog reports a stall in the log and on the serial
// command line.
TEST_F(WatchdogTest, WindowReportsTheStall)
{
    TrelvoPrinterClassic::setStartupDelayMs(30);
    // The delay is shared by all windows. The guard restores it even when a failed ASSERT leaves
    // the test early.
    const auto startupDelay = qScopeGuard([] { TrelvoPrinterClassic::setStartupDelayMs(500); });
    TrelvoPrinterClassic window(readConfig(), 0, false);
    ASSERT_TRUE(window_start::started(window));
    QSignalSpy sent(&window, &TrelvoPrinterClassic::sigSerialPortMessage);
    // Emits the signal directly instead of waiting for a stall, so this checks just the way from
    // the watchdog to the log and the serial message.
    emit window.printWatchdog()->sigPrintStuck(37.5, 180250);
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }, 2000));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject message = QJsonDocument::fromJson(sent.at(0).at(0).toString().toUtf8()).object();
    EXPECT_EQ(message.value("command").toString(), "print_stuck_event");
    const QJsonObject data = message.value("data").toObject();
    // The type is checked apart from the value, because toBool() gives false for a number or a
    // text and would hide which of the two is wrong.
    EXPECT_TRUE(data.value("ret").isBool());
    EXPECT_TRUE(data.value("ret").toBool());
    EXPECT_DOUBLE_EQ(data.value("progress").toDouble(), 37.5);
    EXPECT_EQ(data.value("stuckMs").toVariant().toLongLong(), 180250);
    EXPECT_TRUE(log().contains("print progress stuck detected: progress=37.50%, stuck=180250ms")) << log().toStdString();
    window.close();
}

// The window hands its queries in; a watchdog made without them sees no
// device and reports nothing.
TEST(WatchdogWithoutProbe, SeesNoDevice)
{
    PrintProgressWatchdog dog;
    // With a limit of 0 ms no stall is too short to report, so the silence must come from the
    // missing probe and not from the timing.
    dog.setStuckAfterMs(0);
    QSignalSpy stuck(&dog, &PrintProgressWatchdog::sigPrintStuck);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dog.check());
    EXPECT_TRUE(stuck.isEmpty());
}

TEST(WatchdogWindowQueries, NoWindowMeansNoDevice)
{
    // The static queries go through the current window, so the test is meaningful just when no
    // earlier test has left one behind.
    ASSERT_EQ(TrelvoPrinterClassic::instance(), nullptr);
    EXPECT_FALSE(TrelvoPrinterClassic::isDeviceValid());
    EXPECT_EQ(TrelvoPrinterClassic::getFunctionStatus(), 0u);
}

} // namespace
