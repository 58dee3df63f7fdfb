// Stop, pause, continue, clear and start asked by the operator and by peers
// over the real UDP and WebSocket channels of the running window, on the
// simulated board: each is answered after the board has acted, with what it
// did, and what is recorded of a print follows what the board did with it.
#include "HistoryTaskManager.h"
#include "InkCountHold.h"
#include "PrintFinishRules.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "QStringPrinter.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "StandbyAction.h"
#include "TLInkCountControl.h"
#include "UdpServerWorker.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QThread>
#include <QThreadPool>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Answers in failure messages as their JSON text.
inline void PrintTo(const QJsonObject &o, std::ostream *os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

const QJsonObject kSucceeded{{"ret", true}, {"message", "Execution succeeded!"}};
const QJsonObject kFailed{{"ret", false}, {"message", "Execution failed!"}};

// Qt's own warnings written while it lives (a text built from a template
// that does not take the values given, say).
class QtWarnings
{
public:
    QtWarnings()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_seen = &m_seen;
        m_before = qInstallMessageHandler(&QtWarnings::note);
    }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_before);
        std::lock_guard<std::mutex> lock(s_lock);
        s_seen = nullptr;
    }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;
    QStringList seen() const
    {
        std::lock_guard<std::mutex> lock(s_lock);
        return m_seen;
    }

private:
    // Any thread.
    static void note(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        std::lock_guard<std::mutex> lock(s_lock);
        if (type == QtWarningMsg && s_seen)
            s_seen->append(message);
    }
    static inline std::mutex s_lock;
    static inline QStringList *s_seen = nullptr;
    QStringList m_seen;
    QtMessageHandler m_before = nullptr;
};

class PrintControlAnswersTest : public PrintRoadWindowFixture
{
protected:
    void SetUp() override
    {
        PrintRoadWindowFixture::SetUp();
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUdpSverPort(0);
        ui->setRipTcpSverPort(0);
        ui->setWebSocketServerEnable(true);
        ui->setWebSocketServerPort(0);
        ui->setWebSocketClientEnable(false);
        ui->setSerialPortEnable(false);
        // The pause button follows the board again at once after a request.
        pauseRefreshMs = std::exchange(TrelvoPrinterClassic::settingsRuntime().pauseRefreshMs, kTimerMs);
    }
    void TearDown() override
    {
        peer.reset();
        TrelvoPrinterClassic::settingsRuntime().pauseRefreshMs = pauseRefreshMs;
        PrintRoadWindowFixture::TearDown();
    }

    // The peers reach the window once its servers run.
    void connectPeers()
    {
        WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(waitUntil([&] { return server->listeningPort() != 0; }));
        peer = std::make_unique<remote_test::WebSocketPeer>(server->listeningPort());
        ASSERT_TRUE(peer->connected());
        if (udpClient.state() != QAbstractSocket::BoundState) {
            ASSERT_TRUE(udpClient.bind(QHostAddress(QHostAddress::LocalHost), 0));
        }
    }
    // The running window with its peers, and the named tasks in the list.
    void buildWithPeers(bool arrayMode, const QStringList &names)
    {
        buildRunning(arrayMode);
        ASSERT_NO_FATAL_FAILURE(connectPeers());
        for (const QString &name : names)
            post(prn(name));
    }

