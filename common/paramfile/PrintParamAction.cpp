/*
 * Maps the action settings of the configuration record, with the nested white ink settings, to a
 * parameter group and back. Each of the two structures has one row table that serves both
 * directions: the reader applies a group's parameters through it, and the writer builds the group
 * from it. The action reader first sets a default, then applies its own parameters, then passes
 * the child group on; the writer nests the child before handing the finished group to the parent.
 */
#include "CPrintParam.h"

#include "PrintParamFields.h"

using printparam::FieldRow;

namespace {

// A row ties a member to its type text, alias, description and offered values. The type text has
// to fit the member's real type, and the name prefix is no guide to it: nYMoveDistanceStartPrint
// is a "double" row. Since reader and writer share the table, adding or removing a row changes
// both directions at once.
const FieldRow kActionRows[] = {
    PP_ROW(TL_ACTION_CONFIG, nWaitSigInputStartPrint, "uint", "等待信号输入后开始打印", "0：不等，1：主板M信号，2：主板P信号，3：主板ink_rst信号", "0,1,2,3"),
    PP_ROW(TL_ACTION_CONFIG, nWaitSigInputStartPrintB, "uint", "等待信号输入后开始动作", "0：不等，1：主板M信号，2：主板P信号，3：InkRst信号", "0,1,2,3"),
    PP_ROW(TL_ACTION_CONFIG, nWaitSigInputPol, "uint", "M端口和Ink rst 端口极性", "m端口和Ink rst端口正负极性，当极性冲突的时候修改", "0,1"),
    PP_ROW(TL_ACTION_CONFIG, nHeatPrint, "uint", "打印加热", "0：不加热，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nSigOutHoldPrinting, "uint", "连续打印信号输出", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nSigOutPrinting, "uint", "打印中信号输出", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nTimeSigOutPrinting, "uint", "打印中信号输出等待多少时间打印", "单位：ms", ""),
    PP_ROW(TL_ACTION_CONFIG, nSigOutBeforePrint, "uint", "打印前信号输出", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nTimeSigOutBeforePrint, "uint", "打印前信号输出时间", "", ""),
    PP_ROW(TL_ACTION_CONFIG, nSigOutAfterPrint, "uint", "Print action finish output", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nSigOutAfterPrintB, "uint", "Print finish output", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nSigOutContinuePrint, "uint", "打印完成继续打印信号输出", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nTimeSigOutAfterPrint, "uint", "打印完成信号输出时间", "", ""),
    PP_ROW(TL_ACTION_CONFIG, nSigOutUMove, "uint", "U轴移动时信号输出", "0：不输出，其他值为24V端口输出", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nZDownActionPrint, "uint", "打印时z轴是否下降", "", ""),
    PP_ROW(TL_ACTION_CONFIG, nSpecActionPrint, "uint", "打印特种动作", "0：平板机，1：跑台机动作，2：双工位，3：椭圆机动作，4：纸箱机动作,5：双工位双按钮模式", "0-6"),
    PP_ROW(TL_ACTION_CONFIG, bIsXResetMultiCopy, "bool", "多份打印时，每份打印结束小车是否复位", "0：小车正常复位，1：小车不复位", ""),
    PP_ROW(TL_ACTION_CONFIG, nXResetModeMultiCopy, "uint", "多份打印时，小车如果不复位，该值起作用", "0:打印完成不动，其他值，移动到该坐标位置，单位：mm", ""),
    PP_ROW(TL_ACTION_CONFIG, nXPrintDirMultiCopy, "uint", "多份打印时，下一份打印方向模式", "0：固定，1：根据小车位置自动切换", ""),
    PP_ROW(TL_ACTION_CONFIG, nSoftOpenYMove, "int", "打开软件时，Y动作", "0：无动作，1：复位，其他值：向前移动距离，单位：mm", ""),
    PP_ROW(TL_ACTION_CONFIG, bIsYMoveDistanceCancelPrint, "bool", "取消打印后Y是否移动", "0：取消打印不走料，1：取消打印也走料", ""),
    PP_ROW(TL_ACTION_CONFIG, nYMoveDistanceStartPrint, "double", "打印前走料距离", "单位: mm", ""),
    PP_ROW(TL_ACTION_CONFIG, nYMoveDistanceEndPrint, "double", "打印完成走料距离", "单位: mm", ""),
    PP_ROW(TL_ACTION_CONFIG, bIsYPrintEndPrint, "bool", "打印完成是否强制空打", "0：自动是否空打，1：强制空打", ""),
    PP_ROW(TL_ACTION_CONFIG, nYPrintDistanceEndPrint, "double", "打印完成空打距离", "单位: mm", ""),
    PP_ROW(TL_ACTION_CONFIG, nUMoveDistanceEndPrint, "double", "打印完成U轴走料距离", "单位: mm", ""),
    PP_ROW(TL_ACTION_CONFIG, nCheckPaperPort, "uint", "测纸使能检查端口", "0：不检测，1：主板p端口，2：主板m端口，3：刮片限位，4：主板xe端口", "0,1,2,3,4"),
    PP_ROW(TL_ACTION_CONFIG, nPassWaitTime, "uint", "每pass打印等待时间", "每pass打印等待时间，0，不等待，单位：ms", ""),
    PP_ROW(TL_ACTION_CONFIG, nOnepassTrigger, "uint", "Onepass触发打印信号", "0：不触发，7：m端口，8：p端口", "0-16"),
    PP_ROW(TL_ACTION_CONFIG, nCleanTrigger, "uint", "Onepass清洗触发信号", "0：不触发，7：m端口，8：p端口", "0-16"),
};

// By their descriptions the mixing and circulation times are in seconds, unlike the millisecond
// waits in the action table above, and port 0 switches a function off.
const FieldRow kWhiteCtrRows[] = {
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkMixPort, "uint", "端口", "0：不搅拌，其他值为24V端口输出", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkMixTime, "uint", "搅拌时间（单位秒）", "单位秒", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkMixSpace, "uint", "搅拌间隔时间", "单位秒", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkLoopPort, "uint", "白墨循环", "0：不循环，其他值为24V端口输出", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkLoopTime, "uint", "循环时间", "单位秒", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nWhiteInkLoopSpace, "uint", "循环间隔时间", "单位秒", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nHotPort, "uint", "Jet hot port", "0:close, other: 24v port", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, fHotTemp, "float", "Hot temp", "", ""),
    PP_ROW(TL_WHITE_CTR_CONFIG, nHotVoltage, "uint", "Hot voltage", "", ""),
};

} // namespace

