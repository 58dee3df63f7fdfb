// The main window's print: start of the selected task, pause, continue and
// stop through the stop worker, the end of a print (finish or cancel) with
// the print log, removals and the next task, and the adoption of a print the
// raster receiver started.
#include "TrelvoPrinterClassic.h"
#include "CodeImageStore.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AutoPrintMamager.h"
#include "DeviceCommand.h"
#include "PrintFileCheck.h"
#include "PrintFinishRules.h"
#include "PrintLogFile.h"
#include "PrintTaskManager.h"
#include "QtGbk.h"
#include "SentPrintFile.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

SYSTEMTIME systemTime(const QDateTime &t)
{
    SYSTEMTIME s{};
    s.wYear = uint16_t(t.date().year());
    s.wMonth = uint16_t(t.date().month());
    s.wDayOfWeek = uint16_t(t.date().dayOfWeek() % 7);
    s.wDay = uint16_t(t.date().day());
    s.wHour = uint16_t(t.time().hour());
    s.wMinute = uint16_t(t.time().minute());
    s.wSecond = uint16_t(t.time().second());
    s.wMilliseconds = uint16_t(t.time().msec());
    return s;
}

} // namespace

bool TrelvoPrinterClassic::printRunning() const
{
    // A print the window did not send is followed to its end, but is not the window's.
    return m_printTracker.isPrintFlg() && !m_printTracker.isAdopted();
}

QString TrelvoPrinterClassic::printingTaskId() const
{
    // As the task table names it.
    return TaskRecord::taskId(m_printTracker.currentTask());
}

bool TrelvoPrinterClassic::printPaused() const
{
    const unsigned status = DeviceCommand::functionStatus(m_deviceHandle.load());
    return (status & TL_FS_PRINTING) && (status & TL_FS_PAUSED);
}

void TrelvoPrinterClassic::setPrintingRow(int row)
{
    m_printTracker.setPrintingRow(row);
}

bool TrelvoPrinterClassic::printStatistics(const QString &taskId, QString *speed, QString *length, QString *time) const
{
    if (taskId.isEmpty())
        return false;
    if (printRunning() && taskId == printingTaskId()) {
        double progress = 0, areaPerHour = 0, lengthMm = 0;
        int unused = 0, pages = 0;
        float yPages = 0;
        if (tlGetPrintImageStatus(m_deviceHandle.load(), &unused, &progress, &pages, &yPages, &areaPerHour, &lengthMm)
            == 0) {
            *speed = PrintEndTracker::speedText(areaPerHour, PrintEndTracker::kStatisticsSpeedDecimals);
            *length = PrintEndTracker::lengthText(lengthMm);
        }
        *time = PrintEndTracker::elapsedText(m_printTracker.printStartTime().msecsTo(now()));
        return true;
    }
    // An ended print keeps what it reached under its task's id.
    return m_printTracker.endedStatistics(taskId, speed, length, time);
}

bool TrelvoPrinterClassic::onBtnPrintStartClicked()
{
    return startSelectedPrint();
}

void TrelvoPrinterClassic::onActionPrintStart()
{
    const QString id = takeMenuTaskId();
    if (!id.isEmpty() && !refuseUnsavedTaskSettings())
        startOperatorPrint(id);
}

bool TrelvoPrinterClassic::startSelectedPrint()
{
    // The task the operator's Print would send: never a row the arrow keys
    // or a peer's progress query made current without showing it.
    return startPrint(actedTaskId(), false).sent();
}

bool TrelvoPrinterClassic::startOperatorPrint(const QString &taskId)
{
    const PrintStartOutcome outcome = startPrint(taskId, true);
    // Booking the print that had just ended may have removed its task (the
    // list deletes what it printed): said, not passed over.
    if (outcome.reason() == PrintStartOutcome::NoTask && !taskId.isEmpty())
        showSettingsMessage("warning", "The task is no longer in the task list, nothing was printed.");
    return outcome.sent();
}

