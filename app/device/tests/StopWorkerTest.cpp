// The stop worker against the simulated board: one action at a time, each
// polled to its end on the worker's own thread.
#include "DeviceFixture.h"
#include "StopFumThread.h"

#include <atomic>
#include <thread>

namespace {

class StopWorkerTest : public DeviceFixture
{
};

TEST_F(StopWorkerTest, CleanStopPollsTheCleaningToItsEnd)
{
    const TLHANDLE h = openReady();
    ASSERT_EQ(tlCleanStart(h, 0), 0);
    tlsimClearCommands();
    StopFumThread worker;
    worker.setSleep(boardSleep());
    worker.setDevice(h);
    worker.setPauseMode(false);
    worker.setActionCode(TL_ACTION_CLEAN);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return !worker.isRunning(); }));
    EXPECT_TRUE(worker.lastRunSucceeded());
    EXPECT_EQ(tlsimCountCommands("tlCleanStop"), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 0);
    int finished = 0;
    ASSERT_EQ(tlGetActionStop(h, TL_ACTION_CLEAN, &finished), 0);
    EXPECT_NE(finished, 0);
    // Once done it takes the next action.
    worker.setPause(true);
    EXPECT_TRUE(worker.start());
    worker.stop();
}

TEST_F(StopWorkerTest, ASecondStartWhileOneRunsIsRefusedAndStopEndsThePolling)
{
    const TLHANDLE h = openReady();
    ASSERT_EQ(tlCleanStart(h, 0), 0);
    std::atomic<int> polls{0};
    StopFumThread worker;
    // The board's clock stands still: the cleaning never ends by itself.
    worker.setSleep([&](int) {
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    worker.setDevice(h);
    worker.setActionCode(TL_ACTION_CLEAN);
    ASSERT_TRUE(worker.start());
    EXPECT_TRUE(worker.isRunning()); // marked before its thread runs
    EXPECT_FALSE(worker.start());
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return polls.load() > 3; }));
    EXPECT_TRUE(worker.isRunning());
    worker.stop();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_FALSE(worker.lastRunSucceeded());
}

TEST_F(StopWorkerTest, PauseAndContinueAreSentOnce)
{
    const TLHANDLE h = openReady();
    tlsimClearCommands();
    StopFumThread worker;
    worker.setDevice(h);
    for (bool pause : {true, false}) {
        worker.setPause(pause);
        ASSERT_TRUE(worker.start());
        ASSERT_TRUE(trelvo::test::waitUntil([&] { return !worker.isRunning(); }));
    }
    EXPECT_EQ(tlsimCountCommands("tlPrintPause"), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintContinue"), 1);
    // A failed query of the action ends the stop at once.
    worker.setPauseMode(false);
    worker.setActionCode(TL_ACTION_PRINT_STOP);
    ASSERT_EQ(tlsimFailNext("tlGetActionStop", 11), 0);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return !worker.isRunning(); }));
    EXPECT_EQ(worker.lastResult(), 11);
}

// The starter waits for the board's answer to the command, not for a stop
// to end; a command the board refused is no success, however soon its end
// is seen.
TEST_F(StopWorkerTest, TheStarterHearsTheBoardsAnswerToTheCommand)
{
    const TLHANDLE h = openReady();
    StopFumThread worker;
    worker.setSleep(boardSleep());
    worker.setDevice(h);
    const struct
    {
        const char *what;
        int action; // -1 pause, -2 continue, else a stop's code
        const char *refusedBy;
        int answer;
        bool succeeded;
    } rows[] = {
        {"print stop refused", TL_ACTION_PRINT_STOP, "tlPrintStop", 16, false},
        {"print stop taken", TL_ACTION_PRINT_STOP, nullptr, 0, true},
        {"clean stop refused", TL_ACTION_CLEAN, "tlCleanStop", 11, false},
        {"pause refused", -1, "tlPrintPause", 16, false},
        {"pause taken", -1, nullptr, 0, true},
        {"continue refused", -2, "tlPrintContinue", 9, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.refusedBy) {
            ASSERT_EQ(tlsimFailNext(r.refusedBy, r.answer), 0);
        }
        if (r.action < 0) {
            worker.setPause(r.action == -1);
        } else {
            worker.setPauseMode(false);
            worker.setActionCode(r.action);
        }
        ASSERT_TRUE(worker.start());
        EXPECT_EQ(worker.waitForCommand(), r.answer);
        ASSERT_TRUE(trelvo::test::waitUntil([&] { return !worker.isRunning(); }));
        EXPECT_EQ(worker.lastRunSucceeded(), r.succeeded);
    }
}

} // namespace
