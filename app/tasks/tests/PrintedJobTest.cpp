// A print is the file as it was sent, not its name: the running window over
// the simulated board, with its print hot folder watched as it runs (its own
// watcher and timer) and files written into it as another program writes
// them. Read back: what the board was given, the history, the print log, the
// ink each print logged, the message table and the folders.
#include "AutoRipWatcher.h"
#include "BoardSends.h"
#include "FileRewrites.h"
#include "HotFolderNotes.h"
#include "InkCountHold.h"
#include "PrintRoadWindowFixture.h"
#include "PrnFileRemoval.h"
#include "RemoteWindowFixture.h"
#include "RipTcpServer.h"
#include "WidgetDriver.h"

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QImage>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Every thread of the global pool taken until it goes, when it waits for
// what the pool was given meanwhile.
class BusyPool
{
public:
    BusyPool()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([go = m_go] {
                while (!*go)
                    QThread::msleep(1);
            });
    }
    ~BusyPool()
    {
        *m_go = true;
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    std::shared_ptr<std::atomic<bool>> m_go = std::make_shared<std::atomic<bool>>(false);
};

// A whole own print file of w x h dots, one bit deep, every dot inked in
// each of its four planes.
std::string inked(uint32_t w, uint32_t h)
{
    return tasks_test::qmrxFile(w, h, 4, 1, std::vector<uint8_t>((w + 7) / 8 * 4 * h, 0xFF));
}

// The line the log gives for a print of such a file, at the share given
// (the ink count set up below: a dot a unit, no price).
QString inkLine(uint32_t w, uint32_t h, double share = 1.0)
{
    const double dots = double(w) * h * share;
    return QStringLiteral("ink used: K %1/0.000, C %1/0.000, M %1/0.000, Y %1/0.000; total %2, cost 0.000")
        .arg(dots, 0, 'f', 3)
        .arg(4 * dots, 0, 'f', 3);
}

class PrintedJobTest : public PrintRoadWindowFixture
{
protected:
    // The ink count weighs a dot of plane k as one unit of channel k (the
    // first four), without price, cut ink or closed channels.
    static void inkOneUnitADot(TL_PRINTER_CONFIG &cfg)
    {
        for (int k = 0; k < 15; ++k) {
            cfg.stUiConfig.dbInkCount[k][0] = 10000;
            cfg.stUiConfig.dbInkCount[k][1] = cfg.stUiConfig.dbInkCount[k][2] = cfg.stUiConfig.dbInkCount[k][3] = 0;
            cfg.stUiConfig.nInkCountColor[k] = k < 4 ? uint32_t(k) : 99u;
        }
        cfg.stCommonConfig.stCutInkConfig.bEn = 0;
        cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 1;
    }
    // The running window with its print hot folder watched at a short tick.
    void buildHot(bool arrayMode = false)
    {
        hot = printHotFolder("hotjobs");
        ASSERT_NO_FATAL_FAILURE(buildRunning(arrayMode, inkOneUnitADot));
        window->setRemoteExitDelayMs(0);
        // Watched once the connection stands.
        ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching(); }));
        watcher = window->autoPrintWatcher();
        watcher->setCheckInterval(kTimerMs);
        logMark = log().size();
    }
    // Both hot folders watched once the connection stands, at a short tick.
    void watchBothFolders()
    {
        ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching(); }));
        watcher = window->autoPrintWatcher();
        watcher->setCheckInterval(kTimerMs);
        ASSERT_TRUE(waitUntil([&] { return window->autoRipWatcher() && window->autoRipWatcher()->isEnabled(); }));
        window->autoRipWatcher()->setCheckInterval(kTimerMs);
    }
    QString hotFile(const QString &name)
    {
        const QString path = hot + "/" + name;
        made << path;
        return path;
    }
    // As a RIP hands a job over: written under another name, then renamed
    // into place (over a file of the name, if there is one).
    void drop(const QString &name, const std::string &bytes)
    {
        const QString temp = hot + "/." + name + ".part";
        ASSERT_TRUE(trelvo::test::writeFile(temp.toStdString(), bytes));
        ASSERT_EQ(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(hotFile(name)).constData()), 0);
    }
    // Written again in place: the same file, truncated and filled anew.
    static void writeInPlace(const QString &path, const std::string &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    // Removed, and written again once the watcher has seen it go.
    void removeAndWrite(const QString &path, const std::string &bytes)
    {
        QSignalSpy seen(window->autoPrintWatcher()->findChild<QFileSystemWatcher *>(),
                        &QFileSystemWatcher::directoryChanged);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), bytes));
    }
    // The board prints to its end and the window books it (and may send
    // the next task at once).
    void printToTheBooking(int historyBefore)
    {
        printToEnd();
        ASSERT_TRUE(settle([&] { return window->historyTaskManager()->taskCount() > historyBefore; }));
    }
    // The ink lines logged since the window stood, oldest first.
    QStringList inkLines() const
    {
        QStringList lines;
        const QRegularExpression line(QStringLiteral("(ink used: [^\\n]*|ink not counted[^\\n]*)"));
        for (auto it = line.globalMatch(log().mid(logMark)); it.hasNext();)
            lines << it.next().captured(1);
        return lines;
    }
    // The names the board was given to print, in order.
    static QStringList sentNames() { return boardSentNames(); }
    static uint32_t boardWidth()
    {
        TL_PRINT_TASK task{};
        EXPECT_EQ(tlsimGetLastTask(nullptr, &task), 0);
        return task.stPrnInfo.nWidth;
    }
    QStringList hotFolderNotes() const { return ::hotFolderNotes(*window); }
    // The journal's jobs, "state path" each, oldest first.
    QStringList journalStates() const
    {
        QStringList states;
        for (const QString &line : journalText().split('\n', Qt::SkipEmptyParts))
            states << line.section('\t', 0, 0) + " " + line.section('\t', 2);
        return states;
    }
    QString journalText() const
    {
        return QString::fromStdString(trelvo::test::readFile((program + "/TrelvoPrinter/HotFolderPrintJobs.txt").toStdString()));
    }
    void TearDown() override
    {
        PrnFileRemoval::setUnlink({});
        PrintRoadWindowFixture::TearDown();
    }

    QString hot;
    AutoPrintMamager *watcher = nullptr;
    int logMark = 0;
};

} // namespace

