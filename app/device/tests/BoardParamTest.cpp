// The board parameter block against the simulated board's flash.
#include "CBoardParam.h"
#include "DeviceFixture.h"

#include <vector>

namespace {

// Reads the board's flash straight from the simulator, so the tests compare what was really stored
// and not what CBoardParam reports. A failed read is recorded but does not stop the test; the
// buffer starts as zeros.
std::vector<uint8_t> flash(unsigned address, unsigned length)
{
    std::vector<uint8_t> bytes(length);
    EXPECT_EQ(tlsimReadFlash(nullptr, 0, address, bytes.data(), length), 0);
    return bytes;
}

// Works out the expected checksum without using the class. Bytes 382 and 383 hold the checksum
// itself, low byte first, so they are left out. The sum is kept to 16 bits: 510 bytes of 255 make
// 130050, which wraps to 64514.
uint16_t byteSum(const uint8_t *b, unsigned n)
{
    uint16_t sum = 0;
    for (unsigned i = 0; i < n; ++i)
        if (i != 382 && i != 383)
            sum = static_cast<uint16_t>(sum + b[i]);
    return sum;
}

class BoardParamTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        param.setSleep(boardSleep());
        h = openReady();
    }
    CBoardParam param;
    TLHANDLE h = 0;
};

TEST_F(BoardParamTest, WrittenBlockCarriesMarkerClearedValuesAndMatchingChecksum)
{
    ASSERT_TRUE(param.AllocData());
    // Fills words 0 to 2046, the highest index SetWord accepts. The pattern puts non-zero values
    // where the write must change something: word 0 is 3, and word 64, at byte 128, is 451. The
    // marker and the zeros checked below can therefore only come from WriteBoardParam.
    for (uint32_t i = 0; i < 2047; ++i)
        ASSERT_TRUE(param.SetWord(i, static_cast<uint16_t>(i * 7 + 3)));
    ASSERT_TRUE(param.WriteBoardParam(h));

    const auto image = flash(0, 4096);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 4), (std::vector<uint8_t>{0x2E, 0x69, 0x6E, 0x69}));
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 128, image.begin() + 136), std::vector<uint8_t>(8, 0));
    // The checksum covers the block as it is on the board.
    EXPECT_EQ(image[382] | (image[383] << 8), byteSum(image.data(), 512));
    // The held block matches the flash after the write, so the marker, the cleared bytes and the
    // checksum are in memory too.
    EXPECT_EQ(std::memcmp(image.data(), param.data(), 4096), 0);
    EXPECT_TRUE(log().contains("write action size:4096"));
    EXPECT_TRUE(log().contains("write action:2E696E69"));
}

TEST_F(BoardParamTest, SurvivesARestartAndReadsBack)
{
    ASSERT_TRUE(param.AllocData());
    // Words 300 and 301 are bytes 600 to 603, clear of the marker, the zeroed bytes 128 to 135 and
    // the checksum.
    ASSERT_TRUE(param.SetDWord(300, 0xCAFEBABE));
    ASSERT_TRUE(param.WriteBoardParam(h));

    h = restart();
    // A new object holds no block, so the value can only come from the flash that outlived the
    // restart.
    CBoardParam fresh;
    fresh.setSleep(boardSleep());
    ASSERT_TRUE(fresh.ReadBoardParam(h));
    uint32_t v = 0;
    EXPECT_TRUE(fresh.GetDWord(300, v));
    EXPECT_EQ(v, 0xCAFEBABEu);
    EXPECT_TRUE(log().contains("read action data sussesed!"));
}

