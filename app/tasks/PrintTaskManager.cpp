/*
 * Puts a task-list interface in front of one TaskRecordList, which holds the records and does the
 * locking. Most methods forward a single call and reduce its detailed result to true or false, so
 * a caller learns that a change failed but not why. Loading and saving add the log lines. Changes
 * reach the disk on request, so a caller that wants them kept must call saveTaskListToFile.
 */
#include "PrintTaskManager.h"

#include "TaskRecord.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>


namespace {

using Change = TaskRecordList::Change;

// Tasks with a code image are never stored: the image lives in memory only.
bool storable(const TL_PRINT_TASK_EA &task)
{
    // The file is looked up at the time of the call, so the same task may be storable now and not
    // later.
    return TaskRecord::isFilePresent(task) && !task.stTask.stEncodeInof.isFlg;
}

// New tasks go to the end while there is room, the list is saved on request, and storable picks
// the records worth writing.
const TaskRecordList::Policies kPolicies{TaskRecordList::InsertPolicy::AppendWhileRoom,
                                         TaskRecordList::SavePolicy::OnRequest, storable, true};

} // namespace

PrintTaskManager::PrintTaskManager(const QString &programDir, QObject *parent) : PrintTaskManager(programDir, 100, parent) {}

// The list file's path is only composed here; nothing is read until loadTaskListFromFile is
// called.
PrintTaskManager::PrintTaskManager(const QString &programDir, int limit, QObject *parent)
    : QObject(parent), m_list(limit, kPolicies, programDir + QStringLiteral("/TrelvoPrinter/TaskList.dat"))
{
}

bool PrintTaskManager::addTask(const TL_PRINT_TASK_EA &task) { return m_list.insert(task) == Change::Done; }
void PrintTaskManager::clearTasks() { m_list.clear(); }
int PrintTaskManager::taskCount() const { return m_list.count(); }
int PrintTaskManager::maxTaskCount() const { return m_list.limit(); }
void PrintTaskManager::setMaxTaskCount(int limit) { m_list.setLimit(limit); }

bool PrintTaskManager::getTask(TL_PRINT_TASK_EA *out, const QString &taskId) const { return m_list.get(taskId, out); }
bool PrintTaskManager::getTaskAt(TL_PRINT_TASK_EA *out, int index) const { return m_list.getAt(index, out); }
int PrintTaskManager::indexOfTask(const QString &taskId) const { return m_list.indexOf(taskId); }
QString PrintTaskManager::taskIdAt(int index) const { return m_list.idAt(index); }

bool PrintTaskManager::getPrnInfo(TL_PRN_IMAGE_INFO *out, const QString &taskId) const
{
    return m_list.getPrnInfo(taskId, out);
}

int PrintTaskManager::getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const
{
    return m_list.getPrnInfoAt(index, out) ? 1 : 0;
}

bool PrintTaskManager::updateTask(const TL_PRINT_TASK_EA &task, const QString &taskId)
{
    return m_list.update(taskId, task) == Change::Done;
}

// change works on the record inside the list's own step, so an update made between a separate
// getTask and updateTask cannot be lost. It should be short and should not call back into this
// manager.
bool PrintTaskManager::editTask(const QString &taskId, const std::function<void(TL_PRINT_TASK_EA &)> &change,
                                TL_PRINT_TASK_EA *stored)
{
    return m_list.edit(taskId, change, stored) == Change::Done;
}

bool PrintTaskManager::setTaskAt(const TL_PRINT_TASK_EA &task, int index) { return m_list.setAt(index, task) == Change::Done; }
bool PrintTaskManager::removeTask(const QString &taskId) { return m_list.remove(taskId) == Change::Done; }
bool PrintTaskManager::removeTaskAt(int index) { return m_list.removeAt(index) == Change::Done; }

QString PrintTaskManager::filePath() const { return m_list.filePath(); }
void PrintTaskManager::setFilePath(const QString &path) { m_list.setFilePath(path); }

// Reads whole records of fixed size until the file ends. False means that the file is missing or
// cannot be opened; a damaged tail is logged, and the whole records before it are still taken.
bool PrintTaskManager::loadTaskListFromFile()
{
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR("Task list file open failed!");
        return false;
    }
    QVector<TL_PRINT_TASK_EA> records;
    char raw[sizeof(TL_PRINT_TASK_EA)];
    for (;;) {
        // A full record continues the loop. Fewer bytes mean a cut-off last record, 0 the end of
        // the file and -1 a read error, and each of these ends it.
        const qint64 got = file.read(raw, qint64(sizeof raw));
        if (got == qint64(sizeof raw)) {
            const TL_PRINT_TASK_EA task = TaskRecord::fromRaw(raw, sizeof raw);
            // A task whose print file has gone is left out without a log line.
            if (TaskRecord::isFilePresent(task))
                records << task;
            continue;
        }
        if (got > 0)
            XLOG_ERROR("Task data incomplete, file may be corrupted");
        break;
    }
    // The records are handed over together once reading has ended, so the list does not change
    // while the file is being read.
    m_list.adopt(std::move(records), {}, false, false);
    XLOG_INFO(QString("Successfully loaded %1 tasks").arg(m_list.count()));
    return true;
}

bool PrintTaskManager::saveTaskListToFile()
{
    switch (m_list.save()) {
    case TaskRecordList::SaveResult::Saved:
        return true;
    case TaskRecordList::SaveResult::NoFolder:
        XLOG_ERROR("Create task list folder failed!");
        return false;
    case TaskRecordList::SaveResult::Failed:
        XLOG_ERROR("Task list file open failed!");
        return false;
    }
    // Reached only if save returns a value outside the cases above, which counts as a failure.
    return false;
}
