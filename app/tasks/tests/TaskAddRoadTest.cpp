// The add road: which files become tasks, what the requests put into them,
// and that a file which does not make a whole task leaves nothing behind.
#include "PrintTaskManager.h"
#include "PrnTestFiles.h"
#include "SimBoardFixture.h"
#include "TaskAddRoad.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;
using Outcome = TaskAddRoad::Outcome;

namespace {

// The settings, the task list and the road all work in one temporary program folder. GoogleTest
// builds a new fixture for each test, so tasks, previews and files do not carry over from one test
// to the next.
class TaskAddRoadTest : public tasks_test::SimBoardTest
{
protected:
    void SetUp() override
    {
        // The base class points the simulated board at its own state folder. It has to run first,
        // because making a task reads the configuration from that board.
        tasks_test::SimBoardTest::SetUp();
        // Previews are only noted here, not drawn, so a test can count how often the road asked
        // for one.
        road.setPreviewMaker([this](const QString &path) { previews << path; });
    }
    // Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that
    // returns a path.
    QString put(const std::string &name, const std::string &bytes)
    {
        EXPECT_TRUE(writeFile(dir.file(name), bytes));
        return QString::fromStdString(dir.file(name));
    }
    QString prn(const std::string &name) { return put(name, tasks_test::qmrxFile(16, 4, 1, 1, std::vector<uint8_t>(8))); }
    // Replaces the whole record of the last print, so nothing from an earlier body is left when a
    // test calls this again.
    void lpi(const std::string &body) { ASSERT_TRUE(writeFile(dir.file("System/LPI.ini"), "[LAST_FILE]\n" + body)); }

