#pragma once
#include "SettingRow.h"

// The keys of "System/taskConfig.ini": the print settings a new task takes
// over, the task QR code (QRCode group, in the units of the QR code window)
// and the Z adjustment. A file is written with the defaults only when it does
// not exist; the rows without a written default are added by their setters.
// A new key is a name here and its row, at the same place, in the table
// of the .cpp (the build checks both); its store's getter and setter are
// one-liners over it.
enum class TaskSetting {
    // task
    Page, XPage, XSpace, YPage, YSpace, RegionalPrint, Reverse, HorizontalMirror, VerticalMirror,
    // QRCode
    QrLevel, QrEnabled, QrFromFile, QrText, QrTextAdd, QrLogoPath, QrMode, QrBarHeight, QrRotateAngle,
    QrVersion, QrBlackMargin, QrWhiteMargin, QrHorizontalMirror, QrVerticalMirror, QrXPos, QrYPos,
    QrWidth, QrHeight, QrShowText,
    // ZMotor
    ZAdjuestDistance, ZAdjuestSpeed,
    Count
};

const SettingTable &taskSettingTable();
