// The strongest check of the mapping: a record with distinct values in every
// field, written to a parameter file and read back, gives the same 16048
// bytes, apart from the reserved bytes (zero after a load) and the derived
// circumference.
#include "CPrintParam.h"
#include "DefaultPrinterConfig.h"
#include "Gbk.h"
#include "ParamFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using trelvo::test::TempDir;

namespace {

// A byte range inside TL_PRINTER_CONFIG. The tables below are lists of these, so one loop can
// fill, clear or check fields scattered over many nested structs without naming each one.
struct Span
{
    const char *what;
    // Counted from the start of the whole record, not from the nested struct that holds the field.
    std::size_t offset;
    // For an array field this is the size of the whole array, so a filler has to step through it
    // element by element.
    std::size_t size;
};

// Both offsetof and sizeof take the full nested path, so an entry follows its field when the
// layout changes. No object is needed, because the operand of sizeof is not evaluated.
#define RF(member) Span{#member, offsetof(TL_PRINTER_CONFIG, member), sizeof(TL_PRINTER_CONFIG::member)}

// Fields by kind, from the record's declaration.
const Span kBools[] = {
    RF(stCommonConfig.stMarginConfig.nYMarginEn),
    RF(stCommonConfig.stMarginConfig.nAStationEn),
    RF(stCommonConfig.stEclosionConfig.bPasssEclosionEn),
    RF(stCommonConfig.stEclosionConfig.bBetweenHeadEclosion),
    RF(stCommonConfig.stEclosionConfig.bFirstPassEclosionIndent),
    RF(stCommonConfig.stEclosionConfig.bEclosionBold),
    RF(stCommonConfig.stFlashConfig.bFlashEn),
    RF(stCommonConfig.stCutInkConfig.bEn),
    RF(stBoardConfig.bHeadCarOrigin),
    RF(stBoardConfig.stStrokeInfo.bMaxTripYIsEnded),
    RF(stFunctionConfig.bCheckPaper),
    RF(stFunctionConfig.bTaskListDeleteAfterPrint),
    RF(stFunctionConfig.bIsAutoPaper),
    RF(stFunctionConfig.stHeightMeasure.bMeasureHeightXEn),
    RF(stFunctionConfig.stHeightMeasure.bMeasureHeightYEn),
    RF(stFunctionConfig.stHeightMeasure.bMeasureHeightZEn),
    RF(stFunctionConfig.stUvConfig.bEn),
    RF(stActionConfig.bIsXResetMultiCopy),
    RF(stActionConfig.bIsYMoveDistanceCancelPrint),
    RF(stActionConfig.bIsYPrintEndPrint),
    RF(stCleanPara.bBeforePrintFlashEn),
    RF(stCleanPara.stProtectHeadConfig.bAutoProtectHead)
};

// The tables go by declared type, not by name prefix: nHeadLinesYOffset is a float and belongs
// here. A field put in the wrong table would be filled with elements of the wrong width.
// Floating-point fields need a table at all because raw random bytes can form a NaN or an
// infinity.
const Span kFloats[] = {
    RF(stCommonConfig.stSpecailPrintConfig.fTwoCarRasterGear),
    RF(stHeadConfig.fWaveVoltage),
    RF(stHeadConfig.nHeadLinesYOffset),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fWaveMaxSpeed),
    RF(stFunctionConfig.stHeightMeasure.fMeasureHeightXPos),
    RF(stFunctionConfig.stHeightMeasure.fMeasureHeightYPos),
    RF(stFunctionConfig.stHeightMeasure.fMeasureHeightZPos),
    RF(stFunctionConfig.stHeightMeasure.fMeasureHeightZMove),
    RF(stFunctionConfig.stHeightMeasure.fZMoveDistanceAfterMH),
    RF(stFunctionConfig.stUvConfig.fBeforeOpenUVDistance),
    RF(stFunctionConfig.st3dPrint.fPrintHeightPass),
    RF(stFunctionConfig.stCut.fStartPos),
    RF(stFunctionConfig.stCut.fMidPos),
    RF(stFunctionConfig.stCut.fEndPos),
    RF(stFunctionConfig.stPrintYaction.fStartPos),
    RF(stFunctionConfig.stPrintYaction.fEndPos),
    RF(stFunctionConfig.stXyMarginLocate.fXOffsetPos),
    RF(stFunctionConfig.stXyMarginLocate.fYOffsetPos),
    RF(stActionConfig.stWhiteCtrConfig.fHotTemp),
    RF(stHightCyclePrintCfg.fCircleRaster),
    RF(stHightCyclePrintCfg.fCircleXGearRepair),
    RF(stHightCyclePrintCfg.fSensorDegree),
    RF(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedGap),
    RF(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedColorOffsetPos),
    RF(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedWhiteOffsetPos),
    RF(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedOilOffsetPos),
    RF(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedRange)
};

