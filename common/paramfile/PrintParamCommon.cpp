/*
 * Carries the common print settings between the TL_COMMON_CONFIG record and a tree of ParamGroup
 * objects, in both directions. Row tables tie parameters to record fields; readers match items to
 * rows by name and type, writers list the same rows in table order. Sub-records and arrays travel
 * as nested groups. Readers change the record in place, and a false return leaves in it whatever
 * was stored before the failure. A few readers also correct values after storing them, while
 * writers emit the record as it stands.
 */
#include "CPrintParam.h"

#include "ParamLookup.h"
#include "PrintParamFields.h"

#include <cstring>

using printparam::FieldRow;

namespace {

// The rows for sWaveCfgPathName and sCleanCfgPathName serve writing only, because readCommonConfig
// handles these two names before it consults the table. The option lists go out with the items;
// applyItem does not compare a value with them.
const FieldRow kCommonRows[] = {
    PP_ROW(TL_COMMON_CONFIG, nPrintMode, "uint", "打印模式", "0：常规打印，1：非标准打印，2：高速圆柱边处理边打印，3：OnePass打印，4：双面打印", "0,1,2,3,4,5,6"),
    PP_ROW(TL_COMMON_CONFIG, sImagePreviewPath, "filepath", "文件预览路径", "", ""),
    PP_ROW(TL_COMMON_CONFIG, sWaveCfgPathName, "filepath", "波形配置文件", "路径必须是运行程序下的wave目录", ""),
    PP_ROW(TL_COMMON_CONFIG, sCleanCfgPathName, "filepath", "清洗配置文件", "路径必须是运行程序下的Action目录的文件", ""),
    PP_ROW(TL_COMMON_CONFIG, nXPrintSpeedMode, "uint", "小车打印速度模式", "0：低速 1：中速 2：高速", "0,1,2"),
    PP_ROW(TL_COMMON_CONFIG, nYPrintSpeedMode, "uint", "走料步进打印速度模式", "0：低速 1：中速 2：高速", "0,1,2"),
    PP_ROW(TL_COMMON_CONFIG, nXPrintDirMode, "uint", "打印方向", "0：单向向左； 1：单向向右；2：双向打印", "0,1,2"),
    PP_ROW(TL_COMMON_CONFIG, nArrayPrintMode, "uint", "列印模式", "0：不开启，1：开启", "0,1"),
    PP_ROW(TL_COMMON_CONFIG, nSpacePrintMode, "uint", "跳白打印模式", "0：关闭，1：步进跳白，2：连续跳白", "0,1,2"),
    PP_ROW(TL_COMMON_CONFIG, nReadFileMode, "uint", "加载文件方式", "加载文件方式，0：加载缓存，1：常规读取,2：优化缓存模式", "0,1,2"),
    PP_ROW(TL_COMMON_CONFIG, nOnePassMode, "uint", "OnePass打印方式", "OnePass方式，0：触发打印(无动作)，1：连续打印(无动作),2：实时打印(无动作),3：保留，4：触发打印（有动作，开Y白边为纸白边），5：连续打印（有动作，开Y白边为纸白边），6：驱动板内存", "0,1,2,3,4,5,6"),
};

// PP_ROW takes offset and size from the struct, but the type text decides how many bytes are
// copied: 8 for "double", one for "bool". Change a field's type and its row together.
const FieldRow kMarginRows[] = {
    PP_ROW(TL_MARGIN_CONFIG, nAStationEn, "bool", "A工位Y白边使能", "0：关，1：开", ""),
    PP_ROW(TL_MARGIN_CONFIG, fX1Margin, "double", "A工位X白边", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fX2Margin, "double", "B工位X白边", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, nXMarginMode, "uint", "X白边模式", "未定义白边模式意义", ""),
    PP_ROW(TL_MARGIN_CONFIG, fXSpaceMargin, "double", "X空白边距", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fXMarginOffset, "double", "X白边偏移", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fX2MarginOffset, "double", "X2白边偏移", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fY1Margin, "double", "A工位Y白边", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fY2Margin, "double", "B工位Y白边", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, nYMarginMode, "uint", "Y白边模式", "0:平板机，1：跑台机，2：双工位，3：椭圆机，4：纸箱机，5:平板机只复位1次，6：椭圆机只复位1次，7：平板双Y打印（Y负责移动，Z负责步进），8：平板相对定位,9:uv灯切换,10:扫描纸箱机提速,11:uv灯第二次打印左灯亮", ""),
    PP_ROW(TL_MARGIN_CONFIG, nYMarginEn, "bool", "Y白边定位使能", "0：关，1：开", ""),
    PP_ROW(TL_MARGIN_CONFIG, fYSpaceMargin, "double", "Y空白边距", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fYMarginOffset, "double", "Y白边偏移", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fYBackMarginOffset, "double", "Y白边回退打印补偿", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fZMargin, "double", "Z白边", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, fZMarginOffset, "double", "Z白边偏移", "", ""),
    PP_ROW(TL_MARGIN_CONFIG, nPrintStation, "uint", "工位选择", "0：右边工位，1：左边工位", ""),
};

// An option list is expanded into separate numbers on the item, here 0 to 5 for nEclosionMode; an
// empty list adds none.
const FieldRow kEclosionRows[] = {
    PP_ROW(TL_ECLOSION_CONFIG, bPasssEclosionEn, "bool", "pass羽化使能", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, nEclosionMode, "uint", "pass羽化模式", "0 普通模式，1 普通均匀，2 加强模式，3 墨量模式，4 加强均匀，5 超强均匀", "0,1,2,3,4,5"),
    PP_ROW(TL_ECLOSION_CONFIG, fEclosionPercent, "double", "pass羽化幅度", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, bBetweenHeadEclosion, "bool", "喷头间羽化使能", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, nBetweenHeadEclosionRange, "uint", "pass羽化范围", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, bFirstPassEclosionIndent, "bool", "第一pass羽化缩进（UV)", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, bEclosionBold, "bool", "羽化是否加粗", "", ""),
    PP_ROW(TL_ECLOSION_CONFIG, nVerageEclosionWidth, "uint", "普通均匀羽化渐变范围（0-100）", "", ""),
};

const FieldRow kColorBarRows[] = {
    PP_ROW(TL_COLOR_BAR_CONFIG, nColorBarMode, "uint", "彩条位置模式", "0无 1图两侧 2左侧 3右侧", "0,1,2,3"),
    PP_ROW(TL_COLOR_BAR_CONFIG, nColorBarDeep, "uint", "彩条颜色深度", "0：小点，1：中点，2：大点,3:闪喷槽，4：闪喷槽", "0,1,2,3,4"),
    PP_ROW(TL_COLOR_BAR_CONFIG, nColorBarLengthEn, "uint", "ColorBar show count", "0：no，1：yes", "0,1"),
    PP_ROW(TL_COLOR_BAR_CONFIG, fColorBarWidth, "double", "彩条打印宽度", "", ""),
    PP_ROW(TL_COLOR_BAR_CONFIG, fColorBarSpace, "double", "彩条与图间距", "", ""),
};

const FieldRow kFlashRows[] = {
    PP_ROW(TL_FLASH_CONFIG, bFlashEn, "bool", "闪喷开关", "", ""),
    PP_ROW(TL_FLASH_CONFIG, nStandbyFreq, "uint", "待机闪喷频率", "", ""),
};

// nStartPosPerHead and nEndPosPerHead have no row because a row maps a single value; the reader
// and writer below treat them as tables. By its description, nColorOrderMultPrint keeps the first
// print in bits 0-3 and the second in bits 4-7, so 0x21 means colour first, then white.
const FieldRow kSpecailPrintRows[] = {
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nSpecialPrintMode, "int", "非标准打印模式", "特种打印模式：单头白彩（1），单头圆柱（2），双头圆柱（3），双头分段（4），双头白彩油2次打印（5）", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nPrintColorOrder, "int", "单头白彩颜色出图顺序", "单头白彩打印颜色出图顺序:（0：正常，1：反向）", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nColorOrderMultPrint, "int", "2次打印颜色出图顺序", "0-3位表示第一次打印，4-7表示第二次打印，第1位表示彩色，第2位表示白，第3位表示油，第4位表示专色", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nMultyWhiteInk, "int", "白墨打印次数", "默认一次", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nMultyOil, "int", "光油打印次数", "默认一次", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nMultySpot, "int", "专色打印次数", "默认一次", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nIsAccPrintEn, "int", "加速区域是否打印", "0：禁止，1：允许", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nInkAdd, "int", "墨水增加模式", "0：正常，1：白墨增加", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nInkIndent, "int", "白墨缩进数量", "0：不缩进，像素为单位", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, n7610Mode, "int", "7610分段模式", "0：支持7610四色，1：支持7610双色", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nTwoCar, "int", "是否双小车双光栅双墨栈", "0：单小车，1：双小车双光栅双墨栈", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, fTwoCarRasterGear, "float", "双面喷光栅校正", "打印1000mm,实际打图多少mm", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nSectionWidth, "int", "分段打印高度", "喷头多少孔出图打印", ""),
    PP_ROW(TL_SPECAIL_PRINT_CONFIG, nSectionCnt, "int", "分段打印段数", "打印分段次数（正常都为1,7610为3）", ""),
};

