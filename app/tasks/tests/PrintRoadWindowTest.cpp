// The main window's print road, offscreen on the simulated board: files
// become tasks, Print sends the selected one once, the end of a print is
// logged and the next task starts.
#include "AdvancedTaskSetWidget.h"
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "BoxOperator.h"
#include "CodeImageStore.h"
#include "HistoryTaskManager.h"
#include "LastPrintFile.h"
#include "PrintLogFile.h"
#include "PrintTaskManager.h"
#include "PrnTestFiles.h"
#include "QRCodeWid.h"
#include "QtGbk.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TLPrnFileInfo.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "TaskTableModel.h"
#include "PrintRoadWindowFixture.h"
#include "TrelvoPrinterClassic.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QContextMenuEvent>
#include <QRegularExpression>
#include <QMenu>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <map>

namespace {

using PrintRoadWindowTest = PrintRoadWindowFixture;

} // namespace

TEST_F(PrintRoadWindowTest, PrintSendsTheSelectedTaskOnceAndShowsUploading)
{
    build(false);
    window->onPreviewItemDoubleClicked(prn("one.prn"));
    window->onPreviewItemDoubleClicked(prn("two.prn"));
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 2);
    EXPECT_EQ(state(1), "Standby");

    tlsimClearCommands();
    window->onBtnPrintStartClicked();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=two.prn"), 1);
    EXPECT_EQ(state(1), "Uploading");
    EXPECT_TRUE(window->isPrintFlg());

    // A second start while the first is followed sends nothing and says why.
    window->onBtnPrintStartClicked();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "The current task is printing, please wait.");
    // The refusal re-arms the buttons at the next action tick.
    EXPECT_EQ(window->lastFunctionStatus(), 0x10000000u);
}

TEST_F(PrintRoadWindowTest, AFinishedPrintIsLoggedAndTheNextRowStarts)
{
    build(true);
    window->onPreviewItemDoubleClicked(prn("first.prn"));
    window->onPreviewItemDoubleClicked(prn("second.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    // Shown on the task page, as a click on its row shows it: the task a start prints.
    table->setCurrentIndex(table->model()->index(0, 0));
    window->onTaskTableItemClicked(table->currentIndex());
    const qint64 before = logSize();
    tlsimClearCommands();
    window->onBtnPrintStartClicked();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=first.prn"), 1);
    printToEnd();
    window->onPrintFinished();
    EXPECT_EQ(logSize() - before, qint64(sizeof(PrintLogRecord)));
    // The ordinary task stays; the next row is sent.
    EXPECT_EQ(window->printTaskManager()->taskCount(), 2);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=second.prn"), 1);
    EXPECT_EQ(state(1), "Uploading");
    EXPECT_EQ(window->printingRow(), 1);
}

TEST_F(PrintRoadWindowTest, AFinishedMemoryTaskLeavesTheListAndItsFileGoes)
{
    build(false);
    const QString path = prn("memory.prn");
    const QString kept = prn("kept.prn");
    window->onPreviewItemDoubleClicked(kept);
    TLEvent::post(tlevent::AddMemoryFile{path});
    ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
    window->onBtnPrintStartClicked();
    ASSERT_TRUE(window->isPrintFlg());
    printToEnd();
    window->onPrintFinished();
    EXPECT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }));
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST_F(PrintRoadWindowTest, TestPrintsSendTheirTypeWithoutATask)
{
    build(false);
    const struct Row
    {
        const char *name;
        int code;
        const char *sent;
    } rows[] = {
        {"head status", 40000, "tlPrintSendTask file= type=1"},
        {"UV test", 40012, "tlPrintSendTask file= type=13"},
        {"remote number", 40100, "tlPrintSendTask file= type=101"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        tlsimClearCommands();
        EXPECT_TRUE(window->printTestFile(row.code));
        EXPECT_EQ(tlsimCountCommands(row.sent), 1);
        printToEnd();
    }
    EXPECT_FALSE(window->printTestFile(41000));
    EXPECT_EQ(window->taskTables().rowCount(), 0);
    EXPECT_FALSE(window->isPrintFlg());
}

TEST_F(PrintRoadWindowTest, APrintCutByAPowerLossIsOfferedAndResumesOnce)
{
    build(false);
    const QString path = prn("long.prn");
    window->onPreviewItemDoubleClicked(path);
    ASSERT_EQ(tlsimSetFault("power_loss", true), 0);
    window->onBtnPrintStartClicked();
    printToEnd();
    ASSERT_EQ(tlsimSetFault("power_loss", false), 0);
    LastPrintFile last;
    QString error;
    ASSERT_EQ(LastPrintFile::read(LastPrintFile::filePath(program), &last, &error), LastPrintFile::Read) << error.toStdString();
    EXPECT_TRUE(last.offersResume());
    EXPECT_EQ(QFileInfo(last.path).canonicalFilePath(), QFileInfo(path).canonicalFilePath());

    // The next connection offers it; the operator says yes.
    window.reset();
    reopenWindow();
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    window->PowerDownContinuePrintFile();
    EXPECT_EQ(yes.messageSeen, "Is continue print last file?");
    const int row = window->taskTables().rowCount() - 1;
    ASSERT_GE(row, 0);
    const QString id = window->taskTables().taskIdAt(row);
    TL_PRINT_TASK_EA task;
    ASSERT_TRUE(window->printTaskManager()->getTask(&task, id));
    EXPECT_NE(task.stTask.nResumePassNum, 0);
    tlsimClearCommands();
    window->onBtnPrintStartClicked();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=long.prn"), 1);
    // Resume data is good for one send only.
    ASSERT_TRUE(window->printTaskManager()->getTask(&task, id));
    EXPECT_EQ(task.stTask.nResumePassNum, 0);
    EXPECT_EQ(window->currentPrintTask().stTask.nResumePassNum, 0);
}

TEST_F(PrintRoadWindowTest, FileInfoOpensOneInkDialogForTheSelectedTask)
{
    build(false);
    const auto dialogs = [] {
        QList<TLPrnFileInfo *> open;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<TLPrnFileInfo *>(w))
                open << d;
        }
        return open;
    };
    window->onActionFileInfo(); // nothing selected: nothing opens
    EXPECT_TRUE(dialogs().isEmpty());

    window->onPreviewItemDoubleClicked(prn("ink.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    table->setCurrentIndex(table->model()->index(0, 0));
    window->onActionFileInfo();
    ASSERT_EQ(dialogs().size(), 1);
    TLPrnFileInfo *first = dialogs().first();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parent(), nullptr);

    // A second File Info replaces the first.
    window->onActionFileInfo();
    ASSERT_EQ(dialogs().size(), 1);
    TLPrnFileInfo *second = dialogs().first();
    QSignalSpy done(second, &TLPrnFileInfo::sigCalculationComplete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }));

    // Its close button ends it.
    second->findChild<QPushButton *>("btn_close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(PrintRoadWindowTest, TheAdvancedSettingsWindowEditsTheSelectedTaskOnlyOnOk)
{
    build(false);
    window->onPreviewItemDoubleClicked(prn("plain.prn"));
    window->onPreviewItemDoubleClicked(prn("edited.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    table->setCurrentIndex(table->model()->index(1, 0));
    const QString id = window->taskTables().taskIdAt(1);
    TL_PRINT_TASK_EA before;
    ASSERT_TRUE(window->printTaskManager()->getTask(&before, id));
    QWidget *panel = window->findChild<QWidget *>("widget_taskSetWid");
    const auto dialogs = [] {
        QList<AdvancedTaskSetWidget *> open;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<AdvancedTaskSetWidget *>(w);
            if (d && w->objectName() == "AdvancedTaskSetWidget")
                open << d;
        }
        return open;
    };
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    // Close changes nothing and gives the panel back.
    window->findChild<QPushButton *>("btn_singleTaskSet")->click();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first()->isVisible());
    EXPECT_EQ(dialogs().first()->row(), 1);
    EXPECT_FALSE(panel->isEnabled());
    dialogs().first()->findChild<QLineEdit *>("lineEdit_XMargin")->setText("77");
    dialogs().first()->findChild<QPushButton *>("btn_close")->click();
    settle();
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(panel->isEnabled());
    TL_PRINT_TASK_EA after;
    ASSERT_TRUE(window->printTaskManager()->getTask(&after, id));
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);

    // A second open replaces the first; Ok stores into the selected task only.
    window->findChild<QPushButton *>("btn_singleTaskSet")->click();
    QPointer<AdvancedTaskSetWidget> first = dialogs().value(0);
    ASSERT_FALSE(first.isNull());
    window->onBtnSingleTaskSetClicked();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(dialogs().size(), 1);
    AdvancedTaskSetWidget *dialog = dialogs().first();
    dialog->findChild<QGroupBox *>("groupBox_ChannelEnable")->setChecked(true);
    dialog->findChild<QLineEdit *>("lineEdit_whiteInkCount")->setText("2");
    dialog->findChild<QLineEdit *>("lineEdit_OilCount")->setText("0");
    dialog->findChild<QGroupBox *>("groupBox_MarginEnable")->setChecked(true);
    dialog->findChild<QLineEdit *>("lineEdit_XMargin")->setText("12.5");
    dialog->findChild<QPushButton *>("btn_confirm")->click();
    settle();
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_TRUE(panel->isEnabled());
    ASSERT_TRUE(window->printTaskManager()->getTask(&after, id));
    EXPECT_TRUE(after.stTask.bChannelInTask);
    EXPECT_EQ(after.stTask.nMultyWhiteInk, 2);
    EXPECT_TRUE(after.stTask.bWhiteInk);
    EXPECT_FALSE(after.stTask.bOilInk);
    EXPECT_TRUE(after.stTask.bTaskMarginEnable);
    EXPECT_DOUBLE_EQ(after.stTask.fXMargin, 12.5);
    TL_PRINT_TASK_EA other;
    ASSERT_TRUE(window->printTaskManager()->getTask(&other, window->taskTables().taskIdAt(0)));
    EXPECT_FALSE(other.stTask.bChannelInTask);

    // The edited task is what Print sends.
    tlsimClearCommands();
    window->onBtnPrintStartClicked();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=edited.prn"), 1);
    EXPECT_DOUBLE_EQ(window->currentPrintTask().stTask.fXMargin, 12.5);
}

