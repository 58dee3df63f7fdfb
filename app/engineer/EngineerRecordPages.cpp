/*
 * Moves values between the configuration record and the controls of the engineering form, and
 * gives a record field the name and value text the operator knows it by. Constant tables drive the
 * work: a row ties a control to a record field, and the load and collect methods walk the same row
 * tables in opposite directions. Collecting changes a field only when its entry gives a value.
 * captionOf and valueOf search the tables by the field's byte offset, so a row also decides how
 * its field is named. Nothing is kept between calls; the state lives in the form, the record and
 * the ini object the caller passes.
 */
#include "EngineerRecordPages.h"

#include "ConfigRecordFields.h"
#include "EngineerConfigIni.h"
#include "EngineerEntries.h"
#include "EngineerHeadPage.h"
#include "EngineerRecordField.h"
#include "EngineerTexts.h"
#include "ui_EngineerSetWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>
#include <cstddef>
#include <utility>
#include <iterator>
#include <limits>

using Form = Ui_EngineerSetWidgetClass;

namespace {

// How a field's number becomes the text of its entry box; shownText holds the exact formats.
enum class Shown { Decimal, Fixed1, Fixed4, General6 };

// Flags of an entry row.
enum : unsigned {
    // The flags are separate bits, so a row can join them: kMarker | kTruncate is 6, and the test
    // for either one still holds.
    kBoardHeld = 1,   // shown from the board block, collected while one is held
    kMarker = 2,      // -1 marks a field the machine does not use
    kTruncate = 4,    // a decimal entry keeps its whole part
};

// One entry box and its field. The box is a pointer to a member of the form class, not a widget,
// so the tables can be constants that exist before any form does; ui.*row.edit finds the widget of
// the form at hand.
struct EntryRow
{
    QLineEdit *Form::*edit;
    const char *area;
    // Together with the area this names the entry, both when its text is checked on collecting and
    // in captionOf. Captions repeat between tabs ("Gear rate:" stands under X, Y, Y2 and Z), so
    // the area is needed to tell them apart.
    const char *caption;
    RecordField field;
    Shown shown;
    unsigned flags;
};

// A check box and the field it shows, either as one bit of the field or as the whole of it.
struct CheckRow
{
    QCheckBox *Form::*box;
    RecordField field;
    // A row with -1 must stay out of loops that call bitOf or withBit, because a shift by a
    // negative count is undefined. kAdvancedChecks holds such rows, and its loops read and write
    // the whole field instead.
    int bit;   // -1: the whole field is 0 or 1
};

// A list whose item index is itself the stored number: picking the third item stores 2. Reordering
// the items in the form would therefore change the meaning of stored records.
struct ComboRow
{
    QComboBox *Form::*combo;
    RecordField field;
};

using namespace EngineerArea;

// These shorten the path inside the record and may carry an index:
// MOTOR(stXMotorSpeedConfig.fPrintSpeed[1]) names
// stMotorSpeedConfig.stXMotorSpeedConfig.fPrintSpeed[1].
#define MOTOR(member) REC_FIELD(stMotorSpeedConfig.member)
#define MARGIN(member) REC_FIELD(stCommonConfig.stMarginConfig.member)
// The travel fields. A row using this needs kBoardHeld, or loadEntries would fill its box from the
// record rather than leave it to the board block.
#define STROKE(member) REC_FIELD(stBoardConfig.stStrokeInfo.member)

// The entries of the five motor tabs, with Y2 in the Y tab's group of rows. collectEntries checks
// them in this order.
const EntryRow kMotorRows[] = {
    {&Form::lineEdit_XMotorGeraRate, kXMotor, "Gear rate:", MOTOR(stXMotorSpeedConfig.fGear), Shown::Fixed4, 0},
    {&Form::lineEdit_XMotorRasterRate, kXMotor, "Raster rate:", MOTOR(stXMotorSpeedConfig.fCodeGear), Shown::Fixed4, 0},
    {&Form::lineEdit_14, kXMotor, "Slow Speed:", MOTOR(stXMotorSpeedConfig.fPrintSpeed[0]), Shown::General6, 0},
    {&Form::lineEdit_15, kXMotor, "Middle Speed:", MOTOR(stXMotorSpeedConfig.fPrintSpeed[1]), Shown::General6, 0},
    {&Form::lineEdit_16, kXMotor, "Fast Speed:", MOTOR(stXMotorSpeedConfig.fPrintSpeed[2]), Shown::General6, 0},
    {&Form::lineEdit_20, kXMotor, "Acc range:", MOTOR(stXMotorSpeedConfig.fAccDistance), Shown::General6, 0},
    {&Form::lineEdit_17, kXMotor, "Move Speed:", MOTOR(stXMotorSpeedConfig.fMoveSpeed), Shown::General6, 0},
    {&Form::lineEdit_18, kXMotor, "Reset Speed:", MOTOR(stXMotorSpeedConfig.fResetSpeed), Shown::General6, 0},
    {&Form::lineEdit_19, kXMotor, "Return Speed:", MOTOR(stXMotorSpeedConfig.fReturnSpeed), Shown::General6, 0},
    {&Form::lineEdit_21, kXMotor, "Margin offset:", MARGIN(fXMarginOffset), Shown::Fixed1, 0},
    {&Form::lineEdit_22, kXMotor, "AX Mar Off:", MARGIN(fX2MarginOffset), Shown::Fixed1, 0},
    {&Form::lineEdit_51, kXMotor, "Max trp:", STROKE(nMaxTripX), Shown::Decimal, kBoardHeld},

    {&Form::lineEdit_31, kYMotor, "Gear rate:", MOTOR(stYMotorSpeedConfig.fGear), Shown::Fixed4, 0},
    {&Form::lineEdit_34, kY2Motor, "Gear rate:", MOTOR(stYMotorSpeedConfig.f2Gear), Shown::Fixed4, 0},
    {&Form::lineEdit_23, kYMotor, "Slow Speed:", MOTOR(stYMotorSpeedConfig.fPrintSpeed[0]), Shown::General6, 0},
    {&Form::lineEdit_39, kYMotor, "Middle Speed:", MOTOR(stYMotorSpeedConfig.fPrintSpeed[1]), Shown::General6, 0},
    {&Form::lineEdit_42, kYMotor, "Fast Speed:", MOTOR(stYMotorSpeedConfig.fPrintSpeed[2]), Shown::General6, 0},
    {&Form::lineEdit_38, kYMotor, "Acc range:", MOTOR(stYMotorSpeedConfig.fAccDistance), Shown::General6, 0},
    {&Form::lineEdit_25, kYMotor, "Move Speed:", MOTOR(stYMotorSpeedConfig.fMoveSpeed), Shown::General6, 0},
    {&Form::lineEdit_40, kYMotor, "Margin offset:", MARGIN(fYMarginOffset), Shown::Fixed1, 0},
    {&Form::lineEdit_41, kYMotor, "Margin adjust:", MARGIN(fYBackMarginOffset), Shown::Fixed1, 0},
    {&Form::lineEdit_54, kYMotor, "Max trp:", STROKE(nMaxTripY), Shown::Decimal, kBoardHeld},

    {&Form::lineEdit_56, kZMotor, "Gear rate:", MOTOR(stZMotorSpeedConfig.fGear), Shown::Fixed4, 0},
    {&Form::lineEdit_61, kZMotor, "Acc range:", MOTOR(stZMotorSpeedConfig.fAccDistance), Shown::General6, 0},
    {&Form::lineEdit_60, kZMotor, "Move Speed:", MOTOR(stZMotorSpeedConfig.fSpeed), Shown::General6, 0},
    {&Form::lineEdit_62, kZMotor, "Margin offset:", MARGIN(fZMarginOffset), Shown::Fixed1, 0},
    {&Form::lineEdit_63, kZMotor, "Max trp:", STROKE(nMaxTripZ), Shown::Decimal, kBoardHeld},

    {&Form::lineEdit_73, kInkStack, "Acc range:", MOTOR(stIcMotorSpeedConfig.nAccDistance), Shown::Decimal, 0},
    {&Form::lineEdit_74, kInkStack, "Move Speed:", MOTOR(stIcMotorSpeedConfig.nSpeed), Shown::Decimal, 0},
    {&Form::lineEdit_80, kInkStack, "Max trp:", STROKE(nMaxTripInkstack), Shown::Decimal, kBoardHeld},
    {&Form::lineEdit_83, kScraper, "Acc range:", MOTOR(stSiMotorSpeedConfig.nAccDistance), Shown::Decimal, 0},
    {&Form::lineEdit_84, kScraper, "Move Speed:", MOTOR(stSiMotorSpeedConfig.nSpeed), Shown::Decimal, 0},
    {&Form::lineEdit_85, kScraper, "Max trp:", STROKE(nMaxTripScrapink), Shown::Decimal, kBoardHeld},
};

// Also used by the advanced page, whose nOther... flash fields lie in the same part of the record
// but carry no kMarker there.
#define CLEAN(member) REC_FIELD(stCleanPara.member)
const char kBase[] = "Base config";
const char kCleanX[] = "X-Motor";
const char kCleanSi[] = "SI-Motor";
const char kCleanZ[] = "Z-Motor";
const char kCleanIc[] = "IC-Motor";

// Each row carries kMarker, so a field at -1 is blanked on loading and skipped on collecting. The
// SI-Motor and IC-Motor positions add kTruncate; the whole numbers under "Base config" do not and
// are rounded.
const EntryRow kCleanRows[] = {
    {&Form::lineEdit_43, kBase, "Pump wast time:", CLEAN(nPumppWateInkTime), Shown::Decimal, kMarker},
    {&Form::lineEdit_45, kBase, "Pump time:", CLEAN(nPumpInkTime), Shown::Decimal, kMarker},
    {&Form::lineEdit_44, kBase, "Pump wait time:", CLEAN(nPumpInkWaitTime), Shown::Decimal, kMarker},
    {&Form::lineEdit_64, kBase, "Clean flash time:", CLEAN(nCleanFlashTime), Shown::Decimal, kMarker},
    {&Form::lineEdit_72, kBase, "Clean flash freq:", CLEAN(nCleanFlashFreq), Shown::Decimal, kMarker},
    {&Form::lineEdit_75, kBase, "Clean flash gap:", CLEAN(nCleanFlashSpace), Shown::Decimal, kMarker},
    {&Form::lineEdit_91, kCleanX, "Flash pos:", CLEAN(dbFlashXPos), Shown::Fixed1, kMarker},
    {&Form::lineEdit_90, kCleanX, "Protect pos:", CLEAN(dbProtectHeadXPos), Shown::Fixed1, kMarker},
    {&Form::lineEdit_88, kCleanX, "Scrap x pos 1:", CLEAN(dbXMotoPos[0]), Shown::Fixed1, kMarker},
    {&Form::lineEdit_86, kCleanX, "Scrap x pos 2:", CLEAN(dbXMotoPos[1]), Shown::Fixed1, kMarker},
    {&Form::lineEdit_89, kCleanX, "Scrap xpos 3:", CLEAN(dbXMotoPos[2]), Shown::Fixed1, kMarker},
    {&Form::lineEdit_87, kCleanX, "Scrap x pos 4:", CLEAN(dbXMotoPos[3]), Shown::Fixed1, kMarker},
    {&Form::lineEdit_99, kCleanX, "Scrap xpos 5:", CLEAN(dbXMotoPos[4]), Shown::Fixed1, kMarker},
    {&Form::lineEdit_107, kCleanSi, "Scrap pos 1:", CLEAN(nSIMotoPos[0]), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_108, kCleanSi, "Scrap pos 2:", CLEAN(nSIMotoPos[1]), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_109, kCleanSi, "Scrap pos 3:", CLEAN(nSIMotoPos[2]), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_110, kCleanSi, "Scrap pos 4:", CLEAN(nSIMotoPos[3]), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_111, kCleanSi, "Scrap pos 5:", CLEAN(nSIMotoPos[4]), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_102, kCleanZ, "Flash height:", CLEAN(dbZFlashHeight), Shown::Fixed1, kMarker},
    {&Form::lineEdit_100, kCleanZ, "Pump height:", CLEAN(dbZPumpHeight), Shown::Fixed1, kMarker},
    {&Form::lineEdit_76, kCleanZ, "Scrap ink height:", CLEAN(dbZScrapHeight), Shown::Fixed1, kMarker},
    {&Form::lineEdit_101, kCleanZ, "Protect height:", CLEAN(dbZProtectHeight), Shown::Fixed1, kMarker},
    {&Form::lineEdit_103, kCleanIc, "Flash height:", CLEAN(nICFlashHeight), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_104, kCleanIc, "Pump height:", CLEAN(nICPumpHeight), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_106, kCleanIc, "Scrap ink height:", CLEAN(nICScrapHeight), Shown::Decimal, kMarker | kTruncate},
    {&Form::lineEdit_105, kCleanIc, "Protect height:", CLEAN(nICProtectHeight), Shown::Decimal, kMarker | kTruncate},
};

#define UV(member) REC_FIELD(stFunctionConfig.stUvConfig.member)

const EntryRow kUvRows[] = {
    {&Form::lineEdit_77, kUv, "UV left distance:", UV(fUVLeftDistance), Shown::Fixed1, 0},
    {&Form::lineEdit_78, kUv, "Between distance:", UV(fUVRightDistance), Shown::Fixed1, 0},
    {&Form::lineEdit_92, kUv, "lmage add distance:", UV(fIamgeAddDistance), Shown::Fixed1, 0},
    {&Form::lineEdit_93, kUv, "Before OpenUV distance:", UV(fBeforeOpenUVDistance), Shown::Fixed1, 0},
};

// The lamp directions, rebuilt from zero on saving.
const CheckRow kUvDirections[] = {
    {&Form::checkBox_2, UV(nDirectionUVEn), 0},
    {&Form::checkBox, UV(nDirectionUVEn), 1},
    {&Form::checkBox_4, UV(nDirectionUVEn), 2},
    {&Form::checkBox_3, UV(nDirectionUVEn), 3},
};

#define WHITE(member) REC_FIELD(stActionConfig.stWhiteCtrConfig.member)

const EntryRow kAdvancedRows[] = {
    {&Form::lineEdit_95, kAdvanced, "Mix time:", WHITE(nWhiteInkMixTime), Shown::Decimal, 0},
    {&Form::lineEdit_96, kAdvanced, "Space time:", WHITE(nWhiteInkMixSpace), Shown::Decimal, 0},
    {&Form::lineEdit_98, kAdvanced, "Loop time:", WHITE(nWhiteInkLoopTime), Shown::Decimal, 0},
    {&Form::lineEdit_97, kAdvanced, "Space time:", WHITE(nWhiteInkLoopSpace), Shown::Decimal, 0},
    {&Form::lineEdit_121, kAdvanced, "Temperature:", WHITE(fHotTemp), Shown::General6, 0},
    {&Form::lineEdit_117, kAdvanced, "Flash(hz):", CLEAN(nOtherFlashFreq), Shown::Decimal, 0},
    {&Form::lineEdit_94, kAdvanced, "Flash count:", CLEAN(nOtherFlashCount), Shown::Decimal, 0},
    {&Form::lineEdit_118, kAdvanced, "Flash time:", CLEAN(nOtherFlashTime), Shown::Decimal, 0},
    {&Form::lineEdit_116, kAdvanced, "Flash space:", CLEAN(nOtherFlashSpace), Shown::Decimal, 0},
};

// Whole-field switches. Loading ticks the box for any value but 0 and collecting writes 1 or 0, so
// a field holding 2 shows as ticked and is saved as 1.
const CheckRow kAdvancedChecks[] = {
    {&Form::checkBox_21, CLEAN(bBeforePrintFlashEn), -1},
    {&Form::checkBox_6, REC_FIELD(stCommonConfig.nArrayPrintMode), -1},
    {&Form::checkBox_7, REC_FIELD(stFunctionConfig.bCheckPaper), -1},
    {&Form::checkBox_9, REC_FIELD(stFunctionConfig.bTaskListDeleteAfterPrint), -1},
    {&Form::checkBox_22, REC_FIELD(stFunctionConfig.nYPassMoveMode), -1},
    {&Form::checkBox_8, REC_FIELD(stActionConfig.bIsXResetMultiCopy), -1},
};

// The bits of the held test-image flags and channel enables.
const CheckRow kPrnTypeBits[] = {
    {&Form::checkBox_19, REC_FIELD(stTestCfgPrnPara.nPrnType), 0},
    {&Form::checkBox_20, REC_FIELD(stTestCfgPrnPara.nPrnType), 1},
    {&Form::checkBox_16, REC_FIELD(stTestCfgPrnPara.nPrnType), 3},
};
// Kept out of kPrnTypeBits because its control is a checkable group box, which the QCheckBox
// pointer of a CheckRow can't name. The load, the collect and kShownAs share this constant, so
// they stay on the same bit.
constexpr int kInkOutBit = 2;   // groupBox_21
// The index is the channel's bit in nInkChlEn. The widget numbers don't run in channel order: bit
// 3 is checkBox_17 and bit 4 is checkBox_13. Sorting this list by widget name would switch the
// wrong channels.
QCheckBox *Form::*const kChannelBoxes[] = {&Form::checkBox_10, &Form::checkBox_11, &Form::checkBox_12,
                                           &Form::checkBox_17, &Form::checkBox_13, &Form::checkBox_18,
                                           &Form::checkBox_14, &Form::checkBox_15};

const ComboRow kAdvancedCombos[] = {
    {&Form::comboBox_2, WHITE(nWhiteInkMixPort)},
    {&Form::comboBox_3, WHITE(nWhiteInkLoopPort)},
    {&Form::comboBox_72, WHITE(nHotPort)},
    {&Form::comboBox_4, REC_FIELD(stActionConfig.nHeatPrint)},
};

// The record's fields the pages show with a check box, a list or another
// control of their own, and those a save derives from a shown one: their
// names for the notice of another road's store. A check box shows one bit
// (or, bits 0xFFFFFFFF, the whole field); its value reads "on" or "off",
// and a whole field holding another value than 0 and 1 reads as that
// number. A list whose items are not their own index reads by its items.
struct ShownAs
{
    // Counted in bytes from the start of the record, the same measure as the offset of an
    // EditMerge::Field.
    std::size_t offset;
    // Offset and size make a half-open range, so one row serves a whole array: a change in any
    // element of fMaterialGear finds the single "Gear rate:" row.
    std::size_t size;   // an array's every element
    // Several rows may share an offset as long as their bits differ, as the four rows of nPrnType
    // do.
    uint32_t bits;
    const char *area;
    const char *group;  // between area and caption, or none
    const char *caption;
    bool onOff;
    bool numbered;      // the caption is followed by the bit's number from 1 (the ink channels)
    const char *const *items = nullptr; // the list's items, null ended
};

// Expands to two initialisers, the offset and the size, and so fills the first two members of a
// row. sizeof does not evaluate its operand, so declval can stand for a record without one being
// built.
#define SHOWN(member) offsetof(TL_PRINTER_CONFIG, member), sizeof(std::declval<TL_PRINTER_CONFIG &>().member)
// Marks a row for the whole field. shownAs compares it with the bits of an EditMerge::Field, so
// both sides must use the same value for "whole".
constexpr uint32_t kWhole = 0xFFFFFFFFu;
const char kTestImageInk[] = "Test image ink out enable";

// The items of "Irradiation modes:".
const char *const kIrradiationModes[] = {"off", "Mode 1", "Mode 2", "Mode 3", nullptr};

// shownAs takes the first row that fits, so rows over the same bytes must not overlap in their
// bits. nArrayPrintShowMode has the same caption as nArrayPrintMode because collectAdvancedPage
// copies the one into the other.
const ShownAs kShownAs[] = {
    {SHOWN(stCleanPara.bBeforePrintFlashEn), kWhole, kAdvanced, nullptr, "Before print flash", true, false},
    {SHOWN(stCommonConfig.nArrayPrintMode), kWhole, kAdvanced, nullptr, "Array print enable", true, false},
    {SHOWN(stUiConfig.nArrayPrintShowMode), kWhole, kAdvanced, nullptr, "Array print enable", true, false},
    {SHOWN(stFunctionConfig.bCheckPaper), kWhole, kAdvanced, nullptr, "Check paper enable", true, false},
    {SHOWN(stFunctionConfig.bTaskListDeleteAfterPrint), kWhole, kAdvanced, nullptr,
     "Print complete task delete from task list", true, false},
    {SHOWN(stFunctionConfig.nYPassMoveMode), kWhole, kAdvanced, nullptr, "Print wait for Y motor", true, false},
    {SHOWN(stActionConfig.bIsXResetMultiCopy), kWhole, kAdvanced, nullptr, "Print end X reset", true, false},
    {SHOWN(stTestCfgPrnPara.nPrnType), 1u << 0, kAdvanced, nullptr, "Test lmage shrink enable", true, false},
    {SHOWN(stTestCfgPrnPara.nPrnType), 1u << 1, kAdvanced, nullptr, "State diagram color block enable", true, false},
    {SHOWN(stTestCfgPrnPara.nPrnType), 1u << kInkOutBit, kAdvanced, nullptr, kTestImageInk, true, false},
    {SHOWN(stTestCfgPrnPara.nPrnType), 1u << 3, kAdvanced, nullptr, "Test lmage Enable Before Print", true, false},
    {SHOWN(stTestCfgPrnPara.nInkChlEn), 0xFF, kAdvanced, nullptr, kTestImageInk, true, true},
    {SHOWN(stFunctionConfig.stUvConfig.bEn), kWhole, kUv, nullptr, "UV Enable", true, false},
    {SHOWN(stFunctionConfig.stUvConfig.nDirectionUVEn), 1u << 0, kUv, "Left lamp:", "Print to Right Tum on", true, false},
    {SHOWN(stFunctionConfig.stUvConfig.nDirectionUVEn), 1u << 1, kUv, "Left lamp:", "Print to Left Tum on", true, false},
    {SHOWN(stFunctionConfig.stUvConfig.nDirectionUVEn), 1u << 2, kUv, "Right lamp:", "Print to Right Tum on", true,
     false},
    {SHOWN(stFunctionConfig.stUvConfig.nDirectionUVEn), 1u << 3, kUv, "Right lamp:", "Print to Left Tum on", true,
     false},
    {SHOWN(stHightCyclePrintCfg.nUvLedMode), kWhole, kUv, nullptr, "Irradiation modes:", false, false,
     kIrradiationModes},
    {SHOWN(stActionConfig.stWhiteCtrConfig.nWhiteInkMixPort), kWhole, kAdvanced, "White ink mix", "Port:", false,
     false},
    {SHOWN(stActionConfig.stWhiteCtrConfig.nWhiteInkLoopPort), kWhole, kAdvanced, "White ink loop", "Port:", false,
     false},
    {SHOWN(stActionConfig.stWhiteCtrConfig.nHotPort), kWhole, kAdvanced, "Heating nozzle", "Port:", false, false},
    {SHOWN(stActionConfig.stWhiteCtrConfig.nHotVoltage), kWhole, kAdvanced, nullptr, "Temperature:", false, false},
    {SHOWN(stActionConfig.nHeatPrint), kWhole, kAdvanced, nullptr, "Heat Port:", false, false},
    {SHOWN(stCommonConfig.stCorrectPrintConfig.nDbDirMicorAdj), kWhole, kAdvanced, nullptr, "DbDir Rectify:", false,
     false},
    {SHOWN(stCommonConfig.sCleanCfgPathName), kWhole, kAdvanced, nullptr, "Clean config:", false, false},
    {SHOWN(stUiConfig.szLanguageID), kWhole, kAdvanced, nullptr, "Language select:", false, false},
    // The Y gear is the selected material's gear too.
    {SHOWN(stCommonConfig.stCorrectPrintConfig.fMaterialGear), kWhole, kYMotor, nullptr, "Gear rate:", false, false},
};
#undef SHOWN

// The row showing field: one of its bits, or the whole field.
const ShownAs *shownAs(const EditMerge::Field &field)
{
    // A whole-field row fits only a whole-field query. A bit row fits a query whose bits are not
    // empty and lie within its own: against 0xFF of the ink channels, 0x08 fits, while 0x100 and 0
    // do not.
    for (const ShownAs &row : kShownAs)
        if (field.offset >= row.offset && field.offset < row.offset + row.size
            && (row.bits == kWhole ? field.bits == kWhole : (field.bits & ~row.bits) == 0 && field.bits != 0))
            return &row;
    // No row of this table covers the field; captionOf then asks the head page, and valueOf shows
    // the plain value.
    return nullptr;
}

// Position of the highest set bit, counted from 0: 0x08 is shifted three times and gives 3. Both 0
// and 1 give 0. captionOf adds 1, so 0x08 reads as channel 4.
int bitIndex(uint32_t bits)
{
    int i = 0;
    while (bits > 1) {
        bits >>= 1;
        ++i;
    }
    return i;
}

// The move-test groups ("Acceleration:", "Speed:", "Distance:") as a page
// opens; the engineer's entries then stay for the life of the page.
const struct
{
    QLineEdit *Form::*edit;
    const char *text;
} kMoveTestStarts[] = {
    {&Form::lineEdit_11, "500"}, {&Form::lineEdit_12, "5000"}, {&Form::lineEdit_13, "5000"},   // X
    {&Form::lineEdit_35, "500"}, {&Form::lineEdit_36, "5000"}, {&Form::lineEdit_37, "5000"},   // Y
    {&Form::lineEdit_57, "200"}, {&Form::lineEdit_58, "2000"}, {&Form::lineEdit_59, "10000"},  // Z
    {&Form::lineEdit_69, "200"}, {&Form::lineEdit_70, "2000"}, {&Form::lineEdit_71, "10000"},  // IC
    {&Form::lineEdit_79, "200"}, {&Form::lineEdit_81, "2000"}, {&Form::lineEdit_82, "10000"},  // SI
};
// Catches a dropped or doubled row at compile time, which would otherwise leave a move-test box
// without its start value.
static_assert(std::size(kMoveTestStarts) == 15, "three fields for each of the five motors");

// The move distance entries in the motor order of Config.ini.
const struct
{
    QLineEdit *Form::*edit;
    const char *area;
    const char *caption;
} kMoveDistances[] = {
    {&Form::lineEdit_label_XMotorMoveDistance, kXMotor, "Move Distance:"},
    {&Form::lineEdit_24, kYMotor, "Move distance:"},
    {&Form::lineEdit_32, kY2Motor, "Move distance:"},
    {&Form::lineEdit_46, kZMotor, "Move distance:"},
};
// Loading, collecting and storing pair row i with kMotors[i]. This checks the lengths only; the
// order of the rows has to be kept by hand, or a distance ends up under another motor's key.
static_assert(std::size(kMoveDistances) == std::size(EngineerConfigIni::kMotors), "one entry per motor");

// Decimal cuts the fraction towards zero, so 12.9 reads "12". Fixed4 pads, so 1.5 reads "1.5000".
// General6 keeps six significant digits without trailing zeros: 500 reads "500", but 1234567 turns
// into "1.23457e+06".
QString shownText(double v, Shown shown)
{
    switch (shown) {
    case Shown::Decimal: return QString::number(static_cast<qint64>(v));
    case Shown::Fixed1: return QString::number(v, 'f', 1);
    case Shown::Fixed4: return QString::number(v, 'f', 4);
    case Shown::General6: return QString::number(v, 'g', 6);
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return QString();
}

// Takes the table by reference to an array, so its length comes from the type and a new row needs
// no count changed elsewhere.
template <std::size_t N>
void loadEntries(Form &ui, const TL_PRINTER_CONFIG &record, const EntryRow (&rows)[N])
{
    for (const EntryRow &row : rows) {
        // These boxes show the board block, not the record; their text is left as it is.
        if (row.flags & kBoardHeld)
            continue;
        QLineEdit *edit = ui.*row.edit;
        if ((row.flags & kMarker) && row.field.isMarker(record)) {
            // The machine does not use it: nothing to show, nothing to edit.
            edit->clear();
            // The marker is tested before any text is set, so the -1 itself never appears in the
            // box.
            edit->setEnabled(false);
            continue;
        }
        edit->setText(shownText(row.field.read(record), row.shown));
        // The same box may have been disabled by an earlier load in which the field held -1. Rows
        // without kMarker are never disabled here, so their state is left alone.
        if (row.flags & kMarker)
            edit->setEnabled(true);
    }
}

// The reverse of loadEntries over the same table. A field is written only when its entry gives a
// value; otherwise the record keeps what it came with and the loop goes on to the next row.
template <std::size_t N>
void collectEntries(const Form &ui, TL_PRINTER_CONFIG &record, const EntryRow (&rows)[N], bool blockHeld,
                    EngineerEntries &entries)
{
    for (const EntryRow &row : rows) {
        if ((row.flags & kBoardHeld) && !blockHeld)
            continue;
        // Asks the record being written, not the box, whether the field is in use. A field at -1
        // keeps its marker, and its empty box is not taken for a bad entry.
        if ((row.flags & kMarker) && row.field.isMarker(record))
            continue;
        const QLineEdit *edit = ui.*row.edit;
        // Whole-number fields go through whole(), which is told how to treat a fraction; the
        // others go through number(). Both get the limits of the field itself, so a row needs no
        // range of its own.
        if (row.field.isWhole()) {
            const auto how = (row.flags & kTruncate) ? EngineerEntries::Whole::Truncate : EngineerEntries::Whole::Round;
            if (const auto v = entries.whole(edit, row.area, row.caption, qint64(row.field.min()),
                                             qint64(row.field.max()), how))
                row.field.write(record, double(*v));
        } else if (const auto v = entries.number(edit, row.area, row.caption, row.field.min(), row.field.max())) {
            row.field.write(record, *v);
        }
    }
}

// The step through int64_t matters for negative fields: converting a negative double straight to
// an unsigned type is undefined, while -1 taken this way has each of its 32 bits set. With value
// 5, bits 0 and 2 are on and bit 1 is off. The bit must lie between 0 and 31.
bool bitOf(double value, int bit)
{
    return (static_cast<uint32_t>(static_cast<int64_t>(value)) >> bit) & 1u;
}

// Changes one bit and keeps the rest: from 5, turning bit 1 on gives 7, and turning bit 0 off
// gives 4.
uint32_t withBit(uint32_t value, int bit, bool on)
{
    return on ? value | (1u << bit) : value & ~(1u << bit);
}

} // namespace

// Looks in the entry tables first, then in kShownAs, and last on the head page. Entry rows are
// matched by offset alone, since an edit box stands for its whole field.
QString EngineerRecordPages::captionOf(const EditMerge::Field &field)
{
    // Generic because the four tables are arrays of different lengths. An empty string means "not
    // in this table", which is what the loop below tests for.
    const auto find = [&field](const auto &rows) -> QString {
        for (const EntryRow &row : rows)
            if (row.field.offset == field.offset)
                return EngineerEntries::name(row.area, row.caption);
        return QString();
    };
    for (const QString &name : {find(kMotorRows), find(kCleanRows), find(kUvRows), find(kAdvancedRows)})
        if (!name.isEmpty())
            return name;
    if (const ShownAs *row = shownAs(field)) {
        QString name = EngineerTexts::translate(row->area) + QStringLiteral(": ");
        if (row->group)
            name += EngineerTexts::translate(row->group) + QLatin1Char(' ');
        // Captions are translated with their colon, as they appear on the form, and lose it
        // afterwards. A translation may end in the full-width colon U+FF1A, so both forms are cut.
        QString caption = EngineerTexts::translate(row->caption);
        if (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A)))
            caption.chop(1);
        name += caption;
        // Ink channels share one row and one caption; the number tells them apart. Bits 0x08 give
        // "Test image ink out enable 4" before translation.
        if (row->numbered)
            name += QLatin1Char(' ') + QString::number(bitIndex(field.bits) + 1);
        return name;
    }
    return EngineerHeadPage::captionOf(field.offset);
}

