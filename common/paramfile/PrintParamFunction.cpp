/*
 * Converts the function settings of a print configuration between plain structs and a tree of
 * named parameter groups. Each struct has a table of rows naming its fields, and the same table
 * drives both directions, so reader and writer stay in step. readFunctionConfig fills its own
 * fields and then hands each known child group to the reader for that struct, while
 * WriteFunctionConfig builds the same tree by letting the sub-writers append to one local group.
 * The UV and automatic printing groups have hand-written readers because they correct or combine
 * values as they arrive.
 */
#include "CPrintParam.h"

#include "PrintParamFields.h"

#include <cstring>

using printparam::FieldRow;

namespace {

// A row ties one struct member to its type name, caption, explanation and, where given, a list of
// choices such as "0,1". Adding a row here makes the field take part in both reading and writing.
const FieldRow kFunctionRows[] = {
    PP_ROW(TL_FUNCTION_CONFIG, bCheckPaper, "bool", "测纸使能", "", ""),
    PP_ROW(TL_FUNCTION_CONFIG, bTaskListDeleteAfterPrint, "bool", "打印完成任务是否删除打印任务列表", "0：正常删除，1：保留不删除", ""),
    PP_ROW(TL_FUNCTION_CONFIG, bIsAutoPaper, "bool", "是否自动走料", "0：软件走料，1：板卡走料", ""),
    PP_ROW(TL_FUNCTION_CONFIG, nYPassMoveMode, "hex", "X运动是否等待走料", "0：每pass不检查Y运动完成，1：每pass检查Y运动完成", ""),
    PP_ROW(TL_FUNCTION_CONFIG, nYLocationMode, "uint", "Y定位模式", "0：原点定位，1：相对定位", "0,1"),
    PP_ROW(TL_FUNCTION_CONFIG, nYPassResidualMode, "uint", "Ypass步进误差补偿模式", "0：不补偿，1：小数点补偿，2-50：比例补偿系数,系数越大，补偿越多", ""),
    PP_ROW(TL_FUNCTION_CONFIG, nXPrintStartMoveMode, "uint", "打印开始和结束小车移动模式", "0：移动到起始点打印，1：直接打印", "0,1"),
    PP_ROW(TL_FUNCTION_CONFIG, nPrintEnoughTrigError, "uint", "打印列数不够是否报错", "0：报错，1：不报错", "0,1"),
};

// The type column, not the prefix of the member name, says how a value is treated:
// bAdjHeightPrintEn is a "uint" because it has three states (report only, adjust, ignore). The
// signed millimetre fields use the sign as the direction of the Z movement.
const FieldRow kHeightMeasureRows[] = {
    PP_ROW(TL_HEIGHT_MEASURE, nMeasureHeightMode, "uint", "测高模式", "0：手动机械测高，1：手动红外测高，2：打印前自动红外测高，3：高速圆柱红外测高", "0,1,2,3"),
    PP_ROW(TL_HEIGHT_MEASURE, nMeasurePort, "uint", "红外检测端口设置", "接主板：1：M端口，0：P端口，接小车板：1：小车XE端口，0：主板M端口,2:主板的zo", "0,1,2"),
    PP_ROW(TL_HEIGHT_MEASURE, dbZMoveSpeed, "double", "红外自动测高Z移动速度", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, dbZMoveUnit, "double", "红外自动测高Z每次移动距离", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, bMeasureHeightXEn, "bool", "测高前X是否移动", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, fMeasureHeightXPos, "float", "测高前小车位置", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, bMeasureHeightYEn, "bool", "测高前Y是否移动", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, fMeasureHeightYPos, "float", "测高前Y起点位置", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, bMeasureHeightZEn, "bool", "测高前Z是否移动", "", ""),
    PP_ROW(TL_HEIGHT_MEASURE, fMeasureHeightZPos, "float", "测高前z移动距离", "单位mm，正数，正方向移动距离，负数，反方向移动距离，方便z调整到一定高度后再测高", ""),
    PP_ROW(TL_HEIGHT_MEASURE, fMeasureHeightZMove, "float", "测高时z每次移动最大距离值", "单位mm，正数，正方向移动距离，负数，反方向移动距离，数值大每次移动距离大，推荐设置100或者-100", ""),
    PP_ROW(TL_HEIGHT_MEASURE, bAdjHeightPrintEn, "uint", "打印时红外测高是否调整", "0:不调整但报错，1：自动调整，2：不调整也不报错", ""),
    PP_ROW(TL_HEIGHT_MEASURE, nMeasureHeightPort, "uint", "测高输出端口", "1-12：主板24V端口，13-14：主板5V端口，20：小车板spk端口，21：小车板O0端口，22:小车板O1端口", ""),
    PP_ROW(TL_HEIGHT_MEASURE, fZMoveDistanceAfterMH, "float", "测高完成后修正值", "单位mm，正数，正方向移动距离，负数，反方向移动距离", ""),
};

// nDirectionUVEn is a four-bit mask. The upper two bits hold the lamp states while printing to the
// right and the lower two those while printing to the left, so 12 (binary 1100) lights both lamps
// on rightward passes only.
const FieldRow kUvRows[] = {
    PP_ROW(TL_UV_CONFIG, bEn, "bool", "uv灯使能", "", ""),
    PP_ROW(TL_UV_CONFIG, nDirectionUVEn, "hex", "向左向右打印时UV灯使能", "4个二进制位，F(1111)表示全开，无论向左或右打印。高2位表示向右打印时左右UV等的状态，低2位表示向左打印时的UV灯状态", "0-15"),
    PP_ROW(TL_UV_CONFIG, fUVRightDistance, "double", "右边灯到第1喷头间距", "", ""),
    PP_ROW(TL_UV_CONFIG, fUVLeftDistance, "double", "左边灯到第1喷头间距", "", ""),
    PP_ROW(TL_UV_CONFIG, fIamgeAddDistance, "double", "图片两边增加宽度", "", ""),
    PP_ROW(TL_UV_CONFIG, fBeforeOpenUVDistance, "float", "UV灯提前打开距离", "", ""),
};

const FieldRow kPowerOffRows[] = {
    PP_ROW(TL_POWER_OFF_CONTINUE_PRINT, nContinuePrintMode, "uint", "模式", "0：不开启，1：写真机模式断电续打", "0,1,2"),
};

// TL_AUTO_PRINT holds the first four, TL_AUTO_RIP the last two; either group may carry all six.
const FieldRow kAutoRows[] = {
    PP_ROW(TL_AUTO_PRINT, nAutoPrintMode, "uint", "模式", "0：固定文件路径打印,1：软件扫描目录下是否有改prn文件，有则自动打印", "0,1"),
    PP_ROW(TL_AUTO_PRINT, nAutoPreViewMode, "uint", "预览模式", "0：不预览；  1：预览", "0,1"),
    PP_ROW(TL_AUTO_PRINT, dbXPrintDpi, "double", "pass横向精度", "", ""),
    PP_ROW(TL_AUTO_PRINT, cImageFilePath, "filepath", "文件打印路径和名称", "", ""),
    PP_ROW(TL_AUTO_PRINT, nAutoRipMode, "uint", "模式", "0：禁用此功能, 1：扫描目录下是否有bmp,tiff,jpg,jpeg,ps,pdf文件，自动RIP", "0,1"),
    PP_ROW(TL_AUTO_PRINT, cAutoRipInFilePath, "filepath", "自动RIP图片所在路径", "", ""),
};

const FieldRow k3dPrintRows[] = {
    PP_ROW(TL_3D_PRINT, nPrintMode, "int", "模式", "0：关闭，1：软件根据配置移动，2：根据任务调整白边", "0,1,2"),
    PP_ROW(TL_3D_PRINT, nPrintDir, "int", "Z移动方向", "0：终点，1：原点", "0,1"),
    PP_ROW(TL_3D_PRINT, fPrintHeightPass, "float", "Z每次移动距离", "单位：mm", ""),
};

// The three positions are in millimetres along X.
const FieldRow kCutRows[] = {
    PP_ROW(TL_CUT, nMode, "uint", "Mode", "0：off，1：on", "0,1"),
    PP_ROW(TL_CUT, nPort, "uint", "Port", "", ""),
    PP_ROW(TL_CUT, nSpeedMode, "uint", "nSpeedMode", "", "0,1,2"),
    PP_ROW(TL_CUT, fStartPos, "float", "x start pos", "unit：mm", ""),
    PP_ROW(TL_CUT, fMidPos, "float", "x middle pos", "unit：mm", ""),
    PP_ROW(TL_CUT, fEndPos, "float", "x end pos", "unit：mm", ""),
};

// In the two position fields 0 and 1 are commands, not distances: 0 leaves Y still, and 1 sends it
// to the end in step 1 or to the origin in step 2. Other values are a distance in millimetres.
const FieldRow kPrintYactionRows[] = {
    PP_ROW(TL_PRINT_YACTION, nMode, "uint", "Mode", "0：off，1：After print y reset ", "0,1"),
    PP_ROW(TL_PRINT_YACTION, nPort, "uint", "Port", "", ""),
    PP_ROW(TL_PRINT_YACTION, nSpeedMode, "uint", "nSpeedMode", "", "0,1,2"),
    PP_ROW(TL_PRINT_YACTION, fStartPos, "float", "Y step 1 pos", "unit：mm, 0:y no move, 1: y move end, other:y move distance", ""),
    PP_ROW(TL_PRINT_YACTION, fEndPos, "float", "Y step 2 pos", "unit：mm, 0:y no move, 1: y move origin pos, other:y move distance", ""),
};

// An offset of 0 means no move on that axis, so X and Y can be used independently.
const FieldRow kXyMarginLocateRows[] = {
    PP_ROW(TL_XY_MARGIN_LOCATE, nMode, "uint", "Mode", "0：normal action", "0"),
    PP_ROW(TL_XY_MARGIN_LOCATE, fXOffsetPos, "float", "X offset value", "unit：mm, 0:no move, other:x offset distance", ""),
    PP_ROW(TL_XY_MARGIN_LOCATE, fYOffsetPos, "float", "Y offset value", "unit：mm, 0:no move, other:y offset distance", ""),
};

} // namespace

