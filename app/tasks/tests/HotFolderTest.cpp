// The hot folders on their own: which files are handed over, when a file
// still being written counts as ready, that no file holds the queue for
// ever, and what the folders' journal makes of each file. The ticks are
// called directly on a clock the test sets.
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "FileRewrites.h"
#include "PrnTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cstdio>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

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

// Takes each job handed over as the window does: a task made of it (or its
// RIP started), once; the paths taken, in order.
template <class Watcher>
QStringList *takeAsTheWindowDoes(Watcher &watcher, HotFolderJournal::State taken = HotFolderJournal::State::Listed)
{
    auto *paths = new QStringList;
    QObject::connect(&watcher, &Watcher::sigNewFile, &watcher, [&watcher, paths, taken](const QString &path) {
        const HotFolderJournal::Job *job = watcher.journal().waitingAt(path);
        ASSERT_NE(job, nullptr);
        if (taken == HotFolderJournal::State::Listed)
            watcher.journal().list(job->number, QStringLiteral("task%1").arg(job->number));
        else
            watcher.journal().setState(job->number, taken);
        *paths << path;
    });
    QObject::connect(&watcher, &QObject::destroyed, [paths] { delete paths; });
    return paths;
}

TEST_F(HotFolderTest, PrintFolderModeOneTakesEveryReadyNewFileAtTheSameTick)
{
    put("old.prn", prnBytes());
    AutoPrintMamager watcher(1, file("old.prn"));
    watcher.setClock(clock());
    QSignalSpy list(&watcher, &AutoPrintMamager::sigFileList);
    const QStringList *taken = takeAsTheWindowDoes(watcher);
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
    EXPECT_EQ(taken->size(), 0);
    watcher.onFileCheckTimeout();
    ASSERT_EQ(taken->size(), 2);
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    ASSERT_EQ(taken->size(), 2);
    QStringList got = *taken;
    got.sort();
    EXPECT_EQ(got, (QStringList{file("a.prn"), file("b.prt")}));

    // Printed and removed, then dropped again under the same name: a new job.
    for (const HotFolderJournal::Job &job : QList<HotFolderJournal::Job>(watcher.journal().jobs()))
        if (job.path == file("a.prn"))
            watcher.journal().remove(job.number);
    QFile::remove(file("a.prn"));
    watcher.onDirectoryChanged(folder());
    put("a.prn", prnBytes());
    watcher.onDirectoryChanged(folder());
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken->size(), 3);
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
    const QStringList *taken = takeAsTheWindowDoes(watcher);
    watcher.start();
    // A slow writer: the header is there, half of the rows.
    const std::string whole = prnBytes(100);
    put("slow.prn", whole.substr(0, 64 + 100));
    watcher.onDirectoryChanged(folder());
    for (int tick = 0; tick < 5; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken->size(), 0);
    put("slow.prn", whole);
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    EXPECT_EQ(taken->size(), 1);
}

TEST_F(HotFolderTest, AFileThatNeverGetsReadyLeavesTheQueue)
{
    put("first.prn", prnBytes());
    AutoPrintMamager watcher(1, file("first.prn"));
    watcher.setClock(clock());
    const QStringList *taken = takeAsTheWindowDoes(watcher);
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
    EXPECT_EQ(taken->size(), 0);
    // Past the limit the stuck file goes and the one behind it is taken.
    elapsedMs = AutoPrintMamager::kGiveUpMs + 1;
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    ASSERT_EQ(*taken, QStringList{file("next.prn")});
    EXPECT_TRUE(watcher.pending().isEmpty());
    // A vanished file leaves at once.
    put("gone.prn", prnBytes());
    watcher.onDirectoryChanged(folder());
    QFile::remove(file("gone.prn"));
    watcher.onFileCheckTimeout();
    EXPECT_TRUE(watcher.pending().isEmpty());
}