// Tries the on/off wording, then the list's items, then the plain value. Fields with an entry box
// have no row in kShownAs and go straight to the plain value.
QString EngineerRecordPages::valueOf(const TL_PRINTER_CONFIG &record, const EditMerge::Field &field)
{
    const ShownAs *row = shownAs(field);
    const auto value = [&] { return EditMerge::value(reinterpret_cast<const uint8_t *>(&record), field); };
    if (row && row->onOff) {
        const auto v = value();
        // A bit row reads "on" for any value but 0. A whole field is worded only for 0 and 1; a 2
        // falls through and is shown as a number, so the notice doesn't hide an unusual value.
        if (v == 0 || v == 1 || row->bits != kWhole)
            return EngineerTexts::translate(v != 0 ? "on" : "off");
    }
    if (row && row->items) {
        const auto v = value();
        // The list ends at its null pointer, so a value past the last item is never used as an
        // index. For nUvLedMode, 2 gives "Mode 2", while 4 matches nothing and is shown as a
        // number.
        for (std::size_t i = 0; row->items[i]; ++i)
            if (v == i)
                return EngineerTexts::translate(row->items[i]);
    }
    return ConfigRecordFields::valueText(record, field.offset);
}

// Guards the index into fMaterialGear: collectMotorTabs asks this first. A selection of 2 passes,
// 3 does not.
bool EngineerRecordPages::hasMaterial(const TL_PRINTER_CONFIG &record)
{
    return record.stCommonConfig.stCorrectPrintConfig.nMaterialSel < 3;
}