TEST_F(BoardParamTest, BackupAndRestore)
{
    ASSERT_TRUE(param.AllocData());
    ASSERT_TRUE(param.SetWord(500, 0x1234));
    ASSERT_TRUE(param.BackupBoardParam(h));
    // The backup is the block unchanged: no marker is stamped.
    EXPECT_EQ(flash(0x4000, 4)[0], 0);
    // Word 500 starts at byte 1000 of the backup and is stored low byte first.
    EXPECT_EQ(flash(0x4000 + 1000, 2), (std::vector<uint8_t>{0x34, 0x12}));

    // Gives the live block another value than the backup, so that 0x34 at byte 1000 proves the
    // restore copied the backup over it.
    ASSERT_TRUE(param.SetWord(500, 0x9999));
    ASSERT_TRUE(param.WriteBoardParam(h));

    CBoardParam restorer; // no block held: restore allocates one
    restorer.setSleep(boardSleep());
    ASSERT_TRUE(restorer.RestoreBoardParam(h));
    const auto live = flash(0, 4096);
    EXPECT_EQ(live[1000], 0x34);
    // The backup has no marker, so finding one here shows that a restore stamps the block, and
    // renews its checksum, before storing it at address 0.
    EXPECT_EQ(live[0], 0x2E);
    EXPECT_EQ(live[382] | (live[383] << 8), byteSum(live.data(), 512));
}

TEST_F(BoardParamTest, DisconnectedBoardRefusesReadBackupAndRestore)
{
    ASSERT_TRUE(param.AllocData());
    tlsimSetPlugged(nullptr, false);
    EXPECT_FALSE(param.ReadBoardParam(h));
    EXPECT_TRUE(param.HasData()); // the held block stays
    EXPECT_FALSE(param.BackupBoardParam(h));
    EXPECT_FALSE(param.RestoreBoardParam(h));
    CBoardParam empty;
    // With the board plugged in again, the missing block is meant to be the reason for the
    // refusal.
    tlsimSetPlugged(nullptr, true);
    tlsimAdvanceTime(2000);
    EXPECT_FALSE(empty.BackupBoardParam(h)); // nothing held
}

TEST_F(BoardParamTest, TransferFaults)
{
    struct Case
    {
        const char *fault;
        // Whether a block is held after the failed read. p starts without one, so false means that
        // no partly filled block is left behind.
        bool readKeepsBlock;
    };
    for (const Case &c : {Case{"flash_refuse_start", false}, Case{"flash_poll_error", false},
                          Case{"flash_short_progress", false}}) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(tlsimSetFault(c.fault, true), 0);
        CBoardParam p;
        p.setSleep(boardSleep());
        EXPECT_FALSE(p.ReadBoardParam(h));
        EXPECT_EQ(p.HasData(), c.readKeepsBlock);
        ASSERT_TRUE(p.AllocData());
        EXPECT_FALSE(p.WriteBoardParam(h));
        EXPECT_TRUE(p.HasData()); // a failed write keeps the block in memory
        tlsimSetFault(c.fault, false);
        tlsimAdvanceTime(1000); // a transfer whose polling failed still runs on the board
    }
    EXPECT_TRUE(log().contains("read action data error!"));
    EXPECT_TRUE(log().contains("write action data error!"));
}

TEST_F(BoardParamTest, WaveImageAndParametersReachTheBoard)
{
    ASSERT_TRUE(trelvo::test::writeFile(file("wave/SetOne/PW.bat"), "[wave]\nv=1\n"));
    ASSERT_TRUE(trelvo::test::writeFile(file("wave/SetOne/PWV.bat"), std::string(2048, '\x05')));
    TL_PRINTER_CONFIG cfg = readConfig();
    // The name differs from the folder written above in both separator and case, and the set must
    // still be found.
    std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\setone");
    saveConfig(cfg);
    ASSERT_TRUE(param.AllocData());
    ASSERT_TRUE(param.SetWord(200, 0x4242)); // a word of the block's own within the first 1024 bytes
    // LoadWaveParam changes only part of the block on the board, so a complete one with a known
    // word must be there first.
    ASSERT_TRUE(param.WriteBoardParam(h));

    // The expected image comes from the library's own loader; the test checks that it arrives
    // unchanged at 0x6000, not how it is laid out.
    std::vector<uint8_t> expected(16384);
    ASSERT_EQ(tlLoadWaveFromFile(h, expected.data(), 16384), 0);
    EXPECT_EQ(param.LoadWaveParam(h), 0);
    EXPECT_EQ(flash(0x6000, 16384), expected);
    const auto head = flash(0, 1024);
    EXPECT_EQ(std::memcmp(head.data() + 960, "WVPR", 4), 0);
    EXPECT_EQ(head[400], 0x42); // the block's own words stay
    // Byte 400 lies within the 512 bytes that the checksum covers.
    EXPECT_EQ(head[382] | (head[383] << 8), byteSum(head.data(), 512));

    // A missing wave set: the library's result, nothing written.
    std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\none");
    saveConfig(cfg);
    EXPECT_EQ(param.LoadWaveParam(h), TL_ERR_NOT_SUPPORTED);
    EXPECT_EQ(flash(0x6000, 16384), expected);
    // The wave set is made valid again below, so that the call gets as far as the refused transfer
    // and returns 2 instead of the library's result.
    ASSERT_EQ(tlsimSetFault("flash_refuse_start", true), 0);
    std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\setone");
    saveConfig(cfg);
    EXPECT_EQ(param.LoadWaveParam(h), 2);
}

