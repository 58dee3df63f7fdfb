// The main window's history table and the context menus of both tables:
// tasks put back to print, history entries deleted, the task list's actions.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "PrnToBmpConverter.h"
#include "TLDialog.h"
#include "TLPrnFileInfo.h"
//#include "TLPrnFileInfo.h"
#include "TaskAddRoad.h"
#include "TaskIdIssuer.h"
#include "TaskRecord.h"
#include "TaskRecordList.h"
#include "XLogger.h"

#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>

#include <cstring>
#include <utility>

// Fills the history table, puts its entries back into the task list and runs the right-click
// actions of both tables. The history side goes by row number: row n of the table is taken as
// record n of m_historyTaskManager, so the two must change together. The task side goes by id, as
// rows can move while a menu is open: opening the menu stores an id in m_menuTaskId, and the
// delete and file info slots collect it through takeMenuTaskId. An entry put back becomes a new
// task, its id left in m_lastCreatedTaskId for whoever wants to start it.
void TrelvoPrinterClassic::appendHistoryTaskRow(const TL_PRINT_TASK_EA &task)
{
    taskTables().appendHistory(task);
}

// Rebuilds the rows from the manager's whole list, which brings row numbers and record positions
// back in step.
void TrelvoPrinterClassic::refreshHistoryTable()
{
    taskTables().setHistory(m_historyTaskManager->tasks());
}

void TrelvoPrinterClassic::onHistoryTaskTableContextMenu(const QPoint &)
{
    // The order counts: the enabling code below and the separator after entry 1 address the
    // entries by position.
    static const struct
    {
        const char *text;
        void (TrelvoPrinterClassic::*slot)();
    } actions[] = {
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Add To Task"), &TrelvoPrinterClassic::onActionHistoryAddToTask},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print Start"), &TrelvoPrinterClassic::onActionHistoryPrintStart},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Del Task"), &TrelvoPrinterClassic::onActionHistoryDelTask},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Clear All Task"), &TrelvoPrinterClassic::onActionHistoryDelAllTask},
    };
    // Built once and kept: connecting again on each opening would run a slot several times for one
    // choice.
    if (!m_historyMenu) {
        m_historyMenu = new QMenu(this);
        for (int i = 0; i < 4; ++i) {
            m_historyActions[i] = m_historyMenu->addAction(QString());
            connect(m_historyActions[i], &QAction::triggered, this, actions[i].slot);
            if (i == 1)
                m_historyMenu->addSeparator();
        }
    }
    if (m_historyTableModel->rowCount() == 0)
        return;
    // Texted on every opening: the language may have changed since the last.
    for (int i = 0; i < 4; ++i)
        m_historyActions[i]->setText(translate(actions[i].text));
    const bool current = ui->tableView_historyTask->selectionModel()->currentIndex().isValid();
    // Adding to the list is allowed during a print, starting is not; hence the extra condition on
    // this entry alone.
    m_historyActions[1]->setEnabled(current && !printRunning());
    m_historyActions[0]->setEnabled(current);
    m_historyActions[2]->setEnabled(current);
    // popup() returns at once; the choice arrives later through the triggered signals, so nothing
    // after this line could rely on it.
    m_historyMenu->popup(QCursor::pos());
}

// The index serves only as a guard: the entry added is the selection's current one, which
// onActionHistoryAddToTask reads itself.
void TrelvoPrinterClassic::onHistoryTaskTableItemClicked(const QModelIndex &index)
{
    if (index.isValid())
        onActionHistoryAddToTask();
}

