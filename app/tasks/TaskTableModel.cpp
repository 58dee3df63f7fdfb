/*
 * Fills and reads two item models, one for the current tasks and one for the history. appendTask
 * stores the task id and the page totals under kDataRole beside the visible text, and the later
 * look-ups and state changes work from those values. History rows come from historyRow, which
 * takes over cells from the row before when the fields match. setHistory may spread that work over
 * several threads, but appends the rows to the model itself, in order.
 */
#include "TaskTableModel.h"

#include "QtGbk.h"
#include "TaskRecord.h"

#include <QPoint>
#include <QStandardItemModel>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const char *const kTimeFormat = "HH:mm:ss";

// Rows a worker makes at a time: fewer than this are made at once.
constexpr int kRowsPerWorker = 500;

// Either sign is enough: the flag of the record or the reserved file name.
bool isMemoryTask(const TL_PRINT_TASK_EA &task)
{
    return task.isMemoryTaskTail
           || trelvo::text::fromGbkField(task.stTask.cImageFileName) == QLatin1String("PRINT:MEM");
}

QString shortest(double v)
{
    return QString::number(v, 'g', 6);
}

// The digits of v, zero-padded to width, at out; returns the end.
char *putNumber(char *out, quint64 v, int width = 1)
{
    // The largest quint64, 18446744073709551615, has exactly 20 digits.
    char digits[20];
    int n = 0;
    // Runs at least once, so 0 still gives one digit. The digits come out lowest first and are
    // written back in reverse: 7 with width 2 gets one '0' in front and becomes "07". No
    // terminator is written, so callers use the returned end.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
        *out++ = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// v as QString::number(v) writes it.
char *putInteger(char *out, qint64 v)
{
    if (v < 0)
        *out++ = '-';
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive value does
    // not fit a qint64. For -5 the subtraction wraps round to 5.
    return putNumber(out, v < 0 ? 0 - quint64(v) : quint64(v));
}

// Appends v as shortest() writes it: whole numbers below a million are
// written as integers, which they read the same as.
void appendShortest(QString &text, double v)
{
    // 999999 is the last whole number that six digits write out in full; 1000000 would read
    // "1e+06". NaN fails the first test and infinity the second, so neither reaches the conversion
    // to an integer.
    if (v == std::trunc(v) && std::fabs(v) < 1e6) {
        char digits[24];
        text += QLatin1String(digits, int(putInteger(digits, qint64(v)) - digits));
    } else {
        text += shortest(v);
    }
}

// A centred, read-only cell for the others to be copies of: each role set
// anew would cost an allocation, and the history fills 60,000 cells.
std::unique_ptr<QStandardItem> cellPrototype()
{
    auto cell = std::make_unique<QStandardItem>(QString());
    cell->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    cell->setEditable(false);
    return cell;
}

// The clone belongs to the caller until a row with it is appended to a model.
QStandardItem *copyOf(const QStandardItem &prototype, const QString &text)
{
    QStandardItem *item = prototype.clone();
    item->setText(text);
    return item;
}

} // namespace

TaskTableModel::TaskTableModel(QStandardItemModel *tasks, QStandardItemModel *history, Translate translate)
    : m_tasks(tasks), m_history(history), m_translate(std::move(translate)), m_cell(cellPrototype())
{
}

TaskTableModel::~TaskTableModel() = default;

TaskTableModel::HistoryRowMaker::HistoryRowMaker() : prototype(cellPrototype()), pages(cellPrototype())
{
    // Gives the prototype the role in advance, so that its copies replace a value instead of
    // adding a role.
    pages->setData(QPoint(), kDataRole);
}

// Without a translator the English text is shown as it is.
QString TaskTableModel::tr(const char *english) const
{
    const QString text = QString::fromUtf8(english);
    return m_translate ? m_translate(text) : text;
}

QStandardItem *TaskTableModel::cell(const QString &text) const
{
    return copyOf(*m_cell, text);
}

