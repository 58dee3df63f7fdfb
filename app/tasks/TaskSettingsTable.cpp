/*
 * Holds the fixed table that ties each TaskSetting to its group, key, type and default values, and
 * hands it out by reference. The table is built by the compiler, and two asserts hold its rows to
 * the number and order of the enum.
 */
#include "TaskSettingsTable.h"

#include <iterator>

namespace {

using S = TaskSetting;
using T = SettingType;
// A scoped enum does not turn into an int by itself. The values start at 0, so Page is 0 and
// belongs to the first row.
constexpr int id(TaskSetting s) { return int(s); }

// Keys are spelled as they stand in existing files, "nWritemargin" included: a corrected spelling
// would no longer find the stored value. Rows with noValue() are left out of a newly made file and
// read as their fallback, so isShowText is false until it is set.
constexpr SettingRow kRows[] = {
    // id, group, key, type, written when the file is made, fallback
    {id(S::Page), "task", "nPage", T::Int, intValue(1), intValue(1)},
    {id(S::XPage), "task", "nXPage", T::Int, intValue(1), intValue(1)},
    {id(S::XSpace), "task", "fXSpace", T::Real, realValue(0), realValue(0)},
    {id(S::YPage), "task", "nYPage", T::Int, intValue(1), intValue(1)},
    {id(S::YSpace), "task", "fYSpace", T::Real, realValue(0), realValue(0)},
    {id(S::RegionalPrint), "task", "bRegionalPrint", T::Bool, boolValue(false), boolValue(false)},
    {id(S::Reverse), "task", "isReverse", T::Bool, boolValue(false), boolValue(false)},
    {id(S::HorizontalMirror), "task", "isHorizontalMirror", T::Bool, boolValue(false), boolValue(false)},
    {id(S::VerticalMirror), "task", "isVerticalMirror", T::Bool, boolValue(false), boolValue(false)},

    {id(S::QrLevel), "QRCode", "eLevel", T::Int, intValue(0), intValue(0)},
    {id(S::QrEnabled), "QRCode", "isFlg", T::Bool, boolValue(false), boolValue(false)},
    {id(S::QrFromFile), "QRCode", "isFile", T::Bool, boolValue(false), boolValue(false)},
    {id(S::QrText), "QRCode", "szText", T::Text, textValue(""), textValue("")},
    {id(S::QrTextAdd), "QRCode", "nTextAdd", T::Int, intValue(0), intValue(0)},
    {id(S::QrLogoPath), "QRCode", "szLogoPath", T::Text, textValue(""), textValue("")},
    {id(S::QrMode), "QRCode", "eMode", T::Int, intValue(0), intValue(0)},
    {id(S::QrBarHeight), "QRCode", "nBarHeight", T::Int, intValue(0), intValue(0)},
    {id(S::QrRotateAngle), "QRCode", "nRotateAngle", T::Int, intValue(0), intValue(0)},
    {id(S::QrVersion), "QRCode", "nVersion", T::Int, intValue(0), intValue(0)},
    {id(S::QrBlackMargin), "QRCode", "nBlackmargin", T::Int, intValue(0), intValue(0)},
    {id(S::QrWhiteMargin), "QRCode", "nWritemargin", T::Int, intValue(0), intValue(0)},
    {id(S::QrHorizontalMirror), "QRCode", "isHorizontalMirror", T::Bool, boolValue(false), boolValue(false)},
    {id(S::QrVerticalMirror), "QRCode", "isVerticalMirror", T::Bool, boolValue(false), boolValue(false)},
    {id(S::QrXPos), "QRCode", "nXPos", T::Int, intValue(0), intValue(0)},
    {id(S::QrYPos), "QRCode", "nYPos", T::Int, intValue(0), intValue(0)},
    {id(S::QrWidth), "QRCode", "nW", T::Int, intValue(0), intValue(0)},
    {id(S::QrHeight), "QRCode", "nH", T::Int, intValue(0), intValue(0)},
    {id(S::QrShowText), "QRCode", "isShowText", T::Bool, noValue(), boolValue(false)},

    {id(S::ZAdjuestDistance), "ZMotor", "ZAdjuestDistance", T::Real, noValue(), realValue(0)},
    {id(S::ZAdjuestSpeed), "ZMotor", "ZAdjuestSpeed", T::Real, noValue(), realValue(0)},
};
// Count stands last in the enum, so its value is the number of names before it, 30 here.
static_assert(std::size(kRows) == std::size_t(TaskSetting::Count), "one row per key");
// Catches what the count cannot, such as two rows swapped: XPage has the value 1 and must be the
// second row.
static_assert(SettingTable::inOrder(kRows), "each row at the place of its id");

constexpr SettingTable kTable(kRows);

} // namespace

// The table is a compile-time constant that lives for the whole run, so the reference may be kept
// and is good even during static initialisation.
const SettingTable &taskSettingTable()
{
    return kTable;
}
