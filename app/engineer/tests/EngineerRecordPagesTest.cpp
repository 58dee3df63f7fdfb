// The pages that show the configuration record: what each control shows,
// what a save writes back, and what it leaves as the device has it.
#include "EngineerConfigIni.h"
#include "EngineerEntries.h"
#include "EngineerModelFixture.h"
#include "EngineerRecordPages.h"
#include "EditMerge.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using RecordPages = EngineerModel;

constexpr uint32_t kNotUsed = std::numeric_limits<uint32_t>::max();

// Display forms, pinned: fixed 4 for gears, general 6 for speeds, fixed 1
// for margins and positions, decimal for whole numbers.
TEST_F(RecordPages, LoadShowsEachFieldInItsForm)
{
    TL_PRINTER_CONFIG r = zeroRecord();
    TL_MOTOR_SPEED_CONFIG &s = r.stMotorSpeedConfig;
    s.stXMotorSpeedConfig.fGear = 2.5;
    s.stXMotorSpeedConfig.fPrintSpeed[1] = 1234567.0;
    s.stXMotorSpeedConfig.fMoveSpeed = 0.1;
    r.stCommonConfig.stMarginConfig.fX2MarginOffset = -3.24;
    s.stIcMotorSpeedConfig.nSpeed = 4000;
    r.stCleanPara.dbXMotoPos[2] = 12.34;
    r.stCleanPara.nSIMotoPos[1] = kNotUsed;
    r.stCleanPara.dbZPumpHeight = -1.0;
    r.stFunctionConfig.stUvConfig.fBeforeOpenUVDistance = 7.21f;
    r.stFunctionConfig.stUvConfig.nDirectionUVEn = 0x5; // bits 0 and 2
    r.stFunctionConfig.stUvConfig.bEn = true;
    r.stHightCyclePrintCfg.nUvLedMode = 9; // beyond the list

    ui.lineEdit_108->setText("form text");
    EngineerRecordPages::loadMotorTabs(ui, r);
    EngineerRecordPages::loadCleanPage(ui, r);
    EngineerRecordPages::loadUvPage(ui, r);

    const struct
    {
        QLineEdit *edit;
        const char *text;
    } shown[] = {
        {ui.lineEdit_XMotorGeraRate, "2.5000"}, {ui.lineEdit_15, "1.23457e+06"}, {ui.lineEdit_17, "0.1"},
        {ui.lineEdit_22, "-3.2"},  {ui.lineEdit_74, "4000"}, {ui.lineEdit_89, "12.3"},
        {ui.lineEdit_93, "7.2"},   {ui.lineEdit_108, ""},    {ui.lineEdit_100, ""},
    };
    for (const auto &s : shown)
        EXPECT_EQ(s.edit->text(), s.text) << s.edit->objectName().toStdString();
    EXPECT_FALSE(ui.lineEdit_108->isEnabled());
    EXPECT_FALSE(ui.lineEdit_100->isEnabled());
    EXPECT_TRUE(ui.lineEdit_89->isEnabled());
    EXPECT_TRUE(ui.groupBox_UVEnable->isChecked());
    EXPECT_TRUE(ui.checkBox_2->isChecked());
    EXPECT_FALSE(ui.checkBox->isChecked());
    EXPECT_TRUE(ui.checkBox_4->isChecked());
    EXPECT_EQ(ui.comboBox_88->currentIndex(), 0);
}

