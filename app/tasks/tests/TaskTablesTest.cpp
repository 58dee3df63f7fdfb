// The task and history tables' cells: what the operator reads in each column
// for a task, a print's states and a history record.
#include "Gbk.h"
#include "QtGbk.h"
#include "TaskTableModel.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds the record the tests start from: the given id, name, pixel size and resolution, a path
// under /prints/ and 2 x 3 pages. What it does not set stays zero, so end state, progress, pages
// done and start time read as not set until a test fills them.
TL_PRINT_TASK_EA task(const char *id, const char *name, uint32_t w, uint32_t h, uint32_t xdpi, uint32_t ydpi)
{
    TL_PRINT_TASK_EA t;
    std::memset(&t, 0, sizeof t);
    // Copies at most one byte less than the field holds, so the zero that memset left in the last
    // byte ends the string even when an id is cut.
    std::strncpy(t.szTaskId, id, sizeof t.szTaskId - 1);
    trelvo::text::toGbkField(t.stTask.cImageFileName, QString::fromUtf8(name));
    trelvo::text::toGbkField(t.stTask.cImageFilePath, QStringLiteral("/prints/") + QString::fromUtf8(name));
    t.stTask.stPrnInfo.nWidth = w;
    t.stTask.stPrnInfo.nHeight = h;
    t.stTask.stPrnInfo.nXDPI = xdpi;
    t.stTask.stPrnInfo.nYDPI = ydpi;
    // Two different counts, so a cell that swapped them would read 3/2 instead of 2/3.
    t.stTask.nPage = 2;
    t.stTask.nYPage = 3;
    return t;
}

// GoogleTest builds a new fixture for each test, so both tables start empty and row numbers count
// from 0.
class TaskTablesTest : public ::testing::Test
{
protected:
    // The two item models stand before the TaskTableModel that is given their addresses: members
    // are built in this order and destroyed in reverse, so they outlive it.
    QStandardItemModel tasks;
    QStandardItemModel history;
    // A translation the tests can see.
    TaskTableModel model{&tasks, &history, [](const QString &s) { return s == "Standby" ? "Bereit" : s; }};
    // The five seconds tell this time apart from the "00:00:00" of a row that shows no start time.
    const QTime noon{12, 0, 5};
};

TEST_F(TaskTablesTest, ARowShowsTheTask)
{
    // 7087 x 4724 pixels at 720 x 600 dpi: 250.0 x 200.0 mm.
    const int row = model.appendTask(task("20260305080409001", "写真.prn", 7087, 4724, 720, 600), noon);
    ASSERT_EQ(row, 0);
    // "Bereit" proves that the status goes through the translation. The start time stays
    // "00:00:00" although noon was passed in, since this is an ordinary task that has not begun to
    // print.
    const QStringList cells = {"写真.prn", "720 * 600", "250.0 * 200.0", "Bereit", "00:00:00", "2/3/0/0",
                               "/prints/写真.prn"};
    for (int c = 0; c < cells.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(model.cellText(row, c), cells.at(c));
        EXPECT_EQ(tasks.item(row, c)->textAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        EXPECT_FALSE(tasks.item(row, c)->isEditable());
    }
    EXPECT_EQ(model.taskIdAt(row), "20260305080409001");
    // The Page cell also carries the planned pages as a point under kDataRole, separate from the
    // text "2/3/0/0".
    EXPECT_EQ(tasks.item(row, TaskTableModel::Page)->data(TaskTableModel::kDataRole).toPoint(), QPoint(2, 3));
}

TEST_F(TaskTablesTest, MemoryTasksShowTheirAddTimeAndZeroResolutionsShowZeroSize)
{
    // This task has the memory name but not the tail flag, and the next one has the flag but an
    // ordinary name: either mark must be enough for the add time to show.
    TL_PRINT_TASK_EA mem = task("1", "PRINT:MEM", 100, 100, 0, 0);
    model.appendTask(mem, noon);
    EXPECT_EQ(model.cellText(0, TaskTableModel::StartTime), "12:00:05");
    // At 0 dpi the conversion to millimetres has no divisor, so the cell must read zero rather
    // than infinity or a failed division.
    EXPECT_EQ(model.cellText(0, TaskTableModel::Size), "0.0 * 0.0");
    TL_PRINT_TASK_EA hot = task("2", "hot.prn", 100, 100, 720, 720);
    hot.isMemoryTaskTail = true;
    model.appendTask(hot, noon);
    EXPECT_EQ(model.cellText(1, TaskTableModel::StartTime), "12:00:05");
}

// The cases run in order on one row and build on each other: what a state does not write must
// still be there from the case before.
TEST_F(TaskTablesTest, PrintStatesWriteTheirColumns)
{
    const struct
    {
        const char *what;
        PrintStatusBlock state;
        const char *status;
        const char *start;
        const char *pages;
        // The number stateAt() must report after the step. State 3 is not taken over, so the 5 of
        // the canceled case remains.
        int number;
    } rows[] = {
        {"uploading", {0, 0, 0, 0, 0, kPrintRowUploading, 0}, "Uploading", "12:00:05", "2/3/0/0", 1},
        {"printing", {1, 2, 45.26, 3, 100, kPrintRowPrinting, 0}, "Printing:45.3%", "12:00:05", "2/3/1/2", 2},
        // a canceled row keeps its last progress text
        {"canceled", {1, 2, 50, 3, 100, kPrintRowCanceled, 0}, "Canceled", "12:00:05", "2/3/1/2", 5},
        // an unknown state leaves the row
        {"state 3", {9, 9, 9, 9, 9, 3, 0}, "Canceled", "12:00:05", "2/3/1/2", 5},
        // finished: the totals twice
        {"finished", {1, 2, 100, 3, 100, kPrintRowFinished, 0}, "Finished", "12:00:05", "2/3/2/3", 4},
    };
    model.appendTask(task("1", "a.prn", 720, 720, 720, 720), noon);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // An unknown state still returns true because the row exists; the result tells whether
        // there was a row, not whether a cell changed.
        EXPECT_TRUE(model.setRowState(0, r.state, noon));
        EXPECT_EQ(model.cellText(0, TaskTableModel::Status), r.status);
        EXPECT_EQ(model.cellText(0, TaskTableModel::StartTime), r.start);
        // While printing, the last two numbers come from the status block, 1/2. Once finished they
        // are the planned 2/3, although the block still says 1 and 2.
        EXPECT_EQ(model.cellText(0, TaskTableModel::Page), r.pages);
        EXPECT_EQ(model.stateAt(0), r.number);
    }
    // The table has one row, so index 1 is just past its end and must be refused.
    EXPECT_FALSE(model.setRowState(1, rows[0].state, noon));
}

