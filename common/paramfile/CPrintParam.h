/*
 * Declares the two-way mapping between the nested printer record and a tree of named groups. On
 * loading, readPrinterTree passes each direct child of the root to the reader for its name; on
 * saving, printerTree calls the writers one after another on a shared root. Nested sub-records
 * have readers and writers of their own, which these two functions do not call directly. A new
 * top-level group needs a reader, a writer, a call in printerTree and a name test in
 * readPrinterTree, or it is lost in one direction.
 */
#pragma once
#include "ParamGroup.h"
#include "TlPrinterConfig.h"

// Maps the device library's configuration record TL_PRINTER_CONFIG to and
// from a parameter tree, group by group. Readers (tree to record) take the
// group's sub-record and a group and fail only on a wrong group name or a
// malformed array group; writers (record to tree) append the group, with its
// display texts and option lists, to the parent. The class holds no state.
class CPrintParam
{
public:
    // Virtual so that a derived mapping can be deleted through a CPrintParam pointer.
    virtual ~CPrintParam() = default;

    // Whole record. saveConfigFile reports whether the file was written;
    // loadConfigFile leaves the record all zero when it fails.
    virtual bool saveConfigFile(const char *path, const TL_PRINTER_CONFIG &record);
    // The record is cleared before the file is opened, so a failed load wipes what it held. A
    // caller that wants to keep its current settings on failure has to load into a separate
    // record.
    virtual bool loadConfigFile(const char *path, TL_PRINTER_CONFIG &record);
    // Both clear functions assign a freshly constructed value, so a reused item or group carries
    // over no texts, options or children.
    virtual void clearParamItem(ParamItem &item);
    virtual void clearParamGroup(ParamGroup &group);

