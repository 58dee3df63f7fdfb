/*
 * Maps the cleaning settings, with their print, standby and head protection groups, to a parameter
 * group and back. Reading also corrects values: some limits apply as a parameter is read, others
 * once the group or its children are complete, because they depend on several fields or must hold
 * for absent parameters too. The writers apply no limits, so a value that is too small is written
 * as it stands and raised at the next read.
 */
#include "CPrintParam.h"

#include "ParamLookup.h"
#include "PrintParamFields.h"

#include <cstring>

using printparam::FieldRow;

namespace {

// Height units follow the descriptions and not the types: the ink stack heights are "uint" and the
// Z heights "double", yet both are given in pulses.
const FieldRow kCleanRows[] = {
    PP_ROW(TL_CLEAN_PARA, nOtherFlashFreq, "uint", "非清洗闪喷频率", "", ""),
    PP_ROW(TL_CLEAN_PARA, nOtherFlashCount, "uint", "非清洗闪喷次数", "", ""),
    PP_ROW(TL_CLEAN_PARA, nOtherFlashTime, "uint", "非清洗闪喷持续", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nOtherFlashSpace, "uint", "非清洗闪喷间隔", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nPumpWastInkTimeFlash, "uint", "闪喷时抽废墨间隔", "单位：秒", ""),
    PP_ROW(TL_CLEAN_PARA, dbProtectHeadXPos, "double", "保湿x位置", "", ""),
    PP_ROW(TL_CLEAN_PARA, dbFlashXPos, "double", "闪喷x位置", "", ""),
    PP_ROW(TL_CLEAN_PARA, bBeforePrintFlashEn, "bool", "打印前闪喷", "", ""),
    PP_ROW(TL_CLEAN_PARA, nOpenSoftCleanMode, "uint", "打Open soft auto clean mode", "0:close,1:open", ""),
    PP_ROW(TL_CLEAN_PARA, nPumppWateInkTime, "uint", "抽废墨时间", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nPumpWateInkSpace, "uint", "抽废墨间隔时间", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nPumpInkTime, "uint", "抽墨时间", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nPumpInkWaitTime, "uint", "抽墨后等待时间", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nPumpInkCnt, "uint", "抽墨次数", "", ""),
    PP_ROW(TL_CLEAN_PARA, nCleanFlashTime, "uint", "清洗闪喷时间", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nCleanFlashFreq, "uint", "清洗闪喷频率", "", ""),
    PP_ROW(TL_CLEAN_PARA, nCleanFlashSpace, "uint", "清洗闪喷间隔", "单位毫秒", ""),
    PP_ROW(TL_CLEAN_PARA, nICPrintHeight, "uint", "墨栈打印时升高高度", "单位脉冲，0：打印前闪喷墨栈下降到0位，1：打印前闪喷下降到闪喷高度，其他：无定义", ""),
    PP_ROW(TL_CLEAN_PARA, nICFlashHeight, "uint", "墨栈闪喷高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, nICPumpHeight, "uint", "墨栈抽墨高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, nICScrapHeight, "uint", "墨栈刮墨高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, nICProtectHeight, "uint", "墨栈保湿高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, dbZFlashHeight, "double", "Z轴闪喷高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, dbZPumpHeight, "double", "Z轴抽墨高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, dbZScrapHeight, "double", "Z轴刮墨高度", "单位脉冲", ""),
    PP_ROW(TL_CLEAN_PARA, dbZProtectHeight, "double", "Z轴保湿高度", "单位脉冲", ""),
};

// The unit of nSpaceTime depends on nTimeMode: seconds for 0, number of prints for 1. nFlashTime
// counts steps of 10 milliseconds.
const FieldRow kPrintCleanRows[] = {
    PP_ROW(TL_PRINT_CLEAN_CONFIG, nDeepMode, "uint", "清洗深度模式", "0：关闭，1：闪喷 2：清洗动作", "0,1,2"),
    PP_ROW(TL_PRINT_CLEAN_CONFIG, nTimeMode, "uint", "清洗时间模式", "0：间隔时间清洗，1：间隔打印次数清洗", "0,1"),
    PP_ROW(TL_PRINT_CLEAN_CONFIG, nSpaceTime, "uint", "清洗间隔", "秒或者打印份数, 依清洗时间模式而定", ""),
    PP_ROW(TL_PRINT_CLEAN_CONFIG, nFlashTime, "uint", "闪喷时间", "如果是闪喷，闪喷时间（10毫秒）", ""),
};

// There is no time mode here, so nSpaceTime is always in seconds.
const FieldRow kStandbyCleanRows[] = {
    PP_ROW(TL_STANDBY_CLEAN_CONFIG, nDeepMode, "uint", "清洗深度模式", "0：关闭，1：闪喷 2：清洗动作", "0,1"),
    PP_ROW(TL_STANDBY_CLEAN_CONFIG, nSpaceTime, "uint", "清洗间隔", "清洗间隔（秒）", ""),
    PP_ROW(TL_STANDBY_CLEAN_CONFIG, nFlashTime, "uint", "闪喷时间", "如果是闪喷，闪喷时间（10毫秒）", ""),
};

const FieldRow kProtectHeadRows[] = {
    PP_ROW(TL_PROTECT_HEAD_CONFIG, bAutoProtectHead, "bool", "自动保湿使能", "", ""),
    PP_ROW(TL_PROTECT_HEAD_CONFIG, nWaitTime, "uint", "保湿等待时间", "", ""),
};

} // namespace

