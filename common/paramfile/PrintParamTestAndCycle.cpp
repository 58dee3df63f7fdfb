/*
 * Reads and writes two independent groups: the settings for test patterns, and those for
 * high-speed cylinder printing with its nested UV and line offset groups. The tables describe the
 * fields, and the cylinder reader adds the rules between them. It derives the circumference from
 * diameter and raster instead of loading it, reads the nested groups, and only then forces the
 * remaining values into their ranges. The writers store the structs as they are, without repeating
 * those checks.
 */
#include "CPrintParam.h"

#include "ParamLookup.h"
#include "PrintParamFields.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using printparam::FieldRow;

namespace {

// nPrnType and nInkChlEn are bit masks. Counting from the lowest bit as bit 1, an nPrnType of 5
// means reduced width (bit 1) and ink channels chosen by configuration (bit 3), and an nInkChlEn
// of 5 means that channels 1 and 3 fire.
const FieldRow kTestRows[] = {
    PP_ROW(TL_TEST_CFG_PRN_PARA, nHeadType, "int", "喷头类型", "", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nPrnType, "int", "测试图类型", "第1位为0：正常宽度，1：宽度变小；第2位为1：喷头状态不出色块；第3位为0自动选择通道出墨，为1按配置选择通道出墨;第4位：0：测试图打印和打图动作一致，1：测试图打印前无其他动作", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nInkChlEn, "int", "测试图彩墨喷头出墨通道", "第1位表示喷头第1通道，第2位表示喷头第2通道。。。，为1表示该通道出墨，为0表示该通道不出墨", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nColorHeadPos, "int", "彩墨喷头位置", "", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nVerDistanceTestFileType, "int", "纵向间距测试图类型", "0：矢量图1，1：文件, 2:矢量图2，3:矢量图3", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nLeftDistanceTestFileType, "int", "左间距测试图类型", "0：矢量图1，1：文件, 2:矢量图2", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nRightDistanceTestFileType, "int", "右间距测试图类型", "0：矢量图1，1：文件, 2:矢量图2", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nLeftTabTestFileType, "int", "左套色测试图类型", "0：多pass矢量图，1：文件,2:1PASS矢量图", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nRightTabTestFileType, "int", "右套色测试图类型", "0：多pass矢量图，1：文件，2:1PASS矢量图", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nStepPassTestFileType, "int", "步进校准图类型", "0：矢量图1，1：矢量图2", ""),
    PP_ROW(TL_TEST_CFG_PRN_PARA, nDoubleTestFileType, "int", "双向校准图类型", "0：矢量图1，1：矢量图2", ""),
};

// nCircumference is listed so that it gets written, but the reader skips it. fCircleRaster stands
// before dbCircleDiameter, and that order matters, because the circumference is computed when the
// diameter is read.
const FieldRow kCycleRows[] = {
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCirclePrintMode, "int", "高速圆柱打印模式", "0：常规，1:7610分段，2：酒瓶圆柱打印，3：步进圆柱，4：步进圆锥", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCircleHeadLines, "int", "高速圆柱每个喷头使用几列孔", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, fCircleRaster, "float", "高速圆柱打印精度", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, fCircleXGearRepair, "float", "Step print and circle print dif gear", "normal = 1.0", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, dbCircleDiameter, "double", "圆柱直径", "单位: mm", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCircumference, "int", "圆柱周长", "单位：像素", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCirclePrintPeriod, "int", "圆柱打印频率", "单位: ns", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCirclePrintPeriodMode, "int", "圆柱打印频率计时模式", "0：关闭，1：步进，2：连续", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCircumTrigSel, "int", "感应器信号选择", "0：主板M，1：小车板M", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCirclePeriodWaitTime, "int", "等待圆柱运转稳定等待时间", "单位: ms", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCircleConnectEclosionMode, "int", "圆柱衔接羽化模式", "0：关闭，1：16整列羽化，2：256随机羽化，3：256整列羽化，4：16锯齿羽化,5:之前老羽化", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCirclePosMode, "int", "圆柱定位模式", "0：感应器位置定位，1：最高点定位", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, fSensorDegree, "float", "感应器放置偏移角度", "放置定点为0度,范围：0-360度", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nUvLedMode, "int", "圆柱打印UV灯照射模式", "0：不开启，1：模式1，2：模式2，3：单头模式全照", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nUvLedPort, "int", "圆柱打印UV灯输出端口", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nUvLedReturnSpeed, "int", "圆柱打印UV灯照射小车返回速度", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nUvLedDelayTime, "int", "圆柱打印UV灯照射延长时间", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nOneHeadPrintCircle, "int", "Single-head cylinders multi print", "0:Once，1：multi", ""),
    PP_ROW(TL_HIGHT_CYCLE_PRINT_CFG, nCircleRstSpeed, "int", "圆柱复位找感应器速度", "单位：脉冲", ""),
};

