// Two processes on one state folder, as the parameter tool and the main
// program use one board: what one stores the other finds.
#include "SimFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs part of a test in a forked child, so that two processes meet only through the fixture's
// state folder.
class Processes : public SimFixture
{
protected:
    // Runs body in a child process with its own library state; true when it exited 0.
    template <class F>
    bool inChild(F body)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            // The fork copies the parent's library memory. Dropping it makes the child load
            // everything from the state folder, and the clock has to be frozen again afterwards.
            tlsimReset();
            tlsimSetTimeScale(0);
            // _exit ends the child here, so it neither runs on into the rest of the parent's test
            // nor flushes stdio buffers copied from the parent.
            _exit(body() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(Processes, BoardStoreOfOneProcessIsLoadedByTheOther)
{
    ASSERT_TRUE(inChild([] {
        TLHANDLE h = tlOpen(0, "0.0.0.0", 0);
        TL_PRINTER_CONFIG cfg;
        if (!h || tlReadCfgPara(h, &cfg) != 0)
            return false;
        std::strcpy(cfg.stUiConfig.szName, "tuner.xml");
        if (tlSaveCfgPara(h, &cfg, 0, true) != 0 || tlBackupCfgPara(h, nullptr) != 0)
            return false;
        std::vector<unsigned char> block(4096, 0x3C);
        if (tlSpiFlash(h, 0, TL_FLASH_WRITE, block.data(), 0, 4096) != 0)
            return false;
        // The clock stands still until moved, so the backup started above is only expected to
        // report done after this step.
        tlsimAdvanceTime(1000);
        int done = 0;
        return tlGetActionStop(h, 17, &done) == 0 && done == 1;
    }));

    TLHANDLE h = openReady();
    ASSERT_EQ(tlRestoreCfgPara(h, 0), 0);
    EXPECT_STREQ(readConfig().stUiConfig.szName, "tuner.xml");
    // Filled with zeros first, so the 0x3C bytes compared below can only come from the flash the
    // child wrote.
    std::vector<unsigned char> block(4096, 0);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_READ, block.data(), 0, 4096), 0);
    EXPECT_EQ(block, std::vector<unsigned char>(4096, 0x3C));
}

TEST_F(Processes, SimultaneousWritersLeaveAWholeRecord)
{
    auto writer = [](int base) {
        return [base] {
            TL_PRINTER_CONFIG cfg;
            for (int i = 0; i < 40; ++i) {
                if (tlReadCfgPara(0, &cfg) != 0)
                    return false;
                cfg.stHeadConfig.nHeadCount = base + i;
                if (tlSaveCfgPara(0, &cfg, 0, true) != 0)
                    return false;
            }
            return true;
        };
    };
    // Forked by hand because inChild waits for its child to end; two calls to it would run the
    // writers one after the other.
    const pid_t a = fork();
    if (a == 0) {
        tlsimReset();
        _exit(writer(100)() ? 0 : 1);
    }
    EXPECT_TRUE(inChild(writer(200)));
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    restart();
    const int last = readConfig().stHeadConfig.nHeadCount;
    // Each writer's final save carries base + 39, so the record must end as 100 + 39 or 200 + 39,
    // whichever process saved last.
    EXPECT_TRUE(last == 139 || last == 239) << last;
    // Neither writer changes the address, so it shows that the rest of the record survived the
    // competing saves.
    EXPECT_STREQ(readConfig().stBoardBaseCfg.BoardIp[0], "0.0.0.0");
}

} // namespace