bool TrelvoPrinterClassic::startNewTask(const QString &taskId, bool commitBar)
{
    if (taskId.isEmpty() || printBusy())
        return false;
    // Behind the tasks a stopped send leaves waiting: started once they have gone.
    if (m_changedSendStop) {
        if (m_taskAfterChangedSend.isEmpty())
            m_taskAfterChangedSend = taskId;
        return false;
    }
    return startPrint(taskId, commitBar).sent();
}

void TrelvoPrinterClassic::rearmDeviceButtons()
{
    // The action tick treats the next status word as a change and enables the buttons again.
    m_lastFunctionStatus = 0x10000000;
}

PrintStartOutcome TrelvoPrinterClassic::boardRefusal(int code)
{
    XLOG_ERROR(QStringLiteral("Failed to upload task: %1").arg(code));
    const TLHANDLE handle = m_deviceHandle.load();
    int finished = 1;
    const bool flashing = tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished) == 0 && finished == 0;
    return PrintStartOutcome::boardRefused(code, DeviceCommand::functionStatus(handle), flashing);
}

void TrelvoPrinterClassic::tellPrintRefused(const PrintStartOutcome &refused)
{
    // A peer asking again while the box is up adds none.
    const QString message = refused.filled(translate(refused.refusalText()));
    if (!TLDialog::isOwnBoxOpen(0, message))
        TLDialog::showMessage(translate("error"), message, translate("Yes"), false, QString(), false, 0);
}

PrintFileCheck::Fault TrelvoPrinterClassic::judgeTaskFile(TL_PRINT_TASK_EA &task, bool *remade)
{
    *remade = false;
    if (!TaskRecord::printsFile(task.stTask))
        return PrintFileCheck::None;
    const QString path = TaskRecord::filePath(task.stTask);
    TL_PRN_IMAGE_INFO now = task.stTask.stPrnInfo;
    const PrintFileCheck::Fault fault = PrintFileCheck::check(path, &now);
    if (fault != PrintFileCheck::None) {
        XLOG_ERROR(QStringLiteral("The print file no longer prints as its task says: ") + path);
        return fault;
    }
    if (PrintFileCheck::sameHeader(now, task.stTask.stPrnInfo))
        return fault;
    // Written again under its name (a RIP over it, a hot folder file
    // replaced): the task is the file's as it is now.
    XLOG_INFO(QStringLiteral("The print file holds another raster now, its task is made again from it: ") + path);
    m_taskConfig->takeFileHeader(task, now, m_config);
    *remade = true;
    return fault;
}