    // UDP text commands sent in one burst, and their answers in order.
    QList<QByteArray> udp(const QList<QByteArray> &burst)
    {
        const quint16 port = window->remoteChannels()->udpServer()->boundPort();
        for (const QByteArray &text : burst)
            udpClient.writeDatagram(text, QHostAddress::LocalHost, port);
        QList<QByteArray> answers;
        waitUntil([&] {
            while (udpClient.hasPendingDatagrams()) {
                QByteArray answer = udpClient.receiveDatagram().data();
                answer.chop(answer.endsWith('\0') ? 1 : 0);
                answers << answer;
            }
            return answers.size() >= burst.size();
        });
        return answers;
    }
    QByteArray udp(const QByteArray &text) { return udp(QList<QByteArray>{text}).value(0, "<none>"); }
    // A WebSocket server command and the "data" of its answer.
    QJsonObject ask(const char *name, const QJsonObject &data = {})
    {
        peer->texts.clear();
        peer->send(QJsonDocument(QJsonObject{{"command", QLatin1String(name)}, {"data", data}}).toJson());
        QJsonObject answer{{"<none>", true}};
        waitUntil([&] {
            for (const QString &t : peer->texts) {
                const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                if (o.value("command").toString() == QLatin1String(name))
                    answer = o.value("data").toObject();
            }
            return !answer.contains("<none>");
        });
        return answer;
    }
    unsigned boardStatus() const
    {
        unsigned status = 0;
        EXPECT_EQ(tlGetFunctionStatus(handle, &status), 0);
        return status;
    }
    bool boardPrints() const { return (boardStatus() & (TL_FS_PRINTING | TL_FS_PAUSED)) == TL_FS_PRINTING; }
    bool boardPaused() const { return (boardStatus() & (TL_FS_PRINTING | TL_FS_PAUSED)) == (TL_FS_PRINTING | TL_FS_PAUSED); }
    QString boxText() const
    {
        TLDialog *box = openBox();
        return box ? box->findChild<QLabel *>("label_message")->text() : QString();
    }
    // The operator's Stop, confirmed.
    void operatorStops()
    {
        Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
        yes.arm();
        QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
        EXPECT_EQ(yes.messageSeen, "Are you sure to cancel?");
    }
    // The row printing, with the buttons the board's state gives.
    void printRow(int row)
    {
        driver::click(taskTable(), taskTable()->model()->index(row, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return state(row).startsWith("Printing:") && button("tbtn_stop")->isEnabled(); }));
    }

    // The first row's print (of "first.prn") booked finished at 100 % in
    // the row, the history, the print log and the peers' report; the array
    // run goes on with "second.prn".
    // The peers' report gives the progress the board reached.
    void expectFirstFinishedAndRunGoesOn(int historyBefore, qint64 logBefore, int reported = 100)
    {
        ASSERT_TRUE(settle([&] { return state(0) == "Finished"; })) << state(0).toStdString();
        ASSERT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 1);
        EXPECT_STREQ(lastHistory().stTask.cImageFileName, "first.prn");
        EXPECT_EQ(lastHistory().nEndState, kPrintRowFinished);
        EXPECT_FLOAT_EQ(lastHistory().fEndProgress, 100.0f);
        ASSERT_EQ(logSize() - logBefore, qint64(sizeof(PrintLogRecord)));
        EXPECT_EQ(lastLog().status.state, kPrintRowFinished);
        EXPECT_DOUBLE_EQ(lastLog().status.progress, 100.0);
        EXPECT_EQ(udp("Task=info&taskid=" + window->taskTables().taskIdAt(0).toUtf8()), "Task=info&taskid="
                      + window->taskTables().taskIdAt(0).toUtf8() + ":state 3, progress "
                      + QByteArray::number(reported));
        ASSERT_TRUE(settle([&] { return state(1).startsWith("Printing:") && button("tbtn_stop")->isEnabled(); }));
        EXPECT_EQ(sent("second.prn"), 1);
    }
    // Starts asked for while the board holds every print back: each reached
    // the board once, and the operator reads why in a box.
    struct Start
    {
        const char *what;
        std::function<void()> ask;
    };
    void expectHeldBack(const std::vector<Start> &starts, const QString &why)
    {
        for (const Start &start : starts) {
            SCOPED_TRACE(start.what);
            tlsimClearCommands();
            QtWarnings warnings;
            start.ask();
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
            ASSERT_TRUE(waitUntil([] { return openBox() != nullptr; }));
            EXPECT_EQ(boxText(), why);
            // Words that name nothing are taken as they are.
            EXPECT_EQ(warnings.seen().filter("QString::arg"), QStringList());
            EXPECT_FALSE(window->isPrinting());
            closeBoxes();
        }
    }
    // Once the board holds nothing back, a peer's start of the task prints it.
    void expectPeerStartPrints(const QString &taskId, const char *file)
    {
        tlsimClearCommands();
        EXPECT_EQ(ask("print_start", {{"uuid", taskId}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
        EXPECT_EQ(sent(file), 1);
        EXPECT_EQ(openBox(), nullptr);
    }

    // The roads that start a listed task, each starting the last row: the
    // answer the peer that asked gets ("%1": the file's refusal as that peer
    // hears it), empty where nobody asks; run: a whole task prints before it.
    // atSend runs right before the road's own send.
    struct StartRoad
    {
        const char *name;
        std::function<QString(int row)> start;
        const char *answer;
        bool run;
    };
    std::vector<StartRoad> startRoads(std::function<void()> atSend = [] {})
    {
        const auto peerAnswer = [](const QJsonObject &data) {
            return data.value("ret").toBool() ? QStringLiteral("ret true")
                                              : "ret false: " + data.value("message").toString();
        };
        return {
            {"the tool bar's Print",
             [=](int row) {
                 driver::click(taskTable(), taskTable()->model()->index(row, 0));
                 atSend();
                 QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
                 return QString();
             },
             "", false},
            {"the task menu's Print Start",
             [=](int row) {
                 driver::MenuChooser chooser("Print Start");
                 atSend();
                 driver::rightClick(taskTable(), taskTable()->model()->index(row, 0));
                 EXPECT_TRUE(waitUntil([&] { return chooser.done(); }));
                 return QString();
             },
             "", false},
            {"UDP SetPrintStart 0",
             [=](int row) {
                 driver::click(taskTable(), taskTable()->model()->index(row, 0));
                 atSend();
                 return QString::fromLatin1(udp("SetPrintStart 0"));
             },
             "SetPrintStart 0:err", false},
            {"WebSocket print_start",
             [=](int row) {
                 atSend();
                 return peerAnswer(ask("print_start", {{"uuid", window->taskTables().taskIdAt(row)}}));
             },
             "ret false: %1", false},
            {"serial print_start",
             [=](int row) {
                 atSend();
                 return peerAnswer(serial("print_start", {{"uuid", window->taskTables().taskIdAt(row)}}));
             },
             "ret false: %1", false},
            {"the array run's next task",
             [=](int row) {
                 printRow(row - 1);
                 atSend();
                 printToEnd();
                 return QString();
             },
             "", true},
        };
    }
    // The road's own task, the list cleared (a whole task first for a
    // run): the path of its file, named name.
    QString listTaskFor(const StartRoad &road, const QString &name)
    {
        EXPECT_TRUE(settle([&] { return button("tbtn_print")->isEnabled() && !window->isPrintFlg(); }));
        EXPECT_TRUE(window->clearAllTasks());
        if (road.run)
            post(prn("whole_" + name));
        const QString path = prn(name);
        post(path);
        return path;
    }

    std::unique_ptr<remote_test::WebSocketPeer> peer;
    QUdpSocket udpClient;
    int pauseRefreshMs = 0;
};

} // namespace

// A stop the board refuses is answered as refused, to the operator too; the
// print runs to its end and is recorded finished everywhere, and the array
// run goes on. The same road with the board taking the stop cancels the next.
TEST_F(PrintControlAnswersTest, AStopTheBoardRefusesIsSaidAndThePrintThatRanToItsEndIsFinished)
{
    enum Road { OperatorsStop, UdpStop, WebSocketCancel, SerialCancel };
    struct Case
    {
        const char *what;
        Road road;
    };
    const Case cases[] = {
        {"the operator's Stop", OperatorsStop},
        {"UDP Stop", UdpStop},
        {"WebSocket print_cancel", WebSocketCancel},
        {"serial print_cancel", SerialCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(buildWithPeers(true, {"first.prn", "second.prn"}));
        const int historyBefore = window->historyTaskManager()->taskCount();
        const qint64 logBefore = logSize();
        // Stops the row's print by the case's road: whether it was answered
        // as done, and the operator's box, if any.
        const auto stop = [&](int row, bool *answeredDone) {
            const QJsonObject uuid{{"uuid", window->taskTables().taskIdAt(row)}};
            switch (c.road) {
            case OperatorsStop: {
                Operator yes{[](TLDialog *box) { click(box, "btn_ok"); }};
                yes.arm();
                QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
                EXPECT_EQ(yes.messageSeen, "Are you sure to cancel?");
                // The operator hears only of a refusal.
                *answeredDone = openBox() == nullptr;
                break;
            }
            case UdpStop: {
                const QByteArray answer = udp("Stop");
                EXPECT_TRUE(answer == "Stop:ok" || answer == "Stop:err") << answer.constData();
                *answeredDone = answer == "Stop:ok";
                break;
            }
            case WebSocketCancel:
            case SerialCancel: {
                const QJsonObject answer = c.road == SerialCancel ? serial("print_cancel", uuid) : ask("print_cancel", uuid);
                EXPECT_TRUE(answer == kSucceeded || answer == kFailed) << QJsonDocument(answer).toJson().constData();
                *answeredDone = answer == kSucceeded;
                break;
            }
            }
            return boxText();
        };

        ASSERT_NO_FATAL_FAILURE(printRow(0));
        tlsimClearCommands();
        ASSERT_EQ(tlsimFailNext("tlPrintStop", 16), 0);
        bool answeredDone = true;
        const QString shown = stop(0, &answeredDone);
        EXPECT_FALSE(answeredDone);
        EXPECT_EQ(shown, c.road == OperatorsStop ? "The board refused to stop the print (code 16)." : QString());
        closeBoxes();
        EXPECT_TRUE(boardPrints());

        // The print runs to its end: finished at 100 % in the row, the
        // history, the print log and the peers' report; the run goes on.
        printToEnd();
        ASSERT_NO_FATAL_FAILURE(expectFirstFinishedAndRunGoesOn(historyBefore, logBefore));
        EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 0);

        // The board takes the same stop: answered done, recorded canceled.
        const qint64 logAfterFirst = logSize();
        ASSERT_TRUE(waitUntil([&] { return !window->stopWorker().isRunning(); }));
        EXPECT_EQ(stop(1, &answeredDone), QString());
        EXPECT_TRUE(answeredDone);
        EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);
        ASSERT_TRUE(settle([&] { return state(1) == "Canceled"; })) << state(1).toStdString();
        EXPECT_STREQ(lastHistory().stTask.cImageFileName, "second.prn");
        EXPECT_EQ(lastHistory().nEndState, kPrintRowCanceled);
        EXPECT_LT(lastHistory().fEndProgress, 100.0f);
        ASSERT_EQ(logSize() - logAfterFirst, qint64(sizeof(PrintLogRecord)));
        EXPECT_EQ(lastLog().status.state, kPrintRowCanceled);
        EXPECT_TRUE(udp("Task=info&taskid=" + window->taskTables().taskIdAt(1).toUtf8()).contains(":state 1, "));
        closeBoxes();
        peer.reset();
        window.reset();
    }
}

