// The print hot folder's jobs across every end and restart of the program:
// the close button, the window system's close, SIGTERM, a peer's "exit_app"
// and "restart_app" (over the serial line), and the restart after
// "Import config", each taken while a job is in one of its states (its file
// still being written, owed to a full task list, listed behind a print,
// printing, printed and waiting for its ink count, printed and not
// removable). Then the next start: a new window over the same program
// folder and board, in mode 1 and in mode 2, with a file another program
// dropped into the folder while the program was away. Read back: what the
// board was sent, the history, the files, the journal and the message table.
// Then who stopped a printing job (the operator, a peer, a close with the
// board away), a print that ends while its folder is away, and the image
// hot folder's pictures, whose print is the PRN their RIP streams to the
// raster server.
#include "AppStartup.h"
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "BoardSends.h"
#include "BoxOperator.h"
#include "CPrintParam.h"
#include "EngineerSetWidget.h"
#include "HistoryTaskManager.h"
#include "HotFolderNotes.h"
#include "InkCountHold.h"
#include "LogCapture.h"
#include "PrintLogFile.h"
#include "PrintTaskManager.h"
#include "PrnFileRemoval.h"
#include "PrnTestFiles.h"
#include "QtGbk.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "SettingsWindowFixture.h"
#include "RipTcpServer.h"
#include "TaskTableModel.h"
#include "UdpServerWorker.h"
#include "WidgetDriver.h"
#include "XLogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <csignal>
#include <ostream>

