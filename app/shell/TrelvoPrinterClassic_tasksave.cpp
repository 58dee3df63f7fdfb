// The task settings page: its save into the task it shows, the region edits
// checked against the print file, and the advanced settings button. The
// machine-wide values the save also changes (print resolution, flip and QR
// defaults, configuration margins) are written only once the task itself
// was updated, so a refused save leaves the machine as it was.
#include "TrelvoPrinterClassic.h"

#include "AdvancedTaskSetWidget.h"
#include "ui_TrelvoPrinterClassic.h"

#include "PrintTaskManager.h"
#include "RecordText.h"
#include "TaskConfigManager.h"
#include "TaskPageSave.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QStandardItemModel>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kPagesColumn = 5;
constexpr int kStateColumn = 3;
constexpr int kStatePrinting = 2;

QString mmText(uint32_t pixels, uint32_t dpi)
{
    const double mm = dpi ? pixels * 25.4 / double(dpi) : 0.0;
    return QStringLiteral("%1 mm").arg(mm, 0, 'f', 2);
}

// The QR defaults of "taskConfig.ini" the save changes, kept to put back.
struct QrDefaults
{
    bool enabled;
    int width, height, xPos, yPos;
    QString text;
    int textAdd;
    QString logoPath;

    static QrDefaults read(const TaskConfigManager &c)
    {
        return {c.getQREnabled(), c.getQRWidth(), c.getQRHeight(), c.getQRXPos(), c.getQRYPos(),
                c.getQRText(),    c.getQRTextAdd(), c.getQRLogoPath()};
    }
    void write(TaskConfigManager &c) const
    {
        c.setQREnabled(enabled);
        c.setQRWidth(width);
        c.setQRHeight(height);
        c.setQRXPos(xPos);
        c.setQRYPos(yPos);
        c.setQRText(text);
        c.setQRTextAdd(textAdd);
        c.setQRLogoPath(logoPath);
    }
};

} // namespace

void TrelvoPrinterClassic::showRegionRealSize(const TL_PRINT_TASK &task)
{
    ui->lineEdit_RioRealWidth->setText(mmText(task.Roi.w, task.stPrnInfo.nXDPI));
    ui->lineEdit_RioRealHeight->setText(mmText(task.Roi.h, task.stPrnInfo.nYDPI));
}

void TrelvoPrinterClassic::onRioValueChanged()
{
    const int row = actedTaskRow();
    auto shown = std::make_unique<TL_PRINT_TASK_EA>();
    std::memset(shown.get(), 0, sizeof *shown);
    if (row < 0 || !m_printTaskManager->getTask(shown.get(), taskTables().taskIdAt(row)))
        return;
    const QRect typed(int(ui->lineEdit_RioX->text().toUInt()), int(ui->lineEdit_RioY->text().toUInt()),
                      int(ui->lineEdit_RioWidth->text().toUInt()), int(ui->lineEdit_RioHeight->text().toUInt()));
    const TL_PRN_IMAGE_INFO &info = shown->stTask.stPrnInfo;
    // The preview's image size when it shows one, else the print file's.
    QSize size = ui->label_40->imageSize();
    if (size.isEmpty())
        size = QSize(int(info.nWidth), int(info.nHeight));
    if (QRect(QPoint(0, 0), size).contains(typed)) {
        // The selection on the preview follows the fields.
        ui->label_40->setImageRect(typed);
        return;
    }
    // Not inside the print file: the whole image again.
    TL_PRINT_TASK whole = shown->stTask;
    whole.Roi = {0, 0, uint32_t(size.width()), uint32_t(size.height())};
    ui->lineEdit_RioX->setText(QStringLiteral("0"));
    ui->lineEdit_RioY->setText(QStringLiteral("0"));
    ui->lineEdit_RioWidth->setText(QString::number(size.width()));
    ui->lineEdit_RioHeight->setText(QString::number(size.height()));
    showRegionRealSize(whole);
    ui->label_40->setImageRect(QRect(QPoint(0, 0), size));
    showSettingsMessage("warning", "Invalid parameter!");
}

void TrelvoPrinterClassic::tellTaskGone()
{
    showSettingsMessage("warning", "The task is no longer in the task list, its settings were not saved.");
}

bool TrelvoPrinterClassic::refuseUnsavedTaskSettings()
{
    if (!ui->btn_taskSetSave->isEnabled())
        return false;
    showSettingsMessage("information", "Please save the settings!");
    return true;
}

