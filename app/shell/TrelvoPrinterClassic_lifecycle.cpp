// The main window at the edges of its life: the title, the version resource,
// what the roads that end the program ask and do about the long work it runs,
// leaving on a remote request or a termination signal, the last step of every
// end, the scratch files and dropped files.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "DropJob.h"
#include "EngineerSetWidget.h"
#include "ExitSequence.h"
#include "HistoryTaskManager.h"
#include "MainTopRipManager.h"
#include "PrintTaskManager.h"
#include "RemoteChannels.h"
#include "RipCanvas.h"
#include "RipDlg.h"
#include "ScratchFiles.h"
#include "TLDialog.h"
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

#include <memory>
#include <optional>

namespace {

constexpr int kExitPollMs = 100;

} // namespace

void TrelvoPrinterClassic::initTitleLabelText()
{
    showTitle();
    XLOG_INFO(QStringLiteral("BuildDescription:") + readVersionString(QStringLiteral("BuildDescription")));
}

void TrelvoPrinterClassic::showTitle()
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
}

QString TrelvoPrinterClassic::readVersionString(const QString &key)
{
    return VersionInfo::value(key);
}

bool TrelvoPrinterClassic::workRuns(LeavingGuard::Work work)
{
    using Work = LeavingGuard::Work;
    switch (work) {
    case Work::FirmwareTransfer:
        if (!m_engineerSetWidget)
            return false;
        // With the display gone the page cannot say how it ended: the board alone is asked.
        return m_displayGone ? m_engineerSetWidget->firmwareTransferOnBoard()
                             : m_engineerSetWidget->firmwareUpdateRunning();
    case Work::Print:
        // One the program cannot see holds nothing: every end books it (leavingSteps).
        return !printUnseen() && printBusy();
    case Work::DialogRip:
        return m_ripDlg && m_ripDlg->ripState() == 1;
    case Work::MainTopRip:
        return m_mainTopRipManager && m_mainTopRipManager->isRunning();
    case Work::LayoutExport:
        return m_canvas && m_canvas->isExporting();
    case Work::NetworkChange:
        return m_networkChanging;
    case Work::DownloadCheck:
        return m_remote && m_remote->pictureChecksRunning();
    case Work::ServiceAction:
        return m_serviceActionRunning;
    case Work::PrintFileCut:
        return m_cutJobs.running() > 0;
    }
    return false;
}

bool TrelvoPrinterClassic::leavingHeld(LeavingGuard::Road road, const char *refused, QString *why)
{
    const std::optional<LeavingGuard::Holding> held = m_leavingGuard.refusal(road);
    if (!held)
        return false;
    const char *reason = LeavingGuard::reason(held->work);
    if (why)
        *why = QString::fromLatin1(reason);
    // The page that runs the transfer says it in its own words.
    if (held->work == LeavingGuard::Work::FirmwareTransfer && m_engineerSetWidget->firmwareUpdateHolds(refused))
        return true;
    XLOG_WARN(QStringLiteral("%1 refused: %2 runs")
                  .arg(QLatin1String(refused), QLatin1String(LeavingGuard::name(held->work))));
    TLDialog::showMessage(translate("warning"), translate(reason), translate("Ok"), false, translate("Cancel"), false,
                          0);
    return true;
}

std::optional<LeavingGuard::Road> TrelvoPrinterClassic::endingRoad() const
{
    if (const std::optional<LeavingGuard::Road> road = m_leavingGuard.ending())
        return road;
    // An engineering save or a switch restarts after a short while.
    if (m_restartTimer && m_restartTimer->isActive())
        return LeavingGuard::Road::Restart;
    return std::nullopt;
}

bool TrelvoPrinterClassic::endUnderWay(const char *refused, QString *why)
{
    const std::optional<LeavingGuard::Road> road = endingRoad();
    if (!road)
        return false;
    const bool restart = LeavingGuard::restarts(*road);
    XLOG_WARN(QStringLiteral("%1 refused: the program is %2")
                  .arg(QLatin1String(refused), QLatin1String(restart ? "restarting" : "ending")));
    const char *text = restart
                           ? QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is restarting, nothing new is started.")
                           : QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program is ending, nothing new is started.");
    if (why)
        *why = QString::fromLatin1(text);
    else
        TLDialog::showMessage(translate("warning"), translate(text), translate("Ok"), false, translate("Cancel"),
                              false, 0);
    return true;
}

