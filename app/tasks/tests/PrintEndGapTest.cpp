// The moment between the board ending a print and the next print-state tick:
// a peer that waited for the idle board, or the operator, acts at once. Every
// road that decides on "printing" books the end first, as the tick would,
// and then acts as it answers. Also a print the board dropped midway.
#include "HistoryTaskManager.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstring>

namespace {

class PrintEndGapTest : public PrintRoadWindowFixture
{
protected:
    void TearDown() override
    {
        peer.reset();
        AppUiEnvConfig::instance()->config()->setWebSocketServerEnable(false);
        PrintRoadWindowFixture::TearDown();
    }

    // The running window with a WebSocket peer connected to its server, and
    // the named tasks in the list.
    void buildWithPeer(bool arrayMode, const QStringList &names)
    {
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setWebSocketServerEnable(true);
        ui->setWebSocketServerPort(0);
        buildRunning(arrayMode);
        WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(waitUntil([&] { return server->listeningPort() != 0; }));
        peer = std::make_unique<remote_test::WebSocketPeer>(server->listeningPort());
        ASSERT_TRUE(peer->connected());
        for (const QString &name : names)
            post(prn(name));
    }

    // The first row printing, then the board ends it while no state tick
    // runs: the window still shows it printing.
    void printFirstRowToTheGap()
    {
        driver::click(taskTable(), taskTable()->model()->index(0, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));
        timer("timer_stateCheck")->stop();
        printToEnd();
        unsigned status = 0;
        ASSERT_EQ(tlGetFunctionStatus(handle, &status), 0);
        ASSERT_EQ(status & TL_FS_PRINT_FAMILY, 0u) << "the board has ended the print";
        ASSERT_TRUE(state(0).startsWith("Printing:")) << "no tick has taken the end yet";
        historyBefore = window->historyTaskManager()->taskCount();
        logBefore = logSize();
    }
    // The state tick runs again.
    void tickOn() { timer("timer_stateCheck")->start(); }

    // The peer's command and the "data" of its answer.
    QJsonObject ask(const char *name, const QJsonObject &data = {})
    {
        peer->texts.clear();
        const QJsonObject message{{"command", QLatin1String(name)}, {"data", data}};
        peer->send(QJsonDocument(message).toJson(QJsonDocument::Compact));
        QJsonObject answer;
        waitUntil([&] {
            for (const QString &t : peer->texts) {
                const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                if (o.value("command").toString() == QLatin1String(name))
                    answer = o.value("data").toObject();
            }
            return !answer.isEmpty();
        });
        return answer;
    }
    // The print of row 0 booked as finished, once.
    void expectFirstBooked()
    {
        EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 1);
        EXPECT_STREQ(lastHistory().stTask.cImageFileName, "first.prn");
        EXPECT_EQ(lastHistory().nEndState, kPrintRowFinished);
        EXPECT_EQ(logSize() - logBefore, qint64(sizeof(PrintLogRecord)));
        EXPECT_EQ(lastLog().status.state, kPrintRowFinished);
    }

    std::unique_ptr<remote_test::WebSocketPeer> peer;
    int historyBefore = 0;
    qint64 logBefore = 0;
};

} // namespace

TEST_F(PrintEndGapTest, APeersClearAnswersWhatItDidInTheGapAndDuringAPrint)
{
    struct Case
    {
        const char *what;
        bool serialLine; // "task_clean" on the serial line, else "task_clear" on the WebSocket server
        bool arrayMode;
        bool cleared;    // the answer, and what was done
    };
    const Case cases[] = {
        // The end booked starts the next row: the list stays, and says so.
        {"WebSocket server, array run", false, true, false},
        {"serial line, array run", true, true, false},
        // No run: the list goes, and says so.
        {"WebSocket server, no array run", false, false, true},
        {"serial line, no array run", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(buildWithPeer(c.arrayMode, {"first.prn", "second.prn", "third.prn"}));
        ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
        tlsimClearCommands();
        const QJsonObject answer = c.serialLine ? serial("task_clean") : ask("task_clear");
        EXPECT_EQ(answer, QJsonObject({{"ret", c.cleared}}));
        // The end is taken before the answer: booked once, in every record.
        expectFirstBooked();
        if (c.cleared) {
            EXPECT_EQ(window->taskTables().rowCount(), 0);
            EXPECT_EQ(window->printTaskManager()->taskCount(), 0);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
            // Walk on: nothing prints, a second clear has nothing to refuse.
            tickOn();
            EXPECT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
            EXPECT_EQ(c.serialLine ? serial("task_clean") : ask("task_clear"), QJsonObject({{"ret", true}}));
        } else {
            // The run goes on: the second row prints, the list is whole.
            EXPECT_EQ(state(0), "Finished");
            EXPECT_EQ(window->taskTables().rowCount(), 3);
            EXPECT_EQ(sent("second.prn"), 1);
            // During that print the clear is refused and keeps every task.
            tickOn();
            ASSERT_TRUE(settle([&] { return state(1).startsWith("Printing:"); }));
            EXPECT_EQ(c.serialLine ? serial("task_clean") : ask("task_clear"), QJsonObject({{"ret", false}}));
            EXPECT_EQ(window->taskTables().rowCount(), 3);
            EXPECT_EQ(window->printTaskManager()->taskCount(), 3);
            ASSERT_TRUE(settle([&] { return state(2) == "Finished"; }));
            EXPECT_EQ(sent("third.prn"), 1);
            ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
            EXPECT_EQ(c.serialLine ? serial("task_clean") : ask("task_clear"), QJsonObject({{"ret", true}}));
            EXPECT_EQ(window->taskTables().rowCount(), 0);
        }
        closeBoxes();
        peer.reset();
        window.reset();
    }
}

TEST_F(PrintEndGapTest, DelTaskOnTheRowJustPrintedLetsTheArrayRunGoOn)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeer(true, {"first.prn", "second.prn", "third.prn"}));
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    tlsimClearCommands();
    driver::MenuChooser chooser("Del Task");
    driver::rightClick(taskTable(), taskTable()->model()->index(0, 0));
    ASSERT_TRUE(waitUntil([&] { return chooser.done(); }));
    EXPECT_EQ(openBox(), nullptr);
    // Booked first, then deleted: the run goes on with the next row.
    expectFirstBooked();
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_EQ(window->taskTables().nameAt(0), "second.prn");
    EXPECT_EQ(sent("second.prn"), 1);
    tickOn();
    ASSERT_TRUE(settle([&] { return state(1) == "Finished"; }));
    EXPECT_EQ(state(0), "Finished");
    EXPECT_EQ(sent("third.prn"), 1);
    EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 3);
}

