#pragma once
#include "TaskRecordList.h"
#include "TlPrintTask.h"

#include <QObject>
#include <QString>

// The tasks printed or cancelled, newest first, kept in
// "TrelvoPrinter/historyTask.dat". Once loaded, the list writes its file after
// every change, so a crash loses nothing; a full list drops its oldest record
// to take a new one. Every operation takes the list's own lock.
class HistoryTaskManager : public QObject
{
    Q_OBJECT
public:
    explicit HistoryTaskManager(QObject *parent = nullptr);
    HistoryTaskManager(int limit, QObject *parent);

    // Inserts at the front; a full list drops its oldest record.
    bool addHistoryTask(const TL_PRINT_TASK_EA &task);
    // Appends at the end while below the limit.
    bool appendHistoryTask(const TL_PRINT_TASK_EA &task);
    void clearHistoryTasks();
    int taskCount() const;
    int maxHistoryCount() const;
    void setMaxHistoryCount(int limit);

    bool getTask(TL_PRINT_TASK_EA *out, int index) const;
    int getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const;
    bool setHistoryTaskAt(const TL_PRINT_TASK_EA &task, int index);
    bool removeHistoryTaskAt(int index);

    // "TrelvoPrinter/historyTask.dat" below the program folder by default.
    QString filePath() const;
    void setFilePath(const QString &path);
    // Reads the file (2096-byte records, or 976-byte ones of older files);
    // records whose PRN file is gone are dropped. Ties the list to its file.
    bool loadHistoryTask();
    bool saveHistoryTask();

private:
    TaskRecordList m_list;
};
