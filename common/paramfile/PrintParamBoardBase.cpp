/*
 * Maps the list of boards to a parameter group: two plain numbers, the board numbers, the address
 * texts and a table of head numbers per board. Numeric arrays are read by the shared array readers
 * and the addresses by a loop here. Any layout error ends the read with false, and what was stored
 * before it stays.
 */
#include "CPrintParam.h"

#include "ParamLookup.h"
#include "ParamValueText.h"
#include "PrintParamFields.h"

using printparam::FieldRow;

namespace {

const FieldRow kBoardBaseRows[] = {
    PP_ROW(TL_BOARD_BASE_CFG, nBoardCnt, "uint", "板卡数量", "打印系统使用板卡的总数数量, 目前最多256", ""),
    PP_ROW(TL_BOARD_BASE_CFG, nMainBoardItem, "uint", "主板卡编号", "主板卡编号，一般为0", ""),
};

} // namespace

bool CPrintParam::readBoardBaseCfg(TL_BOARD_BASE_CFG &part, const ParamGroup &group)
{
    if (group.name != "TL_BOARD_BASE_CFG")
        return false;
    printparam::applyItems(&part, kBoardBaseRows, printparam::rowCount(kBoardBaseRows), group);
    // A missing array group is no error: the call returns true and the old numbers remain.
    if (!ReadParamArray(group, "nBoardItem", part.nBoardItem, 32, "int"))
        return false;
    if (!ReadParamArray2D(group, "nBoardHeadItem", part.nBoardHeadItem, 32, 8, "int"))
        return false;
    // The addresses need their own loop because ReadParamArray has no element width for "string"
    // and would store nothing.
    const std::string prefix = "BoardIp_";
    for (const auto &child : group.groups) {
        if (child.name != "BoardIp")
            continue;
        for (const auto &item : child.items) {
            if (item.type != "string" || item.name.compare(0, prefix.size(), prefix) != 0)
                return false;
            int32_t n = paramtext::toInt32(item.name.substr(prefix.size()));
            // "BoardIp_31" is the last entry that fits; higher or negative numbers are skipped
            // without failing.
            if (n >= 0 && n < 32)
                printparam::storeValue(reinterpret_cast<unsigned char *>(part.BoardIp[n]), sizeof part.BoardIp[n], item);
        }
    }
    return true;
}

bool CPrintParam::writeBoardBaseCfg(ParamGroup &parent, const TL_BOARD_BASE_CFG &part)
{
    ParamGroup group = printparam::makeGroup("TL_BOARD_BASE_CFG", "系统配置", kBoardBaseRows,
                                             printparam::rowCount(kBoardBaseRows), &part);
    group.groups.push_back(printparam::makeArrayGroup(
        {"nBoardItem", "板卡编号", "int", 4, "板卡 %d", 1, "板卡ID编号，正常按顺序，依据IP地址", ""}, part.nBoardItem,
        32));
    // 20 is the size of one address entry in bytes, as 4 is for the int arrays, and has to agree
    // with the array in the record.
    group.groups.push_back(printparam::makeArrayGroup(
        {"BoardIp", "板卡地址（IP or PID/VID）", "string", 20, "板卡 %d", 1,
         "网络板卡ip地址或者usb板卡PID/VID, 192.168.000.002 或 P_AAAA V_BBBB", ""},
        part.BoardIp, 32));
    group.groups.push_back(printparam::makeArray2DGroup(
        {"nBoardHeadItem", "板卡喷头编号", "int", 4, "喷头%d对应插口编号", 1, "", ""}, "板卡 %d ", 1,
        part.nBoardHeadItem, 32, 8));
    parent.groups.push_back(std::move(group));
    return true;
}
