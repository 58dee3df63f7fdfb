// The head page's rules: waveform sets, dot modes, calibration, and what a
// save stores into the record.
#include "EngineerEntries.h"
#include "EngineerHeadPage.h"
#include "RecordText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using trelvo::test::writeFile;

class HeadPage : public ::testing::Test
{
protected:
    trelvo::test::TempDir dir{"headpage"};
    QString app = QString::fromStdString(dir.path());
    EngineerHeadPage head;
    TL_PRINTER_CONFIG record;

    void SetUp() override
    {
        std::memset(&record, 0, sizeof record);
        record.stHeadConfig.nHeadType = 261;
        record.stHeadConfig.nHeadCount = 2;
        record.stHeadConfig.nLinePerHead = 4;
        RecordText::write(record.stCommonConfig.sWaveCfgPathName, "wave\\xp600");
    }

    // A set file with the given head types: {id, dot modes}.
    void writeSet(const std::string &folder, const std::string &text)
    {
        ASSERT_TRUE(writeFile(dir.file("wave/" + folder + "/PW.bat"), text));
    }

    static std::string types(std::initializer_list<std::pair<int, int>> list)
    {
        std::string s = "[GENERAL_PARAMS]\nnHeadTypeNums=" + std::to_string(list.size()) + "\n";
        int i = 0;
        for (const auto &t : list)
            s += "[PRINT_WAVE_PARAM_" + std::to_string(i++) + "]\nnHeadTypeID=" + std::to_string(t.first)
                 + "\nnPrintDotModeNum=" + std::to_string(t.second) + "\nszHeadName=h\n";
        return s;
    }

    EngineerHeadPage::Input input(const QString &folder = QStringLiteral("XP600"))
    {
        EngineerHeadPage::Input in;
        in.folder = folder;
        in.voltage = QStringLiteral("0.0");
        return in;
    }
};

TEST_F(HeadPage, WaveHeadTypes)
{
    const int rows[][2] = {{257, 257}, {258, 257}, {262, 257}, {259, 259}, {261, 259}, {265, 259},
                           {266, 259}, {513, 513}, {514, 513}, {260, 260}, {263, 260}, {264, 260}, {0, 260}};
    for (const auto &r : rows)
        EXPECT_EQ(EngineerHeadPage::waveHeadType(uint16_t(r[0])), r[1]) << r[0];
}

TEST_F(HeadPage, SetsAndTheirDotModes)
{
    EXPECT_FALSE(EngineerHeadPage::waveFolders(app));
    writeSet("XP600", types({{259, 2}, {260, 5}, {259, 3}}));   // the later entry of a type counts
    writeSet("Other", types({{513, 1}}));
    writeSet(".hidden", types({{259, 1}}));
    const auto folders = EngineerHeadPage::waveFolders(app);
    ASSERT_TRUE(folders);
    EXPECT_EQ(*folders, (QStringList{"Other", "XP600"}));
    EXPECT_EQ(EngineerHeadPage::folderOfRecord(*folders, "wave\\xp600"), 1);
    EXPECT_EQ(EngineerHeadPage::folderOfRecord(*folders, "wave"), -1);

    ASSERT_TRUE(head.loadWaveConfig(app, "XP600"));
    EXPECT_EQ(head.dotModes(261), 3);
    EXPECT_EQ(head.dotModes(264), 5);
    EXPECT_EQ(head.dotModes(513), -1);
    // The empty choice reads the file of the "wave" folder itself.
    EXPECT_FALSE(head.loadWaveConfig(app, ""));
    writeSet("", types({{513, 2}}));
    ASSERT_TRUE(head.loadWaveConfig(app, ""));
    EXPECT_EQ(head.dotModes(513), 2);
}

// A set file the page cannot trust loads nothing: its boxes stay empty and
// a save says the wave file does not exist.
TEST_F(HeadPage, BrokenSetFilesLoadNothing)
{
    const struct
    {
        const char *what;
        std::string text;
    } cases[] = {
        {"no count", "[GENERAL_PARAMS]\n[PRINT_WAVE_PARAM_0]\nnHeadTypeID=259\nnPrintDotModeNum=3\n"},
        {"no id", "[GENERAL_PARAMS]\nnHeadTypeNums=1\n[PRINT_WAVE_PARAM_0]\nnPrintDotModeNum=3\n"},
        {"no dot modes", "[GENERAL_PARAMS]\nnHeadTypeNums=1\n[PRINT_WAVE_PARAM_0]\nnHeadTypeID=259\n"},
        {"negative count", "[GENERAL_PARAMS]\nnHeadTypeNums=-2\n"},
        {"over 128 types", "[GENERAL_PARAMS]\nnHeadTypeNums=129\n"},
        {"count not a number", "[GENERAL_PARAMS]\nnHeadTypeNums=x\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeSet("XP600", c.text);
        EXPECT_FALSE(head.loadWaveConfig(app, "XP600"));
        EXPECT_EQ(head.dotModes(261), -1);
        EngineerEntries entries;
        const auto result = head.apply(input(), record, "XP600", entries);
        EXPECT_FALSE(result.applied);
    }
}

// What a save takes from the page, head by head; heads beyond 32 and lines
// beyond 8 are not there to take.
TEST_F(HeadPage, SaveTakesColoursSwitchesAndSelections)
{
    writeSet("XP600", types({{259, 3}}));
    ASSERT_TRUE(head.loadWaveConfig(app, "XP600"));
    record.stHeadConfig.nHeadCount = 40;
    record.stHeadConfig.nLinePerHead = 12;
    record.stHeadConfig.nWaveSel[1] = 2;
    auto in = input();
    in.colours[1][3] = 9;
    in.colours[31][7] = 4;
    in.switches[0] = 0;
    in.switches[31] = 1;
    in.waveCount = {3, 3};
    in.waveIndex = {1, 2};
    EngineerEntries entries;
    const auto result = head.apply(in, record, "XP600", entries);
    EXPECT_TRUE(entries.ok());
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(record.stHeadConfig.nColorPerHeadLine[1][3], 9);
    EXPECT_EQ(record.stHeadConfig.nColorPerHeadLine[31][7], 4);
    EXPECT_EQ(record.stHeadConfig.nColorPerHeadLine[0][0], 0); // no box: unchanged
    EXPECT_EQ(record.stHeadConfig.nHeadsItemOpen[31], 1);
    EXPECT_EQ(result.waveSel[0], 1);
    EXPECT_FALSE(result.waveSel[1]); // unchanged selection: not written again
    EXPECT_EQ(record.stHeadConfig.nWaveSel[0], 1);
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.folderChanged);
}

