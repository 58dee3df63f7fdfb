// The standby worker's schedule against the simulated board.
#include "DeviceFixture.h"
#include "StandbyAction.h"

#include <QSignalSpy>
#include <QThread>

namespace {

class StandbyTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        h = openReady();
        standby.setHandle(h);
        // Notes each wait and passes the time on the board's clock without really waiting. The
        // tests tell the waits apart by length: 3000 for the spraying, 5000 when there is nothing
        // to do.
        standby.setSleep([this](int ms) {
            slept.push_back(ms);
            tlsimAdvanceTime(ms);
        });
        // Opening the board may have sent commands of its own; the counts in the tests start after
        // it.
        tlsimClearCommands();
    }

    // Changes only the fields the worker's schedule depends on and keeps the rest of the board's
    // configuration. Mode 1 sprays, mode 2 cleans and mode 0 does neither; spaceTime is the number
    // of idle cycles to let pass.
    void configure(unsigned mode, unsigned spaceTime, double stationX = 50.0, unsigned flashSeconds = 3)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stCleanPara.stStandbyCleanConfig.nDeepMode = mode;
        cfg.stCleanPara.stStandbyCleanConfig.nSpaceTime = spaceTime;
        cfg.stCleanPara.stStandbyCleanConfig.nFlashTime = flashSeconds;
        cfg.stCleanPara.dbFlashXPos = stationX;
        cfg.stCommonConfig.stFlashConfig.nStandbyFreq = 7;
        cfg.stHeadConfig.nHeadCount = 4;
        saveConfig(cfg);
    }

    // Runs the worker's steps in the test's own thread, so the count can be checked between two
    // cycles.
    void cycles(int n)
    {
        for (int i = 0; i < n; ++i)
            standby.cycle();
    }

    // Counts switching on and switching off alike, so one complete spraying makes 2.
    static int flashes() { return tlsimCountCommands("tlFlash"); }

    StandbyAction standby;
    TLHANDLE h = 0;
    std::vector<int> slept;
};

TEST_F(StandbyTest, FlashSprayingAfterTheIdleTime)
{
    configure(1, 100);
    QSignalSpy state(&standby, &StandbyAction::sigActionStateChanged);
    cycles(100);
    EXPECT_EQ(flashes(), 0);
    // The action needs more than spaceTime idle cycles: 100 is not yet enough, 101 is.
    standby.cycle(); // the 101st idle cycle
    EXPECT_EQ(flashes(), 2); // on, and off after the spraying time
    ASSERT_EQ(state.size(), 2);
    EXPECT_TRUE(state.at(0).at(0).toBool());
    EXPECT_FALSE(state.at(1).at(0).toBool());
    // The configured 3 seconds, waited as one piece of 3000 ms.
    EXPECT_NE(std::find(slept.begin(), slept.end(), 3000), slept.end());
    EXPECT_TRUE(log().contains("auto flash start"));
    EXPECT_TRUE(log().contains("auto flash stop"));
    // Starts as true so that the false below must have come from the board.
    bool spraying = true;
    ASSERT_EQ(tlGetFlashEnable(h, &spraying), 0);
    EXPECT_FALSE(spraying);
    double freq = 0;
    ASSERT_EQ(tlsimGetValue(nullptr, "spray_frequency", &freq), 0);
    EXPECT_EQ(freq, 7);
    // After the action the count goes on from 1.
    EXPECT_EQ(standby.idleCycles(), 1);
}

TEST_F(StandbyTest, SprayingSwitchedOffMeanwhileIsNotStoppedAgain)
{
    configure(1, 100);
    cycles(100);
    // Replaces the fixture's sleep. The 3000 ms wait is the spraying time, the only moment between
    // the worker's on and its off.
    standby.setSleep([&](int ms) {
        tlsimAdvanceTime(ms);
        if (ms == 3000)
            tlFlash(h, false, 0); // someone ends it during the spraying time
    });
    tlsimClearCommands();
    standby.cycle();
    EXPECT_EQ(flashes(), 2); // the worker's on and the other off; no second off
    // The worker looks at the spraying state after its wait and leaves it alone if it is already
    // off.
    EXPECT_FALSE(log().contains("auto flash stop"));
}

