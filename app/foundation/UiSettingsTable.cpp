/*
 * Describes each user-interface setting in one constant row: its number, its group and key in the
 * settings file, its type, the default written to the file, the fallback for an absent key and,
 * for a few, a repair rule. Rows stand in the order of the UiSetting enum, so a setting's number
 * is also its index, which two build-time checks enforce. The finished table is handed out by
 * uiSettingTable(). Changing a default means looking at both value columns: WebSocketServerPort is
 * written as 9821, but reads as 9896 while its key is absent.
 */
#include "UiSettingsTable.h"

#include <iterator>

namespace {

using S = UiSetting;
using T = SettingType;
// A scoped enum does not turn into an int by itself, so each row needs this cast; being constexpr,
// it can be used in the constant rows and the checks below them. The ink rows add a channel to the
// first ink number, as only channels 0 and 14 have enum names. InkOrderName0 is 82, so channel 3
// is 82 + 3 = 85, the row of "inkOrderName3". The channel must stay within 0 to 14: 82 + 15 = 97
// is already AutoLayoutSpacing.
constexpr int id(UiSetting s) { return int(s); }

// Where a key has two values, the written default serves a file that the
// store completes at start; the fallback shows only while the key is absent.
constexpr SettingRow kRows[] = {
    // id, group, key, type, written default, fallback[, repair]
    {id(S::AutoRun), "config", "autoRun", T::Bool, boolValue(false), boolValue(false)},
    {id(S::Remind), "config", "remind", T::Bool, boolValue(true), boolValue(false)},
    {id(S::UiShowMode), "config", "UIShowMode", T::Int, intValue(0), intValue(1)},
    {id(S::BmpItemWidth), "config", "bmpItemWidth", T::Int, intValue(200), intValue(200), replaceBelow(40, 100)},
    {id(S::ScanDevice), "config", "ScanDevice", T::Int, intValue(1), intValue(1)},
    {id(S::Scanlength), "config", "Scanlength", T::Real, intValue(150), realValue(200)},
    {id(S::ScanInterval), "config", "ScanInterval", T::Int, intValue(2), intValue(2)},
    {id(S::StartPos), "config", "StartPos", T::Real, intValue(100), realValue(200)},
    {id(S::PreviewMode), "config", "PreviewMode", T::TruncatedReal, intValue(0), intValue(200)},
    {id(S::RipAutoPrint), "config", "RIPAutoPrint", T::Bool, boolValue(false), boolValue(false)},
    {id(S::EnableOutputSize), "config", "enableOutputSize", T::Bool, boolValue(false), boolValue(false)},
    {id(S::OutputWidth), "config", "outputWidth", T::Int, intValue(100), intValue(100)},
    {id(S::OutputHeight), "config", "outputHeight", T::Int, intValue(100), intValue(100)},
    {id(S::Schem), "config", "Schem", T::Bool, boolValue(false), boolValue(false)},
    {id(S::RipScheme), "config", "RIPScheme", T::Text, textValue(""), textValue("")},
    {id(S::IsSetShow), "config", "isSetShow", T::Bool, boolValue(true), boolValue(true)},
    {id(S::RipScale), "config", "RIPScale", T::Bool, boolValue(true), boolValue(true)},
    {id(S::MtMode), "config", "MTMode", T::Int, intValue(0), intValue(0)},
    {id(S::Font), "config", "font", T::Text, textValue("SimSun"), textValue("SimSun")},
    {id(S::ShowConfigSet), "config", "showConfigSet", T::Bool, boolValue(false), boolValue(false)},
    {id(S::ShowConfigMode), "config", "showConfigMode", T::Int, intValue(0), intValue(0)},
    {id(S::SpecialMode), "config", "SpecialMode", T::Int, intValue(0), intValue(0)},
    {id(S::ScanBaud), "config", "scanBaud", T::Int, intValue(0), intValue(0)},
    {id(S::ScanOffset), "config", "ScanOffset", T::Real, realValue(0), realValue(0)},
    {id(S::PrintLogMode), "config", "PrintLogMode", T::Int, intValue(0), intValue(0)},
    {id(S::ShowCleanDialog), "config", "ShowCleanDialog", T::Bool, boolValue(false), boolValue(false)},
    {id(S::ShowYMotorAdjust), "config", "ShowYMotorAdjust", T::Bool, boolValue(false), boolValue(false)},
    {id(S::YMotorAdjustSpeed), "config", "YMotorAdjustSpeed", T::Real, realValue(0), realValue(0)},
    {id(S::YMotorAdjustDistance), "config", "YMotorAdjustDistance", T::Real, realValue(0), realValue(0)},
    {id(S::RememberPrintQueue), "config", "RememberPrintQueue", T::Bool, boolValue(false), boolValue(false)},
    {id(S::RipTcpSverPort), "config", "RipTcpSverPort", T::UInt, uintValue(9100), textValue("9100")},
    {id(S::UdpSverPort), "config", "UdpSverPort", T::UInt, uintValue(8999), textValue("8999")},
    // The name of a source the translation loader reads.
    {id(S::TranslationFile), "config", "TranslationFile", T::Text, textValue("Translation_cn.ts"),
     textValue("Translation_cn.ts")},
    // Where the UDP and TCP servers listen (an address of this PC, 0.0.0.0 for
    // all) and whom they serve (addresses separated by "," or blanks; empty:
    // any peer that reaches the address).
    {id(S::UdpSverBindAddress), "config", "UdpSverBindAddress", T::Text, textValue("127.0.0.1"), textValue("127.0.0.1")},
    {id(S::UdpSverAllowedPeers), "config", "UdpSverAllowedPeers", T::Text, textValue(""), textValue("")},
    {id(S::RipTcpSverBindAddress), "config", "RipTcpSverBindAddress", T::Text, textValue("127.0.0.1"),
     textValue("127.0.0.1")},
    {id(S::RipTcpSverAllowedPeers), "config", "RipTcpSverAllowedPeers", T::Text, textValue(""), textValue("")},
    // The folder whose files remote commands may name, below the program
    // folder unless absolute. Not "temp": that is the program's own scratch
    // folder, emptied of what it made when the program ends. A file that
    // names "temp" keeps it.
    {id(S::RemoteFilesDir), "config", "RemoteFilesDir", T::Text, textValue("RemoteFiles"), textValue("RemoteFiles")},

    {id(S::CanvasWidth), "Canvas", "CanvasWidth", T::Int, intValue(800), intValue(0), replaceZero(800)},
    {id(S::CanvasHeight), "Canvas", "CanvasHeight", T::Int, intValue(800), intValue(0), replaceZero(800)},
    {id(S::CanvasRipLayoutShow), "Canvas", "RIPLayoutShow", T::Bool, boolValue(false), boolValue(false)},
    {id(S::CanvasHSpacing), "Canvas", "HSpacing", T::Real, realValue(0), realValue(0)},
    {id(S::CanvasMargin), "Canvas", "Margin", T::Real, realValue(0), realValue(0)},
    {id(S::CanvasVSpacing), "Canvas", "VSpacing", T::Real, realValue(0), realValue(0)},
    {id(S::CanvasDpi), "Canvas", "dpi", T::Int, intValue(300), intValue(300)},
    {id(S::CanvasColorMode), "Canvas", "colorMode", T::Int, intValue(1), intValue(1)},
    {id(S::CanvasExportSuffix), "Canvas", "exportSuffix", T::Text, textValue("tif"), textValue("tif")},
    {id(S::CanvasRulerShow), "Canvas", "RulerShow", T::Bool, boolValue(true), boolValue(true)},
    {id(S::CanvasPrintMode), "Canvas", "CanvasPrintMode", T::Int, intValue(0), intValue(0)},

    {id(S::BarcodeType), "Barcode", "Type", T::Int, intValue(0), intValue(0)},
    {id(S::BarcodeSymbology), "Barcode", "Symbology", T::Int, intValue(0), intValue(0)},
    {id(S::BarcodeMode), "Barcode", "Mode", T::Int, intValue(0), intValue(0)},
    {id(S::BarcodeWidthMM), "Barcode", "WidthMM", T::Int, intValue(30), intValue(30)},
    {id(S::BarcodeHeightMM), "Barcode", "HeightMM", T::Int, intValue(30), intValue(30)},
    {id(S::BarcodeForegroundColor), "Barcode", "ForegroundColor", T::Color, colorValue(0xFF000000u),
     colorValue(0xFF000000u)},
    {id(S::BarcodeBackgroundColor), "Barcode", "BackgroundColor", T::Color, colorValue(0), colorValue(0)},
    {id(S::BarcodeFontFamily), "Barcode", "FontFamily", T::Text, textValue(""), textValue("")},
    {id(S::BarcodeFontSizePt), "Barcode", "FontSizePt", T::Int, intValue(12), intValue(12)},
    {id(S::BarcodeBold), "Barcode", "Bold", T::Bool, boolValue(false), boolValue(false)},
    {id(S::BarcodeItalic), "Barcode", "Italic", T::Bool, boolValue(false), boolValue(false)},
    {id(S::BarcodeHrt), "Barcode", "Hrt", T::Bool, boolValue(false), boolValue(false)},
    {id(S::BarcodeStartRow), "Barcode", "StartRow", T::Int, intValue(0), intValue(0)},

    {id(S::WebSocketClientShow), "WebSocket", "WebSocketClientShow", T::Bool, boolValue(true), boolValue(false)},
    {id(S::WebSocketClientEnable), "WebSocket", "WebSocketClientEnable", T::Bool, boolValue(false), boolValue(false)},
    {id(S::WebSocketClientUrl), "WebSocket", "WebSocketClientUrl", T::Text, textValue(""), textValue("")},
    {id(S::WebSocketServerShow), "WebSocket", "WebSocketServerShow", T::Bool, boolValue(true), boolValue(false)},
    {id(S::WebSocketServerEnable), "WebSocket", "WebSocketServerEnable", T::Bool, boolValue(false), boolValue(false)},
    {id(S::WebSocketServerPort), "WebSocket", "WebSocketServerPort", T::Int, intValue(9821), intValue(9896)},
    // Seconds; a heartbeat below 20 is raised to 20, by a read and by a write.
    {id(S::WebSocketServerHeartbeat), "WebSocket", "WebSocketServerHeartbeat", T::Int, intValue(30), intValue(30),
     replaceBelow(20, 20, true)},
    {id(S::WebSocketServerBindAddress), "WebSocket", "WebSocketServerBindAddress", T::Text, textValue("127.0.0.1"),
     textValue("127.0.0.1")},
    {id(S::WebSocketServerAllowedPeers), "WebSocket", "WebSocketServerAllowedPeers", T::Text, textValue(""),
     textValue("")},
    // One uploaded file at most, in MiB.
    {id(S::WebSocketServerUploadLimitMB), "WebSocket", "WebSocketServerUploadLimitMB", T::Int, intValue(256),
     intValue(256)},
    // The web pages (origins such as "http://intranet.example:8080") whose
    // scripts may use the server, separated by "," or blanks; empty: none. A
    // handshake without an Origin header comes from a program, not a page,
    // and is served.
    {id(S::WebSocketServerAllowedOrigins), "WebSocket", "WebSocketServerAllowedOrigins", T::Text, textValue(""),
     textValue("")},

    {id(S::SerialPortBaudRate), "SerialPort", "BaudRate", T::Int, intValue(9600), intValue(9600)},
    {id(S::SerialPortEnable), "SerialPort", "Enable", T::Bool, boolValue(false), boolValue(false)},
    {id(S::SerialPortName), "SerialPort", "Name", T::Text, textValue(""), textValue("")},

    {id(S::DetectPort), "DetectPort", "DetectPort", T::Int, intValue(0), intValue(0)},
    {id(S::DetectPortSpecifyPath), "DetectPort", "SpecifyPath", T::Text, textValue(""), textValue("")},
    {id(S::DetectPortFileType), "DetectPort", "FileType", T::Int, intValue(0), intValue(0)},
    {id(S::DetectPortPrintMode), "DetectPort", "PrintMode", T::Int, intValue(0), intValue(0)},
    {id(S::DetectPortPrintEnable), "DetectPort", "DetectPortPrintEnable", T::Bool, boolValue(false), boolValue(false)},
    {id(S::DetectPortSpecifyPathMode), "DetectPort", "SpecifyPathMode", T::Int, intValue(0), intValue(0)},

    {id(S::InkOrderName0) + 0, "config", "inkOrderName0", T::Text, textValue("K"), textValue("K")},
    {id(S::InkOrderName0) + 1, "config", "inkOrderName1", T::Text, textValue("C"), textValue("C")},
    {id(S::InkOrderName0) + 2, "config", "inkOrderName2", T::Text, textValue("M"), textValue("M")},
    {id(S::InkOrderName0) + 3, "config", "inkOrderName3", T::Text, textValue("Y"), textValue("Y")},
    {id(S::InkOrderName0) + 4, "config", "inkOrderName4", T::Text, textValue("LC"), textValue("LC")},
    {id(S::InkOrderName0) + 5, "config", "inkOrderName5", T::Text, textValue("LM"), textValue("LM")},
    {id(S::InkOrderName0) + 6, "config", "inkOrderName6", T::Text, textValue("LY"), textValue("LY")},
    {id(S::InkOrderName0) + 7, "config", "inkOrderName7", T::Text, textValue("LK"), textValue("LK")},
    {id(S::InkOrderName0) + 8, "config", "inkOrderName8", T::Text, textValue("White"), textValue("White")},
    {id(S::InkOrderName0) + 9, "config", "inkOrderName9", T::Text, textValue("Oil"), textValue("Oil")},
    {id(S::InkOrderName0) + 10, "config", "inkOrderName10", T::Text, textValue("Spot"), textValue("Spot")},
    {id(S::InkOrderName0) + 11, "config", "inkOrderName11", T::Text, textValue("O"), textValue("O")},
    {id(S::InkOrderName0) + 12, "config", "inkOrderName12", T::Text, textValue("R"), textValue("R")},
    {id(S::InkOrderName0) + 13, "config", "inkOrderName13", T::Text, textValue("G"), textValue("G")},
    {id(S::InkOrderName0) + 14, "config", "inkOrderName14", T::Text, textValue("B"), textValue("B")},

    {id(S::AutoLayoutSpacing), "AutoLayout", "Spacing", T::Real, noValue(), realValue(5)},
    {id(S::AutoLayoutMargin), "AutoLayout", "Margin", T::Real, noValue(), realValue(5)},
    {id(S::AutoLayoutAllowRotate), "AutoLayout", "AllowRotate", T::Bool, noValue(), boolValue(false)},
    {id(S::AutoLayoutSortByHeight), "AutoLayout", "SortByHeight", T::Int, noValue(), intValue(0)},
};
// Count stands last in the enum and so equals the number of settings before it. The enum numbers
// 38 config keys, 11 for Canvas, 13 for Barcode, 11 for WebSocket, 3 for SerialPort, 6 for
// DetectPort, 15 ink names and 4 for AutoLayout, which makes 101, and the array must have as many
// rows. A name added without its row, or a row without its name, stops the build here. Count has
// to remain the last enumerator, and the ink names must keep their full span of 15 numbers, or
// this sum no longer describes the rows.
static_assert(std::size(kRows) == std::size_t(UiSetting::Count), "one row per key");
// The size check alone would accept two swapped rows, or one row doubled while another is left
// out. CanvasWidth, for example, is number 38 and needs index 38, the 39th row; exchanged with
// CanvasHeight, the total would still be 101, yet each number would lead to the other's key.
// Inserting a setting in the middle is fine if name and row go to the same place: the later
// numbers move up by one in the enum and in the rows together, since the rows take their ids from
// the enum.
static_assert(SettingTable::inOrder(kRows), "each row at the place of its id");

// Evaluated by the compiler, so the table is ready before any constructor of a global object runs
// and does not depend on the order in which source files are initialised. In return, everything in
// a row has to be a constant expression: a value worked out at run time, such as a translated text
// or a path of this PC, does not compile there. It must stay below kRows, whose complete list it
// is built from. Both are private to this source file, which leaves the function below as the way
// to reach them.
constexpr SettingTable kTable(kRows);

} // namespace

// Gives access to the descriptions of the settings, not to what the operator has chosen: the rows
// are constants, so a changed setting never shows up here. The caller gets a reference to the one
// shared object rather than a copy. Calling it again costs nothing and yields the same object, and
// there is nothing to load or prepare beforehand.
const SettingTable &uiSettingTable()
{
    // The object has static storage, so the reference stays valid until the program ends and may
    // be kept by whoever asked for it.
    return kTable;
}