// Saving writes the controls into a record read fresh from the device: a
// field no page shows keeps the device's value of that moment, a field the
// machine does not use stays -1.
TEST_F(RecordPages, CollectKeepsWhatThePagesDoNotShow)
{
    TL_PRINTER_CONFIG opened = zeroRecord();
    opened.stCleanPara.nPumpInkTime = 5;
    opened.stCleanPara.dbFlashXPos = -1.0;
    EngineerRecordPages::loadCleanPage(ui, opened);
    EngineerRecordPages::loadMotorTabs(ui, opened);
    EngineerRecordPages::loadUvPage(ui, opened);
    EngineerRecordPages::loadAdvancedPage(ui, opened);

    TL_PRINTER_CONFIG device = opened;
    device.stMotorSpeedConfig.stXMotorSpeedConfig.fTestPrnSpeed = 777;
    device.stCleanPara.dbFlashXPos = -1.0;
    device.stBoardConfig.stStrokeInfo.nMaxTripX = 2600;

    ui.lineEdit_XMotorGeraRate->setText("3.125");
    ui.lineEdit_45->setText("9");
    ui.lineEdit_91->setText("55.5"); // disabled and not used: never read
    ui.lineEdit_51->setText("100");  // a travel: only with a board block
    EngineerEntries entries;
    EngineerRecordPages::collectMotorTabs(ui, device, false, entries);
    EngineerRecordPages::collectCleanPage(ui, device, entries);
    EngineerRecordPages::collectUvPage(ui, device, entries);
    EngineerRecordPages::collectAdvancedPage(ui, device, entries);
    ASSERT_TRUE(entries.ok()) << entries.names().toStdString();
    EXPECT_DOUBLE_EQ(device.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.125);
    EXPECT_DOUBLE_EQ(device.stMotorSpeedConfig.stXMotorSpeedConfig.fTestPrnSpeed, 777);
    EXPECT_EQ(device.stCleanPara.nPumpInkTime, 9u);
    EXPECT_DOUBLE_EQ(device.stCleanPara.dbFlashXPos, -1.0);
    EXPECT_EQ(device.stBoardConfig.stStrokeInfo.nMaxTripX, 2600u);

    EngineerRecordPages::collectMotorTabs(ui, device, true, entries);
    EXPECT_EQ(device.stBoardConfig.stStrokeInfo.nMaxTripX, 100u);
}

