// The print road end to end on the simulated board with the window's own
// timers running: the print button sends, the print-state timer sees the
// board end the print and the window goes on from there (the next row,
// removals, the panel after a cancel); the action tick after a start or
// stop; the hot folders' question and busy RIP; the task page's switches
// when the device refuses.
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "PrintRoadWindowFixture.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "QtGbk.h"
#include "RemoteChannels.h"
#include "RemoteFiles.h"
#include "RemotePeers.h"
#include "RipDlg.h"
#include "StandbyAction.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"

#include <QCheckBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <atomic>

namespace {

using PrintRoadRunningTest = PrintRoadWindowFixture;

} // namespace

TEST_F(PrintRoadRunningTest, ThePrintButtonSendsAndTheStateTimerEndsEachPrintThenTheNextRow)
{
    buildRunning(true);
    post(prn("first.prn"));
    post(prn("second.prn"));
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    const qint64 logBefore = logSize();
    const int historyBefore = window->taskTables().historyCount();
    tlsimClearCommands();

    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=first.prn"), 1);
    EXPECT_EQ(state(0), "Uploading");
    // The board prints on; the state timer ends the print and array mode
    // sends the next row.
    ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    ASSERT_TRUE(settle([&] { return state(1) == "Finished"; }));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=second.prn"), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 2);
    EXPECT_EQ(logSize() - logBefore, qint64(2 * sizeof(PrintLogRecord)));
    EXPECT_EQ(window->taskTables().historyCount() - historyBefore, 2);
    // Ordinary tasks stay; nothing is left to print.
    EXPECT_EQ(window->printTaskManager()->taskCount(), 2);
    EXPECT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));
}

TEST_F(PrintRoadRunningTest, MemoryAndHotFolderTasksLeaveTheListWhenTheStateTimerEndsThem)
{
    const QString hot = program + "/hot";
    QDir(hot).removeRecursively();
    QDir().mkpath(hot);
    const QString marker = hot + "/marker.txt";
    ASSERT_TRUE(trelvo::test::writeFile(marker.toStdString(), "x"));
    buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, marker);
    });
    const QString kept = prn("kept.prn");
    post(kept);

    // A memory task: its row goes, and its file with it, at its end.
    const QString memory = prn("memory.prn");
    TLEvent::post(tlevent::AddMemoryFile{memory});
    ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
    driver::click(taskTable(), taskTable()->model()->index(1, 0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(window->isPrintFlg());
    ASSERT_TRUE(settle([&] { return window->taskTables().rowCount() == 1; }));
    EXPECT_EQ(window->taskTables().nameAt(0), "kept.prn");
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(memory); }));

    // A file dropped into the print folder prints at once and goes the same way.
    window->onConnectSuccessed(); // the hot folders start once the connection stands
    AutoPrintMamager *watcher = window->autoPrintWatcher();
    ASSERT_NE(watcher, nullptr);
    if (QTimer *tick = watcher->findChild<QTimer *>())
        tick->setInterval(kTimerMs);
    ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));
    tlsimClearCommands();
    const QString dropped = hot + "/dropped.prn";
    made << dropped;
    ASSERT_TRUE(trelvo::test::writeFile(dropped.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 9))));
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=dropped.prn") == 1; }));
    ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && window->taskTables().rowCount() == 1; }));
    EXPECT_EQ(window->taskTables().nameAt(0), "kept.prn");
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(dropped); }));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(PrintRoadRunningTest, ACancelGivesTheSingleTaskPanelBack)
{
    buildRunning(false);
    post(prn("canceled.prn"));
    QWidget *panel = window->findChild<QWidget *>("widget_taskSetWid");
    ASSERT_TRUE(panel->isEnabled());
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0).startsWith("Printing:"); }));
    EXPECT_FALSE(panel->isEnabled());

    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    ASSERT_TRUE(settle([&] { return button("tbtn_stop")->isEnabled(); }));
    QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
    EXPECT_EQ(yes.messageSeen, "Are you sure to cancel?");
    ASSERT_TRUE(settle([&] { return state(0) == "Canceled"; }));
    EXPECT_FALSE(window->isPrintFlg());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(label("label_printCapacity_data"), "0.000 m2/h");
    // An ordinary task stays after a cancel.
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
}