// The lamp times count in units of 100 ms, so a period of 10 with an on time of 5 lights the lamp
// for half of each second.
const FieldRow kCycleUvRows[] = {
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nCircleUVMode, "int", "uv灯开关模式", "0:关闭，1：正向，2：反向，3、4：正向/反向uv灯流水,5、6：长灯/反向，7、8：长uv灯正向反向流水，9、10：新模式正向/反向亮，11、12：uv灯不控范围正反向", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nUvLedFactory, "int", "uv灯厂家", "0:旭成，1：金锐铭，2：拉克丝", "0,1,2"),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nUvPower, "int", "UV灯功率", "10-100", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nUvLedNum, "int", "UV灯数量", "默认2", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nWhiteUvPeriod, "int", "白UV灯周期时间", "单位：100ms，推荐：10", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nWhiteUvOnTime, "int", "白UV灯点亮时间", "单位：100ms，推荐：5", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nOilUvPeriod, "int", "光油UV灯周期时间", "单位：100ms，推荐：10", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, nOilUvOnTime, "int", "光油UV灯点亮时间", "单位：100ms，推荐：5", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, fUvLedGap, "float", "UV灯珠间距", "单位:mm，默认：5", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, fUvLedColorOffsetPos, "float", "白彩灯光栅偏移位置", "单位:mm", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, fUvLedWhiteOffsetPos, "float", "白墨灯光栅偏移位置", "单位:mm", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, fUvLedOilOffsetPos, "float", "光油灯光栅偏移位置", "单位:mm", ""),
    PP_ROW(TL_HIGHT_CYCLE_UV_CFG, fUvLedRange, "float", "uv灯照射宽度", "单位:mm", ""),
};

const FieldRow kLineOffsetRows[] = {
    PP_ROW(TL_HIGHT_CYCLE_LINE_OFFSET, nWhiteOffsetPulse, "int", "White line offset pulse", "", ""),
    PP_ROW(TL_HIGHT_CYCLE_LINE_OFFSET, nColorOffsetPulse, "int", "Color line offset pulse", "Color0 line distance to orign", ""),
    PP_ROW(TL_HIGHT_CYCLE_LINE_OFFSET, nOilOffsetPulse, "int", "Oil line offset pulse", "Oil line distance to orign", ""),
    PP_ROW(TL_HIGHT_CYCLE_LINE_OFFSET, nColorOffsetPulse1, "int", "Color1 line offset pulse", "Color1 line distance to orign", ""),
};

// The circumference in dots, rounded to a multiple of 16; the intermediate
// values are bounded so a hostile diameter cannot overflow.
int32_t circumference(double diameter, float raster)
{
    // Millimetres become inches and then dots. The sign is turned so that the subtraction below
    // adds the 8 needed for rounding. A diameter of 100 at raster 720 gives about -8905.3, then
    // 8913 / 16 = 557, and the result is 8912.
    double t = diameter * -3.14159265 / 25.4 * double(raster);
    // Must come before the bounds: fmin and fmax ignore a NaN operand, so NaN would come out as
    // INT32_MAX and end as a huge negative circumference. As 0 it gives a circumference of 0.
    if (std::isnan(t))
        t = 0.0;
    // Converting a double that does not fit the integer type is undefined, so the value is bounded
    // before the cast.
    t = std::fmax(std::fmin(t, double(INT32_MAX)), double(INT32_MIN));
    // Done in 64 bits because 8 minus INT32_MIN no longer fits 32. That extreme rounds to
    // 2147483648, one above INT32_MAX, which is why the result is bounded once more.
    int64_t c = (8 - int64_t(t)) / 16 * 16;
    return c > INT32_MAX ? INT32_MAX : (c < INT32_MIN ? INT32_MIN : int32_t(c));
}

