#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "TaskRecord.h"
#include "QtGbk.h"
#include "RecordText.h"

#include "Gbk.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "PermissionBits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using trelvo::test::TempDir;
using trelvo::test::readFile;
using trelvo::test::writeFile;

namespace {

TL_PRINT_TASK_EA makeTask(const std::string &id, const std::string &path)
{
    TL_PRINT_TASK_EA t;
    std::memset(&t, 0, sizeof t);
    trelvo::text::copyToField(t.szTaskId, sizeof t.szTaskId, id);
    trelvo::text::copyToField(t.stTask.cImageFilePath, sizeof t.stTask.cImageFilePath, trelvo::text::utf8ToGbk(path));
    t.stTask.stPrnInfo.nWidth = uint32_t(id.size());
    return t;
}

class ListTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::string prn;
    void SetUp() override
    {
        prn = dir.file("作业 a.prn");
        ASSERT_TRUE(writeFile(prn, "x"));
    }
    TL_PRINT_TASK_EA task(const std::string &id) const { return makeTask(id, prn); }
    QString historyFile() const { return QString::fromStdString(dir.file("TrelvoPrinter/historyTask.dat")); }
    QString programDir() const { return QString::fromStdString(dir.path()); }
};

} // namespace

TEST_F(ListTest, TaskListLimitsAndLookups)
{
    PrintTaskManager list(programDir());
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(list.addTask(task(std::to_string(1000 + i))));
    EXPECT_FALSE(list.addTask(task("overflow")));
    EXPECT_EQ(list.taskCount(), 100);
    EXPECT_EQ(list.indexOfTask("1005"), 5);
    EXPECT_EQ(list.taskIdAt(99), "1099");
    EXPECT_EQ(list.taskIdAt(100), "");
    EXPECT_EQ(list.indexOfTask("nope"), -1);

    TL_PRINT_TASK_EA out;
    EXPECT_FALSE(list.getTaskAt(&out, -1));
    EXPECT_FALSE(list.getTaskAt(&out, 100));
    TL_PRN_IMAGE_INFO info{};
    EXPECT_EQ(list.getPrnInfoAt(&info, 3), 1);
    EXPECT_EQ(info.nWidth, 4u);
    EXPECT_EQ(list.getPrnInfoAt(&info, 100), 0);

    // updateTask replaces the found record, whatever id the new one has.
    EXPECT_TRUE(list.updateTask(task("X"), "1002"));
    EXPECT_EQ(list.taskIdAt(2), "X");
    EXPECT_FALSE(list.updateTask(task("Y"), "1002"));

    list.clearTasks();
    list.addTask(task("A"));
    list.addTask(task("B"));
    list.addTask(task("A"));
    EXPECT_TRUE(list.removeTask("A")); // the first of two
    EXPECT_EQ(list.taskIdAt(0), "B");
    EXPECT_EQ(list.taskIdAt(1), "A");
    EXPECT_FALSE(list.removeTaskAt(2));
    EXPECT_TRUE(list.removeTaskAt(1));
    EXPECT_EQ(list.taskCount(), 1);
}

TEST_F(ListTest, HistoryKeepsNewestFirstAndDropsTheOldest)
{
    HistoryTaskManager history(programDir());
    history.setFilePath(historyFile());
    history.addHistoryTask(task("A"));
    history.addHistoryTask(task("B"));
    TL_PRINT_TASK_EA out;
    ASSERT_TRUE(history.getTask(&out, 0));
    EXPECT_EQ(TaskRecord::taskId(out), "B");

    history.clearHistoryTasks();
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(history.addHistoryTask(task(std::to_string(i))));
    EXPECT_EQ(history.taskCount(), 100);
    history.getTask(&out, 0);
    EXPECT_EQ(TaskRecord::taskId(out), "100");
    history.getTask(&out, 99);
    EXPECT_EQ(TaskRecord::taskId(out), "1"); // record 0, the oldest, went
    EXPECT_FALSE(history.appendHistoryTask(task("old")));
}