TEST_F(PrintRoadRunningTest, PrintStartAndStopLetTheNextActionTickPass)
{
    buildRunning(false);
    post(prn("skipped.prn"));
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    // The action tick fires once per start from here; the state timer rests.
    timer("timer_stateCheck")->stop();
    QTimer *action = timer("timer_action");
    action->stop();
    action->setSingleShot(true);
    action->setInterval(0);
    QSignalSpy ticks(action, &QTimer::timeout);
    const auto tick = [&] {
        const int before = ticks.count();
        action->start();
        return waitUntil([&] { return ticks.count() == before + 1; });
    };

    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=skipped.prn"), 1);
    ASSERT_FALSE(button("tbtn_stop")->isEnabled());
    ASSERT_TRUE(tick());
    EXPECT_FALSE(button("tbtn_stop")->isEnabled()) << "the first tick after the start is passed over";
    ASSERT_TRUE(tick());
    EXPECT_TRUE(button("tbtn_stop")->isEnabled()) << "the next one shows the printing board";

    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    QTest::mouseClick(button("tbtn_stop"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintStop") == 1; }));
    ASSERT_FALSE(button("tbtn_stop")->isEnabled());
    ASSERT_TRUE(tick());
    EXPECT_FALSE(button("tbtn_stop")->isEnabled()) << "the first tick after the stop is passed over";
    EXPECT_FALSE(button("tbtn_print")->isEnabled());
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(100);
        return tick() && button("tbtn_print")->isEnabled();
    }));
}

TEST_F(PrintRoadRunningTest, TheArrayAndInkBoxesGoBackAndSayWhyWhenTheDeviceRefuses)
{
    // Every box shown: the array switch offered, head lines with white, oil and spot.
    buildRunning(false, [](TL_PRINTER_CONFIG &cfg) {
        cfg.stUiConfig.nArrayPrintShowMode = 1;
        cfg.stHeadConfig.nHeadCount = std::max(cfg.stHeadConfig.nHeadCount, 1);
        cfg.stHeadConfig.nColorPerHeadLine[0][5] = 8;  // white
        cfg.stHeadConfig.nColorPerHeadLine[0][6] = 10; // spot
        cfg.stHeadConfig.nColorPerHeadLine[0][7] = 9;  // oil
    });
    const struct
    {
        const char *what;
        const char *box;
        const char *failing;
        const char *message;
    } rows[] = {
        {"array print, read refused", "checkBox_arrayPrint", "tlReadCfgPara",
         "Failed to read the configuration from the device. Nothing was saved."},
        {"array print, store refused", "checkBox_arrayPrint", "tlSaveCfgPara",
         "Failed to save the configuration to the device."},
        {"oil, read refused", "checkBox_oilInk", "tlReadCfgPara",
         "Failed to read the configuration from the device. Nothing was saved."},
        {"oil, store refused", "checkBox_oilInk", "tlSaveCfgPara", "Failed to save the configuration to the device."},
        {"colour, read refused", "checkBox_colorInk", "tlReadCfgPara",
         "Failed to read the configuration from the device. Nothing was saved."},
        {"colour, store refused", "checkBox_colorInk", "tlSaveCfgPara",
         "Failed to save the configuration to the device."},
        {"white, store refused", "checkBox_whiteInk", "tlSaveCfgPara",
         "Failed to save the configuration to the device."},
        {"spot, store refused", "checkBox_spotInk", "tlSaveCfgPara", "Failed to save the configuration to the device."},
    };
    // The standby worker reads the record too, and could take the refusal
    // planted for the switch: it is stopped, and its loop seen to have
    // returned. Its start, queued by the connection, may not have run yet:
    // the stop is asked again until the call queued behind that start runs.
    StandbyAction *standby = window->standbyAction();
    std::atomic<bool> standbyReturned{false};
    QMetaObject::invokeMethod(standby, [&standbyReturned] { standbyReturned = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] {
        standby->stop();
        return standbyReturned.load();
    }));
    const auto stored = [] {
        const TL_PRINTER_CONFIG cfg = readConfig();
        const int *open = cfg.stCommonConfig.stCutInkConfig.nChlIsOpen;
        return std::vector<int>{int(cfg.stCommonConfig.nArrayPrintMode), open[0], open[1], open[2], open[3]};
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        auto *box = window->findChild<QCheckBox *>(QLatin1String(r.box));
        ASSERT_TRUE(box->isVisible());
        const bool before = box->isChecked();
        const auto storedBefore = stored();
        ASSERT_EQ(tlsimFailNext(r.failing, 11), 0);
        Operator ok([](TLDialog *b) { click(b, "btn_ok"); });
        ok.arm();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !ok.messageSeen.isEmpty(); }, 3000));
        EXPECT_EQ(ok.messageSeen, r.message);
        EXPECT_EQ(box->isChecked(), before);
        EXPECT_EQ(stored(), storedBefore);
    }
    // Accepted, the switch is stored as the box shows it.
    auto *array = window->findChild<QCheckBox *>("checkBox_arrayPrint");
    QTest::mouseClick(array, Qt::LeftButton);
    EXPECT_EQ(readConfig().stCommonConfig.nArrayPrintMode, array->isChecked() ? 1 : 0);
    EXPECT_EQ(window->config().stCommonConfig.nArrayPrintMode, array->isChecked() ? 1 : 0);
}

