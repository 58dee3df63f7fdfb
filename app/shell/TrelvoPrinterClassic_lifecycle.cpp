// The main window at the edges of its life: the title, the version resource,
// what may hold its end, leaving on a remote request or a termination signal,
// the scratch files and dropped files.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "DeviceCommand.h"
#include "DropJob.h"
#include "EngineerSetWidget.h"
#include "ExitSequence.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "ScratchFiles.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskRecord.h"
#include "VersionInfo.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

constexpr int kExitPollMs = 100;

} // namespace

void TrelvoPrinterClassic::initTitleLabelText()
{
    QCoreApplication::setApplicationName(QStringLiteral("TrelvoPrinterApp"));
    // As the platform reports it for a program that sets none: the version
    // resource's product version.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = readVersionString(QStringLiteral("ProductVersion"));
    ui->label_titleComfig->setText(QStringLiteral("%1 %2 %3")
                                       .arg(QCoreApplication::applicationName())
                                       .arg(AppCenterEnvConfig::instance()->config()->path())
                                       .arg(version));
    XLOG_INFO(QStringLiteral("BuildDescription:") + readVersionString(QStringLiteral("BuildDescription")));
}

QString TrelvoPrinterClassic::readVersionString(const QString &key)
{
    return VersionInfo::value(key);
}

bool TrelvoPrinterClassic::leavingHeld(const char *refused, QString *why)
{
    // A board whose firmware write is cut may not start again.
    if (!m_engineerSetWidget || !m_engineerSetWidget->firmwareUpdateHolds(refused))
        return false;
    if (why)
        *why = QString::fromLatin1(EngineerSetWidget::kFirmwareUpdateInProgress);
    return true;
}

void TrelvoPrinterClassic::onTerminationSignal()
{
    if (leavingHeld("End on a termination signal")) {
        XLOG_WARN(QStringLiteral("The program ends once the firmware update has ended"));
        m_endAfterFirmwareUpdate = true;
        return;
    }
    m_endAfterFirmwareUpdate = false;
    XLOG_INFO(QStringLiteral("Termination signal: the program ends"));
    // The devices close once the event loop has ended: a board store ends first.
    waitForBoardSave();
    settingsRuntime().leaveEventLoop();
}

void TrelvoPrinterClassic::exitApp(std::function<void()> afterClose)
{
    if (m_exit)
        return; // already leaving
    if (leavingHeld("Exit"))
        return;
    ExitSequence::Steps steps;
    steps.functionStatus = [this] { return DeviceCommand::functionStatus(m_deviceHandle.load()); };
    steps.startStop = [this] { return startStopAction(TL_ACTION_PRINT_STOP); };
    steps.stopFinished = [this] { return !isStopActionRunning(); };
    steps.closeDevices = [this, afterClose = std::move(afterClose)] {
        waitForBoardSave();
        tlCloseAll();
        if (afterClose)
            afterClose();
    };
    steps.finish = [this] {
        close();
        QCoreApplication::quit();
    };
    m_exit = std::make_unique<ExitSequence>(std::move(steps), m_exitStopWaitMs);
    if (m_exit->begin(QDateTime::currentMSecsSinceEpoch()))
        return;
    XLOG_INFO(QStringLiteral("exit waits for the print stop"));
    m_exitTimer = new QTimer(this);
    connect(m_exitTimer, &QTimer::timeout, this, [this] {
        if (m_exit->poll(QDateTime::currentMSecsSinceEpoch()))
            m_exitTimer->stop();
    });
    m_exitTimer->start(kExitPollMs);
}

void TrelvoPrinterClassic::removeScratchFiles()
{
    const QString temp = AppCenterEnvConfig::instance()->config()->appDirPath() + QStringLiteral("/temp");
    // A task names its print file, and a received raster by its id too.
    QSet<QString> claimed;
    const auto claim = [&](const TL_PRINT_TASK_EA &task) {
        const QString file = TaskRecord::filePath(task.stTask);
        if (!file.isEmpty())
            claimed.insert(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
        const QString id = TaskRecord::taskId(task);
        if (!id.isEmpty())
            claimed.insert(QDir::cleanPath(temp + QLatin1Char('/') + id));
    };
    for (int i = 0; i < m_printTaskManager->taskCount(); ++i) {
        TL_PRINT_TASK_EA task;
        if (m_printTaskManager->getTaskAt(&task, i))
            claim(task);
    }
    for (const TL_PRINT_TASK_EA &task : m_historyTaskManager->tasks())
        claim(task);
    claim(m_printTracker.currentTask());
    const QStringList removed =
        ScratchFiles::instance().removeUnclaimed(temp, [&claimed](const QString &file) { return claimed.contains(file); });
    for (const QString &file : removed)
        XLOG_INFO(QStringLiteral("remove file:") + file);
}

void TrelvoPrinterClassic::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
    FramelessWindow<QWidget>::dragEnterEvent(event);
}

void TrelvoPrinterClassic::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        FramelessWindow<QWidget>::dropEvent(event);
        return;
    }
    const QList<QUrl> urls = event->mimeData()->urls();
    // The files reach the add road on the GUI thread, in drop order.
    QThreadPool::globalInstance()->start([urls] {
        DropJob::run(
            urls, [](const QString &path) { TLEvent::post(tlevent::AddFile{path}); },
            [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); });
    });
    event->acceptProposedAction();
    FramelessWindow<QWidget>::dropEvent(event);
}
