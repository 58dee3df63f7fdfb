/*
 * Keeps print task records in order, in three containers that share one position: the record,
 * whether it is shown, and the image it holds. A public method takes the list's lock, turns a
 * shown index or an id into a position, changes all containers together and ends in changedLocked,
 * which decides whether the file is written. The helpers ending in Locked expect the lock to be
 * held already; it is not recursive, so they must not call the public methods. A register of the
 * living lists lets isIdInUse search across them.
 */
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
// Plain pointers, not owned: a list is in here from its constructor to its destructor, and
// g_listsLock guards every access.
std::vector<const TaskRecordList *> g_lists;

} // namespace

// Only registers the list. Nothing is read, and since m_tied starts false, no change is written
// before adopt() ties the list to its file.
TaskRecordList::TaskRecordList(int limit, const Policies &policies, const QString &filePath)
    : m_limit(limit), m_policies(policies), m_filePath(filePath)
{
    QMutexLocker lists(&g_listsLock);
    g_lists.push_back(this);
}

// Waits here for a running isIdInUse, so that search never touches a list whose members are
// already gone.
TaskRecordList::~TaskRecordList()
{
    QMutexLocker lists(&g_listsLock);
    g_lists.erase(std::remove(g_lists.begin(), g_lists.end(), this), g_lists.end());
}

// Looks at hidden records as well, unlike findLocked. The register's lock is taken first and each
// list's lock inside it, so code that holds a list's lock must not call this: two threads taking
// them in opposite order would block each other.
bool TaskRecordList::isIdInUse(const QString &taskId)
{
    QMutexLocker lists(&g_listsLock);
    for (const TaskRecordList *list : g_lists) {
        QMutexLocker lock(&list->m_lock);
        for (const TL_PRINT_TASK_EA &task : list->m_records)
            if (TaskRecord::taskId(task) == taskId)
                return true;
    }
    return false;
}

// Works on the stored record by reference, so the clearing lands in the list itself. The returned
// pointer is what keeps the image alive for as long as it stays in m_images.
std::shared_ptr<const void> TaskRecordList::holdImage(TL_PRINT_TASK_EA &task)
{
    std::shared_ptr<const void> image = CodeImageStore::instance().hold(task.stTask.stEncodeInof);
    // An address that is no live image is never to be followed.
    if (!image)
        task.stTask.stEncodeInof.pDataValue = 0;
    return image;
}

// Position may run from 0 to the current size. The record goes in first because holdImage has to
// work on the stored copy, not on the caller's.
void TaskRecordList::insertLocked(int position, const TL_PRINT_TASK_EA &task)
{
    m_records.insert(position, task);
    m_shown.insert(m_shown.begin() + position, true);
    m_images.insert(m_images.begin() + position, holdImage(m_records[position]));
}

void TaskRecordList::replaceLocked(int position, const TL_PRINT_TASK_EA &task)
{
    m_records[position] = task;
    // The new image is held before the old hold is dropped by the assignment, so a record that
    // keeps its image never leaves it without a holder in between. Whether the record is shown
    // stays as it was.
    m_images[std::size_t(position)] = holdImage(m_records[position]);
}

// All three containers lose the same position, or later records would be paired with another's
// flag and image. Erasing the image entry also gives up the hold.
void TaskRecordList::eraseLocked(int position)
{
    m_records.remove(position);
    m_shown.erase(m_shown.begin() + position);
    m_images.erase(m_images.begin() + position);
}

// Walks the records and counts index down over the shown ones. With shown = {true, false, true},
// index 1 drops to 0 at position 0, passes position 1 untouched and returns 2.
int TaskRecordList::positionLocked(int index) const
{
    if (index < 0)
        return -1;
    // The order of the test matters: index is counted down only when the record is shown.
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (m_shown[i] && index-- == 0)
            return int(i);
    return -1;
}

// Skips hidden records, so a change by id cannot reach one the caller does not see.
int TaskRecordList::findLocked(const QString &taskId) const
{
    for (int i = 0; i < m_records.size(); ++i)
        if (m_shown[std::size_t(i)] && TaskRecord::taskId(m_records.at(i)) == taskId)
            return i;
    return -1;
}

// Runs last in each change, with the lock still held, so the file is written in the order of the
// changes. A failed write does not undo the change in memory.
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
        // Hidden records count towards the limit too, so a list may refuse while count() is still
        // below it.
        if (m_records.size() >= m_limit)
            return Change::Refused;
        insertLocked(m_records.size(), task);
        return changedLocked();
    }
    // Without this a limit of 0 would keep the loop below erasing from an empty list. The loop
    // matters when a list is above its limit: with 5 records and a limit of 3 it drops three, and
    // the new one makes 3 again.
    if (m_limit <= 0)
        return Change::Refused;
    // The newest record matters more than the oldest one, shown or not.
    while (m_records.size() >= m_limit)
        eraseLocked(m_records.size() - 1);
    insertLocked(0, task);
    return changedLocked();
}