// Many names here start with f or n, yet the fields are eight-byte doubles. Some entries are
// arrays, such as fStepPassCorrect with 3 by 12 elements, and one entry covers all of them.
const Span kDoubles[] = {
    RF(stUiConfig.dbInkCount),
    RF(stCommonConfig.stMarginConfig.fX1Margin),
    RF(stCommonConfig.stMarginConfig.fX2Margin),
    RF(stCommonConfig.stMarginConfig.fXSpaceMargin),
    RF(stCommonConfig.stMarginConfig.fXMarginOffset),
    RF(stCommonConfig.stMarginConfig.fX2MarginOffset),
    RF(stCommonConfig.stMarginConfig.fY1Margin),
    RF(stCommonConfig.stMarginConfig.fY2Margin),
    RF(stCommonConfig.stMarginConfig.fYSpaceMargin),
    RF(stCommonConfig.stMarginConfig.fYMarginOffset),
    RF(stCommonConfig.stMarginConfig.fYBackMarginOffset),
    RF(stCommonConfig.stMarginConfig.fZMargin),
    RF(stCommonConfig.stMarginConfig.fZMarginOffset),
    RF(stCommonConfig.stEclosionConfig.fEclosionPercent),
    RF(stCommonConfig.stColorBarConfig.fColorBarWidth),
    RF(stCommonConfig.stColorBarConfig.fColorBarSpace),
    RF(stCommonConfig.stCutInkConfig.fCutInkPercent),
    RF(stCommonConfig.stCorrectPrintConfig.fMaterialGear),
    RF(stCommonConfig.stCorrectPrintConfig.fStepPassCorrect),
    RF(stCommonConfig.stCorrectPrintConfig.fDbDirCorrect),
    RF(stHeadConfig.fPrintDPI),
    RF(stHeadConfig.fHeadLineDPI),
    RF(stHeadConfig.fDistancePerLine),
    RF(stBoardConfig.stRasterCfgInfo.fXRasterPrecision),
    RF(stBoardConfig.stRasterCfgInfo.fYRasterPrecision),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fGear),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fCodeGear),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fAccDistance),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fPrintSpeed),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fMoveSpeed),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fResetSpeed),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fReturnSpeed),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fTestPrnSpeed),
    RF(stMotorSpeedConfig.stXMotorSpeedConfig.fAccGear),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.fGear),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.fRasterGear),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.fAccDistance),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.fPrintSpeed),
    RF(stMotorSpeedConfig.stYMotorSpeedConfig.fMoveSpeed),
    RF(stMotorSpeedConfig.stZMotorSpeedConfig.fGear),
    RF(stMotorSpeedConfig.stZMotorSpeedConfig.fAccDistance),
    RF(stMotorSpeedConfig.stZMotorSpeedConfig.fSpeed),
    RF(stMotorSpeedConfig.stUMotorSpeedConfig.fGear),
    RF(stMotorSpeedConfig.stUMotorSpeedConfig.fAccDistance),
    RF(stMotorSpeedConfig.stUMotorSpeedConfig.fSpeed),
    RF(stFunctionConfig.stHeightMeasure.dbZMoveSpeed),
    RF(stFunctionConfig.stHeightMeasure.dbZMoveUnit),
    RF(stFunctionConfig.stUvConfig.fUVRightDistance),
    RF(stFunctionConfig.stUvConfig.fUVLeftDistance),
    RF(stFunctionConfig.stUvConfig.fIamgeAddDistance),
    RF(stFunctionConfig.stAutoPrint.dbXPrintDpi),
    RF(stActionConfig.nYMoveDistanceStartPrint),
    RF(stActionConfig.nYMoveDistanceEndPrint),
    RF(stActionConfig.nYPrintDistanceEndPrint),
    RF(stActionConfig.nUMoveDistanceEndPrint),
    RF(stCleanPara.dbProtectHeadXPos),
    RF(stCleanPara.dbFlashXPos),
    RF(stCleanPara.dbXMotoPos),
    RF(stCleanPara.dbZFlashHeight),
    RF(stCleanPara.dbZPumpHeight),
    RF(stCleanPara.dbZScrapHeight),
    RF(stCleanPara.dbZProtectHeight),
    RF(stHightCyclePrintCfg.dbCircleDiameter)
};

