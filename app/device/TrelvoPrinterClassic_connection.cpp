// The window and its device: the handle and the connection shown as it
// comes and goes, the wait for a board that is still starting up, and the
// services started once the board is ready.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "ConfigFileBackup.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "HistoryTaskManager.h"
#include "MainWindowTexts.h"
#include "ModulePaths.h"
#include "RecordText.h"
#include "StandbyAction.h"
#include "StateTickRules.h"
#include "TLDialog.h"
#include "TLErrorMsgWork.h"
#include "XFileSystemModel.h"
#include "XLogger.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

constexpr int kSuccessDelayMs = 1000;
constexpr int kBackupDelayMs = 2000;
constexpr int kErrorWorkerCheckMs = 1000;
constexpr int kBoardConfigRetryMs = 1000;
constexpr int kBoardConfigSettleMs = 1000;
constexpr int kLoadFromBoard = 2;
constexpr int kConfigNotOnBoard = 3;
constexpr int kShowCurrentConfigOnly = 1;

// The port kinds tlGetCommPort reports: label text and picture.
struct PortKind
{
    const char *label;
    const char *picture;
};
constexpr PortKind kPortKinds[] = {
    {"GigE", "Connect_LINK"},  // 0 Gigabit Ethernet
    {"usb2.0", "Connect_USB"}, // 1 USB 2.0
    {"usb3.0", "Connect_USB"}, // 2 USB 3.0
};

// The libraries of the RIP folder kept loaded for the outside RIP engine, in
// load order; the window frees them in reverse.
struct RipLibrary
{
    const char *file;
    const char *failure;
};
constexpr RipLibrary kRipLibraries[] = {
    {"RIP/libtiff.so", "The libtiff.dll load error!"},
    {"RIP/libquill.so", "The libquill.dll load error!"},
    {"RIP/opencv_world420.so", "The opencv_world420.dll load error!"},
};

// Whether a name the record gives in Windows form ("wave\xp600") is there
// below the program folder: found as the board finds it, without regard to
// letter case, with '\' or '/' between its parts.
bool inProgramFolder(const QString &appDir, const QString &relative)
{
    return !trelvo::paths::resolveCaseless(QFile::encodeName(appDir).toStdString(),
                                           QFile::encodeName(relative).toStdString())
                .empty();
}

IAppCenterConfig *centerConfig()
{
    return AppCenterEnvConfig::instance()->config();
}

// What a connection tells of the record it wrote to the board, by what had
// made the record newer than the board's copy.
const char *writtenToBoardText(BoardCopy::Why why)
{
    switch (why) {
    case BoardCopy::Why::StoreRefused:
        return QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                                 "Parameters the printer had refused to store were written to the printer.");
    case BoardCopy::Why::StoredHere:
        return QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Parameters changed on this computer since the printer "
                                                         "stored its copy were written to the printer.");
    default:
        return QT_TRANSLATE_NOOP("TrelvoPrinterClassic",
                                 "Parameters saved while the printer was away were written to the printer.");
    }
}

// The preview page's folder while none is remembered: the sample work a
// fresh install carries, else the desktop.
QString unrememberedPreviewFolder()
{
    const QString samples = centerConfig()->appDirPath() + QStringLiteral("/Samples");
    return QFileInfo(samples).isDir() ? samples : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

void TrelvoPrinterClassic::onConnectStatusChanged(qint64 handle, bool connected)
{
    m_deviceHandle = handle;
    m_boardAway = !connected;
    if (connected) {
        XLOG_INFO(QStringLiteral("Device connected"));
        m_checkDeviceTimer->start();
        unsigned char kind = 0;
        tlGetCommPort(handle, &kind);
        if (kind < sizeof kPortKinds / sizeof kPortKinds[0]) {
            ui->label_connectInfo->setText(QLatin1String(kPortKinds[kind].label));
            setWidgetStyleProperty(ui->label_connectPicture, "IconState", QLatin1String(kPortKinds[kind].picture));
        } else {
            XLOG_WARN(QStringLiteral("unknown port kind: %1").arg(kind));
        }
        return;
    }
    XLOG_INFO(QStringLiteral("Device Disconnected"));
    m_checkDeviceTimer->stop();
    MainWindowTexts::setStateText(ui->label_connectStateInfo, "Disconnected!", translator());
    setDeviceButtonsEnabled(false);
    m_actionTimer->stop();
    m_stateCheckTimer->stop();
    const bool usb = RecordText::read(m_config.stBoardBaseCfg.BoardIp[0]) == QLatin1String("0.0.0.0");
    setWidgetStyleProperty(ui->label_connectPicture, "IconState",
                           usb ? QStringLiteral("Unconnect_USB") : QStringLiteral("Unconnect_LINK"));
}

void TrelvoPrinterClassic::onConnectSuccessed()
{
    // A record the library cannot give keeps the one the window has. What
    // the operator is typing in the bar and on the print settings page stays;
    // the other pages showing the record follow the one the connection left
    // (in the "Board" load mode the board's copy), as after any road's store.
    const TLHANDLE h = m_deviceHandle.load();
    const auto shown = std::make_unique<TL_PRINTER_CONFIG>(m_config);
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(h, record.get(), "connection")) {
        // The window holds it before the notice, so that its own follow
        // finds nothing changed and the refill below keeps the typing.
        std::memcpy(&m_config, record.get(), sizeof m_config);
        ConfigRecordNotice::tell(h, *record);
        updateConfigUi(shown.get());
    }
    initTitleLabelText();
    startHotFolders();

    QTimer::singleShot(kErrorWorkerCheckMs, this, [this] {
        if (m_errorWorker && !m_errorWorker->isWorking())
            emit siginited();
    });
    if (m_standby)
        m_standby->setHandle(m_deviceHandle.load());
    // Remote control starts its WebSocket and raster servers on this signal.
    emit sigConnectSuccessed();

    // The wave and cleaning files the record names; only logged.
    const QString appDir = centerConfig()->appDirPath();
    const QString wave = RecordText::read(m_config.stCommonConfig.sWaveCfgPathName);
    if (wave != m_waveName)
        XLOG_ERROR(QStringLiteral("config wave:%1,ini file wave:%2").arg(m_waveName, wave));
    const QString waveName = wave.mid(5);
    if (!inProgramFolder(appDir, QStringLiteral("wave/") + waveName))
        XLOG_ERROR(QStringLiteral("wave file not exists:") + appDir + QStringLiteral("/wave/") + waveName);
    const QString cleanName = RecordText::read(m_config.stCommonConfig.sCleanCfgPathName).mid(7);
    if (!inProgramFolder(appDir, QStringLiteral("Action/") + cleanName))
        XLOG_ERROR(QStringLiteral("clean file not exists:") + appDir + QStringLiteral("/Action/") + cleanName);
    XLOG_INFO(QStringLiteral("wave:") + waveName);
    XLOG_INFO(QStringLiteral("clean:") + cleanName);
}