// A file written again under the name of a job (removed and written, in
// place keeping its times, renamed over, touched) is one job while its job
// waits to be sent: the job takes the file as it is now. Once its job was
// sent, it is the next job of the name, once.
TEST_F(HotFolderTest, AFileWrittenAgainUnderAJobsNameIsOneJobUntilItsJobIsSent)
{
    const auto stamp = [this] { return FileStamp::of(dir.file("job.prn")); };
    using file_rewrites::How;
    const How rewrites[] = {How::RemovedAndWritten, How::InPlaceKeepingTimes, How::RenamedOver, How::Touched};
    const struct
    {
        const char *what;
        std::function<void(HotFolderJournal &, quint64)> before; // what became of the job first
        int jobs;                                                  // jobs of the name afterwards
        int taken;                                                 // hand-overs taken
    } moments[] = {
        {"while its job is listed", [](HotFolderJournal &, quint64) {}, 1, 1},
        {"while its job prints", [&](HotFolderJournal &j, quint64 n) { j.send(n, stamp()); }, 2, 2},
        {"once its job was printed", [&](HotFolderJournal &j, quint64 n) { j.setState(n, HotFolderJournal::State::Printed); },
         2, 2},
        {"once its job was refused",
         [&](HotFolderJournal &j, quint64 n) { j.close(n, HotFolderJournal::State::Refused, stamp()); }, 1, 2},
    };
    for (const auto &moment : moments) {
        SCOPED_TRACE(moment.what);
        for (const How rewrite : rewrites) {
            SCOPED_TRACE(file_rewrites::name(rewrite));
            QFile::remove(file("job.prn"));
            put("marker.txt", "x");
            AutoPrintMamager watcher(1, file("marker.txt"));
            watcher.setClock(clock());
            const QStringList *taken = takeAsTheWindowDoes(watcher);
            watcher.start();
            put("job.prn", prnBytes());
            for (int tick = 0; tick < 2; ++tick)
                watcher.onFileCheckTimeout();
            ASSERT_EQ(taken->size(), 1);
            const quint64 first = watcher.journal().jobs().first().number;
            moment.before(watcher.journal(), first);

            // Another raster of the same size.
            ASSERT_NO_FATAL_FAILURE(file_rewrites::writeAgain(
                rewrite, file("job.prn"), tasks_test::qmrxFile(16, 4, 1, 1, std::vector<uint8_t>(8, 0xFF))));
            for (int tick = 0; tick < 4; ++tick)
                watcher.onFileCheckTimeout();
            EXPECT_EQ(watcher.journal().jobs().size(), moment.jobs);
            EXPECT_EQ(taken->size(), moment.taken);
            // The job of the name waiting to be sent holds the file as it is now.
            const HotFolderJournal::Job *waiting = watcher.journal().waitingAt(file("job.prn"));
            EXPECT_TRUE(waiting && waiting->file == stamp());
        }
    }
}

