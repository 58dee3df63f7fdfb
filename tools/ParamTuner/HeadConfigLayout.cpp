/*
 * Converts the head group between the stored layout and the editing layout, in which each value is
 * a parameter of its own. Either direction finds the group below the root, reads it into a
 * zero-filled TL_HEAD_CONFIG, writes the other layout into a temporary group and puts that in
 * place of the old one. CPrintParam handles the stored side, while writeEditGroup and
 * readEditGroup handle the editing side. Those two share the key tables below, so a key written to
 * the tree is the key looked up later. A failed read still replaces the group.
 */
#include "HeadConfigLayout.h"

#include "ParamLookup.h"
#include "Gbk.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// One name serves to find the group, to build it and to check it on reading, so both layouts carry
// it.
const char kHeadGroup[] = "TL_HEAD_CONFIG";
// Used only as the description text of nHeadType; the code does not parse it.
const char kHeadList[] = "dx5:257,dx7:258,tx800:259,5113/4720:260,xp600:261,B7:262,3200:263,7610:264,tx600:265,G5I:513";
// Description text for the colour cells. Its codes 0 to 15 must agree with the options that
// writeEditGroup adds to each cell.
const char kColorList[] =
    "0: k, 1: C, 2: M, 3: Y, 4: LC, 5: LM, 6: LY, 7: LK, 8: White, 9: Oil, 10: Spot, 11: O, 12: R, 13: G, 14: B, 15: Close";
const char kPixels[] = "单位：像素";
const char kVolt[] = "设定电压,这里是原始电压乘以10的整数";

using HeadArray = int32_t (TL_HEAD_CONFIG::*)[32];
using LineArrayInt = int32_t (TL_HEAD_CONFIG::*)[32][8];

// Ties one int32_t[32] array of the record to its group in the tree. The writer and the reader
// both go through this table.
struct PerHead
{
    // Serves as group name and as prefix of the element names, such as "nHeadsItem_0" to
    // "nHeadsItem_31".
    const char *key;
    const char *alias;
    // A pointer to member rather than an address, so the static table works with whichever record
    // is passed in.
    HeadArray field;
    // Given to each of the 32 parameters, not to the group.
    const char *desc;
};

