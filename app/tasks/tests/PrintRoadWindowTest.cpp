// The main window's print road, offscreen on the simulated board: files
// become tasks, Print sends the selected one once, the end of a print is
// logged and the next task starts.
#include "AdvancedTaskSetWidget.h"
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "AutoPrintMamager.h"
#include "BoxOperator.h"
#include "LastPrintFile.h"
#include "PrintLogFile.h"
#include "PrintTaskManager.h"
#include "PrnTestFiles.h"
#include "QtGbk.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TLPrnFileInfo.h"
#include "TaskConfigManager.h"
#include "TaskTableModel.h"
#include "PrintRoadWindowFixture.h"
#include "TrelvoPrinterClassic.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <cstring>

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
    table->setCurrentIndex(table->model()->index(0, 0));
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
    const QString hot = program + "/hot";
    QDir(hot).removeRecursively();
    QDir().mkpath(hot);
    const QString marker = hot + "/marker.txt";
    ASSERT_TRUE(trelvo::test::writeFile(marker.toStdString(), "x"));
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
    trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, marker);
    saveConfig(cfg);
    handle = openReady();
    reopenWindow();
    // What the connection does once it stands: the hot folders start.
    window->onConnectSuccessed();
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(watcher->isWatching());
    QDateTime clock = QDateTime::currentDateTime();
    watcher->setClock([&clock] { return clock; });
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
            window->printTracker().requestStop();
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