// What the next start reads of the journal the last run left: every job
// as it stood, those the last run had listed, sent or was ripping owed
// again; what an older run kept (a path a line) still arriving; a line it
// does not understand left out, the rest kept.
TEST_F(HotFolderTest, TheNextStartReadsEveryJobAsTheLastRunLeftIt)
{
    using State = HotFolderJournal::State;
    put("a.prn", prnBytes());
    const FileStamp a = FileStamp::of(dir.file("a.prn"));
    const QString odd = file("tab\tline\nend%25.prn");
    const struct
    {
        const char *what;
        std::function<void(HotFolderJournal &)> leave; // the last run
        QByteArray raw;                                 // or its file as it was written
        State read;
        QString path;
        int died = 0; // the attempts it ended the program in
    } rows[] = {
        {"owed", [&](HotFolderJournal &j) { j.admit(file("a.prn"), a); }, {}, State::Owed, file("a.prn")},
        {"listed",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.list(n, "t1");
         },
         {}, State::Owed, file("a.prn")},
        {"printing",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.send(n, a);
         },
         {}, State::Owed, file("a.prn")},
        {"ripping",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.setState(n, State::Ripping);
         },
         {}, State::Owed, file("a.prn")},
        {"printed, its file still to go",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.setState(n, State::Printed);
         },
         {}, State::Printed, file("a.prn")},
        {"printed, not removable",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.close(n, State::Kept, a);
         },
         {}, State::Kept, file("a.prn")},
        {"withdrawn",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.close(n, State::Withdrawn, a);
         },
         {}, State::Withdrawn, file("a.prn")},
        {"arriving", [&](HotFolderJournal &j) { j.arrive(file("a.prn")); }, {}, State::Arriving, file("a.prn")},
        {"a path with a tab, a line end and a percent sign", [&](HotFolderJournal &j) { j.admit(odd, a); }, {},
         State::Owed, odd},
        {"an older run's owed path", {}, file("a.prn").toUtf8() + "\n", State::Arriving, file("a.prn")},
        {"an owed job without a stamp", {}, "owed\t-\t" + file("a.prn").toUtf8() + "\n", State::Arriving,
         file("a.prn")},
        {"a stamp that is no stamp", {}, "kept\t1 2 x\t" + file("a.prn").toUtf8() + "\n", State::Arriving,
         file("a.prn")},
        {"a send the program died in", {},
         "printing\t" + QByteArray::fromStdString(a.text()) + " died:1\t" + file("a.prn").toUtf8() + "\n", State::Owed,
         file("a.prn"), 1},
        {"a RIP the program died in twice", {},
         "ripping\t" + QByteArray::fromStdString(a.text()) + " died:2\t" + file("a.prn").toUtf8() + "\n", State::Owed,
         file("a.prn"), 2},
        {"a RIP under way at an orderly end",
         [&](HotFolderJournal &j) {
             quint64 n = 0;
             j.admit(file("a.prn"), a, &n);
             j.setState(n, State::Ripping);
         },
         {}, State::Owed, file("a.prn"), 0},
    };
    const QString journalFile = file("journal.txt");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(journalFile);
        if (row.leave) {
            HotFolderJournal last(journalFile);
            row.leave(last);
        } else {
            // Behind a line no run writes, and one whose path is not absolute.
            ASSERT_TRUE(writeFile(journalFile.toStdString(),
                                  ("whatever\t-\t/x.prn\nowed\t-\trelative.prn\n" + row.raw).toStdString()));
        }
        HotFolderJournal next(journalFile);
        if (next.jobs().size() != 1) {
            ADD_FAILURE() << next.jobs().size() << " jobs read";
            continue;
        }
        EXPECT_EQ(next.jobs().first().state, row.read);
        EXPECT_EQ(next.jobs().first().path, row.path);
        EXPECT_EQ(next.jobs().first().file == a, row.read != State::Arriving);
        EXPECT_EQ(next.jobs().first().died, row.died);
        // Read again as this run wrote it back.
        EXPECT_EQ(HotFolderJournal(journalFile).jobs().size(), 1);
    }
}