// Pause and continue, by each peer's words, answered by what the board did:
// a refusal leaves the print as it was and says so; asked again, it is done.
TEST_F(PrintControlAnswersTest, APauseOrContinueTheBoardRefusesIsAnsweredAsRefused)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeers(false, {"first.prn"}));
    ASSERT_NO_FATAL_FAILURE(printRow(0));
    const QJsonObject uuid{{"uuid", window->taskTables().taskIdAt(0)}};
    enum Channel { Udp, WebSocket, Serial };
    struct Step
    {
        const char *what;
        Channel channel;
        const char *command;
        const char *refusedBy; // the board call refused once, or none
        bool done;             // the answer
        bool pausedAfter;      // the board
    };
    const Step steps[] = {
        {"UDP Pause refused", Udp, "Pause", "tlPrintPause", false, false},
        {"UDP Pause", Udp, "Pause", nullptr, true, true},
        {"UDP Continue refused", Udp, "Continue", "tlPrintContinue", false, true},
        {"UDP Continue", Udp, "Continue", nullptr, true, false},
        {"WebSocket print_pause refused", WebSocket, "print_pause", "tlPrintPause", false, false},
        {"WebSocket print_pause", WebSocket, "print_pause", nullptr, true, true},
        {"WebSocket print_resume refused", WebSocket, "print_resume", "tlPrintContinue", false, true},
        {"WebSocket print_resume", WebSocket, "print_resume", nullptr, true, false},
        // The serial line's one word toggles.
        {"serial print_pause refused", Serial, "print_pause", "tlPrintPause", false, false},
        {"serial print_pause", Serial, "print_pause", nullptr, true, true},
        {"serial print_pause on the paused print refused", Serial, "print_pause", "tlPrintContinue", false, true},
        {"serial print_pause on the paused print", Serial, "print_pause", nullptr, true, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // The buttons follow the board again after the last request.
        ASSERT_TRUE(waitUntil([&] { return button("tbtn_pause")->isEnabled() && !window->stopWorker().isRunning(); }));
        if (s.refusedBy) {
            ASSERT_EQ(tlsimFailNext(s.refusedBy, 16), 0);
        }
        switch (s.channel) {
        case Udp:
            EXPECT_EQ(udp(s.command), QByteArray(s.command) + (s.done ? ":ok" : ":err"));
            break;
        case WebSocket:
            EXPECT_EQ(ask(s.command, uuid), s.done ? kSucceeded : kFailed);
            break;
        case Serial:
            EXPECT_EQ(serial(s.command, uuid), s.done ? kSucceeded : kFailed);
            break;
        }
        EXPECT_TRUE(s.pausedAfter ? boardPaused() : boardPrints());
    }
    EXPECT_EQ(openBox(), nullptr);
}

