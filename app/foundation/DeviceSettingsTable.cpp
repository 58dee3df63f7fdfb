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
    // The engineer page's two codes as hexadecimal salt and PBKDF2 hash; the
    // fallbacks are the hashes of the codes the program was delivered with.
    {id(S::AccessEngineerSalt), "access", "engineerSalt", T::Text, noValue(),
     textValue("39ac27ed390a9220b8c0335b0cea7f63")},
    {id(S::AccessEngineerHash), "access", "engineerHash", T::Text, noValue(),
     textValue("4bd587ae355986943f09fdd27c8c1a3db356ea769fcb005a13a6e7d2cbf87743")},
    {id(S::AccessServiceSalt), "access", "serviceSalt", T::Text, noValue(),
     textValue("6a7a7b192b42766e76b9e708dc789768")},
    {id(S::AccessServiceHash), "access", "serviceHash", T::Text, noValue(),
     textValue("6774027e6a131b01b7a21a371b1b942b23df174e3ae26a86dee359284f75925b")},
    // While the configuration record holds saves the board's stored copy
    // lacks, why (BoardCopy::Why: 1 saved while the board was away, 2 a board
    // store refused, 3 stored on this computer in the "Board" load mode);
    // absent otherwise
    {id(S::BoardCopyOutdated), "config", "boardCopyOutdated", T::IntFlag, noValue(), intValue(0)},
    // The board's stored copy as this program last stored it or took it (a
    // SHA-256 of the record, hexadecimal); absent while not known
    {id(S::BoardCopyIdentity), "config", "boardCopyIdentity", T::Text, noValue(), textValue("")},
};
static_assert(std::size(kRows) == std::size_t(DeviceSetting::Count), "one row per key");
static_assert(SettingTable::inOrder(kRows), "each row at the place of its id");

constexpr SettingTable kTable(kRows);

} // namespace

const SettingTable &deviceSettingTable()
{
    return kTable;
}