// Two runs, each ending while the job's send (or RIP) runs: killed (its
// journal as the run left it) or in order. A job the program died in twice
// is set aside as refused at the next start; an orderly end is no death,
// nor a kill while a picture whose RIP has ended waits for its print.
TEST_F(HotFolderTest, AJobTheProgramDiedInTwiceIsSetAside)
{
    using State = HotFolderJournal::State;
    put("a.prn", prnBytes());
    const FileStamp a = FileStamp::of(dir.file("a.prn"));
    const struct
    {
        const char *what;
        State attempt;
        bool killed[2]; // how each run ended
        bool setAside;
        bool ripEnded = false; // the RIP ended, its print not yet come
    } rows[] = {
        {"killed twice in its send", State::Printing, {true, true}, true},
        {"killed twice in its RIP", State::Ripping, {true, true}, true},
        {"killed, then ended in order", State::Printing, {true, false}, false},
        {"ended in order, then killed", State::Ripping, {false, true}, false},
        {"killed twice waiting for its picture's print", State::Ripping, {true, true}, false, true},
    };
    const QString journalFile = file("journal.txt");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(journalFile);
        for (const bool killed : row.killed) {
            std::string left;
            {
                HotFolderJournal run(journalFile);
                if (run.jobs().isEmpty())
                    run.admit(file("a.prn"), a);
                ASSERT_EQ(run.jobs().size(), 1);
                const quint64 n = run.jobs().first().number;
                if (row.attempt == State::Printing)
                    run.send(n, a);
                else
                    run.setState(n, row.attempt);
                if (row.ripEnded)
                    run.setState(n, State::Printing);
                left = trelvo::test::readFile(journalFile.toStdString());
            }
            if (killed) {
                ASSERT_TRUE(writeFile(journalFile.toStdString(), left));
            }
        }
        HotFolderJournal next(journalFile);
        EXPECT_EQ(next.setAsideDiedOn(), row.setAside ? QStringList{file("a.prn")} : QStringList());
        ASSERT_EQ(next.jobs().size(), 1);
        EXPECT_EQ(next.jobs().first().state, row.setAside ? State::Refused : State::Owed);
        EXPECT_EQ(HotFolderJournal(journalFile).setAsideDiedOn(), QStringList());
    }
}

// A stamp as the journal writes it, its inode and device number moved on.
std::string stampMoved(const FileStamp &stamp, int inodeBy, int deviceBy)
{
    std::istringstream in(stamp.text());
    long long size = 0, written = 0, changed = 0;
    unsigned long long inode = 0, device = 0;
    in >> size >> written >> changed >> inode >> device;
    std::ostringstream out;
    out << size << ' ' << written << ' ' << changed << ' ' << inode + inodeBy << ' ' << device + deviceBy;
    return out.str();
}

// The files a mode 2 start over the folder offers, its journal as given:
// at the start and at the ticks after it.
QStringList offeredAtAModeTwoStart(const QString &folder, const QString &journal)
{
    AutoPrintMamager watcher(2, folder + "/marker.txt");
    watcher.setJournalFile(journal);
    QSignalSpy list(&watcher, &AutoPrintMamager::sigFileList);
    QSignalSpy offered(&watcher, &AutoPrintMamager::sigNewFile);
    watcher.start();
    for (int tick = 0; tick < 3; ++tick)
        watcher.onFileCheckTimeout();
    QStringList paths = list.isEmpty() ? QStringList() : list.first().first().toStringList();
    for (const QList<QVariant> &signal : offered)
        paths << signal.first().toString();
    paths.removeDuplicates();
    return paths;
}