// A hot folder job written again under its name (in place, by a temporary
// file renamed over it, or removed and written while the watcher looks) is
// the next job of that name: during the print, while the print's ink count
// waits, or after its file went. The first print is booked, counted and
// removed as the file it printed; the next job is taken, printed and
// removed in its turn, never removed unprinted.
TEST_F(PrintedJobTest, AHotFolderFileWrittenAgainUnderItsNameIsTheNextJobAtEveryMoment)
{
    enum How { InPlace, RenamedOver, RemovedAndWritten };
    enum Moment { DuringThePrint, WhileItsCountWaits, AfterItsFileWent };
    const struct
    {
        const char *what;
        How how;
        Moment moment;
    } rows[] = {
        {"written in place during the print", InPlace, DuringThePrint},
        {"renamed over during the print", RenamedOver, DuringThePrint},
        {"removed and written during the print", RemovedAndWritten, DuringThePrint},
        {"written in place while its ink count waits", InPlace, WhileItsCountWaits},
        {"renamed over while its ink count waits", RenamedOver, WhileItsCountWaits},
        {"removed and written while its ink count waits", RemovedAndWritten, WhileItsCountWaits},
        {"written after its file went", RenamedOver, AfterItsFileWent},
    };
    ASSERT_NO_FATAL_FAILURE(buildHot());
    const std::string first = inked(16, 4), next = inked(32, 8);
    int jobs = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("job%1.prn").arg(jobs++);
        const QByteArray file = name.toLatin1();
        const QString path = hotFile(name);
        const int historyBefore = window->historyTaskManager()->taskCount();
        const int inkBefore = inkLines().size();
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(drop(name, first));
        ASSERT_TRUE(settle([&] { return sent(file) == 1 && window->isPrintFlg(); }));
        const auto writeNext = [&] {
            switch (row.how) {
            case InPlace: return writeInPlace(path, next);
            case RenamedOver: return drop(name, next);
            case RemovedAndWritten: return removeAndWrite(path, next);
            }
        };
        // The pool that removes printed files kept busy, for the moment
        // the file goes to be the test's.
        std::unique_ptr<BusyPool> pool;
        {
            InkCountHold count(window->inkCounter());
            if (row.moment == AfterItsFileWent)
                pool = std::make_unique<BusyPool>();
            if (row.moment == DuringThePrint) {
                ASSERT_NO_FATAL_FAILURE(writeNext());
            }
            ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore));
            if (row.moment == WhileItsCountWaits) {
                ASSERT_NO_FATAL_FAILURE(writeNext());
            }
        }
        if (row.moment == AfterItsFileWent) {
            // Counted, its file waits for the pool; it goes, and the next job
            // comes the moment it has gone, before the window looks at the
            // folder again.
            ASSERT_TRUE(waitUntil([&] { return inkLines().size() == inkBefore + 1; }));
            ASSERT_TRUE(QFileInfo::exists(path));
            pool.reset();
            ASSERT_FALSE(QFileInfo::exists(path));
            ASSERT_NO_FATAL_FAILURE(writeNext());
        }
        // The first print as it was sent: its header in the history and the log.
        EXPECT_EQ(lastHistory().stTask.stPrnInfo.nWidth, 16u);
        EXPECT_STREQ(lastLog().filePath, path.toLocal8Bit().constData());

        // The next job prints, with its own header.
        ASSERT_TRUE(settle([&] { return sent(file) == 2 && window->isPrintFlg(); }));
        EXPECT_EQ(boardWidth(), 32u);
        ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore + 1));
        EXPECT_EQ(lastHistory().stTask.stPrnInfo.nWidth, 32u);
        // Once counted, the next job's file goes too; nothing else was printed.
        ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path) && inkLines().size() == inkBefore + 2; }));
        EXPECT_EQ(sentNames(), QStringList({name, name}));
        // The first print's ink is its own raster's; one written over in
        // place no longer holds it and is not counted.
        const QString firstInk = row.how == InPlace && row.moment != AfterItsFileWent
                                     ? "ink not counted, the printed file was written over since its print: " + path
                                     : inkLine(16, 4);
        EXPECT_EQ(inkLines().mid(inkBefore), QStringList({firstInk, inkLine(32, 8)}));
        EXPECT_EQ(openBox(), nullptr);
    }
}

// The other ways a job is written again under its name: the same job copied
// again keeping its times (its change time is all that tells it), another
// raster of the same size written in place keeping the time (a file system
// of coarse times), and a touch; and every way while the job waits behind
// another. A job sent is followed by the next job of its name, printed in
// its turn (one whose bytes did not change may print once more); a job
// waiting takes the file as it is now and prints once. No job's file is
// removed unprinted, and each print's ink is its own raster's or not counted.
TEST_F(PrintedJobTest, AJobWrittenAgainInEveryWayIsOneJobUntilItsSendAndTheNextAfter)
{
    using file_rewrites::How;
    enum Moment { WhileListed, DuringThePrint, WhileItsCountWaits };
    const struct
    {
        How how;
        Moment moment;
        bool sameBytes; // written again with the very bytes it had
    } rows[] = {
        {How::InPlaceKeepingTimes, DuringThePrint, true},
        {How::InPlaceKeepingTimes, DuringThePrint, false},
        {How::Touched, DuringThePrint, true},
        {How::InPlaceKeepingTimes, WhileItsCountWaits, true},
        {How::InPlaceKeepingTimes, WhileItsCountWaits, false},
        {How::Touched, WhileItsCountWaits, true},
        {How::InPlaceKeepingTimes, WhileListed, false},
        {How::RenamedOver, WhileListed, false},
        {How::RemovedAndWritten, WhileListed, false},
        {How::Touched, WhileListed, true},
    };
    const char *const moments[] = {"while it waits behind another", "during its print", "while its ink count waits"};
    ASSERT_NO_FATAL_FAILURE(buildHot());
    // Every dot inked, or every other: the same size, another raster.
    const std::string full = inked(16, 4);
    const std::string half = tasks_test::qmrxFile(16, 4, 4, 1, std::vector<uint8_t>(2 * 4 * 4, 0x0F));
    int jobs = 0;
    for (const auto &row : rows) {
        const std::string what = std::string(file_rewrites::name(row.how)) + (row.sameBytes ? "" : ", another raster")
                                 + ", " + moments[row.moment];
        SCOPED_TRACE(what);
        const QString name = QStringLiteral("again%1.prn").arg(jobs++);
        const QByteArray file = name.toLatin1();
        const QString path = hotFile(name);
        const QString ahead = hotFile(QStringLiteral("ahead%1.prn").arg(jobs));
        const int historyBefore = window->historyTaskManager()->taskCount();
        const int inkBefore = inkLines().size();
        tlsimClearCommands();
        const std::string next = row.sameBytes ? full : half;
        const auto writeAgain = [&] { file_rewrites::writeAgain(row.how, path, next); };
        if (row.moment == WhileListed) {
            // A job printing, this one listed behind it.
            ASSERT_NO_FATAL_FAILURE(drop(QFileInfo(ahead).fileName(), full));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg(); }));
            ASSERT_NO_FATAL_FAILURE(drop(name, full));
            ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
            ASSERT_NO_FATAL_FAILURE(writeAgain());
            // Looked at by the watcher before the run goes on.
            ASSERT_TRUE(waitUntil([&] {
                const HotFolderJournal::Job *job = watcher->journal().waitingAt(path);
                return job && job->file == FileStamp::of(QFile::encodeName(path).toStdString());
            }));
            ASSERT_TRUE(settle([&] {
                tlsimAdvanceTime(600000);
                return sent(file) == 1 && !window->isPrintFlg() && window->taskTables().rowCount() == 0;
            }));
            EXPECT_EQ(sentNames(), QStringList({QFileInfo(ahead).fileName(), name}));
            EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 2);
            ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path) && inkLines().size() == inkBefore + 2; }));
            EXPECT_EQ(inkLines().mid(inkBefore + 1), QStringList({inkLine(16, 4, row.sameBytes ? 1.0 : 0.5)}));
        } else {
            ASSERT_NO_FATAL_FAILURE(drop(name, full));
            ASSERT_TRUE(settle([&] { return sent(file) == 1 && window->isPrintFlg(); }));
            {
                InkCountHold count(window->inkCounter());
                if (row.moment == DuringThePrint) {
                    ASSERT_NO_FATAL_FAILURE(writeAgain());
                }
                ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore));
                if (row.moment == WhileItsCountWaits) {
                    ASSERT_NO_FATAL_FAILURE(writeAgain());
                }
            }
            // The next job of the name prints in its turn, then goes.
            ASSERT_TRUE(settle([&] { return sent(file) == 2 && window->isPrintFlg(); }));
            ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore + 1));
            ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path) && inkLines().size() == inkBefore + 2; }));
            EXPECT_EQ(sentNames(), QStringList({name, name}));
            // The first print's raster was written over (or its times moved):
            // not counted as the next job's.
            EXPECT_EQ(inkLines().mid(inkBefore),
                      QStringList({"ink not counted, the printed file was written over since its print: " + path,
                                   inkLine(16, 4, row.sameBytes ? 1.0 : 0.5)}));
        }
        // Every job of the name has had its outcome.
        EXPECT_TRUE(waitUntil([&] { return watcher->journal().jobs().isEmpty(); })) << journalText().toStdString();
        EXPECT_EQ(hotFolderNotes(), QStringList());
        EXPECT_EQ(openBox(), nullptr);
    }
}

