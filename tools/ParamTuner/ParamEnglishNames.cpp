/*
 * Puts English names and descriptions into a parameter tree by looking up each item and group in a
 * static table. The walk builds a path key for each node with its array indices replaced by "#",
 * so that one entry serves a whole array; the element's position is then worked back into the
 * English name. Node names, types and values stay unchanged, which lets the dialog pair the
 * English tree with the shown one by name. Nodes without an entry keep their texts and are
 * reported by key. The head group must already be in the editing layout.
 */
#include "ParamEnglishNames.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

using ParamEnglishNames::Entry;

// Keys: names below the root joined by "/", an array index written "#".
// An alias with "|" lists the names of the elements in index order; one
// with "%d" takes the number the shown name gives its element (counted
// from 0 or 1 as the catalogue counts). A null description keeps the
// catalogue's own, which is English already.
const Entry kEntries[] = {
    {"TL_UI_CONFIG", "Display settings", ""},
    {"TL_UI_CONFIG/szName", "Parameter file name", "File name used when saving"},
    {"TL_UI_CONFIG/szLanguageID", "Interface language", "Interface language"},
    {"TL_UI_CONFIG/nXMarginShowMode", "X margin display", "0: hidden; 1: shown; 2: double margin."},
    {"TL_UI_CONFIG/nYMarginShowMode", "Y margin display", "0: hidden, 1: shown, 2: double margin"},
    {"TL_UI_CONFIG/nZMarginShowMode", "Z margin display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nWhiteInkShowMode", "Special print display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nInkCheckShowMode", "Ink levels shown", "0: hidden, 1-9: number of ink levels checked and shown"},
    {"TL_UI_CONFIG/nArrayPrintShowMode", "Array print display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nZMotorMode", "Z motor display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nMeasureHeight", "Height measuring display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nAutoRedHeightShowMode", "Infrared auto height display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nStoreBoardShow", "Save board button display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nJetFlashEn", "Flash button enabled", "0: enabled, 1: disabled"},
    {"TL_UI_CONFIG/nQrCodeShowMode", "QR code display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nCyclePrintShowMode", "Cylinder print display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nMtRipShowMode", "MainTop RIP display", "0: hidden, 1: shown (style 1), 2: shown (style 2, Tessavo)"},
    {"TL_UI_CONFIG/nMtRipPrintMode", "Print after MainTop RIP", "0: no print, 1: print automatically"},
    {"TL_UI_CONFIG/nThumbShowMode", "Thumbnail quality", "0: normal, 1: high quality"},
    {"TL_UI_CONFIG/nHotKeyMode", "Shortcut key mode", "Ctrl+arrow keys: 0: one move per press, 1: moves while the key is held, stops on release"},
    {"TL_UI_CONFIG/nHeadParamShowMode", "Head voltage and temperature display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nCutShowMode", "Cut display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nMarginLocateShowMode", "X&Y margin locate display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nPrnDivideShowMode", "PRN cut display", "0: hidden, 1: shown"},
    {"TL_UI_CONFIG/nColorShowPrn", "PRN channel of each colour", ""},
    {"TL_UI_CONFIG/nColorShowPrn/nColorShowPrn_#", "PRN channel of colour %d", nullptr},
    {"TL_UI_CONFIG/nInkCheckColor", "Ink level order", ""},
    {"TL_UI_CONFIG/nInkCheckColor/nInkCheckColor_#", "Ink shown in channel %d", nullptr},
    {"TL_UI_CONFIG/dbInkCount", "Dot volumes (per 10000 dots)", ""},
    {"TL_UI_CONFIG/dbInkCount/dbInkCount_#", "Colour %d", ""},
    {"TL_UI_CONFIG/dbInkCount/dbInkCount_#/dbInkCount_#_#", "Small dot|Middle dot|Large dot|Ink price", "Unit: per millilitre"},
    {"TL_UI_CONFIG/nInkCountColor", "PRN colour order", ""},
    {"TL_UI_CONFIG/nInkCountColor/nInkCountColor_#", "PRN colour %d", nullptr},
    {"TL_COMMON_CONFIG", "Print settings", ""},
    {"TL_COMMON_CONFIG/nPrintMode", "Print mode", "0: normal, 1: special print, 2: cylinder print while processing, 3: OnePass, 4: double-sided"},
    {"TL_COMMON_CONFIG/sImagePreviewPath", "File preview folder", ""},
    {"TL_COMMON_CONFIG/sWaveCfgPathName", "Waveform folder", "Must be a folder in the program's wave folder"},
    {"TL_COMMON_CONFIG/sCleanCfgPathName", "Cleaning file", "Must be a file in the program's Action folder"},
    {"TL_COMMON_CONFIG/nXPrintSpeedMode", "Carriage print speed", "0: slow, 1: middle, 2: fast"},
    {"TL_COMMON_CONFIG/nYPrintSpeedMode", "Feed step speed", "0: slow, 1: middle, 2: fast"},
    {"TL_COMMON_CONFIG/nXPrintDirMode", "Print direction", "0: left only; 1: right only; 2: both directions"},
    {"TL_COMMON_CONFIG/nArrayPrintMode", "Array print", "0: off, 1: on"},
    {"TL_COMMON_CONFIG/nSpacePrintMode", "Skip white", "0: off, 1: skip per step, 2: continuous skip"},
    {"TL_COMMON_CONFIG/nReadFileMode", "File loading", "0: load into the cache, 1: read normally, 2: optimised cache"},
    {"TL_COMMON_CONFIG/nOnePassMode", "OnePass mode", "0: triggered print (no action), 1: continuous print (no action), 2: real-time print (no action), 3: reserved, 4: triggered print (with action, Y margin is the paper margin), 5: continuous print (with action, Y margin is the paper margin), 6: driver board memory"},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG", "Margins", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/nAStationEn", "Station A Y margin on", "0: off, 1: on"},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fX1Margin", "Station A X margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fX2Margin", "Station B X margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/nXMarginMode", "X margin mode", "Margin modes not defined yet"},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fXSpaceMargin", "X blank margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fXMarginOffset", "X margin offset", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fX2MarginOffset", "X2 margin offset", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fY1Margin", "Station A Y margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fY2Margin", "Station B Y margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/nYMarginMode", "Y margin mode", "0: flatbed, 1: conveyor, 2: double station, 3: oval, 4: carton, 5: flatbed with one reset, 6: oval with one reset, 7: flatbed double Y (Y moves, Z steps), 8: flatbed relative positioning, 9: UV lamp switching, 10: faster scanning carton, 11: left UV lamp on in the second print"},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/nYMarginEn", "Y margin positioning", "0: off, 1: on"},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fYSpaceMargin", "Y blank margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fYMarginOffset", "Y margin offset", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fYBackMarginOffset", "Y margin back-print compensation", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fZMargin", "Z margin", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/fZMarginOffset", "Z margin offset", ""},
    {"TL_COMMON_CONFIG/TL_MARGIN_CONFIG/nPrintStation", "Station", "0: right station, 1: left station"},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG", "Feathering", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/bPasssEclosionEn", "Pass feathering on", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/nEclosionMode", "Pass feathering mode", "0: normal, 1: normal even, 2: enhanced, 3: ink mode, 4: enhanced even, 5: extra even"},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/fEclosionPercent", "Pass feathering amount", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/bBetweenHeadEclosion", "Feathering between heads", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/nBetweenHeadEclosionRange", "Pass feathering range", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/bFirstPassEclosionIndent", "First pass feathering indent (UV)", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/bEclosionBold", "Bold feathering", ""},
    {"TL_COMMON_CONFIG/TL_ECLOSION_CONFIG/nVerageEclosionWidth", "Even feathering fade range (0-100)", ""},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG", "Colour bar", ""},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG/nColorBarMode", "Colour bar position", "0: none, 1: both sides of the image, 2: left, 3: right"},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG/nColorBarDeep", "Colour bar depth", "0: small dot, 1: middle dot, 2: large dot, 3: flash groove, 4: flash groove"},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG/nColorBarLengthEn", "Colour bar show count", "0: no, 1: yes"},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG/fColorBarWidth", "Colour bar width", ""},
    {"TL_COMMON_CONFIG/TL_COLOR_BAR_CONFIG/fColorBarSpace", "Colour bar gap to image", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG", "Special print", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nSpecialPrintMode", "Special print mode", "Single head white and colour (1), single head cylinder (2), double head cylinder (3), double head sections (4), double head white, colour and oil in two prints (5)"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nPrintColorOrder", "Single head white/colour order", "Colour order of single head white and colour print: 0: normal, 1: reverse"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nColorOrderMultPrint", "Colour order of two prints", "Bits 0-3: first print, bits 4-7: second print; in each, bit 1 colour, bit 2 white, bit 3 oil, bit 4 spot"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nMultyWhiteInk", "White ink prints", "Once by default"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nMultyOil", "Varnish prints", "Once by default"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nMultySpot", "Spot colour prints", "Once by default"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nIsAccPrintEn", "Print in the acceleration area", "0: no, 1: yes"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nInkAdd", "Ink increase", "0: normal, 1: more white ink"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nInkIndent", "White ink indent", "0: no indent; in pixels"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/n7610Mode", "7610 section mode", "0: 7610 with four colours, 1: 7610 with two colours"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nTwoCar", "Two carriages", "0: one carriage, 1: two carriages with two rasters and two ink stacks"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/fTwoCarRasterGear", "Double-sided raster correction", "Length really printed for 1000 mm"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nSectionWidth", "Section height", "Nozzles of the head used per section"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nSectionCnt", "Sections", "Number of sections (normally 1, 3 for 7610)"},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nStartPosPerHead", "First printing nozzle per column", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nStartPosPerHead/nStartPosPerHead_#", "Head %d", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nStartPosPerHead/nStartPosPerHead_#/nStartPosPerHead_#_#", "Column %d", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nEndPosPerHead", "Last printing nozzle per column", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nEndPosPerHead/nEndPosPerHead_#", "Head %d", ""},
    {"TL_COMMON_CONFIG/TL_SPECAIL_PRINT_CONFIG/nEndPosPerHead/nEndPosPerHead_#/nEndPosPerHead_#_#", "Column %d", ""},
    {"TL_COMMON_CONFIG/TL_FLASH_CONFIG", "Flash", ""},
    {"TL_COMMON_CONFIG/TL_FLASH_CONFIG/bFlashEn", "Flash on", ""},
    {"TL_COMMON_CONFIG/TL_FLASH_CONFIG/nStandbyFreq", "Standby flash frequency", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG", "Ink limit", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/bEn", "Ink limit on", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/nAutoCutMode", "Automatic ink limit", "0: off, 1: white ink limit 90, 2: white ink limit 80, 3: 180 double ink"},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/nChlIsOpen", "Colour channels on", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/nChlIsOpen/nChlIsOpen_#", "Colour ink|White ink|Varnish|Glue", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/fCutInkPercent", "Ink limit per PRN channel", ""},
    {"TL_COMMON_CONFIG/TL_CUT_INK_CONFIG/fCutInkPercent/fCutInkPercent_#", "Channel %d ink limit (%%)", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG", "Calibration", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nMaterialSel", "Material", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nStepPassMicorCorrect", "Step fine tuning", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nDbDirMicorCorrect", "Bidirectional fine tuning", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nDbDirMicorAdj", "Bidirectional offset correction", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nDuplesMicorAdjustReal", "Double-sided vertical fine tuning", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/nDuplesHorMicorAdjustReal", "Double-sided horizontal fine tuning", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fMaterialGear", "Gear ratio per material", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fMaterialGear/fMaterialGear_#", "Material %d", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fStepPassCorrect", "Vertical step correction", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fStepPassCorrect/fStepPassCorrect_#", "Material %d vertical step correction", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fStepPassCorrect/fStepPassCorrect_#/fStepPassCorrect_#_#", "Vertical step correction %d", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fDbDirCorrect", "Horizontal bidirectional calibration", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fDbDirCorrect/fDbDirCorrect_#", "Material %d bidirectional calibration", ""},
    {"TL_COMMON_CONFIG/TL_CORRECT_PRINT_CONFIG/fDbDirCorrect/fDbDirCorrect_#/fDbDirCorrect_#_#", "Bidirectional calibration %d", ""},
    {"TL_HEAD_CONFIG", "Print heads", ""},
    {"TL_HEAD_CONFIG/nHeadType", "Head type", nullptr},
    {"TL_HEAD_CONFIG/fPrintDPI", "Print resolution", ""},
    {"TL_HEAD_CONFIG/fHeadLineDPI", "Nozzle column resolution", ""},
    {"TL_HEAD_CONFIG/nBitPerNozzle", "Bits per nozzle", ""},
    {"TL_HEAD_CONFIG/nHeadsVerGroup", "Columns combined", "Nozzle columns combined into one"},
    {"TL_HEAD_CONFIG/nNozzolePerLine", "Nozzles per column", ""},
    {"TL_HEAD_CONFIG/nPixsHeightPerHead", "Combined column height", "Printed pixel height of the combined nozzle columns (odd and even columns together)"},
    {"TL_HEAD_CONFIG/nLinePerHead", "Nozzle columns per head", ""},
    {"TL_HEAD_CONFIG/nDevideLinePerHead", "12H column split", "Whether the head's columns are split: 4 for a 12H adapter board with 3200, 2 for a 16H adapter board, 0: no split"},
    {"TL_HEAD_CONFIG/nHeadsPerDriveBoard", "Heads per driver board", "Heads one driver board drives: 2 for 3200, 4 for 1600, 1 for G5"},
    {"TL_HEAD_CONFIG/nBoardsPerSend", "Driver boards per transfer", "Driver boards sent at once: 4 adapter boards for 16H"},
    {"TL_HEAD_CONFIG/nHeadCount", "Heads installed", ""},
    {"TL_HEAD_CONFIG/nColorCount", "Print colours", ""},
    {"TL_HEAD_CONFIG/nHeadLinkMode", "Head joining mode", "0: misted combination, 1: independent, 2: closed nozzles, 3: arched combination, 4: zigzag combination, 5: bold zigzag; add 100 to switch between independent and combined automatically"},
    {"TL_HEAD_CONFIG/nWaveSel", "Waveform selection", ""},
    {"TL_HEAD_CONFIG/nWaveSel/nWaveSel_#", "Waveform %d", "0: light0; 1: light1; 2: light2; 3: light3; 4: light4; 5: light5"},
    {"TL_HEAD_CONFIG/fWaveVoltage", "Waveform voltage", ""},
    {"TL_HEAD_CONFIG/fWaveVoltage/fWaveVoltage_#", "Waveform voltage value", "Waveform voltage, -6.4 to +6.4"},
    {"TL_HEAD_CONFIG/fDistancePerLine", "Nozzle column spacing", ""},
    {"TL_HEAD_CONFIG/fDistancePerLine/fDistancePerLine_#", "Column %d", ""},
    {"TL_HEAD_CONFIG/nColorPerHeadLine", "Colour of each nozzle column", ""},
    {"TL_HEAD_CONFIG/nColorPerHeadLine/nColorPerHeadLine_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nColorPerHeadLine/nColorPerHeadLine_#/nColorPerHeadLine_#_#", "Column %d", nullptr},
    {"TL_HEAD_CONFIG/nHeadsItem", "Head numbers", ""},
    {"TL_HEAD_CONFIG/nHeadsItem/nHeadsItem_#", "Head %d", "Low 4 bits: staggered group, high 4 bits: side-by-side group"},
    {"TL_HEAD_CONFIG/nHeadsItemOpen", "Heads on", ""},
    {"TL_HEAD_CONFIG/nHeadsItemOpen/nHeadsItemOpen_#", "Head %d", "0: off, other values on; 1 is advised."},
    {"TL_HEAD_CONFIG/nHeadTemperature", "Head temperature", ""},
    {"TL_HEAD_CONFIG/nHeadTemperature/nHeadTemperature_#", "Head %d", "A converted value; adjust it in the print program"},
    {"TL_HEAD_CONFIG/nHeadAVolt", "Head channel A voltage", ""},
    {"TL_HEAD_CONFIG/nHeadAVolt/nHeadAVolt_#", "Head %d", "Voltage set: the real voltage times 10, as a whole number"},
    {"TL_HEAD_CONFIG/nHeadBVolt", "Head channel B voltage", ""},
    {"TL_HEAD_CONFIG/nHeadBVolt/nHeadBVolt_#", "Head %d", "Voltage set: the real voltage times 10, as a whole number"},
    {"TL_HEAD_CONFIG/nBoardWaveSel", "Board waveform assignment", ""},
    {"TL_HEAD_CONFIG/nBoardWaveSel/nBoardWaveSel_#", "Head %d", "0: waveform 0, 1: waveform 1."},
    {"TL_HEAD_CONFIG/nHeadsXLPos", "Material 1 leftward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXLPos/nHeadsXLPos_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsXRPos", "Material 1 rightward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXRPos/nHeadsXRPos_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsYPos", "Material 1 vertical head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsYPos/nHeadsYPos_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsXLPos1", "Material 2 leftward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXLPos1/nHeadsXLPos1_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsXRPos1", "Material 2 rightward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXRPos1/nHeadsXRPos1_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsYPos1", "Material 2 vertical head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsYPos1/nHeadsYPos1_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsXLPos2", "Material 3 leftward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXLPos2/nHeadsXLPos2_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsXRPos2", "Material 3 rightward head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsXRPos2/nHeadsXRPos2_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadsYPos2", "Material 3 vertical head spacing", ""},
    {"TL_HEAD_CONFIG/nHeadsYPos2/nHeadsYPos2_#", "Head %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadInstallDir", "Head mounting direction", ""},
    {"TL_HEAD_CONFIG/nHeadInstallDir/nHeadInstallDir_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesVerGroup", "Odd or even column", ""},
    {"TL_HEAD_CONFIG/nHeadLinesVerGroup/nHeadLinesVerGroup_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesVerGroup/nHeadLinesVerGroup_#/nHeadLinesVerGroup_#_#", "Column %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesXLOffset", "Column leftward registration", ""},
    {"TL_HEAD_CONFIG/nHeadLinesXLOffset/nHeadLinesXLOffset_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesXLOffset/nHeadLinesXLOffset_#/nHeadLinesXLOffset_#_#", "Column %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadLinesXROffset", "Column rightward registration", ""},
    {"TL_HEAD_CONFIG/nHeadLinesXROffset/nHeadLinesXROffset_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesXROffset/nHeadLinesXROffset_#/nHeadLinesXROffset_#_#", "Column %d", "Unit: pixels"},
    {"TL_HEAD_CONFIG/nHeadLinesYOffset", "Column vertical registration", ""},
    {"TL_HEAD_CONFIG/nHeadLinesYOffset/nHeadLinesYOffset_#", "Head %d", ""},
    {"TL_HEAD_CONFIG/nHeadLinesYOffset/nHeadLinesYOffset_#/nHeadLinesYOffset_#_#", "Column %d", "Unit: pixels"},
    {"TL_BOARD_BASE_CFG", "System", ""},
    {"TL_BOARD_BASE_CFG/nBoardCnt", "Boards", "Number of boards of the print system, at most 256"},
    {"TL_BOARD_BASE_CFG/nMainBoardItem", "Main board number", "Number of the main board, usually 0"},
    {"TL_BOARD_BASE_CFG/nBoardItem", "Board numbers", ""},
    {"TL_BOARD_BASE_CFG/nBoardItem/nBoardItem_#", "Board %d", "Board ID, normally in the order of the IP addresses"},
    {"TL_BOARD_BASE_CFG/BoardIp", "Board addresses (IP or PID/VID)", ""},
    {"TL_BOARD_BASE_CFG/BoardIp/BoardIp_#", "Board %d", "IP address of a network board or PID/VID of a USB board: 192.168.000.002 or P_AAAA V_BBBB"},
    {"TL_BOARD_BASE_CFG/nBoardHeadItem", "Board head numbers", ""},
    {"TL_BOARD_BASE_CFG/nBoardHeadItem/nBoardHeadItem_#", "Board %d", ""},
    {"TL_BOARD_BASE_CFG/nBoardHeadItem/nBoardHeadItem_#/nBoardHeadItem_#_#", "Socket of head %d", ""},
    {"TL_BOARD_CONFIG", "Board", ""},
    {"TL_BOARD_CONFIG/bHeadCarOrigin", "Carriage origin", "0: left origin; 1: right origin"},
    {"TL_BOARD_CONFIG/nBoardMemory", "Board memory", "Unit: MB"},
    {"TL_BOARD_CONFIG/nSoftMemory", "Program memory", "Unit: MB"},
    {"TL_BOARD_CONFIG/nBoardTxImageMode", "Image data in packets", "0, 1: packets of 8 MB, 2: no packets"},
    {"TL_BOARD_CONFIG/nBoardSupportHeadType", "Head types of the board", nullptr},
    {"TL_BOARD_CONFIG/nBoardSupportHeadCnt", "Heads of the board", ""},
    {"TL_BOARD_CONFIG/nBoardFibreCnt", "Fibres of the board", ""},
    {"TL_BOARD_CONFIG/nHeadDataSpecialDeal", "Special head data handling", "0: none, 1: 4720 second support for independent print, 2, 3: heads mounted slanting forward or backward; bit 4 set: scan feathering and joint feathering"},
    {"TL_BOARD_CONFIG/nBoardOption", "Board options", "Bit 1: variable data, bit 2: cylinder print, bit 3: OnePass, bit 4: special actions (carton, line marking)"},
    {"TL_BOARD_CONFIG/TL_MAIN_BOARD_INFO", "Main board", ""},
    {"TL_BOARD_CONFIG/TL_MAIN_BOARD_INFO/nId", "ID", ""},
    {"TL_BOARD_CONFIG/TL_MAIN_BOARD_INFO/nVer", "Version", "High 16 bits: major version, low 16 bits: minor version"},
    {"TL_BOARD_CONFIG/TL_MAIN_BOARD_INFO/nType", "Machine type", ""},
    {"TL_BOARD_CONFIG/TL_HEAD_BOARD_INFO", "Carriage board", ""},
    {"TL_BOARD_CONFIG/TL_HEAD_BOARD_INFO/nId", "ID", ""},
    {"TL_BOARD_CONFIG/TL_HEAD_BOARD_INFO/nVer", "Version", "High 16 bits: major version, low 16 bits: minor version"},
    {"TL_BOARD_CONFIG/TL_HEAD_BOARD_INFO/szNozzleModle", "Head type", ""},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO", "Travel", ""},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/nMaxTripX", "X maximum travel", "Unit: mm"},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/bMaxTripYIsEnded", "Y maximum travel as end limit", ""},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/nMaxTripY", "Y maximum travel", "Unit: mm"},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/nMaxTripZ", "Z maximum travel", "Unit: mm"},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/nMaxTripInkstack", "Ink stack maximum travel", "Unit: pulses"},
    {"TL_BOARD_CONFIG/TL_STROKE_INFO/nMaxTripScrapink", "Wiper maximum travel", "Unit: pulses"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO", "Motor actions", ""},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nXMotorMode", "X motor use", "As the board's X motor register mode (0: off, 1: normal action)"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nYMotorMode", "Y motor use", "As the board's Y motor register mode (0: normal, 1: interface actions reversed)"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nZMotorMode", "Z motor use", "0: off, 1: carriage lift, Z origin below, 2: carriage lift, Z origin above, 3: beam lift, origin above, Z on the main board, 4: beam lift, origin below, Z on the main board, 5: table lift, origin above, Z on the main board, 6: table lift, origin above, Z on the carriage board, 7: relative table lift, origin above, Z on the main board, 8: relative table lift, origin above, Z on the carriage board"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nICMotorMode", "Ink stack motor use", "As the board's motor register mode (0: off, 1: normal action)"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nSIMotorMode", "Wiper motor use", "As the board's motor register mode (0: off, 1: normal action)"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nIcMotoCheckHeight", "Ink stack error check height", "Unit: pulses; 0: the ink stack limit is not checked"},
    {"TL_BOARD_CONFIG/TL_MOTOR_CFG_INFO/nZMotoCheckHeight", "Z axis error check height", "Unit: mm; 0: the limit is not checked"},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO", "Raster", ""},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO/nXRasterPos", "X positioning", "0: by pulses, 1: by raster"},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO/nXPrintContinue", "X raster continuous", "0: normal, 1: mode 1, 2: mode 2, 3: board random"},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO/fXRasterPrecision", "X raster resolution", ""},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO/nYRasterPos", "Y positioning", "0: by pulses, 1: by raster"},
    {"TL_BOARD_CONFIG/TL_RASTER_CFG_INFO/fYRasterPrecision", "Y raster resolution", ""},
    {"TL_MOTOR_SPEED_CONFIG", "Speeds", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG", "X gear and speeds", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fGear", "Gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fCodeGear", "Encoder gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fMoveSpeed", "Move speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fResetSpeed", "Reset speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fReturnSpeed", "Return speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fTestPrnSpeed", "Test chart speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fWaveMaxSpeed", "Waveform speed limit", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/nAccMode", "Acceleration distance mode", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fAccGear", "Acceleration distance factor", "Standard 0.1, normal range 0.5-2.0"},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fPrintSpeed", "Print speeds", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_X_MOTOR_SPEED_CONFIG/fPrintSpeed/fPrintSpeed_#", "Slow|Middle|Fast", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG", "Y gear and speeds", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fGear", "Gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fRasterGear", "Y raster ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/f2Gear", "Y2 gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fMoveSpeed", "Move speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fPrintSpeed", "Print speeds", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Y_MOTOR_SPEED_CONFIG/fPrintSpeed/fPrintSpeed_#", "Slow|Middle|Fast", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Z_MOTOR_SPEED_CONFIG", "Z gear and speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Z_MOTOR_SPEED_CONFIG/fGear", "Gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Z_MOTOR_SPEED_CONFIG/fAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_Z_MOTOR_SPEED_CONFIG/fSpeed", "Speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_U_MOTOR_SPEED_CONFIG", "U gear and speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_U_MOTOR_SPEED_CONFIG/fGear", "Gear ratio", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_U_MOTOR_SPEED_CONFIG/fAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_U_MOTOR_SPEED_CONFIG/fSpeed", "Speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_IC_MOTOR_SPEED_CONFIG", "Ink stack speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_IC_MOTOR_SPEED_CONFIG/nAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_IC_MOTOR_SPEED_CONFIG/nSpeed", "Speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_SI_MOTOR_SPEED_CONFIG", "Wiper speed", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_SI_MOTOR_SPEED_CONFIG/nAccDistance", "Acceleration distance", ""},
    {"TL_MOTOR_SPEED_CONFIG/TL_SI_MOTOR_SPEED_CONFIG/nSpeed", "Speed", ""},
    {"TL_FUNCTION_CONFIG", "Functions", ""},
    {"TL_FUNCTION_CONFIG/bCheckPaper", "Paper check", ""},
    {"TL_FUNCTION_CONFIG/bTaskListDeleteAfterPrint", "Keep printed tasks", "0: a printed task leaves the task list, 1: it stays"},
    {"TL_FUNCTION_CONFIG/bIsAutoPaper", "Feed by the board", "0: the program feeds, 1: the board feeds"},
    {"TL_FUNCTION_CONFIG/nYPassMoveMode", "X waits for the feed", "0: no check that the Y move ended before each pass, 1: checked before each pass"},
    {"TL_FUNCTION_CONFIG/nYLocationMode", "Y positioning", "0: from the origin, 1: relative"},
    {"TL_FUNCTION_CONFIG/nYPassResidualMode", "Y step error compensation", "0: none, 1: decimal compensation, 2-50: proportional factor, a larger factor compensates more"},
    {"TL_FUNCTION_CONFIG/nXPrintStartMoveMode", "Carriage at print start and end", "0: moves to the start point, 1: prints at once"},
    {"TL_FUNCTION_CONFIG/nPrintEnoughTrigError", "Error when columns run short", "0: error, 1: no error"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE", "Height measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/nMeasureHeightMode", "Height measuring mode", "0: manual mechanical, 1: manual infrared, 2: automatic infrared before printing, 3: infrared for cylinder print"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/nMeasurePort", "Infrared sensor port", "On the main board: 1: M port, 0: P port; on the carriage board: 1: carriage XE port, 0: main board M port, 2: main board ZO"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/dbZMoveSpeed", "Infrared measuring Z speed", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/dbZMoveUnit", "Infrared measuring Z step", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/bMeasureHeightXEn", "Move X before measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/fMeasureHeightXPos", "Carriage position for measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/bMeasureHeightYEn", "Move Y before measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/fMeasureHeightYPos", "Y start for measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/bMeasureHeightZEn", "Move Z before measuring", ""},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/fMeasureHeightZPos", "Z move before measuring", "Unit: mm; positive moves forward, negative backward, so that Z reaches a height before measuring"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/fMeasureHeightZMove", "Z maximum move per measuring step", "Unit: mm; positive moves forward, negative backward; larger values move further each time, 100 or -100 advised"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/bAdjHeightPrintEn", "Adjust to infrared height while printing", "0: no adjustment, error, 1: adjusts automatically, 2: no adjustment, no error"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/nMeasureHeightPort", "Height measuring output port", "1-12: main board 24 V ports, 13-14: main board 5 V ports, 20: carriage board SPK port, 21: carriage board O0 port, 22: carriage board O1 port"},
    {"TL_FUNCTION_CONFIG/TL_HEIGHT_MEASURE/fZMoveDistanceAfterMH", "Correction after measuring", "Unit: mm; positive moves forward, negative backward"},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG", "UV lamps", ""},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/bEn", "UV lamps on", ""},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/nDirectionUVEn", "UV lamps per print direction", "Four bits; F (1111) all on in both directions. The high 2 bits: the left and right lamps when printing to the right, the low 2 bits: when printing to the left"},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/fUVRightDistance", "Right lamp to first head", ""},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/fUVLeftDistance", "Left lamp to first head", ""},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/fIamgeAddDistance", "Width added on both sides", ""},
    {"TL_FUNCTION_CONFIG/TL_UV_CONFIG/fBeforeOpenUVDistance", "UV lamp early switch-on distance", ""},
    {"TL_FUNCTION_CONFIG/TL_POWER_OFF_CONTINUE_PRINT", "Resume after power loss", ""},
    {"TL_FUNCTION_CONFIG/TL_POWER_OFF_CONTINUE_PRINT/nContinuePrintMode", "Mode", "0: off, 1: resume in roll printer mode"},
    {"TL_FUNCTION_CONFIG/TL_AUTO_PRINT", "Automatic print", ""},
    {"TL_FUNCTION_CONFIG/TL_AUTO_PRINT/nAutoPrintMode", "Mode", "0: print a fixed file path, 1: the program watches the folder and prints new PRN files"},
    {"TL_FUNCTION_CONFIG/TL_AUTO_PRINT/nAutoPreViewMode", "Preview", "0: no preview; 1: preview"},
    {"TL_FUNCTION_CONFIG/TL_AUTO_PRINT/dbXPrintDpi", "Pass horizontal resolution", ""},
    {"TL_FUNCTION_CONFIG/TL_AUTO_PRINT/cImageFilePath", "Print file path and name", ""},
    {"TL_FUNCTION_CONFIG/TL_AUTO_RIP", "Automatic RIP", ""},
    {"TL_FUNCTION_CONFIG/TL_AUTO_RIP/nAutoRipMode", "Mode", "0: off, 1: watches the folder for bmp, tiff, jpg, jpeg, ps and pdf files and rips them"},
    {"TL_FUNCTION_CONFIG/TL_AUTO_RIP/cAutoRipInFilePath", "Automatic RIP picture folder", ""},
    {"TL_FUNCTION_CONFIG/TL_3D_PRINT", "3D print", ""},
    {"TL_FUNCTION_CONFIG/TL_3D_PRINT/nPrintMode", "Mode", "0: off, 1: the program moves as configured, 2: margins follow the task"},
    {"TL_FUNCTION_CONFIG/TL_3D_PRINT/nPrintDir", "Z move direction", "0: to the end, 1: to the origin"},
    {"TL_FUNCTION_CONFIG/TL_3D_PRINT/fPrintHeightPass", "Z move per pass", "Unit: mm"},
    {"TL_FUNCTION_CONFIG/TL_CUT", "Cut", ""},
    {"TL_FUNCTION_CONFIG/TL_CUT/nMode", "Mode", "0: off, 1: on"},
    {"TL_FUNCTION_CONFIG/TL_CUT/nPort", "Port", ""},
    {"TL_FUNCTION_CONFIG/TL_CUT/nSpeedMode", "Speed mode", ""},
    {"TL_FUNCTION_CONFIG/TL_CUT/fStartPos", "X start position", "Unit: mm"},
    {"TL_FUNCTION_CONFIG/TL_CUT/fMidPos", "X middle position", "Unit: mm"},
    {"TL_FUNCTION_CONFIG/TL_CUT/fEndPos", "X end position", "Unit: mm"},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION", "Y action after print", ""},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION/nMode", "Mode", "0: off, 1: Y resets after printing"},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION/nPort", "Port", ""},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION/nSpeedMode", "Speed mode", ""},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION/fStartPos", "Y step 1 position", "Unit: mm; 0: Y does not move, 1: Y moves to the end, other values: Y move distance"},
    {"TL_FUNCTION_CONFIG/TL_PRINT_YACTION/fEndPos", "Y step 2 position", "Unit: mm; 0: Y does not move, 1: Y moves to the origin, other values: Y move distance"},
    {"TL_FUNCTION_CONFIG/TL_XY_MARGIN_LOCATE", "X&Y margin locate", ""},
    {"TL_FUNCTION_CONFIG/TL_XY_MARGIN_LOCATE/nMode", "Mode", "0: normal action"},
    {"TL_FUNCTION_CONFIG/TL_XY_MARGIN_LOCATE/fXOffsetPos", "X offset", "Unit: mm; 0: no move, other values: X offset distance"},
    {"TL_FUNCTION_CONFIG/TL_XY_MARGIN_LOCATE/fYOffsetPos", "Y offset", "Unit: mm; 0: no move, other values: Y offset distance"},
    {"TL_ACTION_CONFIG", "Actions", ""},
    {"TL_ACTION_CONFIG/nWaitSigInputStartPrint", "Wait for a signal to print", "0: no wait, 1: main board M signal, 2: main board P signal, 3: main board ink_rst signal"},
    {"TL_ACTION_CONFIG/nWaitSigInputStartPrintB", "Wait for a signal to act", "0: no wait, 1: main board M signal, 2: main board P signal, 3: InkRst signal"},
    {"TL_ACTION_CONFIG/nWaitSigInputPol", "M and Ink rst port polarity", "Polarity of the M and Ink rst ports; change it when the polarities clash"},
    {"TL_ACTION_CONFIG/nHeatPrint", "Heating while printing", "0: no heating, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nSigOutHoldPrinting", "Continuous print signal output", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nSigOutPrinting", "Printing signal output", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nTimeSigOutPrinting", "Printing signal wait before print", "Unit: ms"},
    {"TL_ACTION_CONFIG/nSigOutBeforePrint", "Signal output before print", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nTimeSigOutBeforePrint", "Signal output time before print", ""},
    {"TL_ACTION_CONFIG/nSigOutAfterPrint", "Print action finish output", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nSigOutAfterPrintB", "Print finish output", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nSigOutContinuePrint", "Print finished, continue signal output", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nTimeSigOutAfterPrint", "Print finished signal time", ""},
    {"TL_ACTION_CONFIG/nSigOutUMove", "Signal output while U moves", "0: no output, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/nZDownActionPrint", "Lower Z while printing", ""},
    {"TL_ACTION_CONFIG/nSpecActionPrint", "Special print action", "0: flatbed, 1: conveyor, 2: double station, 3: oval, 4: carton, 5: double station with two buttons"},
    {"TL_ACTION_CONFIG/bIsXResetMultiCopy", "Carriage reset after each copy", "0: the carriage resets, 1: it does not"},
    {"TL_ACTION_CONFIG/nXResetModeMultiCopy", "Carriage position after each copy", "Used when the carriage does not reset: 0: stays after printing, other values: moves to that position, unit: mm"},
    {"TL_ACTION_CONFIG/nXPrintDirMultiCopy", "Direction of the next copy", "0: fixed, 1: follows the carriage position"},
    {"TL_ACTION_CONFIG/nSoftOpenYMove", "Y action at program start", "0: none, 1: reset, other values: forward move, unit: mm"},
    {"TL_ACTION_CONFIG/bIsYMoveDistanceCancelPrint", "Feed after a cancelled print", "0: no feed after cancelling, 1: feeds after cancelling"},
    {"TL_ACTION_CONFIG/nYMoveDistanceStartPrint", "Feed before printing", "Unit: mm"},
    {"TL_ACTION_CONFIG/nYMoveDistanceEndPrint", "Feed after printing", "Unit: mm"},
    {"TL_ACTION_CONFIG/bIsYPrintEndPrint", "Forced blank print after printing", "0: automatic, 1: forced"},
    {"TL_ACTION_CONFIG/nYPrintDistanceEndPrint", "Blank print distance after printing", "Unit: mm"},
    {"TL_ACTION_CONFIG/nUMoveDistanceEndPrint", "U feed after printing", "Unit: mm"},
    {"TL_ACTION_CONFIG/nCheckPaperPort", "Paper check port", "0: no check, 1: main board P port, 2: main board M port, 3: wiper limit, 4: main board XE port"},
    {"TL_ACTION_CONFIG/nPassWaitTime", "Wait per pass", "Wait before each pass, 0: no wait, unit: ms"},
    {"TL_ACTION_CONFIG/nOnepassTrigger", "OnePass print trigger", "0: none, 7: M port, 8: P port"},
    {"TL_ACTION_CONFIG/nCleanTrigger", "OnePass cleaning trigger", "0: none, 7: M port, 8: P port"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG", "White ink stirring and circulation", ""},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkMixPort", "Stirring port", "0: no stirring, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkMixTime", "Stirring time (seconds)", "Unit: seconds"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkMixSpace", "Stirring interval", "Unit: seconds"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkLoopPort", "White ink circulation", "0: no circulation, other values: the 24 V port that outputs"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkLoopTime", "Circulation time", "Unit: seconds"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nWhiteInkLoopSpace", "Circulation interval", "Unit: seconds"},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nHotPort", "Head heating port", nullptr},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/fHotTemp", "Heating temperature", ""},
    {"TL_ACTION_CONFIG/TL_WHITE_CTR_CONFIG/nHotVoltage", "Heating voltage", ""},
    {"TL_CLEAN_PARA", "Cleaning", ""},
    {"TL_CLEAN_PARA/nOtherFlashFreq", "Flash frequency outside cleaning", ""},
    {"TL_CLEAN_PARA/nOtherFlashCount", "Flashes outside cleaning", ""},
    {"TL_CLEAN_PARA/nOtherFlashTime", "Flash duration outside cleaning", "Unit: ms"},
    {"TL_CLEAN_PARA/nOtherFlashSpace", "Flash interval outside cleaning", "Unit: ms"},
    {"TL_CLEAN_PARA/nPumpWastInkTimeFlash", "Waste ink pumping interval while flashing", "Unit: seconds"},
    {"TL_CLEAN_PARA/dbProtectHeadXPos", "Capping X position", ""},
    {"TL_CLEAN_PARA/dbFlashXPos", "Flash X position", ""},
    {"TL_CLEAN_PARA/bBeforePrintFlashEn", "Flash before printing", ""},
    {"TL_CLEAN_PARA/nOpenSoftCleanMode", "Clean at program start", nullptr},
    {"TL_CLEAN_PARA/nPumppWateInkTime", "Waste ink pumping time", "Unit: ms"},
    {"TL_CLEAN_PARA/nPumpWateInkSpace", "Waste ink pumping interval", "Unit: ms"},
    {"TL_CLEAN_PARA/nPumpInkTime", "Ink pumping time", "Unit: ms"},
    {"TL_CLEAN_PARA/nPumpInkWaitTime", "Wait after ink pumping", "Unit: ms"},
    {"TL_CLEAN_PARA/nPumpInkCnt", "Ink pumping count", ""},
    {"TL_CLEAN_PARA/nCleanFlashTime", "Cleaning flash time", "Unit: ms"},
    {"TL_CLEAN_PARA/nCleanFlashFreq", "Cleaning flash frequency", ""},
    {"TL_CLEAN_PARA/nCleanFlashSpace", "Cleaning flash interval", "Unit: ms"},
    {"TL_CLEAN_PARA/nICPrintHeight", "Ink stack height while printing", "Unit: pulses; 0: the ink stack goes down to 0 for the flash before printing, 1: it goes down to the flash height; other values undefined"},
    {"TL_CLEAN_PARA/nICFlashHeight", "Ink stack flash height", "Unit: pulses"},
    {"TL_CLEAN_PARA/nICPumpHeight", "Ink stack pumping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/nICScrapHeight", "Ink stack wiping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/nICProtectHeight", "Ink stack capping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/dbZFlashHeight", "Z flash height", "Unit: pulses"},
    {"TL_CLEAN_PARA/dbZPumpHeight", "Z pumping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/dbZScrapHeight", "Z wiping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/dbZProtectHeight", "Z capping height", "Unit: pulses"},
    {"TL_CLEAN_PARA/nPumpPort", "Ink pump ports", ""},
    {"TL_CLEAN_PARA/nPumpPort/nPumpPort_#", "Head %d", "At most 8, so that up to 8 heads clean separately; the signals go with the cleaning action; set unused pumps to 0; normally one pump per head, in head order"},
    {"TL_CLEAN_PARA/TL_PRINT_CLEAN_CONFIG", "Automatic flash or cleaning while printing", ""},
    {"TL_CLEAN_PARA/TL_PRINT_CLEAN_CONFIG/nDeepMode", "Cleaning depth", "0: off, 1: flash, 2: cleaning action"},
    {"TL_CLEAN_PARA/TL_PRINT_CLEAN_CONFIG/nTimeMode", "Cleaning interval mode", "0: by time, 1: by prints"},
    {"TL_CLEAN_PARA/TL_PRINT_CLEAN_CONFIG/nSpaceTime", "Cleaning interval", "Seconds or prints, as the interval mode says"},
    {"TL_CLEAN_PARA/TL_PRINT_CLEAN_CONFIG/nFlashTime", "Flash time", "Flash time when flashing (10 ms units)"},
    {"TL_CLEAN_PARA/TL_STANDBY_CLEAN_CONFIG", "Standby flash or cleaning", ""},
    {"TL_CLEAN_PARA/TL_STANDBY_CLEAN_CONFIG/nDeepMode", "Cleaning depth", "0: off, 1: flash, 2: cleaning action"},
    {"TL_CLEAN_PARA/TL_STANDBY_CLEAN_CONFIG/nSpaceTime", "Cleaning interval", "Cleaning interval (seconds)"},
    {"TL_CLEAN_PARA/TL_STANDBY_CLEAN_CONFIG/nFlashTime", "Flash time", "Flash time when flashing (10 ms units)"},
    {"TL_CLEAN_PARA/TL_PROTECT_HEAD_CONFIG", "Automatic head protection", ""},
    {"TL_CLEAN_PARA/TL_PROTECT_HEAD_CONFIG/bAutoProtectHead", "Automatic capping", ""},
    {"TL_CLEAN_PARA/TL_PROTECT_HEAD_CONFIG/nWaitTime", "Capping wait", ""},
    {"TL_CLEAN_PARA/nSIMotoPos", "Wiper positions", ""},
    {"TL_CLEAN_PARA/nSIMotoPos/nSIMotoPos_#", "Position %d", "Unit: pulses"},
    {"TL_CLEAN_PARA/dbXMotoPos", "Carriage positions", ""},
    {"TL_CLEAN_PARA/dbXMotoPos/dbXMotoPos_#", "Position %d", "Unit: mm"},
    {"TL_TEST_CFG_PRN_PARA", "Test charts", ""},
    {"TL_TEST_CFG_PRN_PARA/nHeadType", "Head type", ""},
    {"TL_TEST_CFG_PRN_PARA/nPrnType", "Test chart type", "Bit 1: 0 normal width, 1 narrower; bit 2: 1 no colour blocks in the nozzle check; bit 3: 0 channels chosen automatically, 1 channels as configured; bit 4: 0 test charts print with the print actions, 1 no other action before a test chart"},
    {"TL_TEST_CFG_PRN_PARA/nInkChlEn", "Colour head channels of the test chart", "Bit 1: head channel 1, bit 2: head channel 2, ...; 1: the channel prints, 0: it does not"},
    {"TL_TEST_CFG_PRN_PARA/nColorHeadPos", "Colour head position", ""},
    {"TL_TEST_CFG_PRN_PARA/nVerDistanceTestFileType", "Vertical spacing chart", "0: vector chart 1, 1: file, 2: vector chart 2, 3: vector chart 3"},
    {"TL_TEST_CFG_PRN_PARA/nLeftDistanceTestFileType", "Left spacing chart", "0: vector chart 1, 1: file, 2: vector chart 2"},
    {"TL_TEST_CFG_PRN_PARA/nRightDistanceTestFileType", "Right spacing chart", "0: vector chart 1, 1: file, 2: vector chart 2"},
    {"TL_TEST_CFG_PRN_PARA/nLeftTabTestFileType", "Left registration chart", "0: multi-pass vector chart, 1: file, 2: 1-pass vector chart"},
    {"TL_TEST_CFG_PRN_PARA/nRightTabTestFileType", "Right registration chart", "0: multi-pass vector chart, 1: file, 2: 1-pass vector chart"},
    {"TL_TEST_CFG_PRN_PARA/nStepPassTestFileType", "Step calibration chart", "0: vector chart 1, 1: vector chart 2"},
    {"TL_TEST_CFG_PRN_PARA/nDoubleTestFileType", "Bidirectional calibration chart", "0: vector chart 1, 1: vector chart 2"},
    {"TL_TEST_CFG_PRN_PARA/nHeadsPos", "Side-by-side head positions", ""},
    {"TL_TEST_CFG_PRN_PARA/nHeadsPos/nHeadsPos_#", "Head %d", "Side-by-side position of the head, from 0"},
    {"TL_HIGHT_CYCLE_PRINT_CFG", "Cylinder print", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCirclePrintMode", "Cylinder print mode", "0: normal, 1: 7610 sections, 2: bottle, 3: step cylinder, 4: step cone"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCircleHeadLines", "Nozzle columns per head", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/fCircleRaster", "Cylinder print resolution", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/fCircleXGearRepair", "Step print and circle print gear difference", nullptr},
    {"TL_HIGHT_CYCLE_PRINT_CFG/dbCircleDiameter", "Cylinder diameter", "Unit: mm"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCircumference", "Cylinder circumference", "Unit: pixels"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCirclePrintPeriod", "Cylinder print period", "Unit: ns"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCirclePrintPeriodMode", "Cylinder print period timing", "0: off, 1: step, 2: continuous"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCircumTrigSel", "Sensor signal", "0: main board M, 1: carriage board M"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCirclePeriodWaitTime", "Wait for steady rotation", "Unit: ms"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCircleConnectEclosionMode", "Cylinder joint feathering", "0: off, 1: 16 columns, 2: 256 random, 3: 256 columns, 4: 16 zigzag, 5: old feathering"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCirclePosMode", "Cylinder positioning", "0: at the sensor, 1: at the highest point"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/fSensorDegree", "Sensor angle offset", "The sensor's position is 0 degrees; 0-360 degrees"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nUvLedMode", "UV lamp mode", "0: off, 1: mode 1, 2: mode 2, 3: single head, full exposure"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nUvLedPort", "UV lamp output port", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nUvLedReturnSpeed", "Carriage return speed while curing", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nUvLedDelayTime", "Extra curing time", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nOneHeadPrintCircle", "Single-head cylinders multi print", "0: once, 1: several times"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/nCircleRstSpeed", "Sensor search speed at reset", "Unit: pulses"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG", "UV per section", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nCircleUVMode", "UV lamp switching", "0: off, 1: forward, 2: reverse, 3, 4: forward/reverse running lamps, 5, 6: long lamp/reverse, 7, 8: long lamp forward/reverse running, 9, 10: new mode forward/reverse on, 11, 12: lamps not controlled, forward/reverse"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nUvLedFactory", "UV lamp maker", "0, 1, 2: the lamp makers the board knows"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nUvPower", "UV lamp power", "10-100"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nUvLedNum", "UV lamps", "2 by default"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nWhiteUvPeriod", "White UV lamp period", "Unit: 100 ms, 10 advised"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nWhiteUvOnTime", "White UV lamp on time", "Unit: 100 ms, 5 advised"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nOilUvPeriod", "Varnish UV lamp period", "Unit: 100 ms, 10 advised"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/nOilUvOnTime", "Varnish UV lamp on time", "Unit: 100 ms, 5 advised"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/fUvLedGap", "UV LED spacing", "Unit: mm, 5 by default"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/fUvLedColorOffsetPos", "Colour lamp raster offset", "Unit: mm"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/fUvLedWhiteOffsetPos", "White lamp raster offset", "Unit: mm"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/fUvLedOilOffsetPos", "Varnish lamp raster offset", "Unit: mm"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_UV_CFG/fUvLedRange", "UV exposure width", "Unit: mm"},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_LINE_OFFSET", "Circle print jet line offset", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_LINE_OFFSET/nWhiteOffsetPulse", "White line offset pulse", ""},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_LINE_OFFSET/nColorOffsetPulse", "Color line offset pulse", nullptr},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_LINE_OFFSET/nOilOffsetPulse", "Oil line offset pulse", nullptr},
    {"TL_HIGHT_CYCLE_PRINT_CFG/TL_HIGHT_CYCLE_LINE_OFFSET/nColorOffsetPulse1", "Color1 line offset pulse", nullptr},
};