// A job that keeps its file (kept, refused, withdrawn) is known by what a
// share mounted again keeps, whatever device number its mount has now: a
// start in mode 2 does not offer it. Another inode is another file.
TEST_F(HotFolderTest, AJobsFileIsKnownWhateverItsDeviceNumber)
{
    put("hot/marker.txt", "x");
    put("hot/a.prn", prnBytes());
    const QString hot = QFileInfo(file("hot")).canonicalFilePath();
    const FileStamp a = FileStamp::of(QFile::encodeName(hot + "/a.prn").toStdString());
    const struct
    {
        const char *what;
        const char *state;
        int inodeBy, deviceBy;
        bool offered;
    } rows[] = {
        {"kept, on another device number", "kept", 0, 1, false},
        {"refused, on another device number", "refused", 0, 7, false},
        {"withdrawn, on another device number", "withdrawn", 0, 1, false},
        {"kept, another inode", "kept", 1, 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QString journal = file("journal.txt");
        ASSERT_TRUE(writeFile(journal.toStdString(), std::string(row.state) + "\t" + stampMoved(a, row.inodeBy, row.deviceBy)
                                                         + "\t" + (hot + "/a.prn").toStdString() + "\n"));
        EXPECT_EQ(offeredAtAModeTwoStart(hot, journal), row.offered ? QStringList{hot + "/a.prn"} : QStringList());
    }
}

// Runs a program from its argument vector; its standard output.
bool runs(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

// An ext4 disk image attached to loop devices and mounted on a folder, one
// device at a time; everything undone at the end.
class LoopDisk
{
public:
    explicit LoopDisk(const QString &image) : m_image(image) {}
    ~LoopDisk()
    {
        unmount();
        for (const QString &device : m_devices)
            runs("losetup", {"-d", device});
    }
    static bool available()
    {
        return ::geteuid() == 0 && QFileInfo::exists("/dev/loop-control")
               && !QStandardPaths::findExecutable("losetup", {"/usr/sbin", "/sbin", "/usr/bin"}).isEmpty();
    }
    bool make() { return runs("truncate", {"-s", "8M", m_image}) && runs("/usr/sbin/mkfs.ext4", {"-q", "-F", m_image}); }
    // Attached to a free loop device (another than those it is on).
    bool attach()
    {
        QString device;
        if (!runs("losetup", {"-f", "--show", m_image}, &device) || device.isEmpty())
            return false;
        m_devices << device;
        return true;
    }
    bool mountLast(const QString &folder)
    {
        m_mounted = folder;
        return runs("mount", {m_devices.last(), folder});
    }
    void unmount()
    {
        if (!m_mounted.isEmpty())
            runs("umount", {m_mounted});
        m_mounted.clear();
    }

private:
    QString m_image;
    QStringList m_devices;
    QString m_mounted;
};

// A printed job kept (its file not removable) on a disk mounted again
// through another loop device: another device number, the same file. The
// next start in mode 2 does not print it again.
TEST_F(HotFolderTest, AKeptJobIsKnownOnADiskMountedAgainThroughAnotherLoopDevice)
{
    if (!LoopDisk::available())
        GTEST_SKIP() << "needs root, loop devices and losetup";
    const QString hot = file("mnt");
    ASSERT_TRUE(QDir().mkpath(hot));
    LoopDisk disk(file("disk.img"));
    ASSERT_TRUE(disk.make());
    ASSERT_TRUE(disk.attach());
    ASSERT_TRUE(disk.mountLast(hot));
    ASSERT_TRUE(writeFile((hot + "/marker.txt").toStdString(), "x"));
    const QString journal = file("journal.txt");
    {
        AutoPrintMamager watcher(1, hot + "/marker.txt");
        watcher.setJournalFile(journal);
        watcher.setClock(clock());
        watcher.start();
        ASSERT_TRUE(writeFile((hot + "/a.prn").toStdString(), prnBytes()));
        for (int tick = 0; tick < 3; ++tick)
            watcher.onFileCheckTimeout();
        ASSERT_EQ(watcher.journal().owedPaths(), QStringList{hot + "/a.prn"});
        // Printed, and its file could not be removed.
        const HotFolderJournal::Job *job = watcher.journal().waitingAt(hot + "/a.prn");
        ASSERT_NE(job, nullptr);
        watcher.journal().close(job->number, HotFolderJournal::State::Kept, job->file);
    }
    const auto deviceOf = [](const QString &path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
    };
    const dev_t before = deviceOf(hot + "/a.prn");
    ASSERT_NE(before, dev_t(0));
    // Attached anew before the first device lets go: another device.
    ASSERT_TRUE(disk.attach());
    disk.unmount();
    ASSERT_TRUE(disk.mountLast(hot));
    const dev_t after = deviceOf(hot + "/a.prn");
    ASSERT_NE(after, dev_t(0));
    ASSERT_NE(after, before);
    EXPECT_EQ(offeredAtAModeTwoStart(hot, journal), QStringList());
}

// The folder unreachable for some ticks, as a share that drops for a
// moment: renamed away, or the bind mount on it taken away (the empty folder
// beneath then stands in its place). A job owed and a file still being
// measured wait; nothing is handed over, dropped or forgotten, and the wait
// is said once. Back, both go on in the order they came.
TEST_F(HotFolderTest, ThePrintFolderAwayForSomeTicksKeepsItsJobsWaiting)
{
    const QString share = QFileInfo(file("share")).absoluteFilePath();
    const QString mounted = QFileInfo(file("mounted")).absoluteFilePath();
    const struct
    {
        const char *what;
        bool mount; // the folder is a bind mount of another
        std::function<bool(const QString &)> away, back;
    } rows[] = {
        {"renamed away", false, [](const QString &hot) { return QDir().rename(hot, hot + ".away"); },
         [](const QString &hot) { return QDir().rename(hot + ".away", hot); }},
        {"its bind mount taken away", true, [](const QString &hot) { return runs("umount", {hot}); },
         [&](const QString &hot) { return runs("mount", {"--bind", share, hot}); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QString hot = file(row.mount ? "mounted" : "hot");
        ASSERT_TRUE(QDir().mkpath(hot) && QDir().mkpath(share));
        std::unique_ptr<void, std::function<void(void *)>> unmount;
        if (row.mount) {
            if (::geteuid() != 0 || !runs("mount", {"--bind", share, mounted})) {
                ADD_FAILURE() << "a bind mount needs root";
                continue;
            }
            unmount = {&unmount, [&](void *) { runs("umount", {mounted}); }};
        }
        ASSERT_TRUE(writeFile((hot + "/marker.txt").toStdString(), "x"));
        hot = QFileInfo(hot).canonicalFilePath();
        AutoPrintMamager watcher(1, hot + "/marker.txt");
        watcher.setClock(clock());
        QSignalSpy offered(&watcher, &AutoPrintMamager::sigNewFile);
        QSignalSpy away(&watcher, &AutoPrintMamager::sigFolderAway);
        watcher.start();
        ASSERT_TRUE(writeFile((hot + "/a.prn").toStdString(), prnBytes()));
        for (int tick = 0; tick < 2; ++tick)
            watcher.onFileCheckTimeout();
        ASSERT_EQ(watcher.journal().owedPaths(), QStringList{hot + "/a.prn"});
        ASSERT_TRUE(writeFile((hot + "/b.prn").toStdString(), prnBytes()));
        watcher.onFileCheckTimeout();
        ASSERT_EQ(watcher.pending(), QStringList{hot + "/b.prn"});

        ASSERT_TRUE(row.away(hot));
        offered.clear();
        for (int tick = 0; tick < 5; ++tick)
            watcher.onFileCheckTimeout();
        EXPECT_EQ(offered.count(), 0);
        EXPECT_EQ(away.count(), 1);
        EXPECT_EQ(watcher.pending(), QStringList{hot + "/b.prn"});
        EXPECT_EQ(watcher.journal().jobs().size(), 2);

        ASSERT_TRUE(row.back(hot));
        for (int tick = 0; tick < 3; ++tick)
            watcher.onFileCheckTimeout();
        EXPECT_EQ(watcher.journal().owedPaths(), QStringList({hot + "/a.prn", hot + "/b.prn"}));
        ASSERT_FALSE(offered.isEmpty());
        EXPECT_EQ(offered.first().first().toString(), hot + "/a.prn");
        EXPECT_EQ(away.count(), 1);
    }
}

// The print hot folder's path changed: a job waiting in the folder it named
// before is named at the start and kept, not handed over; the path set back,
// it is handed over again.
TEST_F(HotFolderTest, AJobOfTheFolderNamedBeforeIsNamedKeptAndTakenWhenThePathComesBack)
{
    put("one/marker.txt", "x");
    put("two/marker.txt", "x");
    const QString one = QFileInfo(file("one")).canonicalFilePath();
    const QString two = QFileInfo(file("two")).canonicalFilePath();
    const QString journal = file("journal.txt");
    {
        AutoPrintMamager watcher(1, one + "/marker.txt");
        watcher.setJournalFile(journal);
        watcher.setClock(clock());
        watcher.start();
        put("one/a.prn", prnBytes());
        for (int tick = 0; tick < 2; ++tick)
            watcher.onFileCheckTimeout();
        ASSERT_EQ(watcher.journal().owedPaths(), QStringList{one + "/a.prn"});
    }
    {
        AutoPrintMamager watcher(1, two + "/marker.txt");
        watcher.setJournalFile(journal);
        watcher.setClock(clock());
        QSignalSpy elsewhere(&watcher, &AutoPrintMamager::sigJobElsewhere);
        QSignalSpy list(&watcher, &AutoPrintMamager::sigFileList);
        QSignalSpy offered(&watcher, &AutoPrintMamager::sigNewFile);
        watcher.start();
        for (int tick = 0; tick < 3; ++tick)
            watcher.onFileCheckTimeout();
        ASSERT_EQ(elsewhere.count(), 1);
        EXPECT_EQ(elsewhere.first().first().toString(), one + "/a.prn");
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(offered.count(), 0);
    }
    EXPECT_EQ(offeredAtAModeTwoStart(one, journal), QStringList{one + "/a.prn"});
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
    const QStringList *ripped = takeAsTheWindowDoes(watcher, HotFolderJournal::State::Ripping);
    watcher.start(true, folder());
    put("PHOTO.JPG", "jpeg");
    put("photo.gif", "gif");
    put("empty.tif", "");
    put("sub/inner.png", "png");
    watcher.onDirectoryChanged(folder());
    EXPECT_EQ(watcher.candidates(), (QStringList{file("PHOTO.JPG"), file("empty.tif")}));
    for (int tick = 0; tick < 3; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(*ripped, QStringList{file("PHOTO.JPG")});
    // The empty file waits; after the limit it is dropped, not taken.
    elapsedMs = AutoRipWatcher::kGiveUpMs + 1;
    watcher.onCheckTick();
    EXPECT_TRUE(watcher.candidates().isEmpty());
    EXPECT_EQ(ripped->size(), 1);
}

// An image whose RIP could not start (the RIP busy, the program ending)
// stays owed and is announced at every look until its RIP starts.
TEST_F(HotFolderTest, AnImageWhoseRipCouldNotStartIsAnnouncedUntilItStarts)
{
    AutoRipWatcher watcher;
    watcher.setClock(clock());
    QSignalSpy announced(&watcher, &AutoRipWatcher::sigNewFile);
    watcher.start(true, folder());
    put("a.png", "png");
    for (int tick = 0; tick < 5; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(announced.count(), 3);
    const HotFolderJournal::Job *job = watcher.journal().waitingAt(file("a.png"));
    ASSERT_NE(job, nullptr);
    watcher.journal().setState(job->number, HotFolderJournal::State::Ripping);
    for (int tick = 0; tick < 3; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(announced.count(), 3);
}

TEST_F(HotFolderTest, AnImageFolderMadeLaterIsFoundAndAVanishedOneHurtsNothing)
{
    AutoRipWatcher watcher;
    watcher.start(true, file("later"));
    watcher.onCheckTick();
    put("later/a.bmp", "BM");
    const QStringList *ripped = takeAsTheWindowDoes(watcher, HotFolderJournal::State::Ripping);
    for (int tick = 0; tick < 4; ++tick)
        watcher.onCheckTick();
    EXPECT_EQ(ripped->size(), 1);
    QDir(file("later")).removeRecursively();
    watcher.onCheckTick();
    watcher.start(false, folder());
    EXPECT_FALSE(watcher.isEnabled());
}

} // namespace
