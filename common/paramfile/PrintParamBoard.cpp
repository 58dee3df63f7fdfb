/*
 * Maps the board description of the record to a parameter group with five child groups: main
 * board, head board, travel limits, motors and raster. The board reader applies its own parameters
 * and then sends each child to the reader for its name, stopping at the first one that fails; the
 * writer builds the same nesting in a fixed order. Four of the children are pure row tables, while
 * the head board is handled by hand because its text field needs extra care.
 */
#include "CPrintParam.h"

#include "PrintParamFields.h"

#include <cstring>

using printparam::FieldRow;

namespace {

// Some numbers here are sets of bits and not plain choices. By its description nBoardOption counts
// bits from 1, so OnePass (third bit, 4) together with special actions (fourth bit, 8) is stored
// as 12.
const FieldRow kBoardRows[] = {
    PP_ROW(TL_BOARD_CONFIG, bHeadCarOrigin, "bool", "小车原点", "0: 左原点; 1: 右原点", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardMemory, "uint", "板卡的内存大小", "单位：M", ""),
    PP_ROW(TL_BOARD_CONFIG, nSoftMemory, "uint", "软件的内存大小", "单位：M", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardTxImageMode, "uint", "图像数据是否分包传输", "0、1：分包8M，2：不分包", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardSupportHeadType, "uint", "板卡支持喷头型号", "dx5:257,dx7:258,tx800:259,5113/4720:260,xp600:261,B7:262,3200:263,7610:264,tx600:265,G5I:513,D3000:266", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardSupportHeadCnt, "uint", "板卡支持喷头数量", "", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardFibreCnt, "uint", "板卡支持光纤数量", "", ""),
    PP_ROW(TL_BOARD_CONFIG, nHeadDataSpecialDeal, "uint", "板卡支持喷头特殊数据处理", "0：无特殊处理，1: 4720 二次支持独立打印, 2、3：正反斜装, 第4位为1，扫描羽化拼接羽化", ""),
    PP_ROW(TL_BOARD_CONFIG, nBoardOption, "uint", "板卡支持功能选项", "第1位：可变数据，第2位：高速圆柱，第3位：OnePass，第4位：支持特殊动作（纸箱机，划线机）", ""),
};

// nVer packs two numbers: the high 16 bits hold the major version and the low 16 bits the minor
// one. Version 2.5 is 2 * 65536 + 5 = 131077, which is what the decimal "uint" text shows.
const FieldRow kMainBoardInfoRows[] = {
    PP_ROW(TL_MAIN_BOARD_INFO, nId, "uint", "ID", "", ""),
    PP_ROW(TL_MAIN_BOARD_INFO, nVer, "uint", "版本", "高16位为高版本， 低16为为低版本", ""),
    PP_ROW(TL_MAIN_BOARD_INFO, nType, "uint", "机型定义", "", ""),
};

// szNozzleModle is the one text in this table and is stored in a character array of fixed size
// inside the record.
const FieldRow kHeadBoardInfoRows[] = {
    PP_ROW(TL_HEAD_BOARD_INFO, nId, "uint", "ID", "", ""),
    PP_ROW(TL_HEAD_BOARD_INFO, nVer, "uint", "版本", "高16位为高版本， 低16为为低版本", ""),
    PP_ROW(TL_HEAD_BOARD_INFO, szNozzleModle, "string", "喷头型号", "", ""),
};

// Units differ by row: X, Y and Z travel are in millimetres, the ink stack and the wiper in
// pulses.
const FieldRow kStrokeInfoRows[] = {
    PP_ROW(TL_STROKE_INFO, nMaxTripX, "uint", "X 最大行程", "单位：毫米", ""),
    PP_ROW(TL_STROKE_INFO, bMaxTripYIsEnded, "bool", "Y 最大行程做终点限位", "", ""),
    PP_ROW(TL_STROKE_INFO, nMaxTripY, "uint", "Y 最大行程", "单位：毫米", ""),
    PP_ROW(TL_STROKE_INFO, nMaxTripZ, "uint", "Z 最大行程", "单位：毫米", ""),
    PP_ROW(TL_STROKE_INFO, nMaxTripInkstack, "uint", "墨栈最大行程", "单位：脉冲", ""),
    PP_ROW(TL_STROKE_INFO, nMaxTripScrapink, "uint", "刮片最大行程", "单位：脉冲", ""),
};

// The meaning of 0 is not the same for all motors. It switches X, Z, the ink stack and the wiper
// off, but for Y it means normal movement, with 1 reversing the direction of the on-screen moves.
// The two check heights also differ in unit, pulses for the ink stack and millimetres for Z.
const FieldRow kMotorCfgInfoRows[] = {
    PP_ROW(TL_MOTOR_CFG_INFO, nXMotorMode, "uint", "X电机使用方式", "与板卡X马达寄存器模式对应（0：关闭，1：正常动作）", "0,1"),
    PP_ROW(TL_MOTOR_CFG_INFO, nYMotorMode, "uint", "Y电机使用方式", "与板卡Y马达寄存器模式对应(0：正常，1：界面动作反向)", ""),
    PP_ROW(TL_MOTOR_CFG_INFO, nZMotorMode, "uint", "Z电机使用方式", "0：关闭，1：小车升降，Z轴原点在下，2：小车升降，Z轴原点在上，3：横梁升降原点在上z在主板，4：横梁升降原点在下z在主板，5：平台升降原点在上z在主板，6：平台升降原点在上z在小车，7：相对定位平台升降原点在上z在主板，8：相对定位平台升降原点在上z在小车", "0,1,2,3,4,5,6,7,8,9"),
    PP_ROW(TL_MOTOR_CFG_INFO, nICMotorMode, "uint", "墨栈电机使用方式", "板卡马达寄存器模式对应（0：关闭，1：正常动作）", "0,1"),
    PP_ROW(TL_MOTOR_CFG_INFO, nSIMotorMode, "uint", "刮片电机使用方式", "板卡马达寄存器模式对应（0：关闭，1：正常动作）", "0,1,2"),
    PP_ROW(TL_MOTOR_CFG_INFO, nIcMotoCheckHeight, "uint", "墨栈错误检测高度", "单位：脉冲，0：不检测墨栈限位是否正常", ""),
    PP_ROW(TL_MOTOR_CFG_INFO, nZMotoCheckHeight, "uint", "Z轴错误误检测高度", "单位：mm，0：不检测墨栈限位是否正常", ""),
};

// The position types choose between pulse (0) and raster (1) positioning separately for X and Y.
const FieldRow kRasterCfgInfoRows[] = {
    PP_ROW(TL_RASTER_CFG_INFO, nXRasterPos, "uint", "X光栅位置类型", "0 脉冲定位，1 光栅定位", "0,1"),
    PP_ROW(TL_RASTER_CFG_INFO, nXPrintContinue, "uint", "X光栅是否连续", "0 正常，1 模式1, 2 模式2， 3: 板卡随机", "0,1,2,3"),
    PP_ROW(TL_RASTER_CFG_INFO, fXRasterPrecision, "double", "X光栅精度", "", ""),
    PP_ROW(TL_RASTER_CFG_INFO, nYRasterPos, "uint", "Y光栅位置类型", "0 脉冲定位，1 光栅定位", "0,1"),
    PP_ROW(TL_RASTER_CFG_INFO, fYRasterPrecision, "double", "Y光栅精度", "", ""),
};

} // namespace

