/*
 * Tests how WaveConfigIni carries a HeadTypeTable to an INI file and back. The tests share a
 * fixture that points one WaveConfigIni at a path in a temporary folder; they fill the table or
 * write INI text by hand, call write or a read method, and compare the file's bytes or the table's
 * fields. The waveforms go into write alone, which works out the period of a dot mode from them.
 * keyByKey reaches the same file through single INI calls and serves as the reference for write.
 */
#include "WaveConfigIni.h"

#include <TestSupport.h>
#include <gtest/gtest.h>
#include <cstring>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// GoogleTest builds a new fixture object for each test, so a table filled or a path changed in one
// test does not reach the next.
class WaveConfigIniTest : public ::testing::Test
{
protected:
    TempDir dir{"waveini"};
    // Initialised from dir, so it must stay declared after it: members are built in declaration
    // order.
    std::string path = dir.file("PW.bat");
    WaveConfigIni ini;
    // Kept on the heap because of its size: counts go up to 128 head types with 16 dot modes each,
    // and the 260-byte wave names of that many alone come to 532480 bytes.
    HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
    WaveformSet waves;

    void SetUp() override
    {
        ini.setPath(path);
        resetWaveforms(waves);
    }

    // A set with every field filled with a distinct value.
    void fillSample()
    {
        // Head type 0 gets id 257 and two dot modes, head type 1 gets id 513 and one, so a mix-up
        // of the two or of their mode counts shows.
        table->nHeadTypeNums = 2;
        for (int i = 0; i < 2; ++i) {
            HeadWaveParams &h = table->heads[i];
            h.nHeadTypeID = i ? 513 : 257;
            h.nPrintDotModeNum = i ? 1 : 2;
            std::snprintf(h.szHeadName, sizeof h.szHeadName, "\xc5\xe7\xcd\xb7 %d", i);   // GBK text
            for (uint32_t j = 0; j < h.nPrintDotModeNum; ++j) {
                auto *bytes = reinterpret_cast<unsigned char *>(&h.dotModes[j]);
                // The fill stops where szWaveName begins, so a numeric field declared behind the
                // name would stay unfilled. The sum wraps to a byte: for i = 1, j = 0, b = 20 it
                // is 140 + 31 + 128 = 299, stored as 43.
                for (size_t b = 0; b < offsetof(WaveDotMode, szWaveName); ++b)
                    bytes[b] = static_cast<unsigned char>(b * 7 + i * 31 + j * 13 + 0x80);
                // write works the period out itself and read leaves it at 0, so the sample holds
                // the same zero as a table read back.
                h.dotModes[j].dwPeriod = 0;
                std::snprintf(h.dotModes[j].szWaveName, 260, "mode %d.%u", i, j);
            }
        }
    }
};

TEST_F(WaveConfigIniTest, WrittenSetReadsBackTheSame)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    // A new table, so that whatever is compared below must have come from the file.
    HeadTypeTablePtr back = std::make_unique<HeadTypeTable>();
    ASSERT_TRUE(ini.read(*back));
    EXPECT_TRUE(ini.problems().isEmpty()) << ini.problems().join(",").toStdString();
    EXPECT_EQ(back->nHeadTypeNums, 2);
    EXPECT_STREQ(back->heads[0].szHeadName, table->heads[0].szHeadName);
    EXPECT_EQ(back->heads[1].dotModes[0].dwWaveConfBitsB, table->heads[1].dotModes[0].dwWaveConfBitsB);
    EXPECT_EQ(back->heads[0].dotModes[1].wInactStart[4], table->heads[0].dotModes[1].wInactStart[4]);
    EXPECT_EQ(back->heads[0].dotModes[1].drop_tick, table->heads[0].dotModes[1].drop_tick);
    // Every field: the table read back writes the same file again.
    const std::string first = readFile(path);
    // The fields above are only spot checks; comparing two written files covers each key. Both
    // writes get the same waves, so the dwPeriod lines agree as well.
    const std::string again = dir.file("again.bat");
    ini.setPath(again);
    ASSERT_TRUE(ini.write(*back, waves));
    EXPECT_EQ(readFile(again), first);
}