TEST_F(ListTest, HistoryIsSavedOnEveryChangeOnceLoaded)
{
    {
        HistoryTaskManager history(programDir());
        history.setFilePath(historyFile());
        EXPECT_FALSE(history.loadHistoryTask()); // no file yet
        history.addHistoryTask(task("A"));
        history.addHistoryTask(task("B"));
        // no saveHistoryTask: the program may end here without one
    }
    EXPECT_EQ(QFileInfo(historyFile()).size(), 2 * 2096);
    HistoryTaskManager again(programDir());
    again.setFilePath(historyFile());
    ASSERT_TRUE(again.loadHistoryTask());
    ASSERT_EQ(again.taskCount(), 2);
    TL_PRINT_TASK_EA out;
    again.getTask(&out, 1);
    EXPECT_EQ(TaskRecord::taskId(out), "A");
    EXPECT_TRUE(again.removeHistoryTaskAt(0));
    EXPECT_EQ(QFileInfo(historyFile()).size(), 2096);
    again.clearHistoryTasks();
    EXPECT_TRUE(QFile::exists(historyFile()));
    EXPECT_EQ(QFileInfo(historyFile()).size(), 0);
}

TEST_F(ListTest, HistoryFileSizesAndRecordForms)
{
    const std::string path = historyFile().toStdString();
    TL_PRINT_TASK_EA rec = task("20240101120000000");
    rec.stTask.stEncodeInof.pDataValue = 0xDEADBEEF; // an address of an earlier run
    rec.stTask.stEncodeInof.isFlg = true;
    const std::string full(reinterpret_cast<const char *>(&rec), sizeof rec);
    const std::string old = full.substr(0, 976);
    const TL_PRINT_TASK_EA goneTask = makeTask("1", dir.file("gone.prn"));
    const std::string gone(reinterpret_cast<const char *>(&goneTask), sizeof goneTask);
    struct Case {
        const char *name;
        std::string bytes;
        bool ok;
        int records;
    } cases[] = {
        {"ten old records", [&] { std::string s; for (int i = 0; i < 10; ++i) s += old; return s; }(), true, 10},
        {"multiple of both sizes", [&] { std::string s; for (int i = 0; i < 976; ++i) s += full; return s; }(), true, 976},
        {"3000 bytes", full + std::string(3000 - 2096, 'z'), true, 1},
        {"empty", "", false, 0},
        {"record of a deleted file", gone, true, 0},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(path, c.bytes));
        HistoryTaskManager h(programDir(), 1000, nullptr);
        h.setFilePath(historyFile());
        const std::string log = tasks_test::errorsDuring([&] { EXPECT_EQ(h.loadHistoryTask(), c.ok) << c.name; });
        // A cut record at the end is reported, not silently dropped.
        EXPECT_EQ(log.find("incomplete record") != std::string::npos, c.bytes.size() == 3000) << c.name << log;
        EXPECT_EQ(h.taskCount(), c.records) << c.name;
        TL_PRINT_TASK_EA out;
        if (c.records > 0 && h.getTask(&out, 0)) {
            EXPECT_EQ(out.stTask.stEncodeInof.pDataValue, 0u) << c.name;
            if (c.bytes.size() % 976 == 0 && c.records == 10) {
                TL_PRINT_TASK_EA expect;
                std::memset(&expect, 0, sizeof expect);
                std::memcpy(&expect, old.data(), 976);
                expect.stTask.stEncodeInof.pDataValue = 0; // never kept from a file
                EXPECT_EQ(std::memcmp(&out, &expect, sizeof out), 0) << c.name;
            }
        }
    }
}

TEST_F(ListTest, PathsWithDoubledSlashesAndDeletedFiles)
{
    const std::string doubled = dir.path() + "//作业 a.prn";
    EXPECT_TRUE(TaskRecord::isFilePresent(makeTask("1", doubled)));
    HistoryTaskManager h(programDir());
    h.setFilePath(historyFile());
    h.addHistoryTask(makeTask("1", doubled));
    h.addHistoryTask(makeTask("2", dir.file("gone.prn")));
    ASSERT_TRUE(h.saveHistoryTask());
    // The gone file's record is kept in the file too: its disk may come back.
    EXPECT_EQ(QFileInfo(historyFile()).size(), 2 * 2096);
    EXPECT_EQ(h.taskCount(), 2); // and stays in the list
    HistoryTaskManager empty(programDir());
    empty.setFilePath(QString::fromStdString(dir.file("none/historyTask.dat")));
    EXPECT_TRUE(empty.saveHistoryTask());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("none/historyTask.dat"))));
}