TEST_F(PrintRoadWindowTest, PauseContinueAndStopReachTheBoardAndShowInTheRowAndHistory)
{
    int &refreshMs = TrelvoPrinterClassic::settingsRuntime().pauseRefreshMs;
    const int keptRefreshMs = refreshMs;
    const std::unique_ptr<int, std::function<void(int *)>> restore(&refreshMs, [keptRefreshMs](int *ms) {
        *ms = keptRefreshMs;
    });
    refreshMs = 10;
    build(false);
    window->setDeviceSleep(boardSleep());
    window->onPreviewItemDoubleClicked(prn("paused.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    table->setCurrentIndex(table->model()->index(0, 0));
    auto *pause = window->findChild<QToolButton *>("tbtn_pause");
    auto *stop = window->findChild<QToolButton *>("tbtn_stop");
    QLabel *caption = window->findChild<QLabel *>("label_19");
    const auto tick = [&](int ms) {
        tlsimAdvanceTime(ms);
        window->onActionTimeout();
        window->onStateCheckTimeout();
    };
    const auto historyStates = [&] {
        QStringList states;
        for (int r = 0; r < window->taskTables().historyCount(); ++r)
            states << window->taskTables().historyText(r, TaskTableModel::HStatus);
        return states;
    };
    const QStringList historyBefore = historyStates();

    tlsimClearCommands();
    window->onBtnPrintStartClicked();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=paused.prn"), 1);
    // The row follows the board once the grace ticks have passed.
    for (int i = 0; i < 10 && !state(0).startsWith("Printing:"); ++i)
        tick(500);
    EXPECT_TRUE(state(0).startsWith("Printing:")) << state(0).toStdString();
    ASSERT_TRUE(pause->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(caption->text(), "Pause");

    // Pause: the board pauses, the button offers Continue.
    pause->click();
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintPause") == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        tick(100);
        return caption->text() == "Continue" && pause->isEnabled();
    }));
    EXPECT_TRUE(window->isPrintFlg());

    // Continue: the board goes on, the button offers Pause again.
    pause->click();
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintContinue") == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        tick(100);
        return caption->text() == "Pause" && pause->isEnabled();
    }));
    EXPECT_EQ(tlsimCountCommands("tlPrintPause"), 1);

    // Stop asks first; No leaves the print running.
    Operator no([](TLDialog *box) { click(box, "btn_cancel"); });
    no.arm();
    stop->click();
    EXPECT_EQ(no.messageSeen, "Are you sure to cancel?");
    tick(100);
    EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 0);
    EXPECT_TRUE(window->isPrintFlg());

    // Yes stops it: "Canceled" in the row, "Canceled:x%" on top of the history.
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    stop->click();
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintStop") == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        tick(500);
        return !window->isPrintFlg();
    }));
    EXPECT_EQ(state(0), "Canceled");
    const QStringList history = historyStates();
    ASSERT_EQ(history.size(), historyBefore.size() + 1);
    EXPECT_TRUE(history.first().startsWith("Canceled:")) << history.first().toStdString();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
}

