// The task and history tables as the operator uses them, with the window's
// own timers running on the simulated board: a click on a row, the context
// menus with their rules and entries, and a double click in the history.
#include "BoxOperator.h"
#include "DeviceCommand.h"
#include "HistoryTaskManager.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "QStringPrinter.h"
#include "TLPrnFileInfo.h"
#include "WidgetDriver.h"
#include "XListWidget.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>

#include <functional>

namespace {

class TaskTablesWindowTest : public PrintRoadWindowFixture
{
protected:
    // A file of rows lines: 720 rows print 25.4 mm in the board's five seconds.
    QString tallPrn(const QString &name, uint32_t rows = 720)
    {
        const QString path = program + "/temp/" + name;
        EXPECT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, rows, 4, 2, tasks_test::noise(16 * rows, 5))));
        made << path;
        return path;
    }
    QModelIndex taskRow(int row) const { return taskTable()->model()->index(row, 0); }
    QModelIndex historyRow(int row) const { return historyTable()->model()->index(row, 0); }

    // The context menu of a table at an index (or on empty space), and the entry chosen.
    driver::MenuSeen menu(QTableView *table, const QModelIndex &at, const QString &entry = QString())
    {
        driver::MenuChooser chooser(entry);
        if (at.isValid())
            driver::rightClick(table, at);
        else
            driver::rightClick(table->viewport(), QPoint(5, table->viewport()->height() - 5));
        waitUntil([&] { return chooser.done(); }, 500);
        return chooser.seen();
    }
    QStringList statistics() const
    {
        return {label("label_printCapacity_data"), label("label_printeLength_data"), label("label_printTimer_data")};
    }
    static QStringList noStatistics() { return {"0.000 m2/h", "0.000 m", "00:00:00"}; }

    // A print hot folder watched by a new window, on the test's clock.
    bool watchPrintHotFolder(const QString &name)
    {
        hot = printHotFolder(name);
        if (!handle)
            handle = openReady();
        hotClock = QDateTime::currentDateTime();
        hotWatcher = watchHotFolders(hotClock);
        return hotWatcher != nullptr;
    }
    // Seconds of the watcher: a look at the folder and a tick each.
    void hotTicks(int n)
    {
        for (int t = 0; t < n; ++t) {
            hotClock = hotClock.addSecs(1);
            hotWatcher->onDirectoryChanged(hot);
            hotWatcher->onFileCheckTimeout();
        }
    }
    void dropHotFile(const QString &name)
    {
        const QString path = hot + "/" + name;
        made << path;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 8))));
    }

    QString hot;
    QDateTime hotClock;
    AutoPrintMamager *hotWatcher = nullptr;
};

} // namespace