// An entry is a number within its field's range or the save refuses it,
// naming it, and its field keeps what it held.
TEST_F(RecordPages, EntriesAreNumbersWithinTheirField)
{
    struct Case
    {
        const char *what;
        QLineEdit *edit;
        const char *text;
        bool accepted;
        double (*field)(const TL_PRINTER_CONFIG &);
        double expected; // the field after the save
    };
    const auto icAcc = [](const TL_PRINTER_CONFIG &r) { return double(r.stMotorSpeedConfig.stIcMotorSpeedConfig.nAccDistance); };
    const auto xGear = [](const TL_PRINTER_CONFIG &r) { return r.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; };
    const auto siPos = [](const TL_PRINTER_CONFIG &r) { return double(r.stCleanPara.nSIMotoPos[0]); };
    const Case cases[] = {
        {"one decimal rounds", ui.lineEdit_73, "12.5", true, icAcc, 13},
        {"wiper positions keep the whole part", ui.lineEdit_107, "12.9", true, siPos, 12},
        {"a gear of one decimal", ui.lineEdit_XMotorGeraRate, "12.5", true, xGear, 12.5},
        {"empty gear", ui.lineEdit_XMotorGeraRate, "", false, xGear, 1},
        {"not a number", ui.lineEdit_XMotorGeraRate, "abc", false, xGear, 1},
        {"negative into an unsigned field", ui.lineEdit_73, "-5", false, icAcc, 7},
        {"beyond 32 bits", ui.lineEdit_73, "4294967296", false, icAcc, 7},
        {"blanks around", ui.lineEdit_73, " 42 ", true, icAcc, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TL_PRINTER_CONFIG r = zeroRecord();
        r.stMotorSpeedConfig.stXMotorSpeedConfig.fGear = 1;
        r.stMotorSpeedConfig.stIcMotorSpeedConfig.nAccDistance = 7;
        EngineerRecordPages::loadMotorTabs(ui, r);
        EngineerRecordPages::loadCleanPage(ui, r);
        c.edit->setText(c.text);
        EngineerEntries entries;
        EngineerRecordPages::collectMotorTabs(ui, r, false, entries);
        EngineerRecordPages::collectCleanPage(ui, r, entries);
        EXPECT_EQ(entries.ok(), c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(entries.names().isEmpty());
        }
        EXPECT_DOUBLE_EQ(c.field(r), c.expected);
    }
}

TEST_F(RecordPages, YGearIsTheSelectedMaterialsGear)
{
    for (uint32_t material : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(material);
        TL_PRINTER_CONFIG r = zeroRecord();
        r.stCommonConfig.stCorrectPrintConfig.nMaterialSel = material;
        for (double &g : r.stCommonConfig.stCorrectPrintConfig.fMaterialGear)
            g = 100;
        EngineerRecordPages::loadMotorTabs(ui, r);
        ui.lineEdit_31->setText("2.5");
        EngineerEntries entries;
        EngineerRecordPages::collectMotorTabs(ui, r, false, entries);
        EXPECT_DOUBLE_EQ(r.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 2.5);
        for (uint32_t m = 0; m < 3; ++m)
            EXPECT_DOUBLE_EQ(r.stCommonConfig.stCorrectPrintConfig.fMaterialGear[m], m == material ? 2.5 : 100) << m;
    }
}

// The check boxes set single bits of the record's values; the bits no box
// shows keep what the record holds, also bits set on the device since the
// page was filled. The lamp directions are rebuilt.
TEST_F(RecordPages, BitsOfTheRecordsValuesAndDirections)
{
    TL_PRINTER_CONFIG r = zeroRecord();
    r.stTestCfgPrnPara.nPrnType = 0x7F0 | 0x1;      // bits 4.. foreign, bit 0 shrink
    r.stTestCfgPrnPara.nInkChlEn = 0x1200 | 0x81;   // bits 8.. foreign
    r.stFunctionConfig.stUvConfig.nDirectionUVEn = 0xF0 | 0x2;
    EngineerRecordPages::loadAdvancedPage(ui, r);
    EngineerRecordPages::loadUvPage(ui, r);
    EXPECT_TRUE(ui.checkBox_19->isChecked());
    EXPECT_TRUE(ui.checkBox_10->isChecked());
    EXPECT_TRUE(ui.checkBox_15->isChecked());
    EXPECT_TRUE(ui.checkBox->isChecked());

    ui.checkBox_19->setChecked(false);
    ui.groupBox_21->setChecked(true);     // bit 2
    ui.checkBox_11->setChecked(true);     // channel bit 1
    ui.checkBox_3->setChecked(true);      // right lamp to the left: bit 3
    TL_PRINTER_CONFIG device = r;
    device.stTestCfgPrnPara.nPrnType |= 0x1000; // changed on the device since: kept
    device.stTestCfgPrnPara.nInkChlEn |= 0x4000;
    EngineerEntries entries;
    EngineerRecordPages::collectAdvancedPage(ui, device, entries);
    EngineerRecordPages::collectUvPage(ui, device, entries);
    EXPECT_EQ(device.stTestCfgPrnPara.nPrnType, 0x1000 | 0x7F0 | 0x4);
    EXPECT_EQ(device.stTestCfgPrnPara.nInkChlEn, 0x4000 | 0x1200 | 0x83);
    EXPECT_EQ(device.stFunctionConfig.stUvConfig.nDirectionUVEn, 0x2u | 0x8u);
}

TEST_F(RecordPages, AdvancedControls)
{
    TL_PRINTER_CONFIG r = zeroRecord();
    r.stActionConfig.stWhiteCtrConfig.nHotPort = 3;
    r.stActionConfig.stWhiteCtrConfig.nWhiteInkMixPort = 40; // beyond the list
    r.stCommonConfig.nArrayPrintMode = 1;
    r.stCommonConfig.stCorrectPrintConfig.nDbDirMicorAdj = -3;
    r.stActionConfig.nHeatPrint = 13;
    EngineerRecordPages::loadAdvancedPage(ui, r);
    EXPECT_EQ(ui.comboBox_72->currentIndex(), 3);
    EXPECT_EQ(ui.comboBox_2->currentIndex(), 0);
    EXPECT_TRUE(ui.checkBox_6->isChecked());
    EXPECT_EQ(ui.spinBox->value(), -3);
    EXPECT_EQ(ui.comboBox_4->currentIndex(), 13);

    ui.checkBox_6->setChecked(false);
    ui.checkBox_22->setChecked(true);
    TL_PRINTER_CONFIG device = r;
    device.stUiConfig.nArrayPrintShowMode = 1;
    EngineerEntries entries;
    EngineerRecordPages::collectAdvancedPage(ui, device, entries);
    EXPECT_EQ(device.stCommonConfig.nArrayPrintMode, 0u);
    EXPECT_EQ(device.stUiConfig.nArrayPrintShowMode, 0u);
    EXPECT_EQ(device.stFunctionConfig.nYPassMoveMode, 1u);
    EXPECT_EQ(device.stActionConfig.nHeatPrint, 13u);
}

// The move distances live in Config.ini, whole numbers, and only when the
// file exists.
TEST_F(RecordPages, MoveDistancesInConfigIni)
{
    trelvo::test::TempDir dir("movedist");
    EngineerConfigIni ini(QString::fromStdString(dir.path()));
    ui.lineEdit_24->setText("form");
    EngineerRecordPages::loadMoveDistances(ui, ini);
    EXPECT_EQ(ui.lineEdit_24->text(), "form");
    EXPECT_EQ(ui.lineEdit_46->text(), "0");
    EXPECT_FALSE(ini.setMoveDistance("XMotor", 5)); // no file, nothing written

    ASSERT_TRUE(trelvo::test::writeFile(dir.file("System/Config.ini"), "[YMotor]\nMoveDistance=350\n"));
    EngineerRecordPages::loadMoveDistances(ui, ini);
    EXPECT_EQ(ui.lineEdit_24->text(), "350");
    EXPECT_EQ(ui.lineEdit_32->text(), "200"); // missing key: 200
    ui.lineEdit_label_XMotorMoveDistance->setText("12.5");
    EngineerEntries entries;
    const auto distances = EngineerRecordPages::collectMoveDistances(ui, entries);
    ASSERT_TRUE(distances);
    EngineerRecordPages::storeMoveDistances(ini, *distances);
    EXPECT_EQ(ini.moveDistance("XMotor"), 13u);
    EXPECT_EQ(ini.moveDistance("YMotor"), 350u);

    ui.lineEdit_46->setText("-1");
    EXPECT_FALSE(EngineerRecordPages::collectMoveDistances(ui, entries));
    EXPECT_FALSE(entries.ok());
}

} // namespace

