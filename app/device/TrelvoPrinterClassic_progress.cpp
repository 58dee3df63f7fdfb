// Where the print tracking hands what it sees: the task table's row, the
// information panel, the history, and the end of the print (after which the
// window counts the ink the print used).
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "HistoryTaskManager.h"
#include "LastPrintFile.h"
#include "SentPrintFile.h"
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
    if (!inkCounter())
        return;
    // What the print was, kept with its count: the next print may have
    // started, and ended, by the time it is counted.
    InkCountQueue::Count count;
    count.task = m_printTracker.currentTask().stTask;
    count.printed.canceled = m_printTracker.lastPrintCanceled();
    count.printed.xPages = count.task.nXPage;
    count.printed.yPages = count.task.nYPage;
    count.printed.progress = m_printTracker.lastProgress();
    count.printed.pagesDone = m_printTracker.lastPage();
    count.file = m_sentFile;
    m_inkCounts.add(std::move(count));
    startNextInkCount();
}

void TrelvoPrinterClassic::startNextInkCount()
{
    TLInkCountControl *counter = inkCounter();
    const InkCountQueue::Count *next = counter ? m_inkCounts.startNext() : nullptr;
    if (!next)
        return;
    // The counter takes its task while it is idle.
    counter->setHandle(m_deviceHandle.load());
    counter->setTask(next->task);
    if (next->file)
        counter->setFile(next->file->heldName());
    emit sigToInkCount();
}

void TrelvoPrinterClassic::logInkUse(const InkCountQueue::Count &count)
{
    if (!inkCounter() || !inkCounter()->isResultValid())
        return;
    // Written over in place since it was printed: what was read is not what printed.
    if (count.file && !count.file->isUnchanged()) {
        XLOG_WARN(QStringLiteral("ink not counted, the printed file was written over since its print: ")
                  + count.file->path());
        return;
    }
    InkResultScaler::Usage usage;
    if (!InkResultScaler::rescale(m_inkCountResult, m_inkCountTask, m_config, count.printed, &usage)) {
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