namespace {

constexpr int kTimerMs = 10;
const QString kExitQuestion = QStringLiteral("Are you sure to exit?");
const QString kImportQuestion = QStringLiteral("Are you sure to import and overwrite parameters?");
const QString kPrinting = QStringLiteral("Printing action is in progress!");

enum class Road { CloseButton, WindowClose, Sigterm, PeerExit, PeerRestart, Import };
enum class JobState { BeingWritten, Owed, Listed, Printing, WaitingForItsInkCount, PrintedNotRemovable };

struct Case
{
    const char *id; // the test's name
    Road road;
    int startMode;    // the next start's print hot folder mode
    bool printedJobs; // the jobs printing or printed, else those waiting
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.id;
}

// What an operator's road does while a print runs: it is refused.
bool refusesAPrint(Road road)
{
    return road == Road::CloseButton || road == Road::WindowClose || road == Road::Import;
}

class HotFolderEnds : public SettingsWindowFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        // As the program's start installs it; the window takes the signals.
        AppStartup::quitOnTerminationSignals();
        TrelvoPrinterClassic::settingsRuntime().leaveEventLoop = [this] { ++leaves; };
        m_oldPath = centerConfig()->path();
        program = processFolder();
        for (const char *folder : {"SoftConfig", "incoming", "temp"})
            QDir(program).mkpath(folder);
        const QString bin = QString::fromStdString(trelvo::test::binDir());
        QFile::remove(program + "/System/Config.ini");
        ASSERT_TRUE(QFile::copy(bin + "/System/Config.ini", program + "/System/Config.ini"));
        tlsimSetProgramDir(program.toLocal8Bit().constData());
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setPrintLogMode(1);
        ui->setUdpSverPort(0);
        ui->setRipTcpSverPort(0);
        ui->setWebSocketServerEnable(false);
        ui->setWebSocketClientEnable(false);
        // The peers' ends come over the serial line.
        ASSERT_TRUE(remote_test::PtyPair::available()) << "socat is not installed: no serial line";
        ASSERT_TRUE(pty.plug());
        ui->setSerialPortEnable(true);
        ui->setSerialPortName(pty.programEnd());
        ui->setSerialPortBaudRate(115200);
        ASSERT_TRUE(peer.open(pty.peerEnd()));
    }
    void TearDown() override
    {
        PrnFileRemoval::setUnlink({});
        closeBoxes();
        window.reset();
        AppUiEnvConfig::instance()->config()->setPrintLogMode(0);
        AppUiEnvConfig::instance()->config()->setSerialPortEnable(false);
        SettingsWindowFixture::TearDown();
        takeBackPendingQuit();
        centerConfig()->setPath(m_oldPath);
    }

    // Waits while the board's clock moves on by step at each look.
    static bool settle(const std::function<bool()> &condition, double stepMs = 100)
    {
        return waitUntil([&] {
            tlsimAdvanceTime(stepMs);
            return condition();
        });
    }
    QToolButton *button(const char *name) const { return window->findChild<QToolButton *>(QLatin1String(name)); }

    // The record with the print hot folder in the mode, watched through its marker.
    TL_PRINTER_CONFIG hotConfig(int mode) const
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = uint32_t(mode);
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, hot + "/marker.txt");
        // The image hot folder too, where the test has one.
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = images.isEmpty() ? 0 : 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, images);
        return cfg;
    }
    // The window as the program starts on the board, its print hot folder
    // watched at a short tick, a peer on its serial line; the question
    // of mode 2's start list answered Ok.
    void start()
    {
        const int opened = log().count("Successfully opened and configured port:");
        tlCloseAll();
        handle = openReady();
        centerConfig()->setPath("A.xml");
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        const QDateTime base = QDateTime::currentDateTime();
        window->setClock([base] { return base.addMSecs(qint64(tlsimNowMs())); });
        window->setDeviceSleep(boardSleep());
        window->setRemoteExitDelayMs(0);
        for (const char *name : {"timer_checkDevice", "timer_action", "timer_stateCheck"})
            window->findChild<QTimer *>(QLatin1String(name))->setInterval(kTimerMs);
        ASSERT_TRUE(window_start::started(*window));
        asked.clear();
        OnBox directly("Do you want to print directly?", [this](TLDialog *box) {
            asked = box->findChild<QLabel *>("label_message")->text();
            click(box, "btn_ok");
        });
        TLEvent::post(tlevent::ConnectStatus{handle, true});
        ASSERT_TRUE(settle([&] {
            return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching()
                   && (button("tbtn_print")->isEnabled() || window->isPrintFlg());
        }));
        window->autoPrintWatcher()->setCheckInterval(kTimerMs);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return log().count("Successfully opened and configured port:") > opened; }));
        peer.takeFrames();
        window->openEngineerSetWidget();
        EngineerFileDialogs dialogs;
        dialogs.openFile = [this](QWidget *, const QString &, const QString &, const QString &) {
            return program + "/incoming/C.xml";
        };
        window->engineerSetWidget()->setFileDialogs(dialogs);
        window->engineerSetWidget()->setDeviceSleep(boardSleep());
    }
    // The program folder as a fresh install holds it, an empty hot folder of
    // the row's own; the record of this run (mode 1), and of the next: the
    // one imported, or kept.
    void freshRun(int rowNo, int nextMode)
    {
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
        QFile::remove(QString::fromStdString(file("restarts.txt")));
        hot = program + QStringLiteral("/hot%1").arg(rowNo);
        QDir(hot).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(hot));
        ASSERT_TRUE(trelvo::test::writeFile((hot + "/marker.txt").toStdString(), "x"));
        saveConfig(hotConfig(nextMode));
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(program + "/incoming/C.xml").constData(),
                                                 hotConfig(nextMode)));
        saveConfig(hotConfig(1));
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(program + "/SoftConfig/A.xml").constData(),
                                                 hotConfig(1)));
    }
    HotFolderJournal &journal() const { return window->autoPrintWatcher()->journal(); }
    QString hotFile(const QString &name) const { return hot + "/" + name; }
    // A whole print file dropped into the folder, as a RIP hands one over.
    void drop(const QString &name)
    {
        const std::string temp = (hot + "/." + name + ".part").toStdString();
        ASSERT_TRUE(trelvo::test::writeFile(temp, kWhole));
        ASSERT_EQ(std::rename(temp.c_str(), QFile::encodeName(hotFile(name)).constData()), 0);
    }
    // The names the board was given to print, in order.
    static QStringList sentNames() { return boardSentNames(); }
    // The journal as the program left it: "state name" a job, oldest first.
    QStringList journalLines(const char *name = "HotFolderPrintJobs.txt") const
    {
        QStringList lines;
        const QString text = QString::fromStdString(
            trelvo::test::readFile((program + "/TrelvoPrinter/" + QLatin1String(name)).toStdString()));
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
            lines << line.section('\t', 0, 0) + " " + QFileInfo(line.section('\t', 2)).fileName();
        return lines;
    }
    QString taskState(int row) const { return window->taskTables().cellText(row, TaskTableModel::Status); }
    // Every listed job printed to its end.
    bool printEverything()
    {
        return settle([&] {
            tlsimAdvanceTime(600000);
            return !window->isPrintFlg() && window->taskTables().rowCount() == 0
                   && button("tbtn_print")->isEnabled();
        });
    }

    // The road taken with its question, if any, answered Ok; what it asked.
    QString take(Road road)
    {
        QString question;
        const auto answer = [&question](TLDialog *box) {
            question = box->findChild<QLabel *>("label_message")->text();
            click(box, "btn_ok");
        };
        OnBox exit(kExitQuestion, answer);
        OnBox import(kImportQuestion, answer);
        switch (road) {
        case Road::CloseButton:
            window->findChild<QPushButton *>("btn_close")->click();
            break;
        case Road::WindowClose: window->close(); break;
        case Road::Sigterm: std::raise(SIGTERM); break;
        case Road::PeerExit: EXPECT_EQ(peer.ask("exit_app"), QJsonObject({{"ret", true}})); break;
        case Road::PeerRestart: EXPECT_EQ(peer.ask("restart_app"), QJsonObject({{"ret", true}})); break;
        case Road::Import:
            window->engineerSetWidget()->findChild<QPushButton *>("btn_inportConfig")->click();
            break;
        }
        return question;
    }
    // The road has ended the program (and started the next one).
    bool gone(Road road)
    {
        return waitUntil([&] {
            const bool restarted = restarts().endsWith(" #2\n");
            return leaves == 1 && (road == Road::PeerRestart || road == Road::Import ? restarted : !restarted);
        });
    }

    std::string kWhole = tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 5));
    QString program, hot, images, asked;
    TLHANDLE handle = 0;
    int leaves = 0;
    trelvo::test::TempDir lineDir{"hotendsline"};
    remote_test::PtyPair pty{QString::fromStdString(lineDir.path())};
    remote_test::SerialPeer peer;

private:
    QString m_oldPath;
};