// A page's edits onto the record as stored, field by field: rows of 16
// bytes holding an 8-byte number, a 4-byte number and a 16-bit word split
// into a bit field (bits 4..7) and the rest of its bits, then two bytes.
// base: the record the page was filled from; shown: the page collected onto
// it then; edited: the page now; fresh: the record read at the save. The
// merged bytes and the clashing fields are worked out by hand.
TEST(EditMerge, AFieldIsTheUnitOfAnEdit)
{
    const EditMerge::Fields fields = {{0, 8}, {8, 4}, {12, 2, 0x00F0}, {12, 2, 0xFF0F}, {14, 1}, {15, 1}};
    const struct
    {
        const char *what;
        const char *base, *shown, *edited, *fresh, *merged;
        std::vector<std::size_t> clashes; // offsets of the clashing fields
    } rows[] = {
        {"no edit: the device's bytes", "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBB\x10\x10PQ",
         "AAAAAAAABBBB\x10\x10PQ", "AAAAXAAABBBY\x10\x10PQ", "AAAAXAAABBBY\x10\x10PQ", {}},
        {"an edit of a field nobody else changed", "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBB\x10\x10PQ",
         "AAAAAAAABBeB\x10\x10PQ", "AAAAXAAABBBB\x10\x10PQ", "AAAAXAAABBeB\x10\x10PQ", {}},
        {"another road changed other bytes of the edited field: the typed value whole, told",
         "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBB\x10\x10PQ", "AeAAAAAABBBB\x10\x10PQ",
         "AAAAAAXABBBB\x10\x10PQ", "AeAAAAAABBBB\x10\x10PQ", {0}},
        {"another road stored the value typed: nothing to tell", "AAAAAAAABBBB\x10\x10PQ",
         "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBe\x10\x10PQ", "AAAAAAAABBBe\x10\x10PQ",
         "AAAAAAAABBBe\x10\x10PQ", {}},
        {"an edit and another road's change in two fields: both stay", "AAAAAAAABBBB\x10\x10PQ",
         "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBB\x10\x10Pe", "AAAAAAXABBBB\x10\x10PQ",
         "AAAAAAXABBBB\x10\x10Pe", {}},
        {"bit fields of one word: the page's bits and the other road's bits", "AAAAAAAABBBB\x10\x10PQ",
         "AAAAAAAABBBB\x10\x10PQ", "AAAAAAAABBBB\x70\x10PQ", "AAAAAAAABBBB\x11\x10PQ",
         "AAAAAAAABBBB\x71\x10PQ", {}},
        {"the page showed a field rounded: an edit of it is no clash while the device holds what the page was "
         "filled from",
         "AAAAAAAzBBBB\x10\x10PQ", "AAAAAAAABBBB\x10\x10PQ", "AeAAAAAABBBB\x10\x10PQ",
         "AAAAAAAzBBBB\x10\x10PQ", "AeAAAAAABBBB\x10\x10PQ", {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const auto bytes = [](const char *text) { return reinterpret_cast<const uint8_t *>(text); };
        std::string fresh(r.fresh, 16);
        const EditMerge::Fields clashes = EditMerge::apply(reinterpret_cast<uint8_t *>(&fresh[0]), bytes(r.base),
                                                           bytes(r.shown), bytes(r.edited), 16, fields);
        EXPECT_EQ(fresh, std::string(r.merged, 16));
        std::vector<std::size_t> at;
        for (const EditMerge::Field &f : clashes)
            at.push_back(f.offset);
        EXPECT_EQ(at, r.clashes);
    }
}