// A print hot folder reached through a link to it (as a mount reached by a
// link): its jobs are the folder's by their canonical paths on every road.
// A job written again during its print is the next job and prints; a job
// not whole at its turn goes back to the folder with a word and the queue
// goes on; a job gone before its turn is said so and the queue goes on; a
// printed job's file goes. A next start that names the folder by its real
// path finds the same jobs.
TEST_F(PrintedJobTest, AHotFolderReachedThroughALinkKeepsItsJobsByTheirCanonicalPaths)
{
    const QString link = program + "/hotlink";
    QDir(program + "/hotreal").removeRecursively();
    QFile::remove(link);
    ASSERT_TRUE(QDir().mkpath(program + "/hotreal"));
    const QString real = QFileInfo(program + "/hotreal").canonicalFilePath();
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(trelvo::test::writeFile((real + "/marker.txt").toStdString(), "x"));
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
    trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, link + "/marker.txt");
    saveConfig(cfg);
    ASSERT_NO_FATAL_FAILURE(buildRunning(false, inkOneUnitADot));
    ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching(); }));
    watcher = window->autoPrintWatcher();
    watcher->setCheckInterval(kTimerMs);
    EXPECT_EQ(watcher->folder(), real);
    hot = link;
    tlsimClearCommands();

    // Written again during its print: the next job.
    ASSERT_NO_FATAL_FAILURE(drop("job.prn", inked(16, 4)));
    ASSERT_TRUE(settle([&] { return sent("job.prn") == 1 && window->isPrintFlg(); }));
    ASSERT_NO_FATAL_FAILURE(file_rewrites::writeAgain(file_rewrites::How::RenamedOver, link + "/job.prn", inked(32, 8)));
    // Three queued behind it, before their turn: one being written again,
    // one removed, one written again whole with a header the printer refuses.
    ASSERT_NO_FATAL_FAILURE(drop("short.prn", inked(16, 4)));
    ASSERT_NO_FATAL_FAILURE(drop("gone.prn", inked(16, 4)));
    ASSERT_NO_FATAL_FAILURE(drop("bad.prn", inked(16, 4)));
    ASSERT_NO_FATAL_FAILURE(drop("last.prn", inked(16, 4)));
    ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 6; }));
    ASSERT_NO_FATAL_FAILURE(writeInPlace(real + "/short.prn", inked(32, 8).substr(0, 64 + 100)));
    ASSERT_TRUE(QFile::remove(real + "/gone.prn"));
    std::string refused = inked(16, 4);
    refused[24] = 0; // the own header's planes
    ASSERT_NO_FATAL_FAILURE(file_rewrites::writeAgain(file_rewrites::How::InPlaceKeepingTimes, real + "/bad.prn", refused));
    ASSERT_TRUE(settle([&] {
        tlsimAdvanceTime(600000);
        return sentNames().size() == 3 && !window->isPrintFlg() && window->taskTables().rowCount() == 0;
    }));
    EXPECT_EQ(sentNames(), QStringList({"job.prn", "job.prn", "last.prn"}));
    EXPECT_EQ(openBox(), nullptr);
    // Said of each, in whichever order the folder's look listed them.
    QStringList notes = hotFolderNotes();
    notes.sort();
    EXPECT_EQ(notes, QStringList({"The print file " + real
                                      + "/bad.prn now states a raster layout the printer cannot print and was not "
                                        "printed.",
                                  "The print file " + real + "/gone.prn"
                                      + " in the print hot folder was gone before its turn and was not printed.",
                                  "The print file " + real + "/short.prn"
                                      + " in the print hot folder was being written again when it was to print and "
                                        "was not printed. It is taken again once whole."}));
    // The printed files went; the one refused stays, refused; the one not
    // whole waits for its writer.
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(real + "/job.prn") && !QFileInfo::exists(real + "/last.prn"); }));
    EXPECT_TRUE(QFileInfo::exists(real + "/short.prn"));
    EXPECT_TRUE(QFileInfo::exists(real + "/bad.prn"));
    ASSERT_TRUE(waitUntil([&] { return watcher->journal().jobs().size() == 2; })) << journalText().toStdString();
    QStringList states = journalStates();
    states.sort();
    EXPECT_EQ(states, QStringList({"arriving " + real + "/short.prn", "refused " + real + "/bad.prn"}));
    made << real + "/short.prn" << real + "/bad.prn";

    // The program ends while the job is still being written; the next start
    // names the folder by its real path: the same folder, and its job.
    window->setRemoteExitDelayMs(0);
    EXPECT_EQ(serial("exit_app"), QJsonObject({{"ret", true}}));
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    window.reset();
    handle = 0;
    tlCloseAll();
    ASSERT_NO_FATAL_FAILURE(writeInPlace(real + "/short.prn", inked(32, 8)));
    cfg = readConfig();
    trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, real + "/marker.txt");
    saveConfig(cfg);
    tlsimClearCommands();
    ASSERT_NO_FATAL_FAILURE(buildRunning(false, inkOneUnitADot));
    ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching(); }));
    window->autoPrintWatcher()->setCheckInterval(kTimerMs);
    ASSERT_TRUE(settle([&] {
        tlsimAdvanceTime(600000);
        return sent("short.prn") == 1 && !window->isPrintFlg() && window->taskTables().rowCount() == 0;
    }));
    EXPECT_EQ(sentNames(), QStringList{"short.prn"});
    ASSERT_TRUE(waitUntil([&] { return journalStates() == QStringList{"refused " + real + "/bad.prn"}; }))
        << journalText().toStdString();
}