// fCutInkPercent and nChlIsOpen are arrays and so have no row; the group's reader and writer add
// them separately.
const FieldRow kCutInkRows[] = {
    PP_ROW(TL_CUT_INK_CONFIG, bEn, "bool", "截墨开关", "", ""),
    PP_ROW(TL_CUT_INK_CONFIG, nAutoCutMode, "int", "自动截墨模式", "0：关闭，1：白墨截墨90，2：白墨截墨80，3：180墨量翻倍", ""),
};

const FieldRow kCorrectPrintRows[] = {
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nMaterialSel, "uint", "材料选择", "", ""),
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nStepPassMicorCorrect, "int", "步进微调", "", ""),
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nDbDirMicorCorrect, "int", "双向微调", "", ""),
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nDbDirMicorAdj, "int", "双向偏移值纠正", "", ""),
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nDuplesMicorAdjustReal, "int", "双面纵向喷微调", "", ""),
    PP_ROW(TL_CORRECT_PRINT_CONFIG, nDuplesHorMicorAdjustReal, "int", "双面横向向喷微调", "", ""),
};

// The path from the first whole component named `folder` on, ASCII letters in
// lower case (double-byte GBK characters are kept whole, so a trail byte is
// never taken for a letter or a separator). Empty when no component has that
// name or the rest is not a plain relative path: no "..", no drive.
std::string folderRelativePath(const std::string &path, const std::string &folder)
{
    // Grows byte for byte with path, so the positions in starts hold for both strings.
    std::string lowered;
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A GBK trail byte can be 0x5C, the code of the backslash, so both bytes are copied
        // without being examined. A lead byte that ends the text has no partner and falls through
        // as a single byte.
        if (c >= 0x81 && i + 1 < path.size()) {
            lowered += path[i];
            lowered += path[++i];
            continue;
        }
        lowered += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
        if (c == '\\' || c == '/')
            starts.push_back(i + 1);
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The next start minus one is the separator, so end excludes it. For "C:\App\Wave\a.xml"
        // the starts are 0, 3, 7 and 12; the third component spans 7 to 11, and the result is
        // "wave\a.xml".
        std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : lowered.size();
        // The comparison is against lowered text, so folder must be passed in lower case. The
        // whole component has to match: "wave2" is not "wave".
        if (lowered.compare(starts[k], end - starts[k], folder) != 0 || end - starts[k] != folder.size())
            continue;
        std::string rest = lowered.substr(starts[k]);
        // Only the part from the folder on is tested, so a drive in front of it is simply cut off,
        // while a colon after it rejects the path.
        if (rest.find(':') != std::string::npos)
            return std::string();
        // Starts at the folder itself because earlier components are dropped: "..\wave\a" gives
        // "wave\a", but "wave\..\a" gives an empty string.
        for (std::size_t j = k; j < starts.size(); ++j) {
            std::size_t e = j + 1 < starts.size() ? starts[j + 1] - 1 : lowered.size();
            if (lowered.compare(starts[j], e - starts[j], "..") == 0 && e - starts[j] == 2)
                return std::string();
        }
        // The first match decides. A later folder of the same name is not tried, even when the
        // first one was rejected above.
        return rest;
    }
    return std::string();
}