// "CleanAllTask" clears on the spot, and a start in the same burst acts on
// the list as the clear left it: both answers say what was done.
TEST_F(PrintControlAnswersTest, AUdpClearAndAStartInOneBurstAnswerWhatEachDid)
{
    struct Case
    {
        const char *what;
        bool arrayMode;
        QList<QByteArray> burst;
        QList<QByteArray> answers;
        int rowsLeft;
        int printed; // prints of the burst, the run's included
    };
    const Case cases[] = {
        {"start, then clear", false, {"SetPrintStart 0", "CleanAllTask"}, {"SetPrintStart 0:ok", "CleanAllTask:err"}, 2, 1},
        {"start, then clear, array run", true, {"SetPrintStart 0", "CleanAllTask"},
         {"SetPrintStart 0:ok", "CleanAllTask:err"}, 2, 2},
        {"clear, then start", false, {"CleanAllTask", "SetPrintStart 0"}, {"CleanAllTask:ok", "SetPrintStart 0:err"}, 0, 0},
        {"clear, then start, array run", true, {"CleanAllTask", "SetPrintStart 0"},
         {"CleanAllTask:ok", "SetPrintStart 0:err"}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(buildWithPeers(c.arrayMode, {"first.prn", "second.prn"}));
        driver::click(taskTable(), taskTable()->model()->index(0, 0));
        tlsimClearCommands();
        EXPECT_EQ(udp(c.burst), c.answers);
        EXPECT_EQ(window->taskTables().rowCount(), c.rowsLeft);
        EXPECT_EQ(window->printTaskManager()->taskCount(), c.rowsLeft);
        // Walk on: what the burst started prints to its end, nothing more.
        ASSERT_TRUE(settle([&] {
            tlsimAdvanceTime(1000);
            return !window->printBusy() && button("tbtn_print")->isEnabled();
        }));
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), c.printed);
        EXPECT_EQ(openBox(), nullptr) << boxText().toStdString();
        EXPECT_EQ(udp("CleanAllTask"), "CleanAllTask:ok");
        EXPECT_EQ(window->taskTables().rowCount(), 0);
        peer.reset();
        window.reset();
    }
}

// "SetPrintStart 0" in the second after the board ended a print, before
// any state tick took the end, answers as the WebSocket "print_start" does:
// the end is booked first; a print that booking started (the next of an
// array run), or one running, refuses the peer, and the operator sees no box.
TEST_F(PrintControlAnswersTest, AUdpStartInTheSecondAfterAPrintEndsAnswersWhatItDid)
{
    struct Case
    {
        const char *what;
        bool arrayMode;
        const char *answer;
        int firstSent, secondSent; // by the start and what booking the end started
    };
    const Case cases[] = {
        {"array run: booking the end sent the next row", true, "SetPrintStart 0:err", 0, 1},
        {"no array run: the current row prints again", false, "SetPrintStart 0:ok", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(buildWithPeers(c.arrayMode, {"first.prn", "second.prn"}));
        const int historyBefore = window->historyTaskManager()->taskCount();
        ASSERT_NO_FATAL_FAILURE(printRow(0));
        // The board ends the print while no state tick runs.
        timer("timer_stateCheck")->stop();
        printToEnd();
        ASSERT_EQ(boardStatus() & TL_FS_PRINT_FAMILY, 0u);
        ASSERT_TRUE(state(0).startsWith("Printing:"));
        ASSERT_TRUE(waitUntil([&] { return button("tbtn_print")->isEnabled(); }));
        tlsimClearCommands();
        EXPECT_EQ(udp("SetPrintStart 0"), c.answer);
        EXPECT_EQ(openBox(), nullptr) << boxText().toStdString();
        ASSERT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 1);
        EXPECT_EQ(lastHistory().nEndState, kPrintRowFinished);
        EXPECT_EQ(sent("first.prn"), c.firstSent);
        EXPECT_EQ(sent("second.prn"), c.secondSent);

        // While that print runs the peer is refused, without a box.
        timer("timer_stateCheck")->start();
        ASSERT_TRUE(settle([&] { return window->isPrinting(); }));
        EXPECT_EQ(udp("SetPrintStart 0"), "SetPrintStart 0:err");
        EXPECT_EQ(openBox(), nullptr) << boxText().toStdString();
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        closeBoxes();
        peer.reset();
        window.reset();
    }
}

// During the standby worker's cleaning a print asked for by a peer or by the
// print hot folder is refused by the board: the operator is told the
// printer is cleaning. After the cleaning the peer's start prints.
TEST_F(PrintControlAnswersTest, APrintAskedForDuringTheStandbyCleaningSaysThePrinterIsCleaning)
{
    const QString hot = printHotFolder("hotclean");
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stCleanPara.stStandbyCleanConfig.nDeepMode = 2; // a cleaning
    cfg.stCleanPara.stStandbyCleanConfig.nSpaceTime = StandbyAction::kMinSpaceTime;
    cfg.stCleanPara.dbFlashXPos = 0;
    saveConfig(cfg);
    handle = openReady();
    reopenWindow();
    // Before the connection starts the worker: its idle cycles pass at once
    // until it has cleaned, then at their own pace, ending when it is stopped.
    StandbyAction *standby = window->standbyAction();
    const auto quick = std::make_shared<std::atomic<bool>>(true);
    standby->setSleep([standby, quick](int ms) {
        for (int slept = 0; slept < (quick->load() ? 1 : ms) && standby->isRunning(); ++slept)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The connection has started the servers, the hot folder and the worker.
    ASSERT_NO_FATAL_FAILURE(connectPeers());
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_TRUE(watcher && watcher->isWatching());
    QDateTime clock = QDateTime::currentDateTime();
    watcher->setClock([&clock] { return clock; });
    post(prn("job.prn"));
    const QString job = window->taskTables().taskIdAt(0);
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlCleanStart") == 1; }));
    quick->store(false);
    ASSERT_TRUE(boardStatus() & TL_FS_CLEANING);

    const QString cleaning = "The printer is cleaning, please print when the cleaning has ended.";
    const std::vector<Start> starts = {
        {"a peer's print_start",
         [&] { EXPECT_EQ(ask("print_start", {{"uuid", job}}), QJsonObject({{"ret", false}, {"message", cleaning}})); }},
        {"a file in the print hot folder",
         [&] {
             const QString dropped = hot + "/dropped.prn";
             made << dropped;
             ASSERT_TRUE(trelvo::test::writeFile(dropped.toStdString(),
                                                 tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 8))));
             for (int tick = 0; tick < 3; ++tick) {
                 clock = clock.addSecs(1);
                 watcher->onDirectoryChanged(hot);
                 watcher->onFileCheckTimeout();
             }
         }},
    };
    expectHeldBack(starts, cleaning);

    // The cleaning ends: the peer's start prints.
    tlsimAdvanceTime(600000);
    ASSERT_FALSE(boardStatus() & TL_FS_CLEANING);
    expectPeerStartPrints(job, "job.prn");
}

