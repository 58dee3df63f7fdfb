// The main window's test prints: charts sent straight to the board without a
// task, and the test-chart PRN of the heads added as an ordinary task.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "DeviceCommand.h"
#include "PrintTaskManager.h"
#include "PrnToBmpConverter.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "TestTaskBuilder.h"
#include "XLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardItemModel>

#include <cstring>

// Prints test charts in two ways. A chart code goes through the state checks, takes in the
// parameter bar, is built into a task record from the configuration read from the device, and is
// sent to the board without entering the task list. The chart file of the heads is instead made
// into an ordinary task, with preview, row and panel. In the direct way the order matters: the bar
// is committed before the configuration is read, and true is returned only once the board has
// accepted the record.
bool TrelvoPrinterClassic::printTestFile(int code, bool commitBar)
{
    const TLHANDLE handle = m_deviceHandle.load();
    if (!DeviceCommand::isValid(handle) || printBusy()) {
        XLOG_INFO(QStringLiteral("State invalid, cannot print test chart"));
        return false;
    }
    // Checked before the parameter bar is committed, so a chart refused for the printer's state
    // leaves half-typed margins alone.
    if (DeviceCommand::functionStatus(handle) != 0 || endUnderWay("Test chart"))
        return false;
    // The operator's chart takes the margins the bar shows, typed or not yet
    // confirmed: a tool button takes no focus.
    if (commitBar && !commitParameterBar())
        return false;
    const unsigned ucode = unsigned(code);
    // Stays all zero for the other chart codes; only the template chart needs the header of a
    // task's file.
    TL_PRN_IMAGE_INFO templateInfo{};
    if (ucode == TestTaskBuilder::kTemplateCode) {
        // The task the page shows, not the row an arrow key or a peer's
        // query made current without showing it.
        const QString id = actedTaskId();
        if (id.isEmpty()) {
            TLDialog::showMessage(translate("information"),
                                  translate("Please select a task as the positioning template!"), translate("Yes"),
                                  false, QString(), false, 0);
            return false;
        }
        TL_PRINT_TASK_EA task;
        std::memset(&task, 0, sizeof task);
        if (!m_printTaskManager->getTask(&task, id)) {
            XLOG_INFO(QStringLiteral("Failed to get task"));
            TLDialog::showMessage(translate("error"), translate("The task read error!"), translate("Yes"), false,
                                  QString(), false, 0);
            return false;
        }
        const QString path = TaskRecord::filePath(task.stTask);
        // The header is read from the file itself, which also proves that the file is still there
        // and readable before anything is sent.
        if (!QFileInfo(path).isFile() || !TaskConfigManager::GetPrnFileInfo(path, &templateInfo)) {
            TLDialog::showMessage(translate("error"), translate("The task file not exit!"), translate("Yes"), false,
                                  QString(), false, 0);
            return false;
        }
    }
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    // Read from the device after commitParameterBar, so that margins just confirmed are in it;
    // read earlier, the chart would be built with the old ones.
    if (!ConfigRecordEdit::read(handle, &cfg, "test chart")) {
        XLOG_ERROR(QStringLiteral("Failed to read config, test chart not sent"));
        return false;
    }
    TL_PRINT_TASK task;
    if (!TestTaskBuilder::build(ucode, cfg, AppCenterEnvConfig::instance()->config()->appDirPath(), templateInfo, &task))
        return false;
    XLOG_INFO(QStringLiteral("tlPrintSendTask task:\n") + TaskRecord::taskToString(task));
    // The send call takes two task records; a chart has only one, so the second is passed zeroed.
    TL_PRINT_TASK second;
    std::memset(&second, 0, sizeof second);
    if (const int refused = tlPrintSendTask(handle, &task, &second); refused != 0) {
        tellPrintRefused(boardRefusal(refused));
        return false;
    }
    return true;
}

void TrelvoPrinterClassic::onPrintTestFileButtonClicked()
{
    // Null when the slot is called directly and not by a signal; there is no button to take a code
    // from then.
    const QObject *button = sender();
    if (!button)
        return;
    bool ok = false;
    // A button without a usable "code" property leaves ok false. Without that check it would count
    // as code 0.
    const unsigned code = button->property("code").toUInt(&ok);
    if (ok)
        printTestFile(int(code), true);
}

void TrelvoPrinterClassic::appendPropertyPage()
{
    const QString program = AppCenterEnvConfig::instance()->config()->appDirPath();
    const QDir folder(program + QLatin1Char('/') + TestTaskBuilder::chartFolder(m_config));
    if (!folder.exists()) {
        XLOG_ERROR(QStringLiteral("Test file path does not exist!"));
        return;
    }
    // The pattern covers the whole name, so "chart.prn" matches while its preview "chart.prn.bmp"
    // does not. The list is unsorted: with several charts in the folder, the one taken depends on
    // the file system.
    const QStringList files = folder.entryList({QStringLiteral("*.pr?")}, QDir::Files, QDir::NoSort);
    if (files.isEmpty())
        return;
    const QString path = folder.filePath(files.first());
    onTBtnTaskSetClicked();
    // The conversion runs only when the preview is absent; later calls reuse the image beside the
    // chart.
    if (!QFileInfo::exists(path + QStringLiteral(".bmp"))) {
        PrnToBmpConverter converter;
        converter.setDevice(m_deviceHandle.load());
        converter.converter(path, m_config.stUiConfig.nThumbShowMode == 1);
    }
    ui->label_40->setImageFile(path + QStringLiteral(".bmp"));
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_taskConfig->createPrintTask(task, path)) {
        XLOG_ERROR(QStringLiteral("Test task creation failed!"));
        return;
    }
    TL_PRINT_TASK &t = task.stTask;
    // Replaces what createPrintTask has set, so that the chart goes out with counts of 1 and
    // without a print region.
    t.isTestFileType = 0;
    t.ptdPrintType = 0;
    t.nPage = 1;
    t.nXPage = t.nYPage = 1.0f;
    t.bRegionalPrint = 0;
    ui->label_40->setImageSize(QSize(int(t.stPrnInfo.nWidth), int(t.stPrnInfo.nHeight)));
    // The list first: a full list gets no row.
    if (!m_printTaskManager->addTask(task)) {
        tellTaskListFull();
        return;
    }
    // Only reached with the task in the list, so the labels, the row and m_lastCreatedTaskId never
    // name a task that was refused.
    showTaskInfo(t.stPrnInfo, path, 1, TaskRecord::taskId(task));
    appendTaskRow(task);
    m_lastCreatedTaskId = TaskRecord::taskId(task);
    ui->btn_taskSetSave->setEnabled(false);
}