TEST_F(PrintEndGapTest, APeersPrintStartInTheGapStartsItAndDuringAPrintIsRefusedWithoutABox)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeer(false, {"first.prn", "second.prn"}));
    const QString second = window->taskTables().taskIdAt(1);
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    tlsimClearCommands();
    EXPECT_EQ(ask("print_start", {{"uuid", second}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
    EXPECT_EQ(openBox(), nullptr);
    expectFirstBooked();
    EXPECT_EQ(state(0), "Finished");
    EXPECT_EQ(sent("second.prn"), 1);
    EXPECT_EQ(window->taskTables().taskIdAt(taskTable()->currentIndex().row()), second);

    // While it prints, the peer hears the board is busy; the operator sees nothing.
    tickOn();
    ASSERT_TRUE(settle([&] { return state(1).startsWith("Printing:"); }));
    const QString first = window->taskTables().taskIdAt(0);
    EXPECT_EQ(ask("print_start", {{"uuid", first}}), QJsonObject({{"ret", false}, {"message", "Device is busy!"}}));
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(window->taskTables().taskIdAt(taskTable()->currentIndex().row()), second);
    ASSERT_TRUE(settle([&] { return state(1) == "Finished"; }));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
}

TEST_F(PrintEndGapTest, TheOperatorsPrintInTheGapBooksTheEndAndSendsTheSelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeer(false, {"first.prn", "second.prn"}));
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    tlsimClearCommands();
    driver::click(taskTable(), taskTable()->model()->index(1, 0));
    // The action tick shows the idle board's buttons; the state tick still rests.
    ASSERT_TRUE(waitUntil([&] { return button("tbtn_print")->isEnabled(); }));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(openBox(), nullptr);
    expectFirstBooked();
    EXPECT_EQ(state(0), "Finished");
    EXPECT_EQ(sent("second.prn"), 1);
    tickOn();
    ASSERT_TRUE(settle([&] { return state(1) == "Finished"; }));
    EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 2);
}

TEST_F(PrintEndGapTest, APrintTheBoardDroppedIsRecordedAtTheProgressItReached)
{
    struct Case
    {
        const char *what;
        const char *fault;
        const char *row;
        int endState;
        double progress;
        int secondSent; // an array run goes on after a finish only
    };
    const Case cases[] = {
        {"power lost at half the rows", "power_loss", "Canceled", kPrintRowCanceled, 50.0, 0},
        {"finished a little short", "print_finish_short", "Finished", kPrintRowFinished, 100.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        buildRunning(true);
        post(prn("first.prn"));
        post(prn("second.prn"));
        historyBefore = window->historyTaskManager()->taskCount();
        logBefore = logSize();
        ASSERT_EQ(tlsimSetFault(c.fault, true), 0);
        tlsimClearCommands();
        driver::click(taskTable(), taskTable()->model()->index(0, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return state(0) == c.row; })) << state(0).toStdString();
        ASSERT_EQ(tlsimSetFault(c.fault, false), 0);
        ASSERT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 1);
        const TL_PRINT_TASK_EA history = lastHistory();
        EXPECT_EQ(history.nEndState, c.endState);
        EXPECT_NEAR(history.fEndProgress, c.progress, 0.5);
        ASSERT_EQ(logSize() - logBefore, qint64(sizeof(PrintLogRecord)));
        const PrintLogRecord log = lastLog();
        EXPECT_EQ(log.status.state, c.endState);
        EXPECT_NEAR(log.status.progress, c.progress, 0.5);
        ASSERT_TRUE(settle([&] { return c.secondSent ? state(1) == "Finished" : button("tbtn_print")->isEnabled(); }));
        EXPECT_EQ(sent("second.prn"), c.secondSent);
        // The dropped task stays for the resume the board offers.
        EXPECT_EQ(window->taskTables().rowCount(), 2);
        closeBoxes();
        window.reset();
    }
}
