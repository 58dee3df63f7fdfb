/*
 * Breaks the printer configuration record TL_PRINTER_CONFIG into separately editable fields, and
 * turns a byte offset in it into a readable name and value. A table built at compile time lists
 * the record's members with offset, size, element width and kind, and a static assertion checks
 * that they cover the record without a gap. The field list for EditMerge comes from walking that
 * table element by element, with a few bit masks split further into single bits. Name and value
 * lookups go the other way: from an offset to its member, then to the element inside it. The
 * tables are constant and the field list is built once, on first use, so the calls need no
 * particular order.
 */
#include "ConfigRecordFields.h"

#include "QtGbk.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace {

// Tells valueText which type to read an element's bytes as. The kind does not carry the size:
// Unsigned covers several integer widths, and the member's width picks among them. Signed is read
// as 32 bits.
enum class MemberKind { Text, Double, Float, Signed, Unsigned };

// One member of the record: the element width is the unit of an edit (a
// text array's unit is one whole string).
struct RecordMember
{
    // Group and field joined by a dot, as in "stUiConfig.szName". It points at a string literal,
    // so it stays valid as long as the program runs.
    const char *name;
    // Counted in bytes from the start of the whole record, not from the start of the group, so it
    // can be compared directly with the offsets that callers pass in.
    std::size_t offset;
    // Bytes of the whole member, an array with its elements included. Size divided by width gives
    // the number of elements.
    std::size_t size;
    // Bytes of one element, never zero and a divisor of size. Loops step by it and offsets are
    // divided by it, so the static assertion below checks both conditions.
    std::size_t width;
    std::size_t rowLength;   // elements per row of a two-dimensional array, else 0
    MemberKind kind;
};

// Derives a table entry from the member's declared type M, so a change of type or array length in
// the record carries over to width, row length and kind by itself. An int32_t[8] gives size 32,
// width 4 and row length 0; an int32_t[4][8] gives size 128, width 4 and row length 8.
template <class M>
constexpr RecordMember recordMember(const char *name, std::size_t offset)
{
    using E = std::remove_all_extents_t<M>;
    // Plain char alone counts as text. uint8_t and int8_t are distinct types from char in C++, so
    // byte-sized numbers are not taken for strings.
    constexpr bool text = std::is_same_v<E, char>;
    // Matters for text alone: a two-dimensional char array is a list of strings, one to a row,
    // while a one-dimensional one is a single string and counts as one row.
    constexpr std::size_t rows = std::rank_v<M> == 2 ? std::extent_v<M, 0> : 1;
    // A char[4][16] has 64 bytes in 4 rows, so its width is 16 and each string is one element. A
    // char[64] has width 64, and numbers take the size of their innermost element type.
    constexpr std::size_t width = text ? sizeof(M) / rows : sizeof(E);
    // Left at 0 for text, because the second dimension there is the string's length and not an
    // index. An array of strings is therefore named with one index, a table of numbers with two.
    constexpr std::size_t rowLength = !text && std::rank_v<M> == 2 ? std::extent_v<M, 1> : 0;
    // The floating-point types are tested before signedness, because std::is_signed_v is true for
    // float and double as well and would class them as Signed. bool is not signed and ends up as
    // Unsigned.
    constexpr MemberKind kind = text                        ? MemberKind::Text
                                : std::is_same_v<E, double> ? MemberKind::Double
                                : std::is_same_v<E, float>  ? MemberKind::Float
                                : std::is_signed_v<E>       ? MemberKind::Signed
                                                            : MemberKind::Unsigned;
    // The order must match the declaration of RecordMember: offset, size, width and row length
    // share one type, so two of them swapped would still compile.
    return {name, offset, sizeof(M), width, rowLength, kind};
}