// Checks everything that can refuse the entry before the task list is touched: the record, the
// file on disk, its content, then room in the list. An early return therefore leaves both tables
// as they were and m_lastCreatedTaskId unset by this call.
void TrelvoPrinterClassic::onActionHistoryAddToTask()
{
    const QModelIndex index = ui->tableView_historyTask->selectionModel()->currentIndex();
    if (!index.isValid())
        return;
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_historyTaskManager->getTask(&task, index.row())) {
        XLOG_INFO(QStringLiteral("Failed to get history task!"));
        return;
    }
    const QString path = TaskRecord::filePath(task.stTask);
    if (!QFileInfo(path).isFile()) {
        XLOG_ERROR(QStringLiteral("History print task file no longer exists!"));
        TLDialog::showMessage(translate("error"), translate("The print file not exit!"), translate("Yes"), false,
                              QString(), false, 0);
        return;
    }
    // The file may have changed since it printed: refused as every add
    // refuses it, or, written again whole, put back as its raster is now.
    bool remade = false;
    if (const PrintFileCheck::Fault fault = judgeTaskFile(task, &remade); fault != PrintFileCheck::None) {
        tellUnprintable(path, fault);
        return;
    }
    // A fresh id, since the same entry can be put back more than once and tasks are found and
    // removed by id alone.
    const QString id = TaskIdIssuer::instance().next(QDateTime::currentDateTime(), TaskRecordList::isIdInUse);
    // Zeroed first so that nothing of the old id stays behind a shorter new one. The copy stops
    // one byte short of the field, which keeps a closing zero: a 32-byte field would take at most
    // 31 characters.
    std::memset(task.szTaskId, 0, sizeof task.szTaskId);
    std::memcpy(task.szTaskId, id.toLatin1().constData(), std::min<int>(id.size(), sizeof task.szTaskId - 1));
    // The record still carries the end state of its earlier print; the new task starts without it.
    task.nEndState = 0;
    // The list first: a full list gets no row.
    if (!m_printTaskManager->addTask(task)) {
        XLOG_ERROR(QStringLiteral("Task list is full, history task not added: ") + path);
        tellTaskListFull();
        return;
    }
    // The preview lies beside the print file with .bmp appended, so job.prn gives job.prn.bmp. It
    // is converted only when missing, and before the label below loads it.
    if (!QFileInfo::exists(path + QStringLiteral(".bmp"))) {
        PrnToBmpConverter converter;
        converter.setDevice(m_deviceHandle.load());
        converter.converter(path, true);
    }
    const TL_PRN_IMAGE_INFO &info = task.stTask.stPrnInfo;
    ui->label_40->setImageFile(path + QStringLiteral(".bmp"));
    ui->label_40->setImageSize(QSize(int(info.nWidth), int(info.nHeight)));
    ui->label_40->setDpi(int(info.nXDPI), int(info.nYDPI));
    showTaskInfo(info, path, 1, id);
    appendTaskRow(task);
    m_lastCreatedTaskId = id;
    onBtnTaskTableClicked();
}

void TrelvoPrinterClassic::onActionHistoryPrintStart()
{
    const QModelIndex index = ui->tableView_historyTask->selectionModel()->currentIndex();
    if (!index.isValid())
        return;
    // Cleared first, because the add reports success only by setting this id. An id left from an
    // earlier task would otherwise be started after a refused add.
    m_lastCreatedTaskId.clear();
    onActionHistoryAddToTask();
    if (m_lastCreatedTaskId.isEmpty() || taskTables().rowOfTask(m_lastCreatedTaskId) < 0)
        return;
    onBtnTaskTableClicked();
    startPrint(m_lastCreatedTaskId, true);
}

void TrelvoPrinterClassic::onActionHistoryDelTask()
{
    const QModelIndex index = ui->tableView_historyTask->selectionModel()->currentIndex();
    if (!index.isValid())
        return;
    // One row number serves both removals. Taking out row 2 makes the old row 3 the new row 2 in
    // records and table alike; removing from just one would make later actions hit the wrong
    // entry.
    m_historyTaskManager->removeHistoryTaskAt(index.row());
    m_historyTableModel->removeRow(index.row());
}

void TrelvoPrinterClassic::onActionHistoryDelAllTask()
{
    m_historyTaskManager->clearHistoryTasks();
    taskTables().clearHistory();
}

// Hands out the menu's id once and empties it, so a later call without a menu falls back to the
// current row. If the menu's task has left the list meanwhile, the answer is empty and not the
// current row: the action must not fall on a different task.
QString TrelvoPrinterClassic::takeMenuTaskId()
{
    const QString opened = std::exchange(m_menuTaskId, QString());
    if (!opened.isEmpty())
        return taskTables().rowOfTask(opened) < 0 ? QString() : opened;
    const int row = ui->tableView_task->currentIndex().row();
    return row < 0 ? QString() : taskTables().taskIdAt(row);
}

// Makes the panel's task current again. When that task is no longer listed, rowOfTask is negative
// and the selection stays.
void TrelvoPrinterClassic::selectShownTask()
{
    const int row = taskTables().rowOfTask(TaskRecord::taskId(m_panelTask));
    if (row >= 0 && row != ui->tableView_task->currentIndex().row())
        ui->tableView_task->setCurrentIndex(m_taskTableModel->index(row, 0));
}

