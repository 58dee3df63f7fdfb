/*
 * Moves the display settings between a TL_UI_CONFIG record and the group of that name in the
 * parameter tree. One row table serves the single values in both directions, while three flat
 * arrays and one 15 by 4 table go through the array helpers, so their names, types and sizes must
 * agree between reader and writer. The reader takes the items in file order and the arrays
 * afterwards. The writer builds the whole group first and appends it to the parent as its last
 * step.
 */
#include "CPrintParam.h"

#include "Gbk.h"
#include "ParamLookup.h"
#include "PrintParamFields.h"

#include <cstring>

using printparam::ArraySpec;
using printparam::FieldRow;

namespace {

// Reader and writer share these rows, so a field added here is both loaded and saved. The last
// column only lists the choices written out for the user: nInkCheckShowMode offers 0, 4, 6 and 8,
// yet a 5 in the file is kept.
const FieldRow kUiRows[] = {
    PP_ROW(TL_UI_CONFIG, szName, "string", "参数文件名", "保存时用的文件名", ""),
    PP_ROW(TL_UI_CONFIG, szLanguageID, "string", "界面语言", "界面语言", "cn,en"),
    PP_ROW(TL_UI_CONFIG, nXMarginShowMode, "uint", "X白边显示模式", "0: 不显示; 1：显示; 2：双白边.", "0,1,2"),
    PP_ROW(TL_UI_CONFIG, nYMarginShowMode, "uint", "Y白边显示模式", "0:不显示，1：显示，2：双白边", "0,1,2"),
    PP_ROW(TL_UI_CONFIG, nZMarginShowMode, "uint", "Z白边显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nWhiteInkShowMode, "uint", "非标准打印显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nInkCheckShowMode, "uint", "墨量显示数量", "0: 不显示，1-9：显示检查墨水数量", "0,4,6,8"),
    PP_ROW(TL_UI_CONFIG, nArrayPrintShowMode, "uint", "列印显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nZMotorMode, "uint", "Z电机显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nMeasureHeight, "uint", "测高显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nAutoRedHeightShowMode, "uint", "红外自动测高显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nStoreBoardShow, "uint", "保存板卡是否显示", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nJetFlashEn, "uint", "闪喷图标是否使能", "0:使能，1：禁止", "0,1"),
    PP_ROW(TL_UI_CONFIG, nQrCodeShowMode, "uint", "二维码显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nCyclePrintShowMode, "uint", "高速圆柱显示模式", "0:不显示，1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nMtRipShowMode, "uint", "蒙泰RIP显示模式", "0:不显示，1：显示1，1：显示2(Tessavo)", "0,1,2"),
    PP_ROW(TL_UI_CONFIG, nMtRipPrintMode, "uint", "蒙泰RIP完成后自动打印", "0:不打印，1：自动打印", "0,1"),
    PP_ROW(TL_UI_CONFIG, nThumbShowMode, "uint", "预览图显示模式", "0：正常显示，1：高质量显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nHotKeyMode, "uint", "快捷键工作模式", "快捷键Ctrl+↑←↓→工作模式 0：普通方式，1：持续按键方式，按钮松开就停止", "0,1"),
    PP_ROW(TL_UI_CONFIG, nHeadParamShowMode, "uint", "喷头电压和温度显示模式", "0：不显示； 1：显示", "0,1"),
    PP_ROW(TL_UI_CONFIG, nCutShowMode, "uint", "Cut show mode", "0：Not show； 1：show", "0,1"),
    PP_ROW(TL_UI_CONFIG, nMarginLocateShowMode, "uint", "X&Y margin locate show mode", "0：Not show； 1：show", "0,1"),
    PP_ROW(TL_UI_CONFIG, nPrnDivideShowMode, "uint", "Prn divide show mode", "0：Not show； 1：show", "0,1"),
};

const char kColorCodes[] = "0: k, 1: C, 2: M, 3: Y, 4: LC, 5: LM, 6: LY, 7: LK, 8: White, 9: Oil, 10: Spot, 11: O, "
                           "12: R, 13: G, 14: B, 15: Close";
// Lacks the entry 15 (Close) of the list above, which matches the range "0-14" given where it is
// used.
const char kPrnColorCodes[] = "0: k, 1: C, 2: M, 3: Y, 4: LC, 5: LM, 6: LY, 7: LK, 8: White, 9: Oil, 10: Spot, "
                              "11: O, 12: R, 13: G, 14: B";

} // namespace

bool CPrintParam::readUiConfig(TL_UI_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_UI_CONFIG")
        return false;
    // Only the two texts are cleared. A number that the group does not mention keeps what the
    // caller had in part, so the caller decides the starting values.
    std::memset(part.szName, 0, sizeof part.szName);
    std::memset(part.szLanguageID, 0, sizeof part.szLanguageID);
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kUiRows, printparam::rowCount(kUiRows), item);
        // The row comes back even when the item's type did not fit. After a "cn" of type string, a
        // second szLanguageID of type filepath therefore empties the field instead of leaving
        // "cn".
        if (printparam::isRow(row, "szLanguageID") && item.type != "string")
            std::memset(part.szLanguageID, 0, sizeof part.szLanguageID);
    }
    // The lookups' results do not fail this group.
    ReadParamArray(group, "nColorShowPrn", part.nColorShowPrn, 16, "uint");
    ReadParamArray(group, "nInkCheckColor", part.nInkCheckColor, 8, "uint");
    // Row and column come from the names: dbInkCount_2_3 goes to element 2 * 4 + 3 = 11.
    ReadParamArray2D(group, "dbInkCount", part.dbInkCount, 15, 4, "double");
    ReadParamArray(group, "nInkCountColor", part.nInkCountColor, 15, "uint");
    return true;
}

void CPrintParam::writeUiConfig(ParamGroup &parent, const TL_UI_CONFIG &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_UI_CONFIG", "界面显示配置", kUiRows, printparam::rowCount(kUiRows), &part);
    // The number after the alias pattern is the first one shown: 0 here gives 颜色0, while the 1
    // used for nInkCountColor gives PRN颜色1 for element 0.
    group.groups.push_back(printparam::makeArrayGroup(
        {"nColorShowPrn", "PRN文件颜色墨序", "uint", 4, "颜色%d对应PRN通道", 0, kColorCodes, "0-15"},
        part.nColorShowPrn, 16));
    group.groups.push_back(printparam::makeArrayGroup(
        {"nInkCheckColor", "界面墨量显示墨序", "uint", 4, "第%d通道对象显示墨水", 0, kColorCodes, "0-15"},
        part.nInkCheckColor, 8));
    ParamGroup ink = printparam::makeArray2DGroup(
        {"dbInkCount", "墨点体积(10000个墨点体积)", "double", 8, "小点|中点|大点|墨水单价", 0, "", ""}, "色序 %d", 1,
        part.dbInkCount, 15, 4);
    // The spec holds one description for the whole table, so the unit text of the fourth column is
    // set row by row, before ink is moved away.
    for (auto &row : ink.groups)
        row.items[3].desc = trelvo::text::utf8ToGbk("单位：xx/毫升");
    group.groups.push_back(std::move(ink));
    group.groups.push_back(printparam::makeArrayGroup(
        {"nInkCountColor", "PRN文件色序", "uint", 4, "PRN颜色%d", 1, kPrnColorCodes, "0-14"}, part.nInkCountColor,
        15));
    parent.groups.push_back(std::move(group));
}