void EngineerRecordPages::loadMotorTabs(Form &ui, TL_PRINTER_CONFIG &record)
{
    double &y2Gear = record.stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear;
    // Written as a negation so that NaN is caught too: a comparison with NaN is false, so y2Gear <
    // 1 would let it through. y2Gear is a reference, so the caller's record changes as well, and
    // this has to come before loadEntries shows the field.
    if (!(y2Gear >= 1))
        y2Gear = 1;
    loadEntries(ui, record, kMotorRows);
}

void EngineerRecordPages::loadMoveTestStarts(Form &ui)
{
    for (const auto &row : kMoveTestStarts)
        (ui.*row.edit)->setText(QLatin1String(row.text));
}

void EngineerRecordPages::loadCleanPage(Form &ui, const TL_PRINTER_CONFIG &record)
{
    loadEntries(ui, record, kCleanRows);
}

void EngineerRecordPages::loadUvPage(Form &ui, const TL_PRINTER_CONFIG &record)
{
    loadEntries(ui, record, kUvRows);
    // A group box ignores setChecked() while it isn't checkable, so the order of these two calls
    // matters.
    ui.groupBox_UVEnable->setCheckable(true);
    ui.groupBox_UVEnable->setChecked(record.stFunctionConfig.stUvConfig.bEn);
    for (const CheckRow &row : kUvDirections)
        (ui.*row.box)->setChecked(bitOf(row.field.read(record), row.bit));
    const int mode = record.stHightCyclePrintCfg.nUvLedMode;
    // An index past the end would leave the list with no selection, so an unknown mode keeps the
    // item already chosen.
    if (mode >= 0 && mode < ui.comboBox_88->count())
        ui.comboBox_88->setCurrentIndex(mode);
}