// The print hot folder unreachable for a few of the watcher's ticks (renamed
// away, as a share drops for a moment) while jobs wait behind a print: jobs
// listed whose turn comes meanwhile, or jobs owed to a full list. None is
// refused or dropped; the wait is said once; once the folder is back every
// job prints, in the order the jobs came. The print that ends meanwhile
// keeps its file as printed.
TEST_F(PrintedJobTest, AHotFolderAwayForAMomentKeepsItsJobsAndPrintsThemInOrderWhenBack)
{
    const struct
    {
        const char *what;
        int maxTasks;         // the task list's room; 0 for no limit
        bool printEndsAway;   // the print ends while the folder is away
        QStringList before;    // the journal's states as the folder goes
        QStringList whileAway; // and while it is away
    } rows[] = {
        {"jobs listed, their turn while it is away", 0, true, {"printing first.prn", "listed a.prn", "listed b.prn"},
         {"kept first.prn", "owed a.prn", "owed b.prn"}},
        {"jobs owed to a full list", 1, false, {"printing first.prn", "owed a.prn", "owed b.prn"},
         {"printing first.prn", "owed a.prn", "owed b.prn"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(program + "/TrelvoPrinter/HotFolderPrintJobs.txt");
        ASSERT_NO_FATAL_FAILURE(buildHot());
        if (row.maxTasks)
            window->printTaskManager()->setMaxTaskCount(row.maxTasks);
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(drop("first.prn", inked(16, 4)));
        ASSERT_TRUE(settle([&] { return sent("first.prn") == 1 && window->isPrintFlg(); }));
        ASSERT_NO_FATAL_FAILURE(drop("a.prn", inked(16, 4)));
        ASSERT_TRUE(waitUntil([&] { return watcher->journal().jobs().size() == 2; }));
        ASSERT_NO_FATAL_FAILURE(drop("b.prn", inked(16, 4)));
        ASSERT_TRUE(waitUntil([&] { return watcher->journal().jobs().size() == 3; }));
        const QString real = watcher->folder();
        const auto names = [&] {
            QStringList states;
            for (const QString &line : journalStates())
                states << line.section(' ', 0, 0) + " " + QFileInfo(line.section(' ', 1)).fileName();
            return states;
        };
        ASSERT_TRUE(waitUntil([&] { return names() == row.before; })) << names().join(", ").toStdString();
        if (row.maxTasks) {
            ASSERT_TRUE(waitUntil([&] {
                TLDialog *box = openBox();
                return box && box->findChild<QLabel *>("label_message")->text()
                                  == "The task list is full, please delete a task first.";
            }));
            closeBoxes();
        }

        // Away: the wait said, nothing dropped, for some ticks.
        ASSERT_TRUE(QDir().rename(real, real + ".away"));
        const QString waiting = "The print hot folder " + real + " cannot be read. Its jobs wait until it can be read again.";
        ASSERT_TRUE(waitUntil([&] { return hotFolderNotes().contains(waiting); }));
        if (row.printEndsAway) {
            ASSERT_TRUE(settle([&] {
                printToEnd();
                return !window->isPrintFlg() && window->taskTables().rowCount() == 0;
            }));
        }
        QSignalSpy ticks(watcher->findChild<QTimer *>(), &QTimer::timeout);
        ASSERT_TRUE(waitUntil([&] { return ticks.count() >= 10; }));
        EXPECT_EQ(names(), row.whileAway);

        // Back: every job prints in its order.
        ASSERT_TRUE(QDir().rename(real + ".away", real));
        ASSERT_TRUE(settle([&] {
            printToEnd();
            return sentNames().size() >= 3 && !window->isPrintFlg() && window->taskTables().rowCount() == 0;
        })) << sentNames().join(' ').toStdString();
        EXPECT_EQ(sentNames(), QStringList({"first.prn", "a.prn", "b.prn"}));
        // The print that ended meanwhile could not remove its file: kept as printed.
        const QString kept = "The print file " + real
                             + "/first.prn in the print hot folder was printed but cannot be removed. It is kept and not "
                               "printed again.";
        EXPECT_EQ(hotFolderNotes(), row.printEndsAway ? QStringList({waiting, kept}) : QStringList{waiting});
        ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(real + "/a.prn") && !QFileInfo::exists(real + "/b.prn"); }));
        closeBoxes();
        window.reset();
        handle = 0;
        tlCloseAll();
    }
}