// The per-head groups in the order of the editing layout (after nColorPerHeadLine).
const PerHead kPerHead[] = {
    {"nHeadsItem", "喷头编号", &TL_HEAD_CONFIG::nHeadsItem, "低4位表示错排组合，高4位表示并排组合"},
    {"nHeadsItemOpen", "喷头是否打开", &TL_HEAD_CONFIG::nHeadsItemOpen, "0: 关闭， 其他打开，建议使用 1."},
    {"nHeadTemperature", "喷头温度", &TL_HEAD_CONFIG::nHeadTemperature, "该值为转换值，需要调整在打印软件中调整"},
    {"nHeadAVolt", "喷头通道A电压", &TL_HEAD_CONFIG::nHeadAVolt, kVolt},
    {"nHeadBVolt", "喷头通道B电压", &TL_HEAD_CONFIG::nHeadBVolt, kVolt},
    {"nBoardWaveSel", "板卡内部波形分配设置", &TL_HEAD_CONFIG::nBoardWaveSel, "0: 波形0， 1: 波形1."},
    {"nHeadsXLPos", "材料1向左打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXLPos, kPixels},
    {"nHeadsXRPos", "材料1向右打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXRPos, kPixels},
    {"nHeadsYPos", "材料1喷头纵向间距", &TL_HEAD_CONFIG::nHeadsYPos, kPixels},
    {"nHeadsXLPos1", "材料2向左打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXLPos1, kPixels},
    {"nHeadsXRPos1", "材料2向右打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXRPos1, kPixels},
    {"nHeadsYPos1", "材料2喷头纵向间距", &TL_HEAD_CONFIG::nHeadsYPos1, kPixels},
    {"nHeadsXLPos2", "材料3向左打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXLPos2, kPixels},
    {"nHeadsXRPos2", "材料3向右打印喷头横向间距", &TL_HEAD_CONFIG::nHeadsXRPos2, kPixels},
    {"nHeadsYPos2", "材料3喷头纵向间距", &TL_HEAD_CONFIG::nHeadsYPos2, kPixels},
    {"nHeadInstallDir", "喷头正反", &TL_HEAD_CONFIG::nHeadInstallDir, ""},
};

// The per-head arrays in the order the editing-layout reader looks them up.
const char *const kPerHeadReadOrder[] = {
    "nHeadsItem",  "nHeadsItemOpen", "nHeadAVolt",   "nHeadBVolt",   "nHeadTemperature", "nBoardWaveSel",
    "nHeadsXLPos", "nHeadsXLPos1",   "nHeadsXLPos2", "nHeadsXRPos",  "nHeadsXRPos1",     "nHeadsXRPos2",
    "nHeadsYPos",  "nHeadsYPos1",    "nHeadsYPos2",  "nHeadInstallDir",
};

// The same idea as PerHead for arrays of 32 heads by 8 columns, which become two levels of groups.
struct PerLine
{
    const char *key;
    const char *alias;
    LineArrayInt field;
    const char *desc;
};

// Holds only the plain int arrays. nHeadLinesYOffset is float and nColorPerHeadLine has a list of
// options, so both are written and read separately.
const PerLine kPerLineInt[] = {
    {"nHeadLinesVerGroup", "每列孔奇偶", &TL_HEAD_CONFIG::nHeadLinesVerGroup, ""},
    {"nHeadLinesXLOffset", "喷头内部每列孔横向左套色", &TL_HEAD_CONFIG::nHeadLinesXLOffset, kPixels},
    {"nHeadLinesXROffset", "喷头内部每列孔横向右套色", &TL_HEAD_CONFIG::nHeadLinesXROffset, kPixels},
};

// Puts one number into a short title. The format must take exactly one int, and a result over 63
// bytes would be cut.
std::string fmt(const char *format, int n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Builds parameters and groups of the editing layout in scratch records
// cleared before each use, as the record-to-tree writers do.
class EditGroupBuilder
{
public:
    explicit EditGroupBuilder(CPrintParam &printParam) : m_pp(printParam) {}

    // Returns the one scratch parameter, cleared and named anew. The next call overwrites it, so a
    // caller must copy it into a group first. Alias and description are turned into GBK, the
    // encoding the rest of the tree uses.
    ParamItem &item(const std::string &name, const char *alias, const char *type, const char *desc)
    {
        m_pp.clearParamItem(m_item);
        m_item.name = name;
        m_item.alias = trelvo::text::utf8ToGbk(alias);
        m_item.type = type;
        m_item.desc = trelvo::text::utf8ToGbk(desc);
        return m_item;
    }
    void addInt(ParamGroup &g, const std::string &name, const char *alias, int32_t v, const char *desc = "")
    {
        item(name, alias, "int", desc).intValue = v;
        // push_back copies the scratch parameter, so the stored one is not touched by later calls
        // of item().
        g.items.push_back(m_item);
    }
    void addDouble(ParamGroup &g, const std::string &name, const char *alias, double v, const char *desc = "")
    {
        item(name, alias, "double", desc).doubleValue = v;
        g.items.push_back(m_item);
    }
    ParamGroup group(const std::string &name, const char *alias)
    {
        ParamGroup g;
        m_pp.clearParamGroup(g);
        g.name = name;
        g.alias = trelvo::text::utf8ToGbk(alias);
        return g;
    }
    // A group of 32 rows "<key>_<h>" ("喷头 %d ") of 8 parameters "<key>_<h>_<l>" ("列 %d").
    template <typename Cell>
    ParamGroup lineGroup(const char *key, const char *alias, const char *type, const char *desc, Cell cell)
    {
        ParamGroup g = group(key, alias);
        for (int h = 0; h < 32; ++h) {
            ParamGroup row = group(std::string(key) + "_" + std::to_string(h), "");
            row.alias = trelvo::text::utf8ToGbk(fmt("喷头 %d ", h + 1).c_str());
            for (int l = 0; l < 8; ++l) {
                // Names count from 0 and titles from 1: head 2, column 5 of nColorPerHeadLine is
                // "nColorPerHeadLine_2_5", shown as "列 6" under "喷头 3 ". The alias is passed empty
                // because it needs the number.
                ParamItem &p = item(std::string(key) + "_" + std::to_string(h) + "_" + std::to_string(l), "", type, desc);
                p.alias = trelvo::text::utf8ToGbk(fmt("列 %d", l + 1).c_str());
                // The callback fills in the value, and possibly options, before the copy is made;
                // a change to p after the push would be lost.
                cell(p, h, l);
                row.items.push_back(m_item);
            }
            g.groups.push_back(row);
        }
        return g;
    }

private:
    CPrintParam &m_pp;
    ParamItem m_item;
};

} // namespace

// Appends one complete head group to parent and does not look for an existing one. Item and group
// names have to match what readEditGroup looks up, whereas aliases and descriptions are only
// shown.
void HeadConfigLayout::writeEditGroup(ParamGroup &parent, const TL_HEAD_CONFIG &r)
{
    EditGroupBuilder b(m_printParam);
    ParamGroup head = b.group(kHeadGroup, "喷头参数配置");

    head.items.push_back(b.item("nHeadType", "喷头型号", "uint", kHeadList));
    // The parameter was copied into the group before its value was known, so the value goes into
    // that copy; writing to the scratch parameter would not reach it.
    head.items.back().uintValue = r.nHeadType;
    b.addDouble(head, "fPrintDPI", "打印精度", r.fPrintDPI);
    b.addDouble(head, "fHeadLineDPI", "喷头每列孔精度", r.fHeadLineDPI);
    b.addInt(head, "nBitPerNozzle", "喷头位宽", r.nBitPerNozzle);
    b.addInt(head, "nHeadsVerGroup", "列组数（几列孔合成一列）", r.nHeadsVerGroup, "几列孔合成一列");
    b.addInt(head, "nNozzolePerLine", "喷头每列孔数", r.nNozzolePerLine);
    b.addInt(head, "nPixsHeightPerHead", "喷头每列孔组合打印像素高度", r.nPixsHeightPerHead,
             "喷头每列孔组合后打印像素高度（奇偶列合成高度）");
    b.addInt(head, "nLinePerHead", "一个喷头包含多少列孔", r.nLinePerHead);
    b.addInt(head, "nDevideLinePerHead", "12H喷头列拆分", r.nDevideLinePerHead,
             "喷头是否拆分列，12H分接板3200设置4,16H分接板设置2，0不拆分");
    b.addInt(head, "nHeadsPerDriveBoard", "一个驱动驱动几个喷头", r.nHeadsPerDriveBoard,
             "一个驱动板驱动几个喷头，3200为2，1600为4，G5为1");
    b.addInt(head, "nBoardsPerSend", "一次传输几个驱动板", r.nBoardsPerSend, "一次传输几个驱动板，16H一次传输4个分接板");
    b.addInt(head, "nHeadCount", "实际喷头数量", r.nHeadCount);
    b.addInt(head, "nColorCount", "打印颜色数量", r.nColorCount);
    b.addInt(head, "nHeadLinkMode", "喷头衔接模式", r.nHeadLinkMode,
             "0：雾化组合，1:独立，2：关孔,3:弓形组合，4:锯齿组合,5:加粗锯齿，加100，可独立和组合自动切换");

    const char *waveDesc = "0: light0; 1：lith1; 2：light2; 3：light3; 4：lith4; 5：light5";
    ParamGroup wave = b.group("nWaveSel", "波形选择");
    b.addInt(wave, "nWaveSel_0", "波形1", r.nWaveSel[0], waveDesc);
    b.addInt(wave, "nWaveSel_1", "波形2", r.nWaveSel[1], waveDesc);
    head.groups.push_back(wave);

    ParamGroup voltage = b.group("fWaveVoltage", "波形电压");
    voltage.items.push_back(b.item("fWaveVoltage_0", "波形电压值", "float", "波形电压值-6.4~~+6.4"));
    voltage.items.back().floatValue = r.fWaveVoltage[0];
    head.groups.push_back(voltage);

    ParamGroup spacing = b.group("fDistancePerLine", "喷头内部每列孔基本间距");
    for (int l = 0; l < 8; ++l)
        b.addDouble(spacing, "fDistancePerLine_" + std::to_string(l), "", r.fDistancePerLine[l]);
    // addDouble takes a fixed alias, so the numbered titles are set afterwards. Item l is column l
    // because the group started empty.
    for (int l = 0; l < 8; ++l)
        spacing.items[std::size_t(l)].alias = trelvo::text::utf8ToGbk(fmt(" 列 %d", l + 1).c_str());
    head.groups.push_back(spacing);

    head.groups.push_back(b.lineGroup("nColorPerHeadLine", "每列孔喷头颜色配置", "int", kColorList,
                                      [&](ParamItem &p, int h, int l) {
                                          p.intValue = r.nColorPerHeadLine[h][l];
                                          // Marks the cell as a choice, which makes the grid offer
                                          // the options and refuse free typing.
                                          p.isArray = true;
                                          for (int c = 0; c <= 15; ++c)
                                              p.intOptions.push_back(c);
                                      }));

    for (const PerHead &a : kPerHead) {
        ParamGroup g = b.group(a.key, a.alias);
        for (int h = 0; h < 32; ++h) {
            // The array is picked by the pointer to member and then indexed by head, so one loop
            // writes every array of the table.
            b.addInt(g, std::string(a.key) + "_" + std::to_string(h), "", (r.*a.field)[h], a.desc);
            g.items.back().alias = trelvo::text::utf8ToGbk(fmt(" 喷头 %d", h + 1).c_str());
        }
        head.groups.push_back(g);
    }

    for (const PerLine &a : kPerLineInt) {
        head.groups.push_back(b.lineGroup(a.key, a.alias, "int", a.desc, [&](ParamItem &p, int h, int l) {
            p.intValue = (r.*a.field)[h][l];
        }));
    }
    head.groups.push_back(b.lineGroup("nHeadLinesYOffset", "喷头内部每列孔纵向套色", "float", kPixels,
                                      [&](ParamItem &p, int h, int l) { p.floatValue = r.nHeadLinesYOffset[h][l]; }));

    parent.groups.push_back(std::move(head));
}

// Fills the record from an editing-layout group. Values that are not found stay as the caller set
// them, which is why toStored passes a zeroed record. On false the record may already be partly
// filled.
bool HeadConfigLayout::readEditGroup(TL_HEAD_CONFIG &r, const ParamGroup &group)
{
    if (group.name != kHeadGroup)
        return false;
    for (const ParamItem &p : group.items) {
        const std::string &n = p.name;
        const std::string &t = p.type;
        if (n == "nHeadCount" || n == "nColorCount" || n == "nHeadLinkMode" || n == "nHeadsVerGroup") {
            // A value under a known name but with another type is ignored, since p.intValue would
            // not be the member that holds it.
            if (t == "int") {
                int32_t &field = n == "nHeadCount" ? r.nHeadCount
                    : n == "nColorCount"           ? r.nColorCount
                    : n == "nHeadLinkMode"         ? r.nHeadLinkMode
                                                   : r.nHeadsVerGroup;
                field = p.intValue;
            }
            continue;
        }
        if (n == "nHeadType") {
            // The field is written as 16 bits, so the higher bits are dropped: 65793 (0x10101)
            // would become 257 (0x0101).
            if (t == "uint")
                r.nHeadType = uint16_t(p.uintValue & 0xFFFFu);
            continue;
        }
        if (!ReadParamArray(group, "nWaveSel", r.nWaveSel, 2, "int")
            || !ReadParamArray(group, "fWaveVoltage", r.fWaveVoltage, 1, "float"))
            continue;
        if (t == "double") {
            if (n == "fPrintDPI")
                r.fPrintDPI = p.doubleValue;
            else if (n == "fHeadLineDPI")
                r.fHeadLineDPI = p.doubleValue;
        } else if (t == "int") {
            // Maps the name to a field of the record; a name outside the list gives null and the
            // item is passed over.
            int32_t *field = n == "nBitPerNozzle" ? &r.nBitPerNozzle
                : n == "nNozzolePerLine"          ? &r.nNozzolePerLine
                : n == "nPixsHeightPerHead"       ? &r.nPixsHeightPerHead
                : n == "nLinePerHead"             ? &r.nLinePerHead
                : n == "nDevideLinePerHead"       ? &r.nDevideLinePerHead
                : n == "nHeadsPerDriveBoard"      ? &r.nHeadsPerDriveBoard
                : n == "nBoardsPerSend"           ? &r.nBoardsPerSend
                                                  : nullptr;
            if (field)
                *field = p.intValue;
        }
    }

    // From here on an array that cannot be read ends the call, and arrays already read stay in the
    // record.
    for (const PerLine &a : kPerLineInt)
        if (!ReadParamArray2D(group, a.key, r.*a.field, 32, 8, "int"))
            return false;
    if (!ReadParamArray2D(group, "nHeadLinesYOffset", r.nHeadLinesYOffset, 32, 8, "float"))
        return false;
    if (!ReadParamArray2D(group, "nColorPerHeadLine", r.nColorPerHeadLine, 32, 8, "int"))
        return false;
    // This list sets the order of the lookups, and with it which array fails first. The inner loop
    // finds the table row for the key; a key without a row would be passed over, so both lists
    // must name the same arrays.
    for (const char *key : kPerHeadReadOrder) {
        for (const PerHead &a : kPerHead) {
            if (std::strcmp(a.key, key) == 0 && !ReadParamArray(group, key, r.*a.field, 32, "int"))
                return false;
        }
    }
    return ReadParamArray(group, "fDistancePerLine", r.fDistancePerLine, 8, "double");
}

namespace {

// Looks only at direct children of the root and takes the first match. The pointer allows the
// group to be replaced in place, so it keeps its position among its siblings.
ParamGroup *findHeadGroup(ParamGroup &root)
{
    for (ParamGroup &g : root.groups)
        if (g.name == kHeadGroup)
            return &g;
    return nullptr;
}

} // namespace

// Expects the stored layout. The group is replaced even when reading fails; the result then tells
// that some values may be 0.
HeadConfigLayout::Outcome HeadConfigLayout::toEditing(ParamGroup &root)
{
    ParamGroup *found = findHeadGroup(root);
    if (!found)
        return NoHeadGroup;
    auto record = std::make_unique<TL_HEAD_CONFIG>();
    // Fields the reader does not reach are written out as 0 and not as leftover memory.
    std::memset(record.get(), 0, sizeof *record);
    const bool read = m_printParam.readHeadConfig(*record, *found);
    ParamGroup temp;
    m_printParam.clearParamGroup(temp);
    // The writer appends to a parent, so an empty temporary group is used and its single child is
    // then moved over the old group.
    writeEditGroup(temp, *record);
    *found = std::move(temp.groups.front());
    return read ? Converted : ReadFailed;
}

// The reverse of toEditing. It replaces the group it is given, so a tree that is still being
// edited should be passed as a copy.
HeadConfigLayout::Outcome HeadConfigLayout::toStored(ParamGroup &root)
{
    ParamGroup *found = findHeadGroup(root);
    if (!found)
        return NoHeadGroup;
    auto record = std::make_unique<TL_HEAD_CONFIG>();
    std::memset(record.get(), 0, sizeof *record);
    // The result is kept and not acted on at once: the group has to reach the stored layout in
    // either case.
    const bool read = readEditGroup(*record, *found);
    ParamGroup temp;
    m_printParam.clearParamGroup(temp);
    m_printParam.writeHeadConfig(temp, *record);
    *found = std::move(temp.groups.front());
    return read ? Converted : ReadFailed;
}