// Replaces the field only with a text of 1 to 259 bytes, which leaves room for the terminator. An
// empty text, such as a rejected path, or a longer one keeps the old content.
void storePath(char (&field)[260], const std::string &text)
{
    if (!text.empty() && text.size() < sizeof field) {
        // Clearing the whole array terminates the new text and removes the tail of a longer old
        // path.
        std::memset(field, 0, sizeof field);
        std::memcpy(field, text.data(), text.size());
    }
}

} // namespace

// Fills the record from a group of the matching name. Parameters come first, then the child groups
// in the order they appear; children that are absent leave their sub-records as they were.
bool CPrintParam::readCommonConfig(TL_COMMON_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_COMMON_CONFIG")
        return false;
    // The default is set before the items are read, so a group with no usable wave path ends with
    // "wave" and not with the record's previous path.
    std::memset(part.sWaveCfgPathName, 0, sizeof part.sWaveCfgPathName);
    std::strcpy(part.sWaveCfgPathName, "wave");
    for (const auto &item : group.items) {
        if (item.name == "sWaveCfgPathName") {
            // These branches bypass applyItem, so they repeat its type check; an item of another
            // type is ignored.
            if (item.type == "filepath") {
                std::string rel = folderRelativePath(item.textValue, "wave");
                // The bare folder with a trailing separator is not stored: "D:\App\Wave\" yields
                // "wave\", and the field keeps its default "wave".
                if (rel != "wave\\" && rel != "wave/")
                    storePath(part.sWaveCfgPathName, rel);
            }
        } else if (item.name == "sCleanCfgPathName") {
            // Unlike the wave path, this one has no default: a rejected path leaves what the
            // record already held.
            if (item.type == "filepath")
                storePath(part.sCleanCfgPathName, folderRelativePath(item.textValue, "action"));
        } else {
            // The result is ignored, so an item whose name has no row is skipped without failing
            // the read.
            printparam::applyItem(&part, kCommonRows, printparam::rowCount(kCommonRows), item);
        }
    }
    for (const auto &child : group.groups) {
        const std::string &n = child.name;
        // Stays true for a child of an unknown name, which is therefore skipped and not treated as
        // an error.
        bool ok = true;
        if (n == "TL_MARGIN_CONFIG")
            ok = readMarginConfig(part.stMarginConfig, child);
        else if (n == "TL_ECLOSION_CONFIG")
            ok = readEclosionConfig(part.stEclosionConfig, child);
        else if (n == "TL_COLOR_BAR_CONFIG")
            ok = readColorBarConfig(part.stColorBarConfig, child);
        else if (n == "TL_SPECAIL_PRINT_CONFIG")
            ok = readSpecailPrintConfig(part.stSpecailPrintConfig, child);
        else if (n == "TL_FLASH_CONFIG")
            ok = readFlashConfig(part.stFlashConfig, child);
        else if (n == "TL_CUT_INK_CONFIG")
            ok = readCutInkConfig(part.stCutInkConfig, child);
        else if (n == "TL_CORRECT_PRINT_CONFIG")
            ok = readCorrectPrintConfig(part.stCorrectPrintConfig, child);
        // Stops at the first child that fails; the sub-records read before it stay changed.
        if (!ok)
            return false;
    }
    return true;
}