    // Readers.
    virtual bool readUiConfig(TL_UI_CONFIG &part, const ParamGroup &group);
    // Fills the material selection and gears that are later compared with the Y gear, so its group
    // has to precede TL_MOTOR_SPEED_CONFIG in the tree.
    virtual bool readCommonConfig(TL_COMMON_CONFIG &part, const ParamGroup &group);
    // The readers from here to readCorrectPrintConfig are not called by readPrinterTree, which has
    // no name test for these groups: placed directly under the root, they would be passed over
    // silently.
    virtual bool readMarginConfig(TL_MARGIN_CONFIG &part, const ParamGroup &group);
    virtual bool readEclosionConfig(TL_ECLOSION_CONFIG &part, const ParamGroup &group);
    virtual bool readColorBarConfig(TL_COLOR_BAR_CONFIG &part, const ParamGroup &group);
    virtual bool readSpecailPrintConfig(TL_SPECAIL_PRINT_CONFIG &part, const ParamGroup &group);
    virtual bool readFlashConfig(TL_FLASH_CONFIG &part, const ParamGroup &group);
    virtual bool readCutInkConfig(TL_CUT_INK_CONFIG &part, const ParamGroup &group);
    // The material gears read here are not final. If the selected one is below 10, the alignment
    // after the motor speeds overwrites all of them: selected gear 0 and Y gear 100 give 100
    // throughout.
    virtual bool readCorrectPrintConfig(TL_CORRECT_PRINT_CONFIG &part, const ParamGroup &group);
    virtual bool readHeadConfig(TL_HEAD_CONFIG &part, const ParamGroup &group);
    // Not to be confused with readBoardBaseCfg: TL_BOARD_CONFIG fills stBoardConfig and
    // TL_BOARD_BASE_CFG fills stBoardBaseCfg, and a tree may lack either one and still load.
    virtual bool readBoardConfig(TL_BOARD_CONFIG &part, const ParamGroup &group);
    virtual bool readMainBoardInfo(TL_MAIN_BOARD_INFO &part, const ParamGroup &group);
    virtual bool readHeadBoardInfo(TL_HEAD_BOARD_INFO &part, const ParamGroup &group);
    virtual bool readStrokeInfo(TL_STROKE_INFO &part, const ParamGroup &group);
    virtual bool readMotorCfgInfo(TL_MOTOR_CFG_INFO &part, const ParamGroup &group);
    virtual bool readRasterCfgInfo(TL_RASTER_CFG_INFO &part, const ParamGroup &group);
    // The gear alignment runs straight after this call, before its result is checked; on failure
    // the scratch record is dropped, so the aligned values never reach the caller.
    virtual bool readMotorSpeedConfig(TL_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    virtual bool readXMotorSpeedConfig(TL_X_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    // A selected material gear of 10 or more replaces the fGear read here, so editing only the Y
    // gear in a file has no lasting effect while such a material is selected.
    virtual bool readYMotorSpeedConfig(TL_Y_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    virtual bool readZMotorSpeedConfig(TL_Z_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    virtual bool readUMotorSpeedConfig(TL_U_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    // The Ic and Si records keep distance and speed in nAccDistance and nSpeed, whereas the X, Y,
    // Z and U records use fields with an f prefix.
    virtual bool readIcMotorSpeedConfig(TL_IC_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    virtual bool readSiMotorSpeedConfig(TL_SI_MOTOR_SPEED_CONFIG &part, const ParamGroup &group);
    virtual bool readFunctionConfig(TL_FUNCTION_CONFIG &part, const ParamGroup &group);
    virtual bool readHeightMeasure(TL_HEIGHT_MEASURE &part, const ParamGroup &group);
    virtual bool readUvConfig(TL_UV_CONFIG &part, const ParamGroup &group);
    virtual bool readPowerOffContinuePrint(TL_POWER_OFF_CONTINUE_PRINT &part, const ParamGroup &group);
    virtual bool readAutoPrint(TL_AUTO_PRINT &part, const ParamGroup &group);
    virtual bool read3dPrint(TL_3D_PRINT &part, const ParamGroup &group);
    virtual bool readCut(TL_CUT &part, const ParamGroup &group);
    virtual bool readPrintYaction(TL_PRINT_YACTION &part, const ParamGroup &group);
    virtual bool readXyMarginLocate(TL_XY_MARGIN_LOCATE &part, const ParamGroup &group);
    virtual bool readActionConfig(TL_ACTION_CONFIG &part, const ParamGroup &group);
    virtual bool readWhiteCtrConfig(TL_WHITE_CTR_CONFIG &part, const ParamGroup &group);
    virtual bool readCleanPara(TL_CLEAN_PARA &part, const ParamGroup &group);
    virtual bool readPrintCleanConfig(TL_PRINT_CLEAN_CONFIG &part, const ParamGroup &group);
    virtual bool readStandbyCleanConfig(TL_STANDBY_CLEAN_CONFIG &part, const ParamGroup &group);
    virtual bool readProtectHeadConfig(TL_PROTECT_HEAD_CONFIG &part, const ParamGroup &group);
    virtual bool readTestCfgPrnPara(TL_TEST_CFG_PRN_PARA &part, const ParamGroup &group);
    // The spelling HIGHT is also part of the group name that readPrinterTree compares. Correcting
    // it in one place only would make the group unknown and leave its part of the record zero.
    virtual bool readHightCyclePrintCfg(TL_HIGHT_CYCLE_PRINT_CFG &part, const ParamGroup &group);

    // Writers of the groups from the user interface to the wiper speeds.
    virtual void writeUiConfig(ParamGroup &parent, const TL_UI_CONFIG &part);
    // Writers append to `parent`, so the order of the calls in printerTree becomes the order of
    // the groups in the tree, and on loading the order in which they are read.
    virtual void writeCommonConfig(ParamGroup &parent, const TL_COMMON_CONFIG &part);
    virtual void writeMarginConfig(ParamGroup &parent, const TL_MARGIN_CONFIG &part);
    virtual void writeEclosionConfig(ParamGroup &parent, const TL_ECLOSION_CONFIG &part);
    virtual void writeColorBarConfig(ParamGroup &parent, const TL_COLOR_BAR_CONFIG &part);
    virtual void writeSpecailPrintConfig(ParamGroup &parent, const TL_SPECAIL_PRINT_CONFIG &part);
    virtual void writeFlashConfig(ParamGroup &parent, const TL_FLASH_CONFIG &part);
    virtual void writeCutInkConfig(ParamGroup &parent, const TL_CUT_INK_CONFIG &part);
    virtual void writeCorrectPrintConfig(ParamGroup &parent, const TL_CORRECT_PRINT_CONFIG &part);
    virtual void writeHeadConfig(ParamGroup &parent, const TL_HEAD_CONFIG &part);
    virtual void writeBoardConfig(ParamGroup &parent, const TL_BOARD_CONFIG &part);
    virtual void writeMainBoardInfo(ParamGroup &parent, const TL_MAIN_BOARD_INFO &part);
    virtual void writeHeadBoardInfo(ParamGroup &parent, const TL_HEAD_BOARD_INFO &part);
    virtual void writeStrokeInfo(ParamGroup &parent, const TL_STROKE_INFO &part);
    virtual void writeMotorCfgInfo(ParamGroup &parent, const TL_MOTOR_CFG_INFO &part);
    virtual void writeRasterCfgInfo(ParamGroup &parent, const TL_RASTER_CFG_INFO &part);
    virtual void writeMotorSpeedConfig(ParamGroup &parent, const TL_MOTOR_SPEED_CONFIG &part);
    virtual void writeXMotorSpeedConfig(ParamGroup &parent, const TL_X_MOTOR_SPEED_CONFIG &part);
    virtual void writeYMotorSpeedConfig(ParamGroup &parent, const TL_Y_MOTOR_SPEED_CONFIG &part);
    virtual void writeZMotorSpeedConfig(ParamGroup &parent, const TL_Z_MOTOR_SPEED_CONFIG &part);
    virtual void writeUMotorSpeedConfig(ParamGroup &parent, const TL_U_MOTOR_SPEED_CONFIG &part);
    virtual void writeIcMotorSpeedConfig(ParamGroup &parent, const TL_IC_MOTOR_SPEED_CONFIG &part);
    virtual void writeSiMotorSpeedConfig(ParamGroup &parent, const TL_SI_MOTOR_SPEED_CONFIG &part);

    // Writers of the function, action and white-ink groups.
    virtual void WriteFunctionConfig(ParamGroup &parent, const TL_FUNCTION_CONFIG &part);
    // This and the following writers start with a capital W. An override has to match the case
    // exactly; otherwise it declares a new function and the base version keeps running, which the
    // override keyword turns into a compile error.
    virtual void WriteHeightMeasure(ParamGroup &parent, const TL_HEIGHT_MEASURE &part);
    virtual void WriteUvConfig(ParamGroup &parent, const TL_UV_CONFIG &part);
    virtual void WritePowerOffContinuePrint(ParamGroup &parent, const TL_POWER_OFF_CONTINUE_PRINT &part);
    virtual void WriteAutoPrint(ParamGroup &parent, const TL_AUTO_PRINT &part);
    virtual void Write3DPrint(ParamGroup &parent, const TL_3D_PRINT &part);
    virtual void WriteCut(ParamGroup &parent, const TL_CUT &part);
    virtual void WritePrintYAction(ParamGroup &parent, const TL_PRINT_YACTION &part);
    virtual void WriteXYMarginLocate(ParamGroup &parent, const TL_XY_MARGIN_LOCATE &part);
    virtual void WriteActionConfig(ParamGroup &parent, const TL_ACTION_CONFIG &part);
    virtual void WriteWhiteCtrConfig(ParamGroup &parent, const TL_WHITE_CTR_CONFIG &part);

    // Writers of the cleaning, test-print and high-cycle groups.
    virtual void WriteCleanPara(ParamGroup &parent, const TL_CLEAN_PARA &part);
    virtual void WritePrintCleanConfig(ParamGroup &parent, const TL_PRINT_CLEAN_CONFIG &part);
    virtual void WriteStandbyCleanConfig(ParamGroup &parent, const TL_STANDBY_CLEAN_CONFIG &part);
    virtual void WriteProtectHeadConfig(ParamGroup &parent, const TL_PROTECT_HEAD_CONFIG &part);
    // printerTree ignores the bool returned by this writer, by WriteHightCyclePrintCfg and by
    // writeBoardBaseCfg, so a false from an override does not stop a save.
    virtual bool WriteTestCfgPrnPara(ParamGroup &parent, const TL_TEST_CFG_PRN_PARA &part);
    virtual bool WriteHightCyclePrintCfg(ParamGroup &parent, const TL_HIGHT_CYCLE_PRINT_CFG &part);
    virtual bool WriteHightCycleUvCfg(ParamGroup &parent, const TL_HIGHT_CYCLE_UV_CFG &part);
    virtual bool WriteHightCycleLineOffset(ParamGroup &parent, const TL_HIGHT_CYCLE_LINE_OFFSET &part);

    // Virtual functions take their table slots in order of declaration under the usual C++ ABI.
    // Moving these up to the other readers would shift the slots after them and break separately
    // built modules that are not recompiled.
    virtual bool readHightCycleUvCfg(TL_HIGHT_CYCLE_UV_CFG &part, const ParamGroup &group);
    virtual bool readHightCycleLineOffset(TL_HIGHT_CYCLE_LINE_OFFSET &part, const ParamGroup &group);
    virtual bool readBoardBaseCfg(TL_BOARD_BASE_CFG &part, const ParamGroup &group);
    virtual bool writeBoardBaseCfg(ParamGroup &parent, const TL_BOARD_BASE_CFG &part);

    // The tree of a whole record (what saveConfigFile writes) and the
    // record of a whole tree (what loadConfigFile reads; all zero on failure).
    ParamGroup printerTree(const TL_PRINTER_CONFIG &record);
    // Not virtual, but the readers it calls are: a derived class can change how one group is read,
    // while the name tests, the scratch record and the gear alignment stay as they are.
    bool readPrinterTree(const ParamGroup &root, TL_PRINTER_CONFIG &record);

    // The all-zero record written and read back once: zeros with every
    // reader's presets and corrections (floors, defaults, the enabled heads).
    // The built-in default configuration is made from it.
    static TL_PRINTER_CONFIG defaultRecord();
};