TEST_F(WaveConfigIniTest, KeysAreWrittenInOrderWithTheirValueForms)
{
    fillSample();
    WaveDotMode &m = table->heads[0].dotModes[0];
    m.dwWaveSel_0 = 0xFFFFFFFFu;
    // The top bit alone: the 32-bit fields are written as signed numbers, so the file is expected
    // to show -2147483648.
    m.dwWaveSel_1 = 0x80000000u;
    m.byWaveNum_0 = 2;
    m.byWaveNum_1 = 0;
    // Taken as hex digits from the low end, 0x31 selects waveform 1 and then waveform 3, and
    // byWaveNum_0 = 2 makes both digits count. The second members of their nodes add up to 10 + 5
    // + 100 = 115, the dwPeriod expected below.
    m.dwWaveSel_0 = 0x31;
    m.cyc_mask = 65535;
    waves[1].nodes = {{0, 10, 0}, {0, 5, 0}};
    waves[3].nodes = {{0, 100, 0}};
    ASSERT_TRUE(ini.write(*table, waves));
    const std::string text = readFile(path);

    EXPECT_NE(text.find("[GENERAL_PARAMS]\nnHeadTypeNums=2\n"), std::string::npos);
    // The name must arrive in the file with the same GBK bytes that the table holds, without a
    // conversion to UTF-8.
    EXPECT_NE(text.find("[PRINT_WAVE_PARAM_1]\nnHeadTypeID=513\nnPrintDotModeNum=1\nszHeadName=\xc5\xe7\xcd\xb7 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("dwWaveSel_1=-2147483648\n"), std::string::npos);
    EXPECT_NE(text.find("cyc_mask=65535\n"), std::string::npos);
    EXPECT_NE(text.find("dwPeriod=115\n"), std::string::npos) << "period of waveforms 1 and 3";

    // The keys of a dot-mode section in their order.
    const size_t start = text.find("[PRINT_WAVE_PARAM_0_DOT_MODE_1]\n");
    ASSERT_NE(start, std::string::npos);
    std::vector<std::string> keys;
    size_t pos = text.find('\n', start) + 1;
    // The section ends at the next header, at a blank line with either kind of line end, or at the
    // end of the text.
    while (pos < text.size() && text[pos] != '[' && text[pos] != '\n' && text[pos] != '\r') {
        const size_t eq = text.find('=', pos);
        keys.push_back(text.substr(pos, eq - pos));
        pos = text.find('\n', pos) + 1;
    }
    std::vector<std::string> expected = {"g_level", "pck_cfg_num", "cyc_mask", "drop_0", "drop_1", "drop_2", "drop_3",
        "drop_tick", "byWaveNum_0", "byWaveNum_1", "byWaveChmask_0", "byWaveChmask_1", "wWaveLevel", "dwWaveSel_0",
        "dwWaveSel_1", "dwWaveConfBits", "dwWaveConfBits2", "byWaveNumBA", "byWaveChmaskBA", "wWaveLevelA",
        "wWaveLevelB", "dwWaveSelBA", "dwWaveConfBitsBA", "dwWaveConfBitsA", "dwWaveConfBitsB", "dwPeriod"};
    // The index is the outer loop: the six keys ending in _0 come first, those ending in _5 last.
    // With the 26 keys above and szWaveName that makes 63 keys.
    for (int k = 0; k < 6; ++k)
        for (const char *p : {"wActOnStart_", "wActOnEnd_", "wActOffStart_", "wActOffEnd_", "wInactStart_", "wInactEnd_"})
            expected.push_back(p + std::to_string(k));
    expected.push_back("szWaveName");
    EXPECT_EQ(keys, expected);
}

// A number is first read as a signed 32-bit value that stops at 2147483647 and is then cut to the
// width of its field. So 4294967295 gives 2147483647, 300 in a byte gives 300 - 256 = 44, and
// 70000 in 16 bits gives 70000 - 65536 = 4464.
TEST_F(WaveConfigIniTest, NumbersConvertByFieldWidth)
{
    writeFile(path,
              "[GENERAL_PARAMS]\nnHeadTypeNums=1\n"
              "[PRINT_WAVE_PARAM_0]\nnHeadTypeID=259\nnPrintDotModeNum=1\nszHeadName=H\n"
              "[PRINT_WAVE_PARAM_0_DOT_MODE_0]\ndwWaveSel_0=-1\ndwWaveSel_1=4294967295\nbyWaveNum_0=300\n"
              "cyc_mask=70000\nwInactEnd_5=-1\ndwPeriod=77\nszWaveName=M\n");
    ASSERT_TRUE(ini.read(*table));
    const WaveDotMode &m = table->heads[0].dotModes[0];
    EXPECT_EQ(m.dwWaveSel_0, 0xFFFFFFFFu);
    EXPECT_EQ(m.dwWaveSel_1, 2147483647u);
    EXPECT_EQ(m.byWaveNum_0, 44);
    EXPECT_EQ(m.cyc_mask, 4464);
    EXPECT_EQ(m.wInactEnd[5], 65535);
    EXPECT_EQ(m.dwPeriod, 0u) << "never read back";
    EXPECT_STREQ(m.szWaveName, "M");

    // 0xFFFFFFFF goes out as -1, the form it was read from, so reading and saving a set does not
    // change such a value.
    ASSERT_TRUE(ini.write(*table, waves));
    EXPECT_NE(readFile(path).find("dwWaveSel_0=-1\n"), std::string::npos);
}

// The table is reused on purpose: a key absent from the second file must end up as zero and not
// keep the value of the first set.
TEST_F(WaveConfigIniTest, EachReadStartsFromAClearedTable)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    ASSERT_TRUE(ini.read(*table));
    // Another set with only names: nothing of the first set survives.
    const std::string other = dir.file("Other.bat");
    writeFile(other, "[GENERAL_PARAMS]\nnHeadTypeNums=1\n[PRINT_WAVE_PARAM_0]\nnPrintDotModeNum=1\nszHeadName=B\n"
                     "[PRINT_WAVE_PARAM_0_DOT_MODE_0]\nszWaveName=only\n");
    ini.setPath(other);
    ASSERT_TRUE(ini.read(*table));
    // A missing key does not make read fail. The field stays 0 and the key is listed in problems
    // as "section/key".
    EXPECT_EQ(table->heads[0].nHeadTypeID, 0);
    EXPECT_EQ(table->heads[0].dotModes[0].dwWaveSel_0, 0u);
    // The second file announces one head type only, so this entry was not read again; it is zero
    // because the whole table was cleared.
    EXPECT_EQ(table->heads[1].nPrintDotModeNum, 0u);
    EXPECT_TRUE(ini.problems().contains("PRINT_WAVE_PARAM_0/nHeadTypeID"));
    EXPECT_TRUE(ini.problems().contains("PRINT_WAVE_PARAM_0_DOT_MODE_0/g_level"));
}

// Counts are held to 0..128 head types and 0..16 dot modes, since they bound the indexes into the
// table. The -1 case matters because nPrintDotModeNum is unsigned: taken over unchanged, it would
// become 4294967295.
TEST_F(WaveConfigIniTest, CountsBeyondTheTableAreClamped)
{
    const struct
    {
        const char *heads;
        const char *modes;
        int expectedHeads;
        uint32_t expectedModes;
    } cases[] = {
        {"500", "3", 128, 3}, {"-4", "3", 0, 0}, {"1", "40", 1, 16}, {"1", "-1", 1, 0}, {"abc", "1", 0, 0},
    };
    for (const auto &c : cases) {
        writeFile(path, std::string("[GENERAL_PARAMS]\nnHeadTypeNums=") + c.heads + "\n[PRINT_WAVE_PARAM_0]\nnPrintDotModeNum="
                      + c.modes + "\n");
        ASSERT_TRUE(ini.read(*table));
        EXPECT_EQ(table->nHeadTypeNums, c.expectedHeads) << c.heads;
        // With "-4" and "abc" no head type is left, so no head section is read and the dot-mode
        // count has no meaning.
        if (c.expectedHeads > 0) {
            EXPECT_EQ(table->heads[0].nPrintDotModeNum, c.expectedModes) << c.modes;
        }
        // read still returns true after a clamp, so problems is where a caller learns of it.
        EXPECT_FALSE(ini.problems().isEmpty()) << c.heads << " " << c.modes;
    }
}

TEST_F(WaveConfigIniTest, LongNamesAreCutAndOtherKeysKept)
{
    // The name has 300 characters for a field of 260 bytes: 259 are kept and the last byte holds
    // the terminator. The vendor key and section 5 have no place in the table, so write has to
    // carry them over from the old file.
    writeFile(path, "[GENERAL_PARAMS]\nnHeadTypeNums=1\nvendor=keep me\n[PRINT_WAVE_PARAM_0]\nnHeadTypeID=260\n"
                    "nPrintDotModeNum=0\nszHeadName="
                        + std::string(300, 'n') + "\n[PRINT_WAVE_PARAM_5]\nnHeadTypeID=1\n");
    ASSERT_TRUE(ini.read(*table));
    EXPECT_EQ(std::strlen(table->heads[0].szHeadName), 259u);
    ASSERT_TRUE(ini.write(*table, waves));
    const std::string text = readFile(path);
    EXPECT_NE(text.find("vendor=keep me\n"), std::string::npos);
    EXPECT_NE(text.find("[PRINT_WAVE_PARAM_5]\nnHeadTypeID=1\n"), std::string::npos) << "sections of deleted head types stay";
}

// The expected text is the old file with a few edits made by hand, so a difference in any other
// byte fails the test.
TEST_F(WaveConfigIniTest, ASecondWriteChangesOnlyWhatChanged)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    std::string expected = readFile(path);
    // Values in other forms that read the same stay as they are.
    const size_t at = expected.find("nHeadTypeID=513");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of "nHeadTypeID=513". The new form with spaces still reads as 513, so write
    // must leave it alone.
    expected.replace(at, 15, "nHeadTypeID= 513 ");
    writeFile(path, expected);

    table->heads[0].dotModes[1].cyc_mask = 4321;
    // An emptied name must replace the old one: the key stays, with nothing behind the equals
    // sign.
    table->heads[1].szHeadName[0] = '\0';
    ASSERT_TRUE(ini.write(*table, waves));
    const std::string text = readFile(path);
    // The search starts at the section header because each dot-mode section has its own cyc_mask.
    // In the search for szHeadName the closing bracket keeps "[PRINT_WAVE_PARAM_1_DOT_MODE_0]"
    // from matching.
    const size_t cyc = expected.find("cyc_mask=", expected.find("[PRINT_WAVE_PARAM_0_DOT_MODE_1]"));
    expected.replace(cyc, expected.find('\n', cyc) - cyc, "cyc_mask=4321");
    const size_t name = expected.find("szHeadName=", expected.find("[PRINT_WAVE_PARAM_1]"));
    expected.replace(name, expected.find('\n', name) - name, "szHeadName=");
    EXPECT_EQ(text, expected);
}