// A switch clicked again while the board keeps refusing goes back each time,
// and the operator is told by the one box still up, not by a box a click.
TEST_F(PrintRoadRunningTest, AnInkSwitchRefusedAgainIsToldByTheSameBox)
{
    buildRunning(false, [](TL_PRINTER_CONFIG &cfg) {
        cfg.stHeadConfig.nHeadCount = std::max(cfg.stHeadConfig.nHeadCount, 1);
        cfg.stHeadConfig.nColorPerHeadLine[0][7] = 9; // oil
    });
    auto *oil = window->findChild<QCheckBox *>("checkBox_oilInk");
    ASSERT_TRUE(oil->isVisible());
    const bool before = oil->isChecked();
    ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(oil, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(oil->isChecked(), before);
    }
    QStringList shown;
    for (TLDialog *box : TLDialog::openBoxes())
        if (box->isVisible())
            shown << box->findChild<QLabel *>("label_message")->text();
    EXPECT_EQ(shown, QStringList{"Failed to save the configuration to the device."});
    ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
    for (TLDialog *box : TLDialog::openBoxes())
        box->close();
}

TEST_F(PrintRoadRunningTest, FilesWaitingInThePrintFolderAskOnceWhetherToPrintDirectly)
{
    const QString hot = program + "/hotlist";
    QDir(hot).removeRecursively();
    QDir().mkpath(hot);
    for (const char *name : {"one.prn", "two.prn"}) {
        made << hot + "/" + name;
        ASSERT_TRUE(trelvo::test::writeFile((hot + "/" + name).toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 4))));
    }
    const struct
    {
        const char *what;
        const char *answer;
        int sends;
    } rows[] = {{"No leaves them waiting", "btn_cancel", 0}, {"Ok prints", "btn_ok", 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const char *answer = r.answer;
        Operator op([answer](TLDialog *box) { click(box, answer); });
        op.arm();
        tlsimClearCommands();
        // The hot folders start once the connection stands.
        buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
            cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 2;
            trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, hot + "/one.prn");
        });
        ASSERT_TRUE(waitUntil([&] { return op.modeSeen >= 0; }, 10000));
        EXPECT_EQ(op.messageSeen, "Do you want to print directly?");
        EXPECT_TRUE(op.cancelShown);
        EXPECT_EQ(window->taskTables().rowCount(), 2);
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), r.sends);
        window.reset();
    }
}