bool CPrintParam::readCleanPara(TL_CLEAN_PARA &part, const ParamGroup &group)
{
    if (group.name != "TL_CLEAN_PARA")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kCleanRows, printparam::rowCount(kCleanRows), item);
        // Checked right after the matching item was applied, so 40 in the group becomes 100. If
        // the group lacks the parameter, the value already in the record is left alone, even one
        // below 100.
        if (printparam::isRow(row, "nPumpWateInkSpace") && part.nPumpWateInkSpace < 100)
            part.nPumpWateInkSpace = 100;
    }
    // Unlike the limit above, this one stands after the loop and so also raises a value that the
    // group did not mention.
    if (part.nPumpWastInkTimeFlash < 500)
        part.nPumpWastInkTimeFlash = 500;
    // The arrays are read in this order and the first failure ends the whole read. The child
    // groups below are then not reached, and neither is the final limit on the print cleaning
    // interval.
    if (!ReadParamArray(group, "nPumpPort", part.nPumpPort, 8, "uint")
        || !ReadParamArray(group, "nSIMotoPos", part.nSIMotoPos, 5, "uint")
        || !ReadParamArray(group, "dbXMotoPos", part.dbXMotoPos, 5, "double"))
        return false;
    // The results of the child readers are not used; the names have just been compared, and groups
    // of other names, including the arrays above, are passed over.
    for (const auto &child : group.groups) {
        if (child.name == "TL_PRINT_CLEAN_CONFIG")
            readPrintCleanConfig(part.stPrintCleanConfig, child);
        else if (child.name == "TL_STANDBY_CLEAN_CONFIG")
            readStandbyCleanConfig(part.stStandbyCleanConfig, child);
        else if (child.name == "TL_PROTECT_HEAD_CONFIG")
            readProtectHeadConfig(part.stProtectHeadConfig, child);
    }
    // Has to wait until the child group is complete, because nTimeMode may stand after nSpaceTime
    // in it. In time mode an interval of 60 seconds becomes 300; in count mode 60 prints stay 60.
    if (part.stPrintCleanConfig.nTimeMode == 0 && part.stPrintCleanConfig.nSpaceTime < 300)
        part.stPrintCleanConfig.nSpaceTime = 300;
    return true;
}