#define CFG_MEMBER(group, field)                                                                                \
    recordMember<std::remove_reference_t<decltype(std::declval<TL_PRINTER_CONFIG &>().group.field)>>(              \
        #group "." #field, offsetof(TL_PRINTER_CONFIG, group.field))

// Entries stand in the order of the record's layout, and the reserved members are listed too,
// since leaving one out would open a gap and stop the build. A member added to TL_PRINTER_CONFIG
// needs its entry here at the matching place. The names are also the text that name() returns, so
// renaming a member changes what is shown.
constexpr RecordMember kMembers[] = {
    // stUiConfig
    CFG_MEMBER(stUiConfig, szName), CFG_MEMBER(stUiConfig, szLanguageID), CFG_MEMBER(stUiConfig, nXMarginShowMode),
    CFG_MEMBER(stUiConfig, nYMarginShowMode), CFG_MEMBER(stUiConfig, nZMarginShowMode),
    CFG_MEMBER(stUiConfig, nWhiteInkShowMode), CFG_MEMBER(stUiConfig, nInkCheckShowMode),
    CFG_MEMBER(stUiConfig, nArrayPrintShowMode), CFG_MEMBER(stUiConfig, nZMotorMode),
    CFG_MEMBER(stUiConfig, nMeasureHeight), CFG_MEMBER(stUiConfig, nStoreBoardShow),
    CFG_MEMBER(stUiConfig, nJetFlashEn), CFG_MEMBER(stUiConfig, nAutoRedHeightShowMode),
    CFG_MEMBER(stUiConfig, nQrCodeShowMode), CFG_MEMBER(stUiConfig, nCyclePrintShowMode),
    CFG_MEMBER(stUiConfig, nMtRipShowMode), CFG_MEMBER(stUiConfig, nMtRipPrintMode),
    CFG_MEMBER(stUiConfig, nThumbShowMode), CFG_MEMBER(stUiConfig, nHotKeyMode), CFG_MEMBER(stUiConfig, nColorShowPrn),
    CFG_MEMBER(stUiConfig, nInkCheckColor), CFG_MEMBER(stUiConfig, dbInkCount), CFG_MEMBER(stUiConfig, nInkCountColor),
    CFG_MEMBER(stUiConfig, nHeadParamShowMode), CFG_MEMBER(stUiConfig, nCutShowMode),
    CFG_MEMBER(stUiConfig, nMarginLocateShowMode), CFG_MEMBER(stUiConfig, nPrnDivideShowMode),
    CFG_MEMBER(stUiConfig, reserved780),
    // stBoardBaseCfg
    CFG_MEMBER(stBoardBaseCfg, nBoardCnt), CFG_MEMBER(stBoardBaseCfg, nMainBoardItem),
    CFG_MEMBER(stBoardBaseCfg, nBoardItem), CFG_MEMBER(stBoardBaseCfg, nBoardHeadItem),
    CFG_MEMBER(stBoardBaseCfg, BoardIp),
    // stCommonConfig
    CFG_MEMBER(stCommonConfig, nPrintMode), CFG_MEMBER(stCommonConfig, sImagePreviewPath),
    CFG_MEMBER(stCommonConfig, sWaveCfgPathName), CFG_MEMBER(stCommonConfig, sCleanCfgPathName),
    CFG_MEMBER(stCommonConfig, nXPrintSpeedMode), CFG_MEMBER(stCommonConfig, nYPrintSpeedMode),
    CFG_MEMBER(stCommonConfig, nXPrintDirMode), CFG_MEMBER(stCommonConfig, nArrayPrintMode),
    CFG_MEMBER(stCommonConfig, nSpacePrintMode), CFG_MEMBER(stCommonConfig, nReadFileMode),
    CFG_MEMBER(stCommonConfig, nOnePassMode), CFG_MEMBER(stCommonConfig, reserved812),
    CFG_MEMBER(stCommonConfig, stMarginConfig.nPrintStation), CFG_MEMBER(stCommonConfig, stMarginConfig.nXMarginMode),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fX1Margin), CFG_MEMBER(stCommonConfig, stMarginConfig.fX2Margin),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fXSpaceMargin),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fXMarginOffset),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fX2MarginOffset),
    CFG_MEMBER(stCommonConfig, stMarginConfig.nYMarginMode), CFG_MEMBER(stCommonConfig, stMarginConfig.reserved52),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fY1Margin), CFG_MEMBER(stCommonConfig, stMarginConfig.fY2Margin),
    CFG_MEMBER(stCommonConfig, stMarginConfig.nYMarginEn), CFG_MEMBER(stCommonConfig, stMarginConfig.nAStationEn),
    CFG_MEMBER(stCommonConfig, stMarginConfig.reserved74), CFG_MEMBER(stCommonConfig, stMarginConfig.fYSpaceMargin),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fYMarginOffset),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fYBackMarginOffset), CFG_MEMBER(stCommonConfig, stMarginConfig.fZMargin),
    CFG_MEMBER(stCommonConfig, stMarginConfig.fZMarginOffset),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.bPasssEclosionEn),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.reserved1), CFG_MEMBER(stCommonConfig, stEclosionConfig.nEclosionMode),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.fEclosionPercent),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.bBetweenHeadEclosion),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.reserved17),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.nBetweenHeadEclosionRange),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.bFirstPassEclosionIndent),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.bEclosionBold),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.reserved26),
    CFG_MEMBER(stCommonConfig, stEclosionConfig.nVerageEclosionWidth),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.nColorBarMode),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.nColorBarDeep),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.nColorBarLengthEn),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.reserved12),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.fColorBarWidth),
    CFG_MEMBER(stCommonConfig, stColorBarConfig.fColorBarSpace),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nSpecialPrintMode),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nColorOrderMultPrint),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nPrintColorOrder),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nSectionWidth),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nSectionCnt),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nMultyWhiteInk),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nMultyOil),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nMultySpot),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nIsAccPrintEn),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nInkAdd),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nInkIndent),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.n7610Mode),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nTwoCar),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.fTwoCarRasterGear),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nStartPosPerHead),
    CFG_MEMBER(stCommonConfig, stSpecailPrintConfig.nEndPosPerHead),
    CFG_MEMBER(stCommonConfig, stFlashConfig.bFlashEn), CFG_MEMBER(stCommonConfig, stFlashConfig.reserved1),
    CFG_MEMBER(stCommonConfig, stFlashConfig.nStandbyFreq), CFG_MEMBER(stCommonConfig, stCutInkConfig.nChlIsOpen),
    CFG_MEMBER(stCommonConfig, stCutInkConfig.bEn), CFG_MEMBER(stCommonConfig, stCutInkConfig.reserved17),
    CFG_MEMBER(stCommonConfig, stCutInkConfig.fCutInkPercent), CFG_MEMBER(stCommonConfig, stCutInkConfig.nAutoCutMode),
    CFG_MEMBER(stCommonConfig, stCutInkConfig.reserved156),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nMaterialSel),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nStepPassMicorCorrect),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nDbDirMicorCorrect),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nDbDirMicorAdj),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.fMaterialGear),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nDuplesMicorAdjustReal),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.nDuplesHorMicorAdjustReal),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.fStepPassCorrect),
    CFG_MEMBER(stCommonConfig, stCorrectPrintConfig.fDbDirCorrect),
    // stHeadConfig
    CFG_MEMBER(stHeadConfig, nHeadType), CFG_MEMBER(stHeadConfig, reserved2), CFG_MEMBER(stHeadConfig, nWaveSel),
    CFG_MEMBER(stHeadConfig, fWaveVoltage), CFG_MEMBER(stHeadConfig, fPrintDPI),
    CFG_MEMBER(stHeadConfig, fHeadLineDPI), CFG_MEMBER(stHeadConfig, nBitPerNozzle),
    CFG_MEMBER(stHeadConfig, nHeadsVerGroup), CFG_MEMBER(stHeadConfig, nNozzolePerLine),
    CFG_MEMBER(stHeadConfig, nPixsHeightPerHead), CFG_MEMBER(stHeadConfig, nLinePerHead),
    CFG_MEMBER(stHeadConfig, nDevideLinePerHead), CFG_MEMBER(stHeadConfig, nHeadsPerDriveBoard),
    CFG_MEMBER(stHeadConfig, nBoardsPerSend), CFG_MEMBER(stHeadConfig, fDistancePerLine),
    CFG_MEMBER(stHeadConfig, nHeadCount), CFG_MEMBER(stHeadConfig, nColorCount),
    CFG_MEMBER(stHeadConfig, nHeadLinkMode), CFG_MEMBER(stHeadConfig, nHeadAVolt),
    CFG_MEMBER(stHeadConfig, nHeadBVolt), CFG_MEMBER(stHeadConfig, nHeadTemperature),
    CFG_MEMBER(stHeadConfig, nHeadInstallDir), CFG_MEMBER(stHeadConfig, nColorPerHeadLine),
    CFG_MEMBER(stHeadConfig, nHeadsItem), CFG_MEMBER(stHeadConfig, nHeadLinesVerGroup),
    CFG_MEMBER(stHeadConfig, nHeadsItemOpen), CFG_MEMBER(stHeadConfig, nBoardWaveSel),
    CFG_MEMBER(stHeadConfig, nHeadsXLPos), CFG_MEMBER(stHeadConfig, nHeadsXLPos1),
    CFG_MEMBER(stHeadConfig, nHeadsXLPos2), CFG_MEMBER(stHeadConfig, nHeadsXRPos),
    CFG_MEMBER(stHeadConfig, nHeadsXRPos1), CFG_MEMBER(stHeadConfig, nHeadsXRPos2),
    CFG_MEMBER(stHeadConfig, nHeadsYPos), CFG_MEMBER(stHeadConfig, nHeadsYPos1), CFG_MEMBER(stHeadConfig, nHeadsYPos2),
    CFG_MEMBER(stHeadConfig, nHeadLinesXLOffset), CFG_MEMBER(stHeadConfig, nHeadLinesXROffset),
    CFG_MEMBER(stHeadConfig, nHeadLinesYOffset), CFG_MEMBER(stHeadConfig, reserved7308),
    // stBoardConfig
    CFG_MEMBER(stBoardConfig, bHeadCarOrigin), CFG_MEMBER(stBoardConfig, reserved1),
    CFG_MEMBER(stBoardConfig, nBoardMemory), CFG_MEMBER(stBoardConfig, nSoftMemory),
    CFG_MEMBER(stBoardConfig, nBoardTxImageMode), CFG_MEMBER(stBoardConfig, nBoardSupportHeadType),
    CFG_MEMBER(stBoardConfig, nBoardSupportHeadCnt), CFG_MEMBER(stBoardConfig, nBoardFibreCnt),
    CFG_MEMBER(stBoardConfig, nHeadDataSpecialDeal), CFG_MEMBER(stBoardConfig, nBoardOption),
    CFG_MEMBER(stBoardConfig, stMainBoardInfo.nId), CFG_MEMBER(stBoardConfig, stMainBoardInfo.nVer),
    CFG_MEMBER(stBoardConfig, stMainBoardInfo.nType), CFG_MEMBER(stBoardConfig, stMainBoardInfo.reserved12),
    CFG_MEMBER(stBoardConfig, stHeadBoardInfo.nId), CFG_MEMBER(stBoardConfig, stHeadBoardInfo.nVer),
    CFG_MEMBER(stBoardConfig, stHeadBoardInfo.szNozzleModle), CFG_MEMBER(stBoardConfig, stHeadBoardInfo.reserved40),
    CFG_MEMBER(stBoardConfig, stStrokeInfo.nMaxTripX), CFG_MEMBER(stBoardConfig, stStrokeInfo.bMaxTripYIsEnded),
    CFG_MEMBER(stBoardConfig, stStrokeInfo.reserved5), CFG_MEMBER(stBoardConfig, stStrokeInfo.nMaxTripY),
    CFG_MEMBER(stBoardConfig, stStrokeInfo.nMaxTripZ), CFG_MEMBER(stBoardConfig, stStrokeInfo.nMaxTripInkstack),
    CFG_MEMBER(stBoardConfig, stStrokeInfo.nMaxTripScrapink), CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nXMotorMode),
    CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nYMotorMode), CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nZMotorMode),
    CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nICMotorMode), CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nSIMotorMode),
    CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nIcMotoCheckHeight),
    CFG_MEMBER(stBoardConfig, stMotorCfgInfo.nZMotoCheckHeight), CFG_MEMBER(stBoardConfig, stMotorCfgInfo.reserved28),
    CFG_MEMBER(stBoardConfig, stRasterCfgInfo.nXRasterPos), CFG_MEMBER(stBoardConfig, stRasterCfgInfo.nXPrintContinue),
    CFG_MEMBER(stBoardConfig, stRasterCfgInfo.fXRasterPrecision),
    CFG_MEMBER(stBoardConfig, stRasterCfgInfo.nYRasterPos), CFG_MEMBER(stBoardConfig, stRasterCfgInfo.reserved20),
    CFG_MEMBER(stBoardConfig, stRasterCfgInfo.fYRasterPrecision),
    // stMotorSpeedConfig
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fGear),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fCodeGear),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fPrintSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fMoveSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fResetSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fReturnSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fTestPrnSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fWaveMaxSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.nAccMode),
    CFG_MEMBER(stMotorSpeedConfig, stXMotorSpeedConfig.fAccGear),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.fGear),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.fRasterGear),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.f2Gear),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.fAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.fPrintSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stYMotorSpeedConfig.fMoveSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stZMotorSpeedConfig.fGear),
    CFG_MEMBER(stMotorSpeedConfig, stZMotorSpeedConfig.fAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stZMotorSpeedConfig.fSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stUMotorSpeedConfig.fGear),
    CFG_MEMBER(stMotorSpeedConfig, stUMotorSpeedConfig.fAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stUMotorSpeedConfig.fSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stIcMotorSpeedConfig.nAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stIcMotorSpeedConfig.nSpeed),
    CFG_MEMBER(stMotorSpeedConfig, stSiMotorSpeedConfig.nAccDistance),
    CFG_MEMBER(stMotorSpeedConfig, stSiMotorSpeedConfig.nSpeed),
    // stFunctionConfig
    CFG_MEMBER(stFunctionConfig, bCheckPaper), CFG_MEMBER(stFunctionConfig, bTaskListDeleteAfterPrint),
    CFG_MEMBER(stFunctionConfig, bIsAutoPaper), CFG_MEMBER(stFunctionConfig, reserved3),
    CFG_MEMBER(stFunctionConfig, nYPassMoveMode), CFG_MEMBER(stFunctionConfig, nYLocationMode),
    CFG_MEMBER(stFunctionConfig, nYPassResidualMode), CFG_MEMBER(stFunctionConfig, nXPrintStartMoveMode),
    CFG_MEMBER(stFunctionConfig, nPrintEnoughTrigError),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.nMeasureHeightMode),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.bMeasureHeightXEn),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.reserved5),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.fMeasureHeightXPos),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.bMeasureHeightYEn),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.reserved13),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.fMeasureHeightYPos),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.bMeasureHeightZEn),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.reserved21),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.fMeasureHeightZPos),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.fMeasureHeightZMove),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.bAdjHeightPrintEn),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.nMeasureHeightPort),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.dbZMoveSpeed),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.dbZMoveUnit),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.nMeasurePort),
    CFG_MEMBER(stFunctionConfig, stHeightMeasure.fZMoveDistanceAfterMH), CFG_MEMBER(stFunctionConfig, stUvConfig.bEn),
    CFG_MEMBER(stFunctionConfig, stUvConfig.reserved1), CFG_MEMBER(stFunctionConfig, stUvConfig.nDirectionUVEn),
    CFG_MEMBER(stFunctionConfig, stUvConfig.fUVRightDistance),
    CFG_MEMBER(stFunctionConfig, stUvConfig.fUVLeftDistance),
    CFG_MEMBER(stFunctionConfig, stUvConfig.fIamgeAddDistance),
    CFG_MEMBER(stFunctionConfig, stUvConfig.fBeforeOpenUVDistance),
    CFG_MEMBER(stFunctionConfig, stUvConfig.reserved36),
    CFG_MEMBER(stFunctionConfig, stPowerOffContinuePrint.nContinuePrintMode),
    CFG_MEMBER(stFunctionConfig, stPowerOffContinuePrint.reserved4),
    CFG_MEMBER(stFunctionConfig, stAutoPrint.nAutoPrintMode),
    CFG_MEMBER(stFunctionConfig, stAutoPrint.nAutoPreViewMode), CFG_MEMBER(stFunctionConfig, stAutoPrint.dbXPrintDpi),
    CFG_MEMBER(stFunctionConfig, stAutoPrint.cImageFilePath), CFG_MEMBER(stFunctionConfig, stAutoPrint.nAutoRipMode),
    CFG_MEMBER(stFunctionConfig, stAutoPrint.cAutoRipInFilePath),
    CFG_MEMBER(stFunctionConfig, stAutoPrint.reserved540), CFG_MEMBER(stFunctionConfig, st3dPrint.nPrintMode),
    CFG_MEMBER(stFunctionConfig, st3dPrint.nPrintDir), CFG_MEMBER(stFunctionConfig, st3dPrint.fPrintHeightPass),
    CFG_MEMBER(stFunctionConfig, stCut.nMode), CFG_MEMBER(stFunctionConfig, stCut.nPort),
    CFG_MEMBER(stFunctionConfig, stCut.nSpeedMode), CFG_MEMBER(stFunctionConfig, stCut.fStartPos),
    CFG_MEMBER(stFunctionConfig, stCut.fMidPos), CFG_MEMBER(stFunctionConfig, stCut.fEndPos),
    CFG_MEMBER(stFunctionConfig, stPrintYaction.nMode), CFG_MEMBER(stFunctionConfig, stPrintYaction.nPort),
    CFG_MEMBER(stFunctionConfig, stPrintYaction.nSpeedMode), CFG_MEMBER(stFunctionConfig, stPrintYaction.fStartPos),
    CFG_MEMBER(stFunctionConfig, stPrintYaction.fEndPos), CFG_MEMBER(stFunctionConfig, stXyMarginLocate.nMode),
    CFG_MEMBER(stFunctionConfig, stXyMarginLocate.fXOffsetPos),
    CFG_MEMBER(stFunctionConfig, stXyMarginLocate.fYOffsetPos),
    CFG_MEMBER(stFunctionConfig, stXyMarginLocate.reserved12),
    // stActionConfig
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkMixPort),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkMixTime),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkMixSpace),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkLoopPort),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkLoopTime),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nWhiteInkLoopSpace),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nHotPort), CFG_MEMBER(stActionConfig, stWhiteCtrConfig.fHotTemp),
    CFG_MEMBER(stActionConfig, stWhiteCtrConfig.nHotVoltage), CFG_MEMBER(stActionConfig, nWaitSigInputStartPrint),
    CFG_MEMBER(stActionConfig, nWaitSigInputStartPrintB), CFG_MEMBER(stActionConfig, nHeatPrint),
    CFG_MEMBER(stActionConfig, nWaitSigInputPol), CFG_MEMBER(stActionConfig, nSigOutHoldPrinting),
    CFG_MEMBER(stActionConfig, nSigOutPrinting), CFG_MEMBER(stActionConfig, nTimeSigOutPrinting),
    CFG_MEMBER(stActionConfig, nSigOutBeforePrint), CFG_MEMBER(stActionConfig, nTimeSigOutBeforePrint),
    CFG_MEMBER(stActionConfig, nSigOutAfterPrint), CFG_MEMBER(stActionConfig, nSigOutAfterPrintB),
    CFG_MEMBER(stActionConfig, nSigOutContinuePrint), CFG_MEMBER(stActionConfig, nTimeSigOutAfterPrint),
    CFG_MEMBER(stActionConfig, nSigOutUMove), CFG_MEMBER(stActionConfig, nZDownActionPrint),
    CFG_MEMBER(stActionConfig, nSpecActionPrint), CFG_MEMBER(stActionConfig, bIsXResetMultiCopy),
    CFG_MEMBER(stActionConfig, reserved101), CFG_MEMBER(stActionConfig, nXResetModeMultiCopy),
    CFG_MEMBER(stActionConfig, nXPrintDirMultiCopy), CFG_MEMBER(stActionConfig, nSoftOpenYMove),
    CFG_MEMBER(stActionConfig, bIsYMoveDistanceCancelPrint), CFG_MEMBER(stActionConfig, bIsYPrintEndPrint),
    CFG_MEMBER(stActionConfig, reserved118), CFG_MEMBER(stActionConfig, nYMoveDistanceStartPrint),
    CFG_MEMBER(stActionConfig, nYMoveDistanceEndPrint), CFG_MEMBER(stActionConfig, nYPrintDistanceEndPrint),
    CFG_MEMBER(stActionConfig, nUMoveDistanceEndPrint), CFG_MEMBER(stActionConfig, nCheckPaperPort),
    CFG_MEMBER(stActionConfig, nPassWaitTime), CFG_MEMBER(stActionConfig, nOnepassTrigger),
    CFG_MEMBER(stActionConfig, nCleanTrigger),
    // stCleanPara
    CFG_MEMBER(stCleanPara, nOtherFlashFreq), CFG_MEMBER(stCleanPara, nOtherFlashCount),
    CFG_MEMBER(stCleanPara, nOtherFlashTime), CFG_MEMBER(stCleanPara, nOtherFlashSpace),
    CFG_MEMBER(stCleanPara, nPumpWastInkTimeFlash), CFG_MEMBER(stCleanPara, reserved20),
    CFG_MEMBER(stCleanPara, dbProtectHeadXPos), CFG_MEMBER(stCleanPara, dbFlashXPos),
    CFG_MEMBER(stCleanPara, nPumpPort), CFG_MEMBER(stCleanPara, bBeforePrintFlashEn),
    CFG_MEMBER(stCleanPara, reserved73), CFG_MEMBER(stCleanPara, stPrintCleanConfig.nDeepMode),
    CFG_MEMBER(stCleanPara, stPrintCleanConfig.nTimeMode), CFG_MEMBER(stCleanPara, stPrintCleanConfig.nSpaceTime),
    CFG_MEMBER(stCleanPara, stPrintCleanConfig.nFlashTime), CFG_MEMBER(stCleanPara, stStandbyCleanConfig.nDeepMode),
    CFG_MEMBER(stCleanPara, stStandbyCleanConfig.nSpaceTime), CFG_MEMBER(stCleanPara, stStandbyCleanConfig.nFlashTime),
    CFG_MEMBER(stCleanPara, stProtectHeadConfig.bAutoProtectHead),
    CFG_MEMBER(stCleanPara, stProtectHeadConfig.reserved1), CFG_MEMBER(stCleanPara, stProtectHeadConfig.nWaitTime),
    CFG_MEMBER(stCleanPara, nOpenSoftCleanMode), CFG_MEMBER(stCleanPara, nPumppWateInkTime),
    CFG_MEMBER(stCleanPara, nPumpWateInkSpace), CFG_MEMBER(stCleanPara, nPumpInkTime),
    CFG_MEMBER(stCleanPara, nPumpInkWaitTime), CFG_MEMBER(stCleanPara, nPumpInkCnt),
    CFG_MEMBER(stCleanPara, nCleanFlashTime), CFG_MEMBER(stCleanPara, nCleanFlashFreq),
    CFG_MEMBER(stCleanPara, nCleanFlashSpace), CFG_MEMBER(stCleanPara, nSIMotoPos),
    CFG_MEMBER(stCleanPara, dbXMotoPos), CFG_MEMBER(stCleanPara, nICPrintHeight),
    CFG_MEMBER(stCleanPara, nICFlashHeight), CFG_MEMBER(stCleanPara, nICPumpHeight),
    CFG_MEMBER(stCleanPara, nICScrapHeight), CFG_MEMBER(stCleanPara, nICProtectHeight),
    CFG_MEMBER(stCleanPara, reserved228), CFG_MEMBER(stCleanPara, dbZFlashHeight),
    CFG_MEMBER(stCleanPara, dbZPumpHeight), CFG_MEMBER(stCleanPara, dbZScrapHeight),
    CFG_MEMBER(stCleanPara, dbZProtectHeight),
    // stTestCfgPrnPara
    CFG_MEMBER(stTestCfgPrnPara, nHeadType), CFG_MEMBER(stTestCfgPrnPara, nPrnType),
    CFG_MEMBER(stTestCfgPrnPara, nHeadsPos), CFG_MEMBER(stTestCfgPrnPara, nColorHeadPos),
    CFG_MEMBER(stTestCfgPrnPara, nInkChlEn), CFG_MEMBER(stTestCfgPrnPara, nVerDistanceTestFileType),
    CFG_MEMBER(stTestCfgPrnPara, nLeftDistanceTestFileType), CFG_MEMBER(stTestCfgPrnPara, nRightDistanceTestFileType),
    CFG_MEMBER(stTestCfgPrnPara, nLeftTabTestFileType), CFG_MEMBER(stTestCfgPrnPara, nRightTabTestFileType),
    CFG_MEMBER(stTestCfgPrnPara, nStepPassTestFileType), CFG_MEMBER(stTestCfgPrnPara, nDoubleTestFileType),
    CFG_MEMBER(stTestCfgPrnPara, reserved172),
    // stHightCyclePrintCfg
    CFG_MEMBER(stHightCyclePrintCfg, fCircleRaster), CFG_MEMBER(stHightCyclePrintCfg, fCircleXGearRepair),
    CFG_MEMBER(stHightCyclePrintCfg, nCirclePrintMode), CFG_MEMBER(stHightCyclePrintCfg, reserved12),
    CFG_MEMBER(stHightCyclePrintCfg, dbCircleDiameter), CFG_MEMBER(stHightCyclePrintCfg, nCircleHeadLines),
    CFG_MEMBER(stHightCyclePrintCfg, nCircumference), CFG_MEMBER(stHightCyclePrintCfg, nCirclePrintPeriodMode),
    CFG_MEMBER(stHightCyclePrintCfg, nCirclePrintPeriod), CFG_MEMBER(stHightCyclePrintCfg, nCircumTrigSel),
    CFG_MEMBER(stHightCyclePrintCfg, nCirclePeriodWaitTime),
    CFG_MEMBER(stHightCyclePrintCfg, nCircleConnectEclosionMode), CFG_MEMBER(stHightCyclePrintCfg, nCirclePosMode),
    CFG_MEMBER(stHightCyclePrintCfg, fSensorDegree), CFG_MEMBER(stHightCyclePrintCfg, nUvLedMode),
    CFG_MEMBER(stHightCyclePrintCfg, nUvLedReturnSpeed), CFG_MEMBER(stHightCyclePrintCfg, nUvLedPort),
    CFG_MEMBER(stHightCyclePrintCfg, nUvLedDelayTime), CFG_MEMBER(stHightCyclePrintCfg, nOneHeadPrintCircle),
    CFG_MEMBER(stHightCyclePrintCfg, nCircleRstSpeed),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nCircleUVMode),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nUvLedFactory),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nUvPower),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nUvLedNum),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nWhiteUvPeriod),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nWhiteUvOnTime),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nOilUvPeriod),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.nOilUvOnTime),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.fUvLedGap),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.fUvLedColorOffsetPos),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.fUvLedWhiteOffsetPos),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.fUvLedOilOffsetPos),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleUvCfg.fUvLedRange),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleLineOffset.nWhiteOffsetPulse),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleLineOffset.nColorOffsetPulse),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleLineOffset.nOilOffsetPulse),
    CFG_MEMBER(stHightCyclePrintCfg, stHightCycleLineOffset.nColorOffsetPulse1),
};
#undef CFG_MEMBER