void EngineerRecordPages::loadAdvancedPage(Form &ui, const TL_PRINTER_CONFIG &record)
{
    loadEntries(ui, record, kAdvancedRows);
    for (const ComboRow &row : kAdvancedCombos) {
        const double v = row.field.read(record);
        QComboBox *combo = ui.*row.combo;
        // A value beyond the list leaves the box as it is.
        if (v >= 0 && v < combo->count())
            combo->setCurrentIndex(static_cast<int>(v));
    }
    for (const CheckRow &row : kAdvancedChecks)
        (ui.*row.box)->setChecked(row.field.read(record) != 0);
    const int adjust = record.stCommonConfig.stCorrectPrintConfig.nDbDirMicorAdj;
    // A spin box pulls a value outside its range to the nearest limit. The test keeps such a value
    // from showing up as that limit; the box stays as it was.
    if (adjust >= ui.spinBox->minimum() && adjust <= ui.spinBox->maximum())
        ui.spinBox->setValue(adjust);

    const int32_t prnType = record.stTestCfgPrnPara.nPrnType;
    const int32_t inkChlEn = record.stTestCfgPrnPara.nInkChlEn;
    // Made checkable first, for the same reason as the UV group box.
    ui.groupBox_21->setCheckable(true);
    ui.groupBox_21->setChecked(bitOf(prnType, kInkOutBit));
    for (const CheckRow &row : kPrnTypeBits)
        (ui.*row.box)->setChecked(bitOf(prnType, row.bit));
    for (int bit = 0; bit < 8; ++bit)
        (ui.*kChannelBoxes[bit])->setChecked(bitOf(inkChlEn, bit));
}