TEST_F(TaskTablesWindowTest, ARowClickShowsItsTaskAndTheStatisticsOfItsPrint)
{
    buildRunning(false);
    post(tallPrn("printed.prn"));
    post(prn("waiting.prn"));

    driver::click(taskTable(), taskRow(1));
    EXPECT_EQ(label("label_42"), "waiting.prn");
    EXPECT_EQ(label("label_44"), "720 X 720");
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_nPage")->text(), "1");
    EXPECT_EQ(statistics(), noStatistics());

    driver::click(taskTable(), taskRow(0));
    EXPECT_EQ(label("label_42"), "printed.prn");
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));
    // The running print's panel as the state tick writes it while its task
    // is the one shown: the capacity with two decimals (a click on the row
    // shows its statistics with three).
    const QRegularExpression twoDecimals("^\\d+\\.\\d\\d m2/h$");
    ASSERT_TRUE(settle([&] { return twoDecimals.match(label("label_printCapacity_data")).hasMatch(); }))
        << label("label_printCapacity_data").toStdString();
    // The running print: its time so far, on the window's clock (the board's).
    tlsimAdvanceTime(2500);
    driver::click(taskTable(), taskRow(0));
    EXPECT_TRUE(QRegularExpression("^00:00:0[2-3]$").match(label("label_printTimer_data")).hasMatch())
        << label("label_printTimer_data").toStdString();
    // Another task shown, the panel stays that task's.
    driver::click(taskTable(), taskRow(1));
    int ticks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(timer("timer_stateCheck"), &QTimer::timeout, window.get(), [&] { ++ticks; });
    ASSERT_TRUE(settle([&] { return ticks >= 3; }));
    QObject::disconnect(counting);
    EXPECT_EQ(statistics(), noStatistics());
    driver::click(taskTable(), taskRow(0));

    // Ended, the row keeps what its print reached: 25.4 mm in about five
    // seconds of the board's 16 pixels at 720 dpi, 0.0103 m2/h shown x 1.05.
    ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    driver::click(taskTable(), taskRow(1));
    EXPECT_EQ(statistics(), noStatistics());
    driver::click(taskTable(), taskRow(0));
    const QStringList ended = statistics();
    EXPECT_EQ(ended.at(0), "0.011 m2/h");
    EXPECT_EQ(ended.at(1), "0.025 m");
    EXPECT_TRUE(QRegularExpression("^00:00:0[5-6]$").match(ended.at(2)).hasMatch()) << ended.at(2).toStdString();

    // A file added afterwards never printed: it shows no statistics, not
    // those of the row clicked before it. Double clicked on "Task browse"...
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    prn("later.prn");
    list->loadFolder(program + "/temp", 0);
    ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && !list->findItems("later.prn", Qt::MatchExactly).isEmpty(); }));
    driver::doubleClick(list, list->model()->index(list->row(list->findItems("later.prn", Qt::MatchExactly).first()), 0));
    ASSERT_EQ(window->taskTables().rowCount(), 3);
    EXPECT_EQ(label("label_42"), "later.prn");
    EXPECT_EQ(statistics(), noStatistics());
    // ... or put back from the history: a new task of the printed file.
    driver::click(taskTable(), taskRow(0));
    ASSERT_EQ(statistics(), ended);
    window->findChild<QPushButton *>("btn_historyTaskTable")->click();
    menu(historyTable(), historyRow(0), "Add To Task");
    ASSERT_EQ(window->taskTables().rowCount(), 4);
    EXPECT_EQ(label("label_42"), "printed.prn");
    EXPECT_EQ(statistics(), noStatistics());
}

TEST_F(TaskTablesWindowTest, TheTaskMenuFollowsThePrintAndItsEntriesAct)
{
    buildRunning(false);
    EXPECT_FALSE(menu(taskTable(), QModelIndex()).opened) << "an empty table has no menu";
    post(tallPrn("first.prn"));
    post(prn("second.prn"));
    tlsimClearCommands();

    // Idle: the print entries that need a print are off.
    const driver::MenuSeen idle = menu(taskTable(), taskRow(0), "Print Start");
    EXPECT_EQ(idle.texts, (QStringList{"Print Start", "Print Pause", "Print Stop", "Del Task", "Clear All Task",
                                       "File Info"}));
    EXPECT_EQ(idle.enabled, (QStringList{"Print Start", "Del Task", "Clear All Task", "File Info"}));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=first.prn"), 1);
    ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));

    // Printing: pause, and the entry then offers to continue.
    const driver::MenuSeen printing = menu(taskTable(), taskRow(0), "Print Pause");
    EXPECT_EQ(printing.enabled, (QStringList{"Print Pause", "Print Stop", "Del Task", "File Info"}));
    ASSERT_TRUE(settle([&] { return DeviceCommand::functionStatus(handle) & TL_FS_PAUSED; }));
    const driver::MenuSeen paused = menu(taskTable(), taskRow(0), "Print Continue");
    EXPECT_TRUE(paused.isEnabled("Print Continue"));
    EXPECT_FALSE(paused.texts.contains("Print Pause"));
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintContinue") == 1; }));
    EXPECT_EQ(tlsimCountCommands("tlPrintPause"), 1);

    // The printing task is not deleted; another row is.
    Operator warned([](TLDialog *box) { click(box, "btn_ok"); });
    warned.arm();
    menu(taskTable(), taskRow(0), "Del Task");
    ASSERT_TRUE(waitUntil([&] { return !warned.messageSeen.isEmpty(); }));
    EXPECT_EQ(warned.messageSeen, "The current task is printing, please wait.");
    EXPECT_EQ(window->taskTables().rowCount(), 2);
    menu(taskTable(), taskRow(1), "Del Task");
    EXPECT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_EQ(window->printingRow(), 0);

    // File Info opens the ink statistics of the row's task.
    menu(taskTable(), taskRow(0), "File Info");
    TLPrnFileInfo *info = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TLPrnFileInfo *>(w))
            info = d;
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    info->close();

    // Stop asks; the print ends canceled, and the list can be cleared.
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    menu(taskTable(), taskRow(0), "Print Stop");
    ASSERT_TRUE(settle([&] { return state(0) == "Canceled"; }));
    EXPECT_EQ(yes.messageSeen, "Are you sure to cancel?");
    menu(taskTable(), taskRow(0), "Clear All Task");
    EXPECT_EQ(window->taskTables().rowCount(), 0);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 0);
}