// The members follow each other without a gap to the record's end.
constexpr bool tilesTheRecord()
{
    // The offset at which the next entry has to begin: the sum of the sizes of the entries checked
    // so far.
    std::size_t at = 0;
    for (const RecordMember &m : kMembers) {
        // A swapped, repeated or forgotten entry shows up as an offset that differs from the
        // running sum. With a 4-byte member left out at offset 64, the next entry says 68 while 64
        // is expected. The test for zero width stands before the remainder, which would otherwise
        // divide by zero.
        if (m.offset != at || m.width == 0 || m.size % m.width != 0)
            return false;
        at += m.size;
    }
    // Catches what the loop cannot see: members or padding after the last entry. Four bytes added
    // at the end of the record would leave the sum four short of its size.
    return at == sizeof(TL_PRINTER_CONFIG);
}
// The rest of the code leans on this. It means that an offset inside the record belongs to exactly
// one member, that stepping by width ends exactly at a member's end, and that the field list
// leaves out no byte. A record whose layout no longer matches the table fails to compile instead
// of having edits assigned to the wrong members.
static_assert(tilesTheRecord(), "every member of TL_PRINTER_CONFIG, in order");

// Finds the member that holds the byte at offset, which may lie anywhere inside it. The end is
// exclusive: a member at 100 with size 8 owns 100 to 107, and 108 belongs to the next one. The
// result points into the constant table, so callers neither free it nor need to copy it.
const RecordMember *memberAt(std::size_t offset)
{
    for (const RecordMember &m : kMembers)
        if (offset >= m.offset && offset < m.offset + m.size)
            return &m;
    // As the members leave no gap, this is reached only for an offset at or past the end of the
    // record. Callers must test for it before using the result.
    return nullptr;
}