TEST_F(ListTest, TaskListFileSkipsCodeTasksAndCutRecords)
{
    PrintTaskManager list(programDir());
    list.setFilePath(QString::fromStdString(dir.file("TrelvoPrinter/TaskList.dat")));
    list.addTask(task("A"));
    TL_PRINT_TASK_EA coded = task("B");
    coded.stTask.stEncodeInof.isFlg = true;
    list.addTask(coded);
    ASSERT_TRUE(list.saveTaskListToFile());
    const std::string saved = readFile(dir.file("TrelvoPrinter/TaskList.dat"));
    EXPECT_EQ(saved.size(), 2096u);
    ASSERT_TRUE(writeFile(dir.file("TrelvoPrinter/TaskList.dat"), saved + saved + saved.substr(0, 100)));
    PrintTaskManager back(programDir());
    back.setFilePath(QString::fromStdString(dir.file("TrelvoPrinter/TaskList.dat")));
    EXPECT_TRUE(back.loadTaskListFromFile());
    EXPECT_EQ(back.taskCount(), 2); // two whole records; the cut one is reported and left
    back.setFilePath(QString::fromStdString(dir.file("missing.dat")));
    EXPECT_FALSE(back.loadTaskListFromFile());
}

TEST(TaskRecordText, ZeroedRecordAndNumberForms)
{
    TL_PRINT_TASK t;
    std::memset(&t, 0, sizeof t);
    const QString zero = TaskRecord::taskToString(t);
    const QStringList lines = zero.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], "cImageFileName:");
    EXPECT_EQ(lines[1], "cImageFilePath:");
    EXPECT_EQ(lines[3], "ePass:0");
    EXPECT_EQ(lines[22], "bRegionalPrint:false");
    EXPECT_EQ(lines[50], "isTestFileType:0");
    EXPECT_TRUE(zero.endsWith('\n'));

    t.nXPage = 2.5f;
    t.fXSpace = 1234567;
    t.nYPage = 1;
    reinterpret_cast<unsigned char &>(t.bSpotInk) = 7; // any non-zero byte is true
    t.ePass = -3;
    const QStringList l = TaskRecord::taskToString(t).split('\n');
    EXPECT_EQ(l[5], "nXPage:2.5");
    EXPECT_EQ(l[6], "nYPage:1");
    EXPECT_EQ(l[7], "fXSpace:1.23457e+06");
    EXPECT_EQ(l[37], "bSpotInk:true");
    EXPECT_EQ(l[3], "ePass:-3");
}

// A task named after a received file keeps its name: the table, the print
// tracker and the remote answers read one id from the record.
TEST(TaskRecordText, NonAsciiTaskIdReadsAsWritten)
{
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    const QString name = QString::fromUtf8("样张-01");
    trelvo::text::toGbkField(task.szTaskId, name);
    EXPECT_EQ(TaskRecord::taskId(task), name);
    EXPECT_EQ(TaskRecord::taskId(task), RecordText::read(task.szTaskId));
}

