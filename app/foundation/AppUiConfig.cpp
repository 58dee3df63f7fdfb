/*
 * Keeps the user-interface settings of System/UiConfig.ini behind typed calls and hands out one
 * store for the whole process. The constructor runs init(), which opens the file, records whether
 * it can be written and then adds the entries it lacks. After that the typed calls go to m_file
 * with a UiSetting value, while value(), setValue() and remove() reach an entry by its key text.
 * AppUiEnvConfig owns the store it hands out: it creates one when none is set, and deletes it when
 * another takes its place. One mutex guards both the creation of the holder and the change of its
 * store.
 */
#include "AppUiConfig.h"

#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Shared by instance(), config() and setConfig(), each of which takes it and lets go before it
// returns. The mutex is not recursive, so nothing that runs while it is held may call one of the
// three again, the constructor and destructor of a store included.
QMutex AppUiEnvConfig::s_mutex;

AppUiConfig::AppUiConfig(const QString &appDir)
    : m_appDir(appDir)
{
    init();
}

AppUiConfig::~AppUiConfig() = default;

AppUiConfig::Status AppUiConfig::status() const
{
    // init() can run again after construction and changes the status under the same lock.
    QMutexLocker guard(m_file.lock());
    return m_status;
}

QString AppUiConfig::statusMessage(Status status)
{
    // There is no default label, so a compiler can warn when a new status has no text. Ok falls
    // through to the empty string at the end.
    switch (status) {
    case Status::Ok:
        break;
    case Status::CannotWrite:
        // Start-up translates this text under the context "AppUiConfig" and finds it by its exact
        // wording, so text and translations have to change together.
        return QStringLiteral("Error : Failed to write Ui config file!");
    case Status::CannotCreate:
        return QStringLiteral("Error : Failed to create Ui config file!");
    }
    return QString();
}

bool AppUiConfig::init()
{
    // m_appDir keeps what the constructor was given, so an empty one is resolved anew by each
    // init(). Without that case QDir would take the current folder. The folder /opt/app leads to
    // /opt/app/System/UiConfig.ini.
    const QString dir = QDir(m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir).absolutePath();
    const QString file = dir + QStringLiteral("/System/UiConfig.ini");
    QMutexLocker guard(m_file.lock());
    // The encoding differs from that of the device settings, which are opened as GBK; mixing them
    // up would garble text beyond ASCII, such as names and paths.
    m_file.open(file, "UTF8");
    if (m_file.hasFormatError())
        XLOG_WARN(QStringLiteral("Damaged settings file, defaults replace what cannot be read: ") + file);
    if (!m_file.isWritable()) {
        // Both cases are a file that cannot be written; whether it exists decides the message.
        // m_file is not closed here, unlike in the device store, so the object stays in use and
        // only the status tells of the failure.
        m_status = QFileInfo::exists(file) ? Status::CannotWrite : Status::CannotCreate;
        return false;
    }
    // Comes after the test above, since it writes to the file. A store that is not Ok therefore
    // never gets here, and its missing entries stay missing.
    m_file.writeMissing();
    m_status = Status::Ok;
    return true;
}

void AppUiConfig::sync()
{
    // No guard is needed in this call and the three after it, because they touch no field of the
    // class but m_file.
    m_file.sync();
}

QVariant AppUiConfig::value(const QString &fullKey, const QVariant &defaultValue)
{
    // Takes the whole key as one text, whereas setValue() takes key and group apart. Nothing is
    // checked against UiSetting here, and defaultValue comes from the caller.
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
    // There are 15 names, with indexes 0 to 14. An index of 15 would reach whatever entry follows
    // them in UiSetting, so it yields an empty string here and false in the setter.
    if (index < 0 || index >= 15)
        return QString();
    // The entries must stay consecutive and in order in UiSetting, because the index is simply
    // added: index 3 gives the value InkOrderName0 + 3.
    return m_file.get<QString>(UiSetting(int(UiSetting::InkOrderName0) + index));
}

bool AppUiConfig::setInkOrderName(int index, const QString &name)
{
    // Same limits as in the getter. False can thus mean a bad index as well as a value that m_file
    // did not take.
    if (index < 0 || index >= 15)
        return false;
    return m_file.set(UiSetting(int(UiSetting::InkOrderName0) + index), name);
}