// "dbInkCount_3_2" -> "dbInkCount_#_#"; "TL_3D_PRINT" stays.
std::string keyName(const std::string &name)
{
    // Built in one pass from left to right. Only an underscore followed by digits up to the next
    // underscore or the end counts as an index; everything else is copied character by character.
    std::string key;
    // Each pass moves i forward, either past a whole index or by one character, so the loop ends
    // for any name. An empty name gives an empty key.
    std::size_t i = 0;
    while (i < name.size()) {
        // Digits without an underscore before them belong to the name: "nHeadsXLPos1_5" becomes
        // "nHeadsXLPos1_#" and so stays apart from "nHeadsXLPos_#", while "n7610Mode" and "f2Gear"
        // are not changed at all.
        if (name[i] == '_') {
            // j looks ahead while i stays on the underscore, so nothing is lost when the digits
            // turn out not to be an index.
            std::size_t j = i + 1;
            // The cast keeps isdigit defined for bytes from 0x80 up, which a plain char may hold
            // as negative numbers.
            while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
                ++j;
            // Two conditions make an index. At least one digit must follow, which rules out
            // "TL_UI" and a trailing underscore; and the digits must fill the whole section, which
            // rules out "_3D" in "TL_3D_PRINT", where the run stops at "D".
            if (j > i + 1 && (j == name.size() || name[j] == '_')) {
                // The number of digits does not matter: "_7" and "_31" both become "_#", so heads
                // 0 to 31 share one entry.
                key += "_#";
                // i lands on the next underscore and not behind it, so a second index is
                // recognised as well. In "dbInkCount_3_2" the first match ends on the underscore
                // before "2", and the next pass turns that into another "_#".
                i = j;
                continue;
            }
        }
        // An underscore that starts no index comes through here too and is copied like a letter;
        // the characters after it are then looked at in turn.
        key += name[i++];
    }
    return key;
}