// The print hot folder is the folder of the file the record names
// ("hot\S.prn"), watched from the first connection on only when that file is
// there: otherwise the log says so once, a reconnection says nothing more,
// and a print file dropped into the folder is no task.
TEST_F(PrintRoadRunningTest, APrintHotFolderWhoseFileIsMissingIsNotWatchedAndTheLogSaysSoOnce)
{
    const QString hot = program + "/hot";
    const QString missing = "Print hot folder file does not exist, not watched: " + hot + "/S.prn";
    const struct
    {
        const char *what;
        bool folderMade, fileMade;
    } rows[] = {
        {"the folder and its file there", true, true},
        {"the folder there, not its file", true, false},
        {"neither there", false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QDir(hot).removeRecursively();
        if (r.folderMade) {
            ASSERT_TRUE(QDir().mkpath(hot));
        }
        if (r.fileMade) {
            ASSERT_TRUE(trelvo::test::writeFile((hot + "/S.prn").toStdString(), "x"));
        }
        const int logStart = log().size();
        buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
            cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
            trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, "hot\\S.prn");
        });
        // The hot folders start once the connection stands.
        ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() != nullptr; }));
        AutoPrintMamager *watcher = window->autoPrintWatcher();
        EXPECT_EQ(watcher->isWatching(), r.fileMade);
        watcher->setCheckInterval(kTimerMs);

        // The board unplugged and plugged in again: a second connection.
        ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
        TLEvent::post(tlevent::ConnectStatus{handle, false});
        ASSERT_TRUE(settle([&] { return !button("tbtn_print")->isEnabled(); }));
        ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
        TLEvent::post(tlevent::ConnectStatus{handle, true});
        ASSERT_TRUE(settle([&] { return log().mid(logStart).count("clean:") == 2; }));
        EXPECT_EQ(log().mid(logStart).count(missing), r.fileMade ? 0 : 1);
        EXPECT_EQ(log().mid(logStart).count("hot folder"), r.fileMade ? 0 : 1);

        // A print file dropped into the folder: printed from the watched
        // one, no task from the other.
        ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));
        tlsimClearCommands();
        ASSERT_TRUE(QDir().mkpath(hot));
        const QString dropped = hot + "/dropped.prn";
        made << dropped;
        ASSERT_TRUE(trelvo::test::writeFile(dropped.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 9))));
        if (r.fileMade) {
            EXPECT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=dropped.prn") == 1; }));
        } else {
            // Twenty of the watcher's ticks, had it one.
            for (int tick = 0; tick < 20; ++tick) {
                tlsimAdvanceTime(100);
                QTest::qWait(2 * kTimerMs);
            }
            EXPECT_EQ(window->taskTables().rowCount(), 0);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
            EXPECT_TRUE(QFileInfo::exists(dropped));
        }
        window.reset();
    }
    QDir(hot).removeRecursively();
}

TEST_F(PrintRoadRunningTest, AnImageMetWhileTheRipRunsIsTakenUpAgainAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(installRipEngine());
    const QString folder = program + "/ripin";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, folder);
    });
    // The connection, once it stands, (re)starts the image folder: the
    // pictures come after that.
    ASSERT_TRUE(waitUntil([&] { return window->autoRipWatcher() && window->autoRipWatcher()->isEnabled(); }));
    AutoRipWatcher *watcher = window->autoRipWatcher();
    ASSERT_NE(watcher, nullptr);
    watcher->setCheckInterval(kTimerMs);
    // Two pictures ready at the same look: the first starts the RIP, the
    // second finds it busy and waits.
    for (const char *name : {"a.png", "b.png"}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(folder + "/" + name));
    }
    ASSERT_TRUE(waitUntil([&] { return log().contains("rip busy!"); }, 20000));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(folder + "/a.prn") && QFileInfo::exists(folder + "/b.prn"); },
                          30000));
}