const Case kCases[] = {
    {"TheCloseButtonWithJobsWaitingThenModeOne", Road::CloseButton, 1, false},
    {"TheCloseButtonWithJobsWaitingThenModeTwo", Road::CloseButton, 2, false},
    {"TheCloseButtonWithJobsPrintedThenModeOne", Road::CloseButton, 1, true},
    {"TheCloseButtonWithJobsPrintedThenModeTwo", Road::CloseButton, 2, true},
    {"TheWindowSystemsCloseWithJobsWaitingThenModeOne", Road::WindowClose, 1, false},
    {"TheWindowSystemsCloseWithJobsWaitingThenModeTwo", Road::WindowClose, 2, false},
    {"TheWindowSystemsCloseWithJobsPrintedThenModeOne", Road::WindowClose, 1, true},
    {"TheWindowSystemsCloseWithJobsPrintedThenModeTwo", Road::WindowClose, 2, true},
    {"SigtermWithJobsWaitingThenModeOne", Road::Sigterm, 1, false},
    {"SigtermWithJobsWaitingThenModeTwo", Road::Sigterm, 2, false},
    {"SigtermWithJobsPrintedThenModeOne", Road::Sigterm, 1, true},
    {"SigtermWithJobsPrintedThenModeTwo", Road::Sigterm, 2, true},
    {"APeersExitAppWithJobsWaitingThenModeOne", Road::PeerExit, 1, false},
    {"APeersExitAppWithJobsWaitingThenModeTwo", Road::PeerExit, 2, false},
    {"APeersExitAppWithJobsPrintedThenModeOne", Road::PeerExit, 1, true},
    {"APeersExitAppWithJobsPrintedThenModeTwo", Road::PeerExit, 2, true},
    {"APeersRestartAppWithJobsWaitingThenModeOne", Road::PeerRestart, 1, false},
    {"APeersRestartAppWithJobsWaitingThenModeTwo", Road::PeerRestart, 2, false},
    {"APeersRestartAppWithJobsPrintedThenModeOne", Road::PeerRestart, 1, true},
    {"APeersRestartAppWithJobsPrintedThenModeTwo", Road::PeerRestart, 2, true},
    {"TheRestartAfterAnImportWithJobsWaitingThenModeOne", Road::Import, 1, false},
    {"TheRestartAfterAnImportWithJobsWaitingThenModeTwo", Road::Import, 2, false},
    {"TheRestartAfterAnImportWithJobsPrintedThenModeOne", Road::Import, 1, true},
    {"TheRestartAfterAnImportWithJobsPrintedThenModeTwo", Road::Import, 2, true},
};

std::string caseName(const ::testing::TestParamInfo<Case> &c)
{
    return c.param.id;
}

} // namespace

