// Print tasks: progress, pause, continue, stop, end, memory tasks, faults.
#include "SimFixture.h"

#include <functional>

namespace {

// Runs print tasks on a simulated board from the send to the end and checks what a polling caller
// sees on the way. A task comes from a file, row by row from memory, or as a chart that the board
// draws itself; tlPrintSendTask() starts it and advance() lets it progress in simulated
// milliseconds. The status word moves from 0x80000 while printing, with 0x200000 added during a
// pause, to 0x100000 while winding up and then to 0. The next task is accepted only once the
// previous one is over, so tests that print repeatedly wait for that.
class Print : public SimFixture
{
protected:
    struct Status
    {
        int rc;
        double progress;
        int pages;
        float yPages;
        double area;
        double length;
    };
    // Collects the output values of one status call. The first of them is dropped, and the return
    // code is kept in rc so that a caller can check it before trusting the numbers.
    static Status printStatus(TLHANDLE h)
    {
        Status s{};
        int unused = 99;
        s.rc = tlGetPrintImageStatus(h, &unused, &s.progress, &s.pages, &s.yPages, &s.area, &s.length);
        return s;
    }
};

TEST_F(Print, FileTaskRunsToItsEndAndKeepsTheFinalValues)
{
    TLHANDLE h = openReady();
    // The 2 asks for two copies of the 2000 rows, which makes 4000 rows and a print of 20 s.
    TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000), 2);
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    EXPECT_EQ(status(h), 0x80000u);

    // 4000 rows at 200 rows per second.
    advance(5000);
    // After 5 s, 1000 rows are done: 25 % of the task, half of the first copy, and no complete
    // page yet. At 720 rows per inch that is about 35.3 mm.
    Status mid = printStatus(h);
    ASSERT_EQ(mid.rc, 0);
    EXPECT_NEAR(mid.progress, 25.0, 1e-6);
    EXPECT_EQ(mid.pages, 0);
    EXPECT_NEAR(mid.yPages, 0.5f, 1e-6);
    EXPECT_NEAR(mid.length, 1000.0 / 720.0 * 25.4, 1e-6);
    EXPECT_GT(mid.area, 0.0);

    // This brings the total to exactly 20 s: the last row is out, but the board is not idle until
    // the wind-up has passed.
    advance(15000);
    EXPECT_EQ(status(h), 0x100000u) << "winding up after the end";
    advance(600);
    EXPECT_EQ(status(h), 0u);
    Status end = printStatus(h);
    ASSERT_EQ(end.rc, 0) << "the status stays readable after the end";
    EXPECT_DOUBLE_EQ(end.progress, 100.0);
    EXPECT_EQ(end.pages, 2);
    EXPECT_NEAR(end.length, 4000.0 / 720.0 * 25.4, 1e-6);

    TL_PRINT_TASK received;
    ASSERT_EQ(tlsimGetLastTask(nullptr, &received), 0);
    // Compared byte by byte, so the board must have received the task exactly as it was sent.
    EXPECT_EQ(std::memcmp(&received, &task, sizeof task), 0);
}

TEST_F(Print, ShortPrintStillLastsSeveralSeconds)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task = fileTask(makePrn("tiny.prn", 10));
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    // At 200 rows per second the 10 rows would be done in 0.05 s, so a minimum duration has to
    // hold the print open here.
    advance(3000);
    EXPECT_EQ(status(h), 0x80000u) << "the program checks the end 3 ticks after the send";
    advance(3000);
    // Only the printing bit is tested, because the board may or may not still be winding up at
    // this point.
    EXPECT_EQ(status(h) & 0x80000u, 0u);
}

TEST_F(Print, PauseFreezesProgressAndContinueResumes)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000));
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    advance(2500);
    ASSERT_EQ(tlPrintPause(h), 0);
    EXPECT_EQ(status(h), 0x280000u);
    // 2.5 s at 200 rows per second is 500 of 2000 rows, so the print is held at about a quarter.
    const double frozen = printStatus(h).progress;
    // The rest of the print would need 7.5 s, so 60 s would carry it to the end if the pause did
    // not hold.
    advance(60000);
    EXPECT_DOUBLE_EQ(printStatus(h).progress, frozen);
    ASSERT_EQ(tlPrintContinue(h), 0);
    EXPECT_EQ(status(h), 0x80000u);
    advance(1000);
    EXPECT_GT(printStatus(h).progress, frozen);
}

