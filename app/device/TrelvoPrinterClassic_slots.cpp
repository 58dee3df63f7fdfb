// Small slots between the operator's settings widgets, the task list and the
// device: the edited task, the task page's Save button and margin boxes, the
// double-direction corrections, the folder tree, the detect-port file check
// and the blinking ink-lack labels.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AdvancedTaskValues.h"
#include "PrintTaskManager.h"
#include "RecordText.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr int kFolderRole = Qt::UserRole + 20;
constexpr int kDetectPrn = 0;
constexpr int kDetectImage = 1;
constexpr const char *kImageSuffixes[] = {"tif", "tiff", "jpg", "png", "bmp", "jpeg"};
constexpr int kChannelCodes = 15;

// The record's correction tables hold three materials and three speeds.
int correctionIndex(int value)
{
    return std::clamp(value, 0, 2);
}

} // namespace

bool TrelvoPrinterClassic::onCurrentTaskSetEdited(const TL_PRINT_TASK_EA &task, const QString &taskId)
{
    // The window's own fields onto the task as the list holds it now: what
    // the print road stored meanwhile (its resume data, the station of two
    // stations) stays.
    auto stored = std::make_unique<TL_PRINT_TASK_EA>();
    if (!m_printTaskManager->editTask(taskId, [&task](TL_PRINT_TASK_EA &listed) {
            AdvancedTaskValues::copyWritten(task.stTask, listed.stTask);
        }, stored.get())) {
        XLOG_ERROR(QStringLiteral("Failed to replace task!") + RecordText::read(task.stTask.cImageFilePath));
        tellTaskGone();
        return false;
    }
    // The page follows the task it shows; it stays on another task shown
    // meanwhile. Edits not yet saved on it stay too: only the margins, which
    // both store, show what was stored.
    if (TaskRecord::taskId(m_panelTask) == taskId) {
        if (ui->btn_taskSetSave->isEnabled()) {
            m_panelTask = *stored;
            showTaskMargins(stored->stTask);
        } else {
            loadTaskSettings(*stored);
            ui->btn_taskSetSave->setEnabled(false);
        }
    }
    return true;
}

void TrelvoPrinterClassic::onTaskSetSaveChanged()
{
    ui->btn_taskSetSave->setEnabled(true);
}

void TrelvoPrinterClassic::onCheckBoxYMarginChanged(bool checked)
{
    ui->lineEdit_YMargin->setEnabled(checked);
}

void TrelvoPrinterClassic::onCheckBoxAYMarginChanged(bool checked)
{
    ui->lineEdit_AYMargin->setEnabled(checked);
}

void TrelvoPrinterClassic::onDbCorrectValueChanged(int speed)
{
    const int material = correctionIndex(ui->comboBox_16->currentIndex());
    const int column = correctionIndex(speed);
    ui->doubleSpinBox_dbDir->setValue(m_config.stCommonConfig.stCorrectPrintConfig.fDbDirCorrect[material][column]);
    ui->comboBox_GYSpeed->setCurrentIndex(speed);
}

void TrelvoPrinterClassic::onDoubleDiffHorizontalValueChanged(int value)
{
    updatePrinterConfig(
        [value](TL_PRINTER_CONFIG &record) {
            record.stCommonConfig.stCorrectPrintConfig.nDuplesHorMicorAdjustReal = value;
            return true;
        },
        "horizontal double-sided difference");
}

void TrelvoPrinterClassic::onDoubleDiffVerticalValueChanged(int value)
{
    updatePrinterConfig(
        [value](TL_PRINTER_CONFIG &record) {
            record.stCommonConfig.stCorrectPrintConfig.nDuplesMicorAdjustReal = value;
            return true;
        },
        "vertical double-sided difference");
}

void TrelvoPrinterClassic::onCustomTreeItemClicked(const QModelIndex &)
{
    ui->fileTreeView->clearSelection();
}

void TrelvoPrinterClassic::onCustomTreeItemDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    ui->fileTreeView->clearSelection();
    showPreviewFolder(index.data(kFolderRole).toString());
}

void TrelvoPrinterClassic::onDetectPortPrint()
{
    if (m_detectPortPath.isEmpty() || !QFileInfo::exists(m_detectPortPath))
        return;
    const QString suffix = QFileInfo(m_detectPortPath).suffix();
    bool wrongType = false;
    if (m_detectPortFileType == kDetectPrn)
        wrongType = suffix != QLatin1String("prn");
    else if (m_detectPortFileType == kDetectImage)
        wrongType = std::none_of(std::begin(kImageSuffixes), std::end(kImageSuffixes), [&](const char *s) {
            return suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
        });
    if (wrongType)
        XLOG_ERROR(QStringLiteral("file type error:") + m_detectPortPath);
}

void TrelvoPrinterClassic::toggleInkLackLabel(int code)
{
    m_isInkLack = true;
    m_inkLackMask |= 1 << (unsigned(code) % 32);
    if (code < 0 || code >= kChannelCodes)
        return;
    QLabel *label = inkLevelLabels()[std::size_t(code)];
    label->setEnabled(!label->isEnabled());
}
