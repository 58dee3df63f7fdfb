// The board parameter block on the pages: words and bits per control, the
// bits other controls own kept, speed codes, addresses, record words.
#include "BoardWordMap.h"
#include "CBoardParam.h"
#include "EngineerEntries.h"
#include "EngineerModelFixture.h"
#include "NozzleTempTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

namespace BoardWordMapTestCodes {
// sqrt(1000 x 65536) x 50000000 / (2522 x 65536), truncated.
constexpr uint16_t shown = 2448;
} // namespace BoardWordMapTestCodes

// Checks how a block of 16-bit words, the widgets of the settings form and the printer record turn
// into one another. The load calls take the block to the form, the collect calls take the form
// back to the block and note refused texts in an EngineerEntries, and the store calls write record
// values into the block. The map works directly on the block it was built with, so the tests read
// results from that block. The block needs AllocData before it holds anything, and a form is
// loaded before it is collected when untouched fields must keep their words.
class BoardWords : public EngineerModel
{
protected:
    CBoardParam block;
    // Members are constructed in the order they are declared, so the block has to stand before the
    // map that is built on it.
    BoardWordMap words{block};

    void SetUp() override { ASSERT_TRUE(block.AllocData()); }

    // The result of the read is not looked at: a read that leaves v untouched comes out as 0.
    uint16_t word(unsigned n) const
    {
        uint16_t v = 0;
        block.GetWord(n, v);
        return v;
    }
    // The number is a word index, not a double-word index: dword(90) covers words 90 and 91, with
    // the low half in word 90.
    uint32_t dword(unsigned n) const
    {
        uint32_t v = 0;
        block.GetDWord(n, v);
        return v;
    }
    void fill(uint16_t pattern)
    {
        for (unsigned n = 0; n < 2048; ++n)
            block.SetWord(n, pattern);
    }
};

