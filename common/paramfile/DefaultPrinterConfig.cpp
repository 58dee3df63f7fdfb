/*
 * Builds the factory configuration in memory, without reading a file. It starts from the record
 * that CPrintParam::defaultRecord gives and then overwrites chosen fields, part by part, in the
 * order of the blocks below. Several values depend on one another across blocks, such as head
 * type, head count, resolutions and gears, and have to be changed together. A new value must also
 * survive the corrections of the group readers, or the record no longer reads back as written.
 */
#include "DefaultPrinterConfig.h"

#include "CPrintParam.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Whatever `cfg` held is lost, since the first assignment replaces the whole record; a caller's
// own changes have to come after this call.
void DefaultPrinterConfig::fill(TL_PRINTER_CONFIG &cfg)
{
    // Fields not set below keep the presets the group readers give.
    cfg = CPrintParam::defaultRecord();

    TL_UI_CONFIG &ui = cfg.stUiConfig;
    // strcpy does not check the length, so a replacement text here or below must fit its field
    // together with the terminating zero.
    std::strcpy(ui.szName, "trelvo_default.xml");
    std::strcpy(ui.szLanguageID, "cn"); // as the program's own language setting
    ui.nXMarginShowMode = 1;
    ui.nYMarginShowMode = 1;
    ui.nZMarginShowMode = 1;
    ui.nInkCheckShowMode = 4;
    // Comes out as the identity: slot 3 gets 3 and slot 15 gets 15.
    for (uint32_t i = 0; i < 16; ++i)
        ui.nColorShowPrn[i] = i < 15 ? i : 15;
    for (uint32_t i = 0; i < 8; ++i)
        ui.nInkCheckColor[i] = i;
    for (uint32_t i = 0; i < 15; ++i)
        ui.nInkCountColor[i] = i;

    TL_BOARD_BASE_CFG &base = cfg.stBoardBaseCfg;
    base.nBoardCnt = 1;
    // Zero is written out here and in a few places below because the record starts from the
    // readers' presets, which need not be zero.
    base.nMainBoardItem = 0;
    std::strcpy(base.BoardIp[0], "0.0.0.0");

    TL_COMMON_CONFIG &common = cfg.stCommonConfig;
    std::strcpy(common.sWaveCfgPathName, "wave");
    common.nXPrintDirMode = 2;
    common.stFlashConfig.nStandbyFreq = 100;
    // The material gears are the Y gear (pulses per mm) of each material.
    for (double &gear : common.stCorrectPrintConfig.fMaterialGear)
        gear = 100.0;
    for (auto &row : common.stCorrectPrintConfig.fStepPassCorrect)
        for (double &v : row)
            v = 100.0;
    common.stSpecailPrintConfig.nMultyWhiteInk = 1;
    common.stSpecailPrintConfig.nMultyOil = 1;
    common.stSpecailPrintConfig.nMultySpot = 1;
    common.stSpecailPrintConfig.nSectionCnt = 1;

    TL_HEAD_CONFIG &head = cfg.stHeadConfig;
    head.nHeadType = 261; // xp600
    head.fWaveVoltage[0] = 0.0f;
    // These figures belong together: 180 nozzles at 180 dpi make a line one inch long, and 720 /
    // 180 = 4 print rows fall to each nozzle pitch.
    head.fPrintDPI = 720.0;
    head.fHeadLineDPI = 180.0;
    head.nBitPerNozzle = 2;
    head.nHeadsVerGroup = 1;
    head.nNozzolePerLine = 180;
    head.nLinePerHead = 6;
    head.nHeadsPerDriveBoard = 1;
    head.nBoardsPerSend = 1;
    // Has to agree with the `i < 4` below, which opens the same number of heads.
    head.nHeadCount = 4;
    head.nColorCount = 4;
    // A four-colour machine: each head prints K, C, M and Y on its first four
    // lines, in the PRN plane order and the ink bar's; its other lines are closed.
    static const int32_t kLineInks[8] = {0, 1, 2, 3, 15, 15, 15, 15};
    // All 32 slots get a temperature, an index and inks, although only the first four are open, so
    // a head opened later already has usable entries.
    for (int i = 0; i < 32; ++i) {
        head.nHeadTemperature[i] = 1435; // about 35 degrees on the usual tables
        head.nHeadsItemOpen[i] = i < 4 ? 1 : 0;
        head.nHeadsItem[i] = i;
        std::copy(std::begin(kLineInks), std::end(kLineInks), head.nColorPerHeadLine[i]);
    }

    TL_BOARD_CONFIG &board = cfg.stBoardConfig;
    board.nBoardMemory = 2048;
    board.nSoftMemory = 4096;
    // The same type number as nHeadType above; a change of head type touches both.
    board.nBoardSupportHeadType = 261;
    board.nBoardSupportHeadCnt = 8;
    board.nBoardFibreCnt = 1;
    board.stMainBoardInfo.nVer = 0x00010002;
    board.stStrokeInfo.nMaxTripX = 2600;
    board.stStrokeInfo.nMaxTripY = 1600;
    board.stStrokeInfo.nMaxTripZ = 120;
    board.stStrokeInfo.nMaxTripInkstack = 20000;
    board.stStrokeInfo.nMaxTripScrapink = 20000;
    board.stMotorCfgInfo.nXMotorMode = 1;
    board.stMotorCfgInfo.nZMotorMode = 1;
    board.stMotorCfgInfo.nICMotorMode = 1;
    board.stMotorCfgInfo.nSIMotorMode = 1;
    // Matches the 720 of fPrintDPI.
    board.stRasterCfgInfo.fXRasterPrecision = 720.0;
    board.stRasterCfgInfo.fYRasterPrecision = 720.0;

    TL_MOTOR_SPEED_CONFIG &speed = cfg.stMotorSpeedConfig;
    speed.stXMotorSpeedConfig.fGear = 2.0;         // pulses per encoder dot
    speed.stXMotorSpeedConfig.fCodeGear = 1.0;
    speed.stXMotorSpeedConfig.fAccDistance = 30.0;
    speed.stXMotorSpeedConfig.fPrintSpeed[0] = 400.0;
    speed.stXMotorSpeedConfig.fPrintSpeed[1] = 600.0;
    speed.stXMotorSpeedConfig.fPrintSpeed[2] = 800.0;
    speed.stXMotorSpeedConfig.fMoveSpeed = 300.0;
    speed.stXMotorSpeedConfig.fResetSpeed = 200.0;
    speed.stXMotorSpeedConfig.fReturnSpeed = 300.0;
    speed.stXMotorSpeedConfig.fTestPrnSpeed = 400.0;
    speed.stXMotorSpeedConfig.fAccGear = 1.0;
    // Equal to the fMaterialGear entries above. On reading, the selected entry of 100 is not below
    // 10 and is copied over this gear, so any other value here would not survive a write and read.
    speed.stYMotorSpeedConfig.fGear = 100.0;       // pulses per mm
    speed.stYMotorSpeedConfig.f2Gear = 100.0;
    speed.stYMotorSpeedConfig.fAccDistance = 5.0;
    speed.stYMotorSpeedConfig.fMoveSpeed = 50.0;
    speed.stZMotorSpeedConfig.fGear = 400.0;
    speed.stZMotorSpeedConfig.fAccDistance = 1.0;
    speed.stZMotorSpeedConfig.fSpeed = 5.0;
    speed.stUMotorSpeedConfig.fGear = 100.0;
    speed.stUMotorSpeedConfig.fAccDistance = 5.0;
    speed.stUMotorSpeedConfig.fSpeed = 20.0;
    speed.stIcMotorSpeedConfig.nAccDistance = 200;
    speed.stIcMotorSpeedConfig.nSpeed = 4000;
    speed.stSiMotorSpeedConfig.nAccDistance = 200;
    speed.stSiMotorSpeedConfig.nSpeed = 4000;

    TL_FUNCTION_CONFIG &fn = cfg.stFunctionConfig;
    fn.stAutoPrint.dbXPrintDpi = 360.0;
    std::strcpy(fn.stAutoPrint.cImageFilePath, "d:S.prn");
    // The escaped backslash makes this the three characters of a drive root.
    std::strcpy(fn.stAutoPrint.cAutoRipInFilePath, "d:\\");

    TL_ACTION_CONFIG &act = cfg.stActionConfig;
    act.stWhiteCtrConfig.fHotTemp = 35.0f;
    act.nTimeSigOutPrinting = 1000;

    TL_CLEAN_PARA &clean = cfg.stCleanPara;
    clean.nPumpWastInkTimeFlash = 500;
    clean.dbFlashXPos = 0.0;
    clean.dbProtectHeadXPos = 0.0;
    clean.nPumpWateInkSpace = 100;
    clean.stPrintCleanConfig.nSpaceTime = 300;
    clean.stPrintCleanConfig.nFlashTime = 10;
    clean.stStandbyCleanConfig.nSpaceTime = 3600;
    clean.stStandbyCleanConfig.nFlashTime = 1;

    TL_HIGHT_CYCLE_PRINT_CFG &cyc = cfg.stHightCyclePrintCfg;
    cyc.fCircleRaster = 720.0f;
    cyc.fCircleXGearRepair = 1.0f;
    cyc.nCircleHeadLines = 2;
    cyc.nCircleRstSpeed = 2000;
    cyc.stHightCycleUvCfg.nUvPower = 50;
    cyc.stHightCycleUvCfg.nUvLedNum = 2;
    // An on-time of 5 in a period of 10 gives half the period, for white and for oil alike.
    cyc.stHightCycleUvCfg.nWhiteUvPeriod = 10;
    cyc.stHightCycleUvCfg.nWhiteUvOnTime = 5;
    cyc.stHightCycleUvCfg.nOilUvPeriod = 10;
    cyc.stHightCycleUvCfg.nOilUvOnTime = 5;
    cyc.stHightCycleUvCfg.fUvLedGap = 5.0f;
    cyc.stHightCycleUvCfg.fUvLedRange = 500.0f;
}
