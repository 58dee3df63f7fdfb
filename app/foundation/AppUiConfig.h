/*
 * Gives the program typed access to settings kept in an ini file, and one shared place to get the
 * store from. Callers go through AppUiEnvConfig::instance()->config() and see the store as an
 * IAppUiConfig, so another implementation can stand in for it. Typed getters and setters sit
 * beside value() and setValue(), which reach a setting by its key. Because config() hands out the
 * store even when init() failed, the state of the file has to be read from status(). Each typed
 * accessor overrides one in IAppUiConfig, so a new setting needs its methods declared in both
 * classes.
 */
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
    // Scoped, so it does not convert to bool or int: a caller has to compare by name, as in
    // status() != Status::Ok.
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
    // Static, so the text for a status can be had without building a store, which would add
    // missing keys to the settings file.
    static QString statusMessage(Status status);

    // May run more than once. status() describes the latest run, so the outcome of an earlier one
    // has to be read before calling this again.
    bool init() override;
    void sync() override;
    // Left out, defaultValue is an invalid QVariant, which toInt() turns into 0 and toBool() into
    // false. Pass a real default wherever those results could be mistaken for a stored setting.
    QVariant value(const QString &fullKey, const QVariant &defaultValue = QVariant()) override;
    // Takes the group apart from the key, while value() and remove() take a single string, so the
    // arguments of one call cannot be carried over unchanged to the other.
    bool setValue(const QString &key, const QVariant &value, const QString &group) override;
    void remove(const QString &key) override;

    bool autoRun() override;
    bool setAutoRun(bool value) override;
    bool remind() override;
    bool setRemind(bool value) override;
    // Modes are passed as plain int here and in the accessors below, so the compiler accepts any
    // number. Keeping to a mode that the readers understand is up to the caller.
    int uiShowMode() override;
    bool setUiShowMode(int value) override;
    int bmpItemWidth() override;
    bool setBmpItemWidth(int value) override;
    int scanDevice() override;
    bool setScanDevice(int value) override;
    double scanlength() override;
    bool setScanlength(double value) override;
    double startPos() override;
    bool setStartPos(double value) override;
    int previewMode() override;
    bool setPreviewMode(int value) override;
    int scanInterval() override;
    bool setScanInterval(int value) override;
    int mtMode() override;
    bool setMtMode(int value) override;
    int specialMode() override;
    bool setSpecialMode(int value) override;
    bool showConfigSet() override;
    bool setShowConfigSet(bool value) override;
    int showConfigMode() override;
    bool setShowConfigMode(int value) override;
    bool setScanBaud(int value) override;
    int scanBaud() override;
    double scanOffset() override;
    bool setScanOffset(double value) override;
    bool canvasRIPLayoutShow() override;
    bool setCanvasRIPLayoutShow(bool value) override;
    bool setCanvasWidth(int value) override;
    int canvasWidth() override;
    bool setCanvasHeight(int value) override;
    int canvasHeight() override;
    double canvasMargin() override;
    bool setCanvasMargin(double value) override;
    double canvasVSpacing() override;
    bool setCanvasVSpacing(double value) override;
    double canvasHSpacing() override;
    bool setCanvasHSpacing(double value) override;
    int canvasDpi() override;
    bool setCanvasDpi(int value) override;
    int canvasColorMode() override;
    bool setCanvasColorMode(int value) override;
    QString canvasExportSuffix() override;
    bool setCanvasExportSuffix(const QString & value) override;
    int canvasPrintMode() override;
    bool setCanvasPrintMode(int value) override;
    double autoLayoutSpacing() override;
    bool setAutoLayoutSpacing(double value) override;
    double autoLayoutMargin() override;
    bool setAutoLayoutMargin(double value) override;
    bool autoLayoutAllowRotate() override;
    bool setAutoLayoutAllowRotate(bool value) override;
    // An int, although autoLayoutAllowRotate() beside it is a bool. A bool given to the setter
    // arrives as 0 or 1, and using the result as a bool loses the difference between nonzero
    // values.
    int autoLayoutSortByHeight() override;
    bool setAutoLayoutSortByHeight(int value) override;
    int barcodeType() override;
    bool setBarcodeType(int value) override;
    int barcodeSymbology() override;
    bool setBarcodeSymbology(int value) override;
    int barcodeMode() override;
    bool setBarcodeMode(int value) override;
    // Whole numbers only, unlike the canvas margin and spacings, which are double. Passing 40.5 to
    // the setter converts it to 40 before the method sees it.
    int barcodeWidthMM() override;
    bool setBarcodeWidthMM(int value) override;
    int barcodeHeightMM() override;
    bool setBarcodeHeightMM(int value) override;
    // An invalid QColor also reads as black through red(), green() and blue(), so isValid() is the
    // way to tell "no colour" from a chosen black.
    QColor barcodeForegroundColor() override;
    bool setBarcodeForegroundColor(const QColor & value) override;
    QColor barcodeBackgroundColor() override;
    bool setBarcodeBackgroundColor(const QColor & value) override;
    QString barcodeFontFamily() override;
    bool setBarcodeFontFamily(const QString & value) override;
    int barcodeFontSizePt() override;
    bool setBarcodeFontSizePt(int value) override;
    bool barcodeBold() override;
    bool setBarcodeBold(bool value) override;
    bool barcodeItalic() override;
    bool setBarcodeItalic(bool value) override;
    bool barcodeHrt() override;
    bool setBarcodeHrt(bool value) override;
    int barcodeStartRow() override;
    bool setBarcodeStartRow(int value) override;
    bool canvasRulerShow() override;
    bool setCanvasRulerShow(bool value) override;
    int printLogMode() override;
    bool setPrintLogMode(int value) override;
    bool webSocketClientShow() override;
    bool setWebSocketClientShow(bool value) override;
    bool webSocketClientEnable() override;
    bool setWebSocketClientEnable(bool value) override;
    QString webSocketClientUrl() override;
    bool setWebSocketClientUrl(const QString & value) override;
    bool webSocketServerShow() override;
    bool setWebSocketServerShow(bool value) override;
    bool webSocketServerEnable() override;
    bool setWebSocketServerEnable(bool value) override;
    int webSocketServerPort() override;
    bool setWebSocketServerPort(int value) override;
    int webSocketServerHeartbeat() override;
    bool setWebSocketServerHeartbeat(int value) override;
    // This setting, the other bind address, peer and origin lists, the upload limit and
    // remoteFilesDir() have a getter but no typed setter. Code that must change one goes through
    // setValue() with its key.
    QString webSocketServerBindAddress() override;
    QString webSocketServerAllowedPeers() override;
    int webSocketServerUploadLimitMB() override;
    QString webSocketServerAllowedOrigins() override;
    bool showCleanDialog() override;
    bool setShowCleanDialog(bool value) override;
    bool showYMotorAdjust() override;
    bool setShowYMotorAdjust(bool value) override;
    double yMotorAdjustSpeed() override;
    bool setYMotorAdjustSpeed(double value) override;
    double yMotorAdjustDistance() override;
    bool setYMotorAdjustDistance(double value) override;
    bool rememberPrintQueue() override;
    bool setRememberPrintQueue(bool value) override;
    QString font() override;
    bool setFont(const QString & value) override;
    // Unsigned, while setRipTcpSverPort() takes an int. Comparing the two directly converts the
    // int, so -1 would count as 4294967295. udpSverPort() has the same split;
    // webSocketServerPort() is int on both sides.
    unsigned ripTcpSverPort() override;
    bool setRipTcpSverPort(int value) override;
    unsigned udpSverPort() override;
    bool setUdpSverPort(int value) override;
    QString udpSverBindAddress() override;
    QString udpSverAllowedPeers() override;
    QString ripTcpSverBindAddress() override;
    QString ripTcpSverAllowedPeers() override;
    QString remoteFilesDir() override;
    QString translationFile() override;
    bool setTranslationFile(const QString & value) override;
    bool setSerialPortEnable(bool value) override;
    bool serialPortEnable() override;
    QString serialPortName() override;
    bool setSerialPortName(const QString & value) override;
    int serialPortBaudRate() override;
    bool setSerialPortBaudRate(int value) override;
    // One getter and setter pair serves a series of settings told apart by index, so reading and
    // writing the same entry requires the same index in both calls.
    QString inkOrderName(int index) override;
    bool setInkOrderName(int index, const QString &name) override;
    int detectPort() override;
    bool setDetectPort(int value) override;
    QString detectPortSpecifyPath() override;
    bool setDetectPortSpecifyPath(const QString & value) override;
    int detectPortSpecifyPathMode() override;
    bool setDetectPortSpecifyPathMode(int value) override;
    int detectPortFileType() override;
    bool setDetectPortFileType(int value) override;
    int detectPortPrintMode() override;
    bool setDetectPortPrintMode(int value) override;
    bool detectPortPrintEnable() override;
    bool setDetectPortPrintEnable(bool value) override;