// Returns false only for a group of another name, and then before anything in part has been
// changed.
bool CPrintParam::readFunctionConfig(TL_FUNCTION_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_FUNCTION_CONFIG")
        return false;
    // The group's own fields come from its items, while the nested structs come from its child
    // groups below.
    printparam::applyItems(&part, kFunctionRows, printparam::rowCount(kFunctionRows), group);
    // The sub-readers' results do not fail the group.
    for (const auto &child : group.groups) {
        // Child groups may come in any order, since each is matched by name. An unknown name
        // matches no branch and is skipped, and a struct whose group is absent keeps the values it
        // had before the call.
        const std::string &n = child.name;
        if (n == "TL_HEIGHT_MEASURE")
            readHeightMeasure(part.stHeightMeasure, child);
        else if (n == "TL_UV_CONFIG")
            readUvConfig(part.stUvConfig, child);
        else if (n == "TL_POWER_OFF_CONTINUE_PRINT")
            readPowerOffContinuePrint(part.stPowerOffContinuePrint, child);
        else if (n == "TL_AUTO_PRINT" || n == "TL_AUTO_RIP")
            readAutoPrint(part.stAutoPrint, child);
        else if (n == "TL_3D_PRINT")
            read3dPrint(part.st3dPrint, child);
        else if (n == "TL_CUT")
            readCut(part.stCut, child);
        else if (n == "TL_PRINT_YACTION")
            readPrintYaction(part.stPrintYaction, child);
        else if (n == "TL_XY_MARGIN_LOCATE")
            readXyMarginLocate(part.stXyMarginLocate, child);
    }
    return true;
}