TEST_F(PrintRoadWindowTest, AHotFolderFileWrittenSlowlyPrintsOnceWhenWholeAndGoesAfterwards)
{
    const QString hot = printHotFolder("hot");
    const QString marker = hot + "/marker.txt";
    handle = openReady();
    QDateTime clock = QDateTime::currentDateTime();
    AutoPrintMamager *watcher = watchHotFolders(clock);
    ASSERT_NE(watcher, nullptr);
    const auto tick = [&] {
        clock = clock.addSecs(1);
        watcher->onDirectoryChanged(hot);
        watcher->onFileCheckTimeout();
    };

    // A writer that needs several ticks: header first, then the rows in parts.
    const std::string whole = tasks_test::qmrxFile(16, 40, 4, 2, tasks_test::noise(4 * 40 * 4, 5));
    const QString path = hot + "/slow.prn";
    made << path;
    const std::size_t parts = 4;
    tlsimClearCommands();
    for (std::size_t written = 0, part = 1; part <= parts; ++part) {
        const std::size_t upTo = whole.size() * part / parts;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(whole.data() + written, qint64(upTo - written));
        f.close();
        written = upTo;
        for (int t = 0; t < 3; ++t)
            tick();
        if (part < parts) {
            SCOPED_TRACE(part);
            EXPECT_EQ(window->taskTables().rowCount(), 0);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
        }
    }
    for (int t = 0; t < 3; ++t)
        tick();
    // Handed over once, as a task of the program's own that prints at once.
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=slow.prn"), 1);
    EXPECT_EQ(state(0), "Uploading");
    printToEnd();
    window->onPrintFinished();
    EXPECT_EQ(window->taskTables().rowCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }));
    for (int t = 0; t < 5; ++t)
        tick();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(PrintRoadWindowTest, EachHotFolderFileWaitsOnItsOwnAtTheRealTick)
{
    // A file is written in `parts` equal parts, one a tick from startTick;
    // a broken copy stops after stopAfter parts and, when resumeTick is not
    // -1, is written whole at that tick.
    struct Drop
    {
        QString name;
        int startTick;
        int parts;
        int stopAfter;
        int resumeTick;
    };
    struct Case
    {
        const char *what;
        int secondsPerTick;
        std::vector<Drop> drops;
        int ticks;
    };
    std::vector<Drop> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({QStringLiteral("many%1.prn").arg(i, 2, 10, QLatin1Char('0')), 0, 1, 0, -1});
    std::vector<Drop> brokenFirst = {{"broken.prn", 0, 4, 2, 14}};
    for (int i = 0; i < 5; ++i)
        brokenFirst.push_back({QStringLiteral("behind%1.prn").arg(i), 1, 1, 0, -1});
    const Case cases[] = {
        {"forty whole files dropped at once", 15, many, 30},
        {"a copy that takes six minutes", 30, {{"slow.prn", 0, 13, 0, -1}}, 16},
        {"a copy that broke off ahead of whole files, finished later", 30, brokenFirst, 18},
    };
    handle = openReady();
    int caseNo = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString hot = printHotFolder(QStringLiteral("hot%1").arg(caseNo++));
        handle = restart();
        QDateTime clock = QDateTime::currentDateTime();
        AutoPrintMamager *watcher = watchHotFolders(clock);
        ASSERT_NE(watcher, nullptr);
        watcher->setCheckInterval(5);
        tlsimClearCommands();

        std::map<QString, std::string> whole;
        for (const Drop &d : c.drops)
            whole[d.name] = tasks_test::qmrxFile(16, 40, 4, 2, tasks_test::noise(4 * 40 * 4, uint32_t(whole.size() + 1)));
        const auto writeTick = [&](int tick) {
            for (const Drop &d : c.drops) {
                const std::string &bytes = whole[d.name];
                int parts = -1;
                if (tick == d.resumeTick)
                    parts = d.parts;
                else if (tick >= d.startTick && tick < d.startTick + (d.stopAfter ? d.stopAfter : d.parts))
                    parts = tick - d.startTick + 1;
                if (parts < 0)
                    continue;
                const std::size_t upTo = bytes.size() * std::size_t(parts) / std::size_t(d.parts);
                ASSERT_TRUE(trelvo::test::writeFile((hot + "/" + d.name).toStdString(), bytes.substr(0, upTo)));
            }
        };
        // The watcher's own timer runs the ticks; after each one the clock
        // moves on and the writers write their next part.
        QTimer *timer = watcher->findChild<QTimer *>();
        ASSERT_NE(timer, nullptr);
        int tick = 0;
        const QMetaObject::Connection after = QObject::connect(timer, &QTimer::timeout, [&] {
            ++tick;
            clock = clock.addSecs(c.secondsPerTick);
            writeTick(tick);
        });
        writeTick(0);
        EXPECT_TRUE(waitUntil([&] { return tick >= c.ticks; }, 60000));
        QObject::disconnect(after);

        QStringList expected, tasks;
        for (const Drop &d : c.drops)
            expected << d.name;
        for (int row = 0; row < window->taskTables().rowCount(); ++row)
            tasks << window->taskTables().nameAt(row);
        expected.sort();
        tasks.sort();
        EXPECT_EQ(tasks.join(' ').toStdString(), expected.join(' ').toStdString());
        EXPECT_TRUE(watcher->pending().isEmpty()) << watcher->pending().join(' ').toStdString();
        // The first file handed over prints at once; the others wait as tasks.
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        window.reset();
        QDir(hot).removeRecursively();
    }
}

// Files whose header promises what they do not hold, dropped into the print
// hot folder or found there at start: one whose header states nothing to
// print is refused by name in the message table and adds no row; one still
// being copied (its rows, or its header not yet whole) is taken once it is
// whole, never lost.
TEST_F(PrintRoadWindowTest, AHotFolderFileBecomesATaskOnlyWhenItHoldsWhatItsHeaderSays)
{
    const std::vector<uint8_t> rows = tasks_test::noise(4 * 40 * 4, 5);
    const std::string whole = tasks_test::qmrxFile(16, 40, 4, 2, rows);
    const QString nothing = QStringLiteral(" states a resolution or size of 0 and was not added.");
    // Copies still under way (the rows, or the header not yet whole) are
    // written whole later.
    const struct
    {
        const char *name;
        std::string bytes;
        bool refused;
    } files[] = {
        {"copying.prn", whole.substr(0, whole.size() / 2), false},
        {"started.prn", whole.substr(0, 30), false},
        {"created.prn", std::string(), false},
        {"nodpi.prn", tasks_test::qmrxFile(16, 40, 4, 2, rows, 0, 720), true},
        {"noydpi.prn", tasks_test::qmrxFile(16, 40, 4, 2, rows, 720, 0), true},
        {"nowidth.prn", tasks_test::qmrxFile(0, 40, 4, 2, rows), true},
        {"noheight.prn", tasks_test::qmrxFile(16, 0, 4, 2, rows), true},
        {"whole.prn", whole, false},
    };
    QAbstractItemModel *messages = nullptr;
    // What the message table says of the hot folder's files.
    const auto noted = [&] {
        QStringList notes;
        for (int row = 0; messages && row < messages->rowCount(); ++row)
            if (messages->index(row, 1).data().toString() == "Print hot folder")
                notes << messages->index(row, 3).data().toString();
        return notes;
    };
    const struct
    {
        const char *what;
        uint32_t mode;
    } roads[] = {{"dropped into the watched folder", 1}, {"found there at start", 2}};
    handle = openReady();
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        // A road of its own: no job of the last road's folder waits.
        QFile::remove(program + "/TrelvoPrinter/HotFolderPrintJobs.txt");
        const QString hot = printHotFolder(QStringLiteral("hot%1").arg(road.mode));
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = road.mode;
        saveConfig(cfg);
        const auto drop = [&] {
            for (const auto &f : files)
                ASSERT_TRUE(trelvo::test::writeFile((hot + "/" + f.name).toStdString(), f.bytes));
        };
        if (road.mode == 2)
            drop();
        // The files found at start ask whether to print at once: not now.
        Operator no([](TLDialog *box) { click(box, "btn_cancel"); });
        no.arm();
        QDateTime clock = QDateTime::currentDateTime();
        AutoPrintMamager *watcher = watchHotFolders(clock);
        ASSERT_NE(watcher, nullptr);
        no.timer.stop();
        messages = window->findChild<QTableView *>("tableView_log")->model();
        watcher->setCheckInterval(5);
        QTimer *timer = watcher->findChild<QTimer *>();
        ASSERT_NE(timer, nullptr);
        int tick = 0;
        const QMetaObject::Connection counting = QObject::connect(timer, &QTimer::timeout, [&] {
            ++tick;
            clock = clock.addSecs(1);
        });
        if (road.mode == 1)
            drop();
        const auto names = [&] {
            QStringList tasks;
            for (int row = 0; row < window->taskTables().rowCount(); ++row)
                tasks << window->taskTables().nameAt(row);
            tasks.sort();
            return tasks;
        };
        EXPECT_TRUE(waitUntil([&] { return names().contains("whole.prn"); }, 5000));
        const int seen = tick;
        EXPECT_TRUE(waitUntil([&] { return tick >= seen + 10; }, 5000));
        EXPECT_EQ(names(), QStringList{"whole.prn"});
        // Nobody waits at the window for them: said in the message table, no box.
        EXPECT_EQ(takeBoxTexts(), QStringList());
        const QStringList told = noted();
        for (const auto &f : files) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(told.filter(QLatin1Char('/') + QLatin1String(f.name) + nothing).size(), f.refused ? 1 : 0)
                << told.join(" | ").toStdString();
        }
        EXPECT_EQ(told.size(), 4) << told.join(" | ").toStdString();

        // The copies end: the files are taken, and nothing more is said.
        for (const char *copy : {"copying.prn", "started.prn", "created.prn"})
            ASSERT_TRUE(trelvo::test::writeFile((hot + "/" + copy).toStdString(), whole));
        EXPECT_TRUE(waitUntil([&] { return names().size() == 4; }, 5000));
        EXPECT_EQ(names(), (QStringList{"copying.prn", "created.prn", "started.prn", "whole.prn"}));
        EXPECT_EQ(takeBoxTexts(), QStringList());
        EXPECT_EQ(noted(), told);
        QObject::disconnect(counting);
        window.reset();
        QDir(hot).removeRecursively();
    }
}