// One control at a time: the bits it owns take its value, every other bit
// of the block stays as it was (here: all set).
TEST_F(BoardWords, EachControlWritesOnlyItsBits)
{
    // The member pointer lets a row name the page it collects, and the edit runs on the loaded
    // form just before that.
    struct Case
    {
        const char *what;
        std::function<void(Ui_EngineerSetWidgetClass &)> edit;
        void (BoardWordMap::*collect)(const Ui_EngineerSetWidgetClass &, EngineerEntries &);
        unsigned word;
        uint16_t expected;
    };
    // The block starts as all ones, so a cleared bit in the expected word is one the control
    // wrote. Mode index 5 is 101 in bits 0 to 2, which gives 0xFFFD. Fibre count 2 is 010 in bits
    // 12 to 14, and with the checkbox in bit 15 the top digit is A. In the X motor rows bit 2 of
    // word 6 follows comboBox_22: index 0 clears it along with bits 0, 1, 4 and 5 for 0xFFC8,
    // index 1 leaves 0xFFFC and moves the two limit bits to word 14.
    const Case cases[] = {
        {"panel direction 12[0]", [](auto &u) { u.comboBox_16->setCurrentIndex(0); }, &BoardWordMap::collectBoardConfigPage, 12, 0xFFFE},
        {"power-on mode 128[0..2]", [](auto &u) { u.comboBox_10->setCurrentIndex(5); }, &BoardWordMap::collectBoardConfigPage, 128, 0xFFFD},
        {"fibre count 7 beside anti-collision off", [](auto &u) { u.lineEdit_115->setText("7"); u.checkBox_5->setChecked(false); },
         &BoardWordMap::collectBoardConfigPage, 9, 0x7FFF},
        {"fibre count 2 beside anti-collision on", [](auto &u) { u.lineEdit_115->setText("2"); u.checkBox_5->setChecked(true); },
         &BoardWordMap::collectBoardConfigPage, 9, 0xAFFF},
        {"modulus index 3 stores 4", [](auto &u) { u.comboBox_13->setCurrentIndex(3); }, &BoardWordMap::collectBoardConfigPage, 14, 0xFF4F},
        {"modulus index 4 leaves its bits", [](auto &u) { u.comboBox_13->setCurrentIndex(4); }, &BoardWordMap::collectBoardConfigPage, 14, 0xFFFF},
        {"loop feed ink 11[4..7]", [](auto &u) { u.lineEdit_114->setText("5"); }, &BoardWordMap::collectBoardConfigPage, 11, 0xFF5F},
        {"X limit on the main board: 6[4], 6[5]; bits 0, 1 cleared",
         [](auto &u) { u.comboBox_22->setCurrentIndex(0); u.comboBox_27->setCurrentIndex(0); u.comboBox_21->setCurrentIndex(0); },
         &BoardWordMap::collectXMotor, 6, 0xFFC8},
        {"X limit on the head board: word 6 keeps 4 and 5",
         [](auto &u) { u.comboBox_22->setCurrentIndex(1); u.comboBox_27->setCurrentIndex(0); u.comboBox_21->setCurrentIndex(0); },
         &BoardWordMap::collectXMotor, 6, 0xFFFC},
        {"X limit on the head board: 14[8], 14[9]",
         [](auto &u) { u.comboBox_22->setCurrentIndex(1); u.comboBox_27->setCurrentIndex(0); u.comboBox_21->setCurrentIndex(0); },
         &BoardWordMap::collectXMotor, 14, 0xFCFF},
        {"Y locate mode 9[6..7]", [](auto &u) { u.comboBox_32->setCurrentIndex(1); }, &BoardWordMap::collectYMotor, 9, 0xFF7F},
        {"Y clears 6[8..9]", [](auto &) {}, &BoardWordMap::collectYMotor, 6, 0xFCFF},
        {"Z motor type 32[4..5]", [](auto &u) { u.comboBox_35->setCurrentIndex(2); }, &BoardWordMap::collectZMotor, 32, 0xFFEF},
        {"ink stack clears 8[0..1]", [](auto &) {}, &BoardWordMap::collectInkStack, 8, 0xFFFC},
        {"scraper limit enable 8[14], clears 8[8..9]", [](auto &u) { u.comboBox_69->setCurrentIndex(0); },
         &BoardWordMap::collectScraper, 8, 0xBCFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BuiltForm fresh; // a form without selections: unselected boxes leave their bits
        CBoardParam b;
        ASSERT_TRUE(b.AllocData());
        BoardWordMap map(b);
        for (unsigned n = 0; n < 2048; ++n)
            b.SetWord(n, 0xFFFF);
        // A collect call takes its whole page, so the other widgets must show the set bits first;
        // they then write back what was there and only the edited control makes a difference.
        map.loadAll(fresh.ui);
        c.edit(fresh.ui);
        EngineerEntries entries;
        (map.*c.collect)(fresh.ui, entries);
        EXPECT_TRUE(entries.ok()) << entries.names().toStdString();
        uint16_t v = 0;
        b.GetWord(c.word, v);
        EXPECT_EQ(v, c.expected);
    }
}

TEST_F(BoardWords, AddressesAndTheirTexts)
{
    // The first number goes into the lowest byte: 10 is 0x0A at the bottom and 3 is 0x03 at the
    // top, hence 0x0302010A.
    EXPECT_EQ(BoardWordMap::parseIp("10.1.2.3"), 0x0302010Au);
    EXPECT_EQ(BoardWordMap::ipText(0x0302010A), "10.1.2.3");
    for (const char *bad : {"10.1.2", "10.1.2.3.4", "256.1.1.1", "1..2.3", "a.b.c.d", "-1.2.3.4", "+1.2.3.4", ""})
        EXPECT_FALSE(BoardWordMap::parseIp(bad)) << bad;
    // Unlike the address, these hex digits keep their order. Nine digits would not fit into 32
    // bits, and a 0x prefix is refused.
    EXPECT_EQ(BoardWordMap::parseMac("1a2B3c4D"), 0x1A2B3C4Du);
    for (const char *bad : {"", "123456789", "0x1234", "12G4"})
        EXPECT_FALSE(BoardWordMap::parseMac(bad)) << bad;

    block.SetDWord(176, 0x00ABCDEF);
    block.SetDWord(178, 0xC800A8C0); // 192.168.0.200
    words.loadBoardConfigPage(ui);
    EXPECT_EQ(ui.lineEdit_113->text(), "00ABCDEF");
    EXPECT_EQ(ui.lineEdit_112->text(), "192.168.0.200");

    ui.lineEdit_112->setText("10.1.2");
    ui.lineEdit_113->setText("nothex");
    EngineerEntries entries;
    words.collectBoardConfigPage(ui, entries);
    // Both bad texts are counted, so the first refusal does not end the page, and the two checks
    // below show that a refused text leaves the stored value alone.
    EXPECT_EQ(entries.count(), 2);
    EXPECT_EQ(dword(178), 0xC800A8C0u);
    EXPECT_EQ(dword(176), 0x00ABCDEFu);
}

// Speed codes, pinned from the block's rule sqrt(a x 65536) x 50000000 / v
// shifted right by 16.
TEST_F(BoardWords, SpeedCodes)
{
    // sqrt(4 x 65536) is 512; times 50000000 and divided by 100 that is 256000000, and the shift
    // by 16 turns 3906.25 into 3906. Back again the result is just above 100 and is cut to 100.
    EXPECT_EQ(BoardWordMap::speedCode(4, 100), 3906);
    EXPECT_EQ(BoardWordMap::speedOfCode(4, 3906), 100);
    // Speed 0 and code 0 map to each other, as the formula would otherwise divide by zero.
    EXPECT_EQ(BoardWordMap::speedCode(1000, 0), 0);
    EXPECT_EQ(BoardWordMap::speedOfCode(1000, 0), 0);

    ui.lineEdit_26->setText("4");
    ui.lineEdit_27->setText("100");
    EngineerEntries entries;
    words.collectXMotor(ui, entries);
    EXPECT_EQ(word(130), 4);
    EXPECT_EQ(word(131), 3906);
    words.loadXMotor(ui);
    EXPECT_EQ(ui.lineEdit_27->text(), "100");

    // 70000 does not fit into a 16-bit word, so the entry is refused and the code from the speed
    // of 100 stays.
    ui.lineEdit_27->setText("70000");
    words.collectXMotor(ui, entries);
    EXPECT_FALSE(entries.ok());
    EXPECT_EQ(word(131), 3906);

    // A speed left as shown keeps its code, though code 2522 at distance
    // 1000 shows 2448, which would encode as 2523.
    EXPECT_EQ(BoardWordMap::speedOfCode(1000, 2522), BoardWordMapTestCodes::shown);
    // Encoding 2448 gives a value just above 2523, so the way through the shown text does not lead
    // back to 2522. That is why collecting must not simply encode every text again.
    EXPECT_EQ(BoardWordMap::speedCode(1000, BoardWordMapTestCodes::shown), 2523);
    block.SetWord(130, 1000);
    block.SetWord(131, 2522);
    words.loadXMotor(ui);
    ASSERT_EQ(ui.lineEdit_27->text(), "2448");
    EngineerEntries again;
    words.collectXMotor(ui, again);
    EXPECT_EQ(word(131), 2522);
}

// Values beyond a field's bits are refused; any pattern on the board shows,
// a value beyond a box's items leaves the box as it was.
TEST_F(BoardWords, RangesAndPatterns)
{
    // Loading first gives the other fields texts that are accepted, so the count of two below
    // belongs to the two edited fields alone.
    words.loadAll(ui);
    ui.lineEdit_115->setText("8"); // bit 15 is the anti-collision box
    // The first value that no longer fits into 16 bits.
    ui.lineEdit_4->setText("65536");
    EngineerEntries entries;
    words.collectBoardConfigPage(ui, entries);
    words.collectXMotor(ui, entries);
    // One collector went through both pages. Its names come as page and field, one per line, in
    // the order the pages were collected.
    EXPECT_EQ(entries.count(), 2);
    EXPECT_EQ(entries.names(), "Board Cfg: Optical fiber cnt\nX Motor: DC motor P coeff");
    EXPECT_EQ(word(9), 0);
    EXPECT_EQ(word(24), 0);

    fill(0xFFFF);
    // The box is put on a known item first, since only then can the check below tell a box left
    // alone from one that was set.
    ui.comboBox_10->setCurrentIndex(2);
    words.loadAll(ui);
    EXPECT_EQ(ui.comboBox_10->currentIndex(), 2); // 7 is beyond its seven items
    EXPECT_EQ(ui.comboBox_13->currentIndex(), 1);
    EXPECT_EQ(ui.lineEdit_115->text(), "7");
    EXPECT_TRUE(ui.checkBox_5->isChecked());
    // An all-ones double word must show as an unsigned number; as a signed one it would read -1.
    EXPECT_EQ(ui.lineEdit_51->text(), "4294967295");
    EXPECT_EQ(ui.lineEdit_95->text(), "15"); // the mix time shows like the loop time

    // Without AllocData the block has no data: loading reports false, and collecting must return
    // without creating any.
    CBoardParam none;
    BoardWordMap empty(none);
    EXPECT_FALSE(empty.loadAll(ui));
    empty.collectXMotor(ui, entries); // nothing to do, nothing refused
    EXPECT_FALSE(none.HasData());
}

TEST_F(BoardWords, RecordWords)
{
    TL_PRINTER_CONFIG r = zeroRecord();
    TL_MOTOR_SPEED_CONFIG &s = r.stMotorSpeedConfig;
    s.stXMotorSpeedConfig.fGear = 2.5;
    s.stXMotorSpeedConfig.fPrintSpeed[2] = 800.29;
    s.stXMotorSpeedConfig.fCodeGear = 1.0;
    r.stBoardConfig.stRasterCfgInfo.fXRasterPrecision = 720;
    r.stCommonConfig.stMarginConfig.fZMarginOffset = -1.5;
    s.stYMotorSpeedConfig.f2Gear = 100;
    r.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect = 3;
    s.stZMotorSpeedConfig.fGear = 400;
    s.stIcMotorSpeedConfig.nAccDistance = 4;
    s.stIcMotorSpeedConfig.nSpeed = 100;
    r.stCleanPara.dbXMotoPos[4] = 123.45;
    r.stCleanPara.nPumpPort[5] = 0xA;
    r.stCleanPara.nCleanFlashFreq = 0x1234;
    r.stHeadConfig.nHeadCount = 4;
    r.stHeadConfig.nLinePerHead = 6;
    r.stHeadConfig.nColorCount = 4;
    r.stHeadConfig.nHeadsVerGroup = 2;
    r.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 1;
    r.stHeadConfig.nHeadsXLPos1[3] = 1234;
    r.stHeadConfig.fDistancePerLine[7] = 9.9;
    // Word 248 lies right behind the word that takes fDistancePerLine[7], so the marker shows a
    // store that runs one entry too far.
    block.SetWord(248, 0xBEEF);

    words.storeXMotorWords(r);
    words.storeYMotorWords(r);
    words.storeZMotorWords(r);
    words.storeInkStackWords(r);
    words.storeCleanWords(r);
    words.storeHeadWords(r);
    // Fractions are scaled and then cut, not rounded: 2.5 x 10000 is 25000, 800.29 x 10 becomes
    // 8002, 123.45 x 10 becomes 1234, and 9.9 becomes 9. A negative -1.5 x 10 is stored as the
    // 16-bit pattern of -15. Words 106 and 107 hold 1000000 (100 x 10000) with the low half first.
    // Port 0xA lands in bits 4 to 7 of word 62, and 0x1234 keeps only its low 12 bits in word 69.
    // Word 122 is the speed code for distance 4 and speed 100.
    const struct
    {
        unsigned word;
        uint16_t value;
    } pinned[] = {
        {80, 25000}, {86, 8002}, {21, uint16_t(-15)}, {90, 0x8B16}, {91, 0xE2C5}, // 134217728 / (1 x 25.4 / 720)
        {104, 300}, {106, 0x4240},
        {107, 0x000F}, {112, 4000}, {121, 4}, {122, 3906}, {46, 1234}, {62, 0x00A0}, {69, 0x0234},
        {161, 0x0604}, {162, 0x2004}, {195, 1234}, {247, 9}, {248, 0xBEEF},
    };
    for (const auto &p : pinned)
        EXPECT_EQ(word(p.word), p.value) << "word " << p.word;

    // No raster rate or precision: the dots word keeps what it held.
    block.SetDWord(90, 0x11112222);
    // The dots value is a division by this factor, so zero has no result and the double word must
    // be skipped instead of being overwritten.
    s.stXMotorSpeedConfig.fCodeGear = 0;
    words.storeXMotorWords(r);
    EXPECT_EQ(dword(90), 0x11112222u);
    // A material outside the three leaves the head positions.
    r.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 5;
    block.SetWord(195, 7);
    words.storeHeadWords(r);
    EXPECT_EQ(word(195), 7);
}

// The heating nozzle's code follows the calibration table; without one the
// record's code stays. Word 72 is code x 16 + port.
TEST_F(BoardWords, HeatingWord)
{
    TL_PRINTER_CONFIG r = zeroRecord();
    r.stActionConfig.stWhiteCtrConfig.fHotTemp = 61;
    r.stActionConfig.stWhiteCtrConfig.nHotPort = 3;
    r.stActionConfig.stWhiteCtrConfig.nHotVoltage = 500;
    NozzleTempTable none;
    EXPECT_EQ(words.storeHeatingWord(r, none), 500 * 16 + 3);
    EXPECT_EQ(r.stActionConfig.stWhiteCtrConfig.nHotVoltage, 500u);

    NozzleTempTable rising;
    rising.parse("20\n61\n102\n");
    // Both tables lead to code 41 for 61, so bit 0 depends only on the direction of the table:
    // rising clears it (40 x 16 + 3 = 643), falling sets it (41 x 16 + 3 = 659).
    EXPECT_EQ(words.storeHeatingWord(r, rising), 40 * 16 + 3); // code 41, bit 0 cleared
    EXPECT_EQ(word(72), 40 * 16 + 3);
    NozzleTempTable falling;
    falling.parse("102\n61\n20\n");
    EXPECT_EQ(words.storeHeatingWord(r, falling), 41 * 16 + 3); // code 41, bit 0 set

    // Above the table: no segment holds it, as the device-open worker finds too.
    r.stActionConfig.stWhiteCtrConfig.fHotTemp = 120;
    // A table that does not reach the temperature differs from an empty one: here the code in the
    // record is overwritten with 0, and only the port is left in the word.
    EXPECT_EQ(words.storeHeatingWord(r, rising), 0 * 16 + 3);
    EXPECT_EQ(r.stActionConfig.stWhiteCtrConfig.nHotVoltage, 0u);
}

TEST_F(BoardWords, WhiteInkWordsAreRebuilt)
{
    // Starting from all ones shows that the two words are built anew: a bit kept from before would
    // turn up in the comparison below.
    fill(0xFFFF);
    words.loadWhiteInk(ui);
    ui.comboBox_2->setCurrentIndex(2);
    ui.lineEdit_95->setText("3");
    ui.lineEdit_96->setText("200");
    ui.comboBox_3->setCurrentIndex(1);
    ui.lineEdit_98->setText("15");
    ui.lineEdit_97->setText("0");
    EngineerEntries entries;
    words.collectWhiteInk(ui, entries);
    EXPECT_TRUE(entries.ok());
    // 200 is 0xC8 in the high byte, 3 goes into bits 4 to 7 and index 2 into the lowest bits. In
    // word 71 the values 0, 15 and 1 take the same places.
    EXPECT_EQ(word(70), 0xC832);
    EXPECT_EQ(word(71), 0x00F1);
}

} // namespace