// A 4096-byte block has room for 2048 words, yet index 2047 is refused: the last usable word is
// 2046 and the last double word starts at 2045. A failed read sets the output to 0, which is why
// the variables start with other values.
TEST(BoardParamMemory, WordBoundsAreStrict)
{
    CBoardParam p;
    uint16_t w = 7;
    EXPECT_FALSE(p.GetWord(0, w));
    EXPECT_EQ(w, 0);
    ASSERT_TRUE(p.AllocData());
    EXPECT_TRUE(p.SetWord(2046, 0xBEEF));
    EXPECT_TRUE(p.GetWord(2046, w));
    EXPECT_EQ(w, 0xBEEF);
    w = 5;
    EXPECT_FALSE(p.GetWord(2047, w));
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(p.SetWord(2047, 1));
    uint32_t d = 9;
    EXPECT_TRUE(p.SetDWord(2045, 0x01020304));
    EXPECT_TRUE(p.GetDWord(2045, d));
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_FALSE(p.GetDWord(2046, d));
    EXPECT_EQ(d, 0u);
    // Adding 1 to this index in 32 bits gives 0, which would pass a bounds check made on the sum.
    EXPECT_FALSE(p.SetDWord(0xFFFFFFFFu, 1)); // no wrap of the index
    uint32_t wide = 1;
    EXPECT_TRUE(p.GetWord(2046, wide));
    EXPECT_EQ(wide, 0x0102u); // the high half of the double word at 2045
}

TEST(BoardParamMemory, ChecksumOfShortBlocks)
{
    CBoardParam p;
    p.UpdateChecksum(); // nothing held: nothing happens
    auto *small = new uint8_t[384];
    std::memset(small, 1, 384);
    p.SetData(small, 384);
    p.UpdateChecksum();
    // Bytes 382 and 383 exist here as the last two, but the block is still left as it was.
    EXPECT_EQ(p.data()[382], 1); // 384 bytes: too short for a checksum
    auto *block = new uint8_t[400];
    std::memset(block, 1, 400);
    p.SetData(block, 400);
    p.UpdateChecksum();
    // A block shorter than 512 bytes is summed to its end: 400 ones less the two checksum bytes
    // give 398, stored as 0x8E, 0x01.
    EXPECT_EQ(p.data()[382] | (p.data()[383] << 8), 398);
}

TEST(BoardParamMemory, ScaleHelpers)
{
    // The first argument is the divisor, so zero gives 0 instead of a division by zero.
    EXPECT_EQ(CBoardParam::SqrtScale(0, 5), 0);
    EXPECT_EQ(CBoardParam::SqrtScaleWord(0, 5), 0u);
    // sqrt(4 * 65536) = 512; 512 * 5e7 / (100 * 65536) = 3906
    EXPECT_EQ(CBoardParam::SqrtScale(100, 4), 3906);
    // 512 * 5e7 / 100 = 256000000 = 0x0F424000; >> 16 = 0x0F42
    EXPECT_EQ(CBoardParam::SqrtScaleWord(100, 4), 0x0F42u);
}

} // namespace