// A print hot folder file whose copy stays cut short is set aside after
// five minutes: the operator reads it by its name in the window's message
// table, once, and no box waits for an answer. The copy ends later: the file
// is taken, and nothing more is said.
TEST_F(PrintRoadWindowTest, AHotFolderFileThatStaysCutShortIsNamedInTheMessageTable)
{
    const std::string whole = tasks_test::qmrxFile(16, 40, 4, 2, tasks_test::noise(4 * 40 * 4, 9));
    handle = openReady();
    const QString hot = printHotFolder(QStringLiteral("hotshort"));
    QDateTime clock = QDateTime::currentDateTime();
    AutoPrintMamager *watcher = watchHotFolders(clock);
    ASSERT_NE(watcher, nullptr);
    watcher->setCheckInterval(5);
    QTimer *timer = watcher->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    int tick = 0;
    const QMetaObject::Connection minutes = QObject::connect(timer, &QTimer::timeout, [&] {
        ++tick;
        clock = clock.addSecs(60);
    });
    const QString file = QFileInfo(hot).canonicalFilePath() + "/short.prn";
    ASSERT_TRUE(trelvo::test::writeFile(file.toStdString(), whole.substr(0, whole.size() - 1)));

    QAbstractItemModel *messages = window->findChild<QTableView *>("tableView_log")->model();
    const auto hotFolderRows = [&] {
        QStringList rows;
        for (int row = 0; row < messages->rowCount(); ++row)
            if (messages->index(row, 1).data().toString() == "Print hot folder")
                rows << messages->index(row, 2).data().toString() + " | " + messages->index(row, 3).data().toString();
        return rows;
    };
    const QStringList said = {"Warning | The print file " + QDir::toNativeSeparators(file)
                              + " in the print hot folder was still not whole after 5 minutes and was not added. "
                                "It is taken when it changes."};
    EXPECT_TRUE(waitUntil([&] { return !hotFolderRows().isEmpty(); }, 5000));
    EXPECT_EQ(hotFolderRows(), said);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_EQ(window->taskTables().rowCount(), 0);
    // Further minutes: said once.
    const int seen = tick;
    EXPECT_TRUE(waitUntil([&] { return tick >= seen + 10; }, 5000));
    EXPECT_EQ(hotFolderRows(), said);

    // The copy ends: the file is taken, and the table says nothing more.
    ASSERT_TRUE(trelvo::test::writeFile(file.toStdString(), whole));
    EXPECT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 1; }, 5000));
    EXPECT_EQ(window->taskTables().nameAt(0), "short.prn");
    EXPECT_EQ(hotFolderRows(), said);
    EXPECT_EQ(openBox(), nullptr);
    QObject::disconnect(minutes);
    window.reset();
    QDir(hot).removeRecursively();
}

namespace {

// The window's timers, driven by hand on the board's fast clock.
void tickWindow(TrelvoPrinterClassic &window, int ms)
{
    tlsimAdvanceTime(ms);
    window.onActionTimeout();
    window.onStateCheckTimeout();
}

PrintLogRecord lastLogRecord(const QString &program)
{
    const std::string bytes = trelvo::test::readFile(PrintLogFile::filePath(program).toStdString());
    PrintLogRecord r{};
    if (bytes.size() >= sizeof r)
        std::memcpy(&r, bytes.data() + bytes.size() - sizeof r, sizeof r);
    return r;
}

} // namespace

