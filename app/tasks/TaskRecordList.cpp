#include "TaskRecordList.h"

#include "AtomicFile.h"
#include "TaskRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TaskRecordList::TaskRecordList(int limit, const Policies &policies, const QString &filePath)
    : m_limit(limit), m_policies(policies), m_filePath(filePath)
{
}

int TaskRecordList::findLocked(const QString &taskId) const
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (TaskRecord::taskId(m_records[i]) == taskId)
            return int(i);
    return -1;
}

bool TaskRecordList::inRangeLocked(int index) const
{
    return index >= 0 && index < int(m_records.size());
}

TaskRecordList::Change TaskRecordList::changedLocked()
{
    if (m_policies.save != SavePolicy::AfterEachChange || !m_tied)
        return Change::Done;
    return saveLocked() == SaveResult::Saved ? Change::Done : Change::NotSaved;
}

TaskRecordList::Change TaskRecordList::insert(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (m_policies.insert == InsertPolicy::AppendWhileRoom) {
        if (int(m_records.size()) >= m_limit)
            return Change::Refused;
        m_records.push_back(task);
        return changedLocked();
    }
    if (m_limit <= 0)
        return Change::Refused;
    // The newest record matters more than the oldest one.
    while (int(m_records.size()) >= m_limit)
        m_records.pop_back();
    m_records.insert(m_records.begin(), task);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::append(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (int(m_records.size()) >= m_limit)
        return Change::Refused;
    m_records.push_back(task);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::clear()
{
    QMutexLocker lock(&m_lock);
    m_records.clear();
    return changedLocked();
}

int TaskRecordList::count() const
{
    QMutexLocker lock(&m_lock);
    return int(m_records.size());
}

int TaskRecordList::limit() const
{
    QMutexLocker lock(&m_lock);
    return m_limit;
}

void TaskRecordList::setLimit(int limit)
{
    QMutexLocker lock(&m_lock);
    m_limit = limit;
}

bool TaskRecordList::getAt(int index, TL_PRINT_TASK_EA *out) const
{
    QMutexLocker lock(&m_lock);
    if (!out || !inRangeLocked(index))
        return false;
    *out = m_records[std::size_t(index)];
    return true;
}

bool TaskRecordList::getPrnInfoAt(int index, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    if (!out || !inRangeLocked(index))
        return false;
    *out = m_records[std::size_t(index)].stTask.stPrnInfo;
    return true;
}

TaskRecordList::Change TaskRecordList::setAt(int index, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (!inRangeLocked(index))
        return Change::Refused;
    m_records[std::size_t(index)] = task;
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::removeAt(int index)
{
    QMutexLocker lock(&m_lock);
    if (!inRangeLocked(index))
        return Change::Refused;
    m_records.erase(m_records.begin() + index);
    return changedLocked();
}

bool TaskRecordList::get(const QString &taskId, TL_PRINT_TASK_EA *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_records[std::size_t(i)];
    return true;
}

bool TaskRecordList::getPrnInfo(const QString &taskId, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_records[std::size_t(i)].stTask.stPrnInfo;
    return true;
}

int TaskRecordList::indexOf(const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    return findLocked(taskId);
}

QString TaskRecordList::idAt(int index) const
{
    QMutexLocker lock(&m_lock);
    return inRangeLocked(index) ? TaskRecord::taskId(m_records[std::size_t(index)]) : QString();
}

TaskRecordList::Change TaskRecordList::update(const QString &taskId, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    m_records[std::size_t(i)] = task;
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::remove(const QString &taskId)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    m_records.erase(m_records.begin() + i);
    return changedLocked();
}

QString TaskRecordList::filePath() const
{
    QMutexLocker lock(&m_lock);
    return m_filePath;
}

void TaskRecordList::setFilePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_filePath = path;
}

void TaskRecordList::adopt(std::vector<TL_PRINT_TASK_EA> records, bool replace, bool tie)
{
    QMutexLocker lock(&m_lock);
    if (replace)
        m_records = std::move(records);
    else
        m_records.insert(m_records.end(), records.begin(), records.end());
    m_tied = tie;
}

TaskRecordList::SaveResult TaskRecordList::save()
{
    QMutexLocker lock(&m_lock);
    return saveLocked();
}

TaskRecordList::SaveResult TaskRecordList::saveLocked()
{
    const bool exists = QFileInfo::exists(m_filePath);
    if (m_records.empty() && !exists && !m_policies.emptyMakesFile)
        return SaveResult::Saved;
    if (!exists && !QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return SaveResult::NoFolder;
    std::string bytes;
    bytes.reserve(m_records.size() * sizeof(TL_PRINT_TASK_EA));
    for (const TL_PRINT_TASK_EA &task : m_records)
        if (!m_policies.filter || m_policies.filter(task))
            bytes.append(reinterpret_cast<const char *>(&task), sizeof task);
    // Written whole and then renamed: a crash or a full disk leaves the old file.
    return trelvo::paths::writeFileAtomically(QFile::encodeName(m_filePath).toStdString(), bytes)
               ? SaveResult::Saved
               : SaveResult::Failed;
}