PrintStartOutcome TrelvoPrinterClassic::startPrint(const QString &taskId, bool commitBar)
{
    const TLHANDLE handle = m_deviceHandle.load();
    if (!DeviceCommand::isValid(handle)) {
        XLOG_ERROR(QStringLiteral("device not connted!"));
        return PrintStartOutcome::NotConnected;
    }
    // Also the next task of a run: the end on its way waits for no other print.
    if (const std::optional<LeavingGuard::Road> ending = endingRoad(); ending && endUnderWay("Print start"))
        return LeavingGuard::restarts(*ending) ? PrintStartOutcome::Restarting : PrintStartOutcome::Ending;
    // The operator's print takes the margins just typed in the bar; the
    // board prints with the stored ones.
    if (commitBar && !commitParameterBar())
        return PrintStartOutcome::BarRefused;
    skipNextActionTick();
    setDeviceButtonsEnabled(false);
    if (m_taskTableModel->rowCount() == 0) {
        XLOG_INFO(QStringLiteral("No task in current task list"));
        TLDialog::showMessage(translate("information"), translate("Task list is empty, please add task."),
                              translate("Ok"), false, QString(), false, 0);
        rearmDeviceButtons();
        return PrintStartOutcome::EmptyList;
    }
    // The board printing, or a start in the grace ticks of the last one,
    // which would send a second task.
    if (printBusy()) {
        XLOG_INFO(QStringLiteral("Printing"));
        TLDialog::showMessage(translate("warning"), translate("The current task is printing, please wait."),
                              translate("Yes"), false, QString(), false, 0);
        rearmDeviceButtons();
        return PrintStartOutcome::Busy;
    }
    // A task named is looked up only now: booking an ended print above may
    // have removed rows.
    const int currentRow = ui->tableView_task->currentIndex().row();
    int row = taskId.isEmpty() ? currentRow : taskTables().rowOfTask(taskId);
    if (taskId.isEmpty() && row < 0)
        row = 0;
    if (row >= 0 && row != currentRow) {
        ui->tableView_task->setCurrentIndex(m_taskTableModel->index(row, 0));
        m_nextRow = row;
    }
    const QString id = row < 0 ? QString() : taskTables().taskIdAt(row);
    if (id.isEmpty()) {
        XLOG_ERROR(QStringLiteral("Current task index invalid!"));
        rearmDeviceButtons();
        return PrintStartOutcome::NoTask;
    }
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_printTaskManager->getTask(&task, id)) {
        XLOG_INFO(QStringLiteral("Failed to get task"));
        TLDialog::showMessage(translate("error"), translate("The task read error!"), translate("Yes"), false,
                              QString(), false, 0);
        rearmDeviceButtons();
        return PrintStartOutcome::Unreadable;
    }
    // The file as it is now, not as it was when the task was made; held
    // from before it is judged, so that the print is known by the file it
    // was given, whatever its name comes to mean.
    std::shared_ptr<const SentPrintFile> sent;
    if (TaskRecord::printsFile(task.stTask))
        sent = std::make_shared<const SentPrintFile>(TaskRecord::filePath(task.stTask));
    // One that does not open is known by nothing (its judge refuses it).
    if (sent && !sent->isOpen())
        sent.reset();
    bool remade = false;
    if (const PrintFileCheck::Fault fault = judgeTaskFile(task, &remade); fault != PrintFileCheck::None)
        return refuseTaskFile(task, PrintStartOutcome::fileRefused(fault, TaskRecord::filePath(task.stTask)));
    if (remade) {
        m_printTaskManager->updateTask(task, id);
        taskTables().setRowImage(row, task.stTask.stPrnInfo);
        // A save of the page must not put back the pass and region of the
        // file the task was made from, whatever the board does with it.
        if (TaskRecord::taskId(m_panelTask) == id)
            onTaskTableItemClicked(m_taskTableModel->index(row, 0));
    }
    // The code image goes with the task: drawn again when the task's address
    // is not a live image, and held until the board has taken it.
    std::shared_ptr<const void> codeImage;
    if (task.stTask.stEncodeInof.isFlg) {
        renderTaskCode(task);
        codeImage = CodeImageStore::instance().hold(task.stTask.stEncodeInof);
        if (!codeImage) {
            XLOG_ERROR(QStringLiteral("The task's QR code cannot be drawn, it prints without it: ") + id);
            task.stTask.stEncodeInof.isFlg = false;
        }
    }
    XLOG_INFO(QStringLiteral("tlPrintSendTask task:\n") + TaskRecord::taskToString(task.stTask));
    TL_PRINT_TASK send = task.stTask;
    TL_PRINT_TASK second;
    std::memset(&second, 0, sizeof second);
    if (const int code = tlPrintSendTask(handle, &send, &second); code != 0) {
        const PrintStartOutcome refused = boardRefusal(code);
        tellPrintRefused(refused);
        rearmDeviceButtons();
        return refused;
    }
    // The board opens the file by its name: one that means another file
    // right after may have given it that one. Not followed as the file judged.
    if (sent && !sent->isNamed()) {
        XLOG_ERROR(QStringLiteral("The print file changed as it was sent, its print is stopped: ") + sent->path());
        if (startStopAction(TL_ACTION_PRINT_STOP)) {
            // A run of received or hot folder files goes on once the board
            // has let this one go.
            awaitChangedSendStop(row, task.isMemoryTaskTail);
            return refuseTaskFile(task, PrintStartOutcome::fileChanged(sent->path()));
        }
        XLOG_ERROR(QStringLiteral("The board did not take the stop: the print is followed as sent"));
    }
    // The window's clock, which the print-state timer measures the print with.
    const QDateTime start = now();
    TL_PRINT_TASK_EA followed = task;
    followed.stTask.stPrintStartTime = systemTime(start);
    if (task.stTask.nResumePassNum != 0) {
        // Resume data is good for one send: in the list and in the task
        // followed. In the list only the resume is cleared, on the task as it
        // is there: nothing else of this copy goes back (a code it could not
        // draw is off for this send only).
        m_printTaskManager->editTask(id, [](TL_PRINT_TASK_EA &listed) {
            listed.stTask.nResumePassNum = 0;
            listed.stTask.fPrintDoneNum = 0;
        });
        followed.stTask.nResumePassNum = 0;
        followed.stTask.fPrintDoneNum = 0;
    }
    ui->spinBox_2->setEnabled(true);
    ui->spinBox_3->setEnabled(true);
    for (QWidget *w : {ui->widget_3, ui->widget_5, ui->widget_6, static_cast<QWidget *>(ui->groupBox_11), ui->widget_39})
        w->setEnabled(false);
    // The device side follows the print from here to its one end.
    m_printTracker.beginPrint(followed, row, start);
    m_sentFile = sent;
    if (const HotFolderJournal::Job *job = hotFolderJob(id))
        m_autoPrint->journal().send(job->number, sent ? sent->stamp() : FileStamp());
    PrintStatusBlock state{};
    state.state = kPrintRowUploading;
    updateTaskRowState(state, row);
    const QModelIndex current = ui->tableView_task->currentIndex();
    if (current.isValid())
        onTaskTableItemClicked(current);
    ui->widget_taskSetWid->setEnabled(false);
    return PrintStartOutcome::Sent;
}