// A printed job whose file the program may not remove (a share it may read
// but not change, an immutable file): kept as printed, said once in the
// message table with its name, and never printed again while it stays as
// it is; written again, it is a new job, printed, and removed once it can be.
TEST_F(PrintedJobTest, APrintedJobWhoseFileCannotBeRemovedIsKeptAndNotPrintedAgain)
{
    ASSERT_NO_FATAL_FAILURE(buildHot());
    const QString path = hotFile("kept.prn");
    PrnFileRemoval::setUnlink([path](const QString &file) { return file != path && QFile::remove(file); });
    tlsimClearCommands();
    ASSERT_NO_FATAL_FAILURE(drop("kept.prn", inked(16, 4)));
    ASSERT_TRUE(settle([&] { return sent("kept.prn") == 1 && window->isPrintFlg(); }));
    ASSERT_NO_FATAL_FAILURE(printToTheBooking(window->historyTaskManager()->taskCount()));
    const QString said = "The print file " + path
                         + " in the print hot folder was printed but cannot be removed. It is kept and not printed again.";
    ASSERT_TRUE(waitUntil([&] { return hotFolderNotes() == QStringList{said}; }));
    // Looks of the folder come and go: the file stays printed.
    for (int i = 0; i < 20; ++i)
        watcher->onFileCheckTimeout();
    EXPECT_EQ(sent("kept.prn"), 1);
    EXPECT_EQ(window->taskTables().rowCount(), 0);
    EXPECT_EQ(hotFolderNotes(), QStringList{said});
    ASSERT_EQ(watcher->journal().jobs().size(), 1);
    EXPECT_EQ(watcher->journal().jobs().first().state, HotFolderJournal::State::Kept);
    EXPECT_TRUE(journalText().startsWith("kept\t"));

    // Written again: the next job, printed, and removed now that it can be.
    PrnFileRemoval::setUnlink({});
    ASSERT_NO_FATAL_FAILURE(file_rewrites::writeAgain(file_rewrites::How::RenamedOver, path, inked(32, 8)));
    ASSERT_TRUE(settle([&] { return sent("kept.prn") == 2 && window->isPrintFlg(); }));
    ASSERT_NO_FATAL_FAILURE(printToTheBooking(window->historyTaskManager()->taskCount()));
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(path) && watcher->journal().jobs().isEmpty(); }));
    EXPECT_EQ(hotFolderNotes(), QStringList{said});
}

// A queued hot folder file that is being written again when its turn comes
// (its rows, or its header, not yet whole; or renamed over right as the
// board took it) goes back to the folder and the queue goes on: the files
// behind it print, a file dropped meanwhile takes its place in the queue,
// and the file comes back as a new job once whole. The operator reads of
// it in the message table.
TEST_F(PrintedJobTest, AHotFolderFileNotWholeAtItsTurnGoesBackToTheFolderAndTheQueueGoesOn)
{
    static std::string renamedOver;
    static QString renamedPath;
    const struct
    {
        const char *what;
        std::function<void(const QString &path)> writeAgain; // before its turn
        bool wholeAtOnce;                                    // whole again as it was refused
        QStringList order;
    } rows[] = {
        {"its rows being written",
         [](const QString &path) { writeInPlace(path, inked(32, 8).substr(0, 64 + 100)); }, false,
         {"a.prn", "c.prn", "d.prn", "b.prn"}},
        {"its header being written", [](const QString &path) { writeInPlace(path, inked(32, 8).substr(0, 10)); },
         false, {"a.prn", "c.prn", "d.prn", "b.prn"}},
        {"renamed over as the board took it",
         [](const QString &path) {
             renamedPath = path;
             renamedOver = inked(32, 8);
             tlsimAfterNext("tlPrintSendTask", [](void *) {
                 const QString temp = renamedPath + ".next";
                 trelvo::test::writeFile(temp.toStdString(), renamedOver);
                 std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(renamedPath).constData());
             }, nullptr);
         },
         true, {"a.prn", "b.prn", "c.prn", "b.prn", "d.prn"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(buildHot());
        tlsimClearCommands();
        const QString b = hotFile("b.prn");
        int rows = 0;
        for (const char *name : {"a.prn", "b.prn", "c.prn"}) {
            ASSERT_NO_FATAL_FAILURE(drop(name, inked(16, 4)));
            ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == rows + 1; }));
            ++rows;
        }
        ASSERT_TRUE(settle([&] { return sent("a.prn") == 1 && window->isPrintFlg(); }));
        row.writeAgain(b);

        // a ends: b goes back to the folder, c prints.
        printToEnd();
        ASSERT_TRUE(settle([&] { return sent("c.prn") == 1 && window->isPrintFlg(); }));
        EXPECT_EQ(hotFolderNotes(),
                  QStringList({"The print file " + QDir::toNativeSeparators(b)
                               + " in the print hot folder was being written again when it was to print and was not "
                                 "printed. It is taken again once whole."}));
        EXPECT_EQ(openBox(), nullptr);
        // A file dropped meanwhile waits its turn; so does b once whole.
        if (row.wholeAtOnce) {
            ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
        }
        ASSERT_NO_FATAL_FAILURE(drop("d.prn", inked(16, 4)));
        ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == (row.wholeAtOnce ? 3 : 2); }));
        if (!row.wholeAtOnce) {
            ASSERT_NO_FATAL_FAILURE(writeInPlace(b, inked(32, 8)));
        }
        ASSERT_TRUE(settle([&] {
            tlsimAdvanceTime(600000);
            return sentNames().size() == row.order.size() && !window->isPrintFlg()
                   && window->taskTables().rowCount() == 0;
        }));
        EXPECT_EQ(sentNames(), row.order);
        // b printed as it is now.
        EXPECT_EQ(window->historyTaskManager()->taskCount(), row.order.size() - (row.wholeAtOnce ? 1 : 0));
        ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(b); }));
        window.reset();
    }
}

// Three prints end while the ink counter is still busy with the one before
// (the second canceled at its progress): each is counted once, in the order
// they ended, with its own file and how far it printed.
TEST_F(PrintedJobTest, EveryEndedPrintIsCountedOnceInOrderWithItsOwnFigures)
{
    ASSERT_NO_FATAL_FAILURE(buildRunning(false, inkOneUnitADot));
    logMark = log().size();
    const struct
    {
        const char *name;
        uint32_t w, h;
    } files[] = {{"first.prn", 16, 4}, {"second.prn", 32, 8}, {"third.prn", 48, 4}};
    for (const auto &f : files) {
        const QString path = program + "/temp/" + f.name;
        made << path;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), inked(f.w, f.h)));
        post(path);
    }
    double canceledAt = 0;
    {
        InkCountHold count(window->inkCounter());
        for (int row = 0; row < 3; ++row) {
            const int historyBefore = window->historyTaskManager()->taskCount();
            driver::click(taskTable(), taskTable()->model()->index(row, 0));
            ASSERT_TRUE(waitUntil([&] { return button("tbtn_print")->isEnabled(); }));
            QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
            ASSERT_TRUE(settle([&] { return state(row).startsWith("Printing:") && button("tbtn_stop")->isEnabled(); }));
            if (row == 1) {
                // Half way, the operator stops it.
                tlsimAdvanceTime(2000);
                Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
                yes.arm();
                QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
                ASSERT_TRUE(settle([&] { return state(row) == "Canceled"; }));
                canceledAt = lastHistory().fEndProgress;
            } else {
                ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore));
            }
        }
        EXPECT_EQ(inkLines(), QStringList());
    }
    ASSERT_GT(canceledAt, 0);
    ASSERT_LT(canceledAt, 100);
    ASSERT_TRUE(waitUntil([&] { return inkLines().size() == 3; }));
    EXPECT_EQ(inkLines(), QStringList({inkLine(16, 4), inkLine(32, 8, canceledAt / 100), inkLine(48, 4)}));
}

