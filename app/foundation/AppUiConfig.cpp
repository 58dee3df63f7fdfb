#include "AppUiConfig.h"

#include "NoticeBox.h"
#include "SettingsWrite.h"
#include "Translator.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const char *const kInkNames[15] = {"K", "C", "M", "Y", "LC", "LM", "LY", "LK",
                                   "White", "Oil", "Spot", "O", "R", "G", "B"};
} // namespace

QMutex AppUiEnvConfig::s_mutex;

AppUiConfig::AppUiConfig(const QString &appDir)
    : m_appDir(appDir)
{
    init();
}

AppUiConfig::~AppUiConfig() = default;

QString AppUiConfig::defaultInkName(int index)
{
    return index >= 0 && index < 15 ? QString::fromLatin1(kInkNames[index]) : QString();
}

std::vector<AppUiConfig::DefaultEntry> AppUiConfig::defaultList()
{
    std::vector<DefaultEntry> list = {
        {QStringLiteral("config"), QStringLiteral("autoRun"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("remind"), QVariant(true)},
        {QStringLiteral("config"), QStringLiteral("UIShowMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("bmpItemWidth"), QVariant(200)},
        {QStringLiteral("config"), QStringLiteral("ScanDevice"), QVariant(1)},
        {QStringLiteral("config"), QStringLiteral("Scanlength"), QVariant(150)},
        {QStringLiteral("config"), QStringLiteral("ScanInterval"), QVariant(2)},
        {QStringLiteral("config"), QStringLiteral("StartPos"), QVariant(100)},
        {QStringLiteral("config"), QStringLiteral("PreviewMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("RIPAutoPrint"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("enableOutputSize"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("outputWidth"), QVariant(100)},
        {QStringLiteral("config"), QStringLiteral("outputHeight"), QVariant(100)},
        {QStringLiteral("config"), QStringLiteral("Schem"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("RIPScheme"), QVariant(QString())},
        {QStringLiteral("config"), QStringLiteral("isSetShow"), QVariant(true)},
        {QStringLiteral("config"), QStringLiteral("RIPScale"), QVariant(true)},
        {QStringLiteral("config"), QStringLiteral("MTMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("font"), QVariant(QStringLiteral("SimSun"))},
        {QStringLiteral("config"), QStringLiteral("showConfigSet"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("showConfigMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("SpecialMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("scanBaud"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("ScanOffset"), QVariant(0.0)},
        {QStringLiteral("config"), QStringLiteral("PrintLogMode"), QVariant(0)},
        {QStringLiteral("config"), QStringLiteral("ShowCleanDialog"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("ShowYMotorAdjust"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("YMotorAdjustSpeed"), QVariant(0.0)},
        {QStringLiteral("config"), QStringLiteral("YMotorAdjustDistance"), QVariant(0.0)},
        {QStringLiteral("config"), QStringLiteral("RememberPrintQueue"), QVariant(false)},
        {QStringLiteral("config"), QStringLiteral("RipTcpSverPort"), QVariant(9100u)},
        {QStringLiteral("config"), QStringLiteral("UdpSverPort"), QVariant(8999u)},
        {QStringLiteral("config"), QStringLiteral("TranslationFile"), QVariant(QStringLiteral("Translation_cn.ts"))},
        {QStringLiteral("Canvas"), QStringLiteral("CanvasWidth"), QVariant(800)},
        {QStringLiteral("Canvas"), QStringLiteral("CanvasHeight"), QVariant(800)},
        {QStringLiteral("Canvas"), QStringLiteral("RIPLayoutShow"), QVariant(false)},
        {QStringLiteral("Canvas"), QStringLiteral("HSpacing"), QVariant(0.0)},
        {QStringLiteral("Canvas"), QStringLiteral("Margin"), QVariant(0.0)},
        {QStringLiteral("Canvas"), QStringLiteral("VSpacing"), QVariant(0.0)},
        {QStringLiteral("Canvas"), QStringLiteral("dpi"), QVariant(300)},
        {QStringLiteral("Canvas"), QStringLiteral("colorMode"), QVariant(1)},
        {QStringLiteral("Canvas"), QStringLiteral("exportSuffix"), QVariant(QStringLiteral("tif"))},
        {QStringLiteral("Canvas"), QStringLiteral("RulerShow"), QVariant(true)},
        {QStringLiteral("Canvas"), QStringLiteral("CanvasPrintMode"), QVariant(0)},
        {QStringLiteral("Barcode"), QStringLiteral("Type"), QVariant(0)},
        {QStringLiteral("Barcode"), QStringLiteral("Symbology"), QVariant(0)},
        {QStringLiteral("Barcode"), QStringLiteral("Mode"), QVariant(0)},
        {QStringLiteral("Barcode"), QStringLiteral("WidthMM"), QVariant(30)},
        {QStringLiteral("Barcode"), QStringLiteral("HeightMM"), QVariant(30)},
        {QStringLiteral("Barcode"), QStringLiteral("ForegroundColor"), QVariant(QColor(0, 0, 0, 255))},
        {QStringLiteral("Barcode"), QStringLiteral("BackgroundColor"), QVariant(QColor(0, 0, 0, 0))},
        {QStringLiteral("Barcode"), QStringLiteral("FontFamily"), QVariant(QString())},
        {QStringLiteral("Barcode"), QStringLiteral("FontSizePt"), QVariant(12)},
        {QStringLiteral("Barcode"), QStringLiteral("Bold"), QVariant(false)},
        {QStringLiteral("Barcode"), QStringLiteral("Italic"), QVariant(false)},
        {QStringLiteral("Barcode"), QStringLiteral("Hrt"), QVariant(false)},
        {QStringLiteral("Barcode"), QStringLiteral("StartRow"), QVariant(0)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketClientShow"), QVariant(true)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketClientEnable"), QVariant(false)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketClientUrl"), QVariant(QString())},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketServerShow"), QVariant(true)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketServerEnable"), QVariant(false)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketServerPort"), QVariant(9821)},
        {QStringLiteral("WebSocket"), QStringLiteral("WebSocketServerHeartbeat"), QVariant(30)},
        {QStringLiteral("SerialPort"), QStringLiteral("BaudRate"), QVariant(9600)},
        {QStringLiteral("SerialPort"), QStringLiteral("Enable"), QVariant(false)},
        {QStringLiteral("SerialPort"), QStringLiteral("Name"), QVariant(QString())},
        {QStringLiteral("DetectPort"), QStringLiteral("DetectPort"), QVariant(0)},
        {QStringLiteral("DetectPort"), QStringLiteral("SpecifyPath"), QVariant(QString())},
        {QStringLiteral("DetectPort"), QStringLiteral("FileType"), QVariant(0)},
        {QStringLiteral("DetectPort"), QStringLiteral("PrintMode"), QVariant(0)},
        {QStringLiteral("DetectPort"), QStringLiteral("DetectPortPrintEnable"), QVariant(false)},
        {QStringLiteral("DetectPort"), QStringLiteral("SpecifyPathMode"), QVariant(0)},
    };
    for (int i = 0; i < 15; ++i)
        list.push_back({QStringLiteral("config"), QStringLiteral("inkOrderName%1").arg(i), defaultInkName(i)});
    return list;
}

bool AppUiConfig::init()
{
    const QString dir = QDir(m_appDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_appDir).absolutePath();
    const QString file = dir + QStringLiteral("/System/UiConfig.ini");
    m_settings.reset(new QSettings(file, QSettings::IniFormat));
    m_settings->setIniCodec("UTF8");
    if (m_settings->status() == QSettings::FormatError)
        XLOG_WARN(QStringLiteral("Damaged settings file, defaults replace what cannot be read: ") + file);
    if (!m_settings->isWritable()) {
        const QString ctx = QStringLiteral("AppUiConfig");
        const QString text = QFileInfo::exists(file) ? QStringLiteral("Error : Failed to write Ui config file!")
                                                     : QStringLiteral("Error : Failed to create Ui config file!");
        NoticeBox::critical(Translator::instance()->translate(ctx, QStringLiteral("error")),
                            Translator::instance()->translate(ctx, text));
        return false;
    }
    for (const DefaultEntry &entry : defaultList()) {
        m_settings->beginGroup(entry.group);
        if (!m_settings->contains(entry.key))
            m_settings->setValue(entry.key, entry.value);
        m_settings->endGroup();
    }
    m_settings->sync();
    return true;
}

void AppUiConfig::sync()
{
    m_settings->sync();
}

QVariant AppUiConfig::value(const QString &fullKey, const QVariant &defaultValue)
{
    return m_settings->value(fullKey, defaultValue);
}

void AppUiConfig::setValue(const QString &key, const QVariant &value, const QString &group)
{
    writeSetting(*m_settings, key, value, group);
}

void AppUiConfig::remove(const QString &key)
{
    removeSetting(*m_settings, key);
}

QString AppUiConfig::inkOrderName(int index)
{
    if (index < 0 || index >= 15)
        return QString();
    return value(QStringLiteral("config/inkOrderName%1").arg(index), defaultInkName(index)).toString();
}

void AppUiConfig::setInkOrderName(int index, const QString &name)
{
    if (index < 0 || index >= 15)
        return;
    setValue(QStringLiteral("inkOrderName%1").arg(index), name, QStringLiteral("config"));
}

bool AppUiConfig::autoRun()
{
    return value(QStringLiteral("config/autoRun"), false).toBool();
}

void AppUiConfig::setAutoRun(bool value)
{
    setValue(QStringLiteral("autoRun"), value, QStringLiteral("config"));
}

bool AppUiConfig::remind()
{
    return value(QStringLiteral("config/remind"), false).toBool();
}

void AppUiConfig::setRemind(bool value)
{
    setValue(QStringLiteral("remind"), value, QStringLiteral("config"));
}

int AppUiConfig::uiShowMode()
{
    return value(QStringLiteral("config/UIShowMode"), 1).toInt();
}

void AppUiConfig::setUiShowMode(int value)
{
    setValue(QStringLiteral("UIShowMode"), value, QStringLiteral("config"));
}

int AppUiConfig::bmpItemWidth()
{
    const int v = value(QStringLiteral("config/bmpItemWidth"), 200).toInt();
    if (v >= 40)
        return v;
    setBmpItemWidth(100);
    return 100;
}

void AppUiConfig::setBmpItemWidth(int value)
{
    setValue(QStringLiteral("bmpItemWidth"), value, QStringLiteral("config"));
}

int AppUiConfig::scanDevice()
{
    return value(QStringLiteral("config/ScanDevice"), 1).toInt();
}

void AppUiConfig::setScanDevice(int value)
{
    setValue(QStringLiteral("ScanDevice"), value, QStringLiteral("config"));
}

double AppUiConfig::scanlength()
{
    return value(QStringLiteral("config/Scanlength"), 200).toDouble();
}

void AppUiConfig::setScanlength(double value)
{
    setValue(QStringLiteral("Scanlength"), value, QStringLiteral("config"));
}

double AppUiConfig::startPos()
{
    return value(QStringLiteral("config/StartPos"), 200).toDouble();
}

void AppUiConfig::setStartPos(double value)
{
    setValue(QStringLiteral("StartPos"), value, QStringLiteral("config"));
}

int AppUiConfig::previewMode()
{
    return static_cast<int>(value(QStringLiteral("config/PreviewMode"), 200).toDouble());
}

void AppUiConfig::setPreviewMode(int value)
{
    setValue(QStringLiteral("PreviewMode"), value, QStringLiteral("config"));
}

int AppUiConfig::scanInterval()
{
    return value(QStringLiteral("config/ScanInterval"), 2).toInt();
}

void AppUiConfig::setScanInterval(int value)
{
    setValue(QStringLiteral("ScanInterval"), value, QStringLiteral("config"));
}

int AppUiConfig::mtMode()
{
    return value(QStringLiteral("config/MTMode"), 0).toInt();
}

void AppUiConfig::setMtMode(int value)
{
    setValue(QStringLiteral("MTMode"), value, QStringLiteral("config"));
}

int AppUiConfig::specialMode()
{
    return value(QStringLiteral("config/SpecialMode"), 0).toInt();
}

void AppUiConfig::setSpecialMode(int value)
{
    setValue(QStringLiteral("SpecialMode"), value, QStringLiteral("config"));
}

bool AppUiConfig::showConfigSet()
{
    return value(QStringLiteral("config/showConfigSet"), false).toBool();
}

void AppUiConfig::setShowConfigSet(bool value)
{
    setValue(QStringLiteral("showConfigSet"), value, QStringLiteral("config"));
}

int AppUiConfig::showConfigMode()
{
    return value(QStringLiteral("config/showConfigMode"), 0).toInt();
}

void AppUiConfig::setShowConfigMode(int value)
{
    setValue(QStringLiteral("showConfigMode"), value, QStringLiteral("config"));
}

int AppUiConfig::scanBaud()
{
    return value(QStringLiteral("config/scanBaud"), 0).toInt();
}

void AppUiConfig::setScanBaud(int value)
{
    setValue(QStringLiteral("scanBaud"), value, QStringLiteral("config"));
}

double AppUiConfig::scanOffset()
{
    return value(QStringLiteral("config/ScanOffset"), 0.0).toDouble();
}

void AppUiConfig::setScanOffset(double value)
{
    setValue(QStringLiteral("ScanOffset"), value, QStringLiteral("config"));
}

bool AppUiConfig::canvasRIPLayoutShow()
{
    return value(QStringLiteral("Canvas/RIPLayoutShow"), false).toBool();
}

void AppUiConfig::setCanvasRIPLayoutShow(bool value)
{
    setValue(QStringLiteral("RIPLayoutShow"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::canvasWidth()
{
    const int v = value(QStringLiteral("Canvas/CanvasWidth"), 0).toInt();
    if (v != 0)
        return v;
    setCanvasWidth(800);
    return 800;
}

void AppUiConfig::setCanvasWidth(int value)
{
    setValue(QStringLiteral("CanvasWidth"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::canvasHeight()
{
    const int v = value(QStringLiteral("Canvas/CanvasHeight"), 0).toInt();
    if (v != 0)
        return v;
    setCanvasHeight(800);
    return 800;
}

void AppUiConfig::setCanvasHeight(int value)
{
    setValue(QStringLiteral("CanvasHeight"), value, QStringLiteral("Canvas"));
}

double AppUiConfig::canvasMargin()
{
    return value(QStringLiteral("Canvas/Margin"), 0.0).toDouble();
}

void AppUiConfig::setCanvasMargin(double value)
{
    setValue(QStringLiteral("Margin"), value, QStringLiteral("Canvas"));
}

double AppUiConfig::canvasVSpacing()
{
    return value(QStringLiteral("Canvas/VSpacing"), 0.0).toDouble();
}

void AppUiConfig::setCanvasVSpacing(double value)
{
    setValue(QStringLiteral("VSpacing"), value, QStringLiteral("Canvas"));
}

double AppUiConfig::canvasHSpacing()
{
    return value(QStringLiteral("Canvas/HSpacing"), 0.0).toDouble();
}

void AppUiConfig::setCanvasHSpacing(double value)
{
    setValue(QStringLiteral("HSpacing"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::canvasDpi()
{
    return value(QStringLiteral("Canvas/dpi"), 300).toInt();
}

void AppUiConfig::setCanvasDpi(int value)
{
    setValue(QStringLiteral("dpi"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::canvasColorMode()
{
    return value(QStringLiteral("Canvas/colorMode"), 1).toInt();
}

void AppUiConfig::setCanvasColorMode(int value)
{
    setValue(QStringLiteral("colorMode"), value, QStringLiteral("Canvas"));
}

QString AppUiConfig::canvasExportSuffix()
{
    return value(QStringLiteral("Canvas/exportSuffix"), QStringLiteral("tif")).toString();
}

void AppUiConfig::setCanvasExportSuffix(const QString & value)
{
    setValue(QStringLiteral("exportSuffix"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::canvasPrintMode()
{
    return value(QStringLiteral("Canvas/CanvasPrintMode"), 0).toInt();
}

void AppUiConfig::setCanvasPrintMode(int value)
{
    setValue(QStringLiteral("CanvasPrintMode"), value, QStringLiteral("Canvas"));
}

double AppUiConfig::autoLayoutSpacing()
{
    return value(QStringLiteral("AutoLayout/Spacing"), 5.0).toDouble();
}

void AppUiConfig::setAutoLayoutSpacing(double value)
{
    setValue(QStringLiteral("Spacing"), value, QStringLiteral("AutoLayout"));
}

double AppUiConfig::autoLayoutMargin()
{
    return value(QStringLiteral("AutoLayout/Margin"), 5.0).toDouble();
}

void AppUiConfig::setAutoLayoutMargin(double value)
{
    setValue(QStringLiteral("Margin"), value, QStringLiteral("AutoLayout"));
}

bool AppUiConfig::autoLayoutAllowRotate()
{
    return value(QStringLiteral("AutoLayout/AllowRotate"), false).toBool();
}

void AppUiConfig::setAutoLayoutAllowRotate(bool value)
{
    setValue(QStringLiteral("AllowRotate"), value, QStringLiteral("AutoLayout"));
}

int AppUiConfig::autoLayoutSortByHeight()
{
    return value(QStringLiteral("AutoLayout/SortByHeight"), 0).toInt();
}

void AppUiConfig::setAutoLayoutSortByHeight(int value)
{
    setValue(QStringLiteral("SortByHeight"), value, QStringLiteral("AutoLayout"));
}

int AppUiConfig::barcodeType()
{
    return value(QStringLiteral("Barcode/Type"), 0).toInt();
}

void AppUiConfig::setBarcodeType(int value)
{
    setValue(QStringLiteral("Type"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeSymbology()
{
    return value(QStringLiteral("Barcode/Symbology"), 0).toInt();
}

void AppUiConfig::setBarcodeSymbology(int value)
{
    setValue(QStringLiteral("Symbology"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeMode()
{
    return value(QStringLiteral("Barcode/Mode"), 0).toInt();
}

void AppUiConfig::setBarcodeMode(int value)
{
    setValue(QStringLiteral("Mode"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeWidthMM()
{
    return value(QStringLiteral("Barcode/WidthMM"), 30).toInt();
}

void AppUiConfig::setBarcodeWidthMM(int value)
{
    setValue(QStringLiteral("WidthMM"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeHeightMM()
{
    return value(QStringLiteral("Barcode/HeightMM"), 30).toInt();
}

void AppUiConfig::setBarcodeHeightMM(int value)
{
    setValue(QStringLiteral("HeightMM"), value, QStringLiteral("Barcode"));
}

QColor AppUiConfig::barcodeForegroundColor()
{
    return value(QStringLiteral("Barcode/ForegroundColor"), QColor(0, 0, 0, 255)).value<QColor>();
}

void AppUiConfig::setBarcodeForegroundColor(const QColor & value)
{
    setValue(QStringLiteral("ForegroundColor"), value, QStringLiteral("Barcode"));
}

QColor AppUiConfig::barcodeBackgroundColor()
{
    return value(QStringLiteral("Barcode/BackgroundColor"), QColor(0, 0, 0, 0)).value<QColor>();
}

void AppUiConfig::setBarcodeBackgroundColor(const QColor & value)
{
    setValue(QStringLiteral("BackgroundColor"), value, QStringLiteral("Barcode"));
}

QString AppUiConfig::barcodeFontFamily()
{
    return value(QStringLiteral("Barcode/FontFamily"), QString()).toString();
}

void AppUiConfig::setBarcodeFontFamily(const QString & value)
{
    setValue(QStringLiteral("FontFamily"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeFontSizePt()
{
    return value(QStringLiteral("Barcode/FontSizePt"), 12).toInt();
}

void AppUiConfig::setBarcodeFontSizePt(int value)
{
    setValue(QStringLiteral("FontSizePt"), value, QStringLiteral("Barcode"));
}

bool AppUiConfig::barcodeBold()
{
    return value(QStringLiteral("Barcode/Bold"), false).toBool();
}

void AppUiConfig::setBarcodeBold(bool value)
{
    setValue(QStringLiteral("Bold"), value, QStringLiteral("Barcode"));
}

bool AppUiConfig::barcodeItalic()
{
    return value(QStringLiteral("Barcode/Italic"), false).toBool();
}

void AppUiConfig::setBarcodeItalic(bool value)
{
    setValue(QStringLiteral("Italic"), value, QStringLiteral("Barcode"));
}

bool AppUiConfig::barcodeHrt()
{
    return value(QStringLiteral("Barcode/Hrt"), false).toBool();
}

void AppUiConfig::setBarcodeHrt(bool value)
{
    setValue(QStringLiteral("Hrt"), value, QStringLiteral("Barcode"));
}

int AppUiConfig::barcodeStartRow()
{
    return value(QStringLiteral("Barcode/StartRow"), 0).toInt();
}

void AppUiConfig::setBarcodeStartRow(int value)
{
    setValue(QStringLiteral("StartRow"), value, QStringLiteral("Barcode"));
}

bool AppUiConfig::canvasRulerShow()
{
    return value(QStringLiteral("Canvas/RulerShow"), true).toBool();
}

void AppUiConfig::setCanvasRulerShow(bool value)
{
    setValue(QStringLiteral("RulerShow"), value, QStringLiteral("Canvas"));
}

int AppUiConfig::printLogMode()
{
    return value(QStringLiteral("config/PrintLogMode"), 0).toInt();
}

void AppUiConfig::setPrintLogMode(int value)
{
    setValue(QStringLiteral("PrintLogMode"), value, QStringLiteral("config"));
}

bool AppUiConfig::webSocketClientShow()
{
    return value(QStringLiteral("WebSocket/WebSocketClientShow"), false).toBool();
}

void AppUiConfig::setWebSocketClientShow(bool value)
{
    setValue(QStringLiteral("WebSocketClientShow"), value, QStringLiteral("WebSocket"));
}

bool AppUiConfig::webSocketClientEnable()
{
    return value(QStringLiteral("WebSocket/WebSocketClientEnable"), false).toBool();
}

void AppUiConfig::setWebSocketClientEnable(bool value)
{
    setValue(QStringLiteral("WebSocketClientEnable"), value, QStringLiteral("WebSocket"));
}

QString AppUiConfig::webSocketClientUrl()
{
    return value(QStringLiteral("WebSocket/WebSocketClientUrl"), QString()).toString();
}

void AppUiConfig::setWebSocketClientUrl(const QString & value)
{
    setValue(QStringLiteral("WebSocketClientUrl"), value, QStringLiteral("WebSocket"));
}

bool AppUiConfig::webSocketServerShow()
{
    return value(QStringLiteral("WebSocket/WebSocketServerShow"), false).toBool();
}

void AppUiConfig::setWebSocketServerShow(bool value)
{
    setValue(QStringLiteral("WebSocketServerShow"), value, QStringLiteral("WebSocket"));
}

bool AppUiConfig::webSocketServerEnable()
{
    return value(QStringLiteral("WebSocket/WebSocketServerEnable"), false).toBool();
}

void AppUiConfig::setWebSocketServerEnable(bool value)
{
    setValue(QStringLiteral("WebSocketServerEnable"), value, QStringLiteral("WebSocket"));
}

int AppUiConfig::webSocketServerPort()
{
    return value(QStringLiteral("WebSocket/WebSocketServerPort"), 9896).toInt();
}

void AppUiConfig::setWebSocketServerPort(int value)
{
    setValue(QStringLiteral("WebSocketServerPort"), value, QStringLiteral("WebSocket"));
}

int AppUiConfig::webSocketServerHeartbeat()
{
    const int v = value(QStringLiteral("WebSocket/WebSocketServerHeartbeat"), 30).toInt();
    if (v >= 20)
        return v;
    setWebSocketServerHeartbeat(20);
    return 20;
}

void AppUiConfig::setWebSocketServerHeartbeat(int value)
{
    setValue(QStringLiteral("WebSocketServerHeartbeat"), value >= 20 ? value : 20, QStringLiteral("WebSocket"));
}

bool AppUiConfig::showCleanDialog()
{
    return value(QStringLiteral("config/ShowCleanDialog"), false).toBool();
}

void AppUiConfig::setShowCleanDialog(bool value)
{
    setValue(QStringLiteral("ShowCleanDialog"), value, QStringLiteral("config"));
}

bool AppUiConfig::showYMotorAdjust()
{
    return value(QStringLiteral("config/ShowYMotorAdjust"), false).toBool();
}

void AppUiConfig::setShowYMotorAdjust(bool value)
{
    setValue(QStringLiteral("ShowYMotorAdjust"), value, QStringLiteral("config"));
}

double AppUiConfig::yMotorAdjustSpeed()
{
    return value(QStringLiteral("config/YMotorAdjustSpeed"), 0.0).toDouble();
}

void AppUiConfig::setYMotorAdjustSpeed(double value)
{
    setValue(QStringLiteral("YMotorAdjustSpeed"), value, QStringLiteral("config"));
}

double AppUiConfig::yMotorAdjustDistance()
{
    return value(QStringLiteral("config/YMotorAdjustDistance"), 0.0).toDouble();
}

void AppUiConfig::setYMotorAdjustDistance(double value)
{
    setValue(QStringLiteral("YMotorAdjustDistance"), value, QStringLiteral("config"));
}

bool AppUiConfig::rememberPrintQueue()
{
    return value(QStringLiteral("config/RememberPrintQueue"), false).toBool();
}

void AppUiConfig::setRememberPrintQueue(bool value)
{
    setValue(QStringLiteral("RememberPrintQueue"), value, QStringLiteral("config"));
}

QString AppUiConfig::font()
{
    return value(QStringLiteral("config/font"), QStringLiteral("SimSun")).toString();
}

void AppUiConfig::setFont(const QString & value)
{
    setValue(QStringLiteral("font"), value, QStringLiteral("config"));
}

unsigned AppUiConfig::ripTcpSverPort()
{
    return value(QStringLiteral("config/RipTcpSverPort"), QStringLiteral("9100")).toUInt();
}

void AppUiConfig::setRipTcpSverPort(int value)
{
    setValue(QStringLiteral("RipTcpSverPort"), value, QStringLiteral("config"));
}

unsigned AppUiConfig::udpSverPort()
{
    return value(QStringLiteral("config/UdpSverPort"), QStringLiteral("8999")).toUInt();
}

void AppUiConfig::setUdpSverPort(int value)
{
    setValue(QStringLiteral("UdpSverPort"), value, QStringLiteral("config"));
}

QString AppUiConfig::translationFile()
{
    return value(QStringLiteral("config/TranslationFile"), QStringLiteral("Translation_cn.ts")).toString();
}

void AppUiConfig::setTranslationFile(const QString & value)
{
    setValue(QStringLiteral("TranslationFile"), value, QStringLiteral("config"));
}

bool AppUiConfig::serialPortEnable()
{
    return value(QStringLiteral("SerialPort/Enable"), false).toBool();
}

void AppUiConfig::setSerialPortEnable(bool value)
{
    setValue(QStringLiteral("Enable"), value, QStringLiteral("SerialPort"));
}

QString AppUiConfig::serialPortName()
{
    return value(QStringLiteral("SerialPort/Name"), QString()).toString();
}

void AppUiConfig::setSerialPortName(const QString & value)
{
    setValue(QStringLiteral("Name"), value, QStringLiteral("SerialPort"));
}

int AppUiConfig::serialPortBaudRate()
{
    return value(QStringLiteral("SerialPort/BaudRate"), 9600).toInt();
}

void AppUiConfig::setSerialPortBaudRate(int value)
{
    setValue(QStringLiteral("BaudRate"), value, QStringLiteral("SerialPort"));
}

int AppUiConfig::detectPort()
{
    return value(QStringLiteral("DetectPort/DetectPort"), 0).toInt();
}

void AppUiConfig::setDetectPort(int value)
{
    setValue(QStringLiteral("DetectPort"), value, QStringLiteral("DetectPort"));
}

QString AppUiConfig::detectPortSpecifyPath()
{
    return value(QStringLiteral("DetectPort/SpecifyPath"), QString()).toString();
}

void AppUiConfig::setDetectPortSpecifyPath(const QString & value)
{
    setValue(QStringLiteral("SpecifyPath"), value, QStringLiteral("DetectPort"));
}

int AppUiConfig::detectPortSpecifyPathMode()
{
    return value(QStringLiteral("DetectPort/SpecifyPathMode"), 0).toInt();
}

void AppUiConfig::setDetectPortSpecifyPathMode(int value)
{
    setValue(QStringLiteral("SpecifyPathMode"), value, QStringLiteral("DetectPort"));
}

int AppUiConfig::detectPortFileType()
{
    return value(QStringLiteral("DetectPort/FileType"), 0).toInt();
}

void AppUiConfig::setDetectPortFileType(int value)
{
    setValue(QStringLiteral("FileType"), value, QStringLiteral("DetectPort"));
}

int AppUiConfig::detectPortPrintMode()
{
    return value(QStringLiteral("DetectPort/PrintMode"), 0).toInt();
}

void AppUiConfig::setDetectPortPrintMode(int value)
{
    setValue(QStringLiteral("PrintMode"), value, QStringLiteral("DetectPort"));
}

bool AppUiConfig::detectPortPrintEnable()
{
    return value(QStringLiteral("DetectPort/DetectPortPrintEnable"), false).toBool();
}

void AppUiConfig::setDetectPortPrintEnable(bool value)
{
    setValue(QStringLiteral("DetectPortPrintEnable"), value, QStringLiteral("DetectPort"));
}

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
    if (!m_config)
        m_config = new AppUiConfig;
    return m_config;
}