// Every end leaves the journal as it is, and never removes a job's file
// unprinted: a print it stops is no one's cancel. The next start lists
// again, in their order, every job without an outcome and prints it once,
// in mode 1 as in mode 2; a printed job is never printed again, also one
// whose file could not be removed. Mode 1 leaves the file that came while
// the program was away (the journal does not hold it); mode 2 prints it too.
TEST_P(HotFolderEnds, EveryJobWithoutAnOutcomeIsPrintedOnceAtTheNextStart)
{
    const Case &c = GetParam();
    const struct
    {
        const char *what;
        JobState state;
        bool printed; // a job printing or printed
    } rows[] = {
        {"its file still being written", JobState::BeingWritten, false},
        {"owed to a full task list", JobState::Owed, false},
        {"listed behind a print", JobState::Listed, false},
        {"printing", JobState::Printing, true},
        {"printed, its ink count waiting", JobState::WaitingForItsInkCount, true},
        {"printed, its file not removable", JobState::PrintedNotRemovable, true},
    };
    int rowNo = 0;
    for (const auto &row : rows) {
        if (row.printed != c.printedJobs)
            continue;
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(freshRun(rowNo++, c.startMode));
        const QString job = hotFile("job.prn");
        const QString first = hotFile("first.prn");
        ASSERT_NO_FATAL_FAILURE(start());
        tlsimClearCommands();
        leaves = 0;

        // The job brought to its state.
        QStringList left;          // the journal as the end leaves it
        QStringList printedNext;   // what the next start prints (before mode 2's file)
        bool refused = false;      // the road refused for a print running
        std::unique_ptr<InkCountHold> count;
        switch (row.state) {
        case JobState::BeingWritten:
            ASSERT_TRUE(trelvo::test::writeFile(job.toStdString(), kWhole.substr(0, 64 + 20)));
            ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher()->pending().contains(job); }));
            left = QStringList{"arriving job.prn"};
            printedNext = QStringList{"job.prn"};
            break;
        case JobState::Owed: {
            window->printTaskManager()->setMaxTaskCount(1);
            const QString own = program + "/temp/own.prn";
            ASSERT_TRUE(trelvo::test::writeFile(own.toStdString(), kWhole));
            TLEvent::post(tlevent::AddFile{own});
            ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 1; }));
            ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
            ASSERT_TRUE(waitUntil([&] { return boxes().contains("The task list is full, please delete a task first."); }));
            closeBoxes();
            left = QStringList{"owed job.prn"};
            printedNext = QStringList{"job.prn"};
            break;
        }
        case JobState::Listed:
            ASSERT_NO_FATAL_FAILURE(drop("first.prn"));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg() && taskState(0).startsWith("Printing:"); }));
            ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
            ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
            if (refusesAPrint(c.road)) {
                // The operator stops the print first: that one is canceled.
                Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
                yes.arm();
                QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
                left = QStringList{"listed job.prn"};
                ASSERT_TRUE(settle([&] {
                    return !window->isPrintFlg() && !QFileInfo::exists(first) && journalLines() == left;
                }));
                printedNext = QStringList{"job.prn"};
            } else {
                left = QStringList{"printing first.prn", "listed job.prn"};
                printedNext = QStringList{"first.prn", "job.prn"};
            }
            break;
        case JobState::Printing:
            ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg() && taskState(0).startsWith("Printing:"); }));
            tlsimAdvanceTime(1000);
            if (refusesAPrint(c.road)) {
                refused = true;
            } else {
                left = QStringList{"printing job.prn"};
                printedNext = QStringList{"job.prn"};
            }
            break;
        case JobState::WaitingForItsInkCount: {
            ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg(); }));
            const int mark = LogCapture::instance().mark();
            // The count goes once the end waits for it.
            count = std::make_unique<InkCountHold>(window->inkCounter(), [mark, looks = 0]() mutable {
                if (++looks % 20 != 0)
                    return false;
                XLogger::instance()->flush();
                return LogCapture::instance().since(mark).contains("The end waits for the ink count of ");
            });
            ASSERT_TRUE(settle([&] {
                tlsimAdvanceTime(600000);
                return window->historyTaskManager()->taskCount() == 1 && !window->isPrintFlg();
            }));
            ASSERT_TRUE(QFileInfo::exists(job));
            break;
        }
        case JobState::PrintedNotRemovable:
            PrnFileRemoval::setUnlink([job](const QString &f) { return f != job && QFile::remove(f); });
            ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg(); }));
            ASSERT_TRUE(settle([&] {
                tlsimAdvanceTime(600000);
                return hotFolderNotes(*window).size() == 1;
            }));
            EXPECT_EQ(hotFolderNotes(*window),
                      QStringList{"The print file " + job
                                  + " in the print hot folder was printed but cannot be removed. It is kept and not "
                                    "printed again."});
            left = QStringList{"kept job.prn"};
            break;
        }

        // The end.
        if (refused) {
            take(c.road);
            ASSERT_TRUE(waitUntil([&] { return boxes().contains(kPrinting); }));
            closeBoxes();
            EXPECT_EQ(leaves, 0);
            EXPECT_EQ(journalLines(), QStringList{"printing job.prn"});
            // The print goes to its end and the job with it; then the road goes.
            ASSERT_TRUE(printEverything());
            ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(job) && journalLines().isEmpty(); }));
        }
        const QString question = take(c.road);
        EXPECT_EQ(question, c.road == Road::CloseButton ? kExitQuestion
                            : c.road == Road::Import    ? kImportQuestion
                                                        : QString());
        ASSERT_TRUE(gone(c.road)) << restarts().toStdString() << " leaves " << leaves;
        count.reset();
        if (!left.isEmpty() || row.state != JobState::WaitingForItsInkCount) {
            EXPECT_EQ(journalLines(), left);
        }
        // A print the end stopped is booked canceled; its file stays.
        if (row.state == JobState::Printing && !refused) {
            TL_PRINT_TASK_EA booked{};
            ASSERT_TRUE(window->historyTaskManager()->getTask(&booked, 0));
            EXPECT_EQ(booked.nEndState, kPrintRowCanceled);
            EXPECT_TRUE(QFileInfo::exists(job));
        }
        if (row.state == JobState::WaitingForItsInkCount) {
            EXPECT_FALSE(QFileInfo::exists(job));
        }
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        leaves = 0;

        // While the program is away: the writer finishes, another file comes
        // (named to come first among the files present).
        if (row.state == JobState::BeingWritten) {
            ASSERT_TRUE(trelvo::test::writeFile(job.toStdString(), kWhole));
        }
        ASSERT_NO_FATAL_FAILURE(drop("arrived.prn"));
        if (c.road != Road::Import)
            saveConfig(hotConfig(c.startMode));
        ASSERT_EQ(readConfig().stFunctionConfig.stAutoPrint.nAutoPrintMode, uint32_t(c.startMode));

        // The next start.
        HistoryTaskManager history(program);
        history.loadHistoryTask();
        const int historyBefore = history.taskCount();
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(start());
        const QStringList expected = printedNext + (c.startMode == 2 ? QStringList{"arrived.prn"} : QStringList());
        EXPECT_EQ(asked, c.startMode == 2 && !expected.isEmpty() ? "Do you want to print directly?" : QString());
        ASSERT_TRUE(settle([&] {
            tlsimAdvanceTime(600000);
            return sentNames().size() >= expected.size() && !window->isPrintFlg()
                   && window->taskTables().rowCount() == 0;
        })) << sentNames().join(' ').toStdString();
        // Every other job's file written again is a job of its own: none here.
        for (int look = 0; look < 5; ++look)
            window->autoPrintWatcher()->onFileCheckTimeout();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames(), expected);
        EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + expected.size());
        // Printed files went; a kept one stays, and mode 1 leaves the file that came.
        EXPECT_TRUE(waitUntil([&] {
            return !QFileInfo::exists(first) && QFileInfo::exists(job) == (row.state == JobState::PrintedNotRemovable)
                   && QFileInfo::exists(hotFile("arrived.prn")) == (c.startMode == 1);
        })) << QDir(hot).entryList(QDir::Files).join(' ').toStdString();
        EXPECT_TRUE(waitUntil([&] {
            return journalLines()
                   == (row.state == JobState::PrintedNotRemovable ? QStringList{"kept job.prn"} : QStringList());
        })) << journalLines().join(" | ").toStdString();
        // The next start has nothing to say of the jobs: each was printed, or said before.
        EXPECT_EQ(hotFolderNotes(*window), QStringList());
        PrnFileRemoval::setUnlink({});
        closeBoxes();
        window.reset();
        tlCloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(HotFolderEnds, HotFolderEnds, ::testing::ValuesIn(kCases), caseName);