// In the pairs from here on, the template argument is the type in which an entry is read, and it
// should go with the type its setter takes. A setter returns what m_file.set() answers and does
// not adjust the value first, so limits have to be kept by the caller.
bool AppUiConfig::autoRun() { return m_file.get<bool>(UiSetting::AutoRun); }
bool AppUiConfig::setAutoRun(bool value) { return m_file.set(UiSetting::AutoRun, value); }
bool AppUiConfig::remind() { return m_file.get<bool>(UiSetting::Remind); }
bool AppUiConfig::setRemind(bool value) { return m_file.set(UiSetting::Remind, value); }
// Modes pass through as plain numbers here and below. What a number means is settled by the code
// that reads it, and an unexpected one is not turned into a default by this class.
int AppUiConfig::uiShowMode() { return m_file.get<int>(UiSetting::UiShowMode); }
bool AppUiConfig::setUiShowMode(int value) { return m_file.set(UiSetting::UiShowMode, value); }
int AppUiConfig::bmpItemWidth() { return m_file.get<int>(UiSetting::BmpItemWidth); }
bool AppUiConfig::setBmpItemWidth(int value) { return m_file.set(UiSetting::BmpItemWidth, value); }
int AppUiConfig::scanDevice() { return m_file.get<int>(UiSetting::ScanDevice); }
bool AppUiConfig::setScanDevice(int value) { return m_file.set(UiSetting::ScanDevice, value); }
// Read as a double, so a fraction survives: 12.5 comes back as 12.5 through this getter, whereas
// an int entry such as scanInterval() cannot carry one.
double AppUiConfig::scanlength() { return m_file.get<double>(UiSetting::Scanlength); }
bool AppUiConfig::setScanlength(double value) { return m_file.set(UiSetting::Scanlength, value); }
double AppUiConfig::startPos() { return m_file.get<double>(UiSetting::StartPos); }
bool AppUiConfig::setStartPos(double value) { return m_file.set(UiSetting::StartPos, value); }
int AppUiConfig::previewMode() { return m_file.get<int>(UiSetting::PreviewMode); }
bool AppUiConfig::setPreviewMode(int value) { return m_file.set(UiSetting::PreviewMode, value); }
int AppUiConfig::scanInterval() { return m_file.get<int>(UiSetting::ScanInterval); }
bool AppUiConfig::setScanInterval(int value) { return m_file.set(UiSetting::ScanInterval, value); }
int AppUiConfig::mtMode() { return m_file.get<int>(UiSetting::MtMode); }
bool AppUiConfig::setMtMode(int value) { return m_file.set(UiSetting::MtMode, value); }
int AppUiConfig::specialMode() { return m_file.get<int>(UiSetting::SpecialMode); }
bool AppUiConfig::setSpecialMode(int value) { return m_file.set(UiSetting::SpecialMode, value); }
bool AppUiConfig::showConfigSet() { return m_file.get<bool>(UiSetting::ShowConfigSet); }
bool AppUiConfig::setShowConfigSet(bool value) { return m_file.set(UiSetting::ShowConfigSet, value); }
int AppUiConfig::showConfigMode() { return m_file.get<int>(UiSetting::ShowConfigMode); }
bool AppUiConfig::setShowConfigMode(int value) { return m_file.set(UiSetting::ShowConfigMode, value); }
bool AppUiConfig::setScanBaud(int value) { return m_file.set(UiSetting::ScanBaud, value); }
int AppUiConfig::scanBaud() { return m_file.get<int>(UiSetting::ScanBaud); }
double AppUiConfig::scanOffset() { return m_file.get<double>(UiSetting::ScanOffset); }
bool AppUiConfig::setScanOffset(double value) { return m_file.set(UiSetting::ScanOffset, value); }
bool AppUiConfig::canvasRIPLayoutShow() { return m_file.get<bool>(UiSetting::CanvasRipLayoutShow); }
bool AppUiConfig::setCanvasRIPLayoutShow(bool value) { return m_file.set(UiSetting::CanvasRipLayoutShow, value); }
// Width and height are two entries set by two calls. Code that reads between them sees the new
// width with the old height, so a change of both is complete only after the second call.
bool AppUiConfig::setCanvasWidth(int value) { return m_file.set(UiSetting::CanvasWidth, value); }
int AppUiConfig::canvasWidth() { return m_file.get<int>(UiSetting::CanvasWidth); }
bool AppUiConfig::setCanvasHeight(int value) { return m_file.set(UiSetting::CanvasHeight, value); }
int AppUiConfig::canvasHeight() { return m_file.get<int>(UiSetting::CanvasHeight); }
// Margin and spacings take fractions, while the canvas width and height are whole numbers; a sum
// of them has to be formed as a double to keep the fraction.
double AppUiConfig::canvasMargin() { return m_file.get<double>(UiSetting::CanvasMargin); }
bool AppUiConfig::setCanvasMargin(double value) { return m_file.set(UiSetting::CanvasMargin, value); }
double AppUiConfig::canvasVSpacing() { return m_file.get<double>(UiSetting::CanvasVSpacing); }
bool AppUiConfig::setCanvasVSpacing(double value) { return m_file.set(UiSetting::CanvasVSpacing, value); }
double AppUiConfig::canvasHSpacing() { return m_file.get<double>(UiSetting::CanvasHSpacing); }
bool AppUiConfig::setCanvasHSpacing(double value) { return m_file.set(UiSetting::CanvasHSpacing, value); }
int AppUiConfig::canvasDpi() { return m_file.get<int>(UiSetting::CanvasDpi); }
bool AppUiConfig::setCanvasDpi(int value) { return m_file.set(UiSetting::CanvasDpi, value); }
int AppUiConfig::canvasColorMode() { return m_file.get<int>(UiSetting::CanvasColorMode); }
bool AppUiConfig::setCanvasColorMode(int value) { return m_file.set(UiSetting::CanvasColorMode, value); }
QString AppUiConfig::canvasExportSuffix() { return m_file.get<QString>(UiSetting::CanvasExportSuffix); }
bool AppUiConfig::setCanvasExportSuffix(const QString & value) { return m_file.set(UiSetting::CanvasExportSuffix, value); }
int AppUiConfig::canvasPrintMode() { return m_file.get<int>(UiSetting::CanvasPrintMode); }
bool AppUiConfig::setCanvasPrintMode(int value) { return m_file.set(UiSetting::CanvasPrintMode, value); }
double AppUiConfig::autoLayoutSpacing() { return m_file.get<double>(UiSetting::AutoLayoutSpacing); }
bool AppUiConfig::setAutoLayoutSpacing(double value) { return m_file.set(UiSetting::AutoLayoutSpacing, value); }
double AppUiConfig::autoLayoutMargin() { return m_file.get<double>(UiSetting::AutoLayoutMargin); }
bool AppUiConfig::setAutoLayoutMargin(double value) { return m_file.set(UiSetting::AutoLayoutMargin, value); }
bool AppUiConfig::autoLayoutAllowRotate() { return m_file.get<bool>(UiSetting::AutoLayoutAllowRotate); }
bool AppUiConfig::setAutoLayoutAllowRotate(bool value) { return m_file.set(UiSetting::AutoLayoutAllowRotate, value); }
// An int in spite of the name, so it can hold more than yes and no. A caller passing true stores
// 1, and one testing the result as a bool takes every number but 0 as yes.
int AppUiConfig::autoLayoutSortByHeight() { return m_file.get<int>(UiSetting::AutoLayoutSortByHeight); }
bool AppUiConfig::setAutoLayoutSortByHeight(int value) { return m_file.set(UiSetting::AutoLayoutSortByHeight, value); }
int AppUiConfig::barcodeType() { return m_file.get<int>(UiSetting::BarcodeType); }
bool AppUiConfig::setBarcodeType(int value) { return m_file.set(UiSetting::BarcodeType, value); }
int AppUiConfig::barcodeSymbology() { return m_file.get<int>(UiSetting::BarcodeSymbology); }
bool AppUiConfig::setBarcodeSymbology(int value) { return m_file.set(UiSetting::BarcodeSymbology, value); }
int AppUiConfig::barcodeMode() { return m_file.get<int>(UiSetting::BarcodeMode); }
bool AppUiConfig::setBarcodeMode(int value) { return m_file.set(UiSetting::BarcodeMode, value); }
// Whole numbers only: a double of 12.7 handed to the setter is cut to 12 by the conversion to int,
// before m_file sees it.
int AppUiConfig::barcodeWidthMM() { return m_file.get<int>(UiSetting::BarcodeWidthMM); }
bool AppUiConfig::setBarcodeWidthMM(int value) { return m_file.set(UiSetting::BarcodeWidthMM, value); }
int AppUiConfig::barcodeHeightMM() { return m_file.get<int>(UiSetting::BarcodeHeightMM); }
bool AppUiConfig::setBarcodeHeightMM(int value) { return m_file.set(UiSetting::BarcodeHeightMM, value); }
// Colours pass through as QColor, so their written form in the file is a matter for m_file alone.
// An invalid QColor is not caught here either.
QColor AppUiConfig::barcodeForegroundColor() { return m_file.get<QColor>(UiSetting::BarcodeForegroundColor); }
bool AppUiConfig::setBarcodeForegroundColor(const QColor & value) { return m_file.set(UiSetting::BarcodeForegroundColor, value); }
QColor AppUiConfig::barcodeBackgroundColor() { return m_file.get<QColor>(UiSetting::BarcodeBackgroundColor); }
bool AppUiConfig::setBarcodeBackgroundColor(const QColor & value) { return m_file.set(UiSetting::BarcodeBackgroundColor, value); }
QString AppUiConfig::barcodeFontFamily() { return m_file.get<QString>(UiSetting::BarcodeFontFamily); }
bool AppUiConfig::setBarcodeFontFamily(const QString & value) { return m_file.set(UiSetting::BarcodeFontFamily, value); }
// Must stay a whole number for the same reason as width and height: 9.5 would arrive in the setter
// as 9.
int AppUiConfig::barcodeFontSizePt() { return m_file.get<int>(UiSetting::BarcodeFontSizePt); }
bool AppUiConfig::setBarcodeFontSizePt(int value) { return m_file.set(UiSetting::BarcodeFontSizePt, value); }
bool AppUiConfig::barcodeBold() { return m_file.get<bool>(UiSetting::BarcodeBold); }
bool AppUiConfig::setBarcodeBold(bool value) { return m_file.set(UiSetting::BarcodeBold, value); }
bool AppUiConfig::barcodeItalic() { return m_file.get<bool>(UiSetting::BarcodeItalic); }
bool AppUiConfig::setBarcodeItalic(bool value) { return m_file.set(UiSetting::BarcodeItalic, value); }
bool AppUiConfig::barcodeHrt() { return m_file.get<bool>(UiSetting::BarcodeHrt); }
bool AppUiConfig::setBarcodeHrt(bool value) { return m_file.set(UiSetting::BarcodeHrt, value); }
int AppUiConfig::barcodeStartRow() { return m_file.get<int>(UiSetting::BarcodeStartRow); }
bool AppUiConfig::setBarcodeStartRow(int value) { return m_file.set(UiSetting::BarcodeStartRow, value); }
bool AppUiConfig::canvasRulerShow() { return m_file.get<bool>(UiSetting::CanvasRulerShow); }
bool AppUiConfig::setCanvasRulerShow(bool value) { return m_file.set(UiSetting::CanvasRulerShow, value); }
int AppUiConfig::printLogMode() { return m_file.get<int>(UiSetting::PrintLogMode); }
bool AppUiConfig::setPrintLogMode(int value) { return m_file.set(UiSetting::PrintLogMode, value); }
// Show and Enable are separate entries, here and for the server below. Setting one leaves the
// other as it is, so a client can be enabled while its Show entry is false.
bool AppUiConfig::webSocketClientShow() { return m_file.get<bool>(UiSetting::WebSocketClientShow); }
bool AppUiConfig::setWebSocketClientShow(bool value) { return m_file.set(UiSetting::WebSocketClientShow, value); }
// The setter passes the value to m_file and tells no one else from here. Code that has read the
// old value keeps it until it asks again.
bool AppUiConfig::webSocketClientEnable() { return m_file.get<bool>(UiSetting::WebSocketClientEnable); }
bool AppUiConfig::setWebSocketClientEnable(bool value) { return m_file.set(UiSetting::WebSocketClientEnable, value); }
QString AppUiConfig::webSocketClientUrl() { return m_file.get<QString>(UiSetting::WebSocketClientUrl); }
bool AppUiConfig::setWebSocketClientUrl(const QString & value) { return m_file.set(UiSetting::WebSocketClientUrl, value); }
bool AppUiConfig::webSocketServerShow() { return m_file.get<bool>(UiSetting::WebSocketServerShow); }
bool AppUiConfig::setWebSocketServerShow(bool value) { return m_file.set(UiSetting::WebSocketServerShow, value); }
bool AppUiConfig::webSocketServerEnable() { return m_file.get<bool>(UiSetting::WebSocketServerEnable); }
bool AppUiConfig::setWebSocketServerEnable(bool value) { return m_file.set(UiSetting::WebSocketServerEnable, value); }
// Read as a signed int, unlike the two "Sver" ports further down, which are read as unsigned;
// comparing them directly mixes signed and unsigned numbers.
int AppUiConfig::webSocketServerPort() { return m_file.get<int>(UiSetting::WebSocketServerPort); }
bool AppUiConfig::setWebSocketServerPort(int value) { return m_file.set(UiSetting::WebSocketServerPort, value); }
int AppUiConfig::webSocketServerHeartbeat() { return m_file.get<int>(UiSetting::WebSocketServerHeartbeat); }
bool AppUiConfig::setWebSocketServerHeartbeat(int value) { return m_file.set(UiSetting::WebSocketServerHeartbeat, value); }
// This entry and the next three have a getter but no typed setter here. Through this class they
// can still be changed by key with setValue().
QString AppUiConfig::webSocketServerBindAddress() { return m_file.get<QString>(UiSetting::WebSocketServerBindAddress); }
QString AppUiConfig::webSocketServerAllowedPeers() { return m_file.get<QString>(UiSetting::WebSocketServerAllowedPeers); }
// Names its unit: a caller that counts bytes has to multiply, and should do so in 64 bits, as 2048
// times 1024 times 1024 no longer fits an int of 32 bits.
int AppUiConfig::webSocketServerUploadLimitMB() { return m_file.get<int>(UiSetting::WebSocketServerUploadLimitMB); }
QString AppUiConfig::webSocketServerAllowedOrigins()
{
    return m_file.get<QString>(UiSetting::WebSocketServerAllowedOrigins);
}
bool AppUiConfig::showCleanDialog() { return m_file.get<bool>(UiSetting::ShowCleanDialog); }
bool AppUiConfig::setShowCleanDialog(bool value) { return m_file.set(UiSetting::ShowCleanDialog, value); }
bool AppUiConfig::showYMotorAdjust() { return m_file.get<bool>(UiSetting::ShowYMotorAdjust); }
bool AppUiConfig::setShowYMotorAdjust(bool value) { return m_file.set(UiSetting::ShowYMotorAdjust, value); }
// Speed and distance are separate double entries, and each setter writes just its own; whether the
// two go together is left to the caller.
double AppUiConfig::yMotorAdjustSpeed() { return m_file.get<double>(UiSetting::YMotorAdjustSpeed); }
bool AppUiConfig::setYMotorAdjustSpeed(double value) { return m_file.set(UiSetting::YMotorAdjustSpeed, value); }
double AppUiConfig::yMotorAdjustDistance() { return m_file.get<double>(UiSetting::YMotorAdjustDistance); }
bool AppUiConfig::setYMotorAdjustDistance(double value) { return m_file.set(UiSetting::YMotorAdjustDistance, value); }
bool AppUiConfig::rememberPrintQueue() { return m_file.get<bool>(UiSetting::RememberPrintQueue); }
bool AppUiConfig::setRememberPrintQueue(bool value) { return m_file.set(UiSetting::RememberPrintQueue, value); }
QString AppUiConfig::font() { return m_file.get<QString>(UiSetting::Font); }
bool AppUiConfig::setFont(const QString & value) { return m_file.set(UiSetting::Font, value); }
// Getter and setter differ in type: the setter takes an int, the getter reads an unsigned. A port
// from 0 to 65535 is the same number in both.
unsigned AppUiConfig::ripTcpSverPort() { return m_file.get<unsigned>(UiSetting::RipTcpSverPort); }
bool AppUiConfig::setRipTcpSverPort(int value) { return m_file.set(UiSetting::RipTcpSverPort, value); }
unsigned AppUiConfig::udpSverPort() { return m_file.get<unsigned>(UiSetting::UdpSverPort); }
bool AppUiConfig::setUdpSverPort(int value) { return m_file.set(UiSetting::UdpSverPort, value); }
// The addresses and peer lists of both servers are handed out as the text that was stored.
// Splitting and checking it is the work of the code that asks.
QString AppUiConfig::udpSverBindAddress() { return m_file.get<QString>(UiSetting::UdpSverBindAddress); }
QString AppUiConfig::udpSverAllowedPeers() { return m_file.get<QString>(UiSetting::UdpSverAllowedPeers); }
QString AppUiConfig::ripTcpSverBindAddress() { return m_file.get<QString>(UiSetting::RipTcpSverBindAddress); }
QString AppUiConfig::ripTcpSverAllowedPeers() { return m_file.get<QString>(UiSetting::RipTcpSverAllowedPeers); }
// Has no typed setter here, like the four entries above it. The text is returned as stored and is
// not joined to the program folder.
QString AppUiConfig::remoteFilesDir() { return m_file.get<QString>(UiSetting::RemoteFilesDir); }
QString AppUiConfig::translationFile() { return m_file.get<QString>(UiSetting::TranslationFile); }
bool AppUiConfig::setTranslationFile(const QString & value) { return m_file.set(UiSetting::TranslationFile, value); }
// Enabling, port name and baud rate are three independent entries. Setting them opens no port from
// here; whoever opens it should read all three after the last one was set.
bool AppUiConfig::setSerialPortEnable(bool value) { return m_file.set(UiSetting::SerialPortEnable, value); }
bool AppUiConfig::serialPortEnable() { return m_file.get<bool>(UiSetting::SerialPortEnable); }
QString AppUiConfig::serialPortName() { return m_file.get<QString>(UiSetting::SerialPortName); }
bool AppUiConfig::setSerialPortName(const QString & value) { return m_file.set(UiSetting::SerialPortName, value); }
int AppUiConfig::serialPortBaudRate() { return m_file.get<int>(UiSetting::SerialPortBaudRate); }
bool AppUiConfig::setSerialPortBaudRate(int value) { return m_file.set(UiSetting::SerialPortBaudRate, value); }
int AppUiConfig::detectPort() { return m_file.get<int>(UiSetting::DetectPort); }
bool AppUiConfig::setDetectPort(int value) { return m_file.set(UiSetting::DetectPort, value); }
// The path and its mode are stored apart, so a change of both takes two calls, and a reader
// between them gets a new path with the old mode.
QString AppUiConfig::detectPortSpecifyPath() { return m_file.get<QString>(UiSetting::DetectPortSpecifyPath); }
bool AppUiConfig::setDetectPortSpecifyPath(const QString & value) { return m_file.set(UiSetting::DetectPortSpecifyPath, value); }
int AppUiConfig::detectPortSpecifyPathMode() { return m_file.get<int>(UiSetting::DetectPortSpecifyPathMode); }
bool AppUiConfig::setDetectPortSpecifyPathMode(int value) { return m_file.set(UiSetting::DetectPortSpecifyPathMode, value); }
int AppUiConfig::detectPortFileType() { return m_file.get<int>(UiSetting::DetectPortFileType); }
bool AppUiConfig::setDetectPortFileType(int value) { return m_file.set(UiSetting::DetectPortFileType, value); }
int AppUiConfig::detectPortPrintMode() { return m_file.get<int>(UiSetting::DetectPortPrintMode); }
bool AppUiConfig::setDetectPortPrintMode(int value) { return m_file.set(UiSetting::DetectPortPrintMode, value); }
bool AppUiConfig::detectPortPrintEnable() { return m_file.get<bool>(UiSetting::DetectPortPrintEnable); }
bool AppUiConfig::setDetectPortPrintEnable(bool value) { return m_file.set(UiSetting::DetectPortPrintEnable, value); }

