/*
 * Reads and writes the print head configuration: head-wide parameters, one packed text per head,
 * and two wave tables. Head-wide fields go through two row tables, while each of the 32 heads is
 * stored as a single string of key:value pairs that headText builds and readHeadText takes apart.
 * Both walk the same key tables, and the search depends on that shared order. After the items and
 * tables have been read, the switches of the first eight heads are normalised.
 */
#include "CPrintParam.h"

#include "Gbk.h"
#include "ParamLookup.h"
#include "ParamValueText.h"
#include "PrintParamFields.h"

#include <cstring>
#include <type_traits>

using printparam::FieldRow;

namespace {

// Pairs of name and number used as the explanation of nHeadType. It is plain text for the row;
// nothing here looks a number up in it.
const char kHeadList[] =
    "dx5:257,dx7:258,tx800:259,5113/4720:260,xp600:261,B7:262,3200:263,7610:264,tx600:265,G5I:513,D3000:266";

// Head-wide parameters before fDistancePerLine, then after it.
const FieldRow kHeadRowsA[] = {
    PP_ROW(TL_HEAD_CONFIG, nHeadType, "uint", "喷头型号", kHeadList, ""),
    PP_ROW(TL_HEAD_CONFIG, fPrintDPI, "double", "打印精度", "", ""),
    PP_ROW(TL_HEAD_CONFIG, fHeadLineDPI, "double", "喷头每列孔精度", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nBitPerNozzle, "int", "喷头位宽", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nHeadsVerGroup, "int", "列组数（几列孔合成一列）", "几列孔合成一列", ""),
    PP_ROW(TL_HEAD_CONFIG, nNozzolePerLine, "int", "喷头每列孔数", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nPixsHeightPerHead, "int", "喷头每列孔组合打印像素高度",
           "喷头每列孔组合后打印像素高度（奇偶列合成高度）", ""),
    PP_ROW(TL_HEAD_CONFIG, nLinePerHead, "int", "一个喷头包含多少列孔", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nDevideLinePerHead, "int", "喷头拆分列传输",
           "喷头是否拆分列，12H分接板3200设置4,16H分接板设置2，0不拆分", ""),
    PP_ROW(TL_HEAD_CONFIG, nHeadsPerDriveBoard, "int", "一个驱动驱动几个喷头",
           "一个驱动板驱动几个喷头，3200为2，1600为4，G5为1", ""),
    PP_ROW(TL_HEAD_CONFIG, nBoardsPerSend, "int", "一次传输几个驱动板", "一次传输几个驱动板，16H一次传输4个分接板",
           ""),
};

// The split from kHeadRowsA only fixes where fDistancePerLine lands in the output; the reader
// tries both tables. For nHeadLinkMode, adding 100 to a mode allows automatic switching, so 104 is
// mode 4 with switching.
const FieldRow kHeadRowsB[] = {
    PP_ROW(TL_HEAD_CONFIG, nHeadCount, "int", "实际喷头数量", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nColorCount, "int", "打印颜色数量", "", ""),
    PP_ROW(TL_HEAD_CONFIG, nHeadLinkMode, "int", "喷头衔接模式",
           "0：雾化组合，1:独立，2：关孔,3:弓形组合，4:锯齿组合,5:加粗锯齿，加100，可独立和组合自动切换", ""),
};

const char kWaveSelDesc[] = "0: light0; 1：lith1; 2：light2; 3：light3; 4：lith4; 5：light5，\n"
                            " xp600、tx80双波形设置外，其他只设置波形1";

// The per-head integer fields in the order of the head text.
struct HeadKey
{
    // The key includes its colon, which keeps a search for "hxlp:" from stopping at "hxlp1:".
    const char *key;
    // Points at a whole member array with one entry per head, so the same loop can serve every
    // field by indexing it with the head number.
    int32_t (TL_HEAD_CONFIG::*field)[32];
    bool keepsPosition; // a missing key leaves the search where it was
};

// The order is part of the text format. The reader searches forward from the last key found, so
// looking for "hio:" after "jws:" would start behind it and miss a value that is there.
const HeadKey kHeadKeys[] = {
    {"hi:", &TL_HEAD_CONFIG::nHeadsItem, false},       {"hio:", &TL_HEAD_CONFIG::nHeadsItemOpen, false},
    {"jws:", &TL_HEAD_CONFIG::nBoardWaveSel, false},   {"hxlp:", &TL_HEAD_CONFIG::nHeadsXLPos, false},
    {"hxrp:", &TL_HEAD_CONFIG::nHeadsXRPos, false},    {"hyp:", &TL_HEAD_CONFIG::nHeadsYPos, false},
    {"hxlp1:", &TL_HEAD_CONFIG::nHeadsXLPos1, true},   {"hxrp1:", &TL_HEAD_CONFIG::nHeadsXRPos1, true},
    {"hyp1:", &TL_HEAD_CONFIG::nHeadsYPos1, true},     {"hxlp2:", &TL_HEAD_CONFIG::nHeadsXLPos2, true},
    {"hxrp2:", &TL_HEAD_CONFIG::nHeadsXRPos2, true},   {"hyp2:", &TL_HEAD_CONFIG::nHeadsYPos2, true},
    {"hid:", &TL_HEAD_CONFIG::nHeadInstallDir, false}, {"voltA:", &TL_HEAD_CONFIG::nHeadAVolt, false},
    {"voltB:", &TL_HEAD_CONFIG::nHeadBVolt, false},    {"temp:", &TL_HEAD_CONFIG::nHeadTemperature, false},
};

// Like HeadKey, but for fields with a value per head and per nozzle line. The format receives the
// line number 0 to 7, so "cphl_%d:" becomes "cphl_3:" for the fourth line.
struct LineKey
{
    const char *format;
    int32_t (TL_HEAD_CONFIG::*field)[32][8];
};

const LineKey kLineKeys[] = {
    {"cphl_%d:", &TL_HEAD_CONFIG::nColorPerHeadLine},
    {"hlvg_%d:", &TL_HEAD_CONFIG::nHeadLinesVerGroup},
    {"hlxlo_%d:", &TL_HEAD_CONFIG::nHeadLinesXLOffset},
    {"hlxro_%d:", &TL_HEAD_CONFIG::nHeadLinesXROffset},
};

// Builds a string such as "hi:1,hio:1,jws:0," with a comma after every value, the last included.
// It holds 16 head values followed by five values for each of the eight lines, 56 in all.
std::string headText(const TL_HEAD_CONFIG &part, int head)
{
    std::string text;
    for (const auto &k : kHeadKeys)
        text += std::string(k.key) + std::to_string((part.*k.field)[head]) + ",";
    for (int line = 0; line < 8; ++line) {
        for (const auto &k : kLineKeys)
            text += printparam::formatIndex(k.format, line) + std::to_string((part.*k.field)[head][line]) + ",";
        // The Y offset is handled apart from kLineKeys because that table can only point at 32-bit
        // integer arrays.
        text += printparam::formatIndex("hlyo_%d:", line) + paramtext::fromFloat2(part.nHeadLinesYOffset[head][line])
            + ",";
    }
    return text;
}

// Searches the keys in the written order; a found key moves the search past
// itself, a missing one starts the next search at the text's start (or
// leaves it where it was, for the keys of materials 2 and 3).
class HeadTextReader
{
public:
    explicit HeadTextReader(const std::string &text) : m_text(text) {}