namespace {

enum class Stop { CloseButtonBoardAway, WindowCloseBoardAway, StopButton, PeersCancel };

class HotFolderStops : public HotFolderEnds
{
};

} // namespace

// Who stopped a printing job decides what becomes of it. The board gone in
// the middle of a hot folder job, then the close button (its question
// answered Ok) or the window system's close: the print is booked canceled
// where it was last seen, its file, its preview and its journal line stay,
// and the next start prints it once, in mode 1 as in mode 2. The operator's
// Stop button or a peer's "print_cancel" withdraw it: its file goes, the
// journal forgets it, and the next start prints nothing.
TEST_F(HotFolderStops, OnlyAnOperatorsOrAPeersCancelWithdrawsAPrintingJob)
{
    const struct
    {
        const char *what;
        Stop stop;
        int startMode;
    } rows[] = {
        {"the close button, the board away, then mode 1", Stop::CloseButtonBoardAway, 1},
        {"the close button, the board away, then mode 2", Stop::CloseButtonBoardAway, 2},
        {"the window system's close, the board away, then mode 1", Stop::WindowCloseBoardAway, 1},
        {"the window system's close, the board away, then mode 2", Stop::WindowCloseBoardAway, 2},
        {"the Stop button, then mode 1", Stop::StopButton, 1},
        {"a peer's print_cancel, then mode 2", Stop::PeersCancel, 2},
    };
    int rowNo = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(freshRun(100 + rowNo++, row.startMode));
        const QString job = hotFile("job.prn");
        const QString preview = job + ".bmp";
        ASSERT_NO_FATAL_FAILURE(start());
        tlsimClearCommands();
        leaves = 0;
        ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
        ASSERT_TRUE(settle([&] { return window->isPrintFlg() && taskState(0).startsWith("Printing:"); }));
        ASSERT_TRUE(settle([&] { return taskState(0) != "Printing:0.0%"; }));
        ASSERT_TRUE(QFileInfo::exists(preview));
        const bool withdrawn = row.stop == Stop::StopButton || row.stop == Stop::PeersCancel;
        auto replug = qScopeGuard([] { tlsimSetPlugged(nullptr, true); });
        switch (row.stop) {
        case Stop::CloseButtonBoardAway:
        case Stop::WindowCloseBoardAway: {
            const int told = log().count("Device Disconnected");
            ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
            // The connection watcher's account, which this window is told
            // here as its connection: the board is away.
            TLEvent::post(tlevent::ConnectStatus{handle, false});
            ASSERT_TRUE(settle([&] { return log().count("Device Disconnected") > told; }));
            EXPECT_EQ(take(row.stop == Stop::CloseButtonBoardAway ? Road::CloseButton : Road::WindowClose),
                      row.stop == Stop::CloseButtonBoardAway ? kExitQuestion : QString());
            ASSERT_TRUE(gone(Road::CloseButton)) << restarts().toStdString() << " leaves " << leaves;
            break;
        }
        case Stop::StopButton: {
            Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
            yes.arm();
            QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
            break;
        }
        case Stop::PeersCancel:
            EXPECT_EQ(peer.ask("print_cancel", {{"uuid", window->taskTables().taskIdAt(0)}}),
                      QJsonObject({{"ret", true}, {"message", "Execution succeeded!"}}));
            break;
        }
        if (withdrawn) {
            // The board idle again: the close is not refused for a print.
            ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));
            EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(job) && journalLines().isEmpty(); }))
                << journalLines().join(" | ").toStdString();
            EXPECT_EQ(take(Road::CloseButton), kExitQuestion);
            ASSERT_TRUE(gone(Road::CloseButton)) << restarts().toStdString() << " leaves " << leaves;
        } else {
            EXPECT_TRUE(QFileInfo::exists(job));
            EXPECT_TRUE(QFileInfo::exists(preview));
            EXPECT_EQ(journalLines(), QStringList{"printing job.prn"});
        }
        // Booked canceled where it stood, on every road.
        TL_PRINT_TASK_EA booked{};
        ASSERT_TRUE(window->historyTaskManager()->getTask(&booked, 0));
        EXPECT_EQ(booked.nEndState, kPrintRowCanceled);
        EXPECT_GT(booked.fEndProgress, 0);
        EXPECT_LT(booked.fEndProgress, 100);
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        tlsimSetPlugged(nullptr, true);
        leaves = 0;

        // The next start.
        saveConfig(hotConfig(row.startMode));
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(start());
        const QStringList expected = withdrawn ? QStringList() : QStringList{"job.prn"};
        EXPECT_EQ(asked, row.startMode == 2 && !withdrawn ? "Do you want to print directly?" : QString());
        for (int look = 0; look < 5; ++look)
            window->autoPrintWatcher()->onFileCheckTimeout();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames(), expected);
        EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(job) && journalLines().isEmpty(); }))
            << journalLines().join(" | ").toStdString();
        EXPECT_EQ(hotFolderNotes(*window), QStringList());
        closeBoxes();
        window.reset();
        tlCloseAll();
    }
}

namespace {

class HotFolderAway : public HotFolderEnds
{
};

} // namespace