AppUiEnvConfig *AppUiEnvConfig::instance()
{
    // The pointer starts as null without running any code, and it is read and written only after
    // the lock below is taken.
    static AppUiEnvConfig *holder = nullptr;
    QMutexLocker lock(&s_mutex);
    // The test has to stay under the lock: two threads that both found null outside it would each
    // create a holder, and the store set in one of them would be lost to the other.
    if (!holder)
        holder = new AppUiEnvConfig;
    return holder;
}

AppUiEnvConfig::~AppUiEnvConfig()
{
    // The holder owns its store, also one that came through setConfig(), so such a store must come
    // from new and must not be deleted elsewhere. Deleting a null pointer does nothing.
    delete m_config;
}

void AppUiEnvConfig::setConfig(IAppUiConfig *config)
{
    QMutexLocker lock(&s_mutex);
    // Setting the same store again must not delete it, or m_config would be left pointing at a
    // destroyed object. In the other cases pointers that config() returned earlier are no longer
    // valid after this call.
    if (config != m_config)
        delete m_config;
    // With a null pointer the old store is gone, and the next config() opens the file in the
    // executable's folder afresh.
    m_config = config;
}

IAppUiConfig *AppUiEnvConfig::config()
{
    QMutexLocker lock(&s_mutex);
    if (!m_config) {
        // Created with the lock held, so other threads wait until the file has been opened and its
        // missing entries written, and then get the same store.
        auto *store = new AppUiConfig;
        // A store that failed is logged and kept all the same, so callers get an object whatever
        // the status. The file is not tried again by later calls.
        if (store->status() != AppUiConfig::Status::Ok)
            XLOG_ERROR(AppUiConfig::statusMessage(store->status()));
        m_config = store;
    }
    return m_config;
}