TEST_F(PrintRoadWindowTest, ARowRemovedAboveThePrintingTaskLeavesItsProgressInItsOwnRow)
{
    build(false);
    window->onPreviewItemDoubleClicked(prn("above.prn"));
    window->onPreviewItemDoubleClicked(prn("printed.prn"));
    window->onPreviewItemDoubleClicked(prn("below.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    table->setCurrentIndex(table->model()->index(1, 0));
    window->onTaskTableItemClicked(table->currentIndex());
    window->onBtnPrintStartClicked();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=printed.prn"), 1);

    // The row above goes while the print runs: the printed task moves up.
    table->setCurrentIndex(table->model()->index(0, 0));
    window->onActionDelTask();
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_EQ(window->printingRow(), 0);
    for (int i = 0; i < 10 && !state(0).startsWith("Printing:"); ++i)
        tickWindow(*window, 500);
    EXPECT_TRUE(state(0).startsWith("Printing:")) << state(0).toStdString();
    EXPECT_EQ(state(1), "Standby");

    printToEnd();
    ASSERT_TRUE(waitUntil([&] {
        tickWindow(*window, 500);
        return !window->isPrintFlg();
    }));
    EXPECT_EQ(state(0), "Finished");
    EXPECT_EQ(state(1), "Standby");
    EXPECT_EQ(window->taskTables().taskIdAt(0), window->currentPrintTask().szTaskId);
}

TEST_F(PrintRoadWindowTest, TheEndOfAPrintIsLoggedWithItsFileStateAndTime)
{
    struct Case
    {
        const char *name;
        bool stop;
        int32_t state;
    };
    const Case cases[] = {
        {"finished", false, kPrintRowFinished},
        {"canceled", true, kPrintRowCanceled},
    };
    build(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = prn(QString(c.name) + ".prn");
        window->onPreviewItemDoubleClicked(path);
        QTableView *table = window->findChild<QTableView *>("tableView_task");
        table->setCurrentIndex(table->model()->index(window->taskTables().rowCount() - 1, 0));
        const qint64 before = logSize();
        window->onBtnPrintStartClicked();
        for (int i = 0; i < 10 && !state(table->currentIndex().row()).startsWith("Printing:"); ++i)
            tickWindow(*window, 500);
        if (c.stop) {
            window->printTracker().requestStop(PrintEndTracker::StopCause::Asked);
            ASSERT_EQ(tlPrintStop(handle), 0);
        } else {
            printToEnd();
        }
        ASSERT_TRUE(waitUntil([&] {
            tickWindow(*window, 500);
            return !window->isPrintFlg();
        }));
        ASSERT_EQ(logSize() - before, qint64(sizeof(PrintLogRecord)));
        const PrintLogRecord r = lastLogRecord(program);
        EXPECT_EQ(trelvo::text::fromGbkField(r.filePath), path);
        EXPECT_EQ(r.status.state, c.state);
        EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(r.endTime), "yyyy-MM-dd HH:mm:ss").isValid())
            << r.endTime;
        if (c.stop)
            EXPECT_LT(r.status.progress, 100.0);
        else
            EXPECT_DOUBLE_EQ(r.status.progress, 100.0);
        EXPECT_GT(r.area, 0.0);
    }
}

TEST_F(PrintRoadWindowTest, ARasterReceivedDuringAPrintLeavesThatPrintsEndAlone)
{
    build(false);
    const QString path = prn("running.prn");
    window->onPreviewItemDoubleClicked(path);
    window->onBtnPrintStartClicked();
    ASSERT_TRUE(window->isPrintFlg());

    // The receiver announces its next raster while this print runs.
    TL_PRN_IMAGE_INFO info{};
    TaskConfigManager::GetPrnFileInfo(path, &info);
    window->onRipFileInfo(info, "job-7");

    printToEnd();
    ASSERT_TRUE(waitUntil([&] {
        tickWindow(*window, 500);
        return !window->isPrintFlg();
    }));
    // An ordinary task: it stays listed, and the log names its file.
    EXPECT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_EQ(state(0), "Finished");
    EXPECT_EQ(trelvo::text::fromGbkField(lastLogRecord(program).filePath), path);
    EXPECT_TRUE(QFileInfo::exists(path));

    // Handed over, the received raster is the print followed, in its own row.
    window->onRipHeadData("job-7");
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    EXPECT_TRUE(window->isPrintFlg());
    EXPECT_EQ(window->printingRow(), 1);
    EXPECT_STREQ(window->currentPrintTask().szTaskId, "job-7");
    EXPECT_TRUE(state(1).startsWith("Printing")) << state(1).toStdString();
}

// The record's hot folders at their defaults name Windows drives: a file of
// the folder the program was started from is no file of theirs.
TEST_F(PrintRoadWindowTest, ADrivePathOfTheRecordLetsInNoFileOfTheStartingFolder)
{
    const trelvo::test::TempDir started{"startfolder"};
    const QString stray = QString::fromStdString(started.file("stray.prn"));
    ASSERT_TRUE(trelvo::test::writeFile(stray.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 5))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(started.path())));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    build(false);
    const struct
    {
        const char *what;
        const char *printFile, *imageFolder;
    } rows[] = {
        {"the record's defaults", "d:S.prn", "d:\\"},
        {"drives with folders", "D:\\prn\\S.prn", "E:\\images"},
        {"bare drives", "c:", "Z:"},
    };
    const QString refused = "Received file refused, outside the folders files may come from: " + stray;
    int times = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TL_PRINTER_CONFIG cfg = readConfig();
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, r.printFile);
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, r.imageFolder);
        saveConfig(cfg);
        window.reset();
        reopenWindow();
        TLEvent::post(tlevent::AddReceivedPrintFile{stray});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(window->taskTables().rowCount(), 0);
        EXPECT_EQ(log().count(refused), ++times);
        EXPECT_TRUE(QFileInfo::exists(stray));
    }
    // What the program's own folder hands over still comes in.
    TLEvent::post(tlevent::AddReceivedPrintFile{prn("received.prn")});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->taskTables().rowCount(), 1);
}