// Used twice: distinctRecord clears these ranges, since a load leaves them zero, and the first
// test compares them with the documented list. A reserved field left out here would keep random
// bytes and show up as mismatches in the byte comparison.
const Span kReserved[] = {
    RF(stUiConfig.reserved780),
    RF(stCommonConfig.reserved812),
    RF(stCommonConfig.stMarginConfig.reserved52),
    RF(stCommonConfig.stMarginConfig.reserved74),
    RF(stCommonConfig.stEclosionConfig.reserved1),
    RF(stCommonConfig.stEclosionConfig.reserved17),
    RF(stCommonConfig.stEclosionConfig.reserved26),
    RF(stCommonConfig.stColorBarConfig.reserved12),
    RF(stCommonConfig.stFlashConfig.reserved1),
    RF(stCommonConfig.stCutInkConfig.reserved17),
    RF(stCommonConfig.stCutInkConfig.reserved156),
    RF(stHeadConfig.reserved2),
    RF(stHeadConfig.reserved7308),
    RF(stBoardConfig.reserved1),
    RF(stBoardConfig.stMainBoardInfo.reserved12),
    RF(stBoardConfig.stHeadBoardInfo.reserved40),
    RF(stBoardConfig.stStrokeInfo.reserved5),
    RF(stBoardConfig.stMotorCfgInfo.reserved28),
    RF(stBoardConfig.stRasterCfgInfo.reserved20),
    RF(stFunctionConfig.reserved3),
    RF(stFunctionConfig.stHeightMeasure.reserved5),
    RF(stFunctionConfig.stHeightMeasure.reserved13),
    RF(stFunctionConfig.stHeightMeasure.reserved21),
    RF(stFunctionConfig.stUvConfig.reserved1),
    RF(stFunctionConfig.stUvConfig.reserved36),
    RF(stFunctionConfig.stPowerOffContinuePrint.reserved4),
    RF(stFunctionConfig.stAutoPrint.reserved540),
    RF(stFunctionConfig.stXyMarginLocate.reserved12),
    RF(stActionConfig.reserved101),
    RF(stActionConfig.reserved118),
    RF(stCleanPara.reserved20),
    RF(stCleanPara.reserved73),
    RF(stCleanPara.stProtectHeadConfig.reserved1),
    RF(stCleanPara.reserved228),
    RF(stTestCfgPrnPara.reserved172),
    RF(stHightCyclePrintCfg.reserved12)
};