// A board flash transfer holds every print back: a start asked for by the
// operator or by a peer during it is told that the printer is being
// updated, not the board's code. After the transfer the start prints.
TEST_F(PrintControlAnswersTest, APrintAskedForDuringABoardFlashTransferSaysThePrinterIsBeingUpdated)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeers(false, {"job.prn"}));
    const QString job = window->taskTables().taskIdAt(0);
    // Four seconds of the board's clock, which moves only when a test moves it.
    std::vector<unsigned char> image(1u << 20);
    ASSERT_EQ(tlSpiFlash(handle, TL_FLASH_REGION_MAIN_LOGIC, TL_FLASH_WRITE, image.data(), 0, unsigned(image.size())), 0);

    const QString updating = "The printer is being updated, please print when the update has ended.";
    // The Print button is offered again after a refused start.
    const auto offered = [&] { return waitUntil([&] { return button("tbtn_print")->isEnabled(); }); };
    const std::vector<Start> starts = {
        {"the operator's Print",
         [&] {
             ASSERT_TRUE(offered());
             driver::click(taskTable(), taskTable()->model()->index(0, 0));
             QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
         }},
        {"a peer's print_start",
         [&] { EXPECT_EQ(ask("print_start", {{"uuid", job}}), QJsonObject({{"ret", false}, {"message", updating}})); }},
        {"serial print_start",
         [&] { EXPECT_EQ(serial("print_start", {{"uuid", job}}), QJsonObject({{"ret", false}, {"message", updating}})); }},
        {"UDP SetPrintStart 0",
         [&] {
             ASSERT_TRUE(offered());
             EXPECT_EQ(udp("SetPrintStart 0"), "SetPrintStart 0:err");
         }},
    };
    expectHeldBack(starts, updating);

    // The transfer ends: the peer's start prints.
    tlsimAdvanceTime(10000);
    expectPeerStartPrints(job, "job.prn");
}

// A stop that reaches the board once the print has printed its last row
// (sent in its last moment) finds nothing to stop: the print is booked as
// the board ended it, finished at 100 % in the row, the history, the print
// log and the peers' report, whether the board ends its prints at their
// last row or a little short; the array run goes on with the next task,
// and the peer that asked is told the device was not printing any more, on
// every road of the stop.
TEST_F(PrintControlAnswersTest, AStopThatReachesTheBoardAfterThePrintsEndLeavesItAsTheBoardEndedIt)
{
    const QJsonObject notPrinting{{"ret", false}, {"message", "The device is not printing!"}};
    struct Case
    {
        const char *what;
        std::function<void()> stop;
    };
    const auto uuid = [&] { return QJsonObject{{"uuid", window->taskTables().taskIdAt(0)}}; };
    const Case cases[] = {
        {"the operator's Stop",
         [&] { operatorStops(); }},
        {"UDP Stop", [&] { EXPECT_EQ(udp("Stop"), "Stop:err"); }},
        {"WebSocket print_cancel", [&] { EXPECT_EQ(ask("print_cancel", uuid()), notPrinting); }},
        {"serial print_cancel", [&] { EXPECT_EQ(serial("print_cancel", uuid()), notPrinting); }},
    };
    const struct
    {
        const char *what;
        bool endsShort;
    } boards[] = {
        {"a board that ends its prints at their last row", false},
        {"a board that ends its prints at 97.5 %", true},
    };
    for (const auto &board : boards) {
        SCOPED_TRACE(board.what);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_NO_FATAL_FAILURE(buildWithPeers(true, {"first.prn", "second.prn"}));
            const int historyBefore = window->historyTaskManager()->taskCount();
            const qint64 logBefore = logSize();
            ASSERT_EQ(tlsimSetFault("print_finish_short", board.endsShort), 0);
            ASSERT_NO_FATAL_FAILURE(printRow(0));
            ASSERT_EQ(tlsimSetFault("stop_after_end", true), 0);
            tlsimClearCommands();
            c.stop();
            ASSERT_EQ(tlsimSetFault("stop_after_end", false), 0);
            EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);
            EXPECT_EQ(openBox(), nullptr);

            ASSERT_NO_FATAL_FAILURE(
                expectFirstFinishedAndRunGoesOn(historyBefore, logBefore, board.endsShort ? 97 : 100));
            ASSERT_EQ(tlsimSetFault("print_finish_short", false), 0);
            closeBoxes();
            peer.reset();
            window.reset();
        }
    }
}

namespace {

// The board's clock moved on by 600 ms right after it took a print stop: the
// stop worker's first look comes once the board has wound the stop up (a
// loaded machine, or a board that stops at once).
void lateStopWorker(void *)
{
    tlsimAdvanceTime(600);
}

} // namespace

