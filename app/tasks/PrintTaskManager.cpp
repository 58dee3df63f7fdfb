#include "PrintTaskManager.h"

#include "ModulePaths.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

PrintTaskManager::PrintTaskManager(QObject *parent) : PrintTaskManager(100, parent) {}

PrintTaskManager::PrintTaskManager(int limit, QObject *parent)
    : QObject(parent), m_limit(limit),
      m_filePath(QString::fromStdString(trelvo::paths::executableDir()) + "/TrelvoPrinter/TaskList.dat")
{
}

int PrintTaskManager::findLocked(const QString &taskId) const
{
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
        if (TaskRecord::taskId(m_tasks[i]) == taskId)
            return int(i);
    return -1;
}

bool PrintTaskManager::addTask(const TL_PRINT_TASK_EA &task)
{
    QMutexLocker lock(&m_lock);
    if (int(m_tasks.size()) >= m_limit)
        return false;
    m_tasks.push_back(task);
    return true;
}

void PrintTaskManager::clearTasks()
{
    QMutexLocker lock(&m_lock);
    m_tasks.clear();
}

int PrintTaskManager::taskCount() const
{
    QMutexLocker lock(&m_lock);
    return int(m_tasks.size());
}

int PrintTaskManager::maxTaskCount() const
{
    QMutexLocker lock(&m_lock);
    return m_limit;
}

void PrintTaskManager::setMaxTaskCount(int limit)
{
    QMutexLocker lock(&m_lock);
    m_limit = limit;
}

bool PrintTaskManager::getTask(TL_PRINT_TASK_EA *out, const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_tasks[std::size_t(i)];
    return true;
}

bool PrintTaskManager::getTaskAt(TL_PRINT_TASK_EA *out, int index) const
{
    QMutexLocker lock(&m_lock);
    if (!out || index < 0 || index >= int(m_tasks.size()))
        return false;
    *out = m_tasks[std::size_t(index)];
    return true;
}

int PrintTaskManager::indexOfTask(const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    return findLocked(taskId);
}

QString PrintTaskManager::taskIdAt(int index) const
{
    QMutexLocker lock(&m_lock);
    if (index < 0 || index >= int(m_tasks.size()))
        return QString();
    return TaskRecord::taskId(m_tasks[std::size_t(index)]);
}

bool PrintTaskManager::getPrnInfo(TL_PRN_IMAGE_INFO *out, const QString &taskId) const
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0 || !out)
        return false;
    *out = m_tasks[std::size_t(i)].stTask.stPrnInfo;
    return true;
}

int PrintTaskManager::getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const
{
    QMutexLocker lock(&m_lock);
    if (!out || index < 0 || index >= int(m_tasks.size()))
        return 0;
    *out = m_tasks[std::size_t(index)].stTask.stPrnInfo;
    return 1;
}

bool PrintTaskManager::updateTask(const TL_PRINT_TASK_EA &task, const QString &taskId)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return false;
    m_tasks[std::size_t(i)] = task;
    return true;
}

bool PrintTaskManager::setTaskAt(const TL_PRINT_TASK_EA &task, int index)
{
    QMutexLocker lock(&m_lock);
    if (index < 0 || index >= int(m_tasks.size()))
        return false;
    m_tasks[std::size_t(index)] = task;
    return true;
}

bool PrintTaskManager::removeTask(const QString &taskId)
{
    QMutexLocker lock(&m_lock);
    const int i = findLocked(taskId);
    if (i < 0)
        return false;
    m_tasks.erase(m_tasks.begin() + i);
    return true;
}

bool PrintTaskManager::removeTaskAt(int index)
{
    QMutexLocker lock(&m_lock);
    if (index < 0 || index >= int(m_tasks.size()))
        return false;
    m_tasks.erase(m_tasks.begin() + index);
    return true;
}

QString PrintTaskManager::filePath() const
{
    QMutexLocker lock(&m_lock);
    return m_filePath;
}

void PrintTaskManager::setFilePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_filePath = path;
}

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
    QMutexLocker lock(&m_lock);
    for (;;) {
        TL_PRINT_TASK_EA task;
        std::memset(&task, 0, sizeof task);
        const qint64 got = file.read(reinterpret_cast<char *>(&task), qint64(sizeof task));
        if (got == qint64(sizeof task)) {
            task.stTask.stEncodeInof.pDataValue = 0; // an address of an earlier run
            if (TaskRecord::isFilePresent(task))
                m_tasks.push_back(task);
            continue;
        }
        if (got > 0)
            XLOG_ERROR("Task data incomplete, file may be corrupted");
        break;
    }
    const int count = int(m_tasks.size());
    lock.unlock();
    XLOG_INFO(QString("Successfully loaded %1 tasks").arg(count));
    return true;
}

bool PrintTaskManager::saveTaskListToFile()
{
    const QString path = filePath();
    if (!QFileInfo::exists(path) && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        XLOG_ERROR("Create task list folder failed!");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        XLOG_ERROR("Task list file open failed!");
        return false;
    }
    QMutexLocker lock(&m_lock);
    for (const TL_PRINT_TASK_EA &task : m_tasks) {
        // Tasks with a code image are never stored: the image lives in memory only.
        if (!TaskRecord::isFilePresent(task) || task.stTask.stEncodeInof.isFlg)
            continue;
        file.write(reinterpret_cast<const char *>(&task), qint64(sizeof task));
    }
    if (!file.commit()) {
        XLOG_ERROR("Task list file write failed!");
        return false;
    }
    return true;
}