// The reserved bytes as the record's documentation lists them (first, last).
const std::pair<int, int> kDocumentedReserved[] = {
    {780, 783},     {3396, 3399},   {3452, 3455},   {3474, 3479},   {3521, 3523},   {3537, 3539},
    {3546, 3547},   {3564, 3567},   {5689, 5691},   {5713, 5719},   {5852, 5855},   {6266, 6267},
    {13572, 13575}, {13577, 13579}, {13624, 13627}, {13668, 13671}, {13677, 13679}, {13724, 13727},
    {13748, 13751}, {13987, 13987}, {14013, 14015}, {14021, 14023}, {14029, 14031}, {14073, 14075},
    {14108, 14111}, {14116, 14671}, {15212, 15215}, {15284, 15287}, {15389, 15391}, {15406, 15407},
    {15476, 15479}, {15529, 15531}, {15561, 15563}, {15684, 15687}, {15892, 15895}, {15908, 15911},
};

// Overwrites the span with consecutive values from make, treating an array of any dimension as a
// flat run. For the 288 bytes of fStepPassCorrect as double that is 36 draws. T must be the
// field's real element type, as nothing here checks it.
template <typename T>
void forEach(TL_PRINTER_CONFIG &rec, const Span &span, std::mt19937 &rng, T (*make)(std::mt19937 &))
{
    // The address is computed in bytes, so the same code serves each field whatever struct it sits
    // in.
    auto *base = reinterpret_cast<unsigned char *>(&rec) + span.offset;
    // The condition tests the end of the next element, so a span that is not a multiple of
    // sizeof(T) is left with an untouched tail instead of being overrun.
    for (std::size_t at = 0; at + sizeof(T) <= span.size; at += sizeof(T)) {
        T v = make(rng);
        // Copying the bytes avoids writing through a T pointer derived from a byte address.
        std::memcpy(base + at, &v, sizeof v);
    }
}

// A bool must hold 0 or 1; reading one that holds some other random byte is undefined behaviour,
// hence the separate pass for these fields.
bool randomBool(std::mt19937 &rng) { return rng() & 1; }
// The cast to a signed type comes before the subtraction, so the numerator runs from -1000000 to
// 1000000 and the result stays within about 142857 of zero. Dividing by 7 mostly gives fractions
// with no short decimal form, so a file that wrote too few digits would change the bytes.
float randomFloat(std::mt19937 &rng) { return float(int32_t(rng() % 2000001) - 1000000) / 7.0f; }
// The subtraction is done in 64 bits, because 2 to the power 31 does not fit a 32-bit int. Results
// lie within about 715827883 of zero, and thirds again need full precision in the file.
double randomDouble(std::mt19937 &rng) { return double(int64_t(rng()) - (int64_t(1) << 31)) / 3.0 + 1e-7; }