void TrelvoPrinterClassic::onTaskTableContextMenu(const QPoint &pos)
{
    // The row the operator opened the menu on: a print end booked while the
    // menu is made may move the selection on to the next row of a run.
    const QModelIndex at = ui->tableView_task->indexAt(pos);
    // Empty when the menu was opened off the rows; takeMenuTaskId then uses the current row, as
    // the enabling below does.
    m_menuTaskId = at.isValid() ? taskTables().taskIdAt(at.row()) : QString();
    static const struct
    {
        const char *text;
        void (TrelvoPrinterClassic::*slot)();
    } actions[] = {
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print Start"), &TrelvoPrinterClassic::onActionPrintStart},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print Pause"), &TrelvoPrinterClassic::onActionPrintPause},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print Stop"), &TrelvoPrinterClassic::onActionPrintStop},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Del Task"), &TrelvoPrinterClassic::onActionDelTask},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Clear All Task"), &TrelvoPrinterClassic::onActionDelAllTask},
        {QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "File Info"), &TrelvoPrinterClassic::onActionFileInfo},
    };
    if (!m_taskMenu) {
        m_taskMenu = new QMenu(this);
        for (int i = 0; i < 6; ++i) {
            m_taskActions[i] = m_taskMenu->addAction(QString());
            connect(m_taskActions[i], &QAction::triggered, this, actions[i].slot);
            if (i == 2)
                m_taskMenu->addSeparator();
        }
        // The right click made its row current without showing it; the
        // entries act on the menu's row, every other road on the shown task.
        connect(m_taskMenu, &QMenu::aboutToHide, this, &TrelvoPrinterClassic::selectShownTask);
    }
    if (m_taskTableModel->rowCount() == 0)
        return;
    // Texted on every opening: the language may have changed since the last.
    for (int i = 0; i < 6; ++i)
        m_taskActions[i]->setText(translate(actions[i].text));
    const bool printing = printBusy();
    // Start and clear depend on any print being busy, whichever row was clicked; clearAllTasks
    // refuses in that state too.
    m_taskActions[0]->setEnabled(!printing);
    m_taskActions[4]->setEnabled(!printing);
    const int row = at.isValid() ? at.row() : ui->tableView_task->currentIndex().row();
    // Pause and stop act on the print of the menu's row: offered on that row only.
    const bool printingRow = row >= 0 && printRunning() && taskTables().taskIdAt(row) == printingTaskId();
    m_taskActions[1]->setEnabled(printingRow);
    m_taskActions[2]->setEnabled(printingRow);
    if (printing)
        m_taskActions[1]->setText(translate(printPaused() ? "Print Continue" : "Print Pause"));
    // Placed after the general rule so that it can only take Print Start away: a row of this name
    // has it greyed even when nothing prints.
    if (row >= 0 && taskTables().nameAt(row) == QLatin1String("PRINT:MEM"))
        m_taskActions[0]->setEnabled(false);
    m_taskMenu->popup(QCursor::pos());
}

void TrelvoPrinterClassic::onActionDelTask()
{
    const QString id = takeMenuTaskId();
    if (id.isEmpty())
        return;
    // Asked again here, as a print may have begun since the menu opened. Other tasks can be
    // deleted while one prints.
    if (printBusy() && id == printingTaskId()) {
        TLDialog::showMessage(translate("warning"), translate("The current task is printing, please wait."),
                              translate("Yes"), false, QString(), false, 0);
        XLOG_INFO(QStringLiteral("Current task is printing!"));
        return;
    }
    // By id in both: the row and the record are the same task.
    withdrawHotFolderJob(id);
    m_printTaskManager->removeTask(id);
    m_remoteRipTasks.remove(id);
    taskTables().removeRow(taskTables().rowOfTask(id));
    XLOG_INFO(QStringLiteral("remove task:") + id);
    // Rows below the deleted one move up, so the printing row is looked up anew: printing in row
    // 4, with row 1 deleted, it is now row 3.
    setPrintingRow(taskTables().rowOfTask(printingTaskId()));
    // Another task's row: the panel keeps its task, and what is typed there.
    if (id == TaskRecord::taskId(m_panelTask))
        showTaskAfterRemoval();
}

void TrelvoPrinterClassic::onActionDelAllTask()
{
    clearAllTasks();
}

// Returns false with nothing changed while a print is busy, and true once list, table and panel
// are emptied of tasks.
bool TrelvoPrinterClassic::clearAllTasks()
{
    if (printBusy())
        return false;
    // Before the table is cleared, since the ids are read from its rows. Each hot folder job is
    // closed as withdrawn; otherwise its journal would keep it tied to a task that is gone.
    for (int row = 0; row < taskTables().rowCount(); ++row)
        withdrawHotFolderJob(taskTables().taskIdAt(row));
    m_printTaskManager->clearTasks();
    m_remoteRipTasks.clear();
    ui->widget_taskSetWid->setEnabled(false);
    taskTables().clearTasks();
    setPrintingRow(-1);
    showTaskAfterRemoval();
    return true;
}

void TrelvoPrinterClassic::onActionFileInfo()
{
    const QString id = takeMenuTaskId();
    if (id.isEmpty())
        return;
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_printTaskManager->getTask(&task, id)) {
        XLOG_INFO(QStringLiteral("Failed to get task!"));
        return;
    }
    // One info window at a time: the previous one goes before the new one is made, and deleting a
    // null pointer does nothing.
    delete m_prnFileInfo;
    m_prnFileInfo = new TLPrnFileInfo(task.stTask, nullptr);
    TLPrnFileInfo *dialog = m_prnFileInfo;
    // Later, not inside the dialog's own signal: it is still on the stack.
    connect(dialog, &TLPrnFileInfo::windowClosed, dialog, [this, dialog] {
        // Cleared only if it still names this dialog, not a newer one. Left set, it would dangle
        // after deleteLater and be deleted again at the next opening.
        if (m_prnFileInfo == dialog)
            m_prnFileInfo = nullptr;
        dialog->deleteLater();
    }, Qt::DirectConnection);
    dialog->show();
}