TEST_F(TaskTablesWindowTest, TheHistoryMenuAndDoubleClickPutTasksBack)
{
    buildRunning(false);
    post(prn("again.prn"));
    driver::click(taskTable(), taskRow(0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    ASSERT_EQ(window->taskTables().historyCount(), 1);
    const QString printedId = window->taskTables().taskIdAt(0);

    // Rows but none current: only "Clear All Task".
    const driver::MenuSeen noRow = menu(historyTable(), QModelIndex());
    EXPECT_TRUE(noRow.opened);
    EXPECT_EQ(noRow.enabled, QStringList{"Clear All Task"});

    // Add To Task: a new task of the same file, the task table shown.
    auto *pages = window->findChild<QStackedWidget *>("stackedWidget_task");
    window->findChild<QPushButton *>("btn_historyTaskTable")->click();
    const driver::MenuSeen idle = menu(historyTable(), historyRow(0), "Add To Task");
    EXPECT_EQ(idle.enabled, (QStringList{"Add To Task", "Print Start", "Del Task", "Clear All Task"}));
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_EQ(window->taskTables().nameAt(1), "again.prn");
    EXPECT_NE(window->taskTables().taskIdAt(1), printedId);
    EXPECT_EQ(pages->currentWidget()->objectName(), "page_printTask");

    // A double click does the same.
    driver::doubleClick(historyTable(), historyRow(0));
    ASSERT_EQ(window->taskTables().rowCount(), 3);

    // Print Start adds and prints it; while it prints the entry is off.
    tlsimClearCommands();
    menu(historyTable(), historyRow(0), "Print Start");
    ASSERT_EQ(window->taskTables().rowCount(), 4);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=again.prn"), 1);
    EXPECT_EQ(window->printingRow(), 3);
    EXPECT_FALSE(menu(historyTable(), historyRow(0)).isEnabled("Print Start"));
    ASSERT_TRUE(settle([&] { return state(3) == "Finished"; }));
    ASSERT_EQ(window->taskTables().historyCount(), 2);

    // Del Task removes one entry, Clear All the rest; then there is no menu.
    menu(historyTable(), historyRow(0), "Del Task");
    EXPECT_EQ(window->taskTables().historyCount(), 1);
    EXPECT_EQ(window->historyTaskManager()->taskCount(), 1);
    menu(historyTable(), historyRow(0), "Clear All Task");
    EXPECT_EQ(window->taskTables().historyCount(), 0);
    EXPECT_EQ(window->historyTaskManager()->taskCount(), 0);
    EXPECT_FALSE(menu(historyTable(), QModelIndex()).opened);
}

// A file put back from the history is judged as every added file is: one
// that changed since it printed (cut short, bytes after its raster, its
// planes 0, emptied or cut inside its header) is named and not put back, by
// "Add To Task", "Print Start" and a double click alike, and nothing reaches
// the board. Written again whole (a RIP over it), it is put back as it is
// now: its size, resolution and the pass a fresh add of it gives.
TEST_F(TaskTablesWindowTest, AHistoryTaskWhoseFileChangedIsPutBackAsTheFileIsNowOrNamedAndRefused)
{
    buildRunning(false);
    const QString path = prn("printed.prn");
    post(path);
    driver::click(taskTable(), taskRow(0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    ASSERT_EQ(window->taskTables().historyCount(), 1);
    ASSERT_EQ(lastHistory().stTask.ePass, 4) << "720 dpi at the default heads";
    window->findChild<QPushButton *>("btn_historyTaskTable")->click();

    const std::string whole = trelvo::test::readFile(path.toStdString());
    std::string noPlanes = whole;
    noPlanes[24] = 0; // the own header's planes
    const struct
    {
        const char *what;
        std::string bytes;
        const char *told;
    } changes[] = {
        {"cut short", whole.substr(0, whole.size() - 16), " is shorter than its header says and was not added."},
        {"padded", whole + std::string(16, '\0'), " is longer than its header says and was not added."},
        {"planes 0", noPlanes, " states a raster layout the printer cannot print and was not added."},
        {"emptied", std::string(), " has no whole header and was not added."},
        {"cut inside its header at 2 bytes", whole.substr(0, 2), " has no whole header and was not added."},
        {"cut inside its header at 30 bytes", whole.substr(0, 30), " has no whole header and was not added."},
    };
    // The menu runs until it closes; one that a late activation of the
    // window (after the last box) closed before it was seen is opened again.
    const auto choose = [&](const char *entry) {
        driver::MenuChooser chooser(entry);
        for (int tries = 0; tries < 3 && !chooser.done(); ++tries) {
            driver::rightClick(historyTable(), historyRow(0));
            waitUntil([&] { return chooser.done(); }, 500);
        }
        ASSERT_TRUE(chooser.done());
    };
    const struct
    {
        const char *name;
        std::function<void()> putBack;
        bool prints;
    } roads[] = {
        {"Add To Task", [&] { choose("Add To Task"); }, false},
        {"Print Start", [&] { choose("Print Start"); }, true},
        {"a double click", [&] { driver::doubleClick(historyTable(), historyRow(0)); }, false},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), change.bytes));
        for (const auto &road : roads) {
            SCOPED_TRACE(road.name);
            tlsimClearCommands();
            road.putBack();
            EXPECT_EQ(takeBoxTexts(), QStringList{"The print file " + QDir::toNativeSeparators(path) + change.told});
            EXPECT_EQ(window->taskTables().rowCount(), 1);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
        }
    }

    // A RIP over it: 64 x 40 dots at 1440 dpi.
    const uint32_t lineBytes = 64 * 2 / 8;
    ASSERT_TRUE(trelvo::test::writeFile(
        path.toStdString(),
        tasks_test::qmrxFile(64, 40, 4, 2, tasks_test::noise(lineBytes * 4 * 40, 11), 1440, 1440)));
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        tlsimClearCommands();
        const int rows = window->taskTables().rowCount();
        road.putBack();
        EXPECT_EQ(takeBoxTexts(), QStringList());
        ASSERT_EQ(window->taskTables().rowCount(), rows + 1);
        TL_PRINT_TASK_EA put;
        ASSERT_TRUE(window->printTaskManager()->getTask(&put, window->taskTables().taskIdAt(rows)));
        const TL_PRN_IMAGE_INFO &info = put.stTask.stPrnInfo;
        EXPECT_EQ(info.nWidth, 64u);
        EXPECT_EQ(info.nHeight, 40u);
        EXPECT_EQ(info.nXDPI, 1440u);
        EXPECT_EQ(info.nYDPI, 1440u);
        EXPECT_EQ(info.nBytesPerLine, lineBytes);
        // As a fresh add of the file gives at the default heads.
        EXPECT_EQ(put.stTask.ePass, 16);
        EXPECT_EQ(put.stTask.Roi.w, 64u);
        EXPECT_EQ(put.stTask.Roi.h, 40u);
        EXPECT_EQ(window->taskTables().cellText(rows, TaskTableModel::Dpi), "1440 * 1440");
        EXPECT_EQ(window->taskTables().cellText(rows, TaskTableModel::Size), "1.1 * 0.7");
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=printed.prn"), road.prints ? 1 : 0);
        if (road.prints) {
            TL_PRINT_TASK board;
            ASSERT_EQ(tlsimGetLastTask(nullptr, &board), 0);
            EXPECT_EQ(board.stPrnInfo.nWidth, 64u);
            EXPECT_EQ(board.stPrnInfo.nHeight, 40u);
            EXPECT_EQ(board.stPrnInfo.nXDPI, 1440u);
            EXPECT_EQ(board.ePass, 16);
            ASSERT_TRUE(settle([&] { return state(rows) == "Finished"; }));
        }
    }
}

