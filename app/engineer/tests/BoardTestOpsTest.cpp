// The board test's plain operations against the simulated board: register
// texts, the 24 V outputs, the flash-spray test and the firmware update.
#include "BoardOutputs.h"
#include "EngineerBoardFixture.h"
#include "FirmwareUpdate.h"
#include "FlashSprayTest.h"
#include "RegisterText.h"

#include <QTest>

// Checks the board operations through two pure functions, compared with tables, and through a
// fixture that drives a simulated board by its handle h. A fixture test calls one operation,
// compares its result, then looks at what reached the board: the recorded commands, the registers
// or the flash bytes. The simulator keeps a command log and failures set for a coming call, so a
// test clears the log before the step it counts and sets a failure right before the call that
// should meet it. Elapsed transfer time is simulated too, while the spray test runs on a real but
// shortened duration.
TEST(RegisterTexts, HexOfOneToFourDigitsOnly)
{
    // A missing value means the text is refused, which keeps it apart from a valid "0". Blanks
    // around the digits are dropped, so " a " gives 0xA, but a blank between digits is refused.
    // "10000" would be 0x10000, one more than 16 bits hold.
    const struct
    {
        const char *text;
        std::optional<quint16> value;
    } rows[] = {
        {"1006", 0x1006}, {"ffff", 0xFFFF}, {" a ", 0xA}, {"0", 0}, {"FfFf", 0xFFFF},
        {"12345", std::nullopt}, // once wrote 0x2345
        {"10000", std::nullopt}, {"", std::nullopt},   {"0x10", std::nullopt},
        {"g1", std::nullopt},    {"-1", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RegisterText::parse(QString::fromLatin1(row.text)), row.value);
    }
    // Formatting pads to four upper-case digits but never cuts: 0xab gives 00AB, while 0x12345
    // keeps its five digits and is then a text that parse refuses.
    EXPECT_EQ(RegisterText::format(0xab), QStringLiteral("00AB"));
    EXPECT_EQ(RegisterText::format(0x12345), QStringLiteral("12345"));
}

TEST(FlashSprayWord, FollowsTheStandbyFrequencyTable)
{
    // The rows sit on both sides of the jumps, where a wrong comparison would show: 11 gives 4 but
    // 12 gives 3333. The rows for 12 and 100 agree with 40000 / freq truncated, those for 101 and
    // 3999 with 10000 / freq (99 and 2), and from 4000 up to the largest 32-bit value the word is
    // 10.
    const struct
    {
        quint32 freq;
        quint16 word;
    } rows[] = {{0, 40000}, {3, 5000}, {6, 625},   {7, 78},   {11, 4},   {12, 3333},
                {100, 400}, {101, 99}, {3999, 2}, {4000, 10}, {0xFFFFFFFFu, 10}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.freq);
        EXPECT_EQ(FlashSprayTest::sprayWord(row.freq), row.word);
    }
}

class BoardTestOps : public EngineerBoardFixture
{
protected:
    // The duration is set without an object, so a shortened one would carry over into later tests
    // unless it is put back here.
    void TearDown() override
    {
        FlashSprayTest::setDurationMs(FlashSprayTest::kDurationMs);
        EngineerBoardFixture::TearDown();
    }
    // The uniform 0x5A bytes let a test recognise the file in flash from a few bytes. ASSERT
    // macros need a void function, so a failed write is recorded with EXPECT and the path is
    // returned all the same.
    static QString firmwareFile(trelvo::test::TempDir &dir, const char *name, int size)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(trelvo::test::writeFile(path, std::string(size_t(size), '\x5a')));
        return QString::fromStdString(path);
    }
    trelvo::test::TempDir m_files{"engfirmware"};
};