// Builds the complete group, scalar rows first and then the seven sub-groups, and appends it to
// parent. Existing groups in parent are not replaced, so a second call adds a second group.
void CPrintParam::writeCommonConfig(ParamGroup &parent, const TL_COMMON_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_COMMON_CONFIG", "打印参数配置", kCommonRows,
                                             printparam::rowCount(kCommonRows), &part);
    // The order of these calls is the order of the child groups in the output. readCommonConfig
    // picks children by name and does not depend on it.
    writeMarginConfig(group, part.stMarginConfig);
    writeEclosionConfig(group, part.stEclosionConfig);
    writeColorBarConfig(group, part.stColorBarConfig);
    writeSpecailPrintConfig(group, part.stSpecailPrintConfig);
    writeFlashConfig(group, part.stFlashConfig);
    writeCutInkConfig(group, part.stCutInkConfig);
    writeCorrectPrintConfig(group, part.stCorrectPrintConfig);
    parent.groups.push_back(std::move(group));
}

// Each macro use defines both the reader and the writer of one group. Use it only where values
// need no correction after storing and the record has no arrays to carry.
PP_PLAIN_GROUP(readMarginConfig, writeMarginConfig, TL_MARGIN_CONFIG, "TL_MARGIN_CONFIG", "白边配置", kMarginRows)
PP_PLAIN_GROUP(readEclosionConfig, writeEclosionConfig, TL_ECLOSION_CONFIG, "TL_ECLOSION_CONFIG", "羽化配置",
               kEclosionRows)
