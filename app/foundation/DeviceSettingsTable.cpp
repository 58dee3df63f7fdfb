#include "DeviceSettingsTable.h"

#include <iterator>

namespace {

using S = DeviceSetting;
using T = SettingType;
constexpr int id(DeviceSetting s) { return int(s); }

constexpr SettingRow kRows[] = {
    // id, group, key, type, written default (never), fallback
    // file name of the current parameter file in "SoftConfig"
    {id(S::Path), "config", "path", T::Text, noValue(), textValue("")},
    // file name of the cleaning action file in "Action"
    {id(S::Clean), "config", "clean", T::Text, noValue(), textValue("")},
    // 2 changes how the device-open worker opens the device
    {id(S::LoadConfigSel), "config", "loadConfigSel", T::Int, noValue(), intValue(1)},
    {id(S::Language), "config", "language", T::Text, noValue(), textValue("")},
    // folder in "wave" holding "PW.bat" and "PWV.bat"
    {id(S::WaveDir), "config", "waveDir", T::Text, noValue(), textValue("")},
    {id(S::WaveSel0), "config", "waveSel0", T::Int, noValue(), intValue(0)},
    {id(S::WaveSel1), "config", "waveSel1", T::Int, noValue(), intValue(0)},
    {id(S::XMotorMoveDistance), "XMotor", "MoveDistance", T::Int, noValue(), intValue(0)},
    {id(S::YMotorMoveDistance), "YMotor", "MoveDistance", T::Int, noValue(), intValue(0)},
    {id(S::Y2MotorMoveDistance), "Y2Motor", "MoveDistance", T::Int, noValue(), intValue(0)},
    {id(S::TaskIsReverse), "task", "isReverse", T::IntFlag, noValue(), intValue(0)},
    {id(S::TaskIsHorizontalMirror), "task", "isHorizontalMirror", T::IntFlag, noValue(), intValue(0)},
};
static_assert(std::size(kRows) == std::size_t(DeviceSetting::Count), "one row per key");
static_assert(SettingTable::inOrder(kRows), "each row at the place of its id");

constexpr SettingTable kTable(kRows);

} // namespace

const SettingTable &deviceSettingTable()
{
    return kTable;
}