TEST_F(Print, StopGoesThroughAction19AndKeepsTheProgressReached)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000));
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    advance(5000);
    // Action 19 reads as finished while no stop is under way; a caller has to send the stop first
    // and then wait for it.
    ASSERT_EQ(finished(h, 19), 1);
    ASSERT_EQ(tlPrintStop(h), 0);
    EXPECT_EQ(finished(h, 19), 0);
    EXPECT_EQ(status(h), 0x100000u);
    advance(100);
    // The stop takes time: it is still open after 100 ms and done by 700 ms.
    EXPECT_EQ(finished(h, 19), 0);
    advance(600);
    EXPECT_EQ(finished(h, 19), 1);
    EXPECT_EQ(status(h), 0u);
    // 5 s at 200 rows per second is 1000 of 2000 rows; the stop must neither reset this value nor
    // raise it to 100.
    EXPECT_NEAR(printStatus(h).progress, 50.0, 1e-6);
}

// How the last print ended, as the board keeps it from its end until the
// next send: through the wind-up and after it, whenever it is asked.
TEST_F(Print, TheBoardKeepsHowItsLastPrintEnded)
{
    // Reads the account through the action status call; -1 remains if the call writes nothing.
    const auto ended = [](TLHANDLE h) {
        double value = -1;
        EXPECT_EQ(tlGetActionStatus(h, TL_STATUS_ID_PRINT_END, &value), 0);
        return int(value);
    };
    const struct
    {
        const char *what;
        // Brings the running print to its end in the way the row describes.
        std::function<void(TLHANDLE)> end;
        int account;
    } rows[] = {
        {"printed to its last row", [](TLHANDLE) { advance(20000); }, TL_PRINT_END_COMPLETE},
        {"stopped half way", [](TLHANDLE h) { tlPrintStop(h); }, TL_PRINT_END_STOPPED},
        {"stopped while paused",
         [](TLHANDLE h) {
             tlPrintPause(h);
             tlPrintStop(h);
         },
         TL_PRINT_END_STOPPED},
        {"a stop that came after its last row",
         [](TLHANDLE h) {
             // With this fault the stop is taken as arriving after the last row, so the account
             // says complete even though a stop was sent.
             tlsimSetFault("stop_after_end", true);
             tlPrintStop(h);
             tlsimSetFault("stop_after_end", false);
         },
         TL_PRINT_END_COMPLETE},
        {"cut by a power loss",
         [](TLHANDLE) {
             tlsimSetFault("power_loss", true);
             advance(20000);
             tlsimSetFault("power_loss", false);
         },
         TL_PRINT_END_NONE},
    };
    TLHANDLE h = openReady();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000));
        ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
        advance(2500);
        // The account of the row before must be gone by now: a new send clears it, and it stays
        // empty while the print runs.
        EXPECT_EQ(ended(h), TL_PRINT_END_NONE);
        row.end(h);
        EXPECT_EQ(ended(h), row.account);
        // Lets the wind-up pass, which checks that the account survives it and leaves the board
        // free for the next row's send.
        advance(5000);
        EXPECT_EQ(status(h), 0u);
        EXPECT_EQ(ended(h), row.account);
    }
}

TEST_F(Print, RefusedTasks)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK missing = fileTask(dir() + "/nothing.prn");
    EXPECT_EQ(tlPrintSendTask(h, &missing, nullptr), TL_ERR_PARAMETER);

    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/bad.prn", "qmrx but far too short"));
    TL_PRINT_TASK bad = fileTask(dir() + "/bad.prn");
    EXPECT_EQ(tlPrintSendTask(h, &bad, nullptr), TL_ERR_PARAMETER);

    // A header that promises more rows than the file holds.
    const std::string cut = makePrn("cut.prn", 100);
    std::string bytes = trelvo::test::readFile(cut);
    // Half of the bytes are cut off while the header still announces 100 rows.
    ASSERT_TRUE(trelvo::test::writeFile(cut, bytes.substr(0, bytes.size() / 2)));
    TL_PRINT_TASK truncated = fileTask(cut);
    EXPECT_EQ(tlPrintSendTask(h, &truncated, nullptr), TL_ERR_PARAMETER);
    // The three refusals must leave the board idle; the good task below then has to be accepted.
    EXPECT_EQ(status(h), 0u);

    TL_PRINT_TASK good = fileTask(makePrn("job.prn", 100));
    ASSERT_EQ(tlPrintSendTask(h, &good, nullptr), 0);
    EXPECT_EQ(tlPrintSendTask(h, &good, nullptr), TL_ERR_BUSY) << "one task at a time";
    ASSERT_EQ(tlPrintPause(h), 0);
    EXPECT_EQ(tlPrintSendTask(h, &good, nullptr), TL_ERR_BUSY);
}

TEST_F(Print, RelativePathIsFoundInTheProgramFolder)
{
    TLHANDLE h = openReady();
    makePrn("rel.prn", 50);
    // The task carries the bare file name, so the folder has to be added on the device side.
    TL_PRINT_TASK task = fileTask("rel.prn");
    EXPECT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
}

