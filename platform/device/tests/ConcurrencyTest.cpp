// Many callers at once, as the program's GUI thread and workers call: the
// results stay consistent and nothing is lost. Run under ThreadSanitizer too.
#include "SimFixture.h"

#include <atomic>
#include <thread>

namespace {

class Concurrency : public SimFixture
{
};

TEST_F(Concurrency, WorkersGuiAndQueuesTogether)
{
    TLHANDLE h = openReady();
    tlsimSetTimeScale(1000); // a second of board time per millisecond
    constexpr int kErrors = 40;
    std::atomic<bool> stop{false};
    std::atomic<int> handed{0};
    std::atomic<int> badRecords{0};

    std::vector<std::thread> threads;
    // Watchdog and status timers.
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            while (!stop) {
                unsigned s = 0;
                bool valid = false;
                double p = 0;
                tlGetFunctionStatus(h, &s);
                tlIsValid(h, &valid);
                tlGetPrintImageStatus(h, nullptr, &p, nullptr, nullptr, nullptr, nullptr);
                if ((s & 0x10000000u) || (s & 0x80000000u))
                    badRecords++;
            }
        });
    // Read-modify-write of the configuration, as the standby worker and the slots do.
    threads.emplace_back([&] {
        for (int i = 0; i < 30; ++i) {
            TL_PRINTER_CONFIG cfg;
            std::memset(&cfg, 0, sizeof cfg);
            tlReadCfgPara(0, &cfg);
            if (std::strcmp(cfg.stBoardBaseCfg.BoardIp[0], "0.0.0.0") != 0)
                badRecords++;
            cfg.stCommonConfig.stFlashConfig.nStandbyFreq = 100 + i;
            tlSaveCfgPara(h, &cfg, 0, true);
        }
    });
    // The error worker takes errors while another thread raises them.
    threads.emplace_back([&] {
        for (int i = 0; i < kErrors; ++i)
            tlsimPushError(1000 + i, "Raster error", "Cancel", "Continue");
    });
    threads.emplace_back([&] {
        while (handed < kErrors && !stop) {
            int index, kind, code, flag;
            char msg[256], b1[32], b2[32];
            if (tlGetErrorInfo(&index, msg, 256, b1, 32, b2, 32, &kind, &code, &flag) == 0) {
                handed++;
                tlSetErrorInfoVaule(index, 2);
            }
        }
    });
    // GUI commands: jogs, cleaning, flash transfers, a print.
    threads.emplace_back([&] {
        std::vector<unsigned char> block(4096, 0x42);
        for (int i = 0; i < 20; ++i) {
            int done = 0;
            tlGetActionStop(h, 3, &done);
            tlXMotorMoveToLeft(h, done != 0);
            if (tlSpiFlash(h, 0, TL_FLASH_WRITE, block.data(), 0, 4096) == 0) {
                do
                    tlGetActionStop(h, 17, &done);
                while (!done);
            }
            tlCleanStart(h, 4);
        }
    });

    for (std::size_t i = 3; i < threads.size(); ++i)
        threads[i].join();
    stop = true;
    for (int i = 0; i < 3; ++i)
        threads[std::size_t(i)].join();

    EXPECT_EQ(handed.load(), kErrors) << "each error handed out exactly once";
    EXPECT_EQ(badRecords.load(), 0);
    EXPECT_EQ(readConfig().stCommonConfig.stFlashConfig.nStandbyFreq, 129u);
    std::vector<unsigned char> back(4096);
    ASSERT_EQ(tlsimReadFlash(nullptr, 0, 0, back.data(), 4096), 0);
    EXPECT_EQ(back, std::vector<unsigned char>(4096, 0x42));
}