    // A missing key leaves field untouched, so texts without some of the keys keep the values
    // already in the struct.
    template <typename T>
    void read(const std::string &key, bool keepsPosition, T &field)
    {
        std::size_t at = m_text.find(key, m_pos);
        if (at == std::string::npos) {
            // If "jws:" is missing, the search for "hxlp:" starts again at the beginning. If
            // "hxlp1:" is missing, the position stays behind "hyp:" and the search for "hid:"
            // simply goes on from there.
            if (!keepsPosition)
                m_pos = 0;
            return;
        }
        m_pos = at + key.size();
        // The choice is made at compile time, so each instantiation contains only the scan that
        // fits its field type.
        if constexpr (std::is_same<T, float>::value)
            paramtext::scanFloat(m_text, m_pos, field);
        else
            paramtext::scanInt32(m_text, m_pos, field);
    }

private:
    // Only a reference is kept, so the text must outlive the reader; a temporary string must not
    // be passed to the constructor.
    const std::string &m_text;
    std::size_t m_pos = 0;
};

void readHeadText(TL_HEAD_CONFIG &part, int head, const std::string &text)
{
    HeadTextReader reader(text);
    for (const auto &k : kHeadKeys)
        reader.read(k.key, k.keepsPosition, (part.*k.field)[head]);
    for (int line = 0; line < 8; ++line) {
        for (const auto &k : kLineKeys)
            reader.read(printparam::formatIndex(k.format, line), false, (part.*k.field)[head][line]);
        reader.read(printparam::formatIndex("hlyo_%d:", line), false, part.nHeadLinesYOffset[head][line]);
    }
}

void readDistancePerLine(TL_HEAD_CONFIG &part, const std::string &text)
{
    std::size_t pos = 0;
    for (double &entry : part.fDistancePerLine) {
        // Stops when the text runs out, and the remaining entries keep their values. With
        // "1.00,2.00," the position goes from 0 to 5 to 10, which is the length, so only the first
        // two entries are set.
        if (pos >= text.size())
            break;
        paramtext::scanDouble(text, pos, entry);
        std::size_t comma = text.find(',', pos);
        if (comma != std::string::npos)
            pos = comma + 1;
    }
}

// Heads 0 to 7: values above 1 become 1 until a head that is already 1; when
// none is, all eight are switched on.
void normaliseEnabledHeads(TL_HEAD_CONFIG &part)
{
    // With 0, 3, 1, 5 the 3 becomes 1 and the scan stops at the third head, leaving the 5. With 0,
    // 2 and then zeros no head was 1 when visited, so all eight are switched on. Heads 8 to 31 are
    // never touched.
    for (int h = 0; h < 8; ++h) {
        if (part.nHeadsItemOpen[h] == 1)
            return;
        if (part.nHeadsItemOpen[h] > 1)
            part.nHeadsItemOpen[h] = 1;
    }
    for (int h = 0; h < 8; ++h)
        part.nHeadsItemOpen[h] = 1;
}

} // namespace