// The task shown is the one printing: when its print finishes, the panel
// turns from the last tick's figures to what the print reached, as a click
// on its row shows it; a cancel clears the panel.
TEST_F(TaskTablesWindowTest, WhenTheShownTasksPrintEndsThePanelShowsWhatItReached)
{
    const struct
    {
        const char *what;
        bool stop;
        const char *state;
    } rows[] = {
        {"finished", false, "Finished"},
        {"canceled", true, "Canceled"},
    };
    buildRunning(false);
    post(prn("other.prn"));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        post(tallPrn(QString::fromLatin1(r.what) + ".prn"));
        const int row = window->taskTables().rowCount() - 1;
        driver::click(taskTable(), taskRow(row));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        // The tick's figures: the capacity with two decimals.
        const QRegularExpression running("^\\d+\\.\\d\\d m2/h$");
        ASSERT_TRUE(settle([&] { return running.match(label("label_printCapacity_data")).hasMatch(); }))
            << label("label_printCapacity_data").toStdString();
        Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
        if (r.stop) {
            tlsimAdvanceTime(2500);
            yes.arm();
            QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
        }
        ASSERT_TRUE(settle([&] { return state(row) == r.state; }));
        const QStringList atEnd = statistics();
        driver::click(taskTable(), taskRow(0));
        driver::click(taskTable(), taskRow(row));
        if (r.stop) {
            EXPECT_EQ(atEnd, noStatistics());
        } else {
            EXPECT_NE(atEnd, noStatistics());
            EXPECT_EQ(atEnd, statistics());
        }
    }
}