// The last array index of a name ("dbInkCount_3_2" -> 2), or 0.
int lastIndex(const std::string &name)
{
    // Only the last section counts. In "dbInkCount_3_2" the underscore at position 12 is found and
    // gives 2, the element within its row; the row number 3 plays no part.
    const std::size_t at = name.find_last_of('_');
    // Covers a name without an underscore and one that ends in an underscore. The result 0 selects
    // the first name of a list, the same as a true index of 0.
    if (at == std::string::npos || at + 1 == name.size())
        return 0;
    // The whole section must be digits, the rule keyName uses too. Without this check atoi would
    // read 3 from a section such as "3D", although keyName does not treat it as an index.
    for (std::size_t i = at + 1; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
    // The section is known to be all digits and to run to the end of the name, so atoi reads
    // exactly the index. Leading zeros would not change it.
    return std::atoi(name.c_str() + at + 1);
}

// The first number in a (GBK) text: the element number the catalogue shows.
int shownNumber(const std::string &text)
{
    // Reads the number from the text and not from the name, because the catalogue counts some
    // arrays from 0 and others from 1. The head parameter "nHeadsItem_0" is shown as " 喷头 1", so
    // its English name must say 1.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A byte from 0x80 up starts a two-byte GBK character, and the pair is passed over as a
        // unit so that its second byte is never judged as a character by itself. In " 喷头 12" the
        // scan passes a space, two pairs and another space before it meets the digit 1.
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            ++i; // the second byte of a GBK character
            // If a text ends in a lone lead byte, i is now past the end; the loop condition then
            // fails and no byte outside the text is read.
            continue;
        }
        // The first digit decides, and atoi takes the whole run from there: "喷头 12 " gives 12 and
        // stops at the space. A number further on in the text is not looked at, so the element
        // number has to be the first one.
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            return std::atoi(text.c_str() + i);
    }
    // A text without ASCII digits gives 0, which would then appear in the English name. It is no
    // error signal; the caller does not check for it.
    return 0;
}