// The record's hot folders were written on Windows, where the program runs
// from its shortcut in its own folder: a share names no folder here, a
// relative path one below the program folder, never below the folder the
// program was started from.
TEST_F(PrintRoadWindowTest, AHotFolderOfTheRecordLiesBelowTheProgramFolderOrNowhere)
{
    const trelvo::test::TempDir started{"startfolder"};
    const QString startedDir = QString::fromStdString(started.path());
    const auto writePrn = [](const QString &path) {
        return trelvo::test::writeFile(path.toStdString(),
                                       tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 5)));
    };
    const QString stray = startedDir + "/stray.prn";
    ASSERT_TRUE(writePrn(stray));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedDir));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    handle = openReady();
    // The folders expected are below the program folder ("" is the program
    // folder itself); null where the path names none. Made by hand from
    // where a Windows PC started from the shortcut finds them.
    const struct
    {
        const char *what;
        QString printFile, imageFolder;
        bool on;
        const char *printHere, *imagesHere;
    } rows[] = {
        {"a share", "\\\\nas\\hot\\S.prn", "\\\\nas\\hot", true, nullptr, nullptr},
        {"a share with slashes", "//nas/hot/S.prn", "//nas/hot/", true, nullptr, nullptr},
        {"relative, the image folder made later", "hot\\S.prn", "hot\\later\\", true, "hot", "hot/later"},
        {"relative with slashes, in other letter case", "HOT/s.prn", "Hot/Later", true, "hot", "hot/Later"},
        {"a bare file name and a dot: the program folder itself", "S.prn", ".", true, nullptr, nullptr},
        {"climbing out of the program folder", "..\\hot\\S.prn", "hot\\..\\..\\hot", true, nullptr, nullptr},
        {"a drive", "d:S.prn", "d:\\", true, nullptr, nullptr},
        {"a drive, switched off", "E:\\prn\\S.prn", "E:\\images", false, nullptr, nullptr},
        {"absolute", program + "/hot/S.prn", program + "/hot", true, "hot", "hot"},
    };
    const QString refused = "Received file refused, outside the folders files may come from: " + stray;
    const auto here = [&](const char *below) { return *below ? program + "/" + below : program; };
    const auto names = [&] {
        QStringList out;
        for (int row = 0; row < window->taskTables().rowCount(); ++row)
            out << window->taskTables().nameAt(row);
        return out;
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        window.reset();
        QDir(program + "/hot").removeRecursively();
        QDir(program).mkpath("hot");
        // The file the print path names: its folder is watched while it is there.
        for (const QString &named : {program + "/hot/S.prn", program + "/S.prn"})
            ASSERT_TRUE(trelvo::test::writeFile(named.toStdString(), "x"));
        made << program + "/S.prn";
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = r.on ? 1 : 0;
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = r.on ? 1 : 0;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, r.printFile);
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, r.imageFolder);
        saveConfig(cfg);
        handle = restart();
        const int logStart = log().size();
        reopenWindow();

        // What the fence takes: never the file of the starting folder.
        TLEvent::post(tlevent::AddReceivedPrintFile{stray});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(log().mid(logStart).count(refused), 1);
        EXPECT_TRUE(names().isEmpty()) << names().join(' ').toStdString();
        if (r.printHere) {
            // Below the print folder, out of its watcher's sight (it takes
            // the folder's own files, from the connection on).
            const QString handed = here(r.printHere) + "/handed/handed.prn";
            ASSERT_TRUE(QDir().mkpath(QFileInfo(handed).path()));
            ASSERT_TRUE(writePrn(handed));
            made << handed;
            TLEvent::post(tlevent::AddReceivedPrintFile{handed});
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(names(), QStringList{"handed.prn"});
        }

        // The watchers start with the connection; a reconnection says nothing more.
        window->onConnectSuccessed();
        window->onConnectSuccessed();
        const QString logged = log().mid(logStart);
        const bool printNamesNone = r.on && !r.printHere, imagesNameNone = r.on && !r.imagesHere;
        EXPECT_EQ(logged.count("Print hot folder names no folder here, not watched: " + r.printFile),
                  printNamesNone ? 1 : 0);
        EXPECT_EQ(logged.count("Image hot folder names no folder here, not watched: " + r.imageFolder),
                  imagesNameNone ? 1 : 0);
        EXPECT_EQ(logged.count("hot folder names no folder here"), int(printNamesNone) + int(imagesNameNone));

        // What the image folder takes: looked at by hand, and gone before it could be ripped.
        AutoRipWatcher *ripper = window->autoRipWatcher();
        ASSERT_NE(ripper, nullptr);
        EXPECT_EQ(ripper->isEnabled(), r.imagesHere != nullptr);
        if (r.imagesHere) {
            const QString images = here(r.imagesHere);
            ASSERT_TRUE(QDir().mkpath(images));
            ASSERT_TRUE(trelvo::test::writeFile((images + "/picture.png").toStdString(), "png"));
            ASSERT_TRUE(trelvo::test::writeFile(started.file("elsewhere.png"), "png"));
            ripper->onCheckTick();
            EXPECT_EQ(ripper->candidates(), QStringList{images + "/picture.png"});
            QFile::remove(images + "/picture.png");
            QFile::remove(startedDir + "/elsewhere.png");
            ripper->onCheckTick();
            EXPECT_TRUE(ripper->candidates().isEmpty());
        }

        // What the print folder takes: its own file, none of the starting folder.
        AutoPrintMamager *printer = window->autoPrintWatcher();
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->isWatching(), r.printHere != nullptr);
        if (printer->isWatching()) {
            EXPECT_EQ(printer->folder(), here(r.printHere));
            printer->setCheckInterval(5);
            const QString elsewhere = startedDir + "/elsewhere.prn";
            ASSERT_TRUE(writePrn(elsewhere));
            made << elsewhere;
            const QString dropped = here(r.printHere) + "/dropped.prn";
            ASSERT_TRUE(writePrn(dropped));
            made << dropped;
            EXPECT_TRUE(waitUntil([&] { return names().contains("dropped.prn"); }));
            EXPECT_EQ(names(), (QStringList{"handed.prn", "dropped.prn"}));
            QFile::remove(elsewhere);
        }
        EXPECT_TRUE(QFileInfo::exists(stray));
    }
    window.reset();
    QDir(program + "/hot").removeRecursively();
}

TEST_F(PrintRoadWindowTest, OnlyAHalfTheCutWroteGoesAfterItsPrint)
{
    const struct
    {
        const char *what;
        bool cut;          // made by a cut of the thumbnail list; else a file of that name
        bool replacedLater; // another file put under the half's name after the cut
        bool ownBefore;     // the operator's own file held the half's name before the cut
        const char *printed; // the task printed
        bool goes;          // its file is removed and its task leaves the list
    } rows[] = {
        {"a half the cut wrote", true, false, false, "poster_half_top.prn", true},
        {"a file only named like a half", false, false, false, "poster_half_top.prn", false},
        {"a half replaced after the cut", true, true, false, "poster_half_top.prn", false},
        // The cut takes free names and the operator's file stays whole.
        {"a half cut beside the operator's file of its name", true, false, true, "poster_half_top_1.prn", true},
    };
    build(false);
    window->setCutEventPauseMs(1);
    int caseNo = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Outside every folder the program takes files from.
        const QString folder = program + QStringLiteral("/jobs%1").arg(caseNo++);
        QDir(folder).removeRecursively();
        const QString top = folder + "/" + r.printed;
        const QString operatorsFile = folder + "/poster_half_top.prn";
        const std::string other = tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 9));
        if (r.ownBefore) {
            ASSERT_TRUE(trelvo::test::writeFile(operatorsFile.toStdString(), other));
        }
        if (r.cut) {
            // 3000 rows at 720 dpi: 105.8 mm, long enough to cut.
            const QString source = folder + "/poster.prn";
            ASSERT_TRUE(trelvo::test::writeFile(source.toStdString(),
                                                tasks_test::qmrxFile(8, 3000, 1, 2, tasks_test::noise(6000, 4))));
            window->onPreviewItemHorizontalCut(source);
            window->waitForCuts();
            QCoreApplication::sendPostedEvents();
            if (r.replacedLater) {
                ASSERT_TRUE(trelvo::test::writeFile(top.toStdString(), other));
            }
        } else {
            ASSERT_TRUE(trelvo::test::writeFile(top.toStdString(), other));
            window->onPreviewItemDoubleClicked(top);
        }
        const int row = [&] {
            for (int i = 0; i < window->taskTables().rowCount(); ++i)
                if (window->taskTables().nameAt(i) == QLatin1String(r.printed))
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0);
        const int rowsBefore = window->taskTables().rowCount();
        QTableView *table = window->findChild<QTableView *>("tableView_task");
        table->setCurrentIndex(table->model()->index(row, 0));
        window->onTaskTableItemClicked(table->currentIndex());
        tlsimClearCommands();
        window->onBtnPrintStartClicked();
        ASSERT_EQ(tlsimCountCommands(QStringLiteral("tlPrintSendTask file=%1").arg(r.printed).toUtf8().constData()), 1);
        printToEnd();
        ASSERT_TRUE(waitUntil([&] {
            tickWindow(*window, 500);
            return !window->isPrintFlg();
        }));
        // A file the end removes goes once the print's ink count has read it.
        ASSERT_TRUE(waitUntil([&] {
            return QDir::cleanPath(TaskRecord::filePath(window->inkCountTask())) == QDir::cleanPath(top);
        }));
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(!QFileInfo::exists(top), r.goes);
        EXPECT_EQ(window->taskTables().rowCount(), r.goes ? rowsBefore - 1 : rowsBefore);
        // Nothing else of the folder goes.
        if (r.cut) {
            EXPECT_TRUE(QFileInfo::exists(folder + "/poster.prn"));
            EXPECT_TRUE(QFileInfo::exists(folder + (r.ownBefore ? "/poster_half_bottom_1.prn" : "/poster_half_bottom.prn")));
        }
        if (r.ownBefore) {
            EXPECT_EQ(trelvo::test::readFile(operatorsFile.toStdString()), other);
        }
        window->onActionDelAllTask();
    }
}

