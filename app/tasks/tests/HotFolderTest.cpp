// The hot folders on their own: which files are handed over, when a file
// still being written counts as ready, and that no file holds the queue for
// ever. The ticks are called directly on a clock the test sets.
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "PrnTestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

std::string prnBytes(uint32_t rows = 4)
{
    return tasks_test::qmrxFile(16, rows, 1, 1, std::vector<uint8_t>(2 * rows));
}

class HotFolderTest : public ::testing::Test
{
protected:
    QString file(const std::string &name) const { return QString::fromStdString(dir.file(name)); }
    QString folder() const { return QString::fromStdString(dir.path()); }
    void put(const std::string &name, const std::string &bytes) { ASSERT_TRUE(writeFile(dir.file(name), bytes)); }
    std::function<QDateTime()> clock()
    {
        return [this] { return start.addMSecs(elapsedMs); };
    }

    TempDir dir{"hotfolder"};
    QDateTime start = QDateTime::currentDateTime();
    qint64 elapsedMs = 0;
};

TEST_F(HotFolderTest, PrintFolderModeOneTakesEveryReadyNewFileAtTheSameTick)
{
    put("old.prn", prnBytes());
    AutoPrintMamager watcher(1, file("old.prn"));
    watcher.setClock(clock());
    QSignalSpy list(&watcher, &AutoPrintMamager::sigFileList);
    QSignalSpy taken(&watcher, &AutoPrintMamager::sigNewFile);
    watcher.start();
    ASSERT_TRUE(watcher.isWatching());
    EXPECT_EQ(list.count(), 0);

    put("a.prn", prnBytes());
    put("b.prt", prnBytes());
    put("c.txt", "x");
    watcher.onDirectoryChanged(folder());
    EXPECT_EQ(watcher.pending().size(), 2);
    // Size seen, then the same again: the second tick hands both over.
    watcher.onFileCheckTimeout();
    EXPECT_EQ(taken.count(), 0);
    watcher.onFileCheckTimeout();
    ASSERT_EQ(taken.count(), 2);
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    ASSERT_EQ(taken.count(), 2);
    QStringList got = {taken.at(0).at(0).toString(), taken.at(1).at(0).toString()};
    got.sort();
    EXPECT_EQ(got, (QStringList{file("a.prn"), file("b.prt")}));

    // Deleted and dropped again under the same name: taken again.
    QFile::remove(file("a.prn"));
    watcher.onDirectoryChanged(folder());
    put("a.prn", prnBytes());
    watcher.onDirectoryChanged(folder());
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken.count(), 3);
}

TEST_F(HotFolderTest, PrintFolderModeTwoOffersTheFilesPresentOnce)
{
    put("x.prn", prnBytes());
    put("y.prn", prnBytes());
    AutoPrintMamager watcher(2, file("x.prn"));
    QSignalSpy list(&watcher, &AutoPrintMamager::sigFileList);
    watcher.start();
    watcher.start();
    ASSERT_EQ(list.count(), 1);
    QStringList got = list.first().first().toStringList();
    got.sort();
    EXPECT_EQ(got, (QStringList{file("x.prn"), file("y.prn")}));
}

TEST_F(HotFolderTest, APrintFileIsTakenOnlyWhenWhole)
{
    put("first.prn", prnBytes());
    AutoPrintMamager watcher(1, file("first.prn"));
    watcher.setClock(clock());
    QSignalSpy taken(&watcher, &AutoPrintMamager::sigNewFile);
    watcher.start();
    // A slow writer: the header is there, half of the rows.
    const std::string whole = prnBytes(100);
    put("slow.prn", whole.substr(0, 64 + 100));
    watcher.onDirectoryChanged(folder());
    for (int tick = 0; tick < 5; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken.count(), 0);
    put("slow.prn", whole);
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken.count(), 1);
}

TEST_F(HotFolderTest, AFileThatNeverGetsReadyLeavesTheQueue)
{
    put("first.prn", prnBytes());
    AutoPrintMamager watcher(1, file("first.prn"));
    watcher.setClock(clock());
    QSignalSpy taken(&watcher, &AutoPrintMamager::sigNewFile);
    watcher.start();
    put("stuck.prn", prnBytes(100).substr(0, 70));
    watcher.onDirectoryChanged(folder());
    for (int tick = 0; tick < 5; ++tick)
        watcher.onFileCheckTimeout();
    elapsedMs = AutoPrintMamager::kGiveUpMs - 1000;
    put("next.prn", prnBytes());
    watcher.onDirectoryChanged(folder());
    ASSERT_EQ(watcher.pending(), (QStringList{file("stuck.prn"), file("next.prn")}));
    watcher.onFileCheckTimeout();
    EXPECT_EQ(taken.count(), 0);
    // Past the limit the stuck file goes and the one behind it is taken.
    elapsedMs = AutoPrintMamager::kGiveUpMs + 1;
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    ASSERT_EQ(taken.count(), 1);
    EXPECT_EQ(taken.first().first().toString(), file("next.prn"));
    EXPECT_TRUE(watcher.pending().isEmpty());
    // A vanished file leaves at once.
    put("gone.prn", prnBytes());
    watcher.onDirectoryChanged(folder());
    QFile::remove(file("gone.prn"));
    watcher.onFileCheckTimeout();
    EXPECT_TRUE(watcher.pending().isEmpty());
}

