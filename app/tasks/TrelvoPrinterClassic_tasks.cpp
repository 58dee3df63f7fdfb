// The main window's task table and task panels: rows of the task list, the
// information labels, the single-task settings panel, the print region and
// the two switches of the task page that write the configuration.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "FileNameFitter.h"
#include "PrintTaskManager.h"
#include "PrnFileRemoval.h"
#include "QRCodeWid.h"
#include "QtGbk.h"
#include "TaskConfigManager.h"
#include "TaskInfoText.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPixmap>
#include <QStandardItemModel>

#include <cstring>

// Puts tasks into the table and their values into the widgets of the task page. A click on a row
// fetches the task from m_printTaskManager by its id and passes it on to the preview, the
// information labels and the settings panel; a new task gets its row first and then takes the
// settings step. What ties the methods together is m_panelTask, the copy of the task on show: the
// region fields take their resolution from it, and actions look up their row by it before they
// turn to the table's current row. Most edits here only light the Save button, while the two
// switch boxes go to the printer configuration at once.
void TrelvoPrinterClassic::appendTaskRow(const TL_PRINT_TASK_EA &task)
{
    const int row = taskTables().appendTask(task, QTime::currentTime());
    // Either mark is enough to make it a memory task: the tail flag, or the reserved name
    // "PRINT:MEM" in the file name field.
    const bool memory = task.isMemoryTaskTail
                        || trelvo::text::fromGbkField(task.stTask.cImageFileName) == QLatin1String("PRINT:MEM");
    ui->widget_taskSetWid->setEnabled(!memory);
    loadTaskSettings(task);
    ui->tableView_task->setCurrentIndex(m_taskTableModel->index(row, 0));
    m_nextRow = 0;
    // Comes after loadTaskSettings, which writes into the fields: a change handler that lights
    // Save on the way cannot leave a task without edits looking unsaved.
    ui->btn_taskSetSave->setEnabled(false);
}

void TrelvoPrinterClassic::updateTaskRowState(const PrintStatusBlock &state, int row)
{
    taskTables().setRowState(row, state, QTime::currentTime());
}

// Target 1 fills the task page; any other value fills the preview page and returns before the
// shown task id and the print figures are touched, so a look at a file in the thumbnail list does
// not disturb them.
void TrelvoPrinterClassic::showTaskInfo(const TL_PRN_IMAGE_INFO &info, const QString &path, int target,
                                        const QString &taskId)
{
    QLabel *const taskPage[] = {ui->label_42, ui->label_44, ui->label_46, ui->label_48,
                                ui->label_50, ui->label_52, ui->label_54};
    QLabel *const previewPage[] = {ui->label_20, ui->label_22, ui->label_31, ui->label_33,
                                   ui->label_35, ui->label_37, ui->label_39};
    QLabel *const *labels = target == 1 ? taskPage : previewPage;
    // The file name goes through m_fileNames, which is why entry 0 of the label arrays is not
    // written below.
    m_fileNames[target == 1 ? 1 : 0]->setPath(path);
    labels[1]->setText(TaskInfoText::resolution(info));
    labels[2]->setText(QString::number(info.nColorChannelNum));
    labels[3]->setText(TaskInfoText::dotDepth(info));
    labels[4]->setText(TaskInfoText::widthMM(info));
    labels[5]->setText(TaskInfoText::heightMM(info));
    labels[6]->setText(TaskInfoText::area(info));
    if (target != 1)
        return;
    m_printTracker.setShownTaskId(taskId);
    // These zero texts are what the page shows when printStatistics leaves the strings alone.
    QString speed = QStringLiteral("0.000 m2/h"), length = QStringLiteral("0.000 m"), time = QStringLiteral("00:00:00");
    // The task's own print, if it had one: never the figures of the row
    // clicked before it.
    printStatistics(taskId, &speed, &length, &time);
    ui->label_printCapacity_data->setText(speed);
    ui->label_printeLength_data->setText(length);
    ui->label_printTimer_data->setText(time);
}