// The board stops a print for lack of paper (error 1004); the operator
// continues it in the error box: the row shows the print starting again.
TEST_F(PrintRoadWindowTest, AContinuedPrintErrorShowsThePrintStartingAgain)
{
    build(false);
    window->onPreviewItemDoubleClicked(prn("paper.prn"));
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    table->setCurrentIndex(table->model()->index(0, 0));
    window->onBtnPrintStartClicked();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=paper.prn"), 1);
    for (int i = 0; i < 20 && (!state(0).startsWith("Printing:") || state(0) == "Printing:0.0%"); ++i)
        tickWindow(*window, 500);
    ASSERT_TRUE(state(0).startsWith("Printing:")) << state(0).toStdString();
    ASSERT_NE(state(0), "Printing:0.0%");

    const int index = tlsimPushError(1004, "Print stop lack paper", "Cancel", "Continue");
    Operator op([&](TLDialog *box) { click(box, "btn_ok"); });
    op.arm();
    ASSERT_TRUE(waitUntil([&] { return tlsimErrorAnswer(index) != 0; }));
    EXPECT_EQ(tlsimErrorAnswer(index), TL_ERROR_ANSWER_CONTINUE);
    EXPECT_EQ(op.modeSeen, 1004);
    EXPECT_EQ(state(0), "Printing:0.0%");
    EXPECT_TRUE(window->isPrintFlg());
}

namespace {

// A print task with a 21 x 21 QR code, made by the task road with the code
// switched on in the settings and shown by the window.
class QrRoadTest : public PrintRoadWindowTest
{
protected:
    void buildWithCode()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nQrCodeShowMode = 1;
        saveConfig(cfg);
        // The code settings as the QR code window stores them, in the
        // window's own settings file; put back after the test.
        TaskConfigManager settings(program, nullptr);
        kept = {settings.getQREnabled(), settings.getQRMode(), settings.getQRText(), settings.getQRWidth(),
                settings.getQRHeight()};
        keptValid = true;
        settings.setQREnabled(true);
        settings.setQRMode(58); // QR code
        settings.setQRText(QStringLiteral("SN-7"));
        settings.setQRWidth(21);
        settings.setQRHeight(21);
        build(false);
        // 70 x 35 mm, so that the preview shows the 21 mm code at a sensible size.
        const QString path = program + "/temp/coded.prn";
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(2000, 1000, 1, 1, tasks_test::noise(250 * 1000, 9))));
        made << path;
        window->onPreviewItemDoubleClicked(path);
        ASSERT_EQ(window->printTaskManager()->taskCount(), 1);
        ASSERT_TRUE(task(0).stTask.stEncodeInof.isFlg);
    }
    void TearDown() override
    {
        window.reset();
        if (keptValid) {
            TaskConfigManager settings(program, nullptr);
            settings.setQREnabled(kept.enabled);
            settings.setQRMode(kept.mode);
            settings.setQRText(kept.text);
            settings.setQRWidth(kept.width);
            settings.setQRHeight(kept.height);
        }
        PrintRoadWindowTest::TearDown();
    }
    TL_PRINT_TASK_EA task(int index) const
    {
        TL_PRINT_TASK_EA t{};
        EXPECT_TRUE(window->printTaskManager()->getTaskAt(&t, index));
        return t;
    }
    // The code image the board was handed with the last task sent: its
    // size, and whether it is a live image of this program (empty text
    // when the task went without a code).
    static QString sentCode(bool *live)
    {
        *live = false;
        QString sent;
        for (int i = 0; i < tlsimCommandCount(); ++i) {
            char line[512] = {};
            tlsimCommandAt(i, line, sizeof line);
            if (QByteArray(line).startsWith("tlPrintSendTask"))
                sent = QString::fromLatin1(line);
        }
        const QRegularExpression code(" code=(\\d+x\\d+) image=([0-9a-f]+) bytes=(\\d+)");
        const QRegularExpressionMatch m = code.match(sent);
        if (!m.hasMatch())
            return QString();
        EncodeInof image{};
        image.isFlg = true;
        image.pDataValue = m.captured(2).toULongLong(nullptr, 16);
        image.nDataSize = m.captured(3).toUInt();
        *live = CodeImageStore::instance().hold(image) != nullptr;
        return m.captured(1);
    }

    struct
    {
        bool enabled;
        int mode;
        QString text;
        int width, height;
    } kept{};
    bool keptValid = false;
};

} // namespace