// A print that ends while its hot folder cannot be read (renamed away) is
// printed all the same: its file cannot be removed then, so the journal
// keeps it as printed, the message table says so, and once the folder is
// back the file is not printed again, in this run nor at the next start in
// mode 1 or mode 2.
TEST_F(HotFolderAway, APrintThatEndsWhileItsFolderIsAwayIsNotPrintedAgain)
{
    for (const int startMode : {1, 2}) {
        SCOPED_TRACE(startMode == 1 ? "then mode 1" : "then mode 2");
        ASSERT_NO_FATAL_FAILURE(freshRun(500 + startMode, startMode));
        const QString job = hotFile("job.prn");
        const QString away = hot + ".away";
        QDir(away).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(start());
        tlsimClearCommands();
        leaves = 0;
        const int historyBefore = window->historyTaskManager()->taskCount();
        ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
        ASSERT_TRUE(settle([&] { return window->isPrintFlg() && taskState(0).startsWith("Printing:"); }));
        ASSERT_EQ(std::rename(QFile::encodeName(hot).constData(), QFile::encodeName(away).constData()), 0);
        auto back = qScopeGuard([&] { std::rename(QFile::encodeName(away).constData(), QFile::encodeName(hot).constData()); });
        const QString awayNote = "The print hot folder " + hot + " cannot be read. Its jobs wait until it can be read again.";
        const QString keptNote = "The print file " + job
                                 + " in the print hot folder was printed but cannot be removed. It is kept and not "
                                   "printed again.";
        ASSERT_TRUE(waitUntil([&] { return hotFolderNotes(*window).contains(awayNote); }));
        ASSERT_TRUE(printEverything());
        EXPECT_TRUE(waitUntil([&] { return journalLines() == QStringList{"kept job.prn"}; }))
            << journalLines().join(" | ").toStdString();
        EXPECT_TRUE(waitUntil([&] { return hotFolderNotes(*window) == QStringList({awayNote, keptNote}); }))
            << hotFolderNotes(*window).join(" | ").toStdString();
        EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 1);

        // The folder back: many looks of it, the board printing whatever comes.
        ASSERT_EQ(std::rename(QFile::encodeName(away).constData(), QFile::encodeName(hot).constData()), 0);
        back.dismiss();
        ASSERT_TRUE(QFileInfo::exists(job));
        for (int look = 0; look < 5; ++look)
            window->autoPrintWatcher()->onFileCheckTimeout();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames(), QStringList{"job.prn"});
        EXPECT_EQ(take(Road::CloseButton), kExitQuestion);
        ASSERT_TRUE(gone(Road::CloseButton)) << restarts().toStdString() << " leaves " << leaves;
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        leaves = 0;

        // The next start.
        saveConfig(hotConfig(startMode));
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_EQ(asked, QString());
        for (int look = 0; look < 5; ++look)
            window->autoPrintWatcher()->onFileCheckTimeout();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames(), QStringList());
        EXPECT_TRUE(QFileInfo::exists(job));
        EXPECT_EQ(journalLines(), QStringList{"kept job.prn"});
        EXPECT_EQ(hotFolderNotes(*window), QStringList());
        closeBoxes();
        window.reset();
        tlCloseAll();
    }
}

namespace {

class HotFolderImages : public HotFolderEnds
{
protected:
    // The program folder's RIP engine, and the client library through which
    // it streams what it ripped to the program's raster server.
    void SetUp() override
    {
        HotFolderEnds::SetUp();
        if (HasFatalFailure())
            return;
        const QString bin = QString::fromStdString(trelvo::test::binDir());
        QDir(program).mkpath("RIP");
        QFile::remove(program + "/RIP/Rip.so");
        ASSERT_TRUE(QFile::copy(bin + "/RIP/Rip.so", program + "/RIP/Rip.so"));
        QFile::remove(program + "/libTrelvoLink.so");
        ASSERT_TRUE(QFile::link(bin + "/libTrelvoLink.so", program + "/libTrelvoLink.so"));
    }
    // A fresh run with an empty image hot folder beside the print hot folder.
    void freshImageRun(int rowNo)
    {
        images = program + QStringLiteral("/images%1").arg(rowNo);
        QDir(images).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_NO_FATAL_FAILURE(freshRun(rowNo, 1));
    }
    // The window as start() leaves it, its image hot folder watched at a
    // short tick; the engine streams to the ports its servers took.
    void startWithImages()
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitUntil([&] {
            return window->autoRipWatcher() && window->autoRipWatcher()->isEnabled() && window->remoteChannels()
                   && window->remoteChannels()->ripTcpServer()->isRunning()
                   && window->remoteChannels()->udpServer()->boundPort() != 0;
        }));
        window->autoRipWatcher()->setCheckInterval(kTimerMs);
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUdpSverPort(window->remoteChannels()->udpServer()->boundPort());
        ui->setRipTcpSverPort(window->remoteChannels()->ripTcpServer()->port());
    }
    // A picture dropped into the image hot folder whole, as a program hands
    // one over: long enough that its print lasts while the test acts on it.
    void dropPicture(const QString &name, const QByteArray &bytes = {})
    {
        const QString temp = images + "/." + name + ".part";
        if (bytes.isEmpty()) {
            QImage image(40, 1200, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(temp, "PNG"));
        } else {
            ASSERT_TRUE(trelvo::test::writeFile(temp.toStdString(), bytes.toStdString()));
        }
        ASSERT_EQ(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(images + "/" + name).constData()),
                  0);
    }
    QStringList imageJournal() const { return journalLines("HotFolderImageJobs.txt"); }
    // The prints the board was given that are not the print hot folder's.
    static QStringList receivedPrints()
    {
        QStringList received = sentNames();
        received.removeAll("first.prn");
        return received;
    }
};

} // namespace

