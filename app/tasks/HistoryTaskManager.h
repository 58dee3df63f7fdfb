#pragma once
#include "TaskRecordList.h"
#include "TlPrintTask.h"

#include <QObject>
#include <QString>

// The tasks printed or cancelled, newest first, kept in
// "TrelvoPrinter/historyTask.dat". Once loaded, the list writes its file after
// every change, so a crash loses nothing; a full list drops its oldest record
// to take a new one. Records whose PRN file is not there when the file is
// read (a share or a USB disk not mounted yet) are kept in the file but not
// shown: they count against the limit and go when they are the oldest.
// Every operation takes the list's own lock.
class HistoryTaskManager : public QObject
{
    Q_OBJECT
public:
    // programDir: the program folder the list file lies below (the main
    // window hands over its own); 100 records unless limit says otherwise.
    explicit HistoryTaskManager(const QString &programDir, QObject *parent = nullptr);
    // A parent alone names no folder (it would be taken for an empty one).
    HistoryTaskManager(std::nullptr_t, QObject *parent = nullptr) = delete;
    HistoryTaskManager(const QString &programDir, int limit, QObject *parent);

    // Inserts at the front; a full list drops its oldest record. The changes
    // below report false too when the file could not be written; the change
    // is kept and written with the next successful save.
    bool addHistoryTask(const TL_PRINT_TASK_EA &task);
    // Appends at the end while below the limit.
    bool appendHistoryTask(const TL_PRINT_TASK_EA &task);
    void clearHistoryTasks();
    int taskCount() const;
    int maxHistoryCount() const;
    void setMaxHistoryCount(int limit);

    bool getTask(TL_PRINT_TASK_EA *out, int index) const;
    // All records, newest first.
    QVector<TL_PRINT_TASK_EA> tasks() const;
    int getPrnInfoAt(TL_PRN_IMAGE_INFO *out, int index) const;
    bool setHistoryTaskAt(const TL_PRINT_TASK_EA &task, int index);
    bool removeHistoryTaskAt(int index);

    // "TrelvoPrinter/historyTask.dat" below the program folder by default.
    QString filePath() const;
    void setFilePath(const QString &path);
    // Reads the file (2096-byte records, or 976-byte ones of older files).
    // Ties the list to its file when it was read whole or is not there; a
    // file that cannot be read is not written by later changes.
    bool loadHistoryTask();
    bool saveHistoryTask();

private:
    // True when the change was made and, where the file is kept, written.
    bool reported(TaskRecordList::Change change, const char *operation) const;

    TaskRecordList m_list;
};