// The image hot folder the record names below the program folder
// ("later\img") is not there at start, and the operator makes it later in
// whatever letter case: its pictures are ripped once it is there, and again
// once it is gone and made anew in another case.
TEST_F(PrintRoadRunningTest, AnImageHotFolderMadeLaterInAnyLetterCaseIsWatchedOnceThere)
{
    ASSERT_NO_FATAL_FAILURE(installRipEngine());
    const QStringList tops = {"later", "Later", "LATER"};
    const struct
    {
        const char *what;
        const char *made, *madeAgain;
    } rows[] = {
        {"first in the record's letter case", "later/img", "LATER/IMG"},
        {"first in another letter case", "Later/Img", "later/img"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        for (const QString &top : tops)
            QDir(program + "/" + top).removeRecursively();
        buildRunning(false, [&](TL_PRINTER_CONFIG &cfg) {
            cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
            trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, "later\\img");
        });
        // The connection, once it stands, starts the image folder.
        ASSERT_TRUE(waitUntil([&] { return window->autoRipWatcher() && window->autoRipWatcher()->isEnabled(); }));
        window->autoRipWatcher()->setCheckInterval(kTimerMs);
        for (const char *made : {r.made, r.madeAgain}) {
            SCOPED_TRACE(made);
            for (const QString &top : tops)
                QDir(program + "/" + top).removeRecursively();
            const QString folder = program + "/" + made;
            ASSERT_TRUE(QDir().mkpath(folder));
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(folder + "/picture.png"));
            EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(folder + "/picture.prn"); }, 30000));
            // The RIP done before the folder goes.
            EXPECT_TRUE(waitUntil([&] { return !window->ripDialog() || window->ripDialog()->ripState() != 1; }));
        }
        window.reset();
    }
    for (const QString &top : tops)
        QDir(program + "/" + top).removeRecursively();
}

TEST_F(PrintRoadRunningTest, APictureARemoteProgramSentLeavesTheListWithItsFileAfterItsPrint)
{
    ASSERT_NO_FATAL_FAILURE(installRipEngine());
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    ui->setWebSocketServerEnable(true);
    ui->setWebSocketServerPort(0); // the system's choice, read back below
    const std::unique_ptr<IAppUiConfig, void (*)(IAppUiConfig *)> restore(
        ui, [](IAppUiConfig *c) { c->setWebSocketServerEnable(false); });
    buildRunning(false);
    // The server listens once the connection stands.
    WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(waitUntil([&] { return server->listeningPort() != 0; }));
    const QString ordinary = prn("ordinary.prn");
    post(ordinary);

    // A program on the network has a picture of the remote folder ripped into a task.
    const QString remoteFolder = RemoteFiles(program, ui->remoteFilesDir()).folder();
    QDir().mkpath(remoteFolder);
    const QString picture = remoteFolder + "/remote.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(image.save(picture));
    remote_test::WebSocketPeer peer(server->listeningPort());
    ASSERT_TRUE(peer.connected());
    peer.send(R"({"command":"add_picture_file","data":{"path":"remote.png"}})");
    QJsonObject answer;
    ASSERT_TRUE(waitUntil(
        [&] {
            while (!peer.texts.isEmpty() && answer.isEmpty()) {
                const QJsonObject o = QJsonDocument::fromJson(peer.texts.takeFirst().toUtf8()).object();
                if (o.value("command").toString() == "add_picture_file")
                    answer = o.value("data").toObject();
            }
            return !answer.isEmpty();
        },
        30000));
    ASSERT_TRUE(answer.value("ret").toBool()) << QJsonDocument(answer).toJson().toStdString();
    const QString uuid = answer.value("uuid").toString();
    const int row = window->taskTables().rowOfTask(uuid);
    ASSERT_EQ(row, 1);
    const QString ripped = remoteFolder + "/remote.prn";
    ASSERT_TRUE(QFileInfo::exists(ripped));

    // Printed to its end, the remote task goes with its file.
    driver::click(taskTable(), taskTable()->model()->index(row, 0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(window->isPrintFlg());
    ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && window->taskTables().rowCount() == 1; }));
    EXPECT_EQ(window->taskTables().rowOfTask(uuid), -1);
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(ripped) && !QFileInfo::exists(ripped + ".bmp"); }));

    // The operator's own task prints after it and stays, with its file.
    ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
    driver::click(taskTable(), taskTable()->model()->index(0, 0));
    QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    EXPECT_EQ(window->taskTables().rowCount(), 1);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(ordinary));
}