bool CPrintParam::readActionConfig(TL_ACTION_CONFIG &part, const ParamGroup &group)
{
    // The name check comes before anything is stored, so a wrong group leaves the part unchanged.
    if (group.name != "TL_ACTION_CONFIG")
        return false;
    // Has to stand before applyItems: a group without this parameter ends up with 1000 whatever
    // the record held before, while a value in the group replaces it.
    part.nTimeSigOutPrinting = 1000;
    printparam::applyItems(&part, kActionRows, printparam::rowCount(kActionRows), group);
    // Child groups of other names are skipped. The child's result is not passed on, so the action
    // group is accepted whatever the child reader returns. If the name occurs twice, the later
    // group is applied over the earlier one.
    for (const auto &child : group.groups) {
        if (child.name == "TL_WHITE_CTR_CONFIG")
            readWhiteCtrConfig(part.stWhiteCtrConfig, child);
    }
    return true;
}

void CPrintParam::WriteActionConfig(ParamGroup &parent, const TL_ACTION_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_ACTION_CONFIG", "动作配置", kActionRows,
                                             printparam::rowCount(kActionRows), &part);
    // The child has to be added before the move below, because the parent receives the group as it
    // is at that moment.
    WriteWhiteCtrConfig(group, part.stWhiteCtrConfig);
    parent.groups.push_back(std::move(group));
}

// Suits a structure that is fully described by one row table. A group with child groups or with
// rules of its own needs handwritten functions like the pair above.
PP_PLAIN_GROUP(readWhiteCtrConfig, WriteWhiteCtrConfig, TL_WHITE_CTR_CONFIG, "TL_WHITE_CTR_CONFIG",
               "白墨搅拌与循环", kWhiteCtrRows)