TEST_F(TaskTablesTest, RowsAreFoundByIdFirstFromTheTop)
{
    model.appendTask(task("a", "a.prn", 1, 1, 1, 1), noon);
    model.appendTask(task("b", "b.prn", 1, 1, 1, 1), noon);
    // The id "b" is used twice on purpose: the lookup must return the upper row, and the lower one
    // once the upper is gone.
    model.appendTask(task("b", "c.prn", 1, 1, 1, 1), noon);
    EXPECT_EQ(model.rowOfTask("b"), 1);
    EXPECT_EQ(model.rowOfTask("x"), -1);
    EXPECT_EQ(model.rowOfTask(QString()), -1);
    EXPECT_TRUE(model.removeRow(1));
    // Removing row 1 moves c.prn up from row 2, so the same id is found at the same index but
    // names another file.
    EXPECT_EQ(model.rowOfTask("b"), 1);
    EXPECT_EQ(model.nameAt(1), "c.prn");
    EXPECT_FALSE(model.removeRow(5));
    model.clearTasks();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TaskTablesTest, AHistoryRowShowsHowThePrintEnded)
{
    TL_PRINT_TASK_EA done = task("1", "poster.prn", 7087, 4724, 720, 600);
    done.nEndState = kPrintRowCanceled;
    done.fEndProgress = 37.5;
    done.stTask.fPrintDoneNum = 1;
    done.stTask.nYPrintDoneNum = 2;
    // The third value is the weekday, which the text leaves out: 2026, 3, 4, 5 is Thursday, 5
    // March 2026.
    done.stTask.stPrintStartTime = SYSTEMTIME{2026, 3, 4, 5, 8, 4, 9, 0};
    TL_PRINT_TASK_EA old = task("2", "old.prn", 720, 720, 720, 720); // a 976-byte record: all zero
    model.setHistory({done, old});
    ASSERT_EQ(model.historyCount(), 2);
    // The history gives the height two decimals where the task table gives one: 4724 / 600 x 25.4
    // = 199.98, while the width 7087 / 720 x 25.4 stays 250.0.
    const QStringList cells = {"poster.prn", "250.0 * 199.98", "Canceled:37.50%", "2/3/1/2", "/prints/poster.prn",
                               "2026-03-05 08:04:09"};
    for (int c = 0; c < cells.size(); ++c)
        EXPECT_EQ(model.historyText(0, c), cells.at(c)) << c;
    // An end state of zero reads as a finished print, with no percentage behind it.
    EXPECT_EQ(model.historyText(1, TaskTableModel::HStatus), "Finished");
    EXPECT_EQ(model.historyText(1, TaskTableModel::HStartTime), "0000-00-00 00:00:00");
    EXPECT_EQ(history.item(0, TaskTableModel::HPage)->data(TaskTableModel::kDataRole).toPoint(), QPoint(2, 3));
    // A rebuild replaces the rows.
    model.setHistory({old});
    EXPECT_EQ(model.historyCount(), 1);
}

