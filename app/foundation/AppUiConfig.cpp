#include "AppUiConfig.h"

#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QMutex AppUiEnvConfig::s_mutex;

AppUiConfig::AppUiConfig(const QString &appDir)
    : m_appDir(appDir)
{
    init();
}

AppUiConfig::~AppUiConfig() = default;

AppUiConfig::Status AppUiConfig::status() const
{
    QMutexLocker guard(m_file.lock());
    return m_status;
}

QString AppUiConfig::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        break;
    case Status::CannotWrite:
        return QStringLiteral("Error : Failed to write Ui config file!");
    case Status::CannotCreate:
        return QStringLiteral("Error : Failed to create Ui config file!");
    }
    return QString();
}

bool AppUiConfig::init()
{
    const QString dir = QDir(m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir).absolutePath();
    const QString file = dir + QStringLiteral("/System/UiConfig.ini");
    QMutexLocker guard(m_file.lock());
    m_file.open(file, "UTF8");
    if (m_file.hasFormatError())
        XLOG_WARN(QStringLiteral("Damaged settings file, defaults replace what cannot be read: ") + file);
    if (!m_file.isWritable()) {
        m_status = QFileInfo::exists(file) ? Status::CannotWrite : Status::CannotCreate;
        return false;
    }
    m_file.writeMissing();
    m_status = Status::Ok;
    return true;
}

void AppUiConfig::sync()
{
    m_file.sync();
}

QVariant AppUiConfig::value(const QString &fullKey, const QVariant &defaultValue)
{
    return m_file.value(fullKey, defaultValue);
}

bool AppUiConfig::setValue(const QString &key, const QVariant &value, const QString &group)
{
    return m_file.setValue(key, value, group);
}

void AppUiConfig::remove(const QString &key)
{
    m_file.remove(key);
}

QString AppUiConfig::inkOrderName(int index)
{
    if (index < 0 || index >= 15)
        return QString();
    return m_file.get<QString>(UiSetting(int(UiSetting::InkOrderName0) + index));
}

void AppUiConfig::setInkOrderName(int index, const QString &name)
{
    if (index < 0 || index >= 15)
        return;
    m_file.set(UiSetting(int(UiSetting::InkOrderName0) + index), name);
}