// Makes the English name of one element from the entry its array shares. The two further arguments
// serve different forms of alias: name supplies the index from 0 for a list with bars, and shown
// supplies the visible number for "%d". An alias of neither form is returned as it stands.
std::string englishAlias(const Entry &entry, const std::string &name, const std::string &shown)
{
    // A string copy for searching and cutting. The formatting further down uses the pointer in the
    // entry, which holds the same text.
    const std::string alias = entry.alias;
    // Lists are handled first, so an alias must not mix the two forms: a "%d" inside a list would
    // be returned unformatted.
    if (alias.find('|') != std::string::npos) {
        // start is the position of the current name in the list; it moves on by one name for each
        // step of the index.
        std::size_t start = 0;
        // Index 0 skips the loop and takes the first name. For "dbInkCount_3_2" and "Small
        // dot|Middle dot|Large dot|Ink price" the index is 2: the bars at 9 and 20 are passed,
        // start becomes 10 and then 21, and the name is "Large dot".
        for (int index = lastIndex(name); index > 0; --index) {
            start = alias.find('|', start);
            // The index is beyond the list, as 3 would be for "Slow|Middle|Fast". The full alias
            // with its bars is returned, so the element still gets a text and the gap shows in the
            // grid.
            if (start == std::string::npos)
                return alias;
            // Steps over the bar, so that the next search does not find the same one again and the
            // name does not begin with it.
            ++start;
        }
        // The length is the distance to the next bar: for "Middle" in "Slow|Middle|Fast" that is
        // 11 - 5 = 6. The last name has no bar after it; npos minus start is then larger than what
        // is left, and substr stops at the end of the text.
        return alias.substr(start, alias.find('|', start) - start);
    }
    // A plain alias is returned without passing through the formatter, so a percent sign in it
    // would need no doubling. It also means that digits in the shown text do not matter:
    // "12H喷头列拆分" has a number in front, but its entry "12H column split" asks for none.
    if (alias.find("%d") == std::string::npos)
        return alias;
    // Room for 159 characters and the closing zero. snprintf cuts a longer name and does not write
    // past the buffer, so an alias that grows near this size would lose its end.
    char text[160];
    // The table text is used as the format, so an alias with "%d" may hold that one conversion
    // only, and a literal percent sign must be written twice: "Channel %d ink limit (%%)" with the
    // number 3 gives "Channel 3 ink limit (%)". Another conversion such as "%s" would read an
    // argument that is not passed.
    std::snprintf(text, sizeof text, entry.alias, shownNumber(shown));
    return text;
}