bool CPrintParam::readBoardConfig(TL_BOARD_CONFIG &part, const ParamGroup &group)
{
    // A group of another name is refused before the part is touched.
    if (group.name != "TL_BOARD_CONFIG")
        return false;
    printparam::applyItems(&part, kBoardRows, printparam::rowCount(kBoardRows), group);
    for (const auto &child : group.groups) {
        const std::string &n = child.name;
        // Starts as true for each child, so a group with an unknown name is passed over and does
        // not count as a failure.
        bool ok = true;
        if (n == "TL_MAIN_BOARD_INFO")
            ok = readMainBoardInfo(part.stMainBoardInfo, child);
        else if (n == "TL_HEAD_BOARD_INFO")
            ok = readHeadBoardInfo(part.stHeadBoardInfo, child);
        else if (n == "TL_STROKE_INFO")
            ok = readStrokeInfo(part.stStrokeInfo, child);
        else if (n == "TL_MOTOR_CFG_INFO")
            ok = readMotorCfgInfo(part.stMotorCfgInfo, child);
        else if (n == "TL_RASTER_CFG_INFO")
            ok = readRasterCfgInfo(part.stRasterCfgInfo, child);
        // Stops at once. The board's own parameters and the children read before this one stay
        // stored, so after false the part may be a mix of old and new values.
        if (!ok)
            return false;
    }
    return true;
}

