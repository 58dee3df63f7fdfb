#pragma once
#include "SettingRow.h"

// The keys of "System/UiConfig.ini". The rows of the written defaults come
// first, in the order they are added to a file; the 15 ink names follow, then
// the keys that are never written by default.
// A new key is a name here and its row, at the same place, in the table
// of the .cpp (the build checks both); its store's getter and setter are
// one-liners over it.
enum class UiSetting {
    // config
    AutoRun, Remind, UiShowMode, BmpItemWidth, ScanDevice, Scanlength, ScanInterval, StartPos, PreviewMode,
    RipAutoPrint, EnableOutputSize, OutputWidth, OutputHeight, Schem, RipScheme, IsSetShow, RipScale,
    MtMode, Font, ShowConfigSet, ShowConfigMode, SpecialMode, ScanBaud, ScanOffset, PrintLogMode,
    ShowCleanDialog, ShowYMotorAdjust, YMotorAdjustSpeed, YMotorAdjustDistance, RememberPrintQueue,
    RipTcpSverPort, UdpSverPort, TranslationFile, UdpSverBindAddress, UdpSverAllowedPeers, RipTcpSverBindAddress,
    RipTcpSverAllowedPeers, RemoteFilesDir,
    // Canvas
    CanvasWidth, CanvasHeight, CanvasRipLayoutShow, CanvasHSpacing, CanvasMargin, CanvasVSpacing, CanvasDpi,
    CanvasColorMode, CanvasExportSuffix, CanvasRulerShow, CanvasPrintMode,
    // Barcode
    BarcodeType, BarcodeSymbology, BarcodeMode, BarcodeWidthMM, BarcodeHeightMM, BarcodeForegroundColor,
    BarcodeBackgroundColor, BarcodeFontFamily, BarcodeFontSizePt, BarcodeBold, BarcodeItalic, BarcodeHrt,
    BarcodeStartRow,
    // WebSocket
    WebSocketClientShow, WebSocketClientEnable, WebSocketClientUrl, WebSocketServerShow, WebSocketServerEnable,
    WebSocketServerPort, WebSocketServerHeartbeat, WebSocketServerBindAddress, WebSocketServerAllowedPeers,
    WebSocketServerUploadLimitMB, WebSocketServerAllowedOrigins,
    // SerialPort
    SerialPortBaudRate, SerialPortEnable, SerialPortName,
    // DetectPort
    DetectPort, DetectPortSpecifyPath, DetectPortFileType, DetectPortPrintMode, DetectPortPrintEnable,
    DetectPortSpecifyPathMode,
    // config, the display names of the ink channels 0 to 14
    InkOrderName0, InkOrderName14 = InkOrderName0 + 14,
    // AutoLayout: stored by the auto layout dialog only
    AutoLayoutSpacing, AutoLayoutMargin, AutoLayoutAllowRotate, AutoLayoutSortByHeight,
    Count
};

const SettingTable &uiSettingTable();