// Mirrors readFunctionConfig: each group name written by the sub-writers must have a branch there,
// or the settings would be saved but not loaded again.
void CPrintParam::WriteFunctionConfig(ParamGroup &parent, const TL_FUNCTION_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_FUNCTION_CONFIG", "功能配置", kFunctionRows,
                                             printparam::rowCount(kFunctionRows), &part);
    // The sub-writers append to the local group, so they must run before it is moved into the
    // parent at the end.
    WriteHeightMeasure(group, part.stHeightMeasure);
    WriteUvConfig(group, part.stUvConfig);
    WritePowerOffContinuePrint(group, part.stPowerOffContinuePrint);
    WriteAutoPrint(group, part.stAutoPrint);
    Write3DPrint(group, part.st3dPrint);
    WriteCut(group, part.stCut);
    WritePrintYAction(group, part.stPrintYaction);
    WriteXYMarginLocate(group, part.stXyMarginLocate);
    parent.groups.push_back(std::move(group));
}

// Besides the current mask this reader understands two separate lamp switches, bLeftUVEn and
// bRightUVEn, and folds them into nDirectionUVEn. They are not in kUvRows, so they are read but
// not written back.
bool CPrintParam::readUvConfig(TL_UV_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_UV_CONFIG")
        return false;
    // Cleared first because the switches are ORed in below. Without this, bits left in the struct
    // from before would stay set; with it, a group carrying neither the mask nor a switch ends
    // with all lamps off.
    part.nDirectionUVEn = 0;
    for (const auto &item : group.items) {
        // An item that matches a row is finished here. Only items the table does not know go on to
        // the switch names.
        if (printparam::applyItem(&part, kUvRows, printparam::rowCount(kUvRows), item))
            continue;
        // The two older lamp switches add their bits to the mask.
        if (item.type == "bool" && item.boolValue && item.name == "bLeftUVEn")
            part.nDirectionUVEn |= 10;
        // Each switch sets its lamp's bit in both direction pairs: left is 10 (binary 1010) and
        // right is 5 (binary 0101). With both on the mask becomes 15, every lamp in both
        // directions; a switch that is false adds nothing and clears nothing.
        if (item.type == "bool" && item.boolValue && item.name == "bRightUVEn")
            part.nDirectionUVEn |= 5;
    }
    return true;
}