// Builds the record in layers, each overwriting part of the one before: random bytes, typed
// values, cleared reserved ranges, then texts and range-limited numbers. The order matters, since
// an earlier pass run later would destroy the special values. The caller owns the result and must
// still call setDerived before comparing bytes.
std::unique_ptr<TL_PRINTER_CONFIG> distinctRecord()
{
    auto rec = std::make_unique<TL_PRINTER_CONFIG>();
    // The fixed seed gives the same record on each run, so a failure can be repeated. Adding a
    // table entry shifts the values drawn for the entries after it.
    std::mt19937 rng(20261214);
    auto *bytes = reinterpret_cast<unsigned char *>(rec.get());
    // This layer is what gives the plain integer fields their values, as they have no table of
    // their own.
    for (std::size_t i = 0; i < sizeof *rec; ++i)
        bytes[i] = static_cast<unsigned char>(rng());
    for (const auto &s : kBools)
        forEach<bool>(*rec, s, rng, randomBool);
    for (const auto &s : kFloats)
        forEach<float>(*rec, s, rng, randomFloat);
    for (const auto &s : kDoubles)
        forEach<double>(*rec, s, rng, randomDouble);
    for (const auto &s : kReserved)
        std::memset(bytes + s.offset, 0, s.size);

    TL_PRINTER_CONFIG &r = *rec;
    // Takes UTF-8 literals and stores them as GBK. The byte comparison later covers the whole
    // field, so what lies behind the terminator has to match after a load as well.
    auto text = [](char *field, std::size_t n, const char *utf8) {
        trelvo::text::copyToField(field, n, trelvo::text::utf8ToGbk(utf8));
    };
    // Quotes, angle brackets and the ampersand have a meaning in XML, so this name checks that
    // they are escaped and restored. The Chinese characters check the encoding.
    text(r.stUiConfig.szName, sizeof r.stUiConfig.szName, "机器A-config \"1\" <&>");
    text(r.stUiConfig.szLanguageID, sizeof r.stUiConfig.szLanguageID, "en");
    // The last number runs from 2 to 33, so each of the 32 slots differs and a swapped or repeated
    // slot is noticed.
    for (int i = 0; i < 32; ++i)
        text(r.stBoardBaseCfg.BoardIp[i], 20, ("192.168.0." + std::to_string(i + 2)).c_str());
    text(r.stCommonConfig.sImagePreviewPath, 260, "D:\\Preview\\图片\\Out");
    text(r.stCommonConfig.sWaveCfgPathName, 260, "wave\\set1\\head1.bat");
    text(r.stCommonConfig.sCleanCfgPathName, 260, "action\\clean\\clean1.xml");
    text(r.stBoardConfig.stHeadBoardInfo.szNozzleModle, 32, "XP600-喷头");
    text(r.stFunctionConfig.stAutoPrint.cImageFilePath, 260, "E:\\Hot\\任务.prn");
    // Ends in a backslash, which must not be dropped on the way.
    text(r.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, 260, "E:\\Rip\\");

    // Values the readers would correct are kept inside their ranges.
    TL_SPECAIL_PRINT_CONFIG &sp = r.stCommonConfig.stSpecailPrintConfig;
    // Three different values, so that mixing up these neighbouring settings would be seen.
    sp.nMultyWhiteInk = 3;
    sp.nMultyOil = 4;
    sp.nMultySpot = 5;
    TL_CORRECT_PRINT_CONFIG &cp = r.stCommonConfig.stCorrectPrintConfig;
    // Negative, to show that the sign is kept.
    cp.nDbDirMicorAdj = -3;
    // Rows start at 90.5, 96.5 and 102.5 and each spans 2.75, so the 36 values never repeat and a
    // transposed index is caught.
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 12; ++k)
            cp.fStepPassCorrect[m][k] = 90.5 + m * 6 + k * 0.25;
    // The selected index, entry 1 of the material gears and the Y motor's fGear agree: both gears
    // hold 12.5. Change them together.
    cp.nMaterialSel = 1;
    cp.fMaterialGear[1] = 12.5;
    r.stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 12.5;
    TL_HEAD_CONFIG &h = r.stHeadConfig;
    h.nHeadsItemOpen[0] = 1;
    // Just a zero is replaced; another random value stays as drawn.
    if (h.nHeadsPerDriveBoard == 0)
        h.nHeadsPerDriveBoard = 7;
    if (h.nBoardsPerSend == 0)
        h.nBoardsPerSend = 9;
    TL_X_MOTOR_SPEED_CONFIG &x = r.stMotorSpeedConfig.stXMotorSpeedConfig;
    x.fTestPrnSpeed = 250.125;
    x.nAccMode = 1;
    x.fAccGear = 1.75;
    r.stMotorSpeedConfig.stYMotorSpeedConfig.fRasterGear = 0.75;
    r.stFunctionConfig.stAutoPrint.dbXPrintDpi = 720.5;
    TL_CLEAN_PARA &c = r.stCleanPara;
    c.nPumpWateInkSpace = 150;
    c.nPumpWastInkTimeFlash = 900;
    c.stPrintCleanConfig.nTimeMode = 0;
    c.stPrintCleanConfig.nSpaceTime = 450;
    c.stPrintCleanConfig.nFlashTime = 55;
    c.stStandbyCleanConfig.nSpaceTime = 7200;
    c.stStandbyCleanConfig.nFlashTime = 6;
    TL_HIGHT_CYCLE_PRINT_CFG &hc = r.stHightCyclePrintCfg;
    // This resolution and the diameter below feed setDerived, so changing either one changes the
    // expected circumference.
    hc.fCircleRaster = 600.5f;
    hc.fCircleXGearRepair = 1.1f;
    hc.dbCircleDiameter = 81.25;
    hc.nCircleHeadLines = 4;
    hc.nCircleRstSpeed = 2500;
    TL_HIGHT_CYCLE_UV_CFG &uv = hc.stHightCycleUvCfg;
    uv.nUvPower = 77;
    uv.nUvLedNum = 3;
    // Each on-time is kept below its period: 6 of 12 here and 7 of 14 for the oil lamp.
    uv.nWhiteUvPeriod = 12;
    uv.nWhiteUvOnTime = 6;
    uv.nOilUvPeriod = 14;
    uv.nOilUvOnTime = 7;
    uv.fUvLedGap = 4.5f;
    uv.fUvLedRange = 321.25f;
    return rec;
}