// A stop the board took, whose first look at the board came after the board
// had finished stopping: the board says the print was stopped, and it is
// booked canceled where it stood in the row, the history, the print log and
// the engineering page's area count; the array run does not go on, and the
// peer that asked is told the stop was done, on every road of the stop.
TEST_F(PrintControlAnswersTest, AStopWhoseFirstLookComesAfterTheBoardStoppedIsBookedCanceledWhereItStood)
{
    const struct
    {
        const char *what;
        std::function<void()> stop;
    } roads[] = {
        {"the operator's Stop",
         [&] {
             operatorStops();
             EXPECT_EQ(openBox(), nullptr);
         }},
        {"UDP Stop", [&] { EXPECT_EQ(udp("Stop"), "Stop:ok"); }},
        {"WebSocket print_cancel",
         [&] { EXPECT_EQ(ask("print_cancel", {{"uuid", window->taskTables().taskIdAt(0)}}), kSucceeded); }},
        {"serial print_cancel",
         [&] { EXPECT_EQ(serial("print_cancel", {{"uuid", window->taskTables().taskIdAt(0)}}), kSucceeded); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(buildWithPeers(true, {"first.prn", "second.prn"}));
        const int historyBefore = window->historyTaskManager()->taskCount();
        const qint64 logBefore = logSize();
        ASSERT_NO_FATAL_FAILURE(printRow(0));
        double reached = 0;
        ASSERT_TRUE(settle([&] {
            int unused = 0, pages = 0;
            float yPages = 0;
            double area = 0, length = 0;
            tlGetPrintImageStatus(handle, &unused, &reached, &pages, &yPages, &area, &length);
            return reached >= 20;
        }));
        tlsimClearCommands();
        ASSERT_EQ(tlsimAfterNext("tlPrintStop", &lateStopWorker, nullptr), 0);
        road.stop();
        EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);

        // Booked once the board's end is seen (a finish would send the next task at once).
        ASSERT_TRUE(settle([&] { return window->historyTaskManager()->taskCount() == historyBefore + 1; }));
        EXPECT_EQ(state(0), "Canceled");
        EXPECT_STREQ(lastHistory().stTask.cImageFileName, "first.prn");
        EXPECT_EQ(lastHistory().nEndState, kPrintRowCanceled);
        EXPECT_DOUBLE_EQ(lastHistory().fEndProgress, float(reached));
        ASSERT_EQ(logSize() - logBefore, qint64(sizeof(PrintLogRecord)));
        EXPECT_EQ(lastLog().status.state, kPrintRowCanceled);
        EXPECT_DOUBLE_EQ(lastLog().status.progress, reached);
        // The engineering page sums the log: the area of a canceled print, not of a whole one.
        TL_PRINT_TASK printed = lastHistory().stTask;
        PrintFinishRules::correctCopies(printed);
        EXPECT_DOUBLE_EQ(lastLog().area, PrintFinishRules::canceledArea(printed, reached, lastLog().status.page));
        EXPECT_NE(lastLog().area, PrintFinishRules::finishedArea(printed));
        // The run stops with the print stopped.
        settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); });
        EXPECT_EQ(sent("second.prn"), 0);
        EXPECT_EQ(state(1), "Standby");
        closeBoxes();
        peer.reset();
        window.reset();
    }
}

namespace {

// The 16 x 4 dots of a task's file as the tests write them, changed after
// the task was made; null: the file removed.
struct FileChange
{
    const char *what;
    std::function<std::optional<std::string>(const std::string &)> change;
    const char *told; // after "The print file <path>"
};

const FileChange kUnprintableChanges[] = {
    {"64 zero bytes appended", [](const std::string &f) { return f + std::string(64, '\0'); },
     " is now longer than its header says and was not printed."},
    {"16 bytes cut off", [](const std::string &f) { return f.substr(0, f.size() - 16); },
     " is now shorter than its header says and was not printed."},
    {"its planes set to 0",
     [](std::string f) {
         f[24] = 0; // the own header's planes
         return f;
     },
     " now states a raster layout the printer cannot print and was not printed."},
    {"emptied", [](const std::string &) { return std::string(); }, " no longer has a whole header and was not printed."},
    {"cut inside its header", [](const std::string &f) { return f.substr(0, 30); },
     " no longer has a whole header and was not printed."},
    {"removed", [](const std::string &) { return std::nullopt; }, " is gone or cannot be read and was not printed."},
};

} // namespace

// A listed task's file changed so that it no longer prints as the task says
// is not sent, whichever road starts it: the operator, and the peer that
// asked where its answer has room, hear which file (the peer by its name)
// and why; an array run that reaches it stops saying so. Nothing of it
// reaches the board.
TEST_F(PrintControlAnswersTest, ATaskWhoseFileNoLongerPrintsAsItSaysIsRefusedByNameOnEveryStart)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeers(true, {}));
    int jobs = 0;
    for (const FileChange &change : kUnprintableChanges) {
        SCOPED_TRACE(change.what);
        for (const StartRoad &road : startRoads()) {
            SCOPED_TRACE(road.name);
            const QString name = QStringLiteral("job%1.prn").arg(jobs++);
            const QString path = listTaskFor(road, name);
            const std::optional<std::string> changed = change.change(trelvo::test::readFile(path.toStdString()));
            if (changed) {
                ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), *changed));
            } else {
                ASSERT_TRUE(QFile::remove(path));
            }
            const int row = window->taskTables().rowCount() - 1;
            const QString told = "The print file " + QDir::toNativeSeparators(path) + change.told;
            // The peer hears of the file by its name, not where this program keeps it.
            const QString toldPeer = "The print file " + name + change.told;

            EXPECT_EQ(road.start(row), QString::fromLatin1(road.answer).replace("%1", toldPeer));
            ASSERT_TRUE(settle([] { return openBox() != nullptr; }));
            EXPECT_EQ(boxText(), told);
            closeBoxes();
            EXPECT_EQ(sent(name.toLatin1().constData()), 0);
            EXPECT_EQ(state(row), "Standby");
            EXPECT_FALSE(window->isPrintFlg());
        }
    }
}

namespace {

// The file renamed over the task's file right after the board took it.
QString g_swapped;
std::string g_swappedBytes;

void renameOverTheSentFile(void *)
{
    const QString temp = g_swapped + ".next";
    trelvo::test::writeFile(temp.toStdString(), g_swappedBytes);
    std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(g_swapped).constData());
}

} // namespace