TEST_F(StandbyTest, CleaningAfterTheIdleTimeAndBusyRestartsTheCount)
{
    configure(2, 100);
    cycles(50);
    // Started by the test, not by the worker, so it stands for any work that interrupts the idle
    // time.
    ASSERT_EQ(tlCleanStart(h, 0), 0); // the printer gets busy in the middle of the count
    standby.cycle();
    EXPECT_EQ(standby.idleCycles(), 0);
    // The count stays at 0 while the cleaning runs. The guard ends the loop after 20 cycles if the
    // board never gets idle again.
    for (int guard = 0; standby.idleCycles() == 0 && guard < 20; ++guard)
        standby.cycle();
    ASSERT_EQ(standby.idleCycles(), 1); // the first idle cycle after the cleaning
    tlsimClearCommands();
    // The count is already 1, so 99 more cycles bring it to 100, still without an action; the next
    // one is the 101st.
    cycles(99);
    EXPECT_EQ(tlsimCountCommands("tlCleanStart"), 0);
    standby.cycle();
    EXPECT_EQ(tlsimCountCommands("tlCleanStart"), 1);
    double heads = 0;
    ASSERT_EQ(tlsimGetValue(nullptr, "clean_heads", &heads), 0);
    EXPECT_EQ(heads, 4);
    EXPECT_TRUE(log().contains("auto clean start"));
}

TEST_F(StandbyTest, SwitchedOffCases)
{
    struct Case
    {
        const char *what;
        unsigned mode, spaceTime;
    };
    // 99 is just below the lowest space time that works, 100, which the other tests use. The 150
    // cycles go well past both, so an action would show.
    for (const Case &c : {Case{"space time below 100", 1, 99}, Case{"mode 0", 0, 100}}) {
        SCOPED_TRACE(c.what);
        configure(c.mode, c.spaceTime);
        slept.clear();
        cycles(150);
        EXPECT_EQ(flashes(), 0);
        EXPECT_EQ(standby.idleCycles(), 0);
        // A cycle that is switched off waits five seconds and doesn't count.
        EXPECT_EQ(slept.front(), 5000);
    }
}

TEST_F(StandbyTest, CarriageAwayFromTheStationLetsTheActionPass)
{
    // At the default station of 50 the same carriage position counts as near, since 0 is below 50
    // + 10; here the limit is -10 + 10 = 0, and 0 is not below it.
    configure(1, 100, -10.0); // X = 0 is exactly the station + 10: not near
    cycles(101);
    EXPECT_EQ(flashes(), 0);
    // The action is skipped, not put off to the next cycle: another full idle time has to pass
    // before the next attempt.
    EXPECT_EQ(standby.idleCycles(), 1); // the count started again
}

TEST_F(StandbyTest, DisconnectedDeviceWaitsAndRestarts)
{
    configure(1, 100);
    cycles(50);
    tlsimSetPlugged(nullptr, false);
    slept.clear();
    standby.cycle();
    EXPECT_EQ(slept, std::vector<int>{5000});
    EXPECT_EQ(standby.idleCycles(), 0);
}

TEST_F(StandbyTest, StopEndsTheLoopAfterItsCycle)
{
    configure(0, 100);
    int n = 0;
    // Switched off, a cycle sleeps once, so the third sleep belongs to the third cycle. stop() is
    // called from inside the loop and lets that cycle finish.
    standby.setSleep([&](int ms) {
        tlsimAdvanceTime(ms);
        if (++n == 3)
            standby.stop();
    });
    standby.start(); // returns after the third cycle
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(standby.isRunning());
}

TEST_F(StandbyTest, StopCutsTheWaitShort)
{
    configure(0, 100); // switched off: each cycle waits five seconds
    // Has no replaced sleep, so its wait is a real one and the test can see it cut short.
    StandbyAction worker;
    worker.setHandle(h);
    QThread *thread = QThread::create([&] { worker.start(); });
    thread->start();
    // stop() must come after the loop has begun, or the test wouldn't show that it ends a wait.
    ASSERT_TRUE(waitUntil([&] { return worker.isRunning(); }));
    worker.stop();
    EXPECT_TRUE(thread->wait(4000)); // well before the five seconds
    // QThread::create leaves the thread to its caller.
    delete thread;
}

} // namespace