// Falls back to the neutral factor 1.0 instead of the nearest limit. As a float, 1.1 is slightly
// above the double 1.1, so a comparison with double limits would reject it.
void resetGearRepair(float &gear)
{
    // Compared at float precision, so 1.1 written into the file stays.
    if (gear < 0.9f || gear > 1.1f)
        gear = 1.0f;
}

// Replaces an outlier by the fallback and does not clamp it: a lamp power of 150 becomes 50, not
// 100. Both limits are themselves allowed.
void limit(int32_t &v, int32_t lo, int32_t hi, int32_t fallback)
{
    if (v < lo || v > hi)
        v = fallback;
}

} // namespace

bool CPrintParam::readTestCfgPrnPara(TL_TEST_CFG_PRN_PARA &part, const ParamGroup &group)
{
    if (group.name != "TL_TEST_CFG_PRN_PARA")
        return false;
    printparam::applyItems(&part, kTestRows, printparam::rowCount(kTestRows), group);
    // The scalar fields are already stored when the array decides the result, so on failure part
    // may be partly updated.
    return ReadParamArray(group, "nHeadsPos", part.nHeadsPos, 32, "int");
}

bool CPrintParam::WriteTestCfgPrnPara(ParamGroup &parent, const TL_TEST_CFG_PRN_PARA &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_TEST_CFG_PRN_PARA", "测试图配置", kTestRows, printparam::rowCount(kTestRows), &part);
    // The count of 32 and the name must match the ReadParamArray call in readTestCfgPrnPara.
    group.groups.push_back(printparam::makeArrayGroup(
        {"nHeadsPos", "并排喷头所在并排位置", "int", 4, "喷头 %d", 1, "并排喷头所在并排位置，0开始", ""},
        part.nHeadsPos, 32));
    parent.groups.push_back(std::move(group));
    return true;
}

// Works in three steps: own items, nested groups, then range checks. The checks also cover fields
// whose items were absent, so on success the checked fields have usable values even if the struct
// was passed in zeroed.
bool CPrintParam::readHightCyclePrintCfg(TL_HIGHT_CYCLE_PRINT_CFG &part, const ParamGroup &group)
{
    if (group.name != "TL_HIGHT_CYCLE_PRINT_CFG")
        return false;
    for (const auto &item : group.items) {
        // A stored circumference could disagree with the diameter, so it is ignored here and set
        // only from the diameter item below.
        if (item.name == "nCircumference")
            continue; // always computed
        const FieldRow *row = printparam::applyItem(&part, kCycleRows, printparam::rowCount(kCycleRows), item);
        // A raster of 1 or less becomes 720 straight away, so that a diameter item following it is
        // converted with the corrected value.
        if (printparam::isRow(row, "fCircleRaster") && part.fCircleRaster <= 1.0f)
            part.fCircleRaster = 720.0f;
        if (printparam::isRow(row, "fCircleXGearRepair"))
            resetGearRepair(part.fCircleXGearRepair);
        // Uses the raster as it stands at this moment. A raster item that came after the diameter
        // would not update the circumference, and without a diameter item the old circumference
        // stays.
        if (printparam::isRow(row, "dbCircleDiameter"))
            part.nCircumference = circumference(part.dbCircleDiameter, part.fCircleRaster);
    }
    // Repeated after the loop for groups without the item, where the field may still hold 0, for
    // example.
    resetGearRepair(part.fCircleXGearRepair);
    if (part.nCircleRstSpeed < 2000)
        part.nCircleRstSpeed = 2000;

    // Here, unlike in the function settings, a failing child fails the whole group, and the range
    // checks below are then not reached. Unknown child names keep ok true and are skipped.
    for (const auto &child : group.groups) {
        bool ok = true;
        if (child.name == "TL_HIGHT_CYCLE_UV_CFG")
            ok = readHightCycleUvCfg(part.stHightCycleUvCfg, child);
        else if (child.name == "TL_HIGHT_CYCLE_LINE_OFFSET")
            ok = readHightCycleLineOffset(part.stHightCycleLineOffset, child);
        if (!ok)
            return false;
    }

    // These checks follow the nested groups because reading the UV group would otherwise overwrite
    // the corrected values. They apply even when no UV group was present.
    TL_HIGHT_CYCLE_UV_CFG &uv = part.stHightCycleUvCfg;
    if (part.nCircleHeadLines < 2)
        part.nCircleHeadLines = 2;
    // Only 0 is treated as not set; any other lamp count is kept.
    if (uv.nUvLedNum == 0)
        uv.nUvLedNum = 2;
    // The fallbacks 10 and 5 are the values recommended in kCycleUvRows. Period and on time are
    // checked separately and not against each other.
    limit(uv.nWhiteUvPeriod, 1, 100, 10);
    limit(uv.nWhiteUvOnTime, 1, 100, 5);
    limit(uv.nOilUvPeriod, 1, 100, 10);
    limit(uv.nOilUvOnTime, 1, 100, 5);
    limit(uv.nUvPower, 10, 100, 50);
    if (uv.fUvLedGap < 1.0f || uv.fUvLedGap > 100.0f)
        uv.fUvLedGap = 5.0f;
    // A width below 1 does not go to the lower limit but to the full 500, the same as a width that
    // is too large.
    if (uv.fUvLedRange < 1.0f || uv.fUvLedRange > 500.0f)
        uv.fUvLedRange = 500.0f;
    return true;
}