// The file that writing every key of fresh (a set saved to a new file) one by
// one through single INI calls gives, with Save's rule that a key already
// reading as its value is left alone.
std::string keyByKey(const std::string &path, const std::string &fresh)
{
    CIniFile single;
    single.setFileName(path);
    std::string section;
    size_t pos = 0;
    while (pos < fresh.size()) {
        const size_t nl = fresh.find('\n', pos);
        const std::string line = fresh.substr(pos, nl - pos);
        // Relies on each line of fresh ending in '\n', since the next line is found from that
        // position.
        pos = nl + 1;
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first '=' separates key and value, so a value may contain further ones.
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        std::string current;
        single.readString(section, key, current);
        // current starts empty for each key, so for an empty value a match could also mean that
        // the key is absent; it is written in any case. A value of 259 characters or more is
        // written again too, because a name cut at that length could match without being the same.
        if (value.empty() || current != value || current.size() >= 259) {
            EXPECT_TRUE(single.writeString(section, key, value)) << section << "/" << key;
        }
    }
    return readFile(path);
}

// Both files start from the same bytes; one gets the single writes, the other one call of write.
// They must agree to the byte, including comments, line ends and repeated sections.
TEST_F(WaveConfigIniTest, SaveGivesTheBytesOfKeyByKeyWrites)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    const std::string fresh = readFile(path);

    const struct
    {
        const char *name;
        const char *start; // nullptr: no file yet
    } cases[] = {
        {"missing file", nullptr},
        {"comments, CRLF and duplicate sections",
         "; waveforms of the shop\r\n[GENERAL_PARAMS]\r\nnHeadTypeNums=5\r\nvendor=keep\r\n\r\n"
         "[PRINT_WAVE_PARAM_1]\r\n; tuned by hand\r\nnHeadTypeID= 513 \r\nszHeadName=\"old\"\r\n\r\n"
         "[print_wave_param_1]\r\nnHeadTypeID=1\r\n[PRINT_WAVE_PARAM_7]\r\nnHeadTypeID=9\r\n"},
        {"LF without final line end", "[PRINT_WAVE_PARAM_0_DOT_MODE_1]\ncyc_mask=1\n# old\nszWaveName=x"},
        {"saved before", ""}, // filled with the fresh file below
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Three kinds of start: nullptr means no file, an empty string stands for the fresh text,
        // which is known only at run time, and other text is used as it is.
        const std::string start = c.start && !*c.start ? fresh : std::string(c.start ? c.start : "");
        const std::string reference = dir.file("reference.bat");
        const std::string batched = dir.file("batched.bat");
        ::unlink(reference.c_str());
        ::unlink(batched.c_str());
        // The cases share one folder, so the files of the case before were removed above; for
        // nullptr both ways then start without a file.
        if (c.start) {
            writeFile(reference, start);
            writeFile(batched, start);
        }
        ini.setPath(batched);
        ASSERT_TRUE(ini.write(*table, waves));
        EXPECT_EQ(readFile(batched), keyByKey(reference, fresh));
    }
}