// A picture of the image hot folder is ripped, and the engine streams the
// PRN it made to the raster server: printed from memory when the printer is
// free, else listed behind the running print. That print is the picture's
// job, which its journal keeps until the print has ended: a peer's
// "exit_app", SIGTERM or a peer's "restart_app" before it leave it owed,
// and the next start prints it once (and the print it waited behind, which
// the end stopped).
TEST_F(HotFolderImages, APicturesPrintIsOwedUntilItHasEnded)
{
    const struct
    {
        const char *what;
        Road road;
        bool behindAPrint;
    } rows[] = {
        {"behind a print, a peer's exit_app", Road::PeerExit, true},
        {"behind a print, SIGTERM", Road::Sigterm, true},
        {"behind a print, a peer's restart_app", Road::PeerRestart, true},
        {"printing from memory, a peer's exit_app", Road::PeerExit, false},
    };
    int rowNo = 200;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(freshImageRun(rowNo++));
        ASSERT_NO_FATAL_FAILURE(startWithImages());
        tlsimClearCommands();
        leaves = 0;
        if (row.behindAPrint) {
            ASSERT_NO_FATAL_FAILURE(drop("first.prn"));
            ASSERT_TRUE(settle([&] { return window->isPrintFlg() && taskState(0).startsWith("Printing:"); }));
        }
        ASSERT_NO_FATAL_FAILURE(dropPicture("pic.png"));
        // Ripped and streamed: listed behind the print, or printing from memory.
        ASSERT_TRUE(waitUntil([&] {
            return row.behindAPrint ? window->taskTables().rowCount() == 2
                                    : window->isPrintFlg() && receivedPrints().size() == 1;
        }));
        EXPECT_TRUE(waitUntil([&] { return imageJournal() == QStringList{"listed pic.png"}; }))
            << imageJournal().join(" | ").toStdString();
        EXPECT_EQ(receivedPrints().size(), row.behindAPrint ? 0 : 1);
        take(row.road);
        ASSERT_TRUE(gone(row.road)) << restarts().toStdString() << " leaves " << leaves;
        EXPECT_EQ(imageJournal(), QStringList{"listed pic.png"});
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        leaves = 0;

        // The next start: the picture's print comes once, and its job ends with it.
        saveConfig(hotConfig(1));
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(startWithImages());
        EXPECT_TRUE(settle([&] {
            tlsimAdvanceTime(600000);
            return imageJournal().isEmpty() && receivedPrints().size() == 1 && !window->isPrintFlg()
                   && window->taskTables().rowCount() == 0;
        })) << imageJournal().join(" | ").toStdString() << " / " << sentNames().join(' ').toStdString();
        for (int look = 0; look < 5; ++look)
            window->autoRipWatcher()->onCheckTick();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames().count("first.prn"), row.behindAPrint ? 1 : 0);
        EXPECT_EQ(receivedPrints().size(), 1) << sentNames().join(' ').toStdString();
        EXPECT_EQ(imageJournal(), QStringList());
        EXPECT_EQ(hotFolderNotes(*window), QStringList());
        closeBoxes();
        window.reset();
        tlCloseAll();
    }
}

// A file of the image hot folder that is no picture is refused, with the
// engine's reason in the message table; it is not taken again, in this run
// nor at the next start.
TEST_F(HotFolderImages, AFileThatIsNoPictureIsRefusedInTheMessageTable)
{
    ASSERT_NO_FATAL_FAILURE(freshImageRun(300));
    ASSERT_NO_FATAL_FAILURE(startWithImages());
    tlsimClearCommands();
    QByteArray junk(4000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 251);
    ASSERT_NO_FATAL_FAILURE(dropPicture("junk.png", junk));
    const auto imageNotes = [&] { return hotFolderNotes(*window, "Image hot folder"); };
    ASSERT_TRUE(waitUntil([&] { return imageNotes().size() == 1; }));
    const QString said = imageNotes().first();
    EXPECT_TRUE(said.startsWith("The picture " + images + "/junk.png in the image hot folder cannot be ripped and was "
                                "not printed: "))
        << said.toStdString();
    EXPECT_GT(said.size(), said.indexOf(": ") + 2) << "no reason given";
    EXPECT_EQ(imageJournal(), QStringList{"refused junk.png"});
    for (int look = 0; look < 5; ++look)
        window->autoRipWatcher()->onCheckTick();
    EXPECT_EQ(imageNotes().size(), 1);
    EXPECT_EQ(take(Road::CloseButton), kExitQuestion);
    ASSERT_TRUE(gone(Road::CloseButton));
    window.reset();
    takeBackPendingQuit();

    ASSERT_NO_FATAL_FAILURE(startWithImages());
    for (int look = 0; look < 5; ++look)
        window->autoRipWatcher()->onCheckTick();
    EXPECT_EQ(imageNotes(), QStringList());
    EXPECT_EQ(imageJournal(), QStringList{"refused junk.png"});
    EXPECT_EQ(sentNames(), QStringList());
    window.reset();
    tlCloseAll();
}