    // The order of these members matters: they are built from top to bottom, and the road is given
    // the settings and the list, which in turn need the folder's path.
    TempDir dir{"addroad"};
    TaskConfigManager config{QString::fromStdString(dir.path()), nullptr};
    PrintTaskManager tasks{QString::fromStdString(dir.path())};
    TaskAddRoad road{config, tasks, QString::fromStdString(dir.path())};
    QStringList previews;
};

TEST_F(TaskAddRoadTest, WhichFilesTheRoadTakes)
{
    QDir().mkpath(QString::fromStdString(dir.file("folder.prn")));
    // The initialisers themselves write the files, so all of them exist before the first add.
    const struct
    {
        const char *what;
        QString path;
        Outcome outcome;
    } rows[] = {
        {"prn", prn("a.prn"), Outcome::Added},
        {"prt", prn("b.prt"), Outcome::Added},
        {"capital suffix goes to the RIP", prn("c.PRN"), Outcome::NotPrintFile},
        {"image goes to the RIP", put("d.tif", "II*"), Outcome::NotPrintFile},
        {"missing", QString::fromStdString(dir.file("gone.prn")), Outcome::NoFile},
        {"empty path", QString(), Outcome::NoFile},
        {"a folder", QString::fromStdString(dir.file("folder.prn")), Outcome::NoFile},
        {"three bytes", put("short.prn", "qmr"), Outcome::Unprintable},
        {"empty file", put("empty.prn", ""), Outcome::Unprintable},
        {"zero resolution", put("zero.prn", tasks_test::header(0x1234, 48, {{16, 4}, {20, 16}, {12, 2}})),
         Outcome::Unprintable},
    };
    // The running total proves that a refused file leaves no task: it reaches 2 after the first
    // two rows and must stay 2 through the other eight.
    int added = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const TaskAddRoad::Result result = road.add(r.path, {});
        EXPECT_EQ(result.outcome, r.outcome);
        added += r.outcome == Outcome::Added;
        EXPECT_EQ(tasks.taskCount(), added);
        if (r.outcome == Outcome::Added) {
            TL_PRINT_TASK_EA stored;
            // The task is looked up in the list by the id in the result, so the test covers what
            // was stored and not just the returned copy.
            ASSERT_TRUE(tasks.getTask(&stored, TaskRecord::taskId(result.task)));
            EXPECT_FALSE(stored.isMemoryTaskTail);
        }
    }
    // Previews are made for the files that reach task creation, not again once there.
    EXPECT_EQ(previews.size(), 2);
    // A file with the print file's name plus .bmp counts as its preview, so adding a.prn a second
    // time asks for none.
    ASSERT_TRUE(writeFile(dir.file("a.prn.bmp"), "BM"));
    previews.clear();
    road.add(QString::fromStdString(dir.file("a.prn")), {});
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(TaskAddRoadTest, RequestsMarkTheTask)
{
    // The rows fill Requests by position: the first flag is the hot folder, the second the
    // memory-file event. Either one sets both memory marks on the task.
    const struct
    {
        const char *what;
        TaskAddRoad::Requests requests;
        bool memory;
    } rows[] = {
        {"none", {}, false},
        {"hot folder", {true, false, false, false}, true},
        {"memory-file event", {false, true, false, false}, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const auto result = road.add(prn("m.prn"), r.requests);
        ASSERT_EQ(result.outcome, Outcome::Added);
        EXPECT_EQ(result.task.isMemoryTask, r.memory);
        EXPECT_EQ(result.task.isMemoryTaskTail, r.memory);
    }
}

TEST_F(TaskAddRoadTest, RemoteParametersApplyOrRefuseTheTask)
{
    TaskAddRoad::Requests remote;
    remote.applyRemote = true;
    // The copy count arrives as text and ends up in nPage. An empty margin is not an error; it
    // leaves the task margin switched off.
    auto result = road.add(prn("r.prn"), remote, {{"Copys", "3"}, {"XMargin", ""}});
    ASSERT_EQ(result.outcome, Outcome::Added);
    EXPECT_EQ(result.task.stTask.nPage, 3u);
    EXPECT_FALSE(result.task.stTask.bTaskMarginEnable);

    // Text that is no number refuses the whole task, so the count stays at the one task added
    // above.
    result = road.add(prn("r.prn"), remote, {{"Copys", "abc"}});
    EXPECT_EQ(result.outcome, Outcome::ParamsRefused);
    EXPECT_TRUE(result.message.startsWith("catch error:"));
    EXPECT_EQ(tasks.taskCount(), 1);

    // Without the request the map is not looked at.
    EXPECT_EQ(road.add(prn("r.prn"), {}, {{"Copys", "abc"}}).outcome, Outcome::Added);
}

TEST_F(TaskAddRoadTest, ResumeTakesTheNotedPrintOnly)
{
    TaskAddRoad::Requests resume;
    resume.resume = true;
    // The noted folder differs from the one the file is added from, and the print is still
    // resumed, so the full path is not what decides. A record that can be resumed has bPrintEnd=1;
    // the first refused row below has 0.
    lpi("strLastFilePath=D:\\jobs\\r.prn\nbPrintEnd=1\nnRePrintCopys=4\nnXPrintNum=2.000000\nnYPrintNum=3.000000\n"
        "nPrintDoneNum=1.000000\nnPassNum=120\n");
    auto result = road.add(prn("r.prn"), resume);
    ASSERT_EQ(result.outcome, Outcome::Added);
    const TL_PRINT_TASK &t = result.task.stTask;
    // Whole numbers written with decimals, such as 2.000000, are accepted. nYPrintDoneNum is not
    // in the record and stays 0.
    EXPECT_EQ(t.nPage, 4u);
    EXPECT_EQ(t.nXPage, 2.0f);
    EXPECT_EQ(t.nYPage, 3.0f);
    EXPECT_EQ(t.fPrintDoneNum, 1.0f);
    EXPECT_EQ(t.nYPrintDoneNum, 0);
    EXPECT_EQ(t.nResumePassNum, 120);

    // The fraction row shows the limit of that number format: 1.000000 passes above, while 1.5 is
    // refused.
    const struct
    {
        const char *what;
        const char *body;
    } refused[] = {
        {"print ended", "strLastFilePath=a.prn\nbPrintEnd=0\n"},
        {"no path", "bPrintEnd=1\n"},
        {"text in a number", "strLastFilePath=a.prn\nbPrintEnd=1\nnPassNum=many\n"},
        {"a fraction", "strLastFilePath=a.prn\nbPrintEnd=1\nnPrintDoneNum=1.5\n"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        lpi(r.body);
        EXPECT_EQ(road.add(prn("r.prn"), resume).outcome, Outcome::ResumeRefused);
        // Still the one task from the successful resume: a refused resume does not fall back to
        // adding the file as a new print.
        EXPECT_EQ(tasks.taskCount(), 1);
    }
}

TEST_F(TaskAddRoadTest, AFullListTakesNothing)
{
    // With room for one task the second file is refused although it is valid, and the first task
    // stays in the list.
    tasks.setMaxTaskCount(1);
    EXPECT_EQ(road.add(prn("1.prn"), {}).outcome, Outcome::Added);
    const auto result = road.add(prn("2.prn"), {});
    EXPECT_EQ(result.outcome, Outcome::ListFull);
    EXPECT_EQ(tasks.taskCount(), 1);
}

TEST_F(TaskAddRoadTest, HandedOverPathsStayInsideTheirFolders)
{
    const QString root = QString::fromStdString(dir.file("temp"));
    const QString inside = put("temp/x.prn", "x");
    const QString outside = put("elsewhere/y.prn", "y");
    // The link lies inside the root but its target does not, so the path must be judged after
    // links are resolved.
    QFile::link(outside, root + "/link.prn");
    QDir().mkpath(root + "/sub");
    QString why;
    // An accepted path comes back in canonical form, so the step through sub and back up gives the
    // same result as the plain path.
    EXPECT_EQ(TaskAddRoad::confinedPath(inside, {root}, &why), QFileInfo(inside).canonicalFilePath());
    EXPECT_EQ(TaskAddRoad::confinedPath(root + "/sub/../x.prn", {root}, &why), QFileInfo(inside).canonicalFilePath());
    // In the last row temp2 starts with the same letters as temp, so comparing the paths as plain
    // text without a separator would let it through.
    const struct
    {
        const char *what;
        QString path;
    } refused[] = {
        {"outside", outside},
        {"climbing out", root + "/../elsewhere/y.prn"},
        {"a link out", root + "/link.prn"},
        {"a folder", root + "/sub"},
        {"missing", root + "/none.prn"},
        {"the root's neighbour", put("temp2/z.prn", "z")},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(TaskAddRoad::confinedPath(r.path, {root}, &why).isEmpty());
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST_F(TaskAddRoadTest, AHotFolderPathOfTheRecordLiesBelowTheProgramFolderOrNowhere)
{
    const QString program = QString::fromStdString(dir.path());
    QDir().mkpath(program + "/Hot/Sub");
    const TempDir elsewhere{"elsewhere"};
    // The link's target is a folder that exists, so this row is refused for where it leads and not
    // for being broken.
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.path()), program + "/out"));
    // What the PC started from the shortcut in the program folder found,
    // written out by hand.
    using Kind = TaskAddRoad::HotPath;
    // An empty last column means the path has no place on this machine. In hot\sub\S.prn the first
    // two parts take the spelling found on disk, Hot and Sub, while S.prn does not exist and keeps
    // its own.
    const struct
    {
        const char *what;
        QString recordPath;
        Kind kind;
        QString here;
    } rows[] = {
        {"empty", "", Kind::Folder, ""},
        {"a drive", "d:S.prn", Kind::File, ""},
        {"a drive's folder", "E:\\images", Kind::Folder, ""},
        {"a share", "\\\\nas\\hot\\S.prn", Kind::File, ""},
        {"a share with slashes", "//nas/hot/S.prn", Kind::File, ""},
        {"the current drive's root", "\\hot\\S.prn", Kind::File, ""},
        {"a bare file name: the program folder itself", "S.prn", Kind::File, ""},
        {"the program folder itself", ".", Kind::Folder, ""},
        {"parts that exist, in other letter case", "hot\\sub\\S.prn", Kind::File, program + "/Hot/Sub/S.prn"},
        {"a folder made later keeps its name", "HOT/New/", Kind::Folder, program + "/Hot/New/"},
        {"the print path's folder, made later", "HOT/New/", Kind::File, program + "/Hot/New/"},
        {"down and up, inside", "hot\\..\\hot\\S.prn", Kind::File, program + "/Hot/S.prn"},
        {"climbing out", "..\\hot\\S.prn", Kind::File, ""},
        {"climbing out after a step down", "hot\\..\\..\\hot", Kind::Folder, ""},
        {"through a link that leads out", "out\\S.prn", Kind::File, ""},
        {"absolute", "/srv/hot/S.prn", Kind::File, "/srv/hot/S.prn"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TaskAddRoad::hotFolderPath(r.recordPath, program, r.kind), r.here);
    }
    // The print path names a file: its folder is the root; a trailing
    // separator names the folder itself.
    EXPECT_EQ(TaskAddRoad::hotFolderRoots("HOT\\S.prn", "hot\\sub\\", program),
              (QStringList{program + "/Hot", program + "/Hot/Sub/"}));
    // The share yields no root and is left out instead of being listed as an empty path, so one
    // entry remains.
    EXPECT_EQ(TaskAddRoad::hotFolderRoots("hot\\sub\\", "\\\\nas\\hot", program), QStringList{program + "/Hot/Sub"});
}

} // namespace
