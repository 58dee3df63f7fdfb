// The library's current configuration and the board's stored copy.
#include "SimFixture.h"

#include "CPrintParam.h"
#include "DefaultPrinterConfig.h"
#include "Gbk.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Checks two separate stores of the printer record: the library's current record, kept in
// current_config.bin in the state folder, and the copy stored on the board. tlSaveCfgPara and
// tlReadCfgPara work on the first; tlBackupCfgPara fills the second, and tlRestoreCfgPara makes
// that copy current again. Other tests cover where the first record comes from when no state file
// exists, and what happens when files are damaged, replaced or cannot be written. Records are
// mostly compared byte for byte, with the expected ones built by the helpers through CPrintParam
// and DefaultPrinterConfig.
class Config : public SimFixture
{
protected:
    // A record unlike the defaults, written as a parameter file at path.
    static void writeParamFile(const std::string &path, const char *name, int32_t heads)
    {
        auto rec = std::make_unique<TL_PRINTER_CONFIG>();
        // Starting from the defaults gives every field a defined value; the four assignments below
        // are then the only differences.
        DefaultPrinterConfig::fill(*rec);
        std::strcpy(rec->stUiConfig.szName, name);
        rec->stHeadConfig.nHeadCount = heads;
        rec->stCommonConfig.stMarginConfig.fX1Margin = 12.5;
        std::strcpy(rec->stBoardBaseCfg.BoardIp[0], "192.168.0.9");
        // The save needs an existing folder, and the SoftConfig folder of defaultFile may not be
        // there yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A failed ASSERT returns from this helper only; the calling test runs on and is marked as
        // failed.
        ASSERT_TRUE(CPrintParam().saveConfigFile(path.c_str(), *rec));
    }

    // What the mapping reads from the file.
    static std::unique_ptr<TL_PRINTER_CONFIG> mapped(const std::string &path)
    {
        auto rec = std::make_unique<TL_PRINTER_CONFIG>();
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // failed load the record is still returned, so the caller's comparison runs too.
        EXPECT_TRUE(CPrintParam().loadConfigFile(path.c_str(), *rec));
        return rec;
    }

    static std::unique_ptr<TL_PRINTER_CONFIG> builtIn()
    {
        auto rec = std::make_unique<TL_PRINTER_CONFIG>();
        DefaultPrinterConfig::fill(*rec);
        return rec;
    }

    std::string defaultFile() const { return dir() + "/SoftConfig/trelvo_default.xml"; }
};

TEST_F(Config, SavedRecordIsReadBackByEveryHandleAndAfterARestart)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    std::strcpy(cfg.stUiConfig.szName, "shop.xml");
    cfg.stCommonConfig.stMarginConfig.fX1Margin = 12.5;
    cfg.stCleanPara.dbFlashXPos = 33.0;
    cfg.stHightCyclePrintCfg.stHightCycleLineOffset.nColorOffsetPulse1 = -7; // the very last field
    // Handle 0 is enough here: the current record belongs to the library, and no board has to be
    // open.
    ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);

    TLHANDLE h = openReady();
    TL_PRINTER_CONFIG viaHandle;
    // Cleared first so that memcmp, which also compares padding bytes, does not meet leftovers
    // from the stack.
    std::memset(&viaHandle, 0, sizeof viaHandle);
    ASSERT_EQ(tlReadCfgPara(h, &viaHandle), 0);
    EXPECT_EQ(std::memcmp(&viaHandle, &cfg, sizeof cfg), 0);

    cfg.stCleanPara.dbFlashXPos = 44.0;
    // The first save passes 0 as third argument and this one 1; in both cases the record is
    // current at once.
    ASSERT_EQ(tlSaveCfgPara(h, &cfg, 1, true), 0);
    EXPECT_DOUBLE_EQ(readConfig().stCleanPara.dbFlashXPos, 44.0);

    restart();
    TL_PRINTER_CONFIG after = readConfig();
    EXPECT_EQ(std::memcmp(&after, &cfg, sizeof cfg), 0);
}

TEST_F(Config, SaveDoesNotStoreOnTheBoard)
{
    TLHANDLE h = openReady();
    TL_PRINTER_CONFIG cfg = readConfig();
    ASSERT_EQ(tlSaveCfgPara(h, &cfg, 1, true), 0);
    EXPECT_NE(tlRestoreCfgPara(h, 0), 0) << "nothing stored on the board yet";
}

