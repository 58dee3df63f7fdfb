#pragma once
#include "IAppUiConfig.h"

#include "SettingsFile.h"
#include "UiSettingsTable.h"

#include <QMutex>
#include <QObject>

// The user-interface settings store over "System/UiConfig.ini" (UTF-8). On
// creation every missing key with a written default (UiSettingsTable) is
// added; values already in the file are kept. A file that cannot be written
// leaves a status for start-up to report; the program goes on with what the
// file holds.
class AppUiConfig : public QObject, public IAppUiConfig
{
    Q_OBJECT
    Q_INTERFACES(IAppUiConfig)
public:
    enum class Status {
        Ok,
        CannotWrite,  // the file exists and cannot be written
        CannotCreate, // the file does not exist and cannot be made
    };

    // appDir: the application folder; empty for the executable's folder.
    explicit AppUiConfig(const QString &appDir = QString());
    ~AppUiConfig() override;

    // What the last init() found, and its message (untranslated; context
    // "AppUiConfig"), empty when Ok.
    Status status() const;
    static QString statusMessage(Status status);

    bool init() override;
    void sync() override;
    QVariant value(const QString &fullKey, const QVariant &defaultValue = QVariant()) override;
    bool setValue(const QString &key, const QVariant &value, const QString &group) override;
    void remove(const QString &key) override;