// The board opens a task's file by its name as it takes the task: a file
// renamed over the name right then may be what it took, not the file the
// window judged. Whichever road started it, that print is stopped and said
// (the peer hears of the file by its name), and nothing of it is booked:
// no history, no print log, the row as it stood; the window waits for the
// stop without holding its thread. Started again, the task prints the file
// as it is now.
TEST_F(PrintControlAnswersTest, AFileRenamedOverAsTheBoardTookItIsStoppedAndNotBookedAsTheFileJudged)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeers(true, {}));
    g_swappedBytes = tasks_test::qmrxFile(64, 40, 4, 1, std::vector<uint8_t>(8 * 4 * 40, 0xFF), 1440, 1440);
    // The file renamed over the task's as the board takes the road's send.
    const auto renameOver = [] { ASSERT_EQ(tlsimAfterNext("tlPrintSendTask", &renameOverTheSentFile, nullptr), 0); };
    int jobs = 0;
    for (const StartRoad &road : startRoads(renameOver)) {
        SCOPED_TRACE(road.name);
        const QString name = QStringLiteral("swapped%1.prn").arg(jobs++);
        const QByteArray file = name.toLatin1();
        const QString path = listTaskFor(road, name);
        const int row = window->taskTables().rowCount() - 1;
        const int historyBefore = window->historyTaskManager()->taskCount() + (road.run ? 1 : 0);
        const qint64 logBefore = logSize() + (road.run ? qint64(sizeof(PrintLogRecord)) : 0);
        g_swapped = path;
        tlsimClearCommands();

        const QString told = " changed as it was sent to the printer; its print was stopped.";
        // The waits for the board made on the window's own thread; the stop
        // worker's polls leave the board's clock to the test.
        std::atomic<int> windowWaits{0};
        window->setDeviceSleep([&windowWaits](int ms) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
                QThread::msleep(1);
                return;
            }
            ++windowWaits;
            tlsimAdvanceTime(ms);
        });
        EXPECT_EQ(road.start(row), QString::fromLatin1(road.answer).replace("%1", "The print file " + name + told));
        ASSERT_TRUE(settle([] { return openBox() != nullptr; }));
        EXPECT_EQ(boxText(), "The print file " + QDir::toNativeSeparators(path) + told);
        closeBoxes();
        EXPECT_EQ(sent(file), 1);
        EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);
        EXPECT_FALSE(window->isPrintFlg());
        ASSERT_TRUE(settle([&] { return !(boardStatus() & TL_FS_PRINT_FAMILY); }));
        // The window waited for the stop without holding its thread.
        EXPECT_EQ(windowWaits, 0);
        window->setDeviceSleep(boardSleep());
        EXPECT_EQ(state(row), "Standby");
        EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore);
        EXPECT_EQ(logSize(), logBefore);

        // Started again, the task prints the file that now has the name.
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        driver::click(taskTable(), taskTable()->model()->index(row, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return sent(file) == 2 && window->isPrintFlg(); }));
        TL_PRINT_TASK board;
        ASSERT_EQ(tlsimGetLastTask(nullptr, &board), 0);
        EXPECT_EQ(board.stPrnInfo.nWidth, 64u);
        printToEnd();
        ASSERT_TRUE(settle([&] { return window->historyTaskManager()->taskCount() == historyBefore + 1; }));
        EXPECT_EQ(lastHistory().stTask.stPrnInfo.nWidth, 64u);
        EXPECT_EQ(openBox(), nullptr);
    }
}

// A listed task's file written again whole under its name (a RIP over an
// existing print file, a hot folder file replaced while its task waits) is
// printed as it is now, whichever road starts it: the board gets the task
// made again from the file (its size, resolution, the pass a fresh add
// gives), the print log its area, the ink count its real raster; a task
// that stays in the list shows and keeps what it became.
TEST_F(PrintControlAnswersTest, ATaskWhoseFileWasWrittenAgainWholeIsPrintedAsTheFileIsNow)
{
    const QString hot = printHotFolder("hotsend");
    ASSERT_NO_FATAL_FAILURE(buildRunning(true, [](TL_PRINTER_CONFIG &cfg) {
        // An ink count of one for each dot of a plane.
        for (auto &plane : cfg.stUiConfig.dbInkCount)
            plane[0] = 10000;
    }));
    ASSERT_NO_FATAL_FAILURE(connectPeers());
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_TRUE(watcher && watcher->isWatching());
    QDateTime clock = QDateTime::currentDateTime();
    watcher->setClock([&clock] { return clock; });
    // The watcher's ticks, each a second later: a file whole and the same at
    // two of them is handed over.
    const auto handOver = [&] {
        for (int tick = 0; tick < 3; ++tick) {
            clock = clock.addSecs(1);
            watcher->onDirectoryChanged(hot);
            watcher->onFileCheckTimeout();
        }
    };
    // What a RIP writes over it: 64 x 40 dots of 1 bit at 1440 dpi, every dot inked.
    const std::string again = tasks_test::qmrxFile(64, 40, 4, 1, std::vector<uint8_t>(8 * 4 * 40, 0xFF), 1440, 1440);
    const auto writeAgain = [&](const QString &path) {
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), again));
    };
    // start: makes the task of the named file, writes the file again and
    // starts it as the road does; whether the task stays in the list.
    const struct
    {
        const char *name;
        std::function<QString(const QString &name)> start; // the path of the file
        bool stays;
    } roads[] = {
        {"the tool bar's Print",
         [&](const QString &name) {
             const QString path = prn(name);
             post(path);
             writeAgain(path);
             driver::click(taskTable(), taskTable()->model()->index(window->taskTables().rowCount() - 1, 0));
             QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
             return path;
         },
         true},
        {"WebSocket print_start",
         [&](const QString &name) {
             const QString path = prn(name);
             post(path);
             writeAgain(path);
             const QString id = window->taskTables().taskIdAt(window->taskTables().rowCount() - 1);
             EXPECT_EQ(ask("print_start", {{"uuid", id}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
             return path;
         },
         true},
        {"the array run's next task",
         [&](const QString &name) {
             post(prn("before_" + name));
             const QString path = prn(name);
             post(path);
             writeAgain(path);
             printRow(window->taskTables().rowCount() - 2);
             printToEnd();
             return path;
         },
         true},
        {"the print hot folder's file written again while its task waits",
         [&](const QString &name) {
             const QString first = hot + "/before_" + name;
             const QString path = hot + "/" + name;
             made << first << path;
             EXPECT_TRUE(trelvo::test::writeFile(first.toStdString(), tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 3))));
             handOver();
             EXPECT_TRUE(settle([&] { return sent(QFileInfo(first).fileName().toLatin1().constData()) == 1; }));
             EXPECT_TRUE(trelvo::test::writeFile(path.toStdString(), tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 4))));
             handOver();
             EXPECT_TRUE(waitUntil([&] { return window->taskTables().rowOfTask(window->lastCreatedTaskId()) >= 0; }));
             writeAgain(path);
             printToEnd();
             return path;
         },
         false},
    };
    int jobs = 0;
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled() && !window->isPrintFlg(); }));
        ASSERT_TRUE(window->clearAllTasks());
        const QString name = QStringLiteral("again%1.prn").arg(jobs++);
        const QByteArray file = name.toLatin1();
        const QString path = road.start(name);
        ASSERT_TRUE(settle([&] { return sent(file.constData()) == 1; }));
        EXPECT_EQ(openBox(), nullptr);
        TL_PRINT_TASK board;
        ASSERT_EQ(tlsimGetLastTask(nullptr, &board), 0);
        EXPECT_EQ(QString::fromLatin1(board.cImageFileName), name);
        EXPECT_EQ(board.stPrnInfo.nWidth, 64u);
        EXPECT_EQ(board.stPrnInfo.nHeight, 40u);
        EXPECT_EQ(board.stPrnInfo.nXDPI, 1440u);
        EXPECT_EQ(board.stPrnInfo.nYDPI, 1440u);
        EXPECT_EQ(board.stPrnInfo.nBytesPerLine, 8u);
        EXPECT_EQ(board.stPrnInfo.nDotBit, 1u);
        // As a fresh add of the file gives at the default heads (4 at 720 dpi).
        EXPECT_EQ(board.ePass, 16);
        EXPECT_EQ(board.Roi.w, 64u);
        EXPECT_EQ(board.Roi.h, 40u);

        const qint64 logBefore = logSize();
        {
            // The ink count starts once the print's end has been dealt with
            // whole, as a loaded machine may have it: a file the end removes
            // is still there for it.
            InkCountHold count(window->inkCounter());
            printToEnd();
            ASSERT_TRUE(settle([&] { return logSize() > logBefore && !window->isPrintFlg(); }));
            QThreadPool::globalInstance()->waitForDone();
        }
        EXPECT_STREQ(lastLog().filePath, path.toLocal8Bit().constData());
        EXPECT_EQ(lastLog().status.state, kPrintRowFinished);
        // One copy of 64 x 40 dots at 1440 dpi: 1.129 mm x 0.706 mm.
        EXPECT_NEAR(lastLog().area, 7.965e-7, 1e-10);
        // Every dot of the four planes counted, from the raster the file holds.
        ASSERT_TRUE(waitUntil([&] { return QString::fromLatin1(window->inkCountTask().cImageFileName) == name; }));
        EXPECT_EQ(window->inkCountResult().prnInfo.nHeight, 40u);
        for (int plane = 0; plane < 4; ++plane)
            EXPECT_DOUBLE_EQ(window->inkCountResult().volume[plane], 64.0 * 40.0) << plane;
        if (!road.stays) {
            EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }));
            continue;
        }
        const int row = window->taskTables().rowCount() - 1;
        ASSERT_EQ(window->taskTables().nameAt(row), name);
        TL_PRINT_TASK_EA listed;
        ASSERT_TRUE(window->printTaskManager()->getTask(&listed, window->taskTables().taskIdAt(row)));
        EXPECT_EQ(listed.stTask.stPrnInfo.nHeight, 40u);
        EXPECT_EQ(listed.stTask.ePass, 16);
        EXPECT_EQ(window->taskTables().cellText(row, TaskTableModel::Dpi), "1440 * 1440");
        EXPECT_EQ(window->taskTables().cellText(row, TaskTableModel::Size), "1.1 * 0.7");
    }
}