void TrelvoPrinterClassic::loadTaskSettings(const TL_PRINT_TASK_EA &task)
{
    // Undoes disableTaskPanel, which may have greyed these groups when the list ran empty. The
    // Save button is left out on purpose of order: callers set it after the load.
    for (QWidget *w : {static_cast<QWidget *>(ui->groupBox_taskSet), static_cast<QWidget *>(ui->groupBox_MarginEnable),
                       static_cast<QWidget *>(ui->groupBox_Rio), static_cast<QWidget *>(ui->groupBox_QR),
                       static_cast<QWidget *>(ui->groupBox_flip), static_cast<QWidget *>(ui->btn_singleTaskSet)})
        w->setEnabled(true);
    // From here on region changes, actions and the editing check can refer to this task. It is a
    // copy, so a later change in the task manager does not reach it until the task is loaded
    // again.
    m_panelTask = task;
    const TL_PRINT_TASK &t = task.stTask;
    const TL_PRN_IMAGE_INFO &info = t.stPrnInfo;

    // Emptied first, because the choices depend on the task's image and the head setup and would
    // otherwise pile up with each click.
    ui->comboBox_Pass->clear();
    const QList<int> passes = TaskInfoText::passChoices(info, m_config.stBoardConfig.stRasterCfgInfo.fXRasterPrecision,
                                                        m_config.stHeadConfig.nHeadsVerGroup,
                                                        m_config.stHeadConfig.fHeadLineDPI);
    for (const int pass : passes) {
        ui->comboBox_Pass->addItem(QString::number(pass));
        // The item just added is the last one, hence count - 1: with choices 4, 6, 8 and a task at
        // 6, the match comes when two items are in, and index 1 is chosen.
        if (pass == t.ePass)
            ui->comboBox_Pass->setCurrentIndex(ui->comboBox_Pass->count() - 1);
    }
    // A pass off the three raster steps (a print resolution between them) is
    // shown as the task has it, after them: the first three keep their
    // resolutions, and a save leaves the pass as it is unless another is chosen.
    if (!passes.contains(t.ePass)) {
        // With choices 4, 6, 8 and a task at 5, the box ends up as 4, 6, 8, 5 with index 3 chosen.
        ui->comboBox_Pass->addItem(QString::number(t.ePass));
        ui->comboBox_Pass->setCurrentIndex(ui->comboBox_Pass->count() - 1);
    }
    ui->lineEdit_nPage->setText(QString::number(t.nPage));
    // Format 'g' drops trailing zeros, so 1 shows as "1" and 2.5 as "2.5"; the spaces below have
    // two fixed decimals, so 2.5 shows as "2.50".
    ui->lineEdit_XPage->setText(QString::number(t.nXPage, 'g', 6));
    ui->lineEdit_YPage->setText(QString::number(t.nYPage, 'g', 6));
    ui->lineEdit_XSpace->setText(QString::number(t.fXSpace, 'f', 2));
    ui->lineEdit_YSpace->setText(QString::number(t.fYSpace, 'f', 2));
    ui->groupBox_Rio->setChecked(t.bRegionalPrint);
    ui->label_40->setRectVisible(t.bRegionalPrint);
    ui->lineEdit_RioX->setText(QString::number(t.Roi.x));
    ui->lineEdit_RioY->setText(QString::number(t.Roi.y));
    ui->lineEdit_RioWidth->setText(QString::number(t.Roi.w));
    ui->lineEdit_RioHeight->setText(QString::number(t.Roi.h));
    // Width goes with the X resolution and height with the Y resolution; the two can differ, so
    // they must not be swapped.
    ui->lineEdit_RioRealWidth->setText(TaskInfoText::lengthMM(t.Roi.w, info.nXDPI));
    ui->lineEdit_RioRealHeight->setText(TaskInfoText::lengthMM(t.Roi.h, info.nYDPI));
    ui->label_40->setImageRect(QRect(int(t.Roi.x), int(t.Roi.y), int(t.Roi.w), int(t.Roi.h)));
    ui->label_40->setDpi(int(info.nXDPI), int(info.nYDPI));
    showTaskMargins(t);
    ui->checkBox_reverse->setChecked(t.isReverse);
    ui->checkBox_HMirror->setChecked(t.isHorizontalMirror);
    // Stands last and has the final word on the whole settings widget, also over the plain memory
    // check in appendTaskRow: a task that is being printed is locked too.
    ui->widget_taskSetWid->setEnabled(taskPanelEditable(task));
}

// Each Y margin field can be typed in only while its own check box is on; the two X margins have
// no such switch. The fields are filled even when switched off, so the stored value stays visible.
void TrelvoPrinterClassic::showTaskMargins(const TL_PRINT_TASK &t)
{
    ui->groupBox_MarginEnable->setChecked(t.bTaskMarginEnable);
    ui->lineEdit_XMargin->setText(QString::number(t.fXMargin, 'f', 2));
    ui->lineEdit_AXMargin->setText(QString::number(t.fX2Margin, 'f', 2));
    ui->lineEdit_YMargin->setText(QString::number(t.fYMargin, 'f', 2));
    ui->lineEdit_AYMargin->setText(QString::number(t.fY2Margin, 'f', 2));
    ui->checkBox_YMargin->setChecked(t.nYMarginEn);
    ui->lineEdit_YMargin->setEnabled(t.nYMarginEn);
    ui->checkBox_AYMargin->setChecked(t.nAStationEn);
    ui->lineEdit_AYMargin->setEnabled(t.nAStationEn);
}