// The operator's Stop button or a peer's "print_cancel" on a picture's
// print withdraw its job: the journal keeps the picture as withdrawn, and
// the next start neither rips nor prints it again.
TEST_F(HotFolderImages, AnOperatorsOrAPeersCancelWithdrawsAPicturesPrint)
{
    for (const Stop stop : {Stop::StopButton, Stop::PeersCancel}) {
        SCOPED_TRACE(stop == Stop::StopButton ? "the Stop button" : "a peer's print_cancel");
        ASSERT_NO_FATAL_FAILURE(freshImageRun(stop == Stop::StopButton ? 400 : 401));
        ASSERT_NO_FATAL_FAILURE(startWithImages());
        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(dropPicture("pic.png"));
        ASSERT_TRUE(waitUntil([&] {
            return window->isPrintFlg() && receivedPrints().size() == 1 && button("tbtn_stop")->isEnabled();
        }));
        if (stop == Stop::StopButton) {
            Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
            yes.arm();
            QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
        } else {
            EXPECT_EQ(peer.ask("print_cancel", {{"uuid", window->taskTables().taskIdAt(0)}}),
                      QJsonObject({{"ret", true}, {"message", "Execution succeeded!"}}));
        }
        // The board idle again and the raster all received: the close is
        // not refused for a print.
        ASSERT_TRUE(settle([&] {
            return !window->isPrintFlg() && button("tbtn_print")->isEnabled()
                   && window->remoteChannels()->ripTcpServer()->clientCount() == 0;
        }));
        EXPECT_TRUE(waitUntil([&] { return imageJournal() == QStringList{"withdrawn pic.png"}; }))
            << imageJournal().join(" | ").toStdString();
        EXPECT_EQ(take(Road::CloseButton), kExitQuestion);
        ASSERT_TRUE(gone(Road::CloseButton));
        window.reset();
        takeBackPendingQuit();
        leaves = 0;

        tlsimClearCommands();
        ASSERT_NO_FATAL_FAILURE(startWithImages());
        for (int look = 0; look < 5; ++look)
            window->autoRipWatcher()->onCheckTick();
        ASSERT_TRUE(printEverything());
        EXPECT_EQ(sentNames(), QStringList());
        EXPECT_EQ(imageJournal(), QStringList{"withdrawn pic.png"});
        window.reset();
        tlCloseAll();
    }
}

namespace {

class HotFolderEndBound : public HotFolderEnds
{
};

} // namespace

// A printed job whose file's removal does not return (a share that stopped
// answering) holds no end: the end waits for it within its bound, or until
// the same signal comes again, and logs the file it leaves.
TEST_F(HotFolderEndBound, ARemovalThatDoesNotReturnHoldsNoEnd)
{
    const struct
    {
        const char *what;
        Road road;
        bool again;  // SIGTERM again once the end waits
        int boundMs; // the end's wait for the counts and removals
    } rows[] = {
        {"SIGTERM", Road::Sigterm, false, 1000},
        {"SIGTERM, then SIGTERM again", Road::Sigterm, true, 600000},
        {"the close button", Road::CloseButton, false, 1000},
    };
    int rowNo = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        hot = program + QStringLiteral("/stalled%1").arg(rowNo++);
        ASSERT_TRUE(QDir().mkpath(hot));
        ASSERT_TRUE(trelvo::test::writeFile((hot + "/marker.txt").toStdString(), "x"));
        saveConfig(hotConfig(1));
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(program + "/SoftConfig/A.xml").constData(),
                                                 hotConfig(1)));
        ASSERT_NO_FATAL_FAILURE(start());
        TrelvoPrinterClassic::settingsRuntime().inkCountWaitMs = row.boundMs;
        leaves = 0;
        const QString job = hotFile("job.prn");
        const int mark = LogCapture::instance().mark();
        // The job's file does not go until the test lets it (at the latest
        // after a minute, so that a test that fails still ends). The signal
        // again comes from here once the end says it waits: the window's
        // thread waits in the end then.
        const auto stalled = std::make_shared<std::atomic<bool>>(false);
        const auto released = std::make_shared<std::atomic<bool>>(false);
        const auto release = qScopeGuard([released] { *released = true; });
        PrnFileRemoval::setUnlink([job, stalled, released, mark, again = row.again](const QString &f) {
            if (f == job) {
                *stalled = true;
                bool sent = !again;
                QElapsedTimer held;
                held.start();
                for (int look = 0; !*released && held.elapsed() < 60000; ++look) {
                    if (!sent && look % 20 == 0) {
                        XLogger::instance()->flush();
                        sent = LogCapture::instance().since(mark).contains("The end waits for the removal of " + job);
                        if (sent)
                            std::raise(SIGTERM);
                    }
                    QThread::msleep(1);
                }
            }
            return QFile::remove(f);
        });
        ASSERT_NO_FATAL_FAILURE(drop("job.prn"));
        ASSERT_TRUE(settle([&] { return window->isPrintFlg(); }));
        ASSERT_TRUE(settle([&] {
            tlsimAdvanceTime(600000);
            return *stalled && !window->isPrintFlg();
        }));
        QElapsedTimer ending;
        ending.start();
        take(row.road);
        ASSERT_TRUE(waitUntil([&] { return leaves == 1; }, 30000));
        EXPECT_LT(ending.elapsed(), 30000);
        XLogger::instance()->flush();
        EXPECT_TRUE(LogCapture::instance().since(mark).contains(
            "printed file not removed, its removal did not end before the program's end: " + job))
            << LogCapture::instance().since(mark).toStdString();
        EXPECT_TRUE(QFileInfo::exists(job));
        *released = true;
        PrnFileRemoval::setUnlink({});
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
    }
}