PP_PLAIN_GROUP(readColorBarConfig, writeColorBarConfig, TL_COLOR_BAR_CONFIG, "TL_COLOR_BAR_CONFIG", "彩条配置",
               kColorBarRows)
PP_PLAIN_GROUP(readFlashConfig, writeFlashConfig, TL_FLASH_CONFIG, "TL_FLASH_CONFIG", "闪喷", kFlashRows)

bool CPrintParam::readSpecailPrintConfig(TL_SPECAIL_PRINT_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_SPECAIL_PRINT_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kSpecailPrintRows, printparam::rowCount(kSpecailPrintRows), item);
        // Raises a print count to at least one: 0 and -3 become 1, while 2 stays. The row is found
        // by name even when the item's type differs, so the minimum is then applied to the value
        // already in the record.
        if (printparam::isRow(row, "nMultyWhiteInk") && part.nMultyWhiteInk < 1)
            part.nMultyWhiteInk = 1;
        if (printparam::isRow(row, "nMultyOil") && part.nMultyOil < 1)
            part.nMultyOil = 1;
        if (printparam::isRow(row, "nMultySpot") && part.nMultySpot < 1)
            part.nMultySpot = 1;
    }
    // The tables are read once, after the parameters, also in a group that holds only tables.
    return ReadParamArray2D(group, "nEndPosPerHead", part.nEndPosPerHead, 32, 8, "int")
        && ReadParamArray2D(group, "nStartPosPerHead", part.nStartPosPerHead, 32, 8, "int");
}

// Adds the scalar rows and then two tables of 32 heads by 8 columns. The reader must use the same
// names, dimensions and element type.
void CPrintParam::writeSpecailPrintConfig(ParamGroup &parent, const TL_SPECAIL_PRINT_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_SPECAIL_PRINT_CONFIG", "非标准打印", kSpecailPrintRows,
                                             printparam::rowCount(kSpecailPrintRows), &part);
    // Names count from 0 and aliases from 1: the first element is "nStartPosPerHead_0_0", shown
    // under head 1, column 1.
    group.groups.push_back(printparam::makeArray2DGroup(
        {"nStartPosPerHead", "喷头该列孔开始打印位置", "int", 4, "列 %d", 1, "", ""}, "喷头 %d ", 1,
        part.nStartPosPerHead, 32, 8));
    group.groups.push_back(printparam::makeArray2DGroup(
        {"nEndPosPerHead", "喷头该列孔结束打印位置", "int", 4, "列 %d", 1, "", ""}, "喷头 %d ", 1,
        part.nEndPosPerHead, 32, 8));
    parent.groups.push_back(std::move(group));
}