// Only the task being printed is locked: while task A prints, task B can still be edited. A memory
// task is locked at all times.
bool TrelvoPrinterClassic::taskPanelEditable(const TL_PRINT_TASK_EA &task) const
{
    const bool memory = task.stTask.cImageFileName == QByteArray("PRINT:MEM") || task.isMemoryTaskTail;
    const bool printing = printRunning() && TaskRecord::taskId(task) == printingTaskId();
    return !memory && !printing;
}

// The task on the panel wins over the table's current row, which can move without the panel
// following. If the panel shows row 2 and the current row has moved to 4, the result is 2. When
// the panel's task is not in the table, the current row counts, and -1 means there is none.
int TrelvoPrinterClassic::actedTaskRow() const
{
    const int shown = m_taskTables ? m_taskTables->rowOfTask(TaskRecord::taskId(m_panelTask)) : -1;
    return shown >= 0 ? shown : ui->tableView_task->currentIndex().row();
}

// An empty id means that there is no row to act on; callers must check for it.
QString TrelvoPrinterClassic::actedTaskId() const
{
    const int row = actedTaskRow();
    return row < 0 || !m_taskTables ? QString() : m_taskTables->taskIdAt(row);
}

void TrelvoPrinterClassic::showTaskAfterRemoval()
{
    const QModelIndex current = ui->tableView_task->currentIndex();
    if (current.isValid()) {
        // The row that is current after the removal is shown through the same path as a click, so
        // preview, labels and panel change together.
        onTaskTableItemClicked(current);
        return;
    }
    // Zeroed so that the removed task's id and resolution are no longer used by actedTaskRow and
    // onPrintRegionChanged.
    std::memset(&m_panelTask, 0, sizeof m_panelTask);
    // Resets the file name, the shown task id and the print figures; the texts it makes from the
    // empty header are wiped by the loop that follows.
    showTaskInfo(TL_PRN_IMAGE_INFO{}, QString(), 1, QString());
    for (QLabel *label : {ui->label_44, ui->label_46, ui->label_48, ui->label_50, ui->label_52, ui->label_54})
        label->clear();
    disableTaskPanel();
    ui->label_40->clearImage();
}

// Rows named "PRINT:MEM" take a road of their own, as their data lies under the task id and their
// settings are locked; other rows are loaded in full from the task manager.
void TrelvoPrinterClassic::onTaskTableItemClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_nextRow = index.row();
    const QString id = taskTables().taskIdAt(index.row());
    if (taskTables().nameAt(index.row()) == QLatin1String("PRINT:MEM")) {
        // Received raster data: its file lies in "temp", named by the task id.
        ui->widget_taskSetWid->setEnabled(false);
        // The page's task from here on, whose settings take no edits.
        TL_PRINT_TASK_EA received;
        std::memset(&received, 0, sizeof received);
        if (m_printTaskManager->getTask(&received, id))
            m_panelTask = received;
        // For id "A1" the raster is temp/A1 and its preview temp/A1.bmp.
        const QString raster = AppCenterEnvConfig::instance()->config()->appDirPath() + QStringLiteral("/temp/") + id;
        if (id.isEmpty() || !QFileInfo::exists(raster + QStringLiteral(".bmp")))
            return;
        TL_PRN_IMAGE_INFO info{};
        TaskConfigManager::GetPrnFileInfo(raster, &info);
        showTaskInfo(info, raster, 1, id);
        ui->label_40->setImageFile(raster + QStringLiteral(".bmp"));
        return;
    }
    if (id.isEmpty()) {
        XLOG_ERROR(QStringLiteral("Current task index invalid!"));
        return;
    }
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_printTaskManager->getTask(&task, id)) {
        XLOG_ERROR(QStringLiteral("Failed to get task from queue!"));
        return;
    }
    // Passing true hands over the task's print region as well; loadTaskSettings then decides
    // whether the rectangle is visible.
    showTaskPreview(task, true);
    showTaskInfo(task.stTask.stPrnInfo, TaskRecord::filePath(task.stTask), 1, id);
    loadTaskSettings(task);
    ui->btn_taskSetSave->setEnabled(false);
}