bool AppUiConfig::autoRun() { return m_file.get<bool>(UiSetting::AutoRun); }
void AppUiConfig::setAutoRun(bool value) { m_file.set(UiSetting::AutoRun, value); }
bool AppUiConfig::remind() { return m_file.get<bool>(UiSetting::Remind); }
void AppUiConfig::setRemind(bool value) { m_file.set(UiSetting::Remind, value); }
int AppUiConfig::uiShowMode() { return m_file.get<int>(UiSetting::UiShowMode); }
void AppUiConfig::setUiShowMode(int value) { m_file.set(UiSetting::UiShowMode, value); }
int AppUiConfig::bmpItemWidth() { return m_file.get<int>(UiSetting::BmpItemWidth); }
void AppUiConfig::setBmpItemWidth(int value) { m_file.set(UiSetting::BmpItemWidth, value); }
int AppUiConfig::scanDevice() { return m_file.get<int>(UiSetting::ScanDevice); }
void AppUiConfig::setScanDevice(int value) { m_file.set(UiSetting::ScanDevice, value); }
double AppUiConfig::scanlength() { return m_file.get<double>(UiSetting::Scanlength); }
void AppUiConfig::setScanlength(double value) { m_file.set(UiSetting::Scanlength, value); }
double AppUiConfig::startPos() { return m_file.get<double>(UiSetting::StartPos); }
void AppUiConfig::setStartPos(double value) { m_file.set(UiSetting::StartPos, value); }
int AppUiConfig::previewMode() { return m_file.get<int>(UiSetting::PreviewMode); }
void AppUiConfig::setPreviewMode(int value) { m_file.set(UiSetting::PreviewMode, value); }
int AppUiConfig::scanInterval() { return m_file.get<int>(UiSetting::ScanInterval); }
void AppUiConfig::setScanInterval(int value) { m_file.set(UiSetting::ScanInterval, value); }
int AppUiConfig::mtMode() { return m_file.get<int>(UiSetting::MtMode); }
void AppUiConfig::setMtMode(int value) { m_file.set(UiSetting::MtMode, value); }
int AppUiConfig::specialMode() { return m_file.get<int>(UiSetting::SpecialMode); }
void AppUiConfig::setSpecialMode(int value) { m_file.set(UiSetting::SpecialMode, value); }
bool AppUiConfig::showConfigSet() { return m_file.get<bool>(UiSetting::ShowConfigSet); }
void AppUiConfig::setShowConfigSet(bool value) { m_file.set(UiSetting::ShowConfigSet, value); }
int AppUiConfig::showConfigMode() { return m_file.get<int>(UiSetting::ShowConfigMode); }
void AppUiConfig::setShowConfigMode(int value) { m_file.set(UiSetting::ShowConfigMode, value); }
void AppUiConfig::setScanBaud(int value) { m_file.set(UiSetting::ScanBaud, value); }
int AppUiConfig::scanBaud() { return m_file.get<int>(UiSetting::ScanBaud); }
double AppUiConfig::scanOffset() { return m_file.get<double>(UiSetting::ScanOffset); }
void AppUiConfig::setScanOffset(double value) { m_file.set(UiSetting::ScanOffset, value); }
bool AppUiConfig::canvasRIPLayoutShow() { return m_file.get<bool>(UiSetting::CanvasRipLayoutShow); }
void AppUiConfig::setCanvasRIPLayoutShow(bool value) { m_file.set(UiSetting::CanvasRipLayoutShow, value); }
void AppUiConfig::setCanvasWidth(int value) { m_file.set(UiSetting::CanvasWidth, value); }
int AppUiConfig::canvasWidth() { return m_file.get<int>(UiSetting::CanvasWidth); }
void AppUiConfig::setCanvasHeight(int value) { m_file.set(UiSetting::CanvasHeight, value); }
int AppUiConfig::canvasHeight() { return m_file.get<int>(UiSetting::CanvasHeight); }
double AppUiConfig::canvasMargin() { return m_file.get<double>(UiSetting::CanvasMargin); }
void AppUiConfig::setCanvasMargin(double value) { m_file.set(UiSetting::CanvasMargin, value); }
double AppUiConfig::canvasVSpacing() { return m_file.get<double>(UiSetting::CanvasVSpacing); }
void AppUiConfig::setCanvasVSpacing(double value) { m_file.set(UiSetting::CanvasVSpacing, value); }
double AppUiConfig::canvasHSpacing() { return m_file.get<double>(UiSetting::CanvasHSpacing); }
void AppUiConfig::setCanvasHSpacing(double value) { m_file.set(UiSetting::CanvasHSpacing, value); }
int AppUiConfig::canvasDpi() { return m_file.get<int>(UiSetting::CanvasDpi); }
void AppUiConfig::setCanvasDpi(int value) { m_file.set(UiSetting::CanvasDpi, value); }
int AppUiConfig::canvasColorMode() { return m_file.get<int>(UiSetting::CanvasColorMode); }
void AppUiConfig::setCanvasColorMode(int value) { m_file.set(UiSetting::CanvasColorMode, value); }
QString AppUiConfig::canvasExportSuffix() { return m_file.get<QString>(UiSetting::CanvasExportSuffix); }
void AppUiConfig::setCanvasExportSuffix(const QString & value) { m_file.set(UiSetting::CanvasExportSuffix, value); }
int AppUiConfig::canvasPrintMode() { return m_file.get<int>(UiSetting::CanvasPrintMode); }
void AppUiConfig::setCanvasPrintMode(int value) { m_file.set(UiSetting::CanvasPrintMode, value); }
double AppUiConfig::autoLayoutSpacing() { return m_file.get<double>(UiSetting::AutoLayoutSpacing); }
void AppUiConfig::setAutoLayoutSpacing(double value) { m_file.set(UiSetting::AutoLayoutSpacing, value); }
double AppUiConfig::autoLayoutMargin() { return m_file.get<double>(UiSetting::AutoLayoutMargin); }
void AppUiConfig::setAutoLayoutMargin(double value) { m_file.set(UiSetting::AutoLayoutMargin, value); }
bool AppUiConfig::autoLayoutAllowRotate() { return m_file.get<bool>(UiSetting::AutoLayoutAllowRotate); }
void AppUiConfig::setAutoLayoutAllowRotate(bool value) { m_file.set(UiSetting::AutoLayoutAllowRotate, value); }
int AppUiConfig::autoLayoutSortByHeight() { return m_file.get<int>(UiSetting::AutoLayoutSortByHeight); }
void AppUiConfig::setAutoLayoutSortByHeight(int value) { m_file.set(UiSetting::AutoLayoutSortByHeight, value); }
int AppUiConfig::barcodeType() { return m_file.get<int>(UiSetting::BarcodeType); }
void AppUiConfig::setBarcodeType(int value) { m_file.set(UiSetting::BarcodeType, value); }
int AppUiConfig::barcodeSymbology() { return m_file.get<int>(UiSetting::BarcodeSymbology); }
void AppUiConfig::setBarcodeSymbology(int value) { m_file.set(UiSetting::BarcodeSymbology, value); }
int AppUiConfig::barcodeMode() { return m_file.get<int>(UiSetting::BarcodeMode); }
void AppUiConfig::setBarcodeMode(int value) { m_file.set(UiSetting::BarcodeMode, value); }
int AppUiConfig::barcodeWidthMM() { return m_file.get<int>(UiSetting::BarcodeWidthMM); }
void AppUiConfig::setBarcodeWidthMM(int value) { m_file.set(UiSetting::BarcodeWidthMM, value); }
int AppUiConfig::barcodeHeightMM() { return m_file.get<int>(UiSetting::BarcodeHeightMM); }
void AppUiConfig::setBarcodeHeightMM(int value) { m_file.set(UiSetting::BarcodeHeightMM, value); }
QColor AppUiConfig::barcodeForegroundColor() { return m_file.get<QColor>(UiSetting::BarcodeForegroundColor); }
void AppUiConfig::setBarcodeForegroundColor(const QColor & value) { m_file.set(UiSetting::BarcodeForegroundColor, value); }
QColor AppUiConfig::barcodeBackgroundColor() { return m_file.get<QColor>(UiSetting::BarcodeBackgroundColor); }
void AppUiConfig::setBarcodeBackgroundColor(const QColor & value) { m_file.set(UiSetting::BarcodeBackgroundColor, value); }
QString AppUiConfig::barcodeFontFamily() { return m_file.get<QString>(UiSetting::BarcodeFontFamily); }
void AppUiConfig::setBarcodeFontFamily(const QString & value) { m_file.set(UiSetting::BarcodeFontFamily, value); }
int AppUiConfig::barcodeFontSizePt() { return m_file.get<int>(UiSetting::BarcodeFontSizePt); }
void AppUiConfig::setBarcodeFontSizePt(int value) { m_file.set(UiSetting::BarcodeFontSizePt, value); }
bool AppUiConfig::barcodeBold() { return m_file.get<bool>(UiSetting::BarcodeBold); }
void AppUiConfig::setBarcodeBold(bool value) { m_file.set(UiSetting::BarcodeBold, value); }
bool AppUiConfig::barcodeItalic() { return m_file.get<bool>(UiSetting::BarcodeItalic); }
void AppUiConfig::setBarcodeItalic(bool value) { m_file.set(UiSetting::BarcodeItalic, value); }
bool AppUiConfig::barcodeHrt() { return m_file.get<bool>(UiSetting::BarcodeHrt); }
void AppUiConfig::setBarcodeHrt(bool value) { m_file.set(UiSetting::BarcodeHrt, value); }
int AppUiConfig::barcodeStartRow() { return m_file.get<int>(UiSetting::BarcodeStartRow); }
void AppUiConfig::setBarcodeStartRow(int value) { m_file.set(UiSetting::BarcodeStartRow, value); }
bool AppUiConfig::canvasRulerShow() { return m_file.get<bool>(UiSetting::CanvasRulerShow); }
void AppUiConfig::setCanvasRulerShow(bool value) { m_file.set(UiSetting::CanvasRulerShow, value); }
int AppUiConfig::printLogMode() { return m_file.get<int>(UiSetting::PrintLogMode); }
void AppUiConfig::setPrintLogMode(int value) { m_file.set(UiSetting::PrintLogMode, value); }
bool AppUiConfig::webSocketClientShow() { return m_file.get<bool>(UiSetting::WebSocketClientShow); }
void AppUiConfig::setWebSocketClientShow(bool value) { m_file.set(UiSetting::WebSocketClientShow, value); }
bool AppUiConfig::webSocketClientEnable() { return m_file.get<bool>(UiSetting::WebSocketClientEnable); }
void AppUiConfig::setWebSocketClientEnable(bool value) { m_file.set(UiSetting::WebSocketClientEnable, value); }
QString AppUiConfig::webSocketClientUrl() { return m_file.get<QString>(UiSetting::WebSocketClientUrl); }
void AppUiConfig::setWebSocketClientUrl(const QString & value) { m_file.set(UiSetting::WebSocketClientUrl, value); }
bool AppUiConfig::webSocketServerShow() { return m_file.get<bool>(UiSetting::WebSocketServerShow); }
void AppUiConfig::setWebSocketServerShow(bool value) { m_file.set(UiSetting::WebSocketServerShow, value); }
bool AppUiConfig::webSocketServerEnable() { return m_file.get<bool>(UiSetting::WebSocketServerEnable); }
void AppUiConfig::setWebSocketServerEnable(bool value) { m_file.set(UiSetting::WebSocketServerEnable, value); }
int AppUiConfig::webSocketServerPort() { return m_file.get<int>(UiSetting::WebSocketServerPort); }
void AppUiConfig::setWebSocketServerPort(int value) { m_file.set(UiSetting::WebSocketServerPort, value); }
int AppUiConfig::webSocketServerHeartbeat() { return m_file.get<int>(UiSetting::WebSocketServerHeartbeat); }
void AppUiConfig::setWebSocketServerHeartbeat(int value) { m_file.set(UiSetting::WebSocketServerHeartbeat, value); }
QString AppUiConfig::webSocketServerBindAddress() { return m_file.get<QString>(UiSetting::WebSocketServerBindAddress); }
QString AppUiConfig::webSocketServerAllowedPeers() { return m_file.get<QString>(UiSetting::WebSocketServerAllowedPeers); }
int AppUiConfig::webSocketServerUploadLimitMB() { return m_file.get<int>(UiSetting::WebSocketServerUploadLimitMB); }
QString AppUiConfig::webSocketServerAllowedOrigins()
{
    return m_file.get<QString>(UiSetting::WebSocketServerAllowedOrigins);
}
bool AppUiConfig::showCleanDialog() { return m_file.get<bool>(UiSetting::ShowCleanDialog); }
void AppUiConfig::setShowCleanDialog(bool value) { m_file.set(UiSetting::ShowCleanDialog, value); }
bool AppUiConfig::showYMotorAdjust() { return m_file.get<bool>(UiSetting::ShowYMotorAdjust); }
void AppUiConfig::setShowYMotorAdjust(bool value) { m_file.set(UiSetting::ShowYMotorAdjust, value); }
double AppUiConfig::yMotorAdjustSpeed() { return m_file.get<double>(UiSetting::YMotorAdjustSpeed); }
void AppUiConfig::setYMotorAdjustSpeed(double value) { m_file.set(UiSetting::YMotorAdjustSpeed, value); }
double AppUiConfig::yMotorAdjustDistance() { return m_file.get<double>(UiSetting::YMotorAdjustDistance); }
void AppUiConfig::setYMotorAdjustDistance(double value) { m_file.set(UiSetting::YMotorAdjustDistance, value); }
bool AppUiConfig::rememberPrintQueue() { return m_file.get<bool>(UiSetting::RememberPrintQueue); }
void AppUiConfig::setRememberPrintQueue(bool value) { m_file.set(UiSetting::RememberPrintQueue, value); }
QString AppUiConfig::font() { return m_file.get<QString>(UiSetting::Font); }
void AppUiConfig::setFont(const QString & value) { m_file.set(UiSetting::Font, value); }
unsigned AppUiConfig::ripTcpSverPort() { return m_file.get<unsigned>(UiSetting::RipTcpSverPort); }
void AppUiConfig::setRipTcpSverPort(int value) { m_file.set(UiSetting::RipTcpSverPort, value); }
unsigned AppUiConfig::udpSverPort() { return m_file.get<unsigned>(UiSetting::UdpSverPort); }
void AppUiConfig::setUdpSverPort(int value) { m_file.set(UiSetting::UdpSverPort, value); }
QString AppUiConfig::udpSverBindAddress() { return m_file.get<QString>(UiSetting::UdpSverBindAddress); }
QString AppUiConfig::udpSverAllowedPeers() { return m_file.get<QString>(UiSetting::UdpSverAllowedPeers); }
QString AppUiConfig::ripTcpSverBindAddress() { return m_file.get<QString>(UiSetting::RipTcpSverBindAddress); }
QString AppUiConfig::ripTcpSverAllowedPeers() { return m_file.get<QString>(UiSetting::RipTcpSverAllowedPeers); }
QString AppUiConfig::remoteFilesDir() { return m_file.get<QString>(UiSetting::RemoteFilesDir); }
QString AppUiConfig::translationFile() { return m_file.get<QString>(UiSetting::TranslationFile); }
void AppUiConfig::setTranslationFile(const QString & value) { m_file.set(UiSetting::TranslationFile, value); }
void AppUiConfig::setSerialPortEnable(bool value) { m_file.set(UiSetting::SerialPortEnable, value); }
bool AppUiConfig::serialPortEnable() { return m_file.get<bool>(UiSetting::SerialPortEnable); }
QString AppUiConfig::serialPortName() { return m_file.get<QString>(UiSetting::SerialPortName); }
void AppUiConfig::setSerialPortName(const QString & value) { m_file.set(UiSetting::SerialPortName, value); }
int AppUiConfig::serialPortBaudRate() { return m_file.get<int>(UiSetting::SerialPortBaudRate); }
void AppUiConfig::setSerialPortBaudRate(int value) { m_file.set(UiSetting::SerialPortBaudRate, value); }
int AppUiConfig::detectPort() { return m_file.get<int>(UiSetting::DetectPort); }
void AppUiConfig::setDetectPort(int value) { m_file.set(UiSetting::DetectPort, value); }
QString AppUiConfig::detectPortSpecifyPath() { return m_file.get<QString>(UiSetting::DetectPortSpecifyPath); }
void AppUiConfig::setDetectPortSpecifyPath(const QString & value) { m_file.set(UiSetting::DetectPortSpecifyPath, value); }
int AppUiConfig::detectPortSpecifyPathMode() { return m_file.get<int>(UiSetting::DetectPortSpecifyPathMode); }
void AppUiConfig::setDetectPortSpecifyPathMode(int value) { m_file.set(UiSetting::DetectPortSpecifyPathMode, value); }
int AppUiConfig::detectPortFileType() { return m_file.get<int>(UiSetting::DetectPortFileType); }
void AppUiConfig::setDetectPortFileType(int value) { m_file.set(UiSetting::DetectPortFileType, value); }
int AppUiConfig::detectPortPrintMode() { return m_file.get<int>(UiSetting::DetectPortPrintMode); }
void AppUiConfig::setDetectPortPrintMode(int value) { m_file.set(UiSetting::DetectPortPrintMode, value); }
bool AppUiConfig::detectPortPrintEnable() { return m_file.get<bool>(UiSetting::DetectPortPrintEnable); }
void AppUiConfig::setDetectPortPrintEnable(bool value) { m_file.set(UiSetting::DetectPortPrintEnable, value); }

AppUiEnvConfig *AppUiEnvConfig::instance()
{
    static AppUiEnvConfig *holder = nullptr;
    QMutexLocker lock(&s_mutex);
    if (!holder)
        holder = new AppUiEnvConfig;
    return holder;
}

AppUiEnvConfig::~AppUiEnvConfig()
{
    delete m_config;
}

void AppUiEnvConfig::setConfig(IAppUiConfig *config)
{
    QMutexLocker lock(&s_mutex);
    if (config != m_config)
        delete m_config;
    m_config = config;
}

IAppUiConfig *AppUiEnvConfig::config()
{
    QMutexLocker lock(&s_mutex);
    if (!m_config) {
        auto *store = new AppUiConfig;
        if (store->status() != AppUiConfig::Status::Ok)
            XLOG_ERROR(AppUiConfig::statusMessage(store->status()));
        m_config = store;
    }
    return m_config;
}