TEST_F(BoardTestOps, TwentyFourVoltOutputsFollowTheBoard)
{
    // With all outputs off first, the words below hold only what this test switches. Output n is
    // bit n - 1: output 3 gives 0x4, output 16 adds 0x8000 for 0x8004, and the second toggle of 3
    // leaves 0x8000.
    ASSERT_EQ(BoardOutputs::setAll(h, false), std::optional<quint32>(0));
    tlsimClearCommands();
    EXPECT_EQ(BoardOutputs::toggle(h, 3), std::optional<quint32>(0x4));
    EXPECT_EQ(BoardOutputs::toggle(h, 16), std::optional<quint32>(0x8004));
    EXPECT_EQ(BoardOutputs::toggle(h, 3), std::optional<quint32>(0x8000));
    EXPECT_EQ(commands("tlMB24vOut"),
              QStringList({"tlMB24vOut output=3 on=1", "tlMB24vOut output=16 on=1", "tlMB24vOut output=3 on=0"}));
    EXPECT_TRUE(BoardOutputs::isOn(0x8000, 16));
    EXPECT_FALSE(BoardOutputs::isOn(0x8000, 17));
    // Outputs count from 1, so number 0 is off even when all 32 bits are set; n - 1 would be no
    // valid shift there.
    EXPECT_FALSE(BoardOutputs::isOn(0xFFFFFFFF, 0));

    // A word that cannot be read switches nothing.
    tlsimClearCommands();
    tlsimFailNext("tlGetMB24vOut", TL_ERR_BUSY);
    EXPECT_EQ(BoardOutputs::toggle(h, 5), std::nullopt);
    EXPECT_EQ(tlsimCountCommands("tlMB24vOut"), 0);

    EXPECT_EQ(BoardOutputs::setAll(h, true), std::optional<quint32>(0xFFFF));
    // Offline: no word comes back, so the buttons stay as they are.
    tlsimSetPlugged(nullptr, false);
    EXPECT_EQ(BoardOutputs::setAll(h, false), std::nullopt);
}

TEST_F(BoardTestOps, TheFlashSprayTestRestoresItsRegisters)
{
    FlashSprayTest::setDurationMs(20);
    // Two unusual values, so that finding them again at the end shows a restore of what was read
    // and not a write of fixed defaults.
    unsigned on = 0x1234, off = 0x55;
    ASSERT_EQ(tlWriteUint(h, TL_REG_FLASH_ON_TIME, &on), 0);
    ASSERT_EQ(tlWriteUint(h, TL_REG_FLASH_OFF_TIME, &off), 0);
    // The standby frequency must be saved to the board before start, which takes it from there: 12
    // turns into the spray word 3333 checked below.
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stCommonConfig.stFlashConfig.nStandbyFreq = 12;
    saveConfig(cfg);

    EXPECT_EQ(FlashSprayTest::start(h, QStringLiteral("0.0.0.0")), FlashSprayTest::Result::Started);
    EXPECT_EQ(reg32(h, TL_REG_FLASH_CTRL) & 1u, 1u);
    EXPECT_EQ(reg32(h, TL_REG_FLASH_ON_TIME), 0x7FFFFFFFu);
    EXPECT_EQ(reg32(h, TL_REG_FLASH_OFF_TIME), 0u);
    unsigned short word = 0;
    ASSERT_EQ(tlReadUint16(h, TL_REG_FLASH_SPRAY_VALUE, &word), 0);
    EXPECT_EQ(word, 3333);
    // A second press while it sprays writes nothing.
    tlsimClearCommands();
    EXPECT_EQ(FlashSprayTest::start(h, QStringLiteral("0.0.0.0")), FlashSprayTest::Result::AlreadySpraying);
    EXPECT_EQ(tlsimCountCommands("tlWrite"), 0);

    // The two times are read once, right after bit 0 is seen low, so the restore must have written
    // them by the time the wait ends.
    ASSERT_TRUE(waitUntil([&] { return (reg32(h, TL_REG_FLASH_CTRL) & 1u) == 0; }, 2000));
    EXPECT_EQ(reg32(h, TL_REG_FLASH_ON_TIME), 0x1234u);
    EXPECT_EQ(reg32(h, TL_REG_FLASH_OFF_TIME), 0x55u);
}

TEST_F(BoardTestOps, AFailedReadStartsNoFlashSprayTest)
{
    // A start needs both a register read and a configuration read. Each is failed in turn, and
    // neither may leave a register half changed.
    for (const char *failing : {"tlReadUint", "tlReadCfgPara"}) {
        SCOPED_TRACE(failing);
        tlsimClearCommands();
        tlsimFailNext(failing, TL_ERR_BUSY);
        EXPECT_EQ(FlashSprayTest::start(h, QStringLiteral("0.0.0.0")), FlashSprayTest::Result::ReadFailed);
        EXPECT_EQ(tlsimCountCommands("tlWrite"), 0);
    }
    tlsimSetPlugged(nullptr, false);
    EXPECT_EQ(FlashSprayTest::start(h, QStringLiteral("0.0.0.0")), FlashSprayTest::Result::Offline);
}