TEST_F(TaskTablesWindowTest, APrintHotFolderFileMetByAFullListIsTakenOnceATaskHasLeft)
{
    ASSERT_TRUE(watchPrintHotFolder("hotfull"));
    const auto ticks = [this](int n) { hotTicks(n); };
    // A list of room for one, taken by the operator's task.
    window->printTaskManager()->setMaxTaskCount(1);
    post(prn("operator.prn"));
    tlsimClearCommands();

    dropHotFile("dropped.prn");
    ticks(3);
    // Refused, and said once.
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "The task list is full, please delete a task first.");
    closeBoxes();
    ticks(6);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(window->taskTables().rowCount(), 1);

    // The operator deletes a task: the file is taken and prints.
    menu(taskTable(), taskRow(0), "Del Task");
    ASSERT_EQ(window->taskTables().rowCount(), 0);
    ticks(3);
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(window->taskTables().nameAt(0), "dropped.prn");
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=dropped.prn"), 1);
    EXPECT_EQ(openBox(), nullptr);
    // Taken once.
    printToEnd();
    ticks(4);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=dropped.prn"), 1);
    EXPECT_LE(window->taskTables().rowCount(), 1);
}

// A print hot folder file waits for room in a full list, offered again at
// every tick, while the operator types a margin into the parameter bar on
// the print settings page: "1" on the way to "12.5", or "-" on the way to
// "-5". The offers leave the page, the field and the board's record alone
// and show nothing; the operator finishes the margin and it is stored. Once
// a task has left the list, the file is made a task: then the task page.
TEST_F(TaskTablesWindowTest, AHotFolderFileWaitingForRoomLeavesTheOperatorTyping)
{
    const struct
    {
        const char *what;
        const char *typed, *finished;
        double stored;
    } cases[] = {
        {"on the way to 12.5", "1", "2.5", 12.5},
        {"on the way to -5", "-", "5", -5},
    };
    int caseNo = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(watchPrintHotFolder(QStringLiteral("hottyping%1").arg(caseNo++)));
        const auto ticks = [this](int n) { hotTicks(n); };
        window->printTaskManager()->setMaxTaskCount(1);
        post(prn("operator.prn"));
        dropHotFile("dropped.prn");
        ticks(3);
        ASSERT_NE(openBox(), nullptr);
        closeBoxes();

        // The operator on the print settings page, a margin half typed.
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(window->findChild<QToolButton *>("btn_printSet"), Qt::LeftButton);
        auto *pages = window->findChild<QStackedWidget *>("stackedWidget_content");
        QWidget *printSettings = window->findChild<QWidget *>("page_printeSet");
        ASSERT_EQ(pages->currentWidget(), printSettings);
        const double margin = readConfig().stCommonConfig.stMarginConfig.fX1Margin;
        auto *bar = window->findChild<QLineEdit *>("lineEdit");
        driver::type(bar, c.typed);
        ASSERT_TRUE(bar->hasFocus());
        tlsimClearCommands();
        ticks(10);
        EXPECT_EQ(pages->currentWidget(), printSettings);
        EXPECT_EQ(openBox(), nullptr);
        EXPECT_EQ(bar->text(), c.typed);
        EXPECT_TRUE(bar->hasFocus());
        EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
        EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, margin);
        EXPECT_EQ(window->taskTables().rowCount(), 1);

        // Finished by the operator: stored.
        QTest::keyClicks(bar, c.finished);
        QTest::keyClick(bar, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, c.stored);
        EXPECT_EQ(openBox(), nullptr);

        // Room: the file becomes a task, shown on the task page, and prints.
        menu(taskTable(), taskRow(0), "Del Task");
        ticks(3);
        ASSERT_EQ(window->taskTables().rowCount(), 1);
        EXPECT_EQ(window->taskTables().nameAt(0), "dropped.prn");
        EXPECT_EQ(pages->currentWidget(), window->findChild<QWidget *>("page_taskSet"));
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=dropped.prn"), 1);
        EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, c.stored);
        closeBoxes();
        window.reset();
        printToEnd();
    }
}