TEST_F(Config, BackupAndRestoreSurviveARestart)
{
    TLHANDLE h = openReady();
    TL_PRINTER_CONFIG cfg = readConfig();
    std::strcpy(cfg.stUiConfig.szName, "board.xml");
    cfg.stHeadConfig.nHeadCount = 8;
    ASSERT_EQ(tlSaveCfgPara(h, &cfg, 0, true), 0);
    // With a null path the current record is what goes to the board.
    ASSERT_EQ(tlBackupCfgPara(h, nullptr), 0);

    // The local configuration changes afterwards ...
    cfg.stHeadConfig.nHeadCount = 2;
    // Makes the current record differ from the board's copy. After the restore, "board.xml" and 8
    // heads can therefore only have come from the board.
    std::strcpy(cfg.stUiConfig.szName, "local.xml");
    ASSERT_EQ(tlSaveCfgPara(h, &cfg, 0, true), 0);

    // ... and a later run loads the board's copy.
    restart();
    TLHANDLE again = 0;
    ASSERT_EQ(tlOpenAll(&again, 2000, 1), 0);
    // The restore hands back no record; it replaces the current one, which readConfig then shows.
    ASSERT_EQ(tlRestoreCfgPara(again, 0), 0);
    TL_PRINTER_CONFIG now = readConfig();
    EXPECT_STREQ(now.stUiConfig.szName, "board.xml");
    EXPECT_EQ(now.stHeadConfig.nHeadCount, 8);
}

TEST_F(Config, BackupOfANamedRecordFileKeepsItsName)
{
    TLHANDLE h = openReady();
    TL_PRINTER_CONFIG file = readConfig();
    // The file is a raw image of the record with its name cleared. The stored copy must then be
    // named after the file, without the folder.
    std::memset(file.stUiConfig.szName, 0, sizeof file.stUiConfig.szName);
    file.stHeadConfig.nHeadCount = 6;
    const std::string path = dir() + "/machine_a.cfg";
    ASSERT_TRUE(trelvo::test::writeFile(path, std::string(reinterpret_cast<const char *>(&file), sizeof file)));

    ASSERT_EQ(tlBackupCfgPara(h, path.c_str()), 0);
    TL_PRINTER_CONFIG stored;
    // Looks at the board's copy directly. A restore would replace the current record and spoil the
    // last check.
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", &stored), 0);
    EXPECT_STREQ(stored.stUiConfig.szName, "machine_a.cfg");
    EXPECT_EQ(stored.stHeadConfig.nHeadCount, 6);
    EXPECT_NE(readConfig().stHeadConfig.nHeadCount, 6) << "the current record is not touched";
}

TEST_F(Config, BackupOfAParameterFileStoresWhatTheMappingReads)
{
    TLHANDLE h = openReady();
    // The path comes in the local code page; the file system name is UTF-8.
    const std::string utf8 = dir() + "/\xe6\x9c\xba\xe5\x99\xa8.xml"; // "机器.xml"
    writeParamFile(utf8, "shop_b.xml", 6);
    const TL_PRINTER_CONFIG before = readConfig();

    // The two characters of the file name have different bytes in GBK and UTF-8, so the file is
    // found only if the library converts the path.
    ASSERT_EQ(tlBackupCfgPara(h, trelvo::text::utf8ToGbk(utf8).c_str()), 0);
    const TL_PRINTER_CONFIG untouched = readConfig();
    EXPECT_EQ(std::memcmp(&untouched, &before, sizeof before), 0) << "the current record is not touched";
    ASSERT_EQ(tlRestoreCfgPara(h, 0), 0);
    const TL_PRINTER_CONFIG now = readConfig();
    // The expected record is the file loaded through CPrintParam, not the one written. Whatever
    // the XML mapping drops or rounds is then the same on both sides.
    EXPECT_EQ(std::memcmp(&now, mapped(utf8).get(), sizeof now), 0);
    EXPECT_STREQ(now.stUiConfig.szName, "shop_b.xml");
    EXPECT_EQ(now.stHeadConfig.nHeadCount, 6);
}

TEST_F(Config, BackupOfAnUnusableFileFailsAndStoresNothing)
{
    TLHANDLE h = openReady();
    const std::string notParams = dir() + "/p.xml";
    const std::string broken = dir() + "/broken.xml";
    ASSERT_TRUE(trelvo::test::writeFile(notParams, "<ParamFile/>"));
    ASSERT_TRUE(trelvo::test::writeFile(broken, "<group name=\"TL_PRINTER_CONFIG\"><param"));
    // Covers a missing file, well-formed XML without the record's group, and XML that breaks off
    // inside a tag.
    for (const std::string &path : {dir() + "/missing.xml", notParams, broken, std::string()}) {
        EXPECT_EQ(tlBackupCfgPara(h, path.c_str()), TL_ERR_PARAMETER) << path;
        TL_PRINTER_CONFIG stored;
        // Checked in each round, so a failed backup that still stored something is tied to its
        // path.
        EXPECT_NE(tlsimReadStoredConfig("0.0.0.0", &stored), 0) << path;
    }
}

TEST_F(Config, FirstStartIsSeededFromTheDefaultParameterFile)
{
    writeParamFile(defaultFile(), "factory.xml", 6);
    restart();
    const TL_PRINTER_CONFIG seeded = readConfig();
    EXPECT_EQ(std::memcmp(&seeded, mapped(defaultFile()).get(), sizeof seeded), 0);
    EXPECT_STREQ(seeded.stUiConfig.szName, "factory.xml");

    // Only the first start: later the current record stays what it is.
    writeParamFile(defaultFile(), "factory.xml", 2);
    // The file now says 2 heads; still reading 6 proves that it was not consulted again.
    restart();
    EXPECT_EQ(readConfig().stHeadConfig.nHeadCount, 6);
}