void TrelvoPrinterClassic::loadRipFolderLibraries()
{
    const QString appDir = centerConfig()->appDirPath();
    for (std::size_t i = 0; i < sizeof kRipLibraries / sizeof kRipLibraries[0]; ++i) {
        if (m_ripLibraries[i])
            continue;
        auto library = std::make_unique<QLibrary>(appDir + QLatin1Char('/') + QLatin1String(kRipLibraries[i].file));
        if (!library->load()) {
            XLOG_ERROR(QLatin1String(kRipLibraries[i].failure));
            continue;
        }
        m_ripLibraries[i] = library.release();
    }
}

void TrelvoPrinterClassic::onCreated()
{
    m_deviceInfoTimer->start();

    m_historyTaskManager->loadHistoryTask();
    for (int i = 0; i < m_historyTaskManager->taskCount(); ++i) {
        TL_PRINT_TASK_EA task;
        std::memset(&task, 0, sizeof task);
        if (m_historyTaskManager->getTask(&task, i))
            appendHistoryTaskRow(task);
    }

    loadRipFolderLibraries();

    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    m_previewMode = uiConfig->previewMode();
    const int mode = m_previewMode == 1 ? 1 : 0;
    if (mode != m_previewMode) {
        m_previewModeChanged = true;
        uiConfig->setPreviewMode(mode);
    }

    QString path = RecordText::read(m_config.stCommonConfig.sImagePreviewPath);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        ui->lineEdit_48->setText(path);
    } else {
        ui->lineEdit_48->clear();
        path = unrememberedPreviewFolder();
    }
    if (m_fileTreeModel) {
        const QModelIndex index = m_fileTreeModel->index(path);
        ui->fileTreeView->setCurrentIndex(index);
        ui->fileTreeView->scrollTo(index);
    }
    ui->lineEdit_RioRealWidth->setReadOnly(true);
    ui->lineEdit_RioRealHeight->setReadOnly(true);
    ui->widget_23->show();
    {
        const QSignalBlocker block(ui->comboBox_previewMode);
        ui->comboBox_previewMode->setCurrentIndex(mode);
    }
    ui->listWidget_itemPreview->loadFolder(path, mode);
}

bool TrelvoPrinterClassic::boardReady(unsigned *status, unsigned *runState)
{
    const TLHANDLE h = m_deviceHandle.load();
    *status = 0;
    *runState = 0;
    if (tlGetFunctionStatus(h, status) != 0)
        *status = 0;
    if (tlGetBoardRunState(h, runState) != 0)
        *runState = 0;
    return (*status & 0x3) == 0 && *runState == 0;
}

void TrelvoPrinterClassic::onCheckDeviceTimeout()
{
    unsigned status = 0, runState = 0;
    if (boardReady(&status, &runState)) {
        m_checkDeviceTimer->stop();
        runFirstConnection();
        return;
    }
    const TLHANDLE h = m_deviceHandle.load();
    unsigned short led = 0;
    tlGetLEDErrorNo(h, &led);
    ui->label_connectStateInfo->setText(StateTickRules::initializingText(led, translator()));
    logLedCondition(StateTickRules::ledRejected(led));
    bool inStation = false;
    showPositions(&inStation);
    XLOG_INFO(QStringLiteral("FunctionStatus:%1,BoardRunState:%2,LED:%3").arg(status).arg(runState).arg(led));
}