private:

    QString m_appDir;
    // Built from the defaults table before the constructor body runs. Members are initialised in
    // declaration order, so m_appDir has to stay above this one if the initialiser ever comes to
    // use it.
    SettingsFile m_file{uiSettingTable()};
    // Starts as Ok, so Ok tells something about the file only once init() has run.
    Status m_status = Status::Ok;
};

// Holder of the process-wide user-interface settings store.
class AppUiEnvConfig : public QObject
{
    Q_OBJECT
public:
    // The holder is shared by the whole process, so callers must not delete the pointer they get.
    static AppUiEnvConfig *instance();
    // Creates the store on the first call, whatever its init() returns.
    IAppUiConfig *config();
    // Replaces the store, taking it over (tests use one over a folder of their own).
    void setConfig(IAppUiConfig *config);
    ~AppUiEnvConfig() override;

private:
    // Private, so code outside the class cannot make a second holder with a store of its own.
    AppUiEnvConfig() = default;
    // Static, so it does not depend on a holder object and can be locked before one exists.
    static QMutex s_mutex;
    // Null until the first config() call creates a store or setConfig() hands one in. The holder
    // owns it through a raw pointer, so nothing is released by itself when it is replaced. Callers
    // should fetch config() again after setConfig() instead of keeping an earlier result.
    IAppUiConfig *m_config = nullptr;
};