TEST_F(Config, UnusableDefaultParameterFileFallsBackToTheBuiltInDefaults)
{
    for (const char *content : {"", "<group name=\"TL_PRINTER_CONFIG\"><param", "<group name=\"OTHER\"/>"}) {
        // Without its state file the next start counts as a first one. If the file stayed, the
        // record of the previous round would be kept and the new content never read.
        std::filesystem::remove(dir() + "/current_config.bin");
        ASSERT_TRUE(trelvo::test::writeFile(defaultFile(), content));
        restart();
        const TL_PRINTER_CONFIG cfg = readConfig();
        EXPECT_EQ(std::memcmp(&cfg, builtIn().get(), sizeof cfg), 0) << content;
    }
    std::filesystem::remove(defaultFile());
    std::filesystem::remove(dir() + "/current_config.bin");
    restart();
    const TL_PRINTER_CONFIG cfg = readConfig();
    EXPECT_EQ(std::memcmp(&cfg, builtIn().get(), sizeof cfg), 0) << "no file";
}

TEST_F(Config, DamagedStateFileIsKeptAsideAndDefaultsUsed)
{
    // Five bytes cannot be a whole record, so the next start has to reject the file.
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/current_config.bin", "short"));
    restart();
    TL_PRINTER_CONFIG cfg = readConfig();
    EXPECT_STREQ(cfg.stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    EXPECT_TRUE(std::filesystem::exists(dir() + "/current_config.bin.bad"));
    // The bad file is not just moved away: a full-size record takes its place.
    EXPECT_EQ(std::filesystem::file_size(dir() + "/current_config.bin"), sizeof(TL_PRINTER_CONFIG));
}

TEST_F(Config, ChangeByAnotherProcessIsSeen)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stHeadConfig.nHeadCount = 3;
    // Another process writes the shared state file directly.
    const std::string tmp = dir() + "/other.tmp";
    ASSERT_TRUE(trelvo::test::writeFile(tmp, std::string(reinterpret_cast<const char *>(&cfg), sizeof cfg)));
    // The rename swaps in the finished file in one step, so a reader meets the old record or the
    // new one, not a half-written mix.
    std::filesystem::rename(tmp, dir() + "/current_config.bin");
    // There is no restart in between, so the library must look at the file again and not answer
    // from a copy it already holds.
    EXPECT_EQ(readConfig().stHeadConfig.nHeadCount, 3);
}

// Where the state folder cannot be written, the stores report 17 and a
// flash write ends short of 100 %, so that no caller takes it for stored.
TEST_F(Config, StateFolderRefusingWritesGives17)
{
    // A plain file where the board's folder would be made.
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/board_0.0.0.0", "in the way"));
    TLHANDLE h = openReady();
    EXPECT_EQ(tlBackupCfgPara(h, nullptr), TL_ERR_NO_MEMORY);
    EXPECT_EQ(tlRestoreCfgPara(h, 0), TL_ERR_PARAMETER) << "nothing was stored";
    // A flash write ends, but its progress poll fails: the parameter store and
    // the firmware timer both take that as a failed transfer.
    std::vector<unsigned char> block(4096, 0x42);
    for (int region : {0, 1}) {
        // The start itself succeeds even though nothing can be stored; the failure shows only in
        // the later poll of status 21.
        ASSERT_EQ(tlSpiFlash(h, region, TL_FLASH_WRITE, block.data(), 0, 4096), 0);
        advance(1000);
        // Action 17 counts as finished after a failed write too. A caller that waits for it does
        // not hang, but has to ask status 21 whether the data was stored.
        EXPECT_EQ(finished(h, 17), 1) << "region " << region;
        double percent = -1;
        EXPECT_EQ(tlGetActionStatus(h, 21, &percent), TL_ERR_NO_MEMORY) << "region " << region;
        EXPECT_EQ(percent, -1.0);
    }
    // Once the way is clear the next transfer succeeds as usual.
    std::filesystem::remove(dir() + "/board_0.0.0.0");
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, block.data(), 0, 4096), 0);
    advance(1000);
    double percent = -1;
    ASSERT_EQ(tlGetActionStatus(h, 21, &percent), 0);
    EXPECT_DOUBLE_EQ(percent, 100.0);
    // Puts a plain file where a folder would be needed, so the state folder "blocked/state" cannot
    // be created below it.
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/blocked", "in the way"));

    // The library's own record: the save fails, the record stays readable.
    tlCloseAll();
    // Choosing the folder reports success even though it cannot be made; the error comes with the
    // first save.
    ASSERT_EQ(tlsimSetStateDir((dir() + "/blocked/state").c_str()), 0);
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stHeadConfig.nHeadCount = 7;
    EXPECT_EQ(tlSaveCfgPara(0, &cfg, 0, true), TL_ERR_NO_MEMORY);
    const TL_PRINTER_CONFIG after = readConfig();
    EXPECT_STREQ(after.stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    EXPECT_NE(after.stHeadConfig.nHeadCount, 7) << "a refused save does not make the record current";
}

} // namespace
