// Following a print to its one end, with a recording stand-in for the print
// road: what the rows, the history, the log record and the task states get.
#include "LogCapture.h"
#include "PrintEndTracker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two separate bits of the status word, so they can be combined; the tests use 0 for a device that
// reports neither.
constexpr unsigned kPrinting = 0x80000;
constexpr unsigned kWindUp = 0x100000;

// Stands in for the window and writes down each call. rows and rowNumbers grow together, so the
// same index in both belongs to one update.
struct RecordingSink : PrintEndSink
{
    QList<PrintStatusBlock> rows;
    QList<int> rowNumbers;
    QStringList panel;
    QList<TL_PRINT_TASK_EA> history;
    int finished = 0;
    int canceled = 0;
    // Runs inside the end signal, while the tracker is still in its tick, which lets a test start
    // the next print from there.
    std::function<void()> onEnd;

    void updateTaskRowState(const PrintStatusBlock &state, int row) override
    {
        rows << state;
        rowNumbers << row;
    }
    void showPrintPanel(const QString &speed, const QString &length, const QString &elapsed) override
    {
        panel = QStringList{speed, length, elapsed};
    }
    void recordHistory(const TL_PRINT_TASK_EA &task) override { history << task; }
    bool dropped = false;
    bool printDropped(const TL_PRINT_TASK &) override { return dropped; }
    void onPrintFinished() override
    {
        ++finished;
        if (onEnd)
            onEnd();
    }
    void onPrintCancelhed() override
    {
        ++canceled;
        if (onEnd)
            onEnd();
    }
};

// Builds a zeroed task with just the fields the tracker's results depend on. The texts are copied
// without a length check, so id and path must fit their fields.
TL_PRINT_TASK_EA task(const char *id, const char *path)
{
    TL_PRINT_TASK_EA t;
    std::memset(&t, 0, sizeof t);
    std::strcpy(t.szTaskId, id);
    std::strcpy(t.stTask.cImageFilePath, path);
    t.stTask.nPage = 2;
    t.stTask.nYPage = 1;
    return t;
}

class PrintEndTrackerTest : public ::testing::Test
{
protected:
    // One tick with the status word and what the device reports.
    void tick(unsigned status, double progress = 50, bool readable = true)
    {
        // Each tick is one second, so the expected times can be read off the number of ticks.
        now = now.addSecs(1);
        tracker.tick(
            status,
            [&](PrintImageStatus *st) {
                st->progress = progress;
                st->pages = 1;
                // A fraction on purpose: the row shows whole pages, so 1.5 must appear there as 1.
                st->yPages = 1.5f;
                st->areaPerHour = 10.0;
                st->length = 1234;
                // False stands for a status that could not be read, whatever values were filled
                // in.
                return readable;
            },
            now);
    }

    // Declared before the tracker, which keeps a pointer to it, so the sink is there first and
    // goes last.
    RecordingSink sink;
    PrintEndTracker tracker{&sink};
    QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
};

// Ticks 1 to 3 wait, tick 4 prints, tick 5 winds up and tick 6 ends the print. Tick 7 repeats the
// idle status and must not end it a second time.
TEST_F(PrintEndTrackerTest, FinishedPrintIsRecordedOnceAtFullProgress)
{
    tracker.beginPrint(task("20240301100000001", "/prn/a.prn"), 4, now);
    tracker.setShownTaskId("20240301100000001");
    // Three ticks wait, whatever the device says.
    for (int i = 0; i < 3; ++i)
        tick(0);
    EXPECT_TRUE(sink.rows.isEmpty());
    tick(kPrinting, 40);
    ASSERT_EQ(sink.rows.size(), 1);
    // In the rows, 2 is a running print, 4 a finished one and 5 a canceled one.
    EXPECT_EQ(sink.rows[0].state, 2);
    EXPECT_EQ(sink.rows[0].ypage, 1);
    EXPECT_EQ(sink.rowNumbers[0], 4);
    EXPECT_EQ(sink.panel, QStringList({"10.50 m2/h", "1.234 m", "00:00:04"}));
    tick(kPrinting | kWindUp, 97.5); // winding up: nothing at all
    EXPECT_EQ(sink.rows.size(), 1);
    tick(0, 97.5);
    tick(0, 97.5);

    EXPECT_EQ(sink.finished, 1);
    EXPECT_EQ(sink.canceled, 0);
    ASSERT_EQ(sink.rows.size(), 2);
    EXPECT_EQ(sink.rows[1].state, 4);
    // The device stopped at 97.5, but row, history and log show a finished print at 100.
    EXPECT_DOUBLE_EQ(sink.rows[1].progress, 100.0);
    ASSERT_EQ(sink.history.size(), 1);
    EXPECT_EQ(sink.history[0].nEndState, 4);
    EXPECT_DOUBLE_EQ(sink.history[0].fEndProgress, 100.0);
    EXPECT_FLOAT_EQ(sink.history[0].stTask.fPrintDoneNum, 1);
    EXPECT_STREQ(tracker.printLog().filePath, "/prn/a.prn");
    EXPECT_DOUBLE_EQ(tracker.printLog().status.progress, 100.0);
    EXPECT_STREQ(tracker.printLog().endTime, "2024-03-01 10:00:06");
    // The task state keeps the device's own progress.
    const TaskStateRecord state = tracker.taskStates().value("20240301100000001");
    // The task states count differently from the rows: 3 is finished here and 1 is canceled.
    EXPECT_EQ(state.state, 3);
    EXPECT_FLOAT_EQ(state.progress, 97.5f);
    // The print began at 10:00:00 and ended with the sixth tick, hence 6 seconds; the seventh adds
    // nothing.
    EXPECT_EQ(state.seconds, 6);
    EXPECT_TRUE(tracker.printEnded());
    EXPECT_FALSE(tracker.isPrintFlg());
}