// Dots divided by dots per inch, times 25.4 mm: 7200 dots at 720 DPI make 254 mm. A resolution of
// 0 gives 0 instead of a division by zero.
double TaskTableModel::widthMM(const TL_PRN_IMAGE_INFO &info)
{
    return info.nXDPI ? double(info.nWidth) * 25.4 / double(info.nXDPI) : 0.0;
}

double TaskTableModel::heightMM(const TL_PRN_IMAGE_INFO &info)
{
    return info.nYDPI ? double(info.nHeight) * 25.4 / double(info.nYDPI) : 0.0;
}

// Totals first, then what is done: 3 pages by 2 with 1 and 0 done reads "3/2/1/0".
QString TaskTableModel::pagesText(int totalPages, int totalYPages, int page, int ypage)
{
    return QStringLiteral("%1/%2/%3/%4").arg(totalPages).arg(totalYPages).arg(page).arg(ypage);
}

QString TaskTableModel::startTimeText(const SYSTEMTIME &t)
{
    // "yyyy-MM-dd HH:mm:ss", each field as wide as its value needs beyond that.
    char text[40];
    // The buffer cannot overflow: six 16-bit values of at most 5 digits and 5 separators make 35
    // characters.
    char *at = putNumber(text, t.wYear, 4);
    // Each separator is paired with the field it precedes, so the loop needs no special case:
    // month 3 and day 5 add "-03-05".
    const struct
    {
        char before;
        uint16_t value;
    } fields[] = {{'-', t.wMonth}, {'-', t.wDay}, {' ', t.wHour}, {':', t.wMinute}, {':', t.wSecond}};
    for (const auto &f : fields) {
        *at++ = f.before;
        at = putNumber(at, f.value, 2);
    }
    return QString::fromLatin1(text, int(at - text));
}

// The cells must be added in the order of the column constants, by which the other methods find
// them. The returned row number holds only until a row before it is removed.
int TaskTableModel::appendTask(const TL_PRINT_TASK_EA &task, const QTime &now)
{
    const TL_PRINT_TASK &t = task.stTask;
    const TL_PRN_IMAGE_INFO &info = t.stPrnInfo;
    const QString id = TaskRecord::taskId(task);

    QList<QStandardItem *> row;
    row << cell(trelvo::text::fromGbkField(t.cImageFileName));
    // The visible name need not be unique, so the id is kept beside it for taskIdAt and rowOfTask.
    row.first()->setData(id, kDataRole);
    row << cell(dpiText(info));
    row << cell(sizeText(info));
    row << cell(tr("Standby"));
    // A raster from memory shows the time it was added; other tasks show zeros until setRowState
    // reports the upload.
    row << cell(isMemoryTask(task) ? now.toString(QLatin1String(kTimeFormat)) : tr("00:00:00"));
    auto *pages = cell(QStringLiteral("%1/%2/0/0").arg(t.nPage).arg(shortest(t.nYPage)));
    // setRowState writes the whole cell anew and takes the totals from here, x for pages and y for
    // the second count.
    pages->setData(QPoint(int(t.nPage), int(t.nYPage)), kDataRole);
    row << pages;
    row << cell(trelvo::text::fromGbkField(t.cImageFilePath));
    m_tasks->appendRow(row);
    return m_tasks->rowCount() - 1;
}

QString TaskTableModel::dpiText(const TL_PRN_IMAGE_INFO &info)
{
    return QStringLiteral("%1 * %2").arg(info.nXDPI).arg(info.nYDPI);
}

QString TaskTableModel::sizeText(const TL_PRN_IMAGE_INFO &info)
{
    return QStringLiteral("%1 * %2").arg(QString::number(widthMM(info), 'f', 1), QString::number(heightMM(info), 'f', 1));
}