void EngineerRecordPages::collectMotorTabs(const Form &ui, TL_PRINTER_CONFIG &record, bool blockHeld,
                                           EngineerEntries &entries)
{
    // Has to come before the copy below, which takes the Y gear just collected. If that entry was
    // rejected, fGear still holds the record's value and that is what gets copied.
    collectEntries(ui, record, kMotorRows, blockHeld, entries);
    TL_CORRECT_PRINT_CONFIG &correct = record.stCommonConfig.stCorrectPrintConfig;
    // With material 1 selected and a Y gear of 1.25, fMaterialGear[1] becomes 1.25 and the gears
    // of the other materials stay as they are.
    if (hasMaterial(record))
        correct.fMaterialGear[correct.nMaterialSel] = record.stMotorSpeedConfig.stYMotorSpeedConfig.fGear;
}

void EngineerRecordPages::collectCleanPage(const Form &ui, TL_PRINTER_CONFIG &record, EngineerEntries &entries)
{
    // No row of this table has kBoardHeld, so the false changes nothing here; the same goes for
    // the UV and advanced pages.
    collectEntries(ui, record, kCleanRows, false, entries);
}

void EngineerRecordPages::collectUvPage(const Form &ui, TL_PRINTER_CONFIG &record, EngineerEntries &entries)
{
    collectEntries(ui, record, kUvRows, false, entries);
    TL_UV_CONFIG &uv = record.stFunctionConfig.stUvConfig;
    uv.bEn = ui.groupBox_UVEnable->isChecked();
    // Starts from nothing, so bits above the four lamp boxes are cleared. Ticking checkBox_2 and
    // checkBox_4 alone sets bits 0 and 2 and gives 5.
    uint32_t directions = 0;
    for (const CheckRow &row : kUvDirections)
        directions = withBit(directions, row.bit, (ui.*row.box)->isChecked());
    uv.nDirectionUVEn = directions;
    record.stHightCyclePrintCfg.nUvLedMode = ui.comboBox_88->currentIndex();
}