// Flag fields of records read from a file hold 0 or 1 whatever byte the file
// had there, so that no bool carries another value.
TEST_F(ListTest, FlagBytesOfStoredRecordsAreReadAsZeroOrOne)
{
    struct Flag {
        const char *name;
        std::size_t offset;
    } flags[] = {
        {"isMemoryTask", offsetof(TL_PRINT_TASK_EA, isMemoryTask)},
        {"bRegionalPrint", offsetof(TL_PRINT_TASK_EA, stTask.bRegionalPrint)},
        {"nAStationEn", offsetof(TL_PRINT_TASK_EA, stTask.nAStationEn)},
        {"bEclosionBold", offsetof(TL_PRINT_TASK_EA, stTask.bEclosionBold)},
        {"isReverse", offsetof(TL_PRINT_TASK_EA, stTask.isReverse)},
        {"bSpotInk", offsetof(TL_PRINT_TASK_EA, stTask.bSpotInk)},
        {"isFlg", offsetof(TL_PRINT_TASK_EA, stTask.stEncodeInof.isFlg)},
        {"isReserved", offsetof(TL_PRINT_TASK_EA, stTask.stEncodeInof.isReserved)},
        {"isMemoryTaskTail", offsetof(TL_PRINT_TASK_EA, isMemoryTaskTail)},
    };
    const TL_PRINT_TASK_EA plain = task("20240101120000000");
    std::string record(reinterpret_cast<const char *>(&plain), sizeof plain);
    for (const Flag &f : flags)
        record[f.offset] = char(0x07);
    record[offsetof(TL_PRINT_TASK_EA, stTask.bColorInk)] = char(0xFF);
    record[offsetof(TL_PRINT_TASK_EA, stTask.bWhiteInk)] = 0;
    const auto byteAt = [](const TL_PRINT_TASK_EA &t, std::size_t offset) {
        return int(reinterpret_cast<const unsigned char *>(&t)[offset]);
    };
    const auto check = [&](const TL_PRINT_TASK_EA &t) {
        for (const Flag &f : flags)
            EXPECT_EQ(byteAt(t, f.offset), 1) << f.name;
        EXPECT_EQ(byteAt(t, offsetof(TL_PRINT_TASK_EA, stTask.bColorInk)), 1);
        EXPECT_EQ(byteAt(t, offsetof(TL_PRINT_TASK_EA, stTask.bWhiteInk)), 0);
    };

    ASSERT_TRUE(writeFile(historyFile().toStdString(), record));
    HistoryTaskManager history(programDir());
    history.setFilePath(historyFile());
    ASSERT_TRUE(history.loadHistoryTask());
    TL_PRINT_TASK_EA out;
    ASSERT_TRUE(history.getTask(&out, 0));
    check(out);
    ASSERT_TRUE(history.saveHistoryTask());
    const std::string saved = readFile(historyFile().toStdString());
    ASSERT_EQ(saved.size(), sizeof out);
    check(*reinterpret_cast<const TL_PRINT_TASK_EA *>(saved.data()));

    // The task list file: a record whose code flag is set is kept in the
    // list and left out of the file, as a code task.
    const QString taskFile = QString::fromStdString(dir.file("TrelvoPrinter/TaskList.dat"));
    ASSERT_TRUE(writeFile(taskFile.toStdString(), record));
    PrintTaskManager list(programDir());
    list.setFilePath(taskFile);
    ASSERT_TRUE(list.loadTaskListFromFile());
    ASSERT_TRUE(list.getTaskAt(&out, 0));
    check(out);
    ASSERT_TRUE(list.saveTaskListToFile());
    EXPECT_EQ(readFile(taskFile.toStdString()), "");
}

// A history whose PRN files lie on a share or a USB disk that is not mounted
// at start: their records stay in the file, unseen, until the disk is back.
TEST_F(ListTest, HistoryKeepsRecordsOfFilesNotThereAtStart)
{
    const std::string usb = dir.file("usb/job.prn");
    const auto onUsb = [&](const char *id) { return makeTask(id, usb); };
    std::string bytes;
    for (const TL_PRINT_TASK_EA &t : {task("C"), onUsb("B"), task("A")}) // newest first
        bytes.append(reinterpret_cast<const char *>(&t), sizeof t);
    ASSERT_TRUE(writeFile(historyFile().toStdString(), bytes));

    const auto ids = [](const HistoryTaskManager &h) {
        QStringList out;
        TL_PRINT_TASK_EA t;
        for (int i = 0; h.getTask(&t, i); ++i)
            out << TaskRecord::taskId(t);
        return out;
    };
    const auto idsInFile = [&] {
        QStringList out;
        const std::string file = readFile(historyFile().toStdString());
        for (std::size_t at = 0; at + 2096 <= file.size(); at += 2096)
            out << TaskRecord::taskId(*reinterpret_cast<const TL_PRINT_TASK_EA *>(file.data() + at));
        return out;
    };

    HistoryTaskManager h(programDir(), 4, nullptr);
    h.setFilePath(historyFile());
    ASSERT_TRUE(h.loadHistoryTask());
    EXPECT_EQ(ids(h), (QStringList{"C", "A"})); // the unmounted record is not shown
    EXPECT_EQ(h.taskCount(), 2);
    TL_PRINT_TASK_EA out;
    EXPECT_FALSE(h.getTask(&out, 2));

    // A finished print writes the file: the unseen record stays in it.
    ASSERT_TRUE(h.addHistoryTask(task("D")));
    EXPECT_EQ(idsInFile(), (QStringList{"D", "C", "B", "A"}));
    // It counts against the limit (4); the oldest goes first: A, then B.
    ASSERT_TRUE(h.addHistoryTask(task("E")));
    EXPECT_EQ(idsInFile(), (QStringList{"E", "D", "C", "B"}));
    EXPECT_EQ(ids(h), (QStringList{"E", "D", "C"}));
    // Index operations act on the shown records only.
    ASSERT_TRUE(h.removeHistoryTaskAt(2));
    EXPECT_EQ(idsInFile(), (QStringList{"E", "D", "B"}));

    // The disk is back at the next start: the record shows again.
    ASSERT_TRUE(writeFile(usb, "x"));
    HistoryTaskManager next(programDir(), 4, nullptr);
    next.setFilePath(historyFile());
    ASSERT_TRUE(next.loadHistoryTask());
    EXPECT_EQ(ids(next), (QStringList{"E", "D", "B"}));
}