// Copies one value of type T out of the record. There is no range check here: the caller must pass
// an element's start, and T must not be larger than that element, or bytes of the neighbour are
// read with it.
template <class T>
T readAt(const TL_PRINTER_CONFIG &record, std::size_t offset)
{
    T v;
    // The bytes are copied rather than read through a cast pointer, so the offset need not be
    // aligned for T and the aliasing rules of C++ are kept.
    std::memcpy(&v, reinterpret_cast<const char *>(&record) + offset, sizeof v);
    return v;
}

// Masks whose low bits the engineering page edits one check box at a time:
// each of those bits is a field of its own, the other bits one more.
struct BitMask
{
    // Must be the start of an element, because fields() compares it with element starts for
    // equality. An offset in the middle of an element would match nothing, and the element would
    // stay one undivided field.
    std::size_t offset;
    // The bits that become fields of their own. The complement is taken from the same value, so
    // together the fields cover the 32 bits without overlap.
    uint32_t bits;
};
// 0xFF yields nine fields, eight single bits and one for the rest; 0x0F yields five. The order of
// the entries does not matter, but for two with the same offset the first would be used.
constexpr BitMask kBitMasks[] = {
    {offsetof(TL_PRINTER_CONFIG, stTestCfgPrnPara.nInkChlEn), 0xFF},
    {offsetof(TL_PRINTER_CONFIG, stTestCfgPrnPara.nPrnType), 0x0F},
    {offsetof(TL_PRINTER_CONFIG, stFunctionConfig.stUvConfig.nDirectionUVEn), 0x0F},
};

} // namespace

