#pragma once
#include "SettingRow.h"

// The keys of "System/DeviceConfig.ini". The store writes no defaults into
// this file: a missing key reads as its fallback until a setter writes it.
// A new key is a name here and its row, at the same place, in the table
// of the .cpp (the build checks both); its store's getter and setter are
// one-liners over it.
enum class DeviceSetting {
    Path, Clean, LoadConfigSel, Language, WaveDir, WaveSel0, WaveSel1,
    XMotorMoveDistance, YMotorMoveDistance, Y2MotorMoveDistance,
    TaskIsReverse, TaskIsHorizontalMirror,
    AccessEngineerSalt, AccessEngineerHash, AccessServiceSalt, AccessServiceHash,
    BoardCopyOutdated, BoardCopyIdentity,
    Count
};

const SettingTable &deviceSettingTable();
