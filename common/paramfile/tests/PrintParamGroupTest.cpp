// Each group's reader against small hand-made files, each writer's catalogue,
// and the whole-record load and save.
#include "CPrintParam.h"
#include "Gbk.h"
#include "ParamFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using trelvo::test::TempDir;

namespace {

// The value goes into the XML as it is, so it must not contain quotes, "<" or "&".
std::string p(const std::string &name, const std::string &type, const std::string &value)
{
    return "<param name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

// With the default empty body this gives a group that is present but has no parameters, which
// several readers treat differently from a missing one.
std::string g(const std::string &name, const std::string &body = "")
{
    return "<group name=\"" + name + "\">" + body + "</group>";
}

// Loads a file whose root holds the given groups (texts in UTF-8).
struct Loaded
{
    bool ok = false;
    // Held by pointer, so returning a Loaded moves the pointer and not the record.
    std::unique_ptr<TL_PRINTER_CONFIG> rec = std::make_unique<TL_PRINTER_CONFIG>();
};

// Runs a fragment through the same path for all reader tests: wrap it in a root, parse it and hand
// the tree to readPrinterTree.
Loaded load(const std::string &groups, const std::string &rootName = "TL_PRINTER_CONFIG")
{
    Loaded l;
    ParamGroup root;
    EXPECT_TRUE(LoadParamFile(("<group name=\"" + rootName + "\" alias=\"a\">" + groups + "</group>").c_str(), root));
    // The record starts out full of 0x5A. A field that is neither cleared nor set by the reader
    // then fails the checks for zero instead of passing by luck.
    std::memset(l.rec.get(), 0x5A, sizeof *l.rec);
    l.ok = CPrintParam().readPrinterTree(root, *l.rec);
    return l;
}

// Looks at every byte, padding included, so it holds only if the whole record was cleared as one
// block.
bool allZero(const TL_PRINTER_CONFIG &rec)
{
    const auto *b = reinterpret_cast<const unsigned char *>(&rec);
    for (std::size_t i = 0; i < sizeof rec; ++i)
        if (b[i])
            return false;
    return true;
}

std::unique_ptr<TL_PRINTER_CONFIG> zeroRecord()
{
    auto rec = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(rec.get(), 0, sizeof *rec);
    return rec;
}

// Returns the first match, or null if there is none. The pointer refers into parent and is valid
// only as long as that tree lives unchanged.
const ParamGroup *child(const ParamGroup &parent, const std::string &name)
{
    for (const auto &c : parent.groups)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The counterpart of child for parameters, with the same rules for null and lifetime.
const ParamItem *param(const ParamGroup &group, const std::string &name)
{
    for (const auto &i : group.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Texts in the tree and in the record are GBK, while the literals in this file are UTF-8.
// Converting the actual value keeps the expected texts readable.
std::string utf8(const std::string &gbk) { return trelvo::text::gbkToUtf8(gbk); }

// Keeps the order of the groups, so comparing the result also checks the order in which they are
// written.
std::vector<std::string> names(const std::vector<ParamGroup> &groups)
{
    std::vector<std::string> out;
    for (const auto &c : groups)
        out.push_back(c.name);
    return out;
}

} // namespace

// The root name must match exactly, including letter case and length. Below it, known groups are
// read, unknown ones skipped, and a failing one ends the load.
TEST(PrintParamLoad, RootAndGroupsDecide)
{
    EXPECT_FALSE(load(g("TL_UI_CONFIG"), "tl_printer_config").ok);
    Loaded wrongRoot = load(g("TL_UI_CONFIG"), "TL_PRINTER_CONFIGx");
    EXPECT_FALSE(wrongRoot.ok);
    EXPECT_TRUE(allZero(*wrongRoot.rec)) << "a failed load leaves the record all zero";

    Loaded only = load(p("nXMarginShowMode", "uint", "1") + g("TL_UI_CONFIG", p("szLanguageID", "string", "en"))
                       + g("TL_OTHER", p("nPrintMode", "uint", "3")));
    ASSERT_TRUE(only.ok);
    TL_PRINTER_CONFIG expected;
    // The record is compared with memcmp below, so its padding has to be zero as well.
    std::memset(&expected, 0, sizeof expected);
    std::strcpy(expected.stUiConfig.szLanguageID, "en");
    EXPECT_EQ(std::memcmp(only.rec.get(), &expected, sizeof expected), 0)
        << "only bytes 50-52 set; other groups and root parameters skipped";

    // Two groups of the same name are applied one after the other. The second changes nHotKeyMode
    // to 2 and leaves nThumbShowMode, which it does not mention, at 1.
    Loaded twice = load(g("TL_UI_CONFIG", p("nHotKeyMode", "uint", "1") + p("nThumbShowMode", "uint", "1"))
                        + g("TL_UI_CONFIG", p("nHotKeyMode", "uint", "2")));
    EXPECT_EQ(twice.rec->stUiConfig.nHotKeyMode, 2u);
    EXPECT_EQ(twice.rec->stUiConfig.nThumbShowMode, 1u);

    // A group that fails stops the load.
    Loaded bad = load(g("TL_UI_CONFIG", p("nHotKeyMode", "uint", "1"))
                      + g("TL_BOARD_BASE_CFG", g("nBoardItem", p("nBoardItem_0", "uint", "1"))));
    // The board items are int, so the uint makes the board group fail. The value already read from
    // the UI group must vanish too.
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(allZero(*bad.rec));
}

// Covers what the readers driven by row tables have in common: a wrong type is passed over without
// failing the load, and so is an unknown name.
TEST(PrintParamLoad, CommonReadersOfSameNameAndTypeRules)
{
    Loaded l = load(g("TL_BOARD_CONFIG", p("nBoardMemory", "int", "5") + p("nSoftMemory", "uint", "7")
                                              + p("nSoftMemory", "uint", "8") + p("unknown", "uint", "1")));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.rec->stBoardConfig.nBoardMemory, 0u) << "an int where a uint is expected is not taken";
    EXPECT_EQ(l.rec->stBoardConfig.nSoftMemory, 8u) << "the later of two equal names wins";
}

TEST(PrintParamLoad, UiGroup)
{
    // Element 16 lies behind the last of the 16 entries and is skipped, while the int at element 4
    // ends the lookup. Element 3 is therefore stored and element 5 is not.
    Loaded l = load(g("TL_UI_CONFIG", p("szName", "string", "参数A") + p("nInkCheckShowMode", "uint", "5")
                                          + g("nColorShowPrn", p("nColorShowPrn_3", "uint", "8")
                                                                   + p("nColorShowPrn_16", "uint", "1")
                                                                   + p("nColorShowPrn_4", "int", "2")
                                                                   + p("nColorShowPrn_5", "uint", "3"))
                                          + g("dbInkCount", g("dbInkCount_2", p("dbInkCount_2_3", "double", "45.5")))));
    ASSERT_TRUE(l.ok) << "a broken array does not fail this group";
    const auto *bytes = reinterpret_cast<const unsigned char *>(l.rec.get());
    // Read by byte offset to pin the layout of the record. The array starts at 128, so element 3
    // is at 128 + 3 * 4 = 140.
    uint32_t v;
    std::memcpy(&v, bytes + 140, 4);
    EXPECT_EQ(v, 8u);
    EXPECT_EQ(l.rec->stUiConfig.nColorShowPrn[5], 0u) << "the lookup stopped at the int item";
    // The table starts at 224 and holds doubles in rows of four, so entry [2][3] is at 224 + (2 *
    // 4 + 3) * 8 = 312.
    double price;
    std::memcpy(&price, bytes + 312, 8);
    EXPECT_EQ(price, 45.5);
    EXPECT_EQ(utf8(l.rec->stUiConfig.szName), "参数A");
    EXPECT_EQ(l.rec->stUiConfig.nInkCheckShowMode, 5u) << "values outside the choices are kept";

    Loaded wrongType = load(g("TL_UI_CONFIG", p("szLanguageID", "string", "cn") + p("szLanguageID", "filepath", "en")));
    EXPECT_STREQ(wrongType.rec->stUiConfig.szLanguageID, "") << "a language of another type empties the field";
    // Ten characters need eleven bytes with the terminator. The text is refused as a whole and not
    // cut to fit.
    Loaded tooLong = load(g("TL_UI_CONFIG", p("szLanguageID", "string", "0123456789")));
    EXPECT_STREQ(tooLong.rec->stUiConfig.szLanguageID, "") << "a text that does not fit is refused";
}

// Address texts are read under the same naming rules as number arrays, with a stricter outcome: a
// wrong type or a foreign name fails the entire load.
TEST(PrintParamLoad, BoardBaseGroup)
{
    auto ip = [](const std::string &params) { return g("TL_BOARD_BASE_CFG", g("BoardIp", params)); };
    // Index 31 is the last address. Index 32 is skipped without an error, and a name that ends in
    // the underscore counts as element 0.
    Loaded l = load(ip(p("BoardIp_31", "string", "192.168.0.2") + p("BoardIp_32", "string", "1.1.1.1")
                       + p("BoardIp_", "string", "P_AAAA V_BBBB") + p("BoardIp_5", "string", "192.168.000.0002.x.y.z")));
    ASSERT_TRUE(l.ok);
    EXPECT_STREQ(l.rec->stBoardBaseCfg.BoardIp[31], "192.168.0.2");
    EXPECT_STREQ(l.rec->stBoardBaseCfg.BoardIp[0], "P_AAAA V_BBBB");
    EXPECT_STREQ(l.rec->stBoardBaseCfg.BoardIp[5], "") << "an address longer than its field is refused";
    EXPECT_FALSE(load(ip(p("BoardIp_1", "filepath", "192.168.0.2"))).ok);
    EXPECT_FALSE(load(ip(p("Board_1", "string", "192.168.0.2"))).ok);
    // The row group's name does not begin with the array name, which fails this group, although a
    // row number could be read from it.
    EXPECT_FALSE(load(g("TL_BOARD_BASE_CFG", g("nBoardHeadItem", g("headItem_1")))).ok);
    Loaded heads = load(g("TL_BOARD_BASE_CFG", p("nBoardCnt", "uint", "2")
                                                   + g("nBoardHeadItem", g("nBoardHeadItem_3", p("nBoardHeadItem_3_7", "int", "12")))));
    ASSERT_TRUE(heads.ok);
    EXPECT_EQ(heads.rec->stBoardBaseCfg.nBoardCnt, 2u);
    EXPECT_EQ(heads.rec->stBoardBaseCfg.nBoardHeadItem[3][7], 12);
}

// Stored paths are cut down to the part that begins at the wave or action folder and put in lower
// case. A path that cannot be cut that way falls back to "wave" for the wave file and to an empty
// text for the cleaning file.
TEST(PrintParamLoad, WaveAndCleaningPaths)
{
    // In GBK the second byte of this character has the value of a capital letter. Lower-casing
    // byte by byte would turn it into another character.
    const std::string gbkName = trelvo::text::utf8ToGbk("丄");
    struct Case
    {
        const char *what;
        std::string wave;   // UTF-8 in the file
        std::string expectWave;
    };
    // The folder has to be a complete path part, so Waveforms does not count, and nothing after it
    // may lead out again through ".." or a drive letter. Double-byte characters must be stepped
    // over as pairs, because their second byte can equal a backslash. A path that is too long is
    // replaced by the folder name, not cut short.
    const Case cases[] = {
        {"missing", "", "wave"},
        {"folder only", "D:\\Printer\\WAVE\\", "wave"},
        {"file in the folder", "D:\\Printer\\Wave\\Head1.txt", "wave\\head1.txt"},
        {"a longer name is not the folder", "D:\\Printer\\Waveforms\\x.dat", "wave"},
        {"no wave folder", "D:\\Printer\\data\\x.dat", "wave"},
        {"climbing out", "wave\\..\\..\\System\\x.ini", "wave"},
        {"a drive after the folder", "wave\\C:\\x", "wave"},
        {"forward slashes", "wave/Sub/A.bat", "wave/sub/a.bat"},
        {"double-byte name kept whole", "wave\\丄.bat", "wave\\" + gbkName + ".bat"},
        {"trail byte 0x5C is no separator", "D:\\俓wave\\x", "wave"},
        {"too long", "wave\\" + std::string(300, 'a'), "wave"},
    };
    for (const auto &c : cases) {
        // An empty wave text stands for a missing parameter, not for one with an empty value.
        std::string body = c.wave.empty() ? "" : p("sWaveCfgPathName", "filepath", c.wave);
        Loaded l = load(g("TL_COMMON_CONFIG", body));
        ASSERT_TRUE(l.ok) << c.what;
        EXPECT_EQ(std::string(l.rec->stCommonConfig.sWaveCfgPathName), c.expectWave) << c.what;
    }
    struct ActionCase
    {
        std::string path;
        const char *expected;
    };
    const ActionCase actions[] = {
        {"D:\\Printer\\Action\\Clean1.xml", "action\\clean1.xml"},
        {"D:\\Printer\\Actions\\Clean1.xml", ""},
        {"Action\\..\\..\\x.xml", ""},
        {"D:\\x.xml", ""},
    };
    for (const auto &c : actions) {
        Loaded l = load(g("TL_COMMON_CONFIG", p("sCleanCfgPathName", "filepath", c.path)));
        EXPECT_STREQ(l.rec->stCommonConfig.sCleanCfgPathName, c.expected) << c.path;
    }
    // The cleaning path has to be of type filepath, so the string is ignored. The preview path is
    // taken over as written, with no folder rule and no change of case.
    Loaded typed = load(g("TL_COMMON_CONFIG", p("sCleanCfgPathName", "string", "Action\\a.xml")
                                                  + p("sImagePreviewPath", "filepath", "D:\\Pre\\View")));
    EXPECT_STREQ(typed.rec->stCommonConfig.sCleanCfgPathName, "");
    EXPECT_STREQ(typed.rec->stCommonConfig.sImagePreviewPath, "D:\\Pre\\View") << "letter case kept";
}

// Covers the corrections made after the nested common groups are read: floors, upper limits and
// replacement of values out of range.
TEST(PrintParamLoad, SpecialPrintCutInkAndCorrection)
{
    // The float for nMultyWhiteInk does not fit and stores nothing, yet its presence is enough to
    // apply the floor of 1. For fStepPassCorrect the bounds 90 and 110 themselves are accepted,
    // while 89.9 and 110.5 just miss them.
    Loaded l = load(g("TL_COMMON_CONFIG",
                      g("TL_SPECAIL_PRINT_CONFIG", p("nMultySpot", "int", "-3") + p("nMultyWhiteInk", "float", "2"))
                          + g("TL_CORRECT_PRINT_CONFIG", p("nDbDirMicorAdj", "int", "9")
                                                             + g("fStepPassCorrect", g("fStepPassCorrect_0",
                                                                     p("fStepPassCorrect_0_0", "double", "89.9")
                                                                     + p("fStepPassCorrect_0_1", "double", "90")
                                                                     + p("fStepPassCorrect_0_2", "double", "110")
                                                                     + p("fStepPassCorrect_0_3", "double", "110.5"))))
                          + g("TL_CUT_INK_CONFIG", p("bEn", "int", "1") + g("nChlIsOpen", p("nChlIsOpen_3", "int", "1")))));
    ASSERT_TRUE(l.ok);
    const TL_SPECAIL_PRINT_CONFIG &sp = l.rec->stCommonConfig.stSpecailPrintConfig;
    EXPECT_EQ(sp.nMultySpot, 1);
    EXPECT_EQ(sp.nMultyWhiteInk, 1) << "raised to 1 even when the type did not fit";
    EXPECT_EQ(sp.nMultyOil, 0) << "no parameter, no floor";
    const TL_CORRECT_PRINT_CONFIG &cp = l.rec->stCommonConfig.stCorrectPrintConfig;
    // The 9 in the file is reduced to 4.
    EXPECT_EQ(cp.nDbDirMicorAdj, 4);
    EXPECT_EQ(cp.fStepPassCorrect[0][0], 100.0);
    EXPECT_EQ(cp.fStepPassCorrect[0][1], 90.0);
    EXPECT_EQ(cp.fStepPassCorrect[0][2], 110.0);
    EXPECT_EQ(cp.fStepPassCorrect[0][3], 100.0);
    // An entry missing from the file is 0 after clearing, which is out of range like 89.9 and gets
    // the same 100.
    EXPECT_EQ(cp.fStepPassCorrect[2][11], 100.0) << "entries not in the file become 100 too";
    // An int does not fit this flag, but the channel table in the same group is still read.
    EXPECT_FALSE(l.rec->stCommonConfig.stCutInkConfig.bEn);
    EXPECT_EQ(l.rec->stCommonConfig.stCutInkConfig.nChlIsOpen[3], 1);

    // Groups holding only their tables still have the tables read.
    Loaded tables = load(g("TL_COMMON_CONFIG",
                           g("TL_SPECAIL_PRINT_CONFIG", g("nStartPosPerHead", g("nStartPosPerHead_1", p("nStartPosPerHead_1_2", "int", "33"))))
                               + g("TL_CORRECT_PRINT_CONFIG", g("fMaterialGear", p("fMaterialGear_2", "double", "1.5")))));
    ASSERT_TRUE(tables.ok);
    EXPECT_EQ(tables.rec->stCommonConfig.stSpecailPrintConfig.nStartPosPerHead[1][2], 33);
    EXPECT_EQ(tables.rec->stCommonConfig.stCorrectPrintConfig.fMaterialGear[2], 1.5);

    // The type is wrong in the first load and the row name in the second. Both tables make the
    // load fail, however deep they are nested.
    EXPECT_FALSE(load(g("TL_COMMON_CONFIG", g("TL_CUT_INK_CONFIG", g("fCutInkPercent", p("fCutInkPercent_0", "float", "1"))))).ok);
    EXPECT_FALSE(load(g("TL_COMMON_CONFIG", g("TL_SPECAIL_PRINT_CONFIG", p("nInkAdd", "int", "1") + g("nEndPosPerHead", g("x"))))).ok);
}

TEST(PrintParamLoad, HeadGroup)
{
    // Wraps the body in the head group and expects success, so a load meant to fail has to call
    // load directly.
    auto head = [](const std::string &body) {
        Loaded l = load(g("TL_HEAD_CONFIG", body));
        EXPECT_TRUE(l.ok) << body;
        return l;
    };
    // The head type is kept in 16 bits: 65793 is 65536 + 257, so 257 remains. A count of 0 becomes
    // 1, and so does nBoardsPerSend, whose float is not taken and leaves 0.
    Loaded a = head(p("nHeadType", "uint", "65793") + p("nHeadsPerDriveBoard", "int", "0")
                    + p("nBoardsPerSend", "float", "2") + p("nHeadCount", "int", "4"));
    EXPECT_EQ(a.rec->stHeadConfig.nHeadType, 257);
    EXPECT_EQ(a.rec->stHeadConfig.nHeadsPerDriveBoard, 1);
    EXPECT_EQ(a.rec->stHeadConfig.nBoardsPerSend, 1);
    EXPECT_EQ(a.rec->stHeadConfig.nHeadCount, 4);
    EXPECT_EQ(a.rec->stHeadConfig.reserved2[0], 0);
    // Only zero is replaced, and a negative count passes through unchanged.
    EXPECT_EQ(head(p("nHeadsPerDriveBoard", "int", "-1")).rec->stHeadConfig.nHeadsPerDriveBoard, -1);

    struct DistanceCase
    {
        const char *text;
        std::vector<double> expected;
    };
    // A single number without a comma applies to all eight lines. Once there is a comma the text
    // is a list: missing entries stay 0, and a ninth is dropped.
    const DistanceCase distances[] = {
        {"10.5", {10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5}},
        {"1,2,", {1, 2, 0, 0, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto &c : distances) {
        Loaded l = head(p("fDistancePerLine", "string", c.text));
        EXPECT_EQ(std::vector<double>(l.rec->stHeadConfig.fDistancePerLine, l.rec->stHeadConfig.fDistancePerLine + 8),
                  c.expected)
            << c.text;
    }

    // Head numbers run from 0 to 31, so 32 and -1 are skipped, and "07" is read as 7. The text is
    // a list of key:value, pairs that may come in any order. A key with nothing after its colon
    // gives 0.
    Loaded texts = head(p("head_32", "string", "hi:5,") + p("head_-1", "string", "hi:5,")
                        + p("head_07", "string", "hi:9,hio:2,jws:1,hxlp1:-4,hlxro_7:11,hlyo_7:0.25,")
                        + p("head_3", "string", "hio:1,hi:6,voltA:,") + p("head_4", "int", "hi:7,"));
    const TL_HEAD_CONFIG &h = texts.rec->stHeadConfig;
    EXPECT_EQ(h.nHeadsItem[7], 9);
    EXPECT_EQ(h.nHeadsItemOpen[7], 1) << "2 lowered to 1 by the enabled-head rule";
    EXPECT_EQ(h.nBoardWaveSel[7], 1);
    EXPECT_EQ(h.nHeadsXLPos1[7], -4);
    EXPECT_EQ(h.nHeadLinesXROffset[7][7], 11);
    EXPECT_EQ(h.nHeadLinesYOffset[7][7], 0.25f);
    EXPECT_EQ(h.nHeadsItem[3], 6) << "hio before hi: hi is found";
    EXPECT_EQ(h.nHeadAVolt[3], 0);
    EXPECT_EQ(h.nHeadsItem[4], 0) << "a head text of another type is ignored";
    EXPECT_EQ(h.nHeadsItem[0], 0);

    // Pairs of the open states of the first eight heads before and after loading.
    struct OpenCase
    {
        std::vector<int> in, out;
    };
    // A 2 becomes 1, while 3 and -1 stay as they are next to a 1. Lists with neither a 1 nor a 2
    // come back as all ones, even when they hold a 5.
    const OpenCase opens[] = {
        {{2, 0, 1, 3, 0, 0, 0, 0}, {1, 0, 1, 3, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 5}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {{-1, 1, 0, 0, 0, 0, 0, 0}, {-1, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : opens) {
        std::string body;
        for (int i = 0; i < 8; ++i)
            body += p("head_" + std::to_string(i), "string", "hio:" + std::to_string(c.in[std::size_t(i)]) + ",");
        Loaded l = head(body);
        EXPECT_EQ(std::vector<int>(l.rec->stHeadConfig.nHeadsItemOpen, l.rec->stHeadConfig.nHeadsItemOpen + 8), c.out);
    }

    Loaded tablesOnly = head(g("nWaveSel", p("nWaveSel_1", "int", "3")) + g("fWaveVoltage", p("fWaveVoltage_0", "float", "-2.5")));
    EXPECT_EQ(tablesOnly.rec->stHeadConfig.nWaveSel[1], 3) << "wave tables are read in a group of tables only";
    EXPECT_EQ(tablesOnly.rec->stHeadConfig.fWaveVoltage[0], -2.5f);
    // The text of head_0 is valid, so the uint in the int table is what causes the failure.
    EXPECT_FALSE(load(g("TL_HEAD_CONFIG", p("head_0", "string", "hi:1,") + g("nWaveSel", p("nWaveSel_0", "uint", "1")))).ok)
        << "a malformed wave table fails the load";
}

// Checks the text form of the head group and then feeds the written group straight back to its
// reader, without a file in between.
TEST(PrintParamLoad, HeadGroupWrittenFromAZeroRecord)
{
    auto rec = zeroRecord();
    rec->stHeadConfig.fDistancePerLine[1] = 0.125; // not two decimals: must survive
    rec->stHeadConfig.nHeadLinesYOffset[0][0] = -1.5f;
    ParamGroup parent;
    CPrintParam().writeHeadConfig(parent, rec->stHeadConfig);
    ASSERT_EQ(parent.groups.size(), 1u);
    const ParamGroup &h = parent.groups[0];
    EXPECT_EQ(param(h, "fDistancePerLine")->textValue, "0.00,0.125,0.00,0.00,0.00,0.00,0.00,0.00");
    const std::string &t = param(h, "head_0")->textValue;
    // These nine pairs take exactly 60 characters, which fixes both their order and the comma
    // after each of them.
    EXPECT_EQ(t.substr(0, 60), "hi:0,hio:0,jws:0,hxlp:0,hxrp:0,hyp:0,hxlp1:0,hxrp1:0,hyp1:0,");
    EXPECT_NE(t.find("hlyo_0:-1.50,cphl_1:0,"), std::string::npos);
    EXPECT_EQ(t.substr(t.size() - 12), "hlyo_7:0.00,");
    // 15 plain parameters and one text for each of the 32 heads.
    EXPECT_EQ(h.items.size(), 15u + 32u);
    EXPECT_EQ(names(h.groups), (std::vector<std::string>{"nWaveSel", "fWaveVoltage"}));
    EXPECT_EQ(utf8(h.groups[0].items[1].desc),
              "0: light0; 1：lith1; 2：light2; 3：light3; 4：lith4; 5：light5，\n xp600、tx80双波形设置外，其他只设置波形1");
    TL_HEAD_CONFIG back;
    // readHeadConfig is called here without readPrinterTree, so the test has to clear the record
    // itself.
    std::memset(&back, 0, sizeof back);
    ASSERT_TRUE(CPrintParam().readHeadConfig(back, h));
    EXPECT_EQ(back.fDistancePerLine[1], 0.125);
    EXPECT_EQ(back.nHeadLinesYOffset[0][0], -1.5f);
}

// Covers range checks on speeds and gears, and the link between the material table and the gear of
// the Y motor.
TEST(PrintParamLoad, MotorSpeedsAndMaterialGear)
{
    struct AccCase
    {
        const char *mode, *gear;
        double expected;
    };
    // With nAccMode 1 a gear from 0.5 to 2 is kept, both ends included, and any other listed value
    // becomes 1. With mode 0 there is no check and 0.3 stays.
    const AccCase accs[] = {{"1", "0.3", 1.0}, {"1", "2.5", 1.0}, {"1", "0.5", 0.5}, {"1", "2", 2.0}, {"0", "0.3", 0.3}};
    for (const auto &c : accs) {
        Loaded l = load(g("TL_MOTOR_SPEED_CONFIG", g("TL_X_MOTOR_SPEED_CONFIG", p("nAccMode", "uint", c.mode) + p("fAccGear", "double", c.gear))));
        EXPECT_EQ(l.rec->stMotorSpeedConfig.stXMotorSpeedConfig.fAccGear, c.expected) << c.mode << " " << c.gear;
    }
    Loaded l = load(g("TL_MOTOR_SPEED_CONFIG",
                      p("fGear", "double", "5") + g("TL_X_MOTOR_SPEED_CONFIG", p("fTestPrnSpeed", "double", "150")
                                                    + g("fPrintSpeed", p("fPrintSpeed_2", "double", "3") + p("fPrintSpeed_3", "double", "4")))
                          + g("TL_Y_MOTOR_SPEED_CONFIG", p("fRasterGear", "double", "0.05") + p("fGear", "double", "3")
                                                             + g("fPrintSpeed", p("fPrintSpeed_0", "double", "1") + p("fPrintSpeed_1", "float", "2")
                                                                                    + p("fPrintSpeed_2", "double", "3")))));
    const TL_MOTOR_SPEED_CONFIG &m = l.rec->stMotorSpeedConfig;
    EXPECT_EQ(m.stXMotorSpeedConfig.fTestPrnSpeed, 200.0);
    EXPECT_EQ(m.stXMotorSpeedConfig.fPrintSpeed[2], 3.0);
    EXPECT_EQ(m.stYMotorSpeedConfig.fRasterGear, 1.0);
    // A failed load would have cleared this 1.0, so the float further on in the table ends that
    // table but does not fail the load.
    EXPECT_EQ(m.stYMotorSpeedConfig.fPrintSpeed[0], 1.0);
    EXPECT_EQ(m.stYMotorSpeedConfig.fPrintSpeed[2], 0.0) << "the lookup stopped at the float";

    struct GearCase
    {
        const char *sel;
        double table[3];
        double yGear;
        double expectTable[3];
        double expectY;
    };
    // If the selected entry is usable it replaces the Y gear: 12.5 takes the place of 3. An entry
    // of 5 is not accepted, and the Y gear 3 is then copied to all three entries. A selection of 3
    // or more changes nothing; 4294967295 is there because it would become -1 as a signed index.
    const GearCase gears[] = {
        {"1", {0, 12.5, 0}, 3.0, {0, 12.5, 0}, 12.5},
        {"1", {0, 5.0, 0}, 3.0, {3.0, 3.0, 3.0}, 3.0},
        {"3", {1, 2, 3}, 3.0, {1, 2, 3}, 3.0}, // outside the table: nothing changes
        {"4294967295", {1, 2, 3}, 3.0, {1, 2, 3}, 3.0},
    };
    for (const auto &c : gears) {
        std::string table;
        for (int i = 0; i < 3; ++i)
            table += p("fMaterialGear_" + std::to_string(i), "double", std::to_string(c.table[i]));
        // Table and gear belong to different groups, so they can be matched only after both have
        // been read.
        Loaded r = load(g("TL_COMMON_CONFIG", g("TL_CORRECT_PRINT_CONFIG", p("nMaterialSel", "uint", c.sel) + g("fMaterialGear", table)))
                        + g("TL_MOTOR_SPEED_CONFIG", g("TL_Y_MOTOR_SPEED_CONFIG", p("fGear", "double", std::to_string(c.yGear)))));
        ASSERT_TRUE(r.ok);
        const double *t = r.rec->stCommonConfig.stCorrectPrintConfig.fMaterialGear;
        EXPECT_EQ(std::vector<double>(t, t + 3), std::vector<double>(c.expectTable, c.expectTable + 3)) << c.sel;
        EXPECT_EQ(r.rec->stMotorSpeedConfig.stYMotorSpeedConfig.fGear, c.expectY) << c.sel;
    }
}

// Covers the function group, where some parameters share one field and the same parameter name
// occurs in several subgroups.
TEST(PrintParamLoad, FunctionGroup)
{
    struct UvCase
    {
        std::string body;
        uint32_t mask;
    };
    // The right lamp adds 5 and the left one 10 to the mask. Items are applied in file order: 0x3
    // followed by the left lamp gives 3 | 10 = 11, whereas a hex mask after the lamp replaces
    // everything and leaves 3.
    const UvCase uvs[] = {
        {p("bLeftUVEn", "bool", "true") + p("bRightUVEn", "bool", "true"), 15},
        {p("bRightUVEn", "bool", "true"), 5},
        {p("nDirectionUVEn", "hex", "0x3") + p("bLeftUVEn", "bool", "true"), 11},
        {p("bLeftUVEn", "bool", "true") + p("nDirectionUVEn", "hex", "0x3"), 3},
        {p("nDirectionUVEn", "uint", "3"), 0},
    };
    for (const auto &c : uvs) {
        Loaded l = load(g("TL_FUNCTION_CONFIG", g("TL_UV_CONFIG", c.body)));
        EXPECT_EQ(l.rec->stFunctionConfig.stUvConfig.nDirectionUVEn, c.mask) << c.body;
    }
    Loaded a = load(g("TL_FUNCTION_CONFIG",
                      p("nYPassMoveMode", "uint", "1") + p("nMode", "uint", "7")
                          + g("TL_HEIGHT_MEASURE", p("bAdjHeightPrintEn", "bool", "true") + p("nMeasurePort", "uint", "2"))
                          + g("TL_AUTO_PRINT", p("dbXPrintDpi", "double", "0.05") + p("cImageFilePath", "string", "x")
                                                   + p("nAutoPreViewMode", "uint", "1") + p("nAutoRipMode", "uint", "1"))
                          + g("TL_AUTO_RIP", p("cAutoRipInFilePath", "filepath", "") + p("nAutoPrintMode", "uint", "1"))
                          + g("TL_CUT", p("nMode", "uint", "3")) + g("TL_PRINT_YACTION", p("nMode", "uint", "4"))));
    ASSERT_TRUE(a.ok);
    const TL_FUNCTION_CONFIG &f = a.rec->stFunctionConfig;
    EXPECT_EQ(f.nYPassMoveMode, 0u) << "a hex parameter is not read from a uint";
    EXPECT_EQ(f.stHeightMeasure.bAdjHeightPrintEn, 0u);
    EXPECT_EQ(f.stHeightMeasure.nMeasurePort, 2u);
    // 0.05 is not accepted as a resolution and becomes 360.
    EXPECT_EQ(f.stAutoPrint.dbXPrintDpi, 360.0);
    EXPECT_STREQ(f.stAutoPrint.cImageFilePath, "d:S.prn");
    // TL_AUTO_RIP has no structure of its own here; its parameters land in stAutoPrint next to
    // those of TL_AUTO_PRINT. An empty path is replaced by the default.
    EXPECT_STREQ(f.stAutoPrint.cAutoRipInFilePath, "d:\\");
    EXPECT_EQ(f.stAutoPrint.nAutoPreViewMode, 1u) << "the preview mode is read back";
    EXPECT_EQ(f.stAutoPrint.nAutoRipMode, 1u);
    EXPECT_EQ(f.stAutoPrint.nAutoPrintMode, 1u);
    EXPECT_EQ(f.stCut.nMode, 3u);
    EXPECT_EQ(f.stPrintYaction.nMode, 4u);
    // nMode occurs in three places above, and none of those values may leak into a group that the
    // file does not contain.
    EXPECT_EQ(f.stXyMarginLocate.nMode, 0u);

    // Without a parameter in the group no default is applied, so resolution and path stay cleared.
    Loaded none = load(g("TL_FUNCTION_CONFIG", g("TL_AUTO_PRINT")));
    EXPECT_EQ(none.rec->stFunctionConfig.stAutoPrint.dbXPrintDpi, 0.0);
    EXPECT_STREQ(none.rec->stFunctionConfig.stAutoPrint.cImageFilePath, "");
    Loaded longPath = load(g("TL_FUNCTION_CONFIG", g("TL_AUTO_PRINT", p("cImageFilePath", "filepath", std::string(400, 'a')))));
    EXPECT_STREQ(longPath.rec->stFunctionConfig.stAutoPrint.cImageFilePath, "d:S.prn") << "too long: the default applies";
}

// Covers groups with timing values, where missing or low values are replaced, and tables whose
// errors fail the load.
TEST(PrintParamLoad, ActionAndCleaningGroups)
{
    // The time is given as int where a uint is expected. It is not taken, and the preset of 1000
    // shows instead. nHotPort is in both the outer and the inner group, and each has to keep its
    // own value.
    Loaded a = load(g("TL_ACTION_CONFIG", p("nTimeSigOutPrinting", "int", "5") + p("nSoftOpenYMove", "int", "-5")
                                              + p("nHotPort", "uint", "3") + p("nYMoveDistanceEndPrint", "double", "12.5")
                                              + g("TL_WHITE_CTR_CONFIG", p("nHotPort", "uint", "4") + p("nHeatPrint", "uint", "9"))));
    const TL_ACTION_CONFIG &ac = a.rec->stActionConfig;
    EXPECT_EQ(ac.nTimeSigOutPrinting, 1000u);
    EXPECT_EQ(ac.nSoftOpenYMove, -5);
    EXPECT_EQ(ac.nYMoveDistanceEndPrint, 12.5);
    EXPECT_EQ(ac.stWhiteCtrConfig.nHotPort, 4u);
    EXPECT_EQ(ac.nHeatPrint, 0u);
    // The presets belong to reading the group. If it is absent from the file, the field stays 0.
    EXPECT_EQ(load("").rec->stActionConfig.nTimeSigOutPrinting, 0u) << "no group, no preset";

    // The outer nDeepMode of 2 must not reach the print cleaning group, which has none. The two
    // cleaning groups also differ in their limits: a flash time of 5 is raised to 10 for printing,
    // while for standby a 0 becomes 1.
    Loaded c = load(g("TL_CLEAN_PARA", p("nPumpWateInkSpace", "uint", "99") + p("nDeepMode", "uint", "2")
                                           + g("nPumpPort", p("nPumpPort_7", "uint", "16") + p("nPumpPort_8", "uint", "1"))
                                           + g("dbXMotoPos", p("dbXMotoPos_4", "double", "3.5"))
                                           + g("TL_PRINT_CLEAN_CONFIG", p("nFlashTime", "uint", "5"))
                                           + g("TL_STANDBY_CLEAN_CONFIG", p("nSpaceTime", "uint", "60") + p("nFlashTime", "uint", "0") + p("nDeepMode", "uint", "1"))));
    ASSERT_TRUE(c.ok);
    const TL_CLEAN_PARA &cl = c.rec->stCleanPara;
    EXPECT_EQ(cl.nPumpWateInkSpace, 100u);
    EXPECT_EQ(cl.nPumpWastInkTimeFlash, 500u);
    EXPECT_EQ(cl.nPumpPort[7], 16u);
    EXPECT_EQ(cl.dbXMotoPos[4], 3.5);
    EXPECT_EQ(cl.stPrintCleanConfig.nDeepMode, 0u);
    EXPECT_EQ(cl.stPrintCleanConfig.nFlashTime, 10u);
    EXPECT_EQ(cl.stPrintCleanConfig.nSpaceTime, 300u);
    // The file says 60, which is replaced by 3600; the missing value of the print group above
    // gives 300.
    EXPECT_EQ(cl.stStandbyCleanConfig.nSpaceTime, 3600u);
    EXPECT_EQ(cl.stStandbyCleanConfig.nFlashTime, 1u);
    EXPECT_EQ(cl.stStandbyCleanConfig.nDeepMode, 1u);
    EXPECT_FALSE(load(g("TL_CLEAN_PARA", g("nPumpPort", p("nPumpPort_0", "int", "1")))).ok);
    EXPECT_FALSE(load(g("TL_CLEAN_PARA", g("dbXMotoPos", p("dbXMotoPos_0", "float", "1")))).ok);
    EXPECT_EQ(load("").rec->stCleanPara.nPumpWastInkTimeFlash, 0u);
}

// Covers the cylinder group, which fills in defaults even when it is empty, and the head positions
// of the test print.
TEST(PrintParamLoad, TestPrintAndCylinderGroups)
{
    Loaded e = load(g("TL_HIGHT_CYCLE_PRINT_CFG"));
    const TL_HIGHT_CYCLE_PRINT_CFG &z = e.rec->stHightCyclePrintCfg;
    EXPECT_EQ(z.fCircleXGearRepair, 1.0f);
    EXPECT_EQ(z.nCircleRstSpeed, 2000);
    EXPECT_EQ(z.nCircleHeadLines, 2);
    EXPECT_EQ(z.stHightCycleUvCfg.nUvLedNum, 2);
    EXPECT_EQ(z.stHightCycleUvCfg.nWhiteUvPeriod, 10);
    EXPECT_EQ(z.stHightCycleUvCfg.nWhiteUvOnTime, 5);
    EXPECT_EQ(z.stHightCycleUvCfg.nOilUvPeriod, 10);
    EXPECT_EQ(z.stHightCycleUvCfg.nOilUvOnTime, 5);
    EXPECT_EQ(z.stHightCycleUvCfg.nUvPower, 50);
    EXPECT_EQ(z.stHightCycleUvCfg.fUvLedGap, 5.0f);
    EXPECT_EQ(z.stHightCycleUvCfg.fUvLedRange, 500.0f);
    // No default is set for the raster as long as its parameter is missing.
    EXPECT_EQ(z.fCircleRaster, 0.0f);

    struct CircCase
    {
        std::string body;
        int32_t circumference;
    };
    // The circumference is computed from diameter and raster, and the 5 in the file is not kept.
    // For 100 the result is pi * 100 / 25.4 * 720, about 8905.3, and the nearest multiple of 16 is
    // 8912; for 80 it is about 7124.3, which goes down to 7120. Huge diameters are held within the
    // int range instead of overflowing.
    const CircCase circs[] = {
        {p("fCircleRaster", "float", "720") + p("dbCircleDiameter", "double", "100"), 8912},
        {p("fCircleRaster", "float", "720") + p("dbCircleDiameter", "double", "80"), 7120},
        {p("fCircleRaster", "float", "720") + p("dbCircleDiameter", "double", "0") + p("nCircumference", "int", "5"), 0},
        {p("fCircleRaster", "float", "720") + p("dbCircleDiameter", "double", "1e300"), 2147483647},
        {p("fCircleRaster", "float", "720") + p("dbCircleDiameter", "double", "-1e300"), -2147483632},
        {p("nCircumference", "int", "5"), 0},
    };
    for (const auto &c : circs) {
        Loaded l = load(g("TL_HIGHT_CYCLE_PRINT_CFG", c.body));
        EXPECT_EQ(l.rec->stHightCyclePrintCfg.nCircumference, c.circumference) << c.body;
    }
    struct FloatCase
    {
        const char *gear;
        float expected;
    };
    // Both ends, 0.9 and 1.1, are accepted. As floats they lie slightly outside the same numbers
    // in double (1.1f is a little larger than 1.1), so the limits have to be compared as floats.
    for (const FloatCase &c : {FloatCase{"1.05", 1.05f}, FloatCase{"1.1", 1.1f}, FloatCase{"0.9", 0.9f},
                               FloatCase{"1.2", 1.0f}, FloatCase{"0.8", 1.0f}}) {
        Loaded l = load(g("TL_HIGHT_CYCLE_PRINT_CFG", p("fCircleXGearRepair", "float", c.gear)));
        EXPECT_EQ(l.rec->stHightCyclePrintCfg.fCircleXGearRepair, c.expected) << c.gear;
    }
    // Raster 1, speed -5 and power 101 are replaced by defaults. The lamp count of -1 is kept, as
    // only some fields have a range check.
    Loaded r = load(g("TL_HIGHT_CYCLE_PRINT_CFG", p("fCircleRaster", "float", "1") + p("nCircleRstSpeed", "int", "-5")
                                                      + g("TL_HIGHT_CYCLE_UV_CFG", p("nUvPower", "int", "101") + p("nUvLedNum", "int", "-1"))
                                                      + g("TL_HIGHT_CYCLE_LINE_OFFSET", p("nOilOffsetPulse", "int", "-7"))));
    EXPECT_EQ(r.rec->stHightCyclePrintCfg.fCircleRaster, 720.0f);
    EXPECT_EQ(r.rec->stHightCyclePrintCfg.nCircleRstSpeed, 2000);
    EXPECT_EQ(r.rec->stHightCyclePrintCfg.stHightCycleUvCfg.nUvPower, 50);
    EXPECT_EQ(r.rec->stHightCyclePrintCfg.stHightCycleUvCfg.nUvLedNum, -1);
    EXPECT_EQ(r.rec->stHightCyclePrintCfg.stHightCycleLineOffset.nOilOffsetPulse, -7);

    // There are 32 head positions, so number 40 is skipped, while the uint in the last check below
    // fails the load.
    Loaded t = load(g("TL_TEST_CFG_PRN_PARA", p("nInkChlEn", "int", "3")
                                                  + g("nHeadsPos", p("nHeadsPos_0", "int", "3") + p("nHeadsPos_5", "int", "1") + p("nHeadsPos_40", "int", "1"))));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.rec->stTestCfgPrnPara.nInkChlEn, 3);
    EXPECT_EQ(t.rec->stTestCfgPrnPara.nHeadsPos[0], 3);
    EXPECT_EQ(t.rec->stTestCfgPrnPara.nHeadsPos[5], 1);
    EXPECT_FALSE(load(g("TL_TEST_CFG_PRN_PARA", g("nHeadsPos", p("nHeadsPos_2", "uint", "1")))).ok);
}

// Fixes the structure of the saved tree: which groups and parameters are written, in which order,
// and with which texts and choices.
TEST(PrintParamSave, GroupOrderAndCatalogue)
{
    auto rec = zeroRecord();
    // A value outside the seven offered choices, which has to be written unchanged.
    rec->stActionConfig.nSpecActionPrint = 9;
    // Any value other than zero is written as true, not just 1.
    rec->stCleanPara.bBeforePrintFlashEn = 2;
    rec->stHightCyclePrintCfg.stHightCycleLineOffset.nWhiteOffsetPulse = -3;
    ParamGroup root = CPrintParam().printerTree(*rec);
    EXPECT_EQ(utf8(root.alias), "打印配置");
    EXPECT_EQ(names(root.groups),
              (std::vector<std::string>{"TL_UI_CONFIG", "TL_COMMON_CONFIG", "TL_HEAD_CONFIG", "TL_BOARD_BASE_CFG",
                                        "TL_BOARD_CONFIG", "TL_MOTOR_SPEED_CONFIG", "TL_FUNCTION_CONFIG",
                                        "TL_ACTION_CONFIG", "TL_CLEAN_PARA", "TL_TEST_CFG_PRN_PARA",
                                        "TL_HIGHT_CYCLE_PRINT_CFG"}));
    // child returns null for a missing group and is dereferenced at once, so a group that is no
    // longer written ends the test with a crash at this point.
    const ParamGroup &common = *child(root, "TL_COMMON_CONFIG");
    EXPECT_EQ(common.items.size(), 11u);
    EXPECT_EQ(names(common.groups),
              (std::vector<std::string>{"TL_MARGIN_CONFIG", "TL_ECLOSION_CONFIG", "TL_COLOR_BAR_CONFIG",
                                        "TL_SPECAIL_PRINT_CONFIG", "TL_FLASH_CONFIG", "TL_CUT_INK_CONFIG",
                                        "TL_CORRECT_PRINT_CONFIG"}));
    const ParamGroup &function = *child(root, "TL_FUNCTION_CONFIG");
    EXPECT_EQ(utf8(function.alias), "功能配置");
    EXPECT_EQ(names(function.groups),
              (std::vector<std::string>{"TL_HEIGHT_MEASURE", "TL_UV_CONFIG", "TL_POWER_OFF_CONTINUE_PRINT",
                                        "TL_AUTO_PRINT", "TL_AUTO_RIP", "TL_3D_PRINT", "TL_CUT", "TL_PRINT_YACTION",
                                        "TL_XY_MARGIN_LOCATE"}));
    EXPECT_EQ(child(function, "TL_HEIGHT_MEASURE")->items[1].name, "nMeasurePort");
    const ParamGroup &clean = *child(root, "TL_CLEAN_PARA");
    EXPECT_EQ(clean.items.size(), 26u);
    EXPECT_EQ(names(clean.groups),
              (std::vector<std::string>{"nPumpPort", "TL_PRINT_CLEAN_CONFIG", "TL_STANDBY_CLEAN_CONFIG",
                                        "TL_PROTECT_HEAD_CONFIG", "nSIMotoPos", "dbXMotoPos"}));
    EXPECT_TRUE(param(clean, "bBeforePrintFlashEn")->boolValue);
    // Names count from 0 and the displayed texts from 1, so the last of the eight ports is
    // nPumpPort_7 with the number 8 in its alias.
    const ParamItem &pump = clean.groups[0].items[7];
    EXPECT_EQ(pump.name, "nPumpPort_7");
    EXPECT_EQ(utf8(pump.alias), "喷头 8");
    EXPECT_EQ(pump.uintOptions.size(), 17u);
    // Standby cleaning offers only two modes, print cleaning three, although the parameter is the
    // same.
    EXPECT_EQ(child(clean, "TL_STANDBY_CLEAN_CONFIG")->items[0].uintOptions, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(child(clean, "TL_PRINT_CLEAN_CONFIG")->items[0].uintOptions, (std::vector<uint32_t>{0, 1, 2}));

    const ParamGroup &action = *child(root, "TL_ACTION_CONFIG");
    EXPECT_EQ(action.items.size(), 30u);
    EXPECT_EQ(action.items[2].name, "nWaitSigInputPol");
    EXPECT_EQ(param(action, "nSpecActionPrint")->uintValue, 9u);
    EXPECT_EQ(param(action, "nSpecActionPrint")->uintOptions.size(), 7u);
    EXPECT_EQ(child(action, "TL_WHITE_CTR_CONFIG")->items.size(), 9u);

    const ParamGroup &ui = *child(root, "TL_UI_CONFIG");
    EXPECT_EQ(param(ui, "nInkCheckShowMode")->uintOptions, (std::vector<uint32_t>{0, 4, 6, 8}));
    EXPECT_EQ(param(ui, "szLanguageID")->textOptions, (std::vector<std::string>{"cn", "en"}));
    EXPECT_EQ(utf8(child(ui, "nColorShowPrn")->items[0].alias), "颜色0对应PRN通道");
    EXPECT_EQ(utf8(child(ui, "nInkCountColor")->items[0].alias), "PRN颜色1");
    EXPECT_EQ(utf8(child(ui, "dbInkCount")->groups[0].alias), "色序 1");
    EXPECT_EQ(utf8(child(ui, "dbInkCount")->groups[0].items[3].desc), "单位：xx/毫升");

    const ParamGroup &base = *child(root, "TL_BOARD_BASE_CFG");
    EXPECT_EQ(names(base.groups), (std::vector<std::string>{"nBoardItem", "BoardIp", "nBoardHeadItem"}));
    EXPECT_EQ(utf8(base.groups[2].groups[0].alias), "板卡 1 ");
    // The last cell of the table, which confirms 32 boards with eight heads each.
    EXPECT_EQ(base.groups[2].groups[31].items[7].name, "nBoardHeadItem_31_7");

    const ParamGroup &cycle = *child(root, "TL_HIGHT_CYCLE_PRINT_CFG");
    EXPECT_EQ(cycle.items.size(), 19u);
    EXPECT_EQ(cycle.items[0].name, "nCirclePrintMode");
    EXPECT_EQ(child(cycle, "TL_HIGHT_CYCLE_UV_CFG")->items.size(), 13u);
    EXPECT_EQ(child(cycle, "TL_HIGHT_CYCLE_LINE_OFFSET")->items[0].intValue, -3);
    const ParamGroup &test = *child(root, "TL_TEST_CFG_PRN_PARA");
    EXPECT_EQ(test.items[2].name, "nInkChlEn");
    EXPECT_EQ(test.groups.at(0).items.size(), 32u);
    const ParamGroup &speed = *child(root, "TL_MOTOR_SPEED_CONFIG");
    EXPECT_TRUE(speed.items.empty());
    EXPECT_EQ(speed.groups.size(), 6u);
    EXPECT_EQ(utf8(speed.groups[0].groups.at(0).items[2].alias), "高速");
}

// Follows a hex value into the file text and checks that failures to save or load reach the
// caller.
TEST(PrintParamSave, FileCarriesHexAndReportsFailures)
{
    TempDir dir;
    auto rec = zeroRecord();
    rec->stFunctionConfig.stUvConfig.nDirectionUVEn = 15;
    CPrintParam mapping;
    const std::string path = dir.file("p.xml");
    ASSERT_TRUE(mapping.saveConfigFile(path.c_str(), *rec));
    const std::string text = trelvo::test::readFile(path);
    EXPECT_NE(text.find("<param name=\"nDirectionUVEn\" alias=\"向左向右打印时UV灯使能\" type=\"hex\" array=\"true\""),
              std::string::npos);
    // 15 is written without leading zeros. The tag ends in ">" and not "/>", because the list of
    // choices follows inside the element.
    EXPECT_NE(text.find("value=\"0xF\">"), std::string::npos);
    EXPECT_NE(text.find("<item value=\"0xE\" />"), std::string::npos);
    EXPECT_FALSE(mapping.saveConfigFile(dir.file("missing/p.xml").c_str(), *rec));
    EXPECT_FALSE(mapping.saveConfigFile(nullptr, *rec));
    auto back = zeroRecord();
    EXPECT_FALSE(mapping.loadConfigFile(dir.file("missing.xml").c_str(), *back));
}

TEST(PrintParamLoad, DamagedFilesFailWithAZeroRecord)
{
    // What a power cut, a bad copy or a hand edit leaves behind: the load
    // fails and the caller never sees half a configuration.
    TempDir dir;
    CPrintParam mapping;
    const std::string good = dir.file("good.xml");
    // The default record serves as the source, so the damaged variants below start from a complete
    // file of realistic size.
    ASSERT_TRUE(mapping.saveConfigFile(good.c_str(), CPrintParam::defaultRecord()));
    const std::string text = trelvo::test::readFile(good);

    std::string deep;
    // The groups carry the correct root name and are never closed, so the name alone cannot be the
    // reason for the refusal.
    for (int i = 0; i < 1000; ++i)
        deep += "<group name=\"TL_PRINTER_CONFIG\">";
    struct Case
    {
        const char *what;
        std::string bytes;
    };
    // Dropping the last three characters leaves "</grou", so the document is complete except for
    // its closing tag. The binary case passes its length of 11 explicitly, since the string
    // constructor would otherwise stop at the first zero byte.
    const Case cases[] = {
        {"cut off halfway", text.substr(0, text.size() / 2)},
        {"cut off in the last tag", text.substr(0, text.size() - 3)},
        {"empty", ""},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11) + std::string(4096, '\xff')},
        {"root without attributes", "<?xml version=\"1.0\"?>\n<group />\n"},
        {"nested beyond reason", deep},
    };
    for (const auto &c : cases) {
        const std::string path = dir.file("bad.xml");
        ASSERT_TRUE(trelvo::test::writeFile(path, c.bytes)) << c.what;
        auto rec = std::make_unique<TL_PRINTER_CONFIG>();
        // Filled with 0x5A so that the check below proves the failed load cleared the record, and
        // did not just leave it alone.
        std::memset(rec.get(), 0x5A, sizeof *rec);
        EXPECT_FALSE(mapping.loadConfigFile(path.c_str(), *rec)) << c.what;
        EXPECT_TRUE(allZero(*rec)) << c.what;
    }
    auto rec = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(rec.get(), 0x5A, sizeof *rec);
    // Even without a path to open, the record has to be cleared before the call returns.
    EXPECT_FALSE(mapping.loadConfigFile(nullptr, *rec));
    EXPECT_TRUE(allZero(*rec));
}
