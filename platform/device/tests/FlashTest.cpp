// Flash transfers: asynchronous, with progress, stored per board.
#include "SimFixture.h"

#include <filesystem>

namespace {

// Exercises flash transfers on simulated boards: tlSpiFlash() starts one, advance() moves the
// simulated time on in milliseconds, and action 17 (finished) and action 21 (progress in percent)
// tell how it went. waitTransfer() does this polling, and pattern() makes data that can be
// computed again for the comparison. Contents are checked through a second transfer, through
// tlsimReadFlash() or in the board's files on disk. Time has to pass after a start before the
// result can be judged, because the call returns while the transfer is still running.
class Flash : public SimFixture
{
protected:
    // Polls like the program: action 17 until finished, then progress 21.
    static double waitTransfer(TLHANDLE h)
    {
        // The loop gives up after 10000 steps of 10 ms, 100 s of simulated time, so a transfer
        // that never finishes cannot hang the test; the progress is then returned as it stands.
        for (int i = 0; i < 10000; ++i) {
            int done = 0;
            // A failed poll gives -1, which lies outside 0 to 100 and so fails a caller's progress
            // check.
            if (tlGetActionStop(h, 17, &done) != 0)
                return -1;
            if (done)
                break;
            advance(10);
        }
        double p = -1;
        EXPECT_EQ(tlGetActionStatus(h, 21, &p), 0);
        return p;
    }

    // Byte i is (i * 31 + seed) mod 256: seed 1 gives 1, 32, 63, and byte 9 wraps from 280 to 24.
    // Seeds 1 to 5 differ at every offset, so data from a wrong area cannot match.
    static std::vector<unsigned char> pattern(std::size_t n, unsigned seed)
    {
        std::vector<unsigned char> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = static_cast<unsigned char>((i * 31 + seed) & 0xFF);
        return v;
    }
};

struct Area
{
    const char *name;
    unsigned address;
    unsigned length;
};

// The last three areas touch: 0x6000 + 16384 is 0xA000, and 0xA000 + 16384 is 0xE000. A write that
// runs past its end therefore damages the start of the next area.
const Area kAreas[] = {
    {"parameter block", 0x0000, 4096},
    {"parameter backup", 0x4000, 4096},
    {"waveform image", 0x6000, 16384},
    {"files block", 0xA000, 16384},
    {"sub-configuration", 0xE000, 40960},
};

// All areas are written before the first is read back, so damage done by a later write shows up
// too.
TEST_F(Flash, EveryAreaRoundTripsAcrossARestart)
{
    TLHANDLE h = openReady();
    unsigned seed = 1;
    for (const Area &a : kAreas) {
        std::vector<unsigned char> data = pattern(a.length, seed++);
        ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, data.data(), a.address, a.length), 0) << a.name;
        EXPECT_EQ(finished(h, 17), 0) << a.name << " takes time";
        EXPECT_NEAR(waitTransfer(h), 100.0, 0.01) << a.name;
    }
    restart();
    h = openReady();
    // The seeds start over so that each area is compared with the pattern it was written with.
    seed = 1;
    for (const Area &a : kAreas) {
        // The 0xEE filler makes a read that reports success without delivering data fail the
        // comparison.
        std::vector<unsigned char> back(a.length, 0xEE);
        ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_READ, back.data(), a.address, a.length), 0) << a.name;
        EXPECT_NEAR(waitTransfer(h), 100.0, 0.01) << a.name;
        EXPECT_EQ(back, pattern(a.length, seed++)) << a.name;
    }
}

TEST_F(Flash, NeverWrittenAreaReadsZeroAndProgressStaysAt100)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> back(4096, 0xEE);
    // 0x20000 lies beyond the areas in the table, which end at 0xE000 + 40960 = 0x18000.
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_READ, back.data(), 0x20000, 4096), 0);
    EXPECT_NEAR(waitTransfer(h), 100.0, 0.01);
    EXPECT_EQ(back, std::vector<unsigned char>(4096, 0));
    advance(5000);
    double p = 0;
    ASSERT_EQ(tlGetActionStatus(h, 21, &p), 0);
    EXPECT_DOUBLE_EQ(p, 100.0);
}

TEST_F(Flash, SixteenKilobytesFinishWellWithinGuiPolling)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> data(16384, 1);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, data.data(), 0x6000, 16384), 0);
    advance(200);
    EXPECT_EQ(finished(h, 17), 1);
}

TEST_F(Flash, SecondTransferWhileOneRunsIsRefused)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> a(40960, 1), b(16, 2);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, a.data(), 0xE000, 40960), 0);
    // The second write is refused although its 16 bytes at address 0 do not overlap the first; no
    // time has passed, so the first is still running.
    EXPECT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, b.data(), 0, 16), TL_ERR_BUSY);
}

TEST_F(Flash, StoppedWriteChangesNothing)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> data(40960, 0x77);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, data.data(), 0xE000, 40960), 0);
    advance(20);
    ASSERT_EQ(tlStopSpiFlash(), 0);
    // A stopped transfer also counts as finished, so the progress below 100 is what tells it from
    // a completed one.
    EXPECT_EQ(finished(h, 17), 1);
    double p = 0;
    ASSERT_EQ(tlGetActionStatus(h, 21, &p), 0);
    EXPECT_LT(p, 100.0);
    // Time runs on well past the length of the transfer, so a write that was still carried out
    // after the stop would be seen.
    advance(10000);
    std::vector<unsigned char> back(16, 0xEE);
    ASSERT_EQ(tlsimReadFlash("0.0.0.0", 0, 0xE000, back.data(), 16), 0);
    EXPECT_EQ(back, std::vector<unsigned char>(16, 0));
}