// Unticking the task's QR group, or emptying its text, and saving: the task
// no longer carries the code, and prints without it.
TEST_F(QrRoadTest, UntickingOrEmptyingTheCodeTurnsItOffInTheTask)
{
    const struct
    {
        const char *what;
        std::function<void(TrelvoPrinterClassic &)> edit;
    } cases[] = {
        {"unticked", [](TrelvoPrinterClassic &w) {
             auto *group = w.findChild<QGroupBox *>("groupBox_QR");
             group->setFocus();
             QTest::keyClick(group, Qt::Key_Space);
         }},
        {"text emptied", [](TrelvoPrinterClassic &w) {
             auto *text = w.findChild<QLineEdit *>("lineEdit_QR_Data");
             text->selectAll();
             QTest::keyClick(text, Qt::Key_Delete);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        buildWithCode();
        QTableView *table = window->findChild<QTableView *>("tableView_task");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        ASSERT_TRUE(window->findChild<QGroupBox *>("groupBox_QR")->isChecked());
        c.edit(*window);
        auto *save = window->findChild<QPushButton *>("btn_taskSetSave");
        ASSERT_TRUE(save->isEnabled());
        save->click();
        EXPECT_FALSE(task(0).stTask.stEncodeInof.isFlg);

        tlsimClearCommands();
        window->onBtnPrintStartClicked();
        ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=coded.prn"), 1);
        bool live = false;
        EXPECT_EQ(sentCode(&live), QString());
        printToEnd();
        window.reset();
        tlCloseAll();
    }
}

// A history task whose code image belongs to an earlier run (as after a
// restart), put back and printed straight from the history table's menu:
// its code is drawn again and the board gets a live image.
TEST_F(QrRoadTest, AHistoryTaskPrintedFromItsMenuHandsOverItsCodeImage)
{
    buildWithCode();
    TL_PRINT_TASK_EA old = task(0);
    old.stTask.stEncodeInof.pDataValue = 0x10; // an address of another run
    window->historyTaskManager()->addHistoryTask(old);
    window->refreshHistoryTable();

    QTableView *history = window->findChild<QTableView *>("tableView_historyTask");
    history->selectionModel()->setCurrentIndex(history->model()->index(0, 0), QItemSelectionModel::SelectCurrent);
    const QPoint at = history->visualRect(history->model()->index(0, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, history->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(history->viewport(), &rightClick);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *print = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == "Print Start")
            print = a;
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    tlsimClearCommands();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());

    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=coded.prn"), 1);
    bool live = false;
    EXPECT_EQ(sentCode(&live), "21x21");
    EXPECT_TRUE(live) << "the board was handed an address of another run";
}

// The window keeps its own files (the task settings the QR code window
// stores, the history of prints) in the program folder it was given, the
// test process's own here: never beside the test programs, where every test
// program running at the same time would read and write them.
TEST_F(PrintRoadWindowTest, TheWindowsFilesLieInItsOwnProgramFolder)
{
    const std::string settingsFile = (program + "/System/taskConfig.ini").toStdString();
    const std::string keptSettings = trelvo::test::readFile(settingsFile);
    const std::unique_ptr<const std::string, std::function<void(const std::string *)>> restore(
        &keptSettings, [&](const std::string *kept) { trelvo::test::writeFile(settingsFile, *kept); });
    // What lies beside the test programs (left by other programs, if anything) stays as it is.
    const auto besideTheTests = [] {
        QStringList states;
        for (const char *name : {"System/taskConfig.ini", "TrelvoPrinter/historyTask.dat"}) {
            const QFileInfo f(QCoreApplication::applicationDirPath() + "/" + name);
            states << (f.exists() ? QStringLiteral("%1 %2 bytes, %3")
                                        .arg(name)
                                        .arg(f.size())
                                        .arg(f.lastModified().toMSecsSinceEpoch())
                                  : QStringLiteral("%1 none").arg(name));
        }
        return states;
    };
    const QStringList before = besideTheTests();
    // A window whose start-up has read the history, which it writes only then.
    handle = openReady();
    ASSERT_NO_FATAL_FAILURE(reopenWindow());
    window->onPreviewItemDoubleClicked(prn("filed.prn"));
    QTest::mouseClick(window->findChild<QToolButton *>("btn_taskSet"), Qt::LeftButton);
    QTableView *table = window->findChild<QTableView *>("tableView_task");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());

    // The QR code window, opened from the task page, confirmed with a text and a width.
    auto *group = window->findChild<QGroupBox *>("groupBox_QR");
    if (!group->isChecked()) {
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Space);
    }
    QTest::mouseClick(window->findChild<QPushButton *>("pushButton_25"), Qt::LeftButton);
    auto *qr = window->findChild<QRCodeWid *>();
    ASSERT_NE(qr, nullptr);
    ASSERT_TRUE(qr->isVisible());
    for (const auto &[edit, text] : {std::pair{"lineEdit_9", "SN-42"}, std::pair{"lineEdit_3", "33"}}) {
        auto *field = qr->findChild<QLineEdit *>(edit);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    QTest::mouseClick(qr->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_QR_Data")->text().toStdString(), "SN-42");
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_QR_width")->text().toStdString(), "33");
    const TaskConfigManager stored(program, nullptr);
    EXPECT_EQ(stored.getQRText().toStdString(), "SN-42");
    EXPECT_EQ(stored.getQRWidth(), 33);

    // A print to its end: its record in the history, which a window opened
    // again over the same folder shows.
    const int historyBefore = window->taskTables().historyCount();
    // The action tick enables the device buttons.
    auto *print = window->findChild<QToolButton *>("tbtn_print");
    ASSERT_TRUE(waitUntil([&] {
        tickWindow(*window, 500);
        return print->isEnabled();
    }));
    // The task page's code edits saved first: Print waits for them.
    QTest::mouseClick(window->findChild<QPushButton *>("btn_taskSetSave"), Qt::LeftButton);
    tlsimClearCommands();
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=filed.prn"), 1);
    printToEnd();
    ASSERT_TRUE(waitUntil([&] {
        tickWindow(*window, 500);
        return !window->isPrintFlg();
    }));
    ASSERT_EQ(window->taskTables().historyCount(), historyBefore + 1);
    window.reset();
    ASSERT_NO_FATAL_FAILURE(reopenWindow());
    ASSERT_EQ(window->taskTables().historyCount(), historyBefore + 1);
    EXPECT_EQ(window->taskTables().historyText(0, TaskTableModel::HName).toStdString(), "filed.prn");
    EXPECT_TRUE(QFileInfo::exists(program + "/TrelvoPrinter/historyTask.dat"));
    EXPECT_EQ(besideTheTests().join(" | ").toStdString(), before.join(" | ").toStdString());
}

// A long file name on the task page and on the preview page: on two lines at
// most, each within the file line's width and broken at a separator, start
// and extension in sight, the full path in the tool tip; the panel keeps the
// width it had for a short name.
TEST_F(PrintRoadWindowTest, ALongFileNameShowsOnTwoLinesWithItsPathInTheToolTip)
{
    build(false);
    window->resize(1600, 1000); // the operator's screen
    window->show();
    const QString shortPath = prn("a.prn");
    const QString path = prn("Customer_Order_2024-0815_Banner_Front_Window_Display_3200x1200mm_final_v3.prn");
    const auto expectFitted = [&](QLabel *name, int shortWidth) {
        ASSERT_TRUE(name->isVisible());
        const QStringList lines = name->text().split('\n');
        ASSERT_LE(lines.size(), 2) << name->text().toStdString();
        EXPECT_TRUE(lines.first().startsWith("Customer_")) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().endsWith('_') || lines.first().endsWith('-')) << lines.first().toStdString();
        EXPECT_TRUE(lines.last().endsWith(".prn")) << lines.last().toStdString();
        for (const QString &line : lines)
            EXPECT_LE(name->fontMetrics().horizontalAdvance(line), name->width()) << line.toStdString();
        EXPECT_EQ(name->toolTip().toStdString(), path.toStdString());
        EXPECT_EQ(name->width(), shortWidth);
    };

    {
        SCOPED_TRACE("task page");
        for (const QString &file : {shortPath, path})
            TLEvent::post(tlevent::AddFile{file});
        ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
        QTest::mouseClick(window->findChild<QToolButton *>("btn_taskSet"), Qt::LeftButton);
        QTableView *table = window->findChild<QTableView *>("tableView_task");
        auto *name = window->findChild<QLabel *>("label_42");
        const auto clickRow = [&](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(row, 0)).center());
            QCoreApplication::sendPostedEvents();
        };
        clickRow(0);
        ASSERT_EQ(name->text().toStdString(), "a.prn");
        const int shortWidth = name->width();
        clickRow(1);
        expectFitted(name, shortWidth);
    }
    {
        SCOPED_TRACE("preview page");
        QTest::mouseClick(window->findChild<QToolButton *>("btn_taskPreview"), Qt::LeftButton);
        auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
        list->loadFolder(program + "/temp", 0);
        ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == 2; }));
        auto *name = window->findChild<QLabel *>("label_20");
        const auto clickFile = [&](const QString &file) {
            const QList<QListWidgetItem *> found = list->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
            QCoreApplication::sendPostedEvents();
        };
        clickFile(shortPath);
        ASSERT_EQ(name->text().toStdString(), "a.prn");
        const int shortWidth = name->width();
        clickFile(path);
        expectFitted(name, shortWidth);
    }
}
