#include "TaskRecordList.h"

#include "AtomicFile.h"
#include "CodeImageStore.h"
#include "TaskRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The lists of the program, for isIdInUse. Taken before a list's own lock.
QMutex g_listsLock;
std::vector<const TaskRecordList *> g_lists;

} // namespace

TaskRecordList::TaskRecordList(int limit, const Policies &policies, const QString &filePath)
    : m_limit(limit), m_policies(policies), m_filePath(filePath)
{
    QMutexLocker lists(&g_listsLock);
    g_lists.push_back(this);
}

TaskRecordList::~TaskRecordList()
{
    QMutexLocker lists(&g_listsLock);
    g_lists.erase(std::remove(g_lists.begin(), g_lists.end(), this), g_lists.end());
}

bool TaskRecordList::isIdInUse(const QString &taskId)
{
    QMutexLocker lists(&g_listsLock);
    for (const TaskRecordList *list : g_lists) {
        QMutexLocker lock(&list->m_lock);
        for (const Entry &e : list->m_entries)
            if (TaskRecord::taskId(e.task) == taskId)
                return true;
    }
    return false;
}

TaskRecordList::Entry TaskRecordList::entryFor(const TL_PRINT_TASK_EA &task, bool shown)
{
    Entry entry{task, shown, CodeImageStore::instance().hold(task.stTask.stEncodeInof)};
    // An address that is no live image is never to be followed.
    if (!entry.image)
        entry.task.stTask.stEncodeInof.pDataValue = 0;
    return entry;
}

int TaskRecordList::positionLocked(int index) const
{
    if (index < 0)
        return -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].shown && index-- == 0)
            return int(i);
    return -1;
}

int TaskRecordList::findLocked(const QString &taskId) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].shown && TaskRecord::taskId(m_entries[i].task) == taskId)
            return int(i);
    return -1;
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
        if (int(m_entries.size()) >= m_limit)
            return Change::Refused;
        m_entries.push_back(entryFor(task, true));
        return changedLocked();
    }
    if (m_limit <= 0)
        return Change::Refused;
    // The newest record matters more than the oldest one, shown or not.
    while (int(m_entries.size()) >= m_limit)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), entryFor(task, true));
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::append(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (int(m_entries.size()) >= m_limit)
        return Change::Refused;
    m_entries.push_back(entryFor(task, true));
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::clear()
{
    QMutexLocker lock(&m_lock);
    m_entries.clear();
    return changedLocked();
}

int TaskRecordList::count() const
{
    QMutexLocker lock(&m_lock);
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.shown; }));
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
    const int i = positionLocked(index);
    if (!out || i < 0)
        return false;
    *out = m_entries[std::size_t(i)].task;
    return true;
}

QVector<TL_PRINT_TASK_EA> TaskRecordList::shownRecords() const
{
    QMutexLocker lock(&m_lock);
    QVector<TL_PRINT_TASK_EA> records;
    records.reserve(int(m_entries.size()));
    for (const auto &entry : m_entries) {
        if (entry.shown)
            records << entry.task;
    }
    return records;
}

bool TaskRecordList::getPrnInfoAt(int index, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (!out || i < 0)
        return false;
    *out = m_entries[std::size_t(i)].task.stTask.stPrnInfo;
    return true;
}

TaskRecordList::Change TaskRecordList::setAt(int index, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (i < 0)
        return Change::Refused;
    m_entries[std::size_t(i)] = entryFor(task, m_entries[std::size_t(i)].shown);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::removeAt(int index)
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (i < 0)
        return Change::Refused;
    m_entries.erase(m_entries.begin() + i);
    return changedLocked();
}

bool TaskRecordList::get(const QString &taskId, TL_PRINT_TASK_EA *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_entries[std::size_t(i)].task;
    return true;
}

bool TaskRecordList::getPrnInfo(const QString &taskId, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_entries[std::size_t(i)].task.stTask.stPrnInfo;
    return true;
}

int TaskRecordList::indexOf(const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    const int position = findLocked(taskId);
    if (position < 0)
        return -1;
    return int(std::count_if(m_entries.begin(), m_entries.begin() + position, [](const Entry &e) { return e.shown; }));
}

QString TaskRecordList::idAt(int index) const
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    return i >= 0 ? TaskRecord::taskId(m_entries[std::size_t(i)].task) : QString();
}

TaskRecordList::Change TaskRecordList::update(const QString &taskId, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    m_entries[std::size_t(i)] = entryFor(task, m_entries[std::size_t(i)].shown);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::remove(const QString &taskId)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    m_entries.erase(m_entries.begin() + i);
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

void TaskRecordList::adopt(std::vector<LoadedRecord> records, bool replace, bool tie)
{
    QMutexLocker lock(&m_lock);
    if (replace)
        m_entries.clear();
    m_entries.reserve(m_entries.size() + records.size());
    for (const LoadedRecord &r : records)
        m_entries.push_back(entryFor(r.task, r.shown));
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
    if (m_entries.empty() && !exists && !m_policies.emptyMakesFile)
        return SaveResult::Saved;
    if (!exists && !QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return SaveResult::NoFolder;
    std::string bytes;
    bytes.reserve(m_entries.size() * sizeof(TL_PRINT_TASK_EA));
    for (const Entry &e : m_entries)
        if (!m_policies.filter || m_policies.filter(e.task))
            bytes.append(reinterpret_cast<const char *>(&e.task), sizeof e.task);
    // Written whole and then renamed: a crash or a full disk leaves the old file.
    return trelvo::paths::writeFileAtomically(QFile::encodeName(m_filePath).toStdString(), bytes)
               ? SaveResult::Saved
               : SaveResult::Failed;
}