void EngineerRecordPages::collectAdvancedPage(const Form &ui, TL_PRINTER_CONFIG &record, EngineerEntries &entries)
{
    collectEntries(ui, record, kAdvancedRows, false, entries);
    for (const ComboRow &row : kAdvancedCombos) {
        const QComboBox *combo = ui.*row.combo;
        // A list without items or without a selection has index -1; the field then keeps the
        // record's value instead of taking -1.
        if (combo->count() > 0 && combo->currentIndex() >= 0)
            row.field.write(record, combo->currentIndex());
    }
    for (const CheckRow &row : kAdvancedChecks)
        row.field.write(record, (ui.*row.box)->isChecked() ? 1 : 0);
    // Follows the loop above because it copies the nArrayPrintMode that loop has just written;
    // placed earlier, it would copy the record's old value.
    record.stUiConfig.nArrayPrintShowMode = record.stCommonConfig.nArrayPrintMode;
    record.stCommonConfig.stCorrectPrintConfig.nDbDirMicorAdj = ui.spinBox->value();

    // Starts from the record's value, unlike the lamp directions, so only bits 0 to 3 are
    // replaced. From 0x12, with just checkBox_19 and groupBox_21 ticked, bits 0 and 2 are set, bit
    // 1 is cleared and bit 4 survives: 0x15. The work is done unsigned, as withBit expects, and
    // cast back at the end.
    uint32_t prnType = static_cast<uint32_t>(record.stTestCfgPrnPara.nPrnType);
    prnType = withBit(prnType, kInkOutBit, ui.groupBox_21->isChecked());
    for (const CheckRow &row : kPrnTypeBits)
        prnType = withBit(prnType, row.bit, (ui.*row.box)->isChecked());
    uint32_t channels = static_cast<uint32_t>(record.stTestCfgPrnPara.nInkChlEn);
    for (int bit = 0; bit < 8; ++bit)
        channels = withBit(channels, bit, (ui.*kChannelBoxes[bit])->isChecked());
    record.stTestCfgPrnPara.nPrnType = static_cast<int32_t>(prnType);
    record.stTestCfgPrnPara.nInkChlEn = static_cast<int32_t>(channels);
}