TEST_F(WaveConfigIniTest, ARefusedKeyLeavesTheFileAsItWas)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    const std::string before = readFile(path);
    // A valid change made together with the refused one. It must not reach the file either: write
    // takes the set whole or not at all.
    table->heads[1].dotModes[0].cyc_mask = 1;
    // A line break inside a value would end its INI line early and turn the rest into a line of
    // its own, so the key is refused.
    std::snprintf(table->heads[1].szHeadName, sizeof table->heads[1].szHeadName, "two\nlines");
    EXPECT_FALSE(ini.write(*table, waves));
    EXPECT_EQ(readFile(path), before);
}

TEST_F(WaveConfigIniTest, AFailedWriteIsReported)
{
    fillSample();
    // The folder does not exist, and write does not create it.
    ini.setPath(dir.file("missing/PW.bat"));
    EXPECT_FALSE(ini.write(*table, waves));
}

TEST_F(WaveConfigIniTest, MissingFileReadsAsAnEmptySet)
{
    ini.setPath(dir.file("none.bat"));
    // A stale count, so that the 0 below can only come from read. For read a missing file is no
    // failure, unlike for readHeadTypes.
    table->nHeadTypeNums = 3;
    ASSERT_TRUE(ini.read(*table));
    EXPECT_EQ(table->nHeadTypeNums, 0);
}