TEST_F(BoardTestOps, FirmwareReachesItsRegionWithProgress)
{
    const QString path = firmwareFile(m_files, "main.bit", 300 * 1024);
    FirmwareUpdate update;
    int code = -1;
    // The true argument selects the main logic region, false the head logic region, as the flash
    // read-backs here and in the stop test show.
    ASSERT_EQ(update.start(h, QStringLiteral("0.0.0.0"), true, path, &code), FirmwareUpdate::Start::Started);
    EXPECT_TRUE(update.isRunning());
    double percent = -1;
    EXPECT_EQ(update.poll(&percent), FirmwareUpdate::Progress::Running);
    EXPECT_LT(percent, 100.0);
    // A second transfer while one runs is refused.
    EXPECT_EQ(FirmwareUpdate().start(h, QStringLiteral("0.0.0.0"), false, path), FirmwareUpdate::Start::Busy);
    // Moves the simulated clock 5 seconds on, so the 300 KiB transfer ends without a real wait;
    // the next poll then reports Done and the object no longer counts as running.
    tlsimAdvanceTime(5000);
    EXPECT_EQ(update.poll(&percent), FirmwareUpdate::Progress::Done);
    EXPECT_FALSE(update.isRunning());
    QByteArray flash(16, '\0');
    ASSERT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0, reinterpret_cast<unsigned char *>(flash.data()),
                             16),
              0);
    EXPECT_EQ(flash, QByteArray(16, '\x5a'));
    EXPECT_TRUE(log().contains(QStringLiteral("region 1")));
}

TEST_F(BoardTestOps, StopAbortsTheFirmwareTransfer)
{
    const QString path = firmwareFile(m_files, "head.bit", 300 * 1024);
    FirmwareUpdate update;
    ASSERT_EQ(update.start(h, QStringLiteral("0.0.0.0"), false, path), FirmwareUpdate::Start::Started);
    // Stopping takes effect at once, without a poll in between. A later poll reports Idle, neither
    // Done nor Failed, and accepts a null percent pointer.
    update.stop();
    EXPECT_FALSE(update.isRunning());
    EXPECT_EQ(update.poll(nullptr), FirmwareUpdate::Progress::Idle);
    EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 1);
    // The same size was complete after 5 simulated seconds in the test above, so a region still
    // without the pattern means an aborted transfer and not a slow one.
    tlsimAdvanceTime(5000);
    QByteArray flash(16, '\0');
    ASSERT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_HEAD_LOGIC, 0, reinterpret_cast<unsigned char *>(flash.data()),
                             16),
              0);
    EXPECT_NE(flash, QByteArray(16, '\x5a'));
}

TEST_F(BoardTestOps, BadFirmwareFilesNeverReachTheBoard)
{
    // The second file has 16777217 bytes, one over the limit. A folder exists but cannot be read
    // as a file, so it counts as unreadable just like a missing path.
    const struct
    {
        const char *what;
        QString path;
        FirmwareUpdate::Start start;
    } rows[] = {
        {"empty", firmwareFile(m_files, "empty.bit", 0), FirmwareUpdate::Start::Empty},
        {"over 16 MiB", firmwareFile(m_files, "big.bit", 16 * 1024 * 1024 + 1), FirmwareUpdate::Start::TooLarge},
        {"missing", QString::fromStdString(m_files.file("none.bit")), FirmwareUpdate::Start::Unreadable},
        {"a folder", QString::fromStdString(m_files.path()), FirmwareUpdate::Start::Unreadable},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        FirmwareUpdate update;
        EXPECT_EQ(update.start(h, QStringLiteral("0.0.0.0"), true, row.path), row.start);
        EXPECT_FALSE(update.isRunning());
    }
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);

    // A transfer the library refuses, and one whose progress query fails.
    const QString path = firmwareFile(m_files, "ok.bit", 1000);
    FirmwareUpdate update;
    int code = 0;
    tlsimFailNext("tlSpiFlash", TL_ERR_BUSY);
    EXPECT_EQ(update.start(h, QStringLiteral("0.0.0.0"), true, path, &code), FirmwareUpdate::Start::Refused);
    EXPECT_EQ(code, TL_ERR_BUSY);
    // The refused start left the object idle, so the same object can start again. The failure set
    // above was used up by that one refused call.
    ASSERT_EQ(update.start(h, QStringLiteral("0.0.0.0"), true, path), FirmwareUpdate::Start::Started);
    tlsimFailNext("tlGetActionStatus", TL_ERR_BUSY);
    EXPECT_EQ(update.poll(nullptr), FirmwareUpdate::Progress::Failed);
    EXPECT_FALSE(update.isRunning());
    // The single stop comes from the failed poll, which ends the transfer on the board as well;
    // the refused start had nothing to stop.
    EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 1);
}