TEST_F(ListTest, ALongHistoryShowsEachRecordByItsOwnFile)
{
    // 1,201 records, more than a read takes at once, of files that are
    // there (one named with a doubled slash), are not, or come and go.
    const std::string away = dir.file("usb/job.prn");
    const std::string doubled = dir.path() + "//" + "作业 a.prn";
    std::string bytes;
    QStringList shown;
    for (int i = 0; i < 1201; ++i) {
        const std::string id = std::to_string(i);
        const std::string &path = i % 3 == 0 ? prn : i % 3 == 1 ? away : doubled;
        const TL_PRINT_TASK_EA t = makeTask(id, path);
        bytes.append(reinterpret_cast<const char *>(&t), sizeof t);
        if (i % 3 != 1)
            shown << QString::fromStdString(id);
    }
    ASSERT_TRUE(writeFile(historyFile().toStdString(), bytes));
    HistoryTaskManager h(programDir(), 2000, nullptr);
    h.setFilePath(historyFile());
    ASSERT_TRUE(h.loadHistoryTask());
    QStringList ids;
    for (const TL_PRINT_TASK_EA &t : h.tasks())
        ids << TaskRecord::taskId(t);
    EXPECT_EQ(ids, shown);
    // Every record stays in the file, shown or not.
    ASSERT_TRUE(h.saveHistoryTask());
    EXPECT_EQ(readFile(historyFile().toStdString()), bytes);
}

// A history file that is there but cannot be read is left as it is; a save
// that fails is reported.
TEST_F(ListTest, HistoryFileThatCannotBeReadOrWrittenIsNotLost)
{
    const QString path = historyFile();
    // A folder where the file should be cannot be read (by root either).
    ASSERT_TRUE(QDir().mkpath(path));
    HistoryTaskManager h(programDir());
    h.setFilePath(path);
    const std::string loadLog = tasks_test::errorsDuring([&] { EXPECT_FALSE(h.loadHistoryTask()); });
    EXPECT_NE(loadLog.find("cannot be read"), std::string::npos) << loadLog;
    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_TRUE(h.addHistoryTask(task("A"))); // kept in the list ...
    EXPECT_EQ(h.taskCount(), 1);
    EXPECT_FALSE(QFile::exists(path)); // ... but the list is not tied to the file it could not read

    // A list tied to its file reports the change its file did not take.
    HistoryTaskManager tied(programDir());
    tied.setFilePath(path);
    EXPECT_FALSE(tied.loadHistoryTask()); // no file yet: tied
    ASSERT_TRUE(tied.addHistoryTask(task("A")));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path)); // the file cannot be replaced now
    const std::string saveLog = tasks_test::errorsDuring([&] { EXPECT_FALSE(tied.addHistoryTask(task("B"))); });
    EXPECT_NE(saveLog.find("addHistoryTask:Failed to write file:"), std::string::npos) << saveLog;
    EXPECT_EQ(tied.taskCount(), 2); // the record is kept for the next save
    EXPECT_FALSE(tied.saveHistoryTask());
}

TEST_F(ListTest, UnreadableHistoryFileIsNotOverwritten)
{
    const trelvo::test::PermissionBits asOwner; // unreadable for root too
    const TL_PRINT_TASK_EA old = task("OLD");
    const std::string bytes(reinterpret_cast<const char *>(&old), sizeof old);
    ASSERT_TRUE(writeFile(historyFile().toStdString(), bytes));
    ::chmod(historyFile().toLocal8Bit().constData(), 0200);
    HistoryTaskManager h(programDir());
    h.setFilePath(historyFile());
    EXPECT_FALSE(h.loadHistoryTask());
    EXPECT_TRUE(h.addHistoryTask(task("NEW")));
    ::chmod(historyFile().toLocal8Bit().constData(), 0600);
    EXPECT_EQ(readFile(historyFile().toStdString()), bytes);
}