// Carries the rectangle from the preview into the fields only. The region stored in m_panelTask
// stays as it was.
void TrelvoPrinterClassic::onPrintRegionChanged(const QRect &rect)
{
    const TL_PRN_IMAGE_INFO &info = m_panelTask.stTask.stPrnInfo;
    ui->lineEdit_RioX->setText(QString::number(rect.x()));
    ui->lineEdit_RioY->setText(QString::number(rect.y()));
    ui->lineEdit_RioWidth->setText(QString::number(rect.width()));
    ui->lineEdit_RioHeight->setText(QString::number(rect.height()));
    ui->lineEdit_RioRealWidth->setText(TaskInfoText::lengthMM(rect.width(), info.nXDPI));
    ui->lineEdit_RioRealHeight->setText(TaskInfoText::lengthMM(rect.height(), info.nYDPI));
}

void TrelvoPrinterClassic::onPrintRegionBoxClicked()
{
    ui->btn_taskSetSave->setEnabled(true);
    ui->label_40->setRectVisible(ui->groupBox_Rio->isChecked());
}

void TrelvoPrinterClassic::onArrayPrintModeChanged()
{
    storeSwitchBox(ui->checkBox_arrayPrint, "array print mode",
                   [](TL_PRINTER_CONFIG &cfg, int on) { cfg.stCommonConfig.nArrayPrintMode = on; });
}

void TrelvoPrinterClassic::onOilInkChanged()
{
    setInkSwitch(ui->checkBox_oilInk, 2, "oil ink switch");
}

// The box has already changed when this runs, so its present state is the wanted one. The change
// is made inside updatePrinterConfig, and set only has to write 1 or 0 into the right field.
void TrelvoPrinterClassic::storeSwitchBox(QCheckBox *box, const char *what,
                                          const std::function<void(TL_PRINTER_CONFIG &, int)> &set)
{
    const bool on = box->isChecked();
    const ConfigRecordEdit::Result stored = updatePrinterConfig(
        [&](TL_PRINTER_CONFIG &cfg) {
            set(cfg, on ? 1 : 0);
            return true;
        },
        what);
    if (stored == ConfigRecordEdit::Stored)
        return;
    // The box shows what the device keeps.
    box->setChecked(!on);
    // The box is put back first, so it is already right when the failure is told. setChecked emits
    // toggled but not clicked, so a slot connected to clicked does not store again.
    tellConfigStoreFailure(stored);
}

// Counterpart of the enabling loop in loadTaskSettings, with the Save button added.
void TrelvoPrinterClassic::disableTaskPanel()
{
    for (QWidget *w : {static_cast<QWidget *>(ui->groupBox_taskSet), static_cast<QWidget *>(ui->groupBox_MarginEnable),
                       static_cast<QWidget *>(ui->groupBox_flip), static_cast<QWidget *>(ui->groupBox_Rio),
                       static_cast<QWidget *>(ui->groupBox_QR), static_cast<QWidget *>(ui->btn_singleTaskSet),
                       static_cast<QWidget *>(ui->btn_taskSetSave)})
        w->setEnabled(false);
}

int TrelvoPrinterClassic::deletePrnFile(const QString &path, const QStringList &folders, bool cutHalf)
{
    return PrnFileRemoval::remove(path, folders, cutHalf);
}

void TrelvoPrinterClassic::onQREncodeClicked()
{
    // The switch is saved with the task settings page.
    ui->btn_taskSetSave->setEnabled(true);
}

void TrelvoPrinterClassic::onBtnQRBrowseClicked()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, translate("File"),
                                                      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                                      QStringLiteral("*.tiff *.tif *.jpeg *.bmp"));
    // A cancelled dialog returns an empty name, and the logo path already entered is kept.
    if (!file.isEmpty())
        ui->lineEdit_QR_LogoPath->setText(file);
}

void TrelvoPrinterClassic::onBtnQRCodeSetClicked()
{
    // One QR window: a new click replaces the last.
    delete m_qrCodeWid;
    // A window of its own, owned by the main window so that it goes with it.
    m_qrCodeWid = new QRCodeWid(m_programDir, this);
    // The connection ends with the window that was deleted, so each new one has to be connected
    // again.
    connect(m_qrCodeWid, &QRCodeWid::infoChanged, this, &TrelvoPrinterClassic::showQRCodeSettings);
    m_qrCodeWid->raise();
    m_qrCodeWid->show();
    m_qrCodeWid->activateWindow();
}