// Adds at the end whatever the insert policy says, and never drops a record to make room.
TaskRecordList::Change TaskRecordList::append(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (m_records.size() >= m_limit)
        return Change::Refused;
    insertLocked(m_records.size(), task);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::clear()
{
    QMutexLocker lock(&m_lock);
    m_records.clear();
    m_shown.clear();
    m_images.clear();
    return changedLocked();
}

int TaskRecordList::count() const
{
    QMutexLocker lock(&m_lock);
    return int(std::count(m_shown.begin(), m_shown.end(), true));
}

int TaskRecordList::limit() const
{
    QMutexLocker lock(&m_lock);
    return m_limit;
}

// Removes nothing by itself. A list now above its limit refuses appends, or is trimmed by the next
// insert that puts the newest first.
void TaskRecordList::setLimit(int limit)
{
    QMutexLocker lock(&m_lock);
    m_limit = limit;
}

bool TaskRecordList::getAt(int index, TL_PRINT_TASK_EA *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    // On failure the caller's record is left as it was.
    if (!out || i < 0)
        return false;
    *out = m_records.at(i);
    return true;
}

QVector<TL_PRINT_TASK_EA> TaskRecordList::shownRecords() const
{
    QMutexLocker lock(&m_lock);
    // Returning the vector itself copies no records, since QVector shares its data until one side
    // changes.
    if (std::find(m_shown.begin(), m_shown.end(), false) == m_shown.end())
        return m_records;
    QVector<TL_PRINT_TASK_EA> records;
    records.reserve(m_records.size());
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_shown[std::size_t(i)])
            records << m_records.at(i);
    }
    return records;
}

bool TaskRecordList::getPrnInfoAt(int index, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (!out || i < 0)
        return false;
    *out = m_records.at(i).stTask.stPrnInfo;
    return true;
}

// The new record may carry another id; the position and the shown state stay.
TaskRecordList::Change TaskRecordList::setAt(int index, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (i < 0)
        return Change::Refused;
    replaceLocked(i, task);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::removeAt(int index)
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    if (i < 0)
        return Change::Refused;
    eraseLocked(i);
    return changedLocked();
}

bool TaskRecordList::get(const QString &taskId, TL_PRINT_TASK_EA *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_records.at(i);
    return true;
}

bool TaskRecordList::getPrnInfo(const QString &taskId, TL_PRN_IMAGE_INFO *out) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_records.at(i).stTask.stPrnInfo;
    return true;
}

int TaskRecordList::indexOf(const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    const int position = findLocked(taskId);
    if (position < 0)
        return -1;
    // The reverse of positionLocked: with shown = {false, true, true}, position 2 has one shown
    // record before it and so gives index 1.
    return int(std::count(m_shown.begin(), m_shown.begin() + position, true));
}

QString TaskRecordList::idAt(int index) const
{
    QMutexLocker lock(&m_lock);
    const int i = positionLocked(index);
    return i >= 0 ? TaskRecord::taskId(m_records.at(i)) : QString();
}

TaskRecordList::Change TaskRecordList::update(const QString &taskId, const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    replaceLocked(i, task);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::edit(const QString &taskId,
                                            const std::function<void(TL_PRINT_TASK_EA &)> &change,
                                            TL_PRINT_TASK_EA *stored)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    // The change is made on a copy and stored through replaceLocked, so the image hold is renewed
    // if the callback touched the code block.
    TL_PRINT_TASK_EA task = m_records.at(i);
    change(task);
    replaceLocked(i, task);
    // Read back after storing, so the caller sees an image address that was cleared on the way in.
    if (stored)
        *stored = m_records.at(i);
    return changedLocked();
}

TaskRecordList::Change TaskRecordList::remove(const QString &taskId)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return Change::Refused;
    eraseLocked(i);
    return changedLocked();
}

QString TaskRecordList::filePath() const
{
    QMutexLocker lock(&m_lock);
    return m_filePath;
}

// Neither moves nor writes a file; the next save goes to the new path.
void TaskRecordList::setFilePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_filePath = path;
}

void TaskRecordList::adopt(QVector<TL_PRINT_TASK_EA> records, const std::vector<bool> &shown, bool replace, bool tie)
{
    QMutexLocker lock(&m_lock);
    if (replace) {
        m_records.clear();
        m_shown.clear();
        m_images.clear();
    }
    // Marks where the new records begin; after a replace it is 0, and the vector can be moved in
    // without a copy.
    const int first = m_records.size();
    if (first == 0)
        m_records = std::move(records);
    else
        m_records += records;
    const std::size_t added = std::size_t(m_records.size() - first);
    // Flags are used only if there is one for each new record. Otherwise, as with 3 records and an
    // empty vector, all of the new ones are shown.
    if (shown.size() == added)
        m_shown.insert(m_shown.end(), shown.begin(), shown.end());
    else
        m_shown.resize(m_shown.size() + added, true);
    m_images.reserve(m_images.size() + added);
    // Addresses from a file were cleared by fromRaw, but records from elsewhere may still point at
    // an image that has to be held.
    for (int i = first; i < m_records.size(); ++i)
        m_images.push_back(holdImage(m_records[i]));
    // Set last and in both directions: taking records in writes nothing, and false stops the
    // saving after each change.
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
    // An empty list with an existing file does go on, and writes it empty, so cleared records do
    // not come back at the next read.
    if (m_records.isEmpty() && !exists && !m_policies.emptyMakesFile)
        return SaveResult::Saved;
    if (!exists && !QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return SaveResult::NoFolder;
    std::string bytes;
    bytes.reserve(std::size_t(m_records.size()) * sizeof(TL_PRINT_TASK_EA));
    // The file is records back to back without a header. Hidden ones are written like the rest,
    // and one the filter rejects stays in the list. qAsConst keeps the loop from copying a vector
    // that shownRecords() shares.
    for (const TL_PRINT_TASK_EA &task : qAsConst(m_records))
        if (!m_policies.filter || m_policies.filter(task))
            bytes.append(reinterpret_cast<const char *>(&task), sizeof task);
    // Written whole and then renamed: a crash or a full disk leaves the old file.
    return trelvo::paths::writeFileAtomically(QFile::encodeName(m_filePath).toStdString(), bytes)
               ? SaveResult::Saved
               : SaveResult::Failed;
}
