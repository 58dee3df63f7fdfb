#pragma once
#include "ISettingsStore.h"

#include <QColor>

// Typed access to "System/UiConfig.ini": style and font, translation source,
// thumbnails, scan and preview, layout canvas, automatic layout, barcode
// defaults, WebSocket, serial line, DetectPort, RIP ports and ink names.
class IAppUiConfig : public ISettingsStore
{
public:
    virtual bool autoRun() = 0;
    virtual void setAutoRun(bool value) = 0;
    virtual bool remind() = 0;
    virtual void setRemind(bool value) = 0;
    virtual int uiShowMode() = 0;
    virtual void setUiShowMode(int value) = 0;
    virtual int bmpItemWidth() = 0;
    virtual void setBmpItemWidth(int value) = 0;
    virtual int scanDevice() = 0;
    virtual void setScanDevice(int value) = 0;
    virtual double scanlength() = 0;
    virtual void setScanlength(double value) = 0;
    virtual double startPos() = 0;
    virtual void setStartPos(double value) = 0;
    virtual int previewMode() = 0;
    virtual void setPreviewMode(int value) = 0;
    virtual int scanInterval() = 0;
    virtual void setScanInterval(int value) = 0;
    virtual int mtMode() = 0;
    virtual void setMtMode(int value) = 0;
    virtual int specialMode() = 0;
    virtual void setSpecialMode(int value) = 0;
    virtual bool showConfigSet() = 0;
    virtual void setShowConfigSet(bool value) = 0;
    virtual int showConfigMode() = 0;
    virtual void setShowConfigMode(int value) = 0;
    virtual void setScanBaud(int value) = 0;
    virtual int scanBaud() = 0;
    virtual double scanOffset() = 0;
    virtual void setScanOffset(double value) = 0;
    virtual bool canvasRIPLayoutShow() = 0;
    virtual void setCanvasRIPLayoutShow(bool value) = 0;
    virtual void setCanvasWidth(int value) = 0;
    virtual int canvasWidth() = 0;
    virtual void setCanvasHeight(int value) = 0;
    virtual int canvasHeight() = 0;
    virtual double canvasMargin() = 0;
    virtual void setCanvasMargin(double value) = 0;
    virtual double canvasVSpacing() = 0;
    virtual void setCanvasVSpacing(double value) = 0;
    virtual double canvasHSpacing() = 0;
    virtual void setCanvasHSpacing(double value) = 0;
    virtual int canvasDpi() = 0;
    virtual void setCanvasDpi(int value) = 0;
    virtual int canvasColorMode() = 0;
    virtual void setCanvasColorMode(int value) = 0;
    virtual QString canvasExportSuffix() = 0;
    virtual void setCanvasExportSuffix(const QString & value) = 0;
    virtual int canvasPrintMode() = 0;
    virtual void setCanvasPrintMode(int value) = 0;
    virtual double autoLayoutSpacing() = 0;
    virtual void setAutoLayoutSpacing(double value) = 0;
    virtual double autoLayoutMargin() = 0;
    virtual void setAutoLayoutMargin(double value) = 0;
    virtual bool autoLayoutAllowRotate() = 0;
    virtual void setAutoLayoutAllowRotate(bool value) = 0;
    virtual int autoLayoutSortByHeight() = 0;
    virtual void setAutoLayoutSortByHeight(int value) = 0;
    virtual int barcodeType() = 0;
    virtual void setBarcodeType(int value) = 0;
    virtual int barcodeSymbology() = 0;
    virtual void setBarcodeSymbology(int value) = 0;
    virtual int barcodeMode() = 0;
    virtual void setBarcodeMode(int value) = 0;
    virtual int barcodeWidthMM() = 0;
    virtual void setBarcodeWidthMM(int value) = 0;
    virtual int barcodeHeightMM() = 0;
    virtual void setBarcodeHeightMM(int value) = 0;
    virtual QColor barcodeForegroundColor() = 0;
    virtual void setBarcodeForegroundColor(const QColor & value) = 0;
    virtual QColor barcodeBackgroundColor() = 0;
    virtual void setBarcodeBackgroundColor(const QColor & value) = 0;
    virtual QString barcodeFontFamily() = 0;
    virtual void setBarcodeFontFamily(const QString & value) = 0;
    virtual int barcodeFontSizePt() = 0;
    virtual void setBarcodeFontSizePt(int value) = 0;
    virtual bool barcodeBold() = 0;
    virtual void setBarcodeBold(bool value) = 0;
    virtual bool barcodeItalic() = 0;
    virtual void setBarcodeItalic(bool value) = 0;
    virtual bool barcodeHrt() = 0;
    virtual void setBarcodeHrt(bool value) = 0;
    virtual int barcodeStartRow() = 0;
    virtual void setBarcodeStartRow(int value) = 0;
    virtual bool canvasRulerShow() = 0;
    virtual void setCanvasRulerShow(bool value) = 0;
    virtual int printLogMode() = 0;
    virtual void setPrintLogMode(int value) = 0;
    virtual bool webSocketClientShow() = 0;
    virtual void setWebSocketClientShow(bool value) = 0;
    virtual bool webSocketClientEnable() = 0;
    virtual void setWebSocketClientEnable(bool value) = 0;
    virtual QString webSocketClientUrl() = 0;
    virtual void setWebSocketClientUrl(const QString & value) = 0;
    virtual bool webSocketServerShow() = 0;
    virtual void setWebSocketServerShow(bool value) = 0;
    virtual bool webSocketServerEnable() = 0;
    virtual void setWebSocketServerEnable(bool value) = 0;
    virtual int webSocketServerPort() = 0;
    virtual void setWebSocketServerPort(int value) = 0;
    virtual int webSocketServerHeartbeat() = 0;
    virtual void setWebSocketServerHeartbeat(int value) = 0;
    virtual bool showCleanDialog() = 0;
    virtual void setShowCleanDialog(bool value) = 0;
    virtual bool showYMotorAdjust() = 0;
    virtual void setShowYMotorAdjust(bool value) = 0;
    virtual double yMotorAdjustSpeed() = 0;
    virtual void setYMotorAdjustSpeed(double value) = 0;
    virtual double yMotorAdjustDistance() = 0;
    virtual void setYMotorAdjustDistance(double value) = 0;
    virtual bool rememberPrintQueue() = 0;
    virtual void setRememberPrintQueue(bool value) = 0;
    virtual QString font() = 0;
    virtual void setFont(const QString & value) = 0;
    virtual unsigned ripTcpSverPort() = 0;
    virtual void setRipTcpSverPort(int value) = 0;
    virtual unsigned udpSverPort() = 0;
    virtual void setUdpSverPort(int value) = 0;
    virtual QString translationFile() = 0;
    virtual void setTranslationFile(const QString & value) = 0;
    virtual void setSerialPortEnable(bool value) = 0;
    virtual bool serialPortEnable() = 0;
    virtual QString serialPortName() = 0;
    virtual void setSerialPortName(const QString & value) = 0;
    virtual int serialPortBaudRate() = 0;
    virtual void setSerialPortBaudRate(int value) = 0;
    virtual QString inkOrderName(int index) = 0;
    virtual void setInkOrderName(int index, const QString &name) = 0;
    virtual int detectPort() = 0;
    virtual void setDetectPort(int value) = 0;
    virtual QString detectPortSpecifyPath() = 0;
    virtual void setDetectPortSpecifyPath(const QString & value) = 0;
    virtual int detectPortSpecifyPathMode() = 0;
    virtual void setDetectPortSpecifyPathMode(int value) = 0;
    virtual int detectPortFileType() = 0;
    virtual void setDetectPortFileType(int value) = 0;
    virtual int detectPortPrintMode() = 0;
    virtual void setDetectPortPrintMode(int value) = 0;
    virtual bool detectPortPrintEnable() = 0;
    virtual void setDetectPortPrintEnable(bool value) = 0;

    virtual ~IAppUiConfig() = default;
};

#define IAppUiConfig_iid "trelvo.IAppUiConfig"
Q_DECLARE_INTERFACE(IAppUiConfig, IAppUiConfig_iid)