// Changes only the two texts that depend on the image; false means there is no such row.
bool TaskTableModel::setRowImage(int row, const TL_PRN_IMAGE_INFO &info)
{
    if (row < 0 || row >= m_tasks->rowCount())
        return false;
    m_tasks->item(row, Dpi)->setText(dpiText(info));
    m_tasks->item(row, Size)->setText(sizeText(info));
    return true;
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
        // Written with each uploading status, so the time of the last one stays.
        m_tasks->item(row, StartTime)->setText(now.toString(QLatin1String(kTimeFormat)));
        pages->setText(progress);
        break;
    case kPrintRowPrinting:
        // Only "%1" is replaced and the last percent sign stays: 45.04 reads "Printing:45.0%".
        status->setText(tr("Printing:%1%").arg(QString::number(s.progress, 'f', 1)));
        pages->setText(progress);
        break;
    case kPrintRowFinished:
        status->setText(tr("Finished"));
        // Shows the totals as done whatever the status block says, so 3 by 2 ends as "3/2/3/2".
        pages->setText(pagesText(totals.x(), totals.y(), totals.x(), totals.y()));
        break;
    case kPrintRowCanceled:
        // The page text is left alone and keeps showing how far the task got.
        status->setText(tr("Canceled"));
        break;
    default:
        // A state without a text here leaves the row and its stored state as they were. It still
        // returns true, because the row exists.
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
    // item() gives null for a row past the end, so a bad row ends in an empty id.
    const QStandardItem *item = row >= 0 ? m_tasks->item(row, Name) : nullptr;
    return item ? item->data(kDataRole).toString() : QString();
}

QString TaskTableModel::nameAt(int row) const
{
    return cellText(row, Name);
}

// 0 stands both for a missing row and for a task that has had no state yet.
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
    // A row without an id reads as empty too, so an empty id would otherwise match it.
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
    // Removing the rows keeps the column headers, which clear() of the model would drop.
    m_tasks->removeRows(0, m_tasks->rowCount());
}

// Fetched once, before any worker starts, so the translator is called only on the caller's thread.
TaskTableModel::HistoryTexts TaskTableModel::historyTexts() const
{
    return {tr("Finished"), tr("Canceled:%1%")};
}

// Neighbouring history records often differ little, so the maker keeps the name, path and size
// cells of the record before. A cell is made again only when its fields differ, which saves
// decoding the GBK text and formatting the numbers.
QList<QStandardItem *> TaskTableModel::historyRow(const TL_PRINT_TASK_EA &task, const HistoryTexts &texts,
                                                  HistoryRowMaker &maker)
{
    const auto cell = [&maker](const QString &text) { return copyOf(*maker.prototype, text); };
    const TL_PRINT_TASK &t = task.stTask;
    const TL_PRINT_TASK *last = maker.last ? &maker.last->stTask : nullptr;
    if (!last || qstrncmp(last->cImageFileName, t.cImageFileName, sizeof t.cImageFileName) != 0)
        maker.name.reset(cell(trelvo::text::fromGbkField(t.cImageFileName)));
    if (!last || qstrncmp(last->cImageFilePath, t.cImageFilePath, sizeof t.cImageFilePath) != 0)
        maker.path.reset(cell(trelvo::text::fromGbkField(t.cImageFilePath)));
    const TL_PRN_IMAGE_INFO &info = t.stPrnInfo;
    // Compares the four values the text is made from. 7200 by 3600 dots at 720 DPI read "254.0 *
    // 127.00".
    if (!last || last->stPrnInfo.nWidth != info.nWidth || last->stPrnInfo.nHeight != info.nHeight
        || last->stPrnInfo.nXDPI != info.nXDPI || last->stPrnInfo.nYDPI != info.nYDPI)
        maker.size.reset(cell(QString::number(widthMM(info), 'f', 1) + QLatin1String(" * ")
                              + QString::number(heightMM(info), 'f', 2)));
    if (!maker.finished)
        maker.finished.reset(cell(texts.finished));
    // Points at the caller's record, not at a copy, so the record must still exist, unchanged,
    // when the same maker is used again.
    maker.last = &task;
    const QChar slash(QLatin1Char('/'));
    QList<QStandardItem *> row;
    row.reserve(HistoryColumns);
    // Copies of a cell share its roles until one of them changes.
    row << maker.name->clone();
    row << maker.size->clone();
    // Any end state other than canceled is shown as finished. A canceled row needs its own cell
    // for the percentage, such as "Canceled:37.50%".
    row << (task.nEndState == kPrintRowCanceled ? cell(texts.canceled.arg(QString::number(task.fEndProgress, 'f', 2)))
                                                : maker.finished->clone());
    // "pages/yPages/done/yDone", built in one string.
    QString done;
    done.reserve(48);
    // Used twice: the text is copied into done before the second number overwrites the digits.
    char digits[24];
    done += QLatin1String(digits, int(putInteger(digits, t.nPage) - digits));
    done += slash;
    appendShortest(done, t.nYPage);
    done += slash;
    appendShortest(done, t.fPrintDoneNum);
    done += slash;
    done += QLatin1String(digits, int(putInteger(digits, t.nYPrintDoneNum) - digits));
    auto *pages = copyOf(*maker.pages, done);
    pages->setData(QPoint(int(t.nPage), int(t.nYPage)), kDataRole);
    row << pages;
    row << maker.path->clone();
    row << cell(startTimeText(t.stPrintStartTime));
    return row;
}