    bool autoRun() override;
    void setAutoRun(bool value) override;
    bool remind() override;
    void setRemind(bool value) override;
    int uiShowMode() override;
    void setUiShowMode(int value) override;
    int bmpItemWidth() override;
    void setBmpItemWidth(int value) override;
    int scanDevice() override;
    void setScanDevice(int value) override;
    double scanlength() override;
    void setScanlength(double value) override;
    double startPos() override;
    void setStartPos(double value) override;
    int previewMode() override;
    void setPreviewMode(int value) override;
    int scanInterval() override;
    void setScanInterval(int value) override;
    int mtMode() override;
    void setMtMode(int value) override;
    int specialMode() override;
    void setSpecialMode(int value) override;
    bool showConfigSet() override;
    void setShowConfigSet(bool value) override;
    int showConfigMode() override;
    void setShowConfigMode(int value) override;
    void setScanBaud(int value) override;
    int scanBaud() override;
    double scanOffset() override;
    void setScanOffset(double value) override;
    bool canvasRIPLayoutShow() override;
    void setCanvasRIPLayoutShow(bool value) override;
    void setCanvasWidth(int value) override;
    int canvasWidth() override;
    void setCanvasHeight(int value) override;
    int canvasHeight() override;
    double canvasMargin() override;
    void setCanvasMargin(double value) override;
    double canvasVSpacing() override;
    void setCanvasVSpacing(double value) override;
    double canvasHSpacing() override;
    void setCanvasHSpacing(double value) override;
    int canvasDpi() override;
    void setCanvasDpi(int value) override;
    int canvasColorMode() override;
    void setCanvasColorMode(int value) override;
    QString canvasExportSuffix() override;
    void setCanvasExportSuffix(const QString & value) override;
    int canvasPrintMode() override;
    void setCanvasPrintMode(int value) override;
    double autoLayoutSpacing() override;
    void setAutoLayoutSpacing(double value) override;
    double autoLayoutMargin() override;
    void setAutoLayoutMargin(double value) override;
    bool autoLayoutAllowRotate() override;
    void setAutoLayoutAllowRotate(bool value) override;
    int autoLayoutSortByHeight() override;
    void setAutoLayoutSortByHeight(int value) override;
    int barcodeType() override;
    void setBarcodeType(int value) override;
    int barcodeSymbology() override;
    void setBarcodeSymbology(int value) override;
    int barcodeMode() override;
    void setBarcodeMode(int value) override;
    int barcodeWidthMM() override;
    void setBarcodeWidthMM(int value) override;
    int barcodeHeightMM() override;
    void setBarcodeHeightMM(int value) override;
    QColor barcodeForegroundColor() override;
    void setBarcodeForegroundColor(const QColor & value) override;
    QColor barcodeBackgroundColor() override;
    void setBarcodeBackgroundColor(const QColor & value) override;
    QString barcodeFontFamily() override;
    void setBarcodeFontFamily(const QString & value) override;
    int barcodeFontSizePt() override;
    void setBarcodeFontSizePt(int value) override;
    bool barcodeBold() override;
    void setBarcodeBold(bool value) override;
    bool barcodeItalic() override;
    void setBarcodeItalic(bool value) override;
    bool barcodeHrt() override;
    void setBarcodeHrt(bool value) override;
    int barcodeStartRow() override;
    void setBarcodeStartRow(int value) override;
    bool canvasRulerShow() override;
    void setCanvasRulerShow(bool value) override;
    int printLogMode() override;
    void setPrintLogMode(int value) override;
    bool webSocketClientShow() override;
    void setWebSocketClientShow(bool value) override;
    bool webSocketClientEnable() override;
    void setWebSocketClientEnable(bool value) override;
    QString webSocketClientUrl() override;
    void setWebSocketClientUrl(const QString & value) override;
    bool webSocketServerShow() override;
    void setWebSocketServerShow(bool value) override;
    bool webSocketServerEnable() override;
    void setWebSocketServerEnable(bool value) override;
    int webSocketServerPort() override;
    void setWebSocketServerPort(int value) override;
    int webSocketServerHeartbeat() override;
    void setWebSocketServerHeartbeat(int value) override;
    QString webSocketServerBindAddress() override;
    QString webSocketServerAllowedPeers() override;
    int webSocketServerUploadLimitMB() override;
    QString webSocketServerAllowedOrigins() override;
    bool showCleanDialog() override;
    void setShowCleanDialog(bool value) override;
    bool showYMotorAdjust() override;
    void setShowYMotorAdjust(bool value) override;
    double yMotorAdjustSpeed() override;
    void setYMotorAdjustSpeed(double value) override;
    double yMotorAdjustDistance() override;
    void setYMotorAdjustDistance(double value) override;
    bool rememberPrintQueue() override;
    void setRememberPrintQueue(bool value) override;
    QString font() override;
    void setFont(const QString & value) override;
    unsigned ripTcpSverPort() override;
    void setRipTcpSverPort(int value) override;
    unsigned udpSverPort() override;
    void setUdpSverPort(int value) override;
    QString udpSverBindAddress() override;
    QString udpSverAllowedPeers() override;
    QString ripTcpSverBindAddress() override;
    QString ripTcpSverAllowedPeers() override;
    QString remoteFilesDir() override;
    QString translationFile() override;
    void setTranslationFile(const QString & value) override;
    void setSerialPortEnable(bool value) override;
    bool serialPortEnable() override;
    QString serialPortName() override;
    void setSerialPortName(const QString & value) override;
    int serialPortBaudRate() override;
    void setSerialPortBaudRate(int value) override;
    QString inkOrderName(int index) override;
    void setInkOrderName(int index, const QString &name) override;
    int detectPort() override;
    void setDetectPort(int value) override;
    QString detectPortSpecifyPath() override;
    void setDetectPortSpecifyPath(const QString & value) override;
    int detectPortSpecifyPathMode() override;
    void setDetectPortSpecifyPathMode(int value) override;
    int detectPortFileType() override;
    void setDetectPortFileType(int value) override;
    int detectPortPrintMode() override;
    void setDetectPortPrintMode(int value) override;
    bool detectPortPrintEnable() override;
    void setDetectPortPrintEnable(bool value) override;

private:

    QString m_appDir;
    SettingsFile m_file{uiSettingTable()};
    Status m_status = Status::Ok;
};

// Holder of the process-wide user-interface settings store.
class AppUiEnvConfig : public QObject
{
    Q_OBJECT
public:
    static AppUiEnvConfig *instance();
    // Creates the store on the first call, whatever its init() returns.
    IAppUiConfig *config();
    // Replaces the store, taking it over (tests use one over a folder of their own).
    void setConfig(IAppUiConfig *config);
    ~AppUiEnvConfig() override;

private:
    AppUiEnvConfig() = default;
    static QMutex s_mutex;
    IAppUiConfig *m_config = nullptr;
};