// The program itself knows of a file before a look at the folder shows it:
// one it hands back (written again under a printed file's name), and one
// put under the name of a file it removed, between two looks that both see
// the name. Each is handed over once.
TEST_F(HotFolderTest, AFileTheProgramKnowsOfBeforeTheFolderShowsItIsHandedOverOnce)
{
    const struct
    {
        const char *what;
        bool takenBefore; // a file of the name handed over before
        std::function<void(AutoPrintMamager &, const QString &path)> meanwhile;
    } rows[] = {
        {"handed back before the look that sees it come", false,
         [this](AutoPrintMamager &w, const QString &path) {
             put("job.prn", prnBytes());
             w.requeueFile(path);
             w.onDirectoryChanged(folder());
         }},
        {"put under the name of a file the program removed", true,
         [this](AutoPrintMamager &w, const QString &path) {
             QFile::remove(path);
             put("job.prn", prnBytes(8));
             w.onDirectoryChanged(folder());
             w.forgetFile(path);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(file("job.prn"));
        put("marker.txt", "x");
        AutoPrintMamager watcher(1, file("marker.txt"));
        watcher.setClock(clock());
        QSignalSpy taken(&watcher, &AutoPrintMamager::sigNewFile);
        watcher.start();
        if (row.takenBefore) {
            // Handed over, and known to the folder's looks.
            put("job.prn", prnBytes());
            watcher.onDirectoryChanged(folder());
            watcher.onFileCheckTimeout();
            watcher.onFileCheckTimeout();
            ASSERT_EQ(taken.count(), 1);
            taken.clear();
        }
        row.meanwhile(watcher, file("job.prn"));
        EXPECT_EQ(watcher.pending(), QStringList{file("job.prn")});
        for (int tick = 0; tick < 4; ++tick)
            watcher.onFileCheckTimeout();
        EXPECT_EQ(taken.count(), 1);
    }
}

TEST_F(HotFolderTest, NothingIsWatchedWithoutAModeOrAPath)
{
    for (const auto &[mode, path] : {std::pair<int, QString>{0, folder()}, {1, QString()}, {1, file("none/x.prn")}}) {
        AutoPrintMamager watcher(mode, path);
        watcher.start();
        EXPECT_FALSE(watcher.isWatching());
    }
}

TEST_F(HotFolderTest, ImagesAreAnnouncedOnceTheirSizeHolds)
{
    put("old.png", "PNG");
    AutoRipWatcher watcher;
    watcher.setClock(clock());
    QSignalSpy taken(&watcher, &AutoRipWatcher::sigNewFile);
    watcher.start(true, folder());
    put("PHOTO.JPG", "jpeg");
    put("photo.gif", "gif");
    put("empty.tif", "");
    put("sub/inner.png", "png");
    watcher.onDirectoryChanged(folder());
    EXPECT_EQ(watcher.candidates(), (QStringList{file("PHOTO.JPG"), file("empty.tif")}));
    for (int tick = 0; tick < 3; ++tick)
        watcher.onCheckTick();
    ASSERT_EQ(taken.count(), 1);
    EXPECT_EQ(taken.first().first().toString(), file("PHOTO.JPG"));
    // The empty file waits; after the limit it is dropped, not taken.
    elapsedMs = AutoRipWatcher::kGiveUpMs + 1;
    watcher.onCheckTick();
    EXPECT_TRUE(watcher.candidates().isEmpty());
    EXPECT_EQ(taken.count(), 1);
    // Put back while the RIP was busy: announced again.
    watcher.requeueFile(file("PHOTO.JPG"));
    for (int tick = 0; tick < 3; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(taken.count(), 2);
}

TEST_F(HotFolderTest, AnImageFolderMadeLaterIsFoundAndAVanishedOneHurtsNothing)
{
    AutoRipWatcher watcher;
    watcher.start(true, file("later"));
    watcher.onCheckTick();
    put("later/a.bmp", "BM");
    QSignalSpy taken(&watcher, &AutoRipWatcher::sigNewFile);
    for (int tick = 0; tick < 4; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(taken.count(), 1);
    QDir(file("later")).removeRecursively();
    watcher.onCheckTick();
    watcher.start(false, folder());
    EXPECT_FALSE(watcher.isEnabled());
}

} // namespace