// Lists the units in which edits are told apart, in ascending offset order. An array of eight
// 4-byte numbers at offset 100 gives eight fields, at 100, 104 and so on to 128, while a string
// gives one field over its full width. The fields of a split mask share one offset and width and
// differ in their bits alone.
const EditMerge::Fields &ConfigRecordFields::fields()
{
    // The lambda runs on the first call only. The language makes that start-up safe between
    // threads, and the returned reference stays good until the program's static objects are
    // destroyed.
    static const EditMerge::Fields all = [] {
        EditMerge::Fields out;
        for (const RecordMember &m : kMembers)
            for (std::size_t at = m.offset; at < m.offset + m.size; at += m.width) {
                // Looks for a mask by the start of the element, so an element in the middle of an
                // array is matched by its own offset and not by that of its member.
                const auto mask = std::find_if(std::begin(kBitMasks), std::end(kBitMasks),
                                               [at](const BitMask &b) { return b.offset == at; });
                // The usual case: no mask begins here, so the element is one field over its whole
                // width and is given no bit value.
                if (mask == std::end(kBitMasks)) {
                    out.push_back({at, m.width});
                    continue;
                }
                // For 0x0F the bits 1, 2, 4 and 8 are visited, and 16 ends the loop. The test for
                // zero is needed for a mask that uses bit 31: the next shift gives 0, which is not
                // above the mask, and the loop would never end.
                for (uint32_t bit = 1; bit != 0 && bit <= mask->bits; bit <<= 1)
                    if (mask->bits & bit)
                        out.push_back({at, m.width, bit});
                // The remaining bits as one field, 0xFFFFFFF0 for a mask of 0x0F. Without it, a
                // change in the bits that have no check box would belong to no field.
                out.push_back({at, m.width, ~mask->bits});
            }
        return out;
    }();
    return all;
}