PrintStartOutcome TrelvoPrinterClassic::refuseTaskFile(const TL_PRINT_TASK_EA &task, const PrintStartOutcome &refused)
{
    rearmDeviceButtons();
    const QString id = TaskRecord::taskId(task);
    // A print hot folder's job leaves the list, its journal keeps what
    // became of it, and the tasks behind it go on.
    const HotFolderJournal::Job *job = hotFolderJob(id);
    if (!job) {
        tellPrintRefused(refused);
        return refused;
    }
    const HotFolderJournal::Job refusedJob = *job;
    removeListedTask(id);
    return refuseHotFolderJob(refusedJob, refused);
}

void TrelvoPrinterClassic::awaitChangedSendStop(int row, bool runGoesOn)
{
    // Waited for by a timer of the window, which keeps painting and
    // answering peers meanwhile.
    const QDateTime deadline = now().addMSecs(ExitSequence::kDefaultStopWaitMs);
    auto *poll = new QTimer(this);
    m_changedSendStop = poll;
    poll->setInterval(StopFumThread::kPollMs);
    connect(poll, &QTimer::timeout, this, [this, poll, row, runGoesOn, deadline] {
        const bool stopping = DeviceCommand::functionStatus(m_deviceHandle.load()) & TL_FS_PRINT_FAMILY;
        if (stopping && now() < deadline)
            return;
        poll->stop();
        poll->deleteLater();
        m_changedSendStop = nullptr;
        const QString held = std::exchange(m_taskAfterChangedSend, QString());
        if (stopping)
            XLOG_ERROR(QStringLiteral("The board did not let the stopped print go"));
        else if ((!runGoesOn || !printNextFileTask(row)) && !held.isEmpty())
            startNewTask(held, false);
    });
    poll->start();
}