bool CPrintParam::readHeadConfig(TL_HEAD_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_HEAD_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kHeadRowsA, printparam::rowCount(kHeadRowsA), item);
        if (!row)
            row = printparam::applyItem(&part, kHeadRowsB, printparam::rowCount(kHeadRowsB), item);
        if (row) {
            // A stored 0 is raised to 1, here and for nBoardsPerSend, so after such an item is
            // read neither count is zero.
            if (printparam::isRow(row, "nHeadsPerDriveBoard") && part.nHeadsPerDriveBoard == 0)
                part.nHeadsPerDriveBoard = 1;
            if (printparam::isRow(row, "nBoardsPerSend") && part.nBoardsPerSend == 0)
                part.nBoardsPerSend = 1;
            continue;
        }
        if (item.name == "fDistancePerLine") {
            if (item.type == "string")
                readDistancePerLine(part, item.textValue);
        } else if (item.name.find("head_") != std::string::npos && item.type == "string") {
            // The digits after the five characters of "head_" give the index: "head_12" is head
            // 12, and a bare "head_" counts as head 0.
            int32_t head = item.name.size() > 5 ? paramtext::toInt32(item.name.substr(5)) : 0;
            // The index goes straight into arrays of 32 entries, so anything outside 0 to 31 is
            // dropped.
            if (head >= 0 && head < 32)
                readHeadText(part, head, item.textValue);
        }
    }
    // The wave tables are read once after the parameters; a malformed table fails the group.
    bool tablesOk = ReadParamArray(group, "nWaveSel", part.nWaveSel, 2, "int")
        && ReadParamArray(group, "fWaveVoltage", part.fWaveVoltage, 1, "float");
    // Has to wait until all items are read, because the switches arrive inside the separate head
    // texts. It also runs when a table was malformed; in that case a failed nWaveSel means
    // fWaveVoltage was not read at all.
    normaliseEnabledHeads(part);
    return tablesOk;
}

void CPrintParam::writeHeadConfig(ParamGroup &parent, const TL_HEAD_CONFIG &part)
{
    ParamGroup group =
        printparam::makeGroup("TL_HEAD_CONFIG", "喷头参数配置", kHeadRowsA, printparam::rowCount(kHeadRowsA), &part);

    // Built by hand because eight numbers share one string item, which a single table row does not
    // describe. The comma is put before every entry but the first, so this list has no trailing
    // comma.
    ParamItem distance;
    distance.alias = trelvo::text::utf8ToGbk("喷头内部每列孔基本间距");
    distance.name = "fDistancePerLine";
    distance.type = "string";
    for (int i = 0; i < 8; ++i)
        distance.textValue += (i ? "," : "") + paramtext::fromDouble2(part.fDistancePerLine[i]);
    group.items.push_back(std::move(distance));

    for (const auto &row : kHeadRowsB)
        group.items.push_back(printparam::makeItem(row, &part));
    // All 32 heads are written whatever nHeadCount says, so settings of heads not in use survive a
    // save and load.
    for (int head = 0; head < 32; ++head) {
        ParamItem item;
        item.name = printparam::formatIndex("head_%d", head);
        item.type = "string";
        item.textValue = headText(part, head);
        group.items.push_back(std::move(item));
    }
    // The last argument, 2 here and 1 for the voltages, must match the count given to
    // ReadParamArray in readHeadConfig.
    group.groups.push_back(printparam::makeArrayGroup(
        {"nWaveSel", "波形选择", "int", 4, "波形1|波形2", 0, kWaveSelDesc, ""}, part.nWaveSel, 2));
    group.groups.push_back(printparam::makeArrayGroup(
        {"fWaveVoltage", "波形电压", "float", 4, "波形电压值", 0, "波形电压值-6.4~~+6.4", ""}, part.fWaveVoltage, 1));
    parent.groups.push_back(std::move(group));
}