void CPrintParam::WriteCleanPara(ParamGroup &parent, const TL_CLEAN_PARA &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_CLEAN_PARA", "清洗配置", kCleanRows, printparam::rowCount(kCleanRows), &part);
    // The counts 8, 5 and 5 of the arrays in this function must equal those in readCleanPara,
    // which skips any higher index.
    group.groups.push_back(printparam::makeArrayGroup(
        {"nPumpPort", "抽墨端口", "uint", 4, "喷头 %d", 1,
         "（最大支持8个，单独清洗最大支持8个喷头独立清洗）,信号与清洗动作配套,不需要这么多墨泵置0，正常1个喷头对应一个"
         "墨泵，按喷头顺序对应",
         "0-16"},
        part.nPumpPort, 8));
    // The child groups sit between the arrays in the tree, but the reader finds them by name, so
    // this order matters only for how the tree is laid out.
    WritePrintCleanConfig(group, part.stPrintCleanConfig);
    WriteStandbyCleanConfig(group, part.stStandbyCleanConfig);
    WriteProtectHeadConfig(group, part.stProtectHeadConfig);
    group.groups.push_back(printparam::makeArrayGroup(
        {"nSIMotoPos", "刮片位置", "uint", 4, "位置 %d", 1, "单位脉冲", ""}, part.nSIMotoPos, 5));
    group.groups.push_back(printparam::makeArrayGroup(
        {"dbXMotoPos", "小车位置", "double", 8, "位置 %d", 1, "单位毫米", ""}, part.dbXMotoPos, 5));
    parent.groups.push_back(std::move(group));
}

bool CPrintParam::readPrintCleanConfig(TL_PRINT_CLEAN_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_PRINT_CLEAN_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row =
            printparam::applyItem(&part, kPrintCleanRows, printparam::rowCount(kPrintCleanRows), item);
        // Only 0 is raised here, to 1, since 1 is a valid number of prints. The minimum for time
        // mode is left to readCleanPara, which turns that 1 into 300 when nTimeMode is 0.
        if (printparam::isRow(row, "nSpaceTime") && part.nSpaceTime == 0)
            part.nSpaceTime = 1;
        // Keeps the flash between 10 and 100 steps, that is 0.1 to 1 second: 5 becomes 10 and 250
        // becomes 100.
        if (printparam::isRow(row, "nFlashTime"))
            part.nFlashTime = part.nFlashTime < 10 ? 10 : (part.nFlashTime > 100 ? 100 : part.nFlashTime);
    }
    return true;
}

void CPrintParam::WritePrintCleanConfig(ParamGroup &parent, const TL_PRINT_CLEAN_CONFIG &part)
{
    parent.groups.push_back(printparam::makeGroup("TL_PRINT_CLEAN_CONFIG", "打印自动闪喷或清洗", kPrintCleanRows,
                                                  printparam::rowCount(kPrintCleanRows), &part));
}

bool CPrintParam::readStandbyCleanConfig(TL_STANDBY_CLEAN_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_STANDBY_CLEAN_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row =
            printparam::applyItem(&part, kStandbyCleanRows, printparam::rowCount(kStandbyCleanRows), item);
        // At least one hour between standby cleanings; 600 in the group becomes 3600.
        if (printparam::isRow(row, "nSpaceTime") && part.nSpaceTime < 3600)
            part.nSpaceTime = 3600;
        // The range is 1 to 10 steps, so the longest standby flash equals the shortest one during
        // printing: 0 becomes 1 and 25 becomes 10.
        if (printparam::isRow(row, "nFlashTime"))
            part.nFlashTime = part.nFlashTime == 0 ? 1 : (part.nFlashTime > 10 ? 10 : part.nFlashTime);
    }
    return true;
}

void CPrintParam::WriteStandbyCleanConfig(ParamGroup &parent, const TL_STANDBY_CLEAN_CONFIG &part)
{
    parent.groups.push_back(printparam::makeGroup("TL_STANDBY_CLEAN_CONFIG", "待机闪喷或清洗", kStandbyCleanRows,
                                                  printparam::rowCount(kStandbyCleanRows), &part));
}

// Head protection has no limits to enforce, so its table is enough; nWaitTime is not corrected on
// reading.
PP_PLAIN_GROUP(readProtectHeadConfig, WriteProtectHeadConfig, TL_PROTECT_HEAD_CONFIG, "TL_PROTECT_HEAD_CONFIG",
               "自动保护喷头", kProtectHeadRows)