// A print followed to its end, paused and continued by the stop worker, watched
// by the watchdog, with a device error answered by the error worker; then a
// print stopped from the stop worker while another thread moves the clock.
TEST_F(Concurrency, PrintPauseContinueStopAndErrorsFromSeveralThreads)
{
    TLHANDLE h = openReady();
    const TL_PRINT_TASK task = fileTask(makePrn("job.prn", 2000), 2);
    std::atomic<bool> printing{true};
    std::atomic<int> faults{0};

    // The watchdog: progress stays within 0..100 and never goes back.
    auto watchdog = [&] {
        double last = 0;
        while (printing) {
            double p = -1;
            int pages = -1;
            if (tlGetPrintImageStatus(h, nullptr, &p, &pages, nullptr, nullptr, nullptr) != 0)
                faults++;
            else if (p < last || p > 100.0 || pages < 0 || pages > 2)
                faults++;
            else
                last = p;
        }
    };

    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    const int errorIndex = tlsimPushError(1005, "Print stop lack paper", "Cancel", "Continue");
    std::vector<std::thread> threads;
    threads.emplace_back(watchdog);
    // The stop worker pauses and continues as the operator presses the buttons.
    threads.emplace_back([&] {
        for (int i = 0; i < 200; ++i) {
            unsigned s = 0;
            tlGetFunctionStatus(h, &s);
            if ((s & 0x280000u) == 0x280000u)
                tlPrintContinue(h);
            else
                tlPrintPause(h);
        }
        tlPrintContinue(h);
    });
    // The error worker answers Continue; the print goes on.
    threads.emplace_back([&] {
        int index = 0, kind = 0, code = 0, flag = 0;
        char msg[256], b1[32], b2[32];
        while (tlGetErrorInfo(&index, msg, 256, b1, 32, b2, 32, &kind, &code, &flag) != 0) {
        }
        tlSetErrorInfoVaule(index, 2);
    });
    // The GUI thread moves the board clock until the print family clears.
    unsigned s = 0;
    for (int i = 0; i < 200000; ++i) {
        advance(10);
        if (tlGetFunctionStatus(h, &s) == 0 && (s & 0x380000u) == 0)
            break;
    }
    for (std::size_t i = 1; i < threads.size(); ++i)
        threads[i].join();
    // Should the last continue have come after the loop, finish the print now.
    advance(60000);
    printing = false;
    threads[0].join();
    threads.clear();

    EXPECT_EQ(status(h), 0u);
    EXPECT_EQ(tlsimErrorAnswer(errorIndex), 2);
    EXPECT_EQ(faults.load(), 0);
    double progress = 0;
    int pages = 0;
    ASSERT_EQ(tlGetPrintImageStatus(h, nullptr, &progress, &pages, nullptr, nullptr, nullptr), 0);
    EXPECT_DOUBLE_EQ(progress, 100.0);
    EXPECT_EQ(pages, 2);

    // A second print, stopped by the stop worker, which polls action 19 while
    // the GUI thread keeps the clock going.
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    advance(1000);
    printing = true;
    std::atomic<bool> stopSent{false};
    std::atomic<bool> stopped{false};
    threads.emplace_back(watchdog);
    threads.emplace_back([&] {
        if (tlPrintStop(h) != 0)
            faults++;
        stopSent = true;
        int done = 0;
        while (tlGetActionStop(h, 19, &done) == 0 && !done) {
        }
        stopped = true;
    });
    while (!stopSent)
        std::this_thread::yield();
    while (!stopped)
        advance(10);
    printing = false;
    for (std::thread &t : threads)
        t.join();
    advance(1000);
    EXPECT_EQ(status(h), 0u);
    EXPECT_EQ(faults.load(), 0);
    ASSERT_EQ(tlGetPrintImageStatus(h, nullptr, &progress, &pages, nullptr, nullptr, nullptr), 0);
    EXPECT_NEAR(progress, 5.0, 1e-6) << "200 of 4000 rows: the stop keeps the progress reached";
}

TEST_F(Concurrency, CloseAllWhileOthersCall)
{
    TLHANDLE h = openReady();
    std::atomic<bool> stop{false};
    std::thread caller([&] {
        while (!stop) {
            unsigned s = 0;
            tlGetFunctionStatus(h, &s);
            tlXMotorMoveToRight(h, true);
        }
    });
    for (int i = 0; i < 20; ++i) {
        tlCloseAll();
        TLHANDLE again = 0;
        tlOpenAll(&again, 2000, 0);
    }
    stop = true;
    caller.join();
    unsigned s = 0;
    EXPECT_NE(tlGetFunctionStatus(h, &s), 0) << "the first handle is long closed";
}

} // namespace
