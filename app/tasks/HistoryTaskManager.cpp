/*
 * Keeps the list of past print tasks in a file of fixed-size raw records. Storage, limit and
 * saving after changes lie with TaskRecordList; this class passes calls on, logs failed saves and
 * reads the file back. loadHistoryTask() first adopts an empty list that may not be written, and
 * allows writing only when the file was missing, empty or read to its last whole record. An
 * unreadable history is therefore not overwritten by the next change.
 */
#include "HistoryTaskManager.h"

#include "TaskRecord.h"
#include "XLogger.h"

#include <QFile>
#include <QHash>

#include <algorithm>

#include <cerrno>
#include <cstring>

namespace {

using Change = TaskRecordList::Change;

// Every record is written, the ones not shown included.
constexpr qint64 kReadBlockBytes = 1 << 20;

const TaskRecordList::Policies kPolicies{TaskRecordList::InsertPolicy::NewestFirstDropOldest,
                                         TaskRecordList::SavePolicy::AfterEachChange, nullptr, false};

} // namespace

HistoryTaskManager::HistoryTaskManager(const QString &programDir, QObject *parent) : HistoryTaskManager(programDir, 100, parent) {}

HistoryTaskManager::HistoryTaskManager(const QString &programDir, int limit, QObject *parent)
    : QObject(parent), m_list(limit, kPolicies, programDir + QStringLiteral("/TrelvoPrinter/historyTask.dat"))
{
}

bool HistoryTaskManager::addHistoryTask(const TL_PRINT_TASK_EA &task)
{
    return reported(m_list.insert(task), "addHistoryTask");
}

bool HistoryTaskManager::appendHistoryTask(const TL_PRINT_TASK_EA &task)
{
    return reported(m_list.append(task), "appendHistoryTask");
}

void HistoryTaskManager::clearHistoryTasks()
{
    reported(m_list.clear(), "clearHistoryTasks");
}

int HistoryTaskManager::taskCount() const { return m_list.count(); }
int HistoryTaskManager::maxHistoryCount() const { return m_list.limit(); }
void HistoryTaskManager::setMaxHistoryCount(int limit) { m_list.setLimit(limit); }
bool HistoryTaskManager::getTask(TL_PRINT_TASK_EA *out, int index) const { return m_list.getAt(index, out); }
QVector<TL_PRINT_TASK_EA> HistoryTaskManager::tasks() const { return m_list.shownRecords(); }

int HistoryTaskManager::getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const
{
    return m_list.getPrnInfoAt(index, out) ? 1 : 0;
}

bool HistoryTaskManager::setHistoryTaskAt(const TL_PRINT_TASK_EA &task, int index)
{
    return reported(m_list.setAt(index, task), "setHistoryTaskAt");
}

bool HistoryTaskManager::removeHistoryTaskAt(int index)
{
    return reported(m_list.removeAt(index), "removeHistoryTaskAt");
}

bool HistoryTaskManager::reported(TaskRecordList::Change change, const char *operation) const
{
    // Only a failed save is logged, under the caller's name; the other outcomes besides Done just
    // give false.
    if (change == Change::NotSaved)
        XLOG_FOR(XLogger::Error, operation, "Failed to write file:" + filePath());
    return change == Change::Done;
}

QString HistoryTaskManager::filePath() const { return m_list.filePath(); }
void HistoryTaskManager::setFilePath(const QString &path) { m_list.setFilePath(path); }

bool HistoryTaskManager::loadHistoryTask()
{
    const QString path = filePath();
    // Until the file has been read whole, changes do not write it.
    m_list.adopt({}, {}, true, false);
    QFile file(path);
    if (!file.exists()) {
        // False does not mean an error here: with no file, or an empty one, the list starts empty
        // and may be written.
        m_list.adopt({}, {}, true, true);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR("History file " + path + " cannot be read (" + file.errorString() +
                   "); it is left as it is and not written.");
        return false;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        m_list.adopt({}, {}, true, true);
        return false;
    }
    const qint64 full = qint64(sizeof(TL_PRINT_TASK_EA));
    const qint64 old = TL_PRINT_TASK_EA_OLD_SIZE;
    // The record size is told from the file size alone. A file that only the old size divides
    // holds old records; one that both sizes divide, or neither, is read with the full size.
    const qint64 recordSize = (size % old == 0 && size % full != 0) ? old : full;
    const qint64 count = size / recordSize;
    if (size % recordSize != 0)
        XLOG_ERROR(QString("History file %1 ends in %2 bytes of an incomplete record; they are ignored.")
                       .arg(path)
                       .arg(size % recordSize));
    QVector<TL_PRINT_TASK_EA> records;
    records.reserve(int(count));
    std::vector<bool> shown;
    shown.reserve(std::size_t(count));
    // The same file printed again is looked for once.
    QHash<QByteArray, bool> present;
    // Whole blocks of records at a time.
    const qint64 perBlock = std::max<qint64>(1, kReadBlockBytes / recordSize);
    QByteArray block;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 inBlock = i % perBlock;
        if (inBlock == 0) {
            const qint64 want = std::min(perBlock, count - i) * recordSize;
            block.resize(int(want));
            const qint64 got = file.read(block.data(), want);
            // Cut to what was really read, with an error (-1) counted as 0, so the check below
            // sees a short read.
            block.resize(int(std::max<qint64>(0, got)));
        }
        // Whole records ahead of the gap are still used. They are adopted for this run, but
        // writing stays off, because saving the shorter list would lose the rest of the file.
        if ((inBlock + 1) * recordSize > block.size()) {
            XLOG_ERROR(QString("History file %1 could not be read past record %2; it is left as it is and not "
                               "written.")
                           .arg(path)
                           .arg(i));
            m_list.adopt(std::move(records), shown, true, false);
            return false;
        }
        // Bytes after 976 stay zero for older records. A record whose PRN
        // file is not there now is kept, not shown.
        records << TaskRecord::fromRaw(block.constData() + inBlock * recordSize, std::size_t(recordSize));
        const TL_PRINT_TASK_EA &task = records.constLast();
        const char *printed = task.stTask.cImageFilePath;
        const QByteArray key =
            QByteArray::fromRawData(printed, int(qstrnlen(printed, sizeof task.stTask.cImageFilePath)));
        auto known = present.constFind(key);
        if (known == present.constEnd())
            known = present.insert(QByteArray(key.constData(), key.size()), TaskRecord::isFilePresent(task));
        // One flag for each record, in the same order, as adopt() takes the two lists side by
        // side.
        shown.push_back(known.value());
    }
    m_list.adopt(std::move(records), shown, true, true);
    return true;
}

bool HistoryTaskManager::saveHistoryTask()
{
    // Taken before the save, as it only chooses which message a failure gets.
    const bool empty = m_list.count() == 0;
    const TaskRecordList::SaveResult result = m_list.save();
    if (result == TaskRecordList::SaveResult::Failed) {
        if (empty)
            XLOG_ERROR("Failed to open file:" + QString::fromLocal8Bit(std::strerror(errno)));
        else
            XLOG_ERROR("Failed to write file:" + filePath());
    }
    // Any result but Saved gives false, though only Failed is logged.
    return result == TaskRecordList::SaveResult::Saved;
}