// The program's end comes while a printed hot folder file waits for its
// print's ink count, with every thread of the global pool busy: before it
// leaves, the print's ink is counted and logged and the file is gone, by
// the operator's close and by a peer's exit.
TEST_F(PrintedJobTest, TheEndCountsAPrintsInkAndRemovesItsFileBeforeLeaving)
{
    const struct
    {
        const char *what;
        std::function<void()> end;
    } roads[] = {
        {"the close button",
         [this] {
             Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
             yes.arm();
             window->findChild<QPushButton *>("btn_close")->click();
             EXPECT_EQ(yes.messageSeen, "Are you sure to exit?");
         }},
        {"a peer's exit_app", [this] { EXPECT_EQ(serial("exit_app"), QJsonObject({{"ret", true}})); }},
    };
    int jobs = 0;
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(buildHot());
        const QString name = QStringLiteral("end%1.prn").arg(jobs++);
        const QString path = hotFile(name);
        const int historyBefore = window->historyTaskManager()->taskCount();
        ASSERT_NO_FATAL_FAILURE(drop(name, inked(16, 4)));
        ASSERT_TRUE(settle([&] { return sent(name.toLatin1()) == 1 && window->isPrintFlg(); }));
        {
            const int mark = LogCapture::instance().mark();
            // The count goes once the end waits for it.
            InkCountHold count(window->inkCounter(), [mark, looks = 0]() mutable {
                // The log read at every 20th look of the hold.
                if (++looks % 20 != 0)
                    return false;
                XLogger::instance()->flush();
                return LogCapture::instance().since(mark).contains("The end waits for the ink count of ");
            });
            ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore));
            BusyPool busy;
            ASSERT_TRUE(QFileInfo::exists(path));
            road.end();
            ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
            // As it left: counted, logged, removed.
            EXPECT_EQ(inkLines(), QStringList({inkLine(16, 4)}));
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        window.reset();
        handle = 0;
    }
}

// Hot folder jobs the program's end catches (a print file still being
// copied in; an image whose RIP the end cut) are not counted as present at
// the next start: once whole they are taken, printed or ripped.
TEST_F(PrintedJobTest, HotFolderJobsCaughtByAnEndAreTakenAtTheNextStart)
{
    const QString images = program + "/hotimages";
    const QString picture = images + "/pic.png";
    const QString ripped = images + "/pic.prn";
    const QString later = images + "/later.png";
    const struct
    {
        const char *what;
        std::function<void()> catchIt;      // the job under way when the end comes
        std::function<void()> duringTheEnd; // while the end waits
        std::function<void()> finishIt;     // while the program is away
        std::function<bool()> taken;        // at the next start
    } rows[] = {
        {"a print file still being copied in",
         [&] {
             const QString path = hotFile("copying.prn");
             ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), inked(32, 8).substr(0, 100)));
             ASSERT_TRUE(waitUntil([&] { return watcher->pending().contains(path); }));
         },
         {}, [&] { ASSERT_NO_FATAL_FAILURE(writeInPlace(hot + "/copying.prn", inked(32, 8))); },
         [&] { return sent("copying.prn") == 1; }},
        {"an image whose RIP the end cut",
         [&] {
             // An engine that holds its job half done.
             QDir(program).mkpath("RIP");
             QFile::remove(program + "/RIP/Rip.so");
             ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/fake_engine_hold.so",
                                     program + "/RIP/Rip.so"));
             ASSERT_TRUE(waitUntil([&] { return window->autoRipWatcher() && window->autoRipWatcher()->isEnabled(); }));
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(Qt::darkCyan);
             ASSERT_TRUE(image.save(picture));
             ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ripped + ".part"); }));
         },
         {},
         [&] {
             // The real engine in place.
             QFile::remove(program + "/RIP/Rip.so");
             installRipEngine();
         },
         [&] { return QFileInfo::exists(ripped); }},
        {"an image that came while the end waited for a print's stop",
         [&] {
             installRipEngine();
             // The board winds the stop up only as the test moves its clock.
             window->setDeviceSleep([](int) { QThread::msleep(1); });
             ASSERT_NO_FATAL_FAILURE(drop("stopped.prn", inked(16, 4)));
             ASSERT_TRUE(settle([&] { return sent("stopped.prn") == 1 && window->isPrintFlg(); }));
         },
         [&] {
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(Qt::darkYellow);
             ASSERT_TRUE(image.save(later));
             // Owed, not ripped: the program is ending.
             ASSERT_TRUE(waitUntil([&] {
                 const HotFolderJournal::Job *job = window->autoRipWatcher()->journal().waitingAt(later);
                 return job && job->state == HotFolderJournal::State::Owed
                        && log().mid(logMark).contains("Hot folder image waits for the next start");
             }));
             EXPECT_FALSE(QFileInfo::exists(images + "/later.prn.part"));
             tlsimAdvanceTime(1000);
         },
         [] {},
         // Stopped, not canceled: printed again.
         [&] { return QFileInfo::exists(images + "/later.prn") && sent("stopped.prn") == 2 && !window->isPrintFlg(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QDir(images).removeRecursively();
        QDir().mkpath(images);
        hot = printHotFolder("hotjobs");
        const auto watchImages = [&](TL_PRINTER_CONFIG &cfg) {
            inkOneUnitADot(cfg);
            cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
            trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, images);
        };
        ASSERT_NO_FATAL_FAILURE(buildRunning(false, watchImages));
        window->setRemoteExitDelayMs(0);
        ASSERT_NO_FATAL_FAILURE(watchBothFolders());
        tlsimClearCommands();
        logMark = log().size();

        ASSERT_NO_FATAL_FAILURE(row.catchIt());
        EXPECT_EQ(serial("exit_app"), QJsonObject({{"ret", true}}));
        if (row.duringTheEnd) {
            ASSERT_NO_FATAL_FAILURE(row.duringTheEnd());
        }
        ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
        // The program is gone: an engine thread still holding its job is let
        // go as the window goes, and nothing of it is seen any more.
        ASSERT_TRUE(trelvo::test::writeFile((ripped + ".go").toStdString(), ""));
        window.reset();
        QFile::remove(ripped + ".go");
        ASSERT_NO_FATAL_FAILURE(row.finishIt());

        // The next start.
        handle = 0;
        ASSERT_NO_FATAL_FAILURE(buildRunning(false, watchImages));
        ASSERT_NO_FATAL_FAILURE(watchBothFolders());
        EXPECT_TRUE(settle(row.taken));
        window.reset();
        handle = 0;
        tlCloseAll();
    }
}