void TrelvoPrinterClassic::onBtnTaskSetSaveClicked()
{
    ui->btn_taskSetSave->setEnabled(false);
    const QModelIndex current = ui->tableView_task->selectionModel()->currentIndex();
    if (!current.isValid()) {
        XLOG_WARN(QStringLiteral("Current selected item invalid!"));
        return;
    }
    // The page's values are those of the task it shows: they go to that task,
    // whichever row another road made current meanwhile (the selected row's
    // task before the page showed any).
    const QString shownId = TaskRecord::taskId(m_panelTask);
    const int row = shownId.isEmpty() ? current.row() : taskTables().rowOfTask(shownId);
    if (row < 0) {
        XLOG_INFO(QStringLiteral("Failed to get single task"));
        tellTaskGone();
        return;
    }
    if (!m_taskTableModel->item(row, kPagesColumn)) {
        XLOG_ERROR(QStringLiteral("Current task index invalid!"));
        return;
    }
    if (m_taskTableModel->index(row, kStateColumn).data(Qt::UserRole).toInt() == kStatePrinting) {
        XLOG_WARN(QStringLiteral("Task is printing!"));
        showSettingsMessage("warning", "The current task is printing, please wait.");
        return;
    }
    const QModelIndex idIndex = m_taskTableModel->index(row, 0);
    if (!idIndex.isValid()) {
        XLOG_ERROR(QStringLiteral("Current task name invalid!"));
        return;
    }
    const QString taskId = idIndex.data(Qt::UserRole).toString();
    auto record = std::make_unique<TL_PRINT_TASK_EA>();
    std::memset(record.get(), 0, sizeof *record);
    if (!m_printTaskManager->getTask(record.get(), taskId)) {
        XLOG_INFO(QStringLiteral("Failed to get single task"));
        tellTaskGone();
        return;
    }
    TL_PRINT_TASK &task = record->stTask;

    TaskPageSave::Page page;
    page.pass = ui->comboBox_Pass->currentText();
    page.page = ui->lineEdit_nPage->text();
    page.xPage = ui->lineEdit_XPage->text();
    page.yPage = ui->lineEdit_YPage->text();
    page.xSpace = ui->lineEdit_XSpace->text();
    page.ySpace = ui->lineEdit_YSpace->text();
    page.reverse = ui->checkBox_reverse->isChecked();
    page.horizontalMirror = ui->checkBox_HMirror->isChecked();
    page.region = ui->groupBox_Rio->isChecked();
    page.regionX = ui->lineEdit_RioX->text();
    page.regionY = ui->lineEdit_RioY->text();
    page.regionWidth = ui->lineEdit_RioWidth->text();
    page.regionHeight = ui->lineEdit_RioHeight->text();
    page.marginEnable = ui->groupBox_MarginEnable->isChecked();
    page.xMargin = ui->lineEdit_XMargin->text();
    page.yMarginEn = ui->checkBox_YMargin->isChecked();
    page.yMargin = ui->lineEdit_YMargin->text();
    page.x2Margin = ui->lineEdit_AXMargin->text();
    page.aStationEn = ui->checkBox_AYMargin->isChecked();
    page.y2Margin = ui->lineEdit_AYMargin->text();

    const bool passChanged = task.ePass != int32_t(page.pass.trimmed().toLongLong());
    const int passIndex = ui->comboBox_Pass->currentIndex();
    const TaskPageSave::Outcome outcome = TaskPageSave::apply(page, task);
    if (!outcome.notNumber.isEmpty())
        XLOG_WARN(QStringLiteral("Not a number in %1, the task keeps its value").arg(outcome.notNumber));
    if (outcome.regionReplaced) {
        ui->lineEdit_RioX->setText(QString::number(task.Roi.x));
        ui->lineEdit_RioY->setText(QString::number(task.Roi.y));
        ui->lineEdit_RioWidth->setText(QString::number(task.Roi.w));
        ui->lineEdit_RioHeight->setText(QString::number(task.Roi.h));
        ui->btn_taskSetSave->setEnabled(false);
        showRegionRealSize(task);
        showSettingsMessage("warning", "Invalid parameter!");
    }
    onRioValueChanged();

    // The margin group counts only while the operator sees it (never when
    // the print settings save runs this).
    const bool storeMargins = ui->groupBox_MarginEnable->isVisible()
                              && TaskPageSave::marginsDiffer(task, m_config.stCommonConfig.stMarginConfig);

    // The QR code is rendered into the task from the defaults, so they are
    // set first and put back when the task is not updated.
    const bool qrShown = m_config.stUiConfig.nQrCodeShowMode != 0;
    const QrDefaults qrBefore = QrDefaults::read(*m_taskConfig);
    if (qrShown) {
        const QrDefaults typed{ui->groupBox_QR->isChecked(),
                               ui->lineEdit_QR_width->text().toInt(),
                               ui->lineEdit_QR_height->text().toInt(),
                               ui->lineEdit_QR_XPos->text().toInt(),
                               ui->lineEdit_QR_YPos->text().toInt(),
                               ui->lineEdit_QR_Data->text(),
                               ui->lineEdit_QR_Add->text().toInt(),
                               ui->lineEdit_QR_LogoPath->text()};
        typed.write(*m_taskConfig);
        m_taskConfig->loadQREncodeInfo();
        m_taskConfig->flushTaskQREncode(*record);
        // Rendering leaves a task alone when the code is off: unticked, the
        // code must not go on printing.
        if (!typed.enabled)
            record->stTask.stEncodeInof.isFlg = false;
    }

    QStandardItem *pagesItem = m_taskTableModel->item(row, kPagesColumn);
    if (!pagesItem) {
        XLOG_INFO(QStringLiteral("Failed to update task data"));
        return;
    }
    if (!m_printTaskManager->updateTask(*record, taskId)) {
        XLOG_ERROR(QStringLiteral("Failed to replace task!") + RecordText::read(task.cImageFilePath));
        tellTaskGone();
        if (qrShown) {
            qrBefore.write(*m_taskConfig);
            m_taskConfig->loadQREncodeInfo();
        }
        return;
    }
    pagesItem->setData(QPoint(int(task.nPage), int(task.nYPage)), Qt::UserRole);
    pagesItem->setText(TaskPageSave::pagesText(task));
    // The page shows the task as stored, its values normalised.
    auto stored = std::make_unique<TL_PRINT_TASK_EA>();
    std::memset(stored.get(), 0, sizeof *stored);
    if (m_printTaskManager->getTask(stored.get(), taskId))
        loadTaskSettings(*stored);
    ui->btn_taskSetSave->setEnabled(false);

    // The task is stored: now the values that are the machine's too.
    if (passChanged) {
        const double precision = m_config.stBoardConfig.stRasterCfgInfo.fXRasterPrecision;
        updatePrinterConfig([&](TL_PRINTER_CONFIG &c) {
            c.stHeadConfig.fPrintDPI = TaskPageSave::printDpiForPass(precision, passIndex, c.stHeadConfig.fPrintDPI);
            return true;
        }, "print resolution");
    }
    if (ui->checkBox_reverse->isChecked() != m_taskConfig->isReverse())
        m_taskConfig->setTaskReverse(ui->checkBox_reverse->isChecked());
    if (ui->checkBox_HMirror->isChecked() != m_taskConfig->isHorizontalMirror())
        m_taskConfig->setTaskHorizontalMirror(ui->checkBox_HMirror->isChecked());
    if (storeMargins) {
        const auto stored = updatePrinterConfig([&task](TL_PRINTER_CONFIG &c) {
            TaskPageSave::copyMargins(task, c.stCommonConfig.stMarginConfig);
            return true;
        }, "task margins");
        if (stored == ConfigRecordEdit::Stored) {
            // The bar shows what was stored; setting its texts stores nothing.
            const TL_MARGIN_CONFIG &m = m_config.stCommonConfig.stMarginConfig;
            ui->lineEdit->setText(QString::number(m.fX1Margin, 'f', 2));
            ui->lineEdit_2->setText(QString::number(m.fY1Margin, 'f', 2));
            ui->lineEdit_3->setText(QString::number(m.fZMargin, 'f', 2));
            ui->checkBox_GYMargin->setChecked(m.nYMarginEn);
        }
    }
}