// Both causes must lead to the same canceled end, in the signal, the history, the log and the task
// state.
TEST_F(PrintEndTrackerTest, StopsAndCanceledErrorsEndAsCanceled)
{
    const struct
    {
        const char *what;
        std::function<void(PrintEndTracker &)> cause;
    } rows[] = {
        {"stop requested", [](PrintEndTracker &t) { t.requestStop(PrintEndTracker::StopCause::Asked); }},
        {"error answered Cancel", [](PrintEndTracker &t) { t.noteErrorCanceled(); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        RecordingSink s;
        PrintEndTracker t(&s);
        t.beginPrint(task("20240301100000002", "/prn/b.prn"), 0, now);
        // The three waiting ticks pass no reader at all, so the tracker must not ask for the
        // device's status during them.
        for (int i = 0; i < 3; ++i)
            t.tick(0, nullptr, now);
        r.cause(t);
        t.tick(0, [](PrintImageStatus *st) { st->progress = 30; return true; }, now);
        EXPECT_EQ(s.canceled, 1);
        EXPECT_EQ(s.finished, 0);
        ASSERT_EQ(s.history.size(), 1);
        EXPECT_EQ(s.history[0].nEndState, 5);
        // A canceled print keeps the progress it reached; it is not raised to 100.
        EXPECT_DOUBLE_EQ(s.history[0].fEndProgress, 30);
        EXPECT_EQ(t.printLog().status.state, 5);
        EXPECT_EQ(t.taskStates().value("20240301100000002").state, 1);
        EXPECT_TRUE(t.lastPrintCanceled());
        // The request is used up with the end it caused, so it cannot cancel the print after it.
        EXPECT_FALSE(t.stopRequested());
    }
}

// beginPrint forgets what was noted before it. Otherwise an old Cancel or stop request would mark
// a print as canceled that ran to its end.
TEST_F(PrintEndTrackerTest, AnErrorCancelBeforeAPrintDoesNotCancelIt)
{
    tracker.noteErrorCanceled();
    tracker.requestStop(PrintEndTracker::StopCause::Asked);
    tracker.beginPrint(task("20240301100000003", "/prn/c.prn"), 0, now);
    for (int i = 0; i < 4; ++i)
        tick(0);
    EXPECT_EQ(sink.finished, 1);
    EXPECT_EQ(sink.canceled, 0);
}

// The name in the path field marks a task printed from memory. It still signals its end and is
// logged, but gets no history entry, unlike the tasks with a file path.
TEST_F(PrintEndTrackerTest, MemoryTaskLeavesNoHistoryAndLogsItsName)
{
    tracker.beginPrint(task("20240301100000004", "RIP - Image"), 0, now);
    for (int i = 0; i < 4; ++i)
        tick(0);
    EXPECT_EQ(sink.finished, 1);
    EXPECT_TRUE(sink.history.isEmpty());
    EXPECT_STREQ(tracker.printLog().filePath, "RIP - Image");
}

TEST_F(PrintEndTrackerTest, APrintTheWindowDidNotSendIsFollowedButLeavesNothing)
{
    // A previous print of the window's own, long ended.
    tracker.beginPrint(task("20240301100000005", "/prn/old.prn"), 2, now);
    for (int i = 0; i < 4; ++i)
        tick(0);
    ASSERT_EQ(sink.finished, 1);
    // Clears what the window's own print left, so whatever is found at the end would have come
    // from the adopted one.
    sink.rows.clear();
    sink.history.clear();

    // The device prints a chart it was sent elsewhere: adopted on the third
    // disagreeing tick, then ended without rows, history or an end signal.
    tick(kPrinting);
    tick(kPrinting);
    EXPECT_FALSE(tracker.isPrintFlg());
    tick(kPrinting);
    EXPECT_TRUE(tracker.isPrintFlg());
    EXPECT_TRUE(tracker.isAdopted());
    tick(kPrinting);
    tick(0);
    EXPECT_FALSE(tracker.isPrintFlg());
    EXPECT_TRUE(sink.rows.isEmpty());
    EXPECT_TRUE(sink.history.isEmpty());
    EXPECT_EQ(sink.finished, 1);
    EXPECT_EQ(sink.canceled, 0);
}

// The count of disagreeing ticks starts again after an agreeing one. A 0 agrees here because the
// tracker follows no print, so the two ticks after it need a third.
TEST_F(PrintEndTrackerTest, DisagreementsCountOnlyWhileTheyFollowEachOther)
{
    // Two disagreeing ticks, an agreeing one, two more: no adoption.
    for (unsigned status : {kPrinting, kPrinting, 0u, kPrinting, kPrinting}) {
        tick(status);
        EXPECT_FALSE(tracker.isPrintFlg());
    }
    tick(kPrinting);
    EXPECT_TRUE(tracker.isPrintFlg());
}

TEST_F(PrintEndTrackerTest, AFinishThatStartsTheNextTaskKeepsTheEndedStateUnderItsId)
{
    // Starts the next print from within the end signal. The tracker's current task has then
    // changed before the tick returns, so the ended state must be filed under the old id.
    sink.onEnd = [&] { tracker.beginPrint(task("20240301100000007", "/prn/next.prn"), 1, now); };
    tracker.beginPrint(task("20240301100000006", "/prn/first.prn"), 0, now);
    for (int i = 0; i < 4; ++i)
        tick(0, 88);
    EXPECT_EQ(tracker.taskStates().value("20240301100000006").state, 3);
    EXPECT_FALSE(tracker.taskStates().contains("20240301100000007"));
    EXPECT_TRUE(tracker.isPrintFlg());
    // The row belongs to the new print, which is still in its waiting ticks and has no state of
    // its own yet.
    EXPECT_EQ(tracker.printingRow(), 1);
}

TEST_F(PrintEndTrackerTest, TaskStatesDropTheOldestHundredPastTwoHundred)
{
    for (int i = 0; i < 202; ++i) {
        tracker.beginPrint(task(QString::number(20240301000000000LL + i).toLatin1().constData(), "/p.prn"), 0, now);
        // Four ticks finish a print: three that wait and the one that finds the device idle.
        for (int k = 0; k < 4; ++k)
            tick(0);
    }
    // 201 held before the last insertion: 100 went, 101 plus the new one stay.
    EXPECT_EQ(tracker.taskStates().size(), 102);
    // The ids end in 000 to 201 in the order of printing, so the hundred that went are 000 to 099,
    // and 100 is the oldest one left.
    EXPECT_FALSE(tracker.taskStates().contains("20240301000000099"));
    EXPECT_TRUE(tracker.taskStates().contains("20240301000000100"));
}

// An unreadable status postpones the end instead of being taken for one. A hold then starts a new
// wait of three ticks, and the fourth ends the print.
TEST_F(PrintEndTrackerTest, NoStatusNoEndAndHeldTicksWait)
{
    tracker.beginPrint(task("20240301100000008", "/prn/d.prn"), 0, now);
    for (int i = 0; i < 3; ++i)
        tick(0);
    tick(0, 0, false);
    EXPECT_EQ(sink.finished, 0);
    tracker.holdEndDetection();
    for (int i = 0; i < 3; ++i)
        tick(0);
    EXPECT_EQ(sink.finished, 0);
    tick(0);
    EXPECT_EQ(sink.finished, 1);
}

TEST(PrintEndTrackerTexts, PanelTexts)
{
    const struct
    {
        qint64 ms;
        // 3725 s make 1 h 2 min 5 s, and the 999 ms are dropped. Hours run past a day, so 360000 s
        // show as 100, and a negative time shows as zero.
        const char *text;
    } times[] = {{0, "00:00:00"}, {3725 * 1000LL + 999, "01:02:05"}, {360000 * 1000LL, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto &t : times)
        EXPECT_EQ(PrintEndTracker::elapsedText(t.ms), t.text) << t.ms;
    // The running print's panel: an area per hour of 10.0 from the device
    // shows 10.50 m2/h; a task's statistics show three decimals.
    EXPECT_EQ(PrintEndTracker::speedText(10.0), "10.50 m2/h");
    EXPECT_EQ(PrintEndTracker::speedText(10.0, PrintEndTracker::kStatisticsSpeedDecimals), "10.500 m2/h");
    // 1234.5 mm are 1.2345 m; the fourth decimal is cut off here rather than rounded up to 1.235.
    EXPECT_EQ(PrintEndTracker::lengthText(1234.5), "1.234 m");
}

} // namespace