void EngineerRecordPages::loadMoveDistances(Form &ui, const EngineerConfigIni &ini)
{
    if (!ini.exists()) {
        ui.lineEdit_46->setText(QStringLiteral("0"));
        return;
    }
    for (std::size_t i = 0; i < std::size(kMoveDistances); ++i)
        (ui.*kMoveDistances[i].edit)->setText(QString::number(ini.moveDistance(EngineerConfigIni::kMotors[i])));
}

std::optional<EngineerRecordPages::MoveDistances> EngineerRecordPages::collectMoveDistances(
    const Form &ui, EngineerEntries &entries)
{
    // Zeroed at the start; the array is handed out only when each entry gave a value.
    MoveDistances distances{};
    bool ok = true;
    for (std::size_t i = 0; i < std::size(kMoveDistances); ++i) {
        const auto &row = kMoveDistances[i];
        const auto v = entries.whole(ui.*row.edit, row.area, row.caption, 0, std::numeric_limits<int32_t>::max());
        // The loop doesn't stop at a bad entry, so one pass checks every distance and the operator
        // can be told of them together.
        ok = ok && v.has_value();
        // The 0 only fills the slot of a rejected entry. ok is false by then, so the caller gets
        // nullopt and never sees it.
        distances[i] = v.value_or(0);
    }
    if (!ok)
        return std::nullopt;
    return distances;
}

// Expects the order collectMoveDistances produced. MoveDistances has a length of its own, 4, so
// another motor means raising it along with kMotors and kMoveDistances.
void EngineerRecordPages::storeMoveDistances(EngineerConfigIni &ini, const MoveDistances &distances)
{
    for (std::size_t i = 0; i < distances.size(); ++i)
        ini.setMoveDistance(EngineerConfigIni::kMotors[i], distances[i]);
}