ExitSequence::Steps TrelvoPrinterClassic::leavingSteps(LeavingGuard::Road road)
{
    using Answer = LeavingGuard::Answer;
    const bool restart = LeavingGuard::restarts(road);
    const bool stopsPrint = LeavingGuard::answer(road, LeavingGuard::Work::Print) == Answer::StopFirst;
    // Each work the end waits for is said once.
    auto told = std::make_shared<QSet<int>>();
    ExitSequence::Steps steps;
    steps.workRuns = [this, road, restart, told, stopsPrint] {
        // A print whose board is away cannot be waited for: a road that
        // would wait books it where it was last seen, as one that stops it
        // books it when the stop's end is not seen.
        if (!stopsPrint && printUnseen())
            m_printTracker.bookUnended(now(), PrintEndTracker::StopCause::BoardAway);
        bool waits = false;
        for (const LeavingGuard::Holding &h : m_leavingGuard.holding(road)) {
            // A print is stopped after the rest; a RIP dialog's job is cut as the program goes.
            if (h.answer == Answer::StopFirst || h.answer == Answer::CutAtEnd)
                continue;
            if (h.answer == Answer::CutFirst)
                callOff(h.work); // again at each look: a job not yet started when first called off
            waits = true;
            if (told->contains(int(h.work)))
                continue;
            told->insert(int(h.work));
            XLOG_WARN(QStringLiteral("The program %1 once %2 has ended")
                          .arg(QLatin1String(restart ? "restarts" : "ends"),
                               QLatin1String(LeavingGuard::name(h.work))));
            const char *text = restart
                                   ? QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program restarts once %1 has ended.")
                                   : QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The program ends once %1 has ended.");
            TLDialog::showMessage(translate("information"),
                                  translate(text).arg(translate(LeavingGuard::name(h.work))), translate("Ok"), false,
                                  translate("Cancel"), false, 0);
        }
        return waits;
    };
    steps.printRuns = [this, stopsPrint] { return stopsPrint && printBusy(); };
    // A peer's end has stopped it before it was answered.
    steps.stopPrint = [this] { return m_printTracker.stopRequested() ? 0 : stopPrintForEnd(); };
    steps.stopRefused = [this](int code) { tellStopRefused(code); };
    steps.printUnended = [this] { m_printTracker.bookUnended(now(), PrintEndTracker::StopCause::ProgramEnd); };
    return steps;
}

int TrelvoPrinterClassic::stopPrintBeforeEnd(LeavingGuard::Road road)
{
    if (LeavingGuard::answer(road, LeavingGuard::Work::Print) != LeavingGuard::Answer::StopFirst || !printBusy())
        return 0;
    const int answer = stopPrintForEnd();
    if (answer > 0)
        tellStopRefused(answer);
    return answer;
}

void TrelvoPrinterClassic::callOff(LeavingGuard::Work work)
{
    if (work == LeavingGuard::Work::MainTopRip && m_mainTopRipManager)
        m_mainTopRipManager->cancelJobs();
    else if (work == LeavingGuard::Work::LayoutExport && m_canvas)
        m_canvas->cancelExport();
    else if (work == LeavingGuard::Work::PrintFileCut)
        m_cutJobs.callOff();
}

void TrelvoPrinterClassic::acceptEnd(LeavingGuard::Road road)
{
    // An end goes instead of a restart still to come (a peer's after its
    // answer included), or still waiting: at once, before a print the end
    // stops lets the restart go on first.
    if (!LeavingGuard::restarts(road)) {
        m_restartTimer->stop();
        const bool peerRestartDue =
            m_peerEndTimer && m_peerEndTimer->isActive() && LeavingGuard::takesPlaceOf(road, m_peerEndRoad);
        const bool restartWaits = m_exit && !m_exit->isDone() && LeavingGuard::takesPlaceOf(road, m_exitRoad);
        if (peerRestartDue || restartWaits)
            XLOG_WARN(QStringLiteral("The restart on its way gives way to the program's end"));
        if (peerRestartDue) {
            m_peerEndTimer->stop();
            m_peerEnd = {};
        }
        if (restartWaits) {
            if (m_exitTimer)
                m_exitTimer->stop();
            m_exit.reset();
        }
    }
    m_leavingGuard.beginEnd(road);
}

void TrelvoPrinterClassic::leave(LeavingGuard::Road road, ExitSequence::Steps steps)
{
    if (m_exit && m_exit->hasLeft() && restartStands() && LeavingGuard::takesPlaceOf(road, m_exitRoad)) {
        // The restart's last step runs (a signal is taken while it waits
        // for the ink counts): the end takes the place of its replacement.
        XLOG_WARN(QStringLiteral("The restart on its way gives way to the program's end"));
        m_leavingGuard.beginEnd(road);
        return;
    }
    if (m_exit && (m_exit->hasLeft() || (!m_exit->isDone() && !LeavingGuard::takesPlaceOf(road, m_exitRoad))))
        return; // already leaving
    acceptEnd(road);
    m_exitRoad = road;
    m_exit = std::make_unique<ExitSequence>(std::move(steps), m_exitStopWaitMs);
    if (m_exit->begin(QDateTime::currentMSecsSinceEpoch()))
        return;
    XLOG_INFO(QStringLiteral("leaving waits for the work it would cut"));
    if (!m_exitTimer) {
        m_exitTimer = new QTimer(this);
        connect(m_exitTimer, &QTimer::timeout, this, [this] {
            if (m_exit->poll(QDateTime::currentMSecsSinceEpoch()))
                m_exitTimer->stop();
        });
    }
    m_exitTimer->start(kExitPollMs);
}