bool CPrintParam::readCutInkConfig(TL_CUT_INK_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_CUT_INK_CONFIG")
        return false;
    printparam::applyItems(&part, kCutInkRows, printparam::rowCount(kCutInkRows), group);
    // If the percentages cannot be read, the result is false and the channel switches are not
    // attempted.
    return ReadParamArray(group, "fCutInkPercent", part.fCutInkPercent, 16, "double")
        && ReadParamArray(group, "nChlIsOpen", part.nChlIsOpen, 4, "int");
}

void CPrintParam::writeCutInkConfig(ParamGroup &parent, const TL_CUT_INK_CONFIG &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_CUT_INK_CONFIG", "截墨", kCutInkRows, printparam::rowCount(kCutInkRows), &part);
    // The alias list holds one name for each of the four channels, in index order; an element
    // beyond the list would get an empty alias.
    group.groups.push_back(printparam::makeArrayGroup(
        {"nChlIsOpen", "颜色通道开关", "int", 4, "彩墨|白墨|光油|胶水", 0, "", ""}, part.nChlIsOpen, 4));
    // The alias base of 1 shows element 0, named "fCutInkPercent_0", as channel 1.
    group.groups.push_back(printparam::makeArrayGroup(
        {"fCutInkPercent", "PRN文件颜色墨序", "double", 8, "%d通道截墨百分比", 1, "", ""}, part.fCutInkPercent, 16));
    parent.groups.push_back(std::move(group));
}

bool CPrintParam::readCorrectPrintConfig(TL_CORRECT_PRINT_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_CORRECT_PRINT_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row =
            printparam::applyItem(&part, kCorrectPrintRows, printparam::rowCount(kCorrectPrintRows), item);
        // Limits the value to -4 to 4, so 9 becomes 4 and -7 becomes -4. As it goes by name, the
        // limit also applies to the old value when the item's type did not match.
        if (printparam::isRow(row, "nDbDirMicorAdj"))
            part.nDbDirMicorAdj = part.nDbDirMicorAdj > 4 ? 4 : (part.nDbDirMicorAdj < -4 ? -4 : part.nDbDirMicorAdj);
    }
    // Read once after the parameters, also in a group that holds only tables.
    if (!ReadParamArray(group, "fMaterialGear", part.fMaterialGear, 3, "double"))
        return false;
    if (!ReadParamArray2D(group, "fStepPassCorrect", part.fStepPassCorrect, 3, 12, "double"))
        return false;
    // Runs over the whole table after reading, so it also covers entries that were in the record
    // before.
    for (auto &row : part.fStepPassCorrect) {
        for (double &v : row) {
            // An entry out of range is reset to the neutral 100, not moved to the nearest limit:
            // 89.5 and 111 both become 100, while 90 and 110 stay.
            if (v < 90.0 || v > 110.0)
                v = 100.0;
        }
    }
    // These values get no range correction, unlike the step table above.
    return ReadParamArray2D(group, "fDbDirCorrect", part.fDbDirCorrect, 3, 3, "double");
}

void CPrintParam::writeCorrectPrintConfig(ParamGroup &parent, const TL_CORRECT_PRINT_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_CORRECT_PRINT_CONFIG", "校准配置", kCorrectPrintRows,
                                             printparam::rowCount(kCorrectPrintRows), &part);
    group.groups.push_back(printparam::makeArrayGroup(
        {"fMaterialGear", "不同材料齿轮比", "double", 8, "材料%d", 1, "", ""}, part.fMaterialGear, 3));
    // One row per material with 12 steps each. The builder walks raw memory, so 3, 12 and the
    // width of 8 must match the field's real layout.
    group.groups.push_back(printparam::makeArray2DGroup(
        {"fStepPassCorrect", "纵向精度步进调整", "double", 8, "纵向 %d 精度步进调整", 1, "", ""},
        "材料 %d 纵向精度步进调整", 1, part.fStepPassCorrect, 3, 12));
    group.groups.push_back(printparam::makeArray2DGroup(
        {"fDbDirCorrect", "横向精度双向校准", "double", 8, "横向 %d 精度双向校准", 1, "", ""},
        "材料 %d 横向精度双向校准", 1, part.fDbDirCorrect, 3, 3));
    parent.groups.push_back(std::move(group));
}