// The voltage is limited to the drive's range on every save; a changed set
// renames the record's path; temperatures are taken on every save, a value
// the operator did not touch keeping its code.
TEST_F(HeadPage, VoltageSetAndTemperatures)
{
    writeSet("XP600", types({{259, 3}}));
    writeSet("Fast", types({{259, 2}}));
    ASSERT_TRUE(writeFile(dir.file("Temperature/TX800/tempCali.ini"), "20\n61\n102\n"));
    ASSERT_TRUE(head.loadTempTable(app, 261));
    ASSERT_TRUE(head.loadWaveConfig(app, "XP600"));
    record.stHeadConfig.nHeadTemperature[0] = 12345;
    record.stHeadConfig.nHeadTemperature[1] = 10;

    auto in = input();
    in.voltage = "7.3";
    in.rows[0] = {true, "2", head.setTempText(12345), head.setTempText(12345), "2.3", "-9"};
    in.rows[1] = {true, "0", "61", head.setTempText(10), "0.0", "0.0"};
    EngineerEntries entries;
    auto result = head.apply(in, record, "XP600", entries);
    ASSERT_TRUE(entries.ok()) << entries.names().toStdString();
    EXPECT_FLOAT_EQ(record.stHeadConfig.fWaveVoltage[0], 6.4f);
    EXPECT_EQ(result.voltageShown, "6.4");
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.folderChanged);
    EXPECT_EQ(record.stHeadConfig.nHeadTemperature[0], 12345); // untouched
    EXPECT_EQ(record.stHeadConfig.nHeadTemperature[1], 41);
    EXPECT_EQ(record.stHeadConfig.nHeadAVolt[0], 23);
    EXPECT_EQ(record.stHeadConfig.nHeadBVolt[0], -64);
    EXPECT_EQ(record.stHeadConfig.nBoardWaveSel[0], 2);

    in.folder = "Fast";
    in.voltage = "6.4";
    result = head.apply(in, record, "XP600", entries);
    EXPECT_TRUE(result.folderChanged);
    EXPECT_EQ(result.waveDir, QString("Fast"));
    EXPECT_EQ(RecordText::read(record.stCommonConfig.sWaveCfgPathName), "wave\\fast");
    EXPECT_FALSE(result.changed && result.voltageShown.size()); // 6.4 needs no limiting

    // A record whose path names another set than the configured one.
    RecordText::write(record.stCommonConfig.sWaveCfgPathName, "wave\\old");
    result = head.apply(input("XP600"), record, "XP600", entries);
    EXPECT_TRUE(result.folderChanged);
}

TEST_F(HeadPage, WithoutATableTheStoredCodesStay)
{
    writeSet("XP600", types({{259, 3}}));
    ASSERT_TRUE(head.loadWaveConfig(app, "XP600"));
    EXPECT_FALSE(head.loadTempTable(app, 261));
    record.stHeadConfig.nHeadTemperature[0] = 1435;
    auto in = input();
    in.rows[0] = {true, "0", "80", head.setTempText(1435), "0.0", "0.0"};
    EngineerEntries entries;
    head.apply(in, record, "XP600", entries);
    EXPECT_EQ(record.stHeadConfig.nHeadTemperature[0], 1435);
}

TEST_F(HeadPage, RefusedEntries)
{
    writeSet("XP600", types({{259, 3}}));
    ASSERT_TRUE(head.loadWaveConfig(app, "XP600"));
    auto in = input(QString(300, QLatin1Char('a')));
    in.voltage = "x";
    in.rows[0] = {true, "-1", "", "40", "", "1"};
    EngineerEntries entries;
    head.apply(in, record, "", entries);
    // the set name, the voltage, the wave number, set temperature, channel A
    EXPECT_EQ(entries.count(), 5);
    EXPECT_EQ(RecordText::read(record.stCommonConfig.sWaveCfgPathName), "wave\\xp600");
}

} // namespace
