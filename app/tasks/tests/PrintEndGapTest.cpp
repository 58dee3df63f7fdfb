// The moment between the board ending a print and the next print-state tick:
// a peer that waited for the idle board, or the operator, acts at once. Every
// road that decides on "printing" books the end first, as the tick would,
// and then acts as it answers. Also a print the board dropped midway.
#include "BoxOperator.h"
#include "HistoryTaskManager.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"

#include <QApplication>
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

    // The task menu opened on a row; it stays open (popup) while the test goes on.
    QMenu *openTaskMenu(int row)
    {
        driver::rightClick(taskTable(), taskTable()->model()->index(row, 0));
        QMenu *menu = nullptr;
        waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; });
        return menu;
    }
    static void choose(QMenu *menu, const char *entry)
    {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String(entry)) {
                ASSERT_TRUE(action->isEnabled()) << entry;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return;
            }
        FAIL() << "no entry " << entry;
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

// With "delete after print" on, the operator presses Print for the task the
// page shows just after its print ended, before a tick booked the end:
// booking it removes the task. The operator is told that nothing was
// printed, and the page shows the task that is left, which the next Print
// sends.
TEST_F(PrintEndGapTest, TheOperatorsPrintOfATaskItsEndRemovedSaysNothingWasPrinted)
{
    buildRunning(false, [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.bTaskListDeleteAfterPrint = 1; });
    post(prn("first.prn"));
    post(prn("second.prn"));
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    ASSERT_EQ(label("label_42").remove('\n'), "first.prn");
    tlsimClearCommands();
    ASSERT_TRUE(waitUntil([&] { return button("tbtn_print")->isEnabled(); }));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(takeBoxTexts(), QStringList{"The task is no longer in the task list, nothing was printed."});
    expectFirstBooked();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(label("label_42").remove('\n'), "second.prn");

    tickOn();
    ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(sent("second.prn"), 1);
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

// The task menu's entries act on the row it was opened on, whatever a print's
// end made current while it was open. Print Start on the row just printed,
// which booking its end removed (the next row slid under the pointer),
// starts nothing; Print Stop on a print that ended while the menu was open,
// an array run having sent the next row meanwhile, stops nothing.
TEST_F(PrintEndGapTest, TheTaskMenusEntriesActOnTheRowItWasOpenedOn)
{
    // Print Start: the print ended, its end not yet booked, deleted after printing.
    buildRunning(false, [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.bTaskListDeleteAfterPrint = 1; });
    post(prn("first.prn"));
    post(prn("second.prn"));
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    tlsimClearCommands();
    QMenu *menu = openTaskMenu(0);
    ASSERT_NE(menu, nullptr);
    // Opening the menu booked the end: the printed row is gone.
    expectFirstBooked();
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    ASSERT_NO_FATAL_FAILURE(choose(menu, "Print Start"));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
    EXPECT_EQ(openBox(), nullptr);
    // Walk on: the operator's Print sends the task that is left.
    tickOn();
    ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(sent("second.prn"), 1);
    closeBoxes();
    window.reset();

    // Print Stop: the menu opened on the printing row of an array run.
    buildRunning(true, [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.bTaskListDeleteAfterPrint = 0; });
    post(prn("first.prn"));
    post(prn("second.prn"));
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));
    menu = openTaskMenu(0);
    ASSERT_NE(menu, nullptr);
    tlsimClearCommands();
    printToEnd();
    ASSERT_TRUE(settle([&] { return state(1).startsWith("Printing:"); }));
    ASSERT_EQ(sent("second.prn"), 1);
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    // Any question would be answered yes.
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    ASSERT_NO_FATAL_FAILURE(choose(menu, "Print Stop"));
    ASSERT_TRUE(settle([&] { return state(1) == "Finished"; })) << state(1).toStdString();
    EXPECT_EQ(yes.messageSeen, QString());
    EXPECT_EQ(state(0), "Finished");
}