void TrelvoPrinterClassic::onBtnPrintStopClicked()
{
    if (TLDialog::showMessage(translate("question"), translate("Are you sure to cancel?"), translate("Yes"), true,
                              translate("No"), true, 0)
        != 1)
        return;
    skipNextActionTick();
    setDeviceButtonsEnabled(false);
    XLOG_INFO(QStringLiteral("Stop print action"));
    QTimer::singleShot(1000, this, [this] { rearmDeviceButtons(); });
    const int refused = stopPrint(PrintEndTracker::StopCause::Asked);
    if (refused <= 0)
        return;
    // The print goes on to its end.
    XLOG_ERROR(QStringLiteral("Failed to stop print: %1").arg(refused));
    TLDialog::showMessage(translate("error"), translate("The board refused to stop the print (code %1).").arg(refused),
                          translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::actOnPrintingRow(const std::function<void()> &slot)
{
    // The row the menu was opened on: in a run, the next row may be current
    // (and printing) by the time an entry is chosen.
    const QString id = takeMenuTaskId();
    if (!id.isEmpty() && printRunning() && id == printingTaskId())
        slot();
}

void TrelvoPrinterClassic::onActionPrintPause()
{
    actOnPrintingRow([this] { onBtnPrintPauseClicked(); });
}

void TrelvoPrinterClassic::onActionPrintStop()
{
    actOnPrintingRow([this] { onBtnPrintStopClicked(); });
}

void TrelvoPrinterClassic::restorePrintControls()
{
    ui->spinBox_2->setEnabled(false);
    ui->spinBox_3->setEnabled(false);
    for (QWidget *w : {ui->widget_3, ui->widget_5, ui->widget_6, static_cast<QWidget *>(ui->groupBox_11), ui->widget_39})
        w->setEnabled(true);
}

void TrelvoPrinterClassic::writePrintLog(double area)
{
    if (m_printLogModeAtStart != 1)
        return;
    PrintLogRecord &log = m_printTracker.printLog();
    log.area = area;
    PrintLogFile::append(AppCenterEnvConfig::instance()->config()->appDirPath(), log);
}

void TrelvoPrinterClassic::removeListedTask(const QString &id)
{
    // By id: the row and the record are the same task whatever moved.
    taskTables().removeRow(taskTables().rowOfTask(id));
    m_printTaskManager->removeTask(id);
    m_remoteRipTasks.remove(id);
    XLOG_INFO(QStringLiteral("remove task:") + id);
    if (id == TaskRecord::taskId(m_panelTask))
        showTaskAfterRemoval();
}

void TrelvoPrinterClassic::removePrintedTask(bool deleteFile)
{
    const QString id = printingTaskId();
    const QString path = TaskRecord::filePath(m_printTracker.currentTask().stTask);
    const HotFolderJournal::Job *job = hotFolderJob(id);
    const quint64 number = job ? job->number : 0;
    removeListedTask(id);
    if (!deleteFile)
        return;
    std::function<void()> remove;
    if (number) {
        // Printed: its file goes as the journal knows it.
        m_autoPrint->journal().setState(number, HotFolderJournal::State::Printed);
        remove = [this, number] { removeHotFolderJob(number); };
    } else {
        const bool cutHalf = m_cutHalves.wrote(path);
        m_cutHalves.forget(path);
        const std::shared_ptr<const SentPrintFile> sent = m_sentFile;
        remove = [this, sent, path, cutHalf, id] { removePrintedFile(sent, path, cutHalf, id); };
    }
    // The print's ink count (queued as its end was seen) reads the file on
    // its own thread: the file goes once it has been read.
    if (InkCountQueue::Count *count = m_inkCounts.newest())
        count->after << remove;
    else
        remove();
}

bool TrelvoPrinterClassic::taskNamesFile(const QString &path, const QString &printedId) const
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto names = [&file](const TL_PRINT_TASK &task) {
        return TaskRecord::printsFile(task)
               && QDir::cleanPath(QFileInfo(TaskRecord::filePath(task)).absoluteFilePath()) == file;
    };
    if (m_printTracker.isPrintFlg() && !m_printTracker.isAdopted() && printingTaskId() != printedId
        && names(m_printTracker.currentTask().stTask))
        return true;
    for (int i = 0; i < m_printTaskManager->taskCount(); ++i) {
        TL_PRINT_TASK_EA task;
        if (m_printTaskManager->getTaskAt(&task, i) && names(task.stTask))
            return true;
    }
    return false;
}

void TrelvoPrinterClassic::removePrintedFile(const std::shared_ptr<const SentPrintFile> &sent, const QString &path,
                                             bool cutHalf, const QString &printedId)
{
    // The next job of that name, made a task since, is that task's.
    if (taskNamesFile(path, printedId)) {
        XLOG_INFO(QStringLiteral("printed file kept, a task names it: ") + path);
        return;
    }
    if (sent && !sent->isNamed()) {
        XLOG_INFO(QStringLiteral("printed file written again since its print, kept: ") + path);
        return;
    }
    // The folders are read here: the window's record is the GUI thread's.
    const QStringList folders = handOverFolders();
    const QFuture<void> removal = QtConcurrent::run(QThreadPool::globalInstance(), [sent, path, folders, cutHalf] {
        // What the name means is looked at once more just before it goes.
        if (sent && !sent->isNamed())
            XLOG_INFO(QStringLiteral("printed file written again since its print, kept: ") + path);
        else
            deletePrnFile(path, folders, cutHalf);
    });
    keepFileRemoval(removal, path);
}

void TrelvoPrinterClassic::keepFileRemoval(const QFuture<void> &removal, const QString &path)
{
    m_fileRemovals.erase(std::remove_if(m_fileRemovals.begin(), m_fileRemovals.end(),
                                        [](const FileRemoval &r) { return r.done.isFinished(); }),
                         m_fileRemovals.end());
    m_fileRemovals << FileRemoval{removal, path};
}

PrintFinishRules::Flags TrelvoPrinterClassic::printEndFlags() const
{
    PrintFinishRules::Flags flags;
    flags.deleteAfterPrint = m_config.stFunctionConfig.bTaskListDeleteAfterPrint;
    flags.memoryTask = m_printTracker.currentTask().isMemoryTask;
    flags.remoteRipTask = m_remoteRipTasks.contains(printingTaskId());
    flags.memoryTail = m_printTracker.currentTask().isMemoryTaskTail;
    flags.cutHalf = m_cutHalves.wrote(TaskRecord::filePath(m_printTracker.currentTask().stTask));
    return flags;
}

void TrelvoPrinterClassic::onPrintFinished()
{
    restorePrintControls();
    if (TaskRecord::taskId(m_panelTask) == printingTaskId())
        disableTaskPanel();
    updatePrintStartEnabled();
    // Counted on a copy: the ink count reads the followed task as it was sent.
    TL_PRINT_TASK t = m_printTracker.currentTask().stTask;
    PrintFinishRules::correctCopies(t);
    writePrintLog(PrintFinishRules::finishedArea(t));
    XLOG_INFO(QStringLiteral("finishied task:%1").arg(TaskRecord::filePath(t)));
    endImagePrint(printingTaskId(), true);

    const bool memoryTail = m_printTracker.currentTask().isMemoryTaskTail;
    const PrintFinishRules::Removal removal = PrintFinishRules::afterFinish(printEndFlags());
    if (removal.remove)
        removePrintedTask(removal.deleteFile);
    m_printTracker.endHandled();

    const int row = m_printTracker.printingRow();
    if (memoryTail && printNextFileTask(row))
        return;
    const int count = taskTables().rowCount();
    const int nextRow = PrintFinishRules::nextRow(row, m_printTaskManager->taskCount() ? count : 0, removal.remove,
                                                  m_config.stCommonConfig.nArrayPrintMode != 0);
    if (nextRow < 0)
        return;
    ui->tableView_task->setCurrentIndex(m_taskTableModel->index(nextRow, 0));
    m_nextRow = nextRow;
    // The run's next row, whatever task the page shows.
    const QString nextId = taskTables().taskIdAt(nextRow);
    if (m_config.stUiConfig.nXMarginShowMode == 2 && m_config.stUiConfig.nYMarginShowMode == 2) {
        TL_PRINT_TASK_EA next;
        if (!m_printTaskManager->getTask(&next, nextId)) {
            XLOG_INFO(QStringLiteral("Failed to get single task"));
            return;
        }
        // Two stations: consecutive tasks alternate between them.
        const int station = ui->comboBox_SelStation->currentIndex();
        if (station == 0 || station == 1) {
            ui->comboBox_SelStation->setCurrentIndex(1 - station);
            next.stTask.nPrintStation = uint32_t(1 - station);
            m_printTaskManager->updateTask(next, nextId);
        }
    }
    startPrint(nextId, false);
}

bool TrelvoPrinterClassic::printNextFileTask(int row)
{
    // The next received or hot folder file, in the row the ended one left.
    // One whose file kept it from the board leaves that row to the file
    // after it; one stopped as the board took it, once the board let it go.
    while (row >= 0 && row < taskTables().rowCount()) {
        TL_PRINT_TASK_EA next;
        if (!m_printTaskManager->getTask(&next, taskTables().taskIdAt(row)) || !next.isMemoryTaskTail)
            return false;
        const QString nextId = TaskRecord::taskId(next);
        const PrintStartOutcome outcome = startPrint(nextId, false);
        if (!outcome.fileFault() || outcome.reason() == PrintStartOutcome::FileChanged
            || taskTables().rowOfTask(nextId) >= 0)
            return true;
    }
    return false;
}

void TrelvoPrinterClassic::onPrintCancelhed()
{
    updatePrintStartEnabled();
    ui->label_printCapacity_data->setText(QStringLiteral("0.000 m2/h"));
    ui->label_printeLength_data->setText(QStringLiteral("0.000 m"));
    ui->label_printTimer_data->setText(QStringLiteral("00:00:00"));
    restorePrintControls();
    TL_PRINT_TASK t = m_printTracker.currentTask().stTask;
    PrintFinishRules::correctCopies(t);
    const PrintStatusBlock &ended = m_printTracker.printLog().status;
    writePrintLog(PrintFinishRules::canceledArea(t, ended.progress, ended.page));
    XLOG_INFO(QStringLiteral("cancled task:%1").arg(TaskRecord::filePath(t)));
    const PrintFinishRules::Removal removal = PrintFinishRules::afterCancel(printEndFlags());
    const QString id = printingTaskId();
    const HotFolderJournal::Job *job = hotFolderJob(id);
    // Only the operator's or a peer's cancel withdraws a job.
    const bool withdrawn = m_printTracker.lastStopCause() == PrintEndTracker::StopCause::Asked;
    if (withdrawn)
        endImagePrint(id, false);
    // A print its board dropped is offered again at the next connection:
    // its task and its file stay for it.
    if (m_printTracker.lastPrintDropped()) {
        if (job)
            m_autoPrint->journal().list(job->number, id);
    } else if (job && !withdrawn) {
        // Stopped by the program on its way out, or booked with its board
        // away, not canceled by anyone: the job and its file stay, and it
        // prints at the next start.
        XLOG_INFO(QStringLiteral("Hot folder job stopped by the program's end, printed at the next start: ")
                  + job->path);
    } else if (removal.remove) {
        removePrintedTask(true);
    }
    m_printTracker.endHandled();
}

void TrelvoPrinterClassic::onRipHeadData(const QString &name)
{
    // The adopted task goes into the list like any other, so that its end
    // finds and removes it there. It starts now: the history shows that time.
    const QDateTime start = now();
    TL_PRINT_TASK_EA task = m_handedOverTask;
    task.stTask.stPrintStartTime = systemTime(start);
    const QString adopted = TaskRecord::taskId(task);
    TL_PRINT_TASK_EA listed;
    if (!m_printTaskManager->getTask(&listed, adopted) && !m_printTaskManager->addTask(task)) {
        XLOG_ERROR(QStringLiteral("Task list is full, received print not listed: ") + adopted);
        return;
    }
    appendTaskRow(task);
    claimImagePrint(adopted);
    const int row = taskTables().rowOfTask(QFileInfo(name).fileName());
    if (row < 0)
        return;
    ui->tableView_task->setCurrentIndex(m_taskTableModel->index(row, 0));
    m_nextRow = row;
    // The adopted print starts now, not when the last one did; followed
    // before its settings show, so that they show it printing.
    m_printTracker.beginPrint(task, row, start);
    // Received rows, not a file the window sent.
    m_sentFile = nullptr;
    loadTaskSettings(task);
    PrintStatusBlock state{};
    state.state = kPrintRowPrinting;
    updateTaskRowState(state, row);
}