void TrelvoPrinterClassic::runFirstConnection()
{
    const TLHANDLE h = m_deviceHandle.load();
    unsigned high = 0, low = 0;
    tlGetFlashId(h, &high, &low);
    if (const int result = tlGetFlashId(h, &high, &low); result != 0) {
        XLOG_ERROR(QStringLiteral("read board id error:%1").arg(result));
        high = low = 0;
    }
    const bool boardChanged = m_boardIdHigh == 0 || high != m_boardIdHigh || low != m_boardIdLow;
    if (boardChanged) {
        m_boardIdHigh = high;
        m_boardIdLow = low;
    }
    XLOG_INFO(QStringLiteral("board id:") + QString::number(high, 16).toUpper());

    IAppCenterConfig *center = centerConfig();
    const QString named = center->path();
    const int configSel = center->loadConfigSel();
    const bool fromBoard = configSel == kLoadFromBoard;
    // A save made while the board was away is newer than the board's copy:
    // it goes to the board instead of being replaced by that copy.
    const bool newerHere = configSel < kConfigNotOnBoard && BoardCopy::isOutdated(center);
    if (newerHere)
        writeAwaySaveToBoard();
    else if (fromBoard)
        restoreBoardConfig();
    if (fromBoard) {
        deviceWait(kBoardConfigSettleMs);
        // A record that cannot be read has no name: config/path keeps its own.
        auto record = std::make_unique<TL_PRINTER_CONFIG>();
        if (ConfigRecordEdit::read(h, record.get(), "board configuration name"))
            BoardCopy::named(center, *record);
    }

    QTimer::singleShot(kSuccessDelayMs, this, &TrelvoPrinterClassic::onConnectSuccessed);
    QTimer::singleShot(kBackupDelayMs, this, [this] { m_configBackup->backupCurrentConfigFile(); });
    MainWindowTexts::setStateText(ui->label_connectStateInfo, "Connected!", translator());
    if (boardChanged && fromBoard) {
        if (AppUiEnvConfig::instance()->config()->showConfigMode() != kShowCurrentConfigOnly) {
            loadConfigFileList();
        } else if (!readSubConfigData()) {
            ui->comboBox_configFile->clear();
            ui->comboBox_configFile->addItem(center->path());
        }
        showTitle();
    } else if (center->path() != named) {
        // The same board holds another file now: the list shows it.
        showConfigurationName();
    }
    m_lastFunctionStatus = kForceStatusRefresh;
    m_stateCheckTimer->start();
    m_actionTimer->start();
}

void TrelvoPrinterClassic::restoreBoardConfig()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (const int first = BoardCopy::takeFromBoard(h, centerConfig()); first != 0) {
        XLOG_ERROR(QStringLiteral("Load board config failed:%1").arg(first));
        deviceWait(kBoardConfigRetryMs);
        if (const int second = BoardCopy::takeFromBoard(h, centerConfig()); second != 0)
            XLOG_ERROR(QStringLiteral("Second load board config failed:%1").arg(second));
        if (const int backup = BoardCopy::storeRecord(h, centerConfig()); backup == 0)
            XLOG_INFO(QStringLiteral("Backup local config succeeded!"));
        else
            XLOG_ERROR(QStringLiteral("Backup local config failed:%1").arg(backup));
    }
}

void TrelvoPrinterClassic::writeAwaySaveToBoard()
{
    // What made this computer's record newer than the board's copy, as the mark says.
    const BoardCopy::Why why = BoardCopy::why(centerConfig());
    const bool away = why == BoardCopy::Why::SavedWhileAway;
    const char *written = writtenToBoardText(why);
    const int result = BoardCopy::storeRecord(m_deviceHandle.load(), centerConfig());
    if (result == 0) {
        XLOG_INFO(QLatin1String(written));
        showSettingsMessage("information", written);
        return;
    }
    // Another program's copy is there: the operator is asked which stays.
    if (result == BoardCopy::kCopyChangedElsewhere)
        return;
    // Not taken from the board either: the next connection tries again.
    XLOG_ERROR(QStringLiteral("Parameters newer than the board's copy not written to the printer: %1, this "
                              "computer's copy kept")
                   .arg(result));
    const QString failed = away ? translate("Parameters saved while the printer was away could not be written to "
                                            "the printer (result %1). This computer's copy is kept; it will be "
                                            "written when the printer is connected again.")
                                : translate("Parameters newer than the printer's copy could not be written to the "
                                            "printer (result %1). This computer's copy is kept; it will be written "
                                            "when the printer is connected again.");
    TLDialog::showMessage(translate("warning"), failed.arg(result), translate("Yes"), false, translate("No"), false,
                          0);
}