bool CPrintParam::WriteHightCyclePrintCfg(ParamGroup &parent, const TL_HIGHT_CYCLE_PRINT_CFG &part)
{
    ParamGroup group = printparam::makeGroup("TL_HIGHT_CYCLE_PRINT_CFG", "高速圆柱配置", kCycleRows,
                                             printparam::rowCount(kCycleRows), &part);
    // The nested groups must be added while the group is still local, since it is moved into the
    // parent right after.
    WriteHightCycleUvCfg(group, part.stHightCycleUvCfg);
    WriteHightCycleLineOffset(group, part.stHightCycleLineOffset);
    parent.groups.push_back(std::move(group));
    return true;
}

// Takes the values as stored. The range checks are made by readHightCyclePrintCfg, so a direct
// caller gets unchecked numbers.
bool CPrintParam::readHightCycleUvCfg(TL_HIGHT_CYCLE_UV_CFG &part, const ParamGroup &group)
{
    if (group.name != "TL_HIGHT_CYCLE_UV_CFG")
        return false;
    printparam::applyItems(&part, kCycleUvRows, printparam::rowCount(kCycleUvRows), group);
    return true;
}

bool CPrintParam::WriteHightCycleUvCfg(ParamGroup &parent, const TL_HIGHT_CYCLE_UV_CFG &part)
{
    parent.groups.push_back(printparam::makeGroup("TL_HIGHT_CYCLE_UV_CFG", "分段UV配置", kCycleUvRows,
                                                  printparam::rowCount(kCycleUvRows), &part));
    return true;
}

// False means a wrong group name and nothing else. The caller has already compared the name, so
// this does not stop the cylinder settings from loading.
bool CPrintParam::readHightCycleLineOffset(TL_HIGHT_CYCLE_LINE_OFFSET &part, const ParamGroup &group)
{
    if (group.name != "TL_HIGHT_CYCLE_LINE_OFFSET")
        return false;
    printparam::applyItems(&part, kLineOffsetRows, printparam::rowCount(kLineOffsetRows), group);
    return true;
}

bool CPrintParam::WriteHightCycleLineOffset(ParamGroup &parent, const TL_HIGHT_CYCLE_LINE_OFFSET &part)
{
    parent.groups.push_back(printparam::makeGroup("TL_HIGHT_CYCLE_LINE_OFFSET", "Circle print jet line offset",
                                                  kLineOffsetRows, printparam::rowCount(kLineOffsetRows), &part));
    // The result is constant, as in the other writers here that return a bool, so it says nothing
    // about whether the tree is stored later.
    return true;
}