// Each injected flash fault and what the program's poll loop then sees.
struct FlashFault
{
    const char *fault;
    // Result expected from tlSpiFlash(); with anything but TL_OK there is no transfer to poll, and
    // the two fields below are not looked at.
    int startResult;
    bool pollFails;
    double progress; // after the end, when the poll succeeds
};

TEST_F(Flash, InjectedFaultsShowAsThePollingCallerExpects)
{
    const FlashFault cases[] = {
        {"flash_refuse_start", TL_ERR_BUSY, false, 0},
        {"flash_poll_error", TL_OK, true, 0},
        {"flash_short_progress", TL_OK, false, 99.0},
    };
    TLHANDLE h = openReady();
    for (const FlashFault &c : cases) {
        ASSERT_EQ(tlsimSetFault(c.fault, true), 0);
        std::vector<unsigned char> data(4096, 0x5A);
        EXPECT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, data.data(), 0x4000, 4096), c.startResult) << c.fault;
        if (c.startResult == TL_OK) {
            int done = 0;
            if (c.pollFails) {
                EXPECT_EQ(tlGetActionStop(h, 17, &done), TL_ERR_CONNECTION) << c.fault;
                double p = -1;
                EXPECT_EQ(tlGetActionStatus(h, 21, &p), TL_ERR_CONNECTION) << "the firmware timer's poll";
                // A failing status call must leave the caller's variable untouched.
                EXPECT_EQ(p, -1.0);
                tlsimSetFault(c.fault, false);
                // The transfer goes on behind the failing polls; it needs this time to end, or the
                // next case would be refused as busy.
                advance(1000);
            } else {
                EXPECT_NEAR(waitTransfer(h), c.progress, 0.01) << c.fault;
            }
        }
        tlsimSetFault(c.fault, false);
    }
    // Only the poll-error transfer went through in the end; the short one wrote nothing.
    std::vector<unsigned char> back(4, 0);
    ASSERT_EQ(tlsimReadFlash("0.0.0.0", 0, 0x4000, back.data(), 4), 0);
    EXPECT_EQ(back, std::vector<unsigned char>(4, 0x5A));
}

// A region whose file is there but cannot be read is not an erased one: a
// read fails rather than handing back zeros, and a write fails rather than
// rewriting the rest of the region.
TEST_F(Flash, UnreadableRegionIsAFaultNotErased)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> data = pattern(4096, 9);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, data.data(), 0x4000, 4096), 0);
    ASSERT_NEAR(waitTransfer(h), 100.0, 0.01);

    const std::string file = dir() + "/board_0.0.0.0/flash0.bin";
    const std::string aside = file + ".aside";
    std::filesystem::rename(file, aside);
    // A directory under the file's name makes the path exist while reading it as a file fails.
    std::filesystem::create_directory(file); // there, but no file to read
    std::vector<unsigned char> back(4096, 0xEE);
    EXPECT_NE(tlSpiFlash(h, 0, TL_FLASH_READ, back.data(), 0x4000, 4096), 0);
    EXPECT_NE(tlsimReadFlash("0.0.0.0", 0, 0x4000, back.data(), 16), 0);
    std::vector<unsigned char> other(16, 0x33);
    // Unlike the read, the write is accepted at the start; its failure comes later, as the return
    // code of the progress query.
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, other.data(), 0, 16), 0);
    advance(1000);
    double p = -1;
    EXPECT_EQ(tlGetActionStatus(h, 21, &p), TL_ERR_NO_MEMORY) << "the write must fail";

    // The directory has to go before the file can take its name back; remove() throws if something
    // was stored inside it.
    std::filesystem::remove(file);
    std::filesystem::rename(aside, file);
    back.assign(4096, 0xEE);
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_READ, back.data(), 0x4000, 4096), 0);
    EXPECT_NEAR(waitTransfer(h), 100.0, 0.01);
    // The first write is still intact, so the failed one did not replace the region's file.
    EXPECT_EQ(back, data);
}

TEST_F(Flash, FirmwareWritesStayInsideTheStateFolderAndAreLogged)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> firmware(100000, 0xC3);
    ASSERT_EQ(tlSpiFlash(h, 1, TL_FLASH_WRITE, firmware.data(), 0, unsigned(firmware.size())), 0);
    EXPECT_NEAR(waitTransfer(h), 100.0, 0.01);
    const std::string board = dir() + "/board_0.0.0.0";
    // The second argument of tlSpiFlash() picks the region, and region 1 is kept in flash1.bin,
    // exactly as long as the data written.
    EXPECT_EQ(std::filesystem::file_size(board + "/flash1.bin"), firmware.size());
    EXPECT_NE(trelvo::test::readFile(board + "/board.log").find("firmware write region 1"), std::string::npos);
}

TEST_F(Flash, BoardsKeepTheirOwnFlash)
{
    TLHANDLE usb = openReady();
    TLHANDLE net = tlOpen(0, "192.168.0.2", 0);
    ASSERT_NE(net, 0);
    advance(2000);
    std::vector<unsigned char> a(16, 0x11), b(16, 0x22);
    ASSERT_EQ(tlSpiFlash(usb, 0, TL_FLASH_WRITE, a.data(), 0, 16), 0);
    // Both transfers run at the same time, so the busy check applies per board. They use the same
    // address with different bytes, which would expose shared storage.
    ASSERT_EQ(tlSpiFlash(net, 0, TL_FLASH_WRITE, b.data(), 0, 16), 0);
    advance(1000);
    std::vector<unsigned char> back(16);
    ASSERT_EQ(tlsimReadFlash("0.0.0.0", 0, 0, back.data(), 16), 0);
    EXPECT_EQ(back, a);
    ASSERT_EQ(tlsimReadFlash("192.168.0.2", 0, 0, back.data(), 16), 0);
    EXPECT_EQ(back, b);
}

} // namespace