TEST_F(Print, MemoryTaskPrintsTheRowsItReceives)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    std::strcpy(task.cImageFileName, "PRINT:MEM");
    std::strcpy(task.cImageFilePath, "RIP - Image");
    task.stPrnInfo.nHeight = 100;
    task.stPrnInfo.nBytesPerLine = 90;
    task.stPrnInfo.nColorChannelNum = 4;
    task.stPrnInfo.nYDPI = 720;
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);

    // One row is 90 bytes per line for each of 4 channels, 360 bytes in all, which is why 359 is
    // refused below.
    std::vector<unsigned char> row(360, 0xFF);
    EXPECT_EQ(tlSetPrnImageData(h, row.data(), 0, 359), TL_ERR_OUT_OF_BOUNDS) << "wrong row length";
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(tlSetPrnImageData(h, row.data(), i, 360), 0);
    // The 100 rows would print in a few seconds, but with 50 delivered the print must wait at 50 %
    // and stay in the printing state.
    advance(60000);
    EXPECT_NEAR(printStatus(h).progress, 50.0, 1e-6) << "no faster than the rows arrive";
    EXPECT_EQ(status(h), 0x80000u);
    for (int i = 50; i < 100; ++i)
        ASSERT_EQ(tlSetPrnImageData(h, row.data(), i, 360), 0);
    advance(60000);
    EXPECT_EQ(status(h), 0u);
    EXPECT_DOUBLE_EQ(printStatus(h).progress, 100.0);
    double rows = 0;
    ASSERT_EQ(tlsimGetValue(nullptr, "print_rows_received", &rows), 0);
    // The row refused for its wrong length is not counted.
    EXPECT_EQ(rows, 100.0);
    EXPECT_EQ(tlSetPrnImageData(h, row.data(), 0, 360), TL_ERR_NOT_SUPPORTED) << "no memory print running";
}

TEST_F(Print, TestChartWithoutFileIsDrawnByTheBoard)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    task.ptdPrintType = 10; // Y distance test
    task.stPrnInfo.nHeight = 1000;
    task.isTestFileType = 1;
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    EXPECT_EQ(status(h), 0x80000u);
    // The log entry shows an empty file name and result 0: the task was accepted without a file.
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file= type=10 -> 0"), 1);
}

// Faults of the print engine, as the watchdog and end tracking see them.
struct PrintFault
{
    const char *fault;
    double progressAtEnd; // -1: never ends
};

TEST_F(Print, InjectedPrintFaults)
{
    const PrintFault cases[] = {{"print_stall", -1}, {"print_finish_short", 97.5}};
    for (const PrintFault &c : cases) {
        // Opened anew for each case, because the end of the loop closes all handles.
        TLHANDLE h = openReady();
        TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000));
        ASSERT_EQ(tlsimSetFault(c.fault, true), 0);
        ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0) << c.fault;
        // The job needs 10 s, so after 100 s a print that still runs is truly stalled.
        advance(100000);
        if (c.progressAtEnd < 0) {
            EXPECT_EQ(status(h), 0x80000u) << c.fault;
            EXPECT_DOUBLE_EQ(printStatus(h).progress, 0.0) << c.fault;
            // A stalled print does not end by itself; without the stop it would still be running
            // when the case is closed.
            tlPrintStop(h);
        } else {
            EXPECT_EQ(status(h), 0u) << c.fault;
            EXPECT_NEAR(printStatus(h).progress, c.progressAtEnd, 1e-6) << c.fault;
        }
        // Gives the stopped print time to wind up before the fault is cleared and the board
        // closed.
        advance(1000);
        tlsimSetFault(c.fault, false);
        tlCloseAll();
    }
}

TEST_F(Print, CancelAnswerToADeviceErrorStopsThePrint)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000));
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    advance(1000);
    const int index = tlsimPushError(1005, "Print stop lack paper", "Cancel", "Continue");
    int got = 0, kind = 0, code = 0, flag = 0;
    char msg[256], b1[32], b2[32];
    // Fetches the error first, as the program would, and checks that it carries the index under
    // which the answer is sent.
    ASSERT_EQ(tlGetErrorInfo(&got, msg, 256, b1, 32, b2, 32, &kind, &code, &flag), 0);
    ASSERT_EQ(got, index);
    // The answer is the number of the button, counted from 1: 2 is the second one, Continue, and 1
    // further down is Cancel.
    ASSERT_EQ(tlSetErrorInfoVaule(index, 2), 0);
    EXPECT_EQ(status(h), 0x80000u) << "Continue keeps printing";

    // The first error has been answered, so a new one with its own index is needed to try the
    // other button.
    const int second = tlsimPushError(1005, "Print stop lack paper", "Cancel", "Continue");
    ASSERT_EQ(tlGetErrorInfo(&got, msg, 256, b1, 32, b2, 32, &kind, &code, &flag), 0);
    ASSERT_EQ(tlSetErrorInfoVaule(second, 1), 0);
    EXPECT_EQ(status(h), 0x100000u) << "Cancel stops it";
}

} // namespace
