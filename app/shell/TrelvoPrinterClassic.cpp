// The main window's construction and end: the steps in their order, each
// handing over to the file of its concern.
#include "TrelvoPrinterClassic.h"

#include "AdvancedTaskSetWidget.h"
#include "TLPrnFileInfo.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "ConfigFileBackup.h"
#include "ConfigRecordNotice.h"
#include "EngineerSetWidget.h"
#include "ExitSequence.h"
#include "HistoryTaskManager.h"
#include "MaskWidget.h"
#include "PrintTaskManager.h"
#include "RipDlg.h"
#include "RecordText.h"
#include "RemoteChannels.h"
#include "RemoteJsonCommands.h"
#include "WebSocketClientWorker.h"
#include "RemoteWindowSide.h"
#include "StyleSheetScale.h"
#include "TaskConfigManager.h"
#include "Translator.h"
#include "WindowStyleSheet.h"
#include "XLogger.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <cstring>

TrelvoPrinterClassic *TrelvoPrinterClassic::s_instance = nullptr;
int TrelvoPrinterClassic::s_startupDelayMs = 500;

TrelvoPrinterClassic::TrelvoPrinterClassic(TL_PRINTER_CONFIG config, qint64 handle, bool translucent, QWidget *parent)
    : FramelessWindow<QWidget>(parent)
    , m_programDir(AppCenterEnvConfig::instance()->config()->appDirPath())
    , ui(std::make_unique<Ui::TrelvoPrinterClassicClass>())
    , m_deviceHandle(handle)
    , m_languageList(m_programDir)
{
    WindowStyleSheet::initResources();
    if (translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    std::memcpy(&m_config, &config, sizeof m_config);
    m_workingMaterial = m_config.stCommonConfig.stCorrectPrintConfig.nMaterialSel;

    m_taskConfig = new TaskConfigManager(m_programDir, this);
    m_printTaskManager = new PrintTaskManager(m_programDir, this);
    m_historyTaskManager = new HistoryTaskManager(m_programDir, this);

    ui->setupUi(this);
    ui->label_logo->load(m_programDir);
    // Workers read the window through this pointer: set before the first starts.
    s_instance = this;
    AppStartup::setTerminationHandler([this](int sig) { onTerminationSignal(sig); });
    initPrintWatchdog();
    initFrame();
    initDispatch();
    connect(ConfigRecordNotice::instance(), &ConfigRecordNotice::sigStored, this,
            &TrelvoPrinterClassic::onConfigRecordStored);
    // Asked once the road that found it has returned.
    connect(ConfigRecordNotice::instance(), &ConfigRecordNotice::sigBoardCopyChanged, this,
            &TrelvoPrinterClassic::onBoardCopyChanged, Qt::QueuedConnection);
    qApp->installEventFilter(this);
    m_waveName = RecordText::read(m_config.stCommonConfig.sWaveCfgPathName);

    initCommandHandlers();
    initSerialWorker();
    initCanvasHost();
    initCanvasShortcuts();
    initRemoteServers();

    MaskWidget::instance()->setMainWidget(window());
    MaskWidget::instance()->setDialogNames({QStringLiteral("TLDIGLOG"), QStringLiteral("AdvancedTaskSetWidget")});

    initTitleLabelText();
    initUi();
    updateConfigUi();
    initMainTopRip();

    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    m_detectPortEnable = uiConfig->detectPortPrintEnable();
    m_detectPortPath = uiConfig->detectPortSpecifyPath();
    m_detectPort = uiConfig->detectPort();
    m_detectPortFileType = uiConfig->detectPortFileType();
    m_detectPortPrintMode = uiConfig->detectPortPrintMode();

    m_inkCounter = std::make_unique<InkCounterHost>();
    initInkCounter();
    initStandbyWorker();
    m_configBackup = new ConfigFileBackup(this);
    connectControls();
    initErrorWorker();
    initTimers();

    retranslateTexts();
    loadStyleSheet();
    showMaximized();

    const double scale = uiScaleFactor();
    ui->splitter->setStretchFactor(0, 6);
    ui->splitter->setStretchFactor(1, 1);
    ui->splitter->setSizes({static_cast<int>(scale * 400), static_cast<int>(scale * 100)});
    ui->widget_work->setMinimumHeight(static_cast<int>(scale * 100));

    QTimer::singleShot(s_startupDelayMs, this, [this] { finishStartup(); });
}

TrelvoPrinterClassic::~TrelvoPrinterClassic()
{
    qApp->removeEventFilter(this);
    // The base class hides the window after this body: a field losing its
    // focus then must not store into a window that is half gone.
    for (QWidget *child : findChildren<QWidget *>())
        child->disconnect(this);
    // Background device jobs of the settings end before what they use goes.
    m_serviceActionCancel = true;
    m_serviceAction.waitForFinished();
    m_boardStore.waitForFinished();
    waitForBoardSave();
    m_networkChange.waitForFinished();
    delete m_engineerSetWidget;
    if (m_exitTimer)
        m_exitTimer->stop();
    stopSerialWorker();
    delete m_ripDlg; // has no parent; waits for its job
    m_ripDlg = nullptr;
    delete m_prnFileInfo; // has no parent; stops its count
    m_prnFileInfo = nullptr;
    delete m_advancedTaskSet; // has no parent
    m_advancedTaskSet = nullptr;
    XLOG_INFO(QStringLiteral("free!"));
    stopDeviceControl();
    m_inkCounter.reset();
    if (s_instance == this) {
        s_instance = nullptr;
        AppStartup::setTerminationHandler(nullptr);
    }
}

TrelvoPrinterClassic *TrelvoPrinterClassic::instance()
{
    return s_instance;
}

void TrelvoPrinterClassic::setStartupDelayMs(int ms)
{
    s_startupDelayMs = ms;
}

void TrelvoPrinterClassic::finishStartup()
{
    // Announce the window: the error worker starts polling and, when one is
    // configured, the WebSocket client connects; then the first device steps.
    emit siginited();
    onCreated();
    emit sigStarted();
}

QString TrelvoPrinterClassic::translate(const char *text) const
{
    return translator()(QString::fromUtf8(text));
}

MainWindowTexts::Translate TrelvoPrinterClassic::translator() const
{
    const QString context = QLatin1String(metaObject()->className());
    return [context](const QString &english) { return Translator::instance()->translate(context, english); };
}

void TrelvoPrinterClassic::closeEvent(QCloseEvent *event)
{
    // The end step closes the window once it has dealt with the work it
    // would cut.
    if (m_closing) {
        FramelessWindow<QWidget>::closeEvent(event);
        return;
    }
    // The window system's close asks what the close button asks, and ends
    // the whole program as it does: the end step closes this window.
    event->ignore();
    if (leavingHeld(LeavingGuard::Road::WindowClose, "Close"))
        return;
    endByOperator(LeavingGuard::Road::WindowClose);
    // It went at once: this close is the end step's own.
    if (m_closing)
        FramelessWindow<QWidget>::closeEvent(event);
}