// Print hot folder files met by a full list: three arriving one after the
// other (c, a, b) and four found together (h0 to h3). The operator is told
// once, also of a file dropped on the window meanwhile; as tasks leave the
// list, the files are taken in the order they came.
TEST_F(TaskTablesWindowTest, HotFolderFilesWaitingForRoomAreTakenInTheOrderTheyCameAndToldOnce)
{
    ASSERT_TRUE(watchPrintHotFolder("hotorder"));
    const auto ticks = [this](int n) { hotTicks(n); };
    const auto drop = [this](const QString &name) { dropHotFile(name + ".prn"); };
    // A list of four, full with the operator's tasks.
    window->printTaskManager()->setMaxTaskCount(4);
    for (const char *name : {"o1.prn", "o2.prn", "o3.prn", "o4.prn"})
        post(prn(name));
    for (const char *name : {"c", "a", "b"}) {
        drop(name);
        ticks(1);
    }
    for (const char *name : {"h0", "h1", "h2", "h3"})
        drop(name);
    ticks(4);
    TLEvent::post(tlevent::AddFile{prn("dropped.prn")});
    QCoreApplication::sendPostedEvents();
    ticks(3);
    EXPECT_EQ(TLDialog::openBoxes().size(), 1);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "The task list is full, please delete a task first.");
    closeBoxes();
    ASSERT_EQ(window->taskTables().rowCount(), 4);

    // The operator's tasks leave one by one, then two of the files taken:
    // each time the file that came first is taken. The first one prints.
    const auto names = [this] {
        QStringList shown;
        for (int r = 0; r < window->taskTables().rowCount(); ++r)
            shown << window->taskTables().nameAt(r);
        return shown;
    };
    tlsimClearCommands();
    for (int i = 0; i < 4; ++i) {
        menu(taskTable(), taskRow(0), "Del Task");
        ticks(3);
    }
    EXPECT_EQ(names(), QStringList({"c.prn", "a.prn", "b.prn", "h0.prn"}));
    for (int i = 0; i < 2; ++i) {
        menu(taskTable(), taskRow(1), "Del Task");
        ticks(3);
    }
    EXPECT_EQ(names(), QStringList({"c.prn", "h0.prn", "h1.prn", "h2.prn"}));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=c.prn"), 1);
    EXPECT_EQ(openBox(), nullptr);
}

