#include "TaskTableModel.h"

#include "QtGbk.h"
#include "TaskRecord.h"

#include <QPoint>
#include <QStandardItemModel>

namespace {

const char *const kTimeFormat = "HH:mm:ss";

bool isMemoryTask(const TL_PRINT_TASK_EA &task)
{
    return task.isMemoryTaskTail
           || trelvo::text::fromGbkField(task.stTask.cImageFileName) == QLatin1String("PRINT:MEM");
}

QString shortest(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

TaskTableModel::TaskTableModel(QStandardItemModel *tasks, QStandardItemModel *history, Translate translate)
    : m_tasks(tasks), m_history(history), m_translate(std::move(translate))
{
}

QString TaskTableModel::tr(const char *english) const
{
    const QString text = QString::fromUtf8(english);
    return m_translate ? m_translate(text) : text;
}

QStandardItem *TaskTableModel::cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

double TaskTableModel::widthMM(const TL_PRN_IMAGE_INFO &info)
{
    return info.nXDPI ? double(info.nWidth) * 25.4 / double(info.nXDPI) : 0.0;
}

double TaskTableModel::heightMM(const TL_PRN_IMAGE_INFO &info)
{
    return info.nYDPI ? double(info.nHeight) * 25.4 / double(info.nYDPI) : 0.0;
}

QString TaskTableModel::pagesText(int totalPages, int totalYPages, int page, int ypage)
{
    return QStringLiteral("%1/%2/%3/%4").arg(totalPages).arg(totalYPages).arg(page).arg(ypage);
}

QString TaskTableModel::startTimeText(const SYSTEMTIME &t)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(t.wYear, 4, 10, QLatin1Char('0'))
        .arg(two(t.wMonth), two(t.wDay), two(t.wHour), two(t.wMinute), two(t.wSecond));
}

int TaskTableModel::appendTask(const TL_PRINT_TASK_EA &task, const QTime &now)
{
    const TL_PRINT_TASK &t = task.stTask;
    const TL_PRN_IMAGE_INFO &info = t.stPrnInfo;
    const QString id = TaskRecord::taskId(task);

    QList<QStandardItem *> row;
    row << cell(trelvo::text::fromGbkField(t.cImageFileName));
    row.first()->setData(id, kDataRole);
    row << cell(QStringLiteral("%1 * %2").arg(info.nXDPI).arg(info.nYDPI));
    row << cell(QStringLiteral("%1 * %2")
                    .arg(QString::number(widthMM(info), 'f', 1), QString::number(heightMM(info), 'f', 1)));
    row << cell(tr("Standby"));
    row << cell(isMemoryTask(task) ? now.toString(QLatin1String(kTimeFormat)) : tr("00:00:00"));
    auto *pages = cell(QStringLiteral("%1/%2/0/0").arg(t.nPage).arg(shortest(t.nYPage)));
    pages->setData(QPoint(int(t.nPage), int(t.nYPage)), kDataRole);
    row << pages;
    row << cell(trelvo::text::fromGbkField(t.cImageFilePath));
    m_tasks->appendRow(row);
    return m_tasks->rowCount() - 1;
}

bool TaskTableModel::setRowState(int row, const PrintStatusBlock &s, const QTime &now)
{
    if (row < 0 || row >= m_tasks->rowCount())
        return false;
    QStandardItem *status = m_tasks->item(row, Status);
    QStandardItem *pages = m_tasks->item(row, Page);
    const QPoint totals = pages ? pages->data(kDataRole).toPoint() : QPoint();
    const QString progress = pagesText(totals.x(), totals.y(), s.page, s.ypage);
    switch (s.state) {
    case kPrintRowUploading:
        status->setText(tr("Uploading"));
        m_tasks->item(row, StartTime)->setText(now.toString(QLatin1String(kTimeFormat)));
        pages->setText(progress);
        break;
    case kPrintRowPrinting:
        status->setText(tr("Printing:%1%").arg(QString::number(s.progress, 'f', 1)));
        pages->setText(progress);
        break;
    case kPrintRowFinished:
        status->setText(tr("Finished"));
        pages->setText(pagesText(totals.x(), totals.y(), totals.x(), totals.y()));
        break;
    case kPrintRowCanceled:
        status->setText(tr("Canceled"));
        break;
    default:
        return true;
    }
    status->setData(s.state, kDataRole);
    return true;
}

int TaskTableModel::rowCount() const
{
    return m_tasks->rowCount();
}

QString TaskTableModel::taskIdAt(int row) const
{
    const QStandardItem *item = row >= 0 ? m_tasks->item(row, Name) : nullptr;
    return item ? item->data(kDataRole).toString() : QString();
}

QString TaskTableModel::nameAt(int row) const
{
    return cellText(row, Name);
}

int TaskTableModel::stateAt(int row) const
{
    const QStandardItem *item = row >= 0 ? m_tasks->item(row, Status) : nullptr;
    return item ? item->data(kDataRole).toInt() : 0;
}

QString TaskTableModel::cellText(int row, int column) const
{
    const QStandardItem *item = row >= 0 ? m_tasks->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

int TaskTableModel::rowOfTask(const QString &taskId) const
{
    if (taskId.isEmpty())
        return -1;
    for (int row = 0; row < m_tasks->rowCount(); ++row)
        if (taskIdAt(row) == taskId)
            return row;
    return -1;
}

bool TaskTableModel::removeRow(int row)
{
    return row >= 0 && row < m_tasks->rowCount() && m_tasks->removeRow(row);
}

void TaskTableModel::clearTasks()
{
    m_tasks->removeRows(0, m_tasks->rowCount());
}

QList<QStandardItem *> TaskTableModel::historyRow(const TL_PRINT_TASK_EA &task) const
{
    const TL_PRINT_TASK &t = task.stTask;
    QList<QStandardItem *> row;
    row << cell(trelvo::text::fromGbkField(t.cImageFileName));
    row << cell(QStringLiteral("%1 * %2")
                    .arg(QString::number(widthMM(t.stPrnInfo), 'f', 1),
                         QString::number(heightMM(t.stPrnInfo), 'f', 2)));
    row << cell(task.nEndState == kPrintRowCanceled
                    ? tr("Canceled:%1%").arg(QString::number(task.fEndProgress, 'f', 2))
                    : tr("Finished"));
    auto *pages = cell(QStringLiteral("%1/%2/%3/%4")
                           .arg(t.nPage)
                           .arg(shortest(t.nYPage), shortest(t.fPrintDoneNum))
                           .arg(t.nYPrintDoneNum));
    pages->setData(QPoint(int(t.nPage), int(t.nYPage)), kDataRole);
    row << pages;
    row << cell(trelvo::text::fromGbkField(t.cImageFilePath));
    row << cell(startTimeText(t.stPrintStartTime));
    return row;
}

void TaskTableModel::appendHistory(const TL_PRINT_TASK_EA &task)
{
    m_history->appendRow(historyRow(task));
}

void TaskTableModel::setHistory(const QList<TL_PRINT_TASK_EA> &records)
{
    clearHistory();
    for (const TL_PRINT_TASK_EA &task : records)
        m_history->appendRow(historyRow(task));
}

void TaskTableModel::clearHistory()
{
    m_history->removeRows(0, m_history->rowCount());
}

int TaskTableModel::historyCount() const
{
    return m_history->rowCount();
}

QString TaskTableModel::historyText(int row, int column) const
{
    const QStandardItem *item = row >= 0 ? m_history->item(row, column) : nullptr;
    return item ? item->text() : QString();
}
