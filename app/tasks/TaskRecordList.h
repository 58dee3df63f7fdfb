#pragma once
#include "TlPrintTask.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// A locked list of whole print task records with a limit, look-ups by index
// and by task id (compared as text, first match), and its raw record file
// written through the atomic writer. The task list and the history are two
// of these with their own insert and save policies. Every operation holds
// the list's own lock; records are copied in and out whole.
//
// Each record holds the code image its QR block points at (CodeImageStore);
// a record whose image address is not a live image has it cleared.
//
// A record may be kept without being shown (a history record whose PRN file
// was not there when the file was read): indices, ids and the count see only
// the shown records, while the limit, the order and the file keep them all.
class TaskRecordList
{
public:
    enum class InsertPolicy {
        AppendWhileRoom,       // insert() appends; a full list refuses
        NewestFirstDropOldest, // insert() puts the record first; a full list drops its oldest
    };
    enum class SavePolicy {
        OnRequest,       // only save() writes the file
        AfterEachChange, // once tied to its file, every change writes it
    };
    // Which records a save writes; null: all.
    using SaveFilter = bool (*)(const TL_PRINT_TASK_EA &);
    struct Policies
    {
        InsertPolicy insert;
        SavePolicy save;
        SaveFilter filter;
        bool emptyMakesFile; // a save of an empty list makes a file where there is none
    };

    // What a change did.
    enum class Change {
        Done,
        Refused,  // full, out of range or not found: the list is unchanged
        NotSaved, // done, but the file could not be written
    };
    enum class SaveResult { Saved, NoFolder, Failed };

    TaskRecordList(int limit, const Policies &policies, const QString &filePath);
    ~TaskRecordList();
    TaskRecordList(const TaskRecordList &) = delete;
    TaskRecordList &operator=(const TaskRecordList &) = delete;

    // True when a record of any list of the program, shown or not, has the
    // id: a new task must not take it.
    static bool isIdInUse(const QString &taskId);

    Change insert(const TL_PRINT_TASK_EA &task);
    Change append(const TL_PRINT_TASK_EA &task); // at the end, while below the limit
    Change clear(); // all records, the ones not shown included
    int count() const; // shown records
    int limit() const;
    void setLimit(int limit);

    bool getAt(int index, TL_PRINT_TASK_EA *out) const;
    // The shown records in order, in one pass (a table rebuild reads them
    // all); when all are shown, the list's own, shared until either changes.
    QVector<TL_PRINT_TASK_EA> shownRecords() const;
    bool getPrnInfoAt(int index, TL_PRN_IMAGE_INFO *out) const;
    Change setAt(int index, const TL_PRINT_TASK_EA &task);
    Change removeAt(int index);

    bool get(const QString &taskId, TL_PRINT_TASK_EA *out) const;
    bool getPrnInfo(const QString &taskId, TL_PRN_IMAGE_INFO *out) const;
    int indexOf(const QString &taskId) const;
    QString idAt(int index) const;
    Change update(const QString &taskId, const TL_PRINT_TASK_EA &task);
    // Changes the record with the id in place, as it is now, under the
    // list's lock (change must not call the list); stored is what it holds
    // then. Refused when no record has the id.
    Change edit(const QString &taskId, const std::function<void(TL_PRINT_TASK_EA &)> &change,
                TL_PRINT_TASK_EA *stored = nullptr);
    Change remove(const QString &taskId);

    QString filePath() const;
    void setFilePath(const QString &path);

    // Takes in records read from the file: in place of the list or behind
    // it (the limit does not apply). shown: whether each is shown, or empty
    // when all are. tie: from now on changes are saved
    // (SavePolicy::AfterEachChange).
    void adopt(QVector<TL_PRINT_TASK_EA> records, const std::vector<bool> &shown, bool replace, bool tie);
    // Writes the records the filter keeps, raw and whole, in list order.
    SaveResult save();

private:
    // The image the record's code block points at, held; a record whose
    // address is no live image has it cleared.
    static std::shared_ptr<const void> holdImage(TL_PRINT_TASK_EA &task);
    void insertLocked(int position, const TL_PRINT_TASK_EA &task);
    void replaceLocked(int position, const TL_PRINT_TASK_EA &task);
    void eraseLocked(int position);

    // Position in m_records of the shown record at index, or -1.
    int positionLocked(int index) const;
    int findLocked(const QString &taskId) const;
    Change changedLocked();
    SaveResult saveLocked();

    mutable QMutex m_lock;
    // The records in order with, side by side, whether each is shown and the
    // image each holds: a file read whole and shown whole is taken in and
    // handed out without a copy.
    QVector<TL_PRINT_TASK_EA> m_records;
    std::vector<bool> m_shown;
    std::vector<std::shared_ptr<const void>> m_images;
    int m_limit;
    const Policies m_policies;
    QString m_filePath;
    bool m_tied = false;
};
