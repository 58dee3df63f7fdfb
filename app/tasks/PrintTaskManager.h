#pragma once
#include "TaskRecordList.h"
#include "TlPrintTask.h"

#include <QObject>
#include <QString>

// The tasks waiting to print, in the order they were added. Every operation
// takes the list's own lock; records are copied in and out whole.
class PrintTaskManager : public QObject
{
    Q_OBJECT
public:
    // programDir: the program folder the list file lies below (the main
    // window hands over its own); 100 records unless limit says otherwise.
    explicit PrintTaskManager(const QString &programDir, QObject *parent = nullptr);
    // A parent alone names no folder (it would be taken for an empty one).
    PrintTaskManager(std::nullptr_t, QObject *parent = nullptr) = delete;
    PrintTaskManager(const QString &programDir, int limit, QObject *parent);

    bool addTask(const TL_PRINT_TASK_EA &task);
    void clearTasks();
    int taskCount() const;
    int maxTaskCount() const;
    void setMaxTaskCount(int limit);

    bool getTask(TL_PRINT_TASK_EA *out, const QString &taskId) const;
    bool getTaskAt(TL_PRINT_TASK_EA *out, int index) const;
    int indexOfTask(const QString &taskId) const;
    QString taskIdAt(int index) const;
    bool getPrnInfo(TL_PRN_IMAGE_INFO *out, const QString &taskId) const;
    int getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const;

    bool updateTask(const TL_PRINT_TASK_EA &task, const QString &taskId);
    // Changes the task with the id as the list holds it now, in one step:
    // the way to store a few fields without writing back an older copy of
    // the rest. stored: the task as stored. False when no task has the id.
    bool editTask(const QString &taskId, const std::function<void(TL_PRINT_TASK_EA &)> &change,
                  TL_PRINT_TASK_EA *stored = nullptr);
    bool setTaskAt(const TL_PRINT_TASK_EA &task, int index);
    bool removeTask(const QString &taskId);
    bool removeTaskAt(int index);

    // "TrelvoPrinter/TaskList.dat" below the program folder by default.
    QString filePath() const;
    void setFilePath(const QString &path);
    // Appends the records of the file whose PRN file is present.
    bool loadTaskListFromFile();
    // Writes the tasks whose PRN file is present and that carry no QR code.
    bool saveTaskListToFile();

private:
    TaskRecordList m_list;
};
