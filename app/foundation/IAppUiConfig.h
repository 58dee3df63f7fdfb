/*
 * Gives callers one abstract view of the user-interface settings, where each accessor fixes the
 * type of its value, so that callers need no key strings and no QVariant conversions. A getter
 * takes no argument, and a setter takes one value and answers whether it was stored; the ink names
 * alone add an index. That common shape lets keepUiSetting work on a pair through member pointers,
 * reading first and writing only on a difference. The untyped operations of ISettingsStore are
 * inherited beside the typed ones.
 */
#pragma once
#include "ISettingsStore.h"

#include <QColor>

// Typed access to "System/UiConfig.ini": style and font, translation source,
// thumbnails, scan and preview, layout canvas, automatic layout, barcode
// defaults, WebSocket, serial line, DetectPort, RIP ports and ink names.
class IAppUiConfig : public ISettingsStore
{
public:
    // The accessors are pure virtual, so a new pair needs an implementation in each concrete
    // store, or that class stays abstract and cannot be created. Getters are not const, and
    // keepUiSetting relies on that: its pointer type would no longer match a getter made const.
    virtual bool autoRun() = 0;
    virtual bool setAutoRun(bool value) = 0;
    virtual bool remind() = 0;
    virtual bool setRemind(bool value) = 0;
    virtual int uiShowMode() = 0;
    virtual bool setUiShowMode(int value) = 0;
    virtual int bmpItemWidth() = 0;
    virtual bool setBmpItemWidth(int value) = 0;
    virtual int scanDevice() = 0;
    virtual bool setScanDevice(int value) = 0;
    // A double goes through keepUiSetting with an exact comparison: a computed 0.1 + 0.2 is not
    // equal to a stored 0.3, so it is written again although both show as 0.3.
    virtual double scanlength() = 0;
    virtual bool setScanlength(double value) = 0;
    virtual double startPos() = 0;
    virtual bool setStartPos(double value) = 0;
    virtual int previewMode() = 0;
    virtual bool setPreviewMode(int value) = 0;
    virtual int scanInterval() = 0;
    virtual bool setScanInterval(int value) = 0;
    virtual int mtMode() = 0;
    virtual bool setMtMode(int value) = 0;
    virtual int specialMode() = 0;
    virtual bool setSpecialMode(int value) = 0;
    virtual bool showConfigSet() = 0;
    virtual bool setShowConfigSet(bool value) = 0;
    virtual int showConfigMode() = 0;
    virtual bool setShowConfigMode(int value) = 0;
    virtual bool setScanBaud(int value) = 0;
    virtual int scanBaud() = 0;
    virtual double scanOffset() = 0;
    virtual bool setScanOffset(double value) = 0;
    virtual bool canvasRIPLayoutShow() = 0;
    virtual bool setCanvasRIPLayoutShow(bool value) = 0;
    virtual bool setCanvasWidth(int value) = 0;
    virtual int canvasWidth() = 0;
    virtual bool setCanvasHeight(int value) = 0;
    virtual int canvasHeight() = 0;
    virtual double canvasMargin() = 0;
    virtual bool setCanvasMargin(double value) = 0;
    virtual double canvasVSpacing() = 0;
    virtual bool setCanvasVSpacing(double value) = 0;
    virtual double canvasHSpacing() = 0;
    virtual bool setCanvasHSpacing(double value) = 0;
    virtual int canvasDpi() = 0;
    virtual bool setCanvasDpi(int value) = 0;
    virtual int canvasColorMode() = 0;
    virtual bool setCanvasColorMode(int value) = 0;
    virtual QString canvasExportSuffix() = 0;
    virtual bool setCanvasExportSuffix(const QString & value) = 0;
    virtual int canvasPrintMode() = 0;
    virtual bool setCanvasPrintMode(int value) = 0;
    virtual double autoLayoutSpacing() = 0;
    virtual bool setAutoLayoutSpacing(double value) = 0;
    virtual double autoLayoutMargin() = 0;
    virtual bool setAutoLayoutMargin(double value) = 0;
    virtual bool autoLayoutAllowRotate() = 0;
    virtual bool setAutoLayoutAllowRotate(bool value) = 0;
    // An int, unlike the bool of autoLayoutAllowRotate, so a caller must not reduce it to a yes or
    // no. keepUiSetting enforces this: passing true here does not compile, because the value type
    // has to be int.
    virtual int autoLayoutSortByHeight() = 0;
    virtual bool setAutoLayoutSortByHeight(int value) = 0;
    virtual int barcodeType() = 0;
    virtual bool setBarcodeType(int value) = 0;
    virtual int barcodeSymbology() = 0;
    virtual bool setBarcodeSymbology(int value) = 0;
    virtual int barcodeMode() = 0;
    virtual bool setBarcodeMode(int value) = 0;
    virtual int barcodeWidthMM() = 0;
    virtual bool setBarcodeWidthMM(int value) = 0;
    virtual int barcodeHeightMM() = 0;
    virtual bool setBarcodeHeightMM(int value) = 0;
    // QColor equality also compares the colour model, so the same colour held once as RGB and once
    // as HSV counts as different and keepUiSetting stores it again.
    virtual QColor barcodeForegroundColor() = 0;
    virtual bool setBarcodeForegroundColor(const QColor & value) = 0;
    virtual QColor barcodeBackgroundColor() = 0;
    virtual bool setBarcodeBackgroundColor(const QColor & value) = 0;
    virtual QString barcodeFontFamily() = 0;
    virtual bool setBarcodeFontFamily(const QString & value) = 0;
    virtual int barcodeFontSizePt() = 0;
    virtual bool setBarcodeFontSizePt(int value) = 0;
    virtual bool barcodeBold() = 0;
    virtual bool setBarcodeBold(bool value) = 0;
    virtual bool barcodeItalic() = 0;
    virtual bool setBarcodeItalic(bool value) = 0;
    virtual bool barcodeHrt() = 0;
    virtual bool setBarcodeHrt(bool value) = 0;
    virtual int barcodeStartRow() = 0;
    virtual bool setBarcodeStartRow(int value) = 0;
    virtual bool canvasRulerShow() = 0;
    virtual bool setCanvasRulerShow(bool value) = 0;
    virtual int printLogMode() = 0;
    virtual bool setPrintLogMode(int value) = 0;
    virtual bool webSocketClientShow() = 0;
    virtual bool setWebSocketClientShow(bool value) = 0;
    virtual bool webSocketClientEnable() = 0;
    virtual bool setWebSocketClientEnable(bool value) = 0;
    virtual QString webSocketClientUrl() = 0;
    virtual bool setWebSocketClientUrl(const QString & value) = 0;
    virtual bool webSocketServerShow() = 0;
    virtual bool setWebSocketServerShow(bool value) = 0;
    virtual bool webSocketServerEnable() = 0;
    virtual bool setWebSocketServerEnable(bool value) = 0;
    virtual int webSocketServerPort() = 0;
    virtual bool setWebSocketServerPort(int value) = 0;
    virtual int webSocketServerHeartbeat() = 0;
    virtual bool setWebSocketServerHeartbeat(int value) = 0;
    // This address, the allowed peers, the upload limit and the allowed origins have no typed
    // setter: through this interface they are read, and only the inherited setValue could change
    // them.
    virtual QString webSocketServerBindAddress() = 0;
    virtual QString webSocketServerAllowedPeers() = 0;
    virtual int webSocketServerUploadLimitMB() = 0;
    virtual QString webSocketServerAllowedOrigins() = 0;
    virtual bool showCleanDialog() = 0;
    virtual bool setShowCleanDialog(bool value) = 0;
    virtual bool showYMotorAdjust() = 0;
    virtual bool setShowYMotorAdjust(bool value) = 0;
    virtual double yMotorAdjustSpeed() = 0;
    virtual bool setYMotorAdjustSpeed(double value) = 0;
    virtual double yMotorAdjustDistance() = 0;
    virtual bool setYMotorAdjustDistance(double value) = 0;
    virtual bool rememberPrintQueue() = 0;
    virtual bool setRememberPrintQueue(bool value) = 0;
    virtual QString font() = 0;
    virtual bool setFont(const QString & value) = 0;
    // The getter is unsigned while the setter takes an int, here and for the UDP port. With
    // keepUiSetting the value must have the getter's type: 9000u compiles and is converted to int
    // for the setter, a plain 9000 does not.
    virtual unsigned ripTcpSverPort() = 0;
    virtual bool setRipTcpSverPort(int value) = 0;
    virtual unsigned udpSverPort() = 0;
    virtual bool setUdpSverPort(int value) = 0;
    // The bind addresses and allowed peers of both servers, like remoteFilesDir, are read-only in
    // the typed interface.
    virtual QString udpSverBindAddress() = 0;
    virtual QString udpSverAllowedPeers() = 0;
    virtual QString ripTcpSverBindAddress() = 0;
    virtual QString ripTcpSverAllowedPeers() = 0;
    virtual QString remoteFilesDir() = 0;
    virtual QString translationFile() = 0;
    virtual bool setTranslationFile(const QString & value) = 0;
    virtual bool setSerialPortEnable(bool value) = 0;
    virtual bool serialPortEnable() = 0;
    virtual QString serialPortName() = 0;
    virtual bool setSerialPortName(const QString & value) = 0;
    virtual int serialPortBaudRate() = 0;
    virtual bool setSerialPortBaudRate(int value) = 0;
    // The index makes this pair unfit for keepUiSetting, whose getter takes no argument; a caller
    // who wants to avoid a needless write has to compare the name itself.
    virtual QString inkOrderName(int index) = 0;
    virtual bool setInkOrderName(int index, const QString &name) = 0;
    virtual int detectPort() = 0;
    virtual bool setDetectPort(int value) = 0;
    virtual QString detectPortSpecifyPath() = 0;
    virtual bool setDetectPortSpecifyPath(const QString & value) = 0;
    virtual int detectPortSpecifyPathMode() = 0;
    virtual bool setDetectPortSpecifyPathMode(int value) = 0;
    virtual int detectPortFileType() = 0;
    virtual bool setDetectPortFileType(int value) = 0;
    virtual int detectPortPrintMode() = 0;
    virtual bool setDetectPortPrintMode(int value) = 0;
    virtual bool detectPortPrintEnable() = 0;
    virtual bool setDetectPortPrintEnable(bool value) = 0;

    // Public and virtual, so a store may be deleted through an IAppUiConfig pointer. The
    // destructor of ISettingsStore is protected and not virtual, so deleting through that base
    // does not compile.
    virtual ~IAppUiConfig() = default;
};

// A setting stored as value unless it holds it already; false when the
// value did not reach the file.
template <class T, class V>
bool keepUiSetting(IAppUiConfig &ui, T (IAppUiConfig::*get)(), bool (IAppUiConfig::*set)(V), const T &value)
{
    // The order matters: an equal value ends the expression with true before the setter runs, so
    // true means "already held or stored now". T comes from both the getter and the value, while V
    // is deduced apart, which lets a getter returning QString pair with a setter taking const
    // QString &. Example: with canvasDpi() at 300, passing 300 writes nothing, and passing 600
    // calls the setter and returns its answer.
    return (ui.*get)() == value || (ui.*set)(value);
}

// qobject_cast finds the interface by this string, so it must differ from the identifier of any
// other interface.
#define IAppUiConfig_iid "trelvo.IAppUiConfig"
// Has to stand outside any namespace and after the class; an implementing QObject also names the
// interface in Q_INTERFACES, or the cast gives null.
Q_DECLARE_INTERFACE(IAppUiConfig, IAppUiConfig_iid)