void TrelvoPrinterClassic::onBtnSingleTaskSetClicked()
{
    if (m_taskTableModel->rowCount() == 0) {
        XLOG_INFO(QStringLiteral("No task in current task list!"));
        return;
    }
    // The task the page shows, whichever row a right click made current.
    const int row = std::max(0, actedTaskRow());
    const QModelIndex idIndex = m_taskTableModel->index(row, 0);
    if (!idIndex.isValid()) {
        XLOG_ERROR(QStringLiteral("Current task index invalid!"));
        return;
    }
    if (refuseUnsavedTaskSettings())
        return;
    auto record = std::make_unique<TL_PRINT_TASK_EA>();
    std::memset(record.get(), 0, sizeof *record);
    if (!m_printTaskManager->getTask(record.get(), idIndex.data(Qt::UserRole).toString())) {
        XLOG_INFO(QStringLiteral("Failed to get single task"));
        return;
    }
    openAdvancedTaskSettings(*record, row);
}

void TrelvoPrinterClassic::openAdvancedTaskSettings(const TL_PRINT_TASK_EA &task, int row)
{
    // One window at a time: a new one replaces the one opened before.
    delete m_advancedTaskSet;
    auto *dialog = new AdvancedTaskSetWidget(task, TLHANDLE(m_deviceHandle.load()), row, nullptr);
    m_advancedTaskSet = dialog;
    dialog->setObjectName(QStringLiteral("AdvancedTaskSetWidget"));
    connect(dialog, &AdvancedTaskSetWidget::sigTaskEdited, this, &TrelvoPrinterClassic::onCurrentTaskSetEdited);
    // Later, not inside the dialog's own signal: it is still on the stack.
    connect(dialog, &AdvancedTaskSetWidget::sigClose, this, [this, dialog] {
        if (m_advancedTaskSet == dialog)
            m_advancedTaskSet = nullptr;
        dialog->deleteLater();
        // The panel as it is for the task it shows now, which may be another
        // one, or one that began printing meanwhile.
        ui->widget_taskSetWid->setEnabled(taskPanelEditable(m_panelTask));
    });
    dialog->show();
    dialog->raise();
    ui->widget_taskSetWid->setEnabled(false);
}
