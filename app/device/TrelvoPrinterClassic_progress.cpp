// Where the print tracking hands what it sees: the task table's row, the
// information panel, the history, and the end of the print (after which the
// window counts the ink the print used).
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "HistoryTaskManager.h"
#include "LastPrintFile.h"
#include "TaskRecord.h"
#include "InkResultScaler.h"
#include "XLogger.h"

#include <QStandardItemModel>

#include <cstring>

void TrelvoPrinterClassic::PrintEndAdapter::updateTaskRowState(const PrintStatusBlock &state, int row)
{
    m_window->updateTaskRowState(state, row);
}

void TrelvoPrinterClassic::PrintEndAdapter::showPrintPanel(const QString &speed, const QString &length,
                                                           const QString &elapsed)
{
    m_window->ui->label_printCapacity_data->setText(speed);
    m_window->ui->label_printeLength_data->setText(length);
    m_window->ui->label_printTimer_data->setText(elapsed);
}

void TrelvoPrinterClassic::PrintEndAdapter::recordHistory(const TL_PRINT_TASK_EA &task)
{
    m_window->m_historyTaskManager->addHistoryTask(task);
    m_window->refreshHistoryTable();
}

bool TrelvoPrinterClassic::PrintEndAdapter::printDropped(const TL_PRINT_TASK &task)
{
    return LastPrintFile::printLeftUnfinished(AppCenterEnvConfig::instance()->config()->appDirPath(),
                                              TaskRecord::filePath(task));
}

void TrelvoPrinterClassic::PrintEndAdapter::onPrintFinished()
{
    m_window->startInkCount();
    emit m_window->sigPrintFinished();
}

void TrelvoPrinterClassic::PrintEndAdapter::onPrintCancelhed()
{
    m_window->startInkCount();
    emit m_window->sigPrintCanceled();
}

void TrelvoPrinterClassic::startInkCount()
{
    TLInkCountControl *counter = inkCounter();
    if (!counter)
        return;
    // The counter takes its task while it is idle; a count still running
    // keeps its own and this print goes uncounted.
    if (m_inkCountRunning)
        return;
    m_inkCountRunning = true;
    m_inkCountFile = TaskRecord::filePath(m_printTracker.currentTask().stTask);
    counter->setHandle(m_deviceHandle.load());
    counter->setTask(m_printTracker.currentTask().stTask);
    emit sigToInkCount();
}

void TrelvoPrinterClassic::logInkUse()
{
    m_inkCountRunning = false;
    if (!inkCounter() || !inkCounter()->isResultValid())
        return;
    InkResultScaler::Printed printed;
    printed.canceled = m_printTracker.lastPrintCanceled();
    const TL_PRINT_TASK &task = m_printTracker.currentTask().stTask;
    printed.xPages = task.nXPage;
    printed.yPages = task.nYPage;
    printed.progress = m_printTracker.lastProgress();
    printed.pagesDone = m_printTracker.lastPage();
    InkResultScaler::Usage usage;
    if (!InkResultScaler::rescale(m_inkCountResult, m_inkCountTask, m_config, printed, &usage)) {
        XLOG_WARN(QStringLiteral("ink count of %1 planes not shown").arg(m_inkCountResult.prnInfo.nColorChannelNum));
        return;
    }
    static const char *const kNames[] = {"K", "C", "M", "Y", "LC", "LM", "LY", "LK",
                                         "White", "Oil", "Spot", "O", "R", "G", "B"};
    QStringList parts;
    for (int c = 0; c < InkResultScaler::kChannels; ++c)
        if (usage.volume[c] != 0 || usage.cost[c] != 0)
            parts << QStringLiteral("%1 %2/%3").arg(QLatin1String(kNames[c])).arg(usage.volume[c], 0, 'f', 3).arg(
                usage.cost[c], 0, 'f', 3);
    XLOG_INFO(QStringLiteral("ink used: %1; total %2, cost %3")
                  .arg(parts.join(QStringLiteral(", ")))
                  .arg(usage.totalVolume, 0, 'f', 3)
                  .arg(usage.totalCost, 0, 'f', 3));
}