// The image hot folder set to the print hot folder: a picture dropped there
// is ripped once and printed once, as the folder's print file: its RIP does
// not stream it as well, and the preview the task list writes beside the
// print file is no picture of its own.
TEST_F(PrintedJobTest, OneFolderForBothHotFoldersPrintsAPictureOnce)
{
    hot = printHotFolder("hotboth");
    const auto both = [&](TL_PRINTER_CONFIG &cfg) {
        inkOneUnitADot(cfg);
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, hot);
    };
    installRipEngine();
    ASSERT_NO_FATAL_FAILURE(buildRunning(false, both));
    ASSERT_NO_FATAL_FAILURE(watchBothFolders());
    tlsimClearCommands();

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(hot + "/.pic.bmp", "BMP"));
    ASSERT_EQ(std::rename(QFile::encodeName(hot + "/.pic.bmp").constData(), QFile::encodeName(hotFile("pic.bmp")).constData()), 0);
    ASSERT_TRUE(settle([&] {
        printToEnd();
        return !sentNames().isEmpty() && !window->isPrintFlg() && window->autoRipWatcher()->journal().jobs().isEmpty();
    })) << sentNames().join(' ').toStdString();
    // Many more looks of both folders, the board printing whatever comes.
    QSignalSpy printLooks(watcher->findChild<QTimer *>(), &QTimer::timeout);
    QSignalSpy imageLooks(window->autoRipWatcher()->findChild<QTimer *>(), &QTimer::timeout);
    ASSERT_TRUE(settle([&] {
        printToEnd();
        return printLooks.count() >= 30 && imageLooks.count() >= 30 && !window->isPrintFlg();
    }));
    EXPECT_EQ(sentNames(), QStringList{"pic.prn"});
    EXPECT_EQ(window->autoRipWatcher()->journal().jobs().size(), 0);
    // Ripped once, printed as the folder's print file, not streamed as well.
    EXPECT_EQ(log().count("RIP file: " + hot + "/pic.bmp"), 1);
    EXPECT_EQ(log().count("PRNGenTrans:0"), 1);
    EXPECT_EQ(log().count("PRNGenTrans:1"), 0);
}

// One folder for both hot folders across a restart: a picture printed once
// is neither ripped nor printed again at the next start; a picture whose
// RIP has ended when a peer's "exit_app" comes, its PRN not yet looked at by
// the print hot folder's watcher, is printed exactly once at the next start.
// In mode 1 as in mode 2.
TEST_F(PrintedJobTest, OneFolderForBothHotFoldersPrintsAPictureOnceAcrossARestart)
{
    const struct
    {
        const char *what;
        bool printedFirst; // printed before the end, else the end comes after its RIP
        uint32_t startMode;
    } rows[] = {
        {"printed once, then mode 1", true, 1},
        {"printed once, then mode 2", true, 2},
        {"ended after its RIP, before its print, then mode 1", false, 1},
        {"ended after its RIP, before its print, then mode 2", false, 2},
    };
    int rowNo = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QDir(program + "/TrelvoPrinter").removeRecursively();
        hot = printHotFolder(QStringLiteral("hotboth%1").arg(rowNo++));
        const QString picture = hot + "/pic.bmp";
        const auto both = [&](uint32_t mode) {
            return [&, mode](TL_PRINTER_CONFIG &cfg) {
                inkOneUnitADot(cfg);
                cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = mode;
                cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
                trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, hot);
            };
        };
        installRipEngine();
        ASSERT_NO_FATAL_FAILURE(buildRunning(false, both(1)));
        window->setRemoteExitDelayMs(0);
        ASSERT_NO_FATAL_FAILURE(watchBothFolders());
        tlsimClearCommands();
        {
            // The print folder's watcher does not look at it until the end.
            std::unique_ptr<QSignalBlocker> unseen;
            if (!row.printedFirst) {
                watcher->setCheckInterval(24 * 3600 * 1000);
                unseen = std::make_unique<QSignalBlocker>(watcher->findChild<QFileSystemWatcher *>());
            }
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(hot + "/.pic.bmp", "BMP"));
            ASSERT_EQ(std::rename(QFile::encodeName(hot + "/.pic.bmp").constData(), QFile::encodeName(picture).constData()),
                      0);
            if (row.printedFirst) {
                ASSERT_TRUE(settle([&] {
                    printToEnd();
                    return sentNames() == QStringList{"pic.prn"} && !window->isPrintFlg()
                           && window->autoRipWatcher()->journal().jobs().isEmpty() && !QFileInfo::exists(hot + "/pic.prn");
                })) << sentNames().join(' ').toStdString();
            } else {
                ASSERT_TRUE(waitUntil([&] {
                    return window->autoRipWatcher()->journal().jobs().isEmpty() && QFileInfo::exists(hot + "/pic.prn");
                }));
                EXPECT_EQ(sentNames(), QStringList());
            }
            EXPECT_EQ(serial("exit_app"), QJsonObject({{"ret", true}}));
            ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
        }
        window.reset();
        handle = 0;

        // The next start, mode 2's question answered Ok.
        OnBox directly("Do you want to print directly?", [](TLDialog *box) { click(box, "btn_ok"); });
        tlsimClearCommands();
        logMark = log().size();
        ASSERT_NO_FATAL_FAILURE(buildRunning(false, both(row.startMode)));
        ASSERT_NO_FATAL_FAILURE(watchBothFolders());
        // Many looks of both folders, the board printing whatever comes.
        QSignalSpy printLooks(watcher->findChild<QTimer *>(), &QTimer::timeout);
        QSignalSpy imageLooks(window->autoRipWatcher()->findChild<QTimer *>(), &QTimer::timeout);
        ASSERT_TRUE(settle([&] {
            printToEnd();
            return printLooks.count() >= 30 && imageLooks.count() >= 30 && !window->isPrintFlg()
                   && window->taskTables().rowCount() == 0;
        }));
        EXPECT_EQ(sentNames(), row.printedFirst ? QStringList() : QStringList{"pic.prn"});
        EXPECT_EQ(log().mid(logMark).count("RIP file: " + picture), 0);
        EXPECT_EQ(window->autoRipWatcher()->journal().jobs().size(), 0);
        EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(hot + "/pic.prn"); }));
        window.reset();
        handle = 0;
        tlCloseAll();
    }
}