// The circumference is derived from the diameter and the resolution.
void setDerived(TL_PRINTER_CONFIG &r)
{
    // Overwrites the random nCircumference with the value a load is expected to compute. With
    // diameter 81.25 and raster 600.5 the product is about -6034.66, so t is -6034; (8 + 6034) /
    // 16 gives 377, and the result is 6032.
    TL_HIGHT_CYCLE_PRINT_CFG &hc = r.stHightCyclePrintCfg;
    // The factor is negative, so t is negative for a positive diameter. The cast drops the
    // fraction towards zero.
    int32_t t = int32_t(hc.dbCircleDiameter * -3.14159265 / 25.4 * double(hc.fCircleRaster));
    // Subtracting the negative t adds its size to 8, half a step, so the integer division rounds
    // to the nearest multiple of 16.
    hc.nCircumference = (8 - t) / 16 * 16;
}

} // namespace

// Ties the struct layout to the documented offsets: a field that grows or moves shifts the
// reserved ranges behind it and fails here.
TEST(PrintParamRoundTrip, ReservedBytesAreTheDocumentedOnes)
{
    std::vector<std::pair<int, int>> declared;
    // Both ends are inclusive, hence the minus one: four bytes at offset 780 become the pair 780,
    // 783.
    for (const auto &s : kReserved)
        declared.emplace_back(int(s.offset), int(s.offset + s.size - 1));
    // Lets kReserved stay in any order, but kDocumentedReserved must itself be kept ascending.
    std::sort(declared.begin(), declared.end());
    const std::vector<std::pair<int, int>> documented(std::begin(kDocumentedReserved), std::end(kDocumentedReserved));
    EXPECT_EQ(declared, documented);
}

TEST(PrintParamRoundTrip, EveryFieldSurvivesSaveAndLoad)
{
    TempDir dir;
    auto rec = distinctRecord();
    // Needed before the save, since the comparison below includes nCircumference.
    setDerived(*rec);
    CPrintParam mapping;
    const std::string path = dir.file("all.xml");
    ASSERT_TRUE(mapping.saveConfigFile(path.c_str(), *rec));

    auto back = std::make_unique<TL_PRINTER_CONFIG>();
    // A byte the loader never writes keeps this pattern and is reported as 90, where a zeroed
    // buffer could hide it.
    std::memset(back.get(), 0x5A, sizeof *back);
    ASSERT_TRUE(mapping.loadConfigFile(path.c_str(), *back));

    const auto *a = reinterpret_cast<const unsigned char *>(rec.get());
    const auto *b = reinterpret_cast<const unsigned char *>(back.get());
    int reported = 0;
    // Stops after 20 differences, so one shifted field does not flood the output.
    for (std::size_t i = 0; i < sizeof *rec && reported < 20; ++i) {
        if (a[i] != b[i]) {
            ADD_FAILURE() << "byte " << i << " wrote " << int(a[i]) << " read " << int(b[i]);
            ++reported;
        }
    }

    // Saved again, the loaded record gives the same file.
    const std::string again = dir.file("again.xml");
    // Compares the file text too, which the record comparison cannot judge.
    ASSERT_TRUE(mapping.saveConfigFile(again.c_str(), *back));
    EXPECT_EQ(trelvo::test::readFile(path), trelvo::test::readFile(again));
}