void CPrintParam::WriteUvConfig(ParamGroup &parent, const TL_UV_CONFIG &part)
{
    parent.groups.push_back(
        printparam::makeGroup("TL_UV_CONFIG", "UV灯", kUvRows, printparam::rowCount(kUvRows), &part));
}

// Serves two group names that fill one struct. The whole table is searched for either name, so a
// field is accepted from whichever group carries it. The fallbacks below run only when their item
// is present; a missing item leaves the field as it was.
bool CPrintParam::readAutoPrint(TL_AUTO_PRINT &part, const ParamGroup &group)
{
    if (group.name != "TL_AUTO_PRINT" && group.name != "TL_AUTO_RIP")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kAutoRows, printparam::rowCount(kAutoRows), item);
        // A resolution below 0.1 cannot be used, so a stored 0 becomes 360, while 0.5 would be
        // kept.
        if (printparam::isRow(row, "dbXPrintDpi") && part.dbXPrintDpi < 0.1)
            part.dbXPrintDpi = 360.0;
        if (printparam::isRow(row, "cImageFilePath") && part.cImageFilePath[0] == 0)
            std::strcpy(part.cImageFilePath, "d:S.prn");
        // A first byte of zero marks an empty path. It is replaced by the root of drive d, three
        // characters plus the terminator, which the array must have room for.
        if (printparam::isRow(row, "cAutoRipInFilePath") && part.cAutoRipInFilePath[0] == 0)
            std::strcpy(part.cAutoRipInFilePath, "d:\\");
    }
    return true;
}

void CPrintParam::WriteAutoPrint(ParamGroup &parent, const TL_AUTO_PRINT &part)
{
    // The split into two groups relies on the row order of kAutoRows: rows 0 to 3 go here and rows
    // 4 and 5 into TL_AUTO_RIP. The counts are written out, so inserting or moving a row means
    // changing 4, the offset and 2 together.
    parent.groups.push_back(printparam::makeGroup("TL_AUTO_PRINT", "自动打印", kAutoRows, 4, &part));
    parent.groups.push_back(printparam::makeGroup("TL_AUTO_RIP", "自动RIP", kAutoRows + 4, 2, &part));
}

// These groups need no correction or combination of fields, so a table and a name are enough to
// supply the reader and writer called above. A group that gains a rule of its own needs a
// hand-written pair like the one for the UV lamps.
PP_PLAIN_GROUP(readHeightMeasure, WriteHeightMeasure, TL_HEIGHT_MEASURE, "TL_HEIGHT_MEASURE", "测高",
               kHeightMeasureRows)
PP_PLAIN_GROUP(readPowerOffContinuePrint, WritePowerOffContinuePrint, TL_POWER_OFF_CONTINUE_PRINT,
               "TL_POWER_OFF_CONTINUE_PRINT", "断电续打", kPowerOffRows)
PP_PLAIN_GROUP(read3dPrint, Write3DPrint, TL_3D_PRINT, "TL_3D_PRINT", "3D打印", k3dPrintRows)
PP_PLAIN_GROUP(readCut, WriteCut, TL_CUT, "TL_CUT", "Cut", kCutRows)
PP_PLAIN_GROUP(readPrintYaction, WritePrintYAction, TL_PRINT_YACTION, "TL_PRINT_YACTION", "PRINT Y ACTION",
               kPrintYactionRows)
PP_PLAIN_GROUP(readXyMarginLocate, WriteXYMarginLocate, TL_XY_MARGIN_LOCATE, "TL_XY_MARGIN_LOCATE",
               "X&Y margin locate config", kXyMarginLocateRows)