// A printer reads only the head types of a set: ids, dot-mode counts and
// names, and refuses a set whose counts or ids it cannot trust.
TEST_F(WaveConfigIniTest, HeadTypesOfASet)
{
    fillSample();
    ASSERT_TRUE(ini.write(*table, waves));
    HeadTypeTablePtr types = std::make_unique<HeadTypeTable>();
    ASSERT_TRUE(ini.readHeadTypes(*types));
    EXPECT_EQ(types->nHeadTypeNums, 2);
    EXPECT_EQ(types->heads[1].nHeadTypeID, 513);
    EXPECT_EQ(types->heads[0].nPrintDotModeNum, 2u);
    EXPECT_STREQ(types->heads[0].szHeadName, table->heads[0].szHeadName);
    EXPECT_EQ(types->heads[0].dotModes[1].drop_tick, 0); // dot modes are not read

    // Where read clamps a count or goes on without a key, readHeadTypes must return false. 129 is
    // the first count beyond the limit of 128.
    const struct
    {
        const char *what;
        const char *text;
    } broken[] = {
        {"missing file", nullptr},
        {"no count", "[GENERAL_PARAMS]\n"},
        {"negative count", "[GENERAL_PARAMS]\nnHeadTypeNums=-1\n"},
        {"too many types", "[GENERAL_PARAMS]\nnHeadTypeNums=129\n"},
        {"no id", "[GENERAL_PARAMS]\nnHeadTypeNums=1\n[PRINT_WAVE_PARAM_0]\nnPrintDotModeNum=1\n"},
        {"dot modes not a number", "[GENERAL_PARAMS]\nnHeadTypeNums=1\n[PRINT_WAVE_PARAM_0]\nnHeadTypeID=259\nnPrintDotModeNum=many\n"},
    };
    for (const auto &b : broken) {
        SCOPED_TRACE(b.what);
        // Each case has a file name of its own, so the one without text really finds no file.
        const std::string file = dir.file(std::string("broken_") + b.what + ".bat");
        if (b.text) {
            ASSERT_TRUE(writeFile(file, b.text));
        }
        ini.setPath(file);
        EXPECT_FALSE(ini.readHeadTypes(*types));
        EXPECT_FALSE(ini.problems().isEmpty());
    }
}

} // namespace