// A print hot folder's file goes after its print once the print's ink
// count has read it; one put under its name while the count ran (the next
// job of that name) is another job and stays. The counter's thread is held
// until the print's end has been dealt with, as a loaded machine may have it.
TEST_F(PrintControlAnswersTest, AHotFolderFileWrittenAgainWhileItsPrintIsCountedStays)
{
    const QString hot = printHotFolder("hotcount");
    ASSERT_NO_FATAL_FAILURE(buildRunning(true));
    ASSERT_NO_FATAL_FAILURE(connectPeers());
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_TRUE(watcher && watcher->isWatching());
    QDateTime clock = QDateTime::currentDateTime();
    watcher->setClock([&clock] { return clock; });
    const std::string next = tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 8));
    const struct
    {
        const char *what;
        bool writtenAgain;
    } rows[] = {
        {"left as it was printed", false},
        {"written again while the count ran", true},
    };
    int jobs = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray name = QStringLiteral("job%1.prn").arg(jobs++).toLatin1();
        const QString path = hot + "/" + QLatin1String(name);
        made << path;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 3))));
        for (int tick = 0; tick < 3; ++tick) {
            clock = clock.addSecs(1);
            watcher->onDirectoryChanged(hot);
            watcher->onFileCheckTimeout();
        }
        ASSERT_TRUE(settle([&] { return sent(name.constData()) == 1; }));
        const qint64 logBefore = logSize();
        InkCountHold count(window->inkCounter());
        printToEnd();
        ASSERT_TRUE(settle([&] { return logSize() > logBefore && !window->isPrintFlg(); }));
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(QFileInfo::exists(path)) << "removed before its count read it";
        if (row.writtenAgain) {
            ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), next));
        }
        count.release();
        if (row.writtenAgain) {
            EXPECT_TRUE(waitUntil([&] { return log().contains("written again since its print, kept: " + path); }));
            QThreadPool::globalInstance()->waitForDone();
            EXPECT_EQ(trelvo::test::readFile(path.toStdString()), next);
        } else {
            EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }));
        }
    }
}

// The task page shows the task made again from its file also when the board
// then refuses it: a save of the page keeps what the task became, not the
// pass and region of the file it was made from.
TEST_F(PrintControlAnswersTest, TheTaskPageShowsATaskMadeAgainFromItsFileWhenTheBoardRefusesIt)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeers(false, {}));
    const QString path = prn("again.prn");
    post(path);
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    auto *pass = window->findChild<QComboBox *>("comboBox_Pass");
    auto *regionWidth = window->findChild<QLineEdit *>("lineEdit_RioWidth");
    ASSERT_EQ(pass->currentText(), "4");
    ASSERT_EQ(regionWidth->text(), "16");
    ASSERT_TRUE(trelvo::test::writeFile(
        path.toStdString(), tasks_test::qmrxFile(64, 40, 4, 1, std::vector<uint8_t>(8 * 4 * 40, 0xFF), 1440, 1440)));

    ASSERT_EQ(tlsimFailNext("tlPrintSendTask", 16), 0);
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openBox() != nullptr; }));
    EXPECT_EQ(boxText(), "The board refused the print task (code 16).");
    closeBoxes();
    EXPECT_EQ(pass->currentText(), "16");
    EXPECT_EQ(regionWidth->text(), "64");
}