// Builds the label of the element at offset, with indexes counted from 0. It knows the offset but
// no bits, so the fields split from one mask share the same name. An offset outside the record
// gives a null QString.
QString ConfigRecordFields::name(std::size_t offset)
{
    const RecordMember *m = memberAt(offset);
    if (!m)
        return QString();
    QString text = QLatin1String(m->name);
    // The member is a single element, a plain number or one string, so an index would say nothing.
    if (m->size == m->width)
        return text;
    // The division drops the remainder, so an offset inside an element names that element: with
    // width 4, the bytes 44 to 47 of a member give index 11.
    const std::size_t index = (offset - m->offset) / m->width;
    // Turns the running index back into row and column, as C++ stores arrays row by row. With a
    // row length of 8, index 11 becomes [1][3].
    if (m->rowLength)
        return text + QStringLiteral("[%1][%2]").arg(index / m->rowLength).arg(index % m->rowLength);
    // One index covers both plain arrays of numbers and lists of strings, where it is the number
    // of the string.
    return text + QStringLiteral("[%1]").arg(index);
}

// Gives the value of the element at offset as text, picked by the same member and element rules as
// name(). For a field that is one bit of a mask, the text is the whole number and not the state of
// that bit. An offset outside the record gives a null QString.
QString ConfigRecordFields::valueText(const TL_PRINTER_CONFIG &record, std::size_t offset)
{
    const RecordMember *m = memberAt(offset);
    if (!m)
        return QString();
    // Moves the offset back to the start of its element, so that the read below covers one element
    // and not parts of two. For a member at 100 with width 4, offset 110 becomes 108. An offset
    // from fields() is already a start and stays as it is.
    const std::size_t at = m->offset + (offset - m->offset) / m->width * m->width;
    switch (m->kind) {
    case MemberKind::Text: {
        const char *text = reinterpret_cast<const char *>(&record) + at;
        // The width goes along with the pointer because a string that fills its array has no
        // closing zero to mark its end.
        return trelvo::text::fromGbkField(text, m->width);
    }
    // Fifteen significant digits are what a double holds for certain, so 0.1 is shown as 0.1 and
    // not with the rounding noise of its binary form. Values that differ only beyond that show the
    // same text.
    case MemberKind::Double: return QString::number(readAt<double>(record, at), 'g', 15);
    // Widening to double exposes the float's rounding: 0.1 becomes 0.10000000149. Seven digits cut
    // that off again. From 10000000 upwards the format changes to an exponent, so 12345678 reads
    // 1.234568e+07.
    case MemberKind::Float: return QString::number(double(readAt<float>(record, at)), 'g', 7);
    // Reads four bytes without looking at the width, so it relies on signed elements being 32 bits
    // wide.
    case MemberKind::Signed: return QString::number(readAt<int32_t>(record, at));
    case MemberKind::Unsigned:
        // The width decides how many bytes are read. Taking four bytes for a 2-byte element would
        // mix the next element into the number.
        switch (m->width) {
        case 4: return QString::number(readAt<uint32_t>(record, at));
        case 2: return QString::number(readAt<uint16_t>(record, at));
        // Serves one-byte elements. The uint8_t is promoted to int in the call, so 65 is shown as
        // "65" and not as the letter A.
        default: return QString::number(readAt<uint8_t>(record, at));
        }
    }
    // Each kind above returns by itself, so this is reached only if kind holds none of the listed
    // values. A kind added to MemberKind without a case here would show as empty text.
    return QString();
}