void TrelvoPrinterClassic::tellStopRefused(int code)
{
    // The print goes on: so does the program.
    m_leavingGuard.endTakenBack();
    m_signalsTaken = 0;
    m_endHurried = false;
    XLOG_ERROR(QStringLiteral("The program stays: the board refused to stop the print (%1)").arg(code));
    TLDialog::showMessage(translate("error"), translate("The board refused to stop the print (code %1).").arg(code),
                          translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::onTerminationSignal(int sig)
{
    const quint32 bit = 1u << (sig & 31);
    if (m_signalsTaken & bit) {
        hurryEnd(sig);
        return;
    }
    m_signalsTaken |= bit;
    // The display's end runs to its end by itself.
    if (m_displayGone)
        return;
    XLOG_INFO(QStringLiteral("Termination signal: the program ends"));
    ExitSequence::Steps steps = leavingSteps(LeavingGuard::Road::Signal);
    // The devices close once the event loop has ended.
    steps.closeDevices = [this] { finishRun(); };
    steps.finish = [this] { endProgram(); };
    leave(LeavingGuard::Road::Signal, std::move(steps));
}

void TrelvoPrinterClassic::hurryEnd(int sig)
{
    if (m_endHurried)
        return;
    m_endHurried = true;
    // What the end still waits for was said as it began to wait.
    XLOG_WARN(QStringLiteral("Termination signal %1 again: the end waits no more for what it may cut").arg(sig));
    if (!m_exit || m_exit->isDone() || !LeavingGuard::cutByLaterEnd(LeavingGuard::Work::Print))
        return;
    m_exit->hurry();
    if (m_exit->poll(QDateTime::currentMSecsSinceEpoch()) && m_exitTimer)
        m_exitTimer->stop();
}

bool TrelvoPrinterClassic::restartStands() const
{
    const std::optional<LeavingGuard::Road> road = m_leavingGuard.ending();
    return road && LeavingGuard::restarts(*road);
}

void TrelvoPrinterClassic::onDisplayLost()
{
    using Answer = LeavingGuard::Answer;
    using Work = LeavingGuard::Work;
    XLOG_ERROR(QStringLiteral("The display has gone: the program ends"));
    m_displayGone = true;
    acceptEnd(LeavingGuard::Road::DisplayLost);
    ExitSequence::Steps steps = leavingSteps(LeavingGuard::Road::DisplayLost);
    // As the table answers the road. What can be called off is; a firmware
    // transfer is asked of the board until it has ended; the works on
    // threads of their own are waited for below, and what ends only through
    // events cannot be waited for.
    steps.workRuns = [this, told = false]() mutable {
        bool waits = false;
        for (const LeavingGuard::Holding &h : m_leavingGuard.holding(LeavingGuard::Road::DisplayLost)) {
            if (h.answer == Answer::CutFirst)
                callOff(h.work);
            else if (h.answer == Answer::WaitFirst && h.work == Work::FirmwareTransfer)
                waits = true;
        }
        if (waits && !told) {
            told = true;
            XLOG_WARN(QStringLiteral("The program ends once %1 has ended")
                          .arg(QLatin1String(LeavingGuard::name(Work::FirmwareTransfer))));
        }
        return waits;
    };
    steps.stopRefused = [](int code) {
        XLOG_ERROR(QStringLiteral("The board refused to stop the print (%1); the program goes").arg(code));
    };
    steps.closeDevices = [] {};
    steps.finish = [] {};
    ExitSequence exit(std::move(steps), m_exitStopWaitMs);
    for (bool done = exit.begin(QDateTime::currentMSecsSinceEpoch()); !done;
         done = exit.poll(QDateTime::currentMSecsSinceEpoch()))
        QThread::msleep(kExitPollMs);
    if (m_mainTopRipManager)
        m_mainTopRipManager->waitForJobs();
    m_cutJobs.waitForDone();
    m_serviceAction.waitForFinished();
    finishRun();
    tlCloseAll();
    XLOG_INFO(QStringLiteral("********Program exited********"));
}

void TrelvoPrinterClassic::exitApp(std::function<void()> afterClose, LeavingGuard::Road road)
{
    ExitSequence::Steps steps = leavingSteps(road);
    steps.closeDevices = [this, road, afterClose = std::move(afterClose)] {
        finishRun();
        tlCloseAll();
        // An end taken during the last step goes instead of the restart.
        if (afterClose && (!LeavingGuard::restarts(road) || restartStands()))
            afterClose();
    };
    steps.finish = [this] { endProgram(); };
    leave(road, std::move(steps));
}

void TrelvoPrinterClassic::endByOperator(LeavingGuard::Road road)
{
    ExitSequence::Steps steps = leavingSteps(road);
    // The devices close once the event loop has ended.
    steps.closeDevices = [this] { finishRun(); };
    steps.finish = [this] { endProgram(); };
    leave(road, std::move(steps));
}

void TrelvoPrinterClassic::finishRun()
{
    waitForBoardSave();
    m_networkChange.waitForFinished();
    if (m_ripDlg)
        m_ripDlg->cutJobAtEnd();
    m_historyTaskManager->saveHistoryTask();
    // Every ended print's ink is counted and logged, and a printed file that
    // waits for its count goes as its print's end asked, before the end.
    finishInkCounts();
    // Only what this run made and nothing still names: tasks and history keep their files.
    removeScratchFiles();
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
