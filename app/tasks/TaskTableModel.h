#pragma once
#include "PrintLogRecord.h"
#include "TlPrintTask.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QVector>

#include <functional>
#include <memory>

class QStandardItem;
class QStandardItemModel;

// The cells of the task table and of the history table over their item
// models (owned by the window): rows built from task records, the state,
// time and page columns a print writes, and rows found by task id. Texts
// the operator reads pass through the window's translation.
class TaskTableModel
{
public:
    using Translate = std::function<QString(const QString &english)>;

    // Column 0 of a task row carries the task id, column 3 the state number
    // and column 5 the page totals as a QPoint, all under this role.
    static constexpr int kDataRole = Qt::UserRole;
    enum TaskColumn { Name, Dpi, Size, Status, StartTime, Page, Path, TaskColumns };
    enum HistoryColumn { HName, HSize, HStatus, HPage, HPath, HStartTime, HistoryColumns };

    TaskTableModel(QStandardItemModel *tasks, QStandardItemModel *history, Translate translate);
    ~TaskTableModel();
    TaskTableModel(const TaskTableModel &) = delete;
    TaskTableModel &operator=(const TaskTableModel &) = delete;

    // --- task table ---
    // A row at the end; now is the start time a memory task shows.
    int appendTask(const TL_PRINT_TASK_EA &task, const QTime &now);
    // The state, start time and page columns of a row (states 1, 2, 4, 5;
    // any other leaves the row). False for a row that does not exist.
    bool setRowState(int row, const PrintStatusBlock &state, const QTime &now);
    // The resolution and size columns of a row whose task took its file's
    // image information anew. False for a row that does not exist.
    bool setRowImage(int row, const TL_PRN_IMAGE_INFO &info);
    int rowCount() const;
    QString taskIdAt(int row) const;
    QString nameAt(int row) const;
    int stateAt(int row) const;
    QString cellText(int row, int column) const;
    // The first row from the top with the task id, or -1.
    int rowOfTask(const QString &taskId) const;
    bool removeRow(int row);
    void clearTasks();

    // --- history table ---
    // One row per record, newest first as given.
    void appendHistory(const TL_PRINT_TASK_EA &task);
    void setHistory(const QVector<TL_PRINT_TASK_EA> &records);
    void clearHistory();
    int historyCount() const;
    QString historyText(int row, int column) const;

    // Texts of the cells, shared by the rows and tests.
    static QString pagesText(int totalPages, int totalYPages, int page, int ypage);
    // Width and height in mm (0 for a resolution of 0).
    static double widthMM(const TL_PRN_IMAGE_INFO &info);
    static double heightMM(const TL_PRN_IMAGE_INFO &info);
    static QString startTimeText(const SYSTEMTIME &t);
    // "720 * 720" and "5.6 * 1.4" (mm) of a task row.
    static QString dpiText(const TL_PRN_IMAGE_INFO &info);
    static QString sizeText(const TL_PRN_IMAGE_INFO &info);

private:
    QStandardItem *cell(const QString &text) const;
    QString tr(const char *english) const;
    // The translated state texts, looked up once for a whole table.
    struct HistoryTexts
    {
        QString finished;
        QString canceled;
    };
    HistoryTexts historyTexts() const;
    // What the rows one worker makes share: its own cells to copy (a page
    // cell carries its totals too), and the cells of the record before,
    // whose name, size and path a file printed again repeats.
    struct HistoryRowMaker
    {
        HistoryRowMaker();
        std::unique_ptr<QStandardItem> prototype, pages;
        const TL_PRINT_TASK_EA *last = nullptr;
        std::unique_ptr<QStandardItem> name, size, path, finished;
    };
    static QList<QStandardItem *> historyRow(const TL_PRINT_TASK_EA &task, const HistoryTexts &texts,
                                             HistoryRowMaker &maker);

    QStandardItemModel *m_tasks;
    QStandardItemModel *m_history;
    Translate m_translate;
    std::unique_ptr<QStandardItem> m_cell; // what every cell is a copy of
};
