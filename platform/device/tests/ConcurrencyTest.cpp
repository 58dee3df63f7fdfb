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