TEST_F(TaskTablesTest, HistoryCellsAreCentredReadOnlyTexts)
{
    // What each cell holds beside its text, whether it came with the table
    // or was added after it.
    TL_PRINT_TASK_EA chinese = task("1", "写真.prn", 7087, 4724, 720, 600);
    TL_PRINT_TASK_EA plain = task("2", "plain.prn", 720, 720, 720, 720);
    plain.nEndState = kPrintRowCanceled;
    // A third that does not come out even, 33.333..., checks the rounding to "33.33%".
    plain.fEndProgress = 100.0f / 3;
    model.setHistory({chinese});
    model.appendHistory(plain);
    ASSERT_EQ(model.historyCount(), 2);
    const QStringList texts[] = {
        {"写真.prn", "250.0 * 199.98", "Finished", "2/3/0/0", "/prints/写真.prn", "0000-00-00 00:00:00"},
        {"plain.prn", "25.4 * 25.40", "Canceled:33.33%", "2/3/0/0", "/prints/plain.prn", "0000-00-00 00:00:00"},
    };
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < TaskTableModel::HistoryColumns; ++c) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(row).arg(c).toStdString());
            // Each expected role is taken out of this copy as it is checked, so whatever is left
            // at the end is a role the cell should not hold.
            QMap<int, QVariant> roles = history.itemData(history.index(row, c));
            EXPECT_EQ(roles.take(Qt::DisplayRole).toString(), texts[row].at(c));
            EXPECT_EQ(roles.take(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
            if (c == TaskTableModel::HPage) {
                EXPECT_EQ(roles.take(TaskTableModel::kDataRole).toPoint(), QPoint(2, 3));
            }
            // The message is evaluated only when the check fails, so firstKey() is not called on
            // an empty map.
            EXPECT_TRUE(roles.isEmpty()) << roles.firstKey();
            // These are the default flags of a QStandardItem without ItemIsEditable, which makes
            // the cell read-only.
            EXPECT_EQ(history.flags(history.index(row, c)),
                      Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        }
    }
}

TEST_F(TaskTablesTest, ALongHistoryShowsEveryRecordInItsOrder)
{
    // More records than one worker makes: each row still shows its own record,
    // in runs where the size or the folder repeats and where it changes.
    QVector<TL_PRINT_TASK_EA> records;
    for (int i = 0; i < 1234; ++i) {
        // Name, width and folder change with periods 2, 5 and 7, which share no factor, so their
        // combinations repeat only after 70 records. Record 0 is plain.prn, 720 wide, in /other;
        // record 8 has the same name and folder but is 1440 wide.
        TL_PRINT_TASK_EA t = task("x", i % 2 ? "写真.prn" : "plain.prn", i % 5 < 2 ? 720 : 1440, 720, 720, 720);
        if (i % 7 < 3)
            trelvo::text::toGbkField(t.stTask.cImageFilePath, QStringLiteral("/other/print.prn"));
        // The page count is the record's own index, so a row put in the wrong place shows the
        // wrong number even where the other fields repeat.
        t.stTask.nPage = uint32_t(i);
        t.stTask.stPrintStartTime.wSecond = uint16_t(i % 60);
        records << t;
    }
    model.setHistory(records);
    ASSERT_EQ(model.historyCount(), records.size());
    // Each cell holds what the same record's cell holds in a table of one.
    QStandardItemModel single;
    // This model gets no translation. The cells can still be compared, since the fixture's
    // translation changes nothing but "Standby".
    TaskTableModel one{&tasks, &single, nullptr};
    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.historyText(i, TaskTableModel::HName), i % 2 ? "写真.prn" : "plain.prn");
        EXPECT_EQ(model.historyText(i, TaskTableModel::HPage), QStringLiteral("%1/3/0/0").arg(i));
        EXPECT_EQ(model.historyText(i, TaskTableModel::HStartTime),
                  QStringLiteral("0000-00-00 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        // setHistory replaces the rows, so the record to compare with is at row 0 on each pass.
        one.setHistory({records.at(i)});
        for (int c = 0; c < TaskTableModel::HistoryColumns; ++c) {
            EXPECT_EQ(history.itemData(history.index(i, c)), single.itemData(single.index(0, c))) << c;
            EXPECT_EQ(history.flags(history.index(i, c)), single.flags(single.index(0, c))) << c;
        }
    }
}

TEST_F(TaskTablesTest, StartTimesAreZeroPaddedFieldByField)
{
    struct Row
    {
        const char *what;
        SYSTEMTIME time;
        const char *text;
    };
    // The widths are minimums, not limits: 987 is padded to 0987, while 65535 and 123 are written
    // in full, neither cut nor corrected. Weekday and milliseconds, such as the 999, do not
    // appear.
    const Row rows[] = {
        {"ordinary", SYSTEMTIME{2026, 3, 4, 5, 8, 4, 9, 0}, "2026-03-05 08:04:09"},
        {"all zero", SYSTEMTIME{0, 0, 0, 0, 0, 0, 0, 0}, "0000-00-00 00:00:00"},
        {"early year", SYSTEMTIME{987, 12, 0, 31, 23, 59, 59, 999}, "0987-12-31 23:59:59"},
        {"fields beyond their range", SYSTEMTIME{65535, 100, 0, 65535, 123, 60, 99, 0}, "65535-100-65535 123:60:99"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TaskTableModel::startTimeText(r.time), QString::fromLatin1(r.text));
    }
}

} // namespace