void CPrintParam::writeBoardConfig(ParamGroup &parent, const TL_BOARD_CONFIG &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_BOARD_CONFIG", "板卡配置", kBoardRows, printparam::rowCount(kBoardRows), &part);
    // The order here fixes the order of the child groups in the tree; the reader goes by name and
    // accepts any order.
    writeMainBoardInfo(group, part.stMainBoardInfo);
    writeHeadBoardInfo(group, part.stHeadBoardInfo);
    writeStrokeInfo(group, part.stStrokeInfo);
    writeMotorCfgInfo(group, part.stMotorCfgInfo);
    writeRasterCfgInfo(group, part.stRasterCfgInfo);
    // Moved last, since the children above had to be added to the local group first.
    parent.groups.push_back(std::move(group));
}

// Goes item by item instead of using applyItems, because the rule for the head model needs to know
// which row an item matched and which type the item states. False is returned for a wrong group
// name and for nothing else.
bool CPrintParam::readHeadBoardInfo(TL_HEAD_BOARD_INFO &part, const ParamGroup &group)
{
    if (group.name != "TL_HEAD_BOARD_INFO")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row =
            printparam::applyItem(&part, kHeadBoardInfoRows, printparam::rowCount(kHeadBoardInfoRows), item);
        // A head model of another type empties the field.
        if (printparam::isRow(row, "szNozzleModle") && item.type != "string")
            std::memset(part.szNozzleModle, 0, sizeof part.szNozzleModle);
    }
    return true;
}

void CPrintParam::writeHeadBoardInfo(ParamGroup &parent, const TL_HEAD_BOARD_INFO &part)
{
    // No special case is needed when writing: the row table alone supplies the type "string" for
    // the head model.
    parent.groups.push_back(printparam::makeGroup("TL_HEAD_BOARD_INFO", "小车板信息", kHeadBoardInfoRows,
                                                  printparam::rowCount(kHeadBoardInfoRows), &part));
}

// These groups have no rule beyond their row tables, so one table each is enough for both
// directions.
PP_PLAIN_GROUP(readMainBoardInfo, writeMainBoardInfo, TL_MAIN_BOARD_INFO, "TL_MAIN_BOARD_INFO", "主板信息",
               kMainBoardInfoRows)
PP_PLAIN_GROUP(readStrokeInfo, writeStrokeInfo, TL_STROKE_INFO, "TL_STROKE_INFO", "行程", kStrokeInfoRows)
PP_PLAIN_GROUP(readMotorCfgInfo, writeMotorCfgInfo, TL_MOTOR_CFG_INFO, "TL_MOTOR_CFG_INFO", "马达动作配置",
               kMotorCfgInfoRows)
PP_PLAIN_GROUP(readRasterCfgInfo, writeRasterCfgInfo, TL_RASTER_CFG_INFO, "TL_RASTER_CFG_INFO", "光栅配置",
               kRasterCfgInfoRows)