// "Del Task" on the task the page shows: the page then shows the task of the
// row now current, never the one deleted, and Print sends what it shows.
// With the last task deleted, or the list cleared, the page names none, and
// Print says the list is empty.
TEST_F(TaskTablesWindowTest, DelTaskOfTheShownTaskLeavesThePageOnAListedTask)
{
    buildRunning(false);
    post(prn("a.prn"));
    post(prn("b.prn"));
    post(prn("c.prn"));
    driver::click(taskTable(), taskRow(1));
    ASSERT_EQ(label("label_42").remove('\n'), "b.prn");

    menu(taskTable(), taskRow(1), "Del Task");
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    const QString current = window->taskTables().nameAt(taskTable()->currentIndex().row());
    EXPECT_EQ(label("label_42").remove('\n'), current);
    tlsimClearCommands();
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
    EXPECT_EQ(sent(current.toUtf8().constData()), 1);
    printToEnd();
    ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));

    // The other task deleted, then the one shown; or a task added and the
    // list cleared: the page names none, and Print says the list is empty.
    const int shown = window->taskTables().nameAt(0) == current ? 0 : 1;
    menu(taskTable(), taskRow(1 - shown), "Del Task");
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(label("label_42").remove('\n'), current);
    const struct
    {
        const char *entry;
        std::function<void()> before;
    } lasts[] = {
        {"Del Task", {}},
        {"Clear All Task", [this] { post(prn("d.prn")); }},
    };
    for (const auto &last : lasts) {
        SCOPED_TRACE(last.entry);
        if (last.before)
            last.before();
        ASSERT_FALSE(label("label_42").isEmpty());
        menu(taskTable(), taskRow(0), last.entry);
        ASSERT_EQ(window->taskTables().rowCount(), 0);
        for (const char *name : {"label_42", "label_44", "label_46", "label_48", "label_50", "label_52", "label_54"})
            EXPECT_EQ(label(name), QString()) << name;
        tlsimClearCommands();
        // The last Print's box leaves the button off until the next action tick.
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        EXPECT_EQ(takeBoxTexts(), QStringList{"Task list is empty, please add task."});
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
    }
}

// While one task prints, the task menu offers Print Pause and Print Stop on
// its row only: on another row, where they would do nothing, they are off.
TEST_F(TaskTablesWindowTest, PrintPauseAndStopAreOfferedOnThePrintingRowOnly)
{
    buildRunning(false);
    post(tallPrn("first.prn"));
    post(prn("second.prn"));
    driver::click(taskTable(), taskRow(0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));
    EXPECT_EQ(menu(taskTable(), taskRow(1)).enabled, (QStringList{"Del Task", "File Info"}));
    EXPECT_EQ(menu(taskTable(), taskRow(0)).enabled, (QStringList{"Print Pause", "Print Stop", "Del Task", "File Info"}));
}