// Looks a key up by exact comparison, case included, and returns the entry or null. The table is
// constant and lives as long as the program, so callers may hold the pointer without owning it.
const Entry *find(const std::string &key)
{
    // The table is searched from the top for each node, so the order of entries does not matter
    // for the result as long as the keys differ. Of two entries with the same key only the upper
    // one takes effect.
    for (const Entry &e : kEntries)
        if (key == e.key)
            return &e;
    // Null is an ordinary result for a parameter added to the tree but not to the table.
    // translateGroup turns it into a report and not a failure.
    return nullptr;
}

// Translates everything below one group; the group's own alias has been set by the caller. path is
// the key of this group with a closing slash, or empty at the root, and its indices are already
// "#". Keys without an entry are collected in missing across all levels.
void translateGroup(ParamGroup &group, const std::string &path, std::vector<std::string> &missing)
{
    // Items and child groups share one table and one form of key, so an item and a group with the
    // same name at the same level would get the same entry.
    for (ParamItem &item : group.items) {
        // Only the node's own name still has to be normalised. For item "dbInkCount_3_2" the path
        // is "TL_UI_CONFIG/dbInkCount/dbInkCount_#/", and the key becomes
        // "TL_UI_CONFIG/dbInkCount/dbInkCount_#/dbInkCount_#_#". All rows and columns of that
        // array arrive at this one key.
        const std::string key = path + keyName(item.name);
        const Entry *entry = find(key);
        if (!entry) {
            // The key is recorded once for each node and not once for each distinct key: an array
            // of 32 elements without an entry adds the same text 32 times. The key is the exact
            // text a new table entry would need.
            missing.push_back(key);
            // Skips both assignments, so the item keeps the alias and description it came with and
            // the tree stays complete.
            continue;
        }
        // The old alias is read for its number and then overwritten. This is sound because
        // englishAlias returns a new string before the assignment takes place. The original text
        // is gone afterwards, so whatever needs it must read it before this line.
        item.alias = englishAlias(*entry, item.name, item.alias);
        // Null and a text mean different things here: null leaves the description of the tree in
        // place, while a text replaces it, unformatted. "TL_HEAD_CONFIG/nHeadType" uses null and
        // so keeps its list of head types from HeadConfigLayout.
        if (entry->desc)
            item.desc = entry->desc;
    }
    // Groups come after the items of the same level, so the missing keys are listed in the order
    // of the walk: a level's items first, then each child with its whole subtree.
    for (ParamGroup &child : group.groups) {
        // Kept in a variable because it is needed twice, for the lookup and as the path of the
        // children. A row group such as "nHeadLinesXLOffset_4" contributes "nHeadLinesXLOffset_#",
        // so the keys below it are the same for each of the 32 rows.
        const std::string key = path + keyName(child.name);
        // Only the alias of an entry is applied to a group; its description has no effect here.
        // Numbered row groups work as items do: "喷头 5 " gives "Head 5".
        if (const Entry *entry = find(key))
            child.alias = englishAlias(*entry, child.name, child.alias);
        else
            missing.push_back(key);
        // Runs whether or not the group had an entry, so one missing group name does not keep its
        // parameters from being translated. The slash is added here, which is why path and name
        // are joined without one above.
        translateGroup(child, key + "/", missing);
    }
}

} // namespace

// Translates the tree in place and returns the keys that had no entry; an empty result means that
// each node below the root was found. Missing entries do not stop the work: the generator prints a
// warning for each and still writes the file. HeadConfigLayout::toEditing has to run first,
// because the entries for the head group follow the editing layout; a stored "head_0" would become
// "TL_HEAD_CONFIG/head_#", for which the table has no entry.
std::vector<std::string> ParamEnglishNames::apply(ParamGroup &root)
{
    std::vector<std::string> missing;
    // The root is named directly because keys start below it: it has no entry in the table, and
    // its own name does not appear in any key.
    root.alias = "Printer configuration";
    // With an empty path the top groups get keys such as "TL_UI_CONFIG", without a slash in front,
    // which is how the table writes them.
    translateGroup(root, std::string(), missing);
    return missing;
}