// With "delete after print" on, a print hot folder file arrives after the
// board ended a print and before a tick booked it: booking the end removes
// the printed row above the file's, and the file's own task prints, not the
// one waiting above it.
TEST_F(PrintEndGapTest, AHotFolderFileArrivingInTheGapPrintsItsOwnTask)
{
    const QString hot = printHotFolder("hotgap");
    buildRunning(false, [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.bTaskListDeleteAfterPrint = 1; });
    window->onConnectSuccessed();
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(watcher->isWatching());
    QDateTime clock = QDateTime::currentDateTime();
    watcher->setClock([&clock] { return clock; });
    post(prn("first.prn"));
    post(prn("waiting.prn"));
    ASSERT_NO_FATAL_FAILURE(printFirstRowToTheGap());
    tlsimClearCommands();

    const QString dropped = hot + "/dropped.prn";
    made << dropped;
    ASSERT_TRUE(trelvo::test::writeFile(dropped.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 8))));
    for (int t = 0; t < 3 && sent("dropped.prn") == 0; ++t) {
        clock = clock.addSecs(1);
        watcher->onDirectoryChanged(hot);
        watcher->onFileCheckTimeout();
    }
    expectFirstBooked();
    EXPECT_EQ(sent("dropped.prn"), 1);
    EXPECT_EQ(sent("waiting.prn"), 0);
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_EQ(window->taskTables().nameAt(0), "waiting.prn");
    EXPECT_EQ(state(0), "Standby");
    EXPECT_EQ(window->taskTables().nameAt(1), "dropped.prn");
    // Walk on: it prints to its end and leaves; the waiting task stays.
    tickOn();
    ASSERT_TRUE(settle([&] { return window->taskTables().rowCount() == 1 && !window->isPrintFlg(); }));
    EXPECT_EQ(window->taskTables().nameAt(0), "waiting.prn");
    EXPECT_EQ(window->historyTaskManager()->taskCount(), historyBefore + 2);
}

// The operator has "1" typed in the bar's X margin (for "12.5") and has not
// finished it. A peer's print_start prints with the margin stored, leaves
// the field to the operator, and answers what became of the start.
TEST_F(PrintEndGapTest, APeersPrintStartLeavesTheBarToTheOperatorAndSaysWhyItDidNotStart)
{
    ASSERT_NO_FATAL_FAILURE(buildWithPeer(false, {"first.prn"}));
    const QString id = window->taskTables().taskIdAt(0);
    TL_PRINTER_CONFIG stored = readConfig();
    const double margin = stored.stCommonConfig.stMarginConfig.fX1Margin;
    window->show();
    QApplication::setActiveWindow(window.get());
    auto *bar = window->findChild<QLineEdit *>("lineEdit");
    driver::type(bar, "1");
    ASSERT_TRUE(bar->hasFocus());

    const struct
    {
        const char *what;
        const char *fault; // switched on for the start
        const char *uuid;
        QJsonObject answer;
        bool started;
    } cases[] = {
        {"the board refuses the task", "refuse_commands", nullptr,
         {{"ret", false}, {"message", "The board refused the print task (code 16)."}}, false},
        {"a task not listed", nullptr, "20240101120000123", {{"ret", false}, {"message", "Task not found!"}}, false},
        {"started", nullptr, nullptr, {{"ret", true}, {"message", "Print start."}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        tlsimClearCommands();
        if (c.fault) {
            ASSERT_EQ(tlsimSetFault(c.fault, true), 0);
        }
        const QJsonObject answer = ask("print_start", {{"uuid", c.uuid ? QString(c.uuid) : id}});
        if (c.fault) {
            ASSERT_EQ(tlsimSetFault(c.fault, false), 0);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(window->isPrintFlg(), c.started);
        // Nothing stored: the board, the window and the field as they were.
        EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
        EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, margin);
        EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, margin);
        EXPECT_EQ(bar->text(), "1");
        closeBoxes();
    }
    // The print took the bar away and gives it back at its end; the
    // operator finishes the margin, and it is stored.
    ASSERT_TRUE(settle([&] { return state(0) == "Finished" && bar->isEnabled(); }));
    EXPECT_EQ(bar->text(), "1");
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, margin);
    QApplication::setActiveWindow(window.get());
    QTest::mouseClick(bar, Qt::LeftButton);
    bar->end(false);
    QTest::keyClicks(bar, "2.5");
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, 12.5);
}