// What a start finds in the journals the last run left, said in the message
// table with the file's name: a print file the program died in twice while
// sending it, a picture it died in twice while ripping it (both set aside,
// refused, neither sent nor ripped), a print file waiting in the folder the
// print hot folder named before (kept, not sent).
TEST_F(PrintedJobTest, WhatAStartFindsInTheJournalsIsSaidInTheMessageTable)
{
    const QString images = program + "/hotimages";
    const QString before = program + "/hotbefore";
    const struct
    {
        const char *what;
        const char *journal; // of the print or the image hot folder
        QString folder;      // where its file lies
        const char *name;
        const char *line;    // the state and the mark the last run left
        const char *table;   // the message table's folder
        QString said;        // after the path
        const char *left;    // the journal's state afterwards
    } rows[] = {
        {"a print file the program died in twice", "HotFolderPrintJobs.txt", {}, "died.prn", "printing\t%1 died:2",
         "Print hot folder",
         " in the print hot folder is set aside and not printed again: the program stopped while it was sending this "
         "file.",
         "refused"},
        {"a picture the program died in twice", "HotFolderImageJobs.txt", images, "died.bmp", "ripping\t%1 died:2",
         "Image hot folder",
         " in the image hot folder is set aside and not ripped again: the program stopped while it was ripping this "
         "file.",
         "refused"},
        {"a print file of the folder named before", "HotFolderPrintJobs.txt", before, "before.prn", "owed\t%1",
         "Print hot folder",
         " waits in the folder the print hot folder named before and is not printed. It is printed if the print hot "
         "folder names that folder again.",
         "owed"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QDir(program + "/TrelvoPrinter").removeRecursively();
        for (const QString &folder : {images, before})
            ASSERT_TRUE(QDir().mkpath(folder));
        hot = printHotFolder("hotjobs");
        const QString folder = QFileInfo(row.folder.isEmpty() ? hot : row.folder).canonicalFilePath();
        const QString path = folder + "/" + row.name;
        if (QString(row.name).endsWith(".bmp")) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(path));
        } else {
            ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), inked(16, 4)));
        }
        const QString line = QString(row.line).arg(QString::fromStdString(FileStamp::of(QFile::encodeName(path).toStdString()).text()));
        ASSERT_TRUE(trelvo::test::writeFile((program + "/TrelvoPrinter/" + row.journal).toStdString(),
                                            (line + "\t" + path + "\n").toStdString()));
        installRipEngine();
        ASSERT_NO_FATAL_FAILURE(buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
            inkOneUnitADot(cfg);
            cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
            trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, images);
        }));
        ASSERT_NO_FATAL_FAILURE(watchBothFolders());
        tlsimClearCommands();
        const auto notes = [&] {
            QAbstractItemModel *messages = window->findChild<QTableView *>("tableView_log")->model();
            QStringList said;
            for (int r = 0; r < messages->rowCount(); ++r)
                said << messages->index(r, 1).data().toString() + ": " + messages->index(r, 3).data().toString();
            return said.filter("hot folder:");
        };
        const QString word = QString(row.table) + ": "
                             + (QString(row.table) == "Image hot folder" ? "The picture " : "The print file ") + path
                             + row.said;
        ASSERT_TRUE(waitUntil([&] { return notes().contains(word); })) << notes().join(" | ").toStdString();
        // Many looks of both folders later: nothing sent or ripped, nothing more said.
        QSignalSpy printLooks(watcher->findChild<QTimer *>(), &QTimer::timeout);
        QSignalSpy imageLooks(window->autoRipWatcher()->findChild<QTimer *>(), &QTimer::timeout);
        ASSERT_TRUE(waitUntil([&] { return printLooks.count() >= 20 && imageLooks.count() >= 20; }));
        EXPECT_EQ(notes(), QStringList{word});
        EXPECT_EQ(sentNames(), QStringList());
        EXPECT_FALSE(log().contains("RIP file: " + path));
        EXPECT_EQ(QString::fromStdString(trelvo::test::readFile((program + "/TrelvoPrinter/" + row.journal).toStdString()))
                      .section('\t', 0, 0),
                  row.left);
        window.reset();
        handle = 0;
        tlCloseAll();
    }
}

// A raster a sender streams after a hot folder file's print, printed from
// memory, is no print of that file: its end counts the raster received, not
// the file the print before was given (held until that print was counted).
TEST_F(PrintedJobTest, AStreamedRasterAfterAFilePrintIsCountedAsTheRasterItPrinted)
{
    AppUiEnvConfig::instance()->config()->setRipTcpSverPort(0); // the system's choice
    ASSERT_NO_FATAL_FAILURE(buildHot());
    ASSERT_NO_FATAL_FAILURE(drop("first.prn", inked(16, 4)));
    ASSERT_TRUE(settle([&] { return sent("first.prn") == 1 && window->isPrintFlg(); }));
    ASSERT_NO_FATAL_FAILURE(printToTheBooking(window->historyTaskManager()->taskCount()));
    ASSERT_TRUE(waitUntil([&] {
        return inkLines() == QStringList{inkLine(16, 4)} && !QFileInfo::exists(hot + "/first.prn");
    }));
    ASSERT_EQ(window->taskTables().rowCount(), 0);

    // The sender streams its raster; the free board prints it from memory to its end.
    RipTcpServer *tcp = window->remoteChannels()->ripTcpServer();
    ASSERT_TRUE(waitUntil([&] { return tcp->isRunning(); }));
    const int historyBefore = window->historyTaskManager()->taskCount();
    // Every other dot of it inked: not what the file before holds.
    const std::string halfInked = tasks_test::qmrxFile(8, 2, 4, 1, std::vector<uint8_t>(4 * 2, 0x0F));
    EXPECT_EQ(streamTo(tcp, QByteArray::fromStdString(halfInked)), QByteArray());
    ASSERT_TRUE(settle([&] { return window->isPrintFlg(); }));
    const QByteArray received = window->currentPrintTask().stTask.cImageFileName;
    ASSERT_NO_FATAL_FAILURE(printToTheBooking(historyBefore));
    // Its count has ended: the raster received, not the file printed before.
    ASSERT_TRUE(waitUntil([&] { return QByteArray(window->inkCountTask().cImageFileName) == received; }));
    EXPECT_EQ(inkLines(), QStringList({inkLine(16, 4), inkLine(8, 2, 0.5)}));
}