// Leaves the loading of a record out: the tree goes to disk and back and is compared as a tree. If
// this fails, look at SaveParamFile and OpenParamFile first. No setDerived is needed, as no record
// is read back.
TEST(PrintParamRoundTrip, WrittenTreeReadsBackIntoTheSameTree)
{
    TempDir dir;
    auto rec = distinctRecord();
    CPrintParam mapping;
    ParamGroup tree = mapping.printerTree(*rec);
    const std::string path = dir.file("tree.xml");
    ASSERT_TRUE(SaveParamFile(path.c_str(), tree));
    ParamGroup back;
    ASSERT_TRUE(OpenParamFile(path.c_str(), back));
    EXPECT_TRUE(back == tree);
}

TEST(PrintParamRoundTrip, DefaultRecordIsStable)
{
    // What the built-in default file holds loads back into the same record.
    TempDir dir;
    TL_PRINTER_CONFIG def = CPrintParam::defaultRecord();
    CPrintParam mapping;
    const std::string path = dir.file("default.xml");
    ASSERT_TRUE(mapping.saveConfigFile(path.c_str(), def));
    auto back = std::make_unique<TL_PRINTER_CONFIG>();
    ASSERT_TRUE(mapping.loadConfigFile(path.c_str(), *back));
    // Covers reserved and derived bytes too, so the default record must already hold them as a
    // load produces them.
    EXPECT_EQ(std::memcmp(&def, back.get(), sizeof def), 0);
    // Fixed expectations, because the comparison above would also pass if both records held the
    // same wrong values.
    EXPECT_STREQ(def.stCommonConfig.sWaveCfgPathName, "wave");
    EXPECT_EQ(def.stHeadConfig.nHeadsItemOpen[7], 1);
    EXPECT_EQ(def.stHightCyclePrintCfg.nCircleRstSpeed, 2000);
    EXPECT_EQ(def.stCleanPara.nPumpWastInkTimeFlash, 500u);
}

TEST(PrintParamRoundTrip, FactoryConfigurationIsAFixedPointOfTheMapping)
{
    // The built-in default file is written from it; read back it must give
    // the same record, or the program and a fresh board would disagree.
    TempDir dir;
    // make_unique zeroes the record, so bytes that fill does not set are zero rather than random.
    auto def = std::make_unique<TL_PRINTER_CONFIG>();
    DefaultPrinterConfig::fill(*def);
    CPrintParam mapping;
    const std::string path = dir.file("trelvo_default.xml");
    ASSERT_TRUE(mapping.saveConfigFile(path.c_str(), *def));
    auto back = std::make_unique<TL_PRINTER_CONFIG>();
    ASSERT_TRUE(mapping.loadConfigFile(path.c_str(), *back));
    EXPECT_EQ(std::memcmp(def.get(), back.get(), sizeof *def), 0);
    // These checks read the loaded copy, so the values have been through the file.
    EXPECT_STREQ(back->stUiConfig.szName, "trelvo_default.xml");
    EXPECT_STREQ(back->stUiConfig.szLanguageID, "cn");
    EXPECT_EQ(back->stBoardBaseCfg.nBoardCnt, 1u);
    EXPECT_STREQ(back->stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    EXPECT_EQ(back->stHeadConfig.nHeadCount, 4);
    // Entries 3 and 4 are the two sides of the limit set by a head count of 4: the last open head
    // and the first closed one.
    EXPECT_EQ(back->stHeadConfig.nHeadsItemOpen[3], 1);
    EXPECT_EQ(back->stHeadConfig.nHeadsItemOpen[4], 0);
}
