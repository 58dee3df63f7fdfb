#include "HistoryTaskManager.h"

#include "ModulePaths.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

HistoryTaskManager::HistoryTaskManager(QObject *parent) : HistoryTaskManager(100, parent) {}

HistoryTaskManager::HistoryTaskManager(int limit, QObject *parent)
    : QObject(parent), m_limit(limit),
      m_filePath(QString::fromStdString(trelvo::paths::executableDir()) + "/TrelvoPrinter/historyTask.dat")
{
}

bool HistoryTaskManager::addHistoryTask(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (m_limit <= 0)
        return false;
    // The newest print matters more than the oldest one.
    while (int(m_tasks.size()) >= m_limit)
        m_tasks.pop_back();
    m_tasks.insert(m_tasks.begin(), task);
    changedLocked();
    return true;
}

bool HistoryTaskManager::appendHistoryTask(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (int(m_tasks.size()) >= m_limit)
        return false;
    m_tasks.push_back(task);
    changedLocked();
    return true;
}

void HistoryTaskManager::clearHistoryTasks()
{
    QMutexLocker lock(&m_lock);
    m_tasks.clear();
    changedLocked();
}

int HistoryTaskManager::taskCount() const
{
    QMutexLocker lock(&m_lock);
    return int(m_tasks.size());
}

int HistoryTaskManager::maxHistoryCount() const
{
    QMutexLocker lock(&m_lock);
    return m_limit;
}

void HistoryTaskManager::setMaxHistoryCount(int limit)
{
    QMutexLocker lock(&m_lock);
    m_limit = limit;
}

bool HistoryTaskManager::getTask(TL_PRINT_TASK_EA *out, int index) const
{
    QMutexLocker lock(&m_lock);
    if (!out || index < 0 || index >= int(m_tasks.size()))
        return false;
    *out = m_tasks[std::size_t(index)];
    return true;
}

int HistoryTaskManager::getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const
{
    QMutexLocker lock(&m_lock);
    if (!out || index < 0 || index >= int(m_tasks.size()))
        return 0;
    *out = m_tasks[std::size_t(index)].stTask.stPrnInfo;
    return 1;
}

bool HistoryTaskManager::setHistoryTaskAt(const TL_PRINT_TASK_EA &task, int index)
{
    QMutexLocker lock(&m_lock);
    if (index < 0 || index >= int(m_tasks.size()))
        return false;
    m_tasks[std::size_t(index)] = task;
    changedLocked();
    return true;
}

bool HistoryTaskManager::removeHistoryTaskAt(int index)
{
    QMutexLocker lock(&m_lock);
    if (index < 0 || index >= int(m_tasks.size()))
        return false;
    m_tasks.erase(m_tasks.begin() + index);
    changedLocked();
    return true;
}

QString HistoryTaskManager::filePath() const
{
    QMutexLocker lock(&m_lock);
    return m_filePath;
}

void HistoryTaskManager::setFilePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_filePath = path;
}

bool HistoryTaskManager::loadHistoryTask()
{
    QMutexLocker lock(&m_lock);
    m_tasks.clear();
    m_tiedToFile = true;
    QFile file(m_filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    const qint64 full = qint64(sizeof(TL_PRINT_TASK_EA));
    const qint64 old = TL_PRINT_TASK_EA_OLD_SIZE;
    const qint64 recordSize = (size % old == 0 && size % full != 0) ? old : full;
    const qint64 count = size / recordSize;
    if (size % recordSize != 0)
        XLOG_ERROR(QString("History file %1 ends in %2 bytes of an incomplete record; they are ignored.")
                       .arg(m_filePath)
                       .arg(size % recordSize));
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task); // bytes after 976 stay zero for older records
    for (qint64 i = 0; i < count; ++i) {
        if (file.read(reinterpret_cast<char *>(&task), recordSize) != recordSize) {
            XLOG_ERROR(QString("History file %1 could not be read past record %2.").arg(m_filePath).arg(i));
            return false;
        }
        task.stTask.stEncodeInof.pDataValue = 0; // an address of an earlier run
        if (TaskRecord::isFilePresent(task))
            m_tasks.push_back(task);
    }
    return true;
}

bool HistoryTaskManager::saveHistoryTask()
{
    QMutexLocker lock(&m_lock);
    return saveLocked();
}

void HistoryTaskManager::changedLocked()
{
    if (m_tiedToFile)
        saveLocked();
}

bool HistoryTaskManager::saveLocked()
{
    if (m_tasks.empty()) {
        if (!QFileInfo::exists(m_filePath))
            return true;
        QFile file(m_filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            XLOG_ERROR("Failed to open file:" + file.errorString());
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    // Written whole and then renamed: a crash leaves the old file.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const TL_PRINT_TASK_EA &task : m_tasks)
        if (TaskRecord::isFilePresent(task))
            file.write(reinterpret_cast<const char *>(&task), qint64(sizeof task));
    if (!file.commit()) {
        XLOG_ERROR("Failed to write file:" + m_filePath + " " + file.errorString());
        return false;
    }
    return true;
}