// A fresh maker has no record before it, so every cell is made from this one.
void TaskTableModel::appendHistory(const TL_PRINT_TASK_EA &task)
{
    HistoryRowMaker maker;
    m_history->appendRow(historyRow(task, historyTexts(), maker));
}

void TaskTableModel::setHistory(const QVector<TL_PRINT_TASK_EA> &records)
{
    clearHistory();
    const HistoryTexts texts = historyTexts();
    // The cells of a long history are made on all cores (a cell belongs to
    // no model until its row is appended, here, in order).
    std::vector<QList<QStandardItem *>> rows(std::size_t(records.size()));
    // Each worker copies its own cell: copies of one shared cell would have
    // every core count references on the same memory.
    const auto makeRows = [&](const std::pair<int, int> &range) {
        // One maker for each range, so no cell is shared between threads. Each worker writes only
        // the rows of its own range and needs no lock, and the first row of a range is always made
        // in full.
        HistoryRowMaker maker;
        for (int i = range.first; i < range.second; ++i)
            rows[std::size_t(i)] = historyRow(records.at(i), texts, maker);
    };
    std::vector<std::pair<int, int>> ranges;
    // 1200 records give the ranges 0 to 500, 500 to 1000 and 1000 to 1200, the end not included.
    for (int at = 0; at < records.size(); at += kRowsPerWorker)
        ranges.emplace_back(at, std::min(at + kRowsPerWorker, records.size()));
    // The call waits for all ranges, so the locals the lambda refers to outlive the workers. A
    // single range is done right here, without the cost of a thread.
    if (ranges.size() > 1)
        QtConcurrent::blockingMap(ranges, makeRows);
    else if (!ranges.empty())
        makeRows(ranges.front());
    // The model takes over the cells with each row. Going through rows by index keeps the records'
    // order, whichever worker ended first.
    for (const QList<QStandardItem *> &row : rows)
        m_history->appendRow(row);
}

void TaskTableModel::clearHistory()
{
    m_history->removeRows(0, m_history->rowCount());
}

int TaskTableModel::historyCount() const
{
    return m_history->rowCount();
}

// Gives an empty text when there is no such cell.
QString TaskTableModel::historyText(int row, int column) const
{
    const QStandardItem *item = row >= 0 ? m_history->item(row, column) : nullptr;
    return item ? item->text() : QString();
}
