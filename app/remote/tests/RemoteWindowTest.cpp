// The main window's remote control offscreen on the simulated board: UDP
// texts over loopback, the JSON channels' commands as their workers hand
// them over, and what reached the board, the files and the answers.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoxOperator.h"
#include "CommandRunner.h"
#include "DeviceCommand.h"
#include "DeviceFixture.h"
#include "EngineerSetWidget.h"
#include "RemoteWindowFixture.h"
#include "HistoryTaskManager.h"
#include "JobTestNet.h"
#include "PrintEndTracker.h"
#include "PermissionBits.h"
#include "PrintLogFile.h"
#include "PrintTaskManager.h"
#include "PrnTestFiles.h"
#include "QStringPrinter.h"
#include "ResizableLabel.h"
#include "RemoteChannels.h"
#include "RipDlg.h"
#include "RipTcpServer.h"
#include "RipTestImages.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "TaskTableModel.h"
#include "TrelvoPrinterClassic.h"
#include "UdpServerWorker.h"
#include "XLogger.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTableView>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

class CapturingRunner : public CommandRunner
{
public:
    explicit CapturingRunner(std::vector<std::vector<std::string>> *calls)
        : m_calls(calls)
    {
    }
    int run(const std::vector<std::string> &argv) override
    {
        m_calls->push_back(argv);
        return 0;
    }

private:
    std::vector<std::vector<std::string>> *m_calls;
};

using RemoteWindowTest = RemoteWindowFixture;

// The device buttons as the running program shows them: the real action
// tick follows the board, on a short interval.
bool followBoard(TrelvoPrinterClassic &window)
{
    window.findChild<QTimer *>("timer_action")->start(10);
    return waitUntil([&window] { return window.findChild<QToolButton *>("tbtn_print")->isEnabled(); });
}

// The window following the board and shown, with a task for each file in
// order and the first row's task on the task page, as a click on its row
// shows it; the task table.
QTableView *showFirstOf(TrelvoPrinterClassic &window, const QStringList &files)
{
    EXPECT_TRUE(followBoard(window));
    window.show();
    QApplication::setActiveWindow(&window);
    for (const QString &file : files)
        window.onPreviewItemDoubleClicked(file);
    auto *table = window.findChild<QTableView *>("tableView_task");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    return table;
}

// The texts of the message boxes open now, oldest first.
QStringList shownBoxes()
{
    QStringList shown;
    for (TLDialog *box : TLDialog::openBoxes())
        shown << box->findChild<QLabel *>("label_message")->text();
    return shown;
}

} // namespace

TEST_F(RemoteWindowTest, UdpTextCommandsActOnTheBoardAndAnswer)
{
    build(openReady());
    tlsimClearCommands();

    // A jog toggles: the first starts the move, the second stops it.
    EXPECT_EQ(udp("XLeft"), "XLeft:ok");
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=1"), 1);
    EXPECT_EQ(udp("XLeft"), "XLeft:ok");
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=0"), 1);
    tlsimAdvanceTime(60000);

    const QByteArray moto = udp("Get MOTO X");
    EXPECT_TRUE(moto.startsWith("Get MOTO X,RUN=0,POS=")) << moto.constData();

    const struct
    {
        const char *text;
        const char *answer;
    } rows[] = {
        {"State", "State:0x0"},
        {"IsOnOff", "IsOnOff:1"},
        {"In", "In:0x0"},
        // Start without an argument, stop and pause with their buttons off.
        {"SetPrintStart", "SetPrintStart:err"},
        {"Stop", "Stop:err"},
        {"Pause", "Pause:err"},
        // A print file the peer may not name: outside the remote-files folder.
        {"SetPrintFile ../../etc/passwd.prn", "SetPrintFile ../../etc/passwd.prn:err"},
        {"SetPrintFile missing.prn", "SetPrintFile missing.prn:err"},
        {"SpecialPrintMode:6", "SpecialPrintMode:6:err"},
        {"printparaclean", "printparaclean:err"},
        {"SpotIndex=4&SpotEnable=1&SpotMode=1&SpotDensity=50&SpotIndent=2",
         "SpotIndex=4&SpotEnable=1&SpotMode=1&SpotDensity=50&SpotIndent=2:err"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(udp(r.text), QByteArray(r.answer));
    }
    // The board id, high word then low word; zeros when it cannot be read.
    ASSERT_EQ(tlsimSetFlashId(nullptr, 0x00AB12CD, 0x00000F01), 0);
    EXPECT_EQ(udp("TaskGetBoardId"), "TaskGetBoardId:AB12CDF01");
    ASSERT_EQ(tlsimFailNext("tlGetFlashId", 11), 0);
    EXPECT_EQ(udp("TaskGetBoardId"), "TaskGetBoardId:00");

    // Settings commands reach the board's record and the parameter map.
    EXPECT_EQ(udp("SpecialPrintMode : 5"), "SpecialPrintMode : 5:ok");
    EXPECT_EQ(readConfig().stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode, 5);
    EXPECT_EQ(udp("SetPrintPara nSpeed=2, XMargin = 10.5"), "SetPrintPara nSpeed=2, XMargin = 10.5:ok");
    EXPECT_EQ(window->remotePrintParameters().at("XMargin"), "10.5");
    EXPECT_EQ(window->remotePrintParameters().at("nSpeed"), "2");
    EXPECT_EQ(udp("PrintParaClean"), "PrintParaClean:ok");
    EXPECT_TRUE(window->remotePrintParameters().empty());
}

// "WaveConfigSet:" names a folder of the program's "wave": the choice goes
// into "DeviceConfig.ini" and the board's record, the voltage to the board,
// and the record is backed up on the board when the configuration lives there.
// ":ok" only when the folder is set in all three; a refused store or backup
// leaves the three agreeing, through the next connection too.
TEST_F(RemoteWindowTest, AUdpWaveFolderChoiceReachesTheSettingsTheRecordAndTheBoard)
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    center->setLoadConfigSel(2);
    center->setWaveDir(QStringLiteral("Before"));
    for (const char *folder : {"wave/Wave1", "wave/wave2"})
        QDir(programDir()).mkpath(folder);
    const TLHANDLE h = openReady();
    // The board's copy as this program stored it.
    ASSERT_EQ(BoardCopy::storeRecord(h, center), 0);
    build(h);
    window->setDeviceSleep(boardSleep());
    const auto storedWave = [this] { return QString::fromLatin1(readConfig().stCommonConfig.sWaveCfgPathName); };
    const auto boardCopy = [] {
        TL_PRINTER_CONFIG copy{};
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &copy), 0);
        return QString::fromLatin1(copy.stCommonConfig.sWaveCfgPathName);
    };
    const struct
    {
        const char *text;
        const char *failNext; // a board call that fails once, or none
        const char *answer;
        const char *waveDir, *record; // after it
        int setWave, backups;         // what the board recorded
        const char *logged;           // a log line it leaves, or none
    } rows[] = {
        {"WaveConfigSet:Wave3", nullptr, "WaveConfigSet:Wave3:err", "Before", nullptr, 0, 0, nullptr},
        {"WaveConfigSet : Wave1", nullptr, "WaveConfigSet : Wave1:ok", "Wave1", "wave\\wave1", 1, 1, nullptr},
        // The board keeps its copy: the record and the settings go back to it.
        {"WaveConfigSet:wave2", "tlBackupCfgPara", "WaveConfigSet:wave2:err", "Wave1", "wave\\wave1", 1, 0,
         "backup data error:9"},
        // The record refused: the settings are not touched.
        {"WaveConfigSet:wave2", "tlSaveCfgPara", "WaveConfigSet:wave2:err", "Wave1", "wave\\wave1", 0, 0,
         "Failed to save config, wave folder not stored: 9"},
        // The folder is set everywhere; only the voltage did not reach the heads.
        {"WaveConfigSet:wave2", "tlSetWave", "WaveConfigSet:wave2:err", "wave2", "wave\\wave2", 0, 1,
         "Set wave error!"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        tlsimClearCommands();
        const QString before = storedWave();
        if (r.failNext) {
            ASSERT_EQ(tlsimFailNext(r.failNext, 9), 0);
        }
        EXPECT_EQ(udp(r.text), QByteArray(r.answer));
        EXPECT_EQ(center->waveDir(), QLatin1String(r.waveDir));
        EXPECT_EQ(storedWave(), r.record ? QLatin1String(r.record) : before);
        EXPECT_EQ(boardCopy(), storedWave());
        EXPECT_EQ(tlsimCountCommands("tlSetWave"), r.setWave);
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), r.backups);
        if (r.logged) {
            XLogger::instance()->flush();
            EXPECT_TRUE(log().contains(r.logged));
        }
    }

    // A refused backup, then the board comes back: the record it gives and
    // the settings still name the same folder.
    ASSERT_EQ(tlsimFailNext("tlBackupCfgPara", 9), 0);
    EXPECT_EQ(udp("WaveConfigSet:Wave1"), "WaveConfigSet:Wave1:err");
    window->onConnectStatusChanged(h, false);
    window->onConnectStatusChanged(h, true);
    window->onCheckDeviceTimeout();
    EXPECT_EQ(storedWave(), "wave\\wave2");
    EXPECT_EQ(center->waveDir(), "wave2");
    // Asked again with the board storing: set everywhere.
    EXPECT_EQ(udp("WaveConfigSet:Wave1"), "WaveConfigSet:Wave1:ok");
    EXPECT_EQ(storedWave(), "wave\\wave1");
    EXPECT_EQ(boardCopy(), "wave\\wave1");
    EXPECT_EQ(center->waveDir(), "Wave1");
    // The board's copy holds the record: the next connection takes it, nothing to write.
    EXPECT_FALSE(BoardCopy::isOutdated(center));

    // The settings file cannot be written: the record goes back and the
    // peer is told.
    const QString ini = center->appDirPath() + "/System/DeviceConfig.ini";
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(QFile::encodeName(ini).constData(), 0444);
        EXPECT_EQ(udp("WaveConfigSet:wave2"), "WaveConfigSet:wave2:err");
        ::chmod(QFile::encodeName(ini).constData(), 0644);
    }
    EXPECT_EQ(storedWave(), "wave\\wave1");
    EXPECT_EQ(boardCopy(), "wave\\wave1");
    EXPECT_EQ(center->waveDir(), "Wave1");
}

// With the configuration kept on the board, a connection takes the board's
// copy as the record unless this computer's is newer. A peer's
// "SpecialPrintMode:" is answered ":ok" only for a value that survives the
// next connection: it is written to the board then, not replaced. Where the
// settings file cannot keep the mark that the record is newer, the value
// would not survive: ":err".
TEST_F(RemoteWindowTest, AUdpSpecialPrintModeInTheBoardModeSurvivesTheNextConnection)
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    center->setLoadConfigSel(2);
    const auto unmark = qScopeGuard([center] { BoardCopy::setOutdated(center, false); });
    const TLHANDLE h = openReady();
    // The board's copy as this program stored it.
    ASSERT_EQ(BoardCopy::storeRecord(h, center), 0);
    build(h);
    window->setDeviceSleep(boardSleep());
    const auto mode = [] { return readConfig().stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode; };
    const auto boardMode = [] {
        TL_PRINTER_CONFIG copy{};
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &copy), 0);
        return copy.stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode;
    };
    const auto reconnect = [&] {
        window->onConnectStatusChanged(h, false);
        window->onConnectStatusChanged(h, true);
        window->onCheckDeviceTimeout();
    };
    ASSERT_EQ(boardMode(), mode());

    EXPECT_EQ(udp("SpecialPrintMode:2"), "SpecialPrintMode:2:ok");
    tlsimClearCommands();
    reconnect();
    EXPECT_EQ(recordCommands().takes, 0);
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(boardMode(), 2);
    EXPECT_FALSE(BoardCopy::isOutdated(center));

    const QString ini = center->appDirPath() + "/System/DeviceConfig.ini";
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(QFile::encodeName(ini).constData(), 0444);
        EXPECT_EQ(udp("SpecialPrintMode:3"), "SpecialPrintMode:3:err");
        ::chmod(QFile::encodeName(ini).constData(), 0644);
    }
    // The next connection takes the board's copy back, as the answer said.
    reconnect();
    EXPECT_EQ(mode(), 2);
}

// Flash spraying switched by a peer ("Flush", the JSON "flash") or by the
// operator's button: a switch the board or the record store refused answers
// so (the operator's press is told on the screen), leaves the board and the
// record as they were, and the next press asks for the same switch again.
TEST_F(RemoteWindowTest, AFlashSwitchTheBoardDidNotMakeIsNoSuccessAndTheNextPressMakesIt)
{
    const TLHANDLE h = openReady();
    build(h);
    ASSERT_TRUE(followBoard(*window));
    auto *flash = window->findChild<QToolButton *>("tbtn_flash");
    const auto boardSprays = [h] {
        bool on = false;
        EXPECT_EQ(tlGetFlashEnable(h, &on), 0);
        return on;
    };
    enum Road { Udp, Json, Button };
    const auto press = [&](Road road) {
        switch (road) {
        case Udp:
            return udp("Flush") == "Flush:ok";
        case Json: {
            const QList<QJsonObject> replies = serial(command("flash"));
            return replies.size() == 1 && replies.first().value("data").toObject().value("ret").toBool();
        }
        case Button:
            QTest::mouseClick(flash, Qt::LeftButton);
            return true;
        }
        return false;
    };
    const QString boardRefused = "The board refused to switch the flash spraying (code 16).";
    const struct
    {
        const char *what;
        Road road;
        const char *failNext; // a board call refused once
        QStringList told;     // what the operator's screen says then
    } rows[] = {
        {"a peer's Flush, the switch refused", Udp, "tlFlash", {}},
        {"a peer's Flush, the record refused", Udp, "tlSaveCfgPara", {}},
        {"a peer's JSON flash, the switch refused", Json, "tlFlash", {}},
        {"the operator's press, the switch refused", Button, "tlFlash", {boardRefused}},
    };
    const auto answerBoxes = [] {
        for (TLDialog *box : TLDialog::openBoxes())
            QTest::mouseClick(box->findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        answerBoxes(); // what the connection said
        ASSERT_FALSE(boardSprays());
        ASSERT_EQ(tlsimFailNext(r.failNext, 16), 0);
        if (r.road != Button) {
            EXPECT_FALSE(press(r.road));
        } else {
            press(r.road);
        }
        EXPECT_EQ(shownBoxes(), r.told);
        answerBoxes();
        EXPECT_FALSE(boardSprays());
        EXPECT_FALSE(readConfig().stCommonConfig.stFlashConfig.bFlashEn);

        // The operator presses the button: spraying goes on, and shows.
        tlsimClearCommands();
        press(Button);
        EXPECT_EQ(tlsimCountCommands("tlFlash on=1"), 1);
        EXPECT_TRUE(boardSprays());
        EXPECT_TRUE(readConfig().stCommonConfig.stFlashConfig.bFlashEn);
        EXPECT_TRUE(waitUntil([&] { return flash->property("IconState").toString() == "Active"; }));
        // The peer switches it off again.
        EXPECT_TRUE(press(r.road == Json ? Json : Udp));
        EXPECT_EQ(tlsimCountCommands("tlFlash on=0"), 1);
        EXPECT_FALSE(boardSprays());
        EXPECT_FALSE(readConfig().stCommonConfig.stFlashConfig.bFlashEn);
        EXPECT_TRUE(waitUntil([&] { return flash->property("IconState").toString() != "Active"; }));
    }
}

// A peer's start of the current task with an empty task list is answered
// ":err"; a print the board refuses, asked for by a peer or by the
// operator's Print, is shown to the operator with the board's code and
// logged as an error. The next Print the board takes prints.
TEST_F(RemoteWindowTest, APrintTheBoardRefusesIsShownAsAFailureAndAnEmptyListIsRefused)
{
    build(openReady());
    ASSERT_TRUE(followBoard(*window));
    auto *print = window->findChild<QToolButton *>("tbtn_print");
    tlsimClearCommands();
    EXPECT_EQ(udp("SetPrintStart 0"), "SetPrintStart 0:err");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);

    const QString path = programDir() + "/temp/job.prn";
    ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    window->onPreviewItemDoubleClicked(path);
    ASSERT_EQ(window->printTaskManager()->taskCount(), 1);

    const QString refused = "The board refused the print task (code 16).";
    const struct
    {
        const char *what;
        std::function<void()> ask;
    } rows[] = {
        // Answered after the start, with what the board did.
        {"a peer's start of the current task", [&] { EXPECT_EQ(udp("SetPrintStart 0"), "SetPrintStart 0:err"); }},
        {"a peer's test chart", [&] { EXPECT_EQ(udp("SetPrintStart 3"), "SetPrintStart 3:err"); }},
        {"the operator's Print", [&] { QTest::mouseClick(print, Qt::LeftButton); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); }));
        const qint64 mark = log().size();
        ASSERT_EQ(tlsimFailNext("tlPrintSendTask", 16), 0);
        r.ask();
        ASSERT_TRUE(waitUntil([] { return TLDialog::isOpen(); }));
        EXPECT_EQ(shownBoxes(), QStringList{refused});
        EXPECT_TRUE(log().mid(int(mark)).contains(QRegularExpression("error \\S+ .*Failed to upload task: 16")))
            << log().mid(int(mark)).toStdString();
        EXPECT_FALSE(window->isPrinting());
        QTest::mouseClick(TLDialog::openBoxes().first()->findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
        EXPECT_FALSE(TLDialog::isOpen());
    }

    // The board takes the next one.
    ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); }));
    tlsimClearCommands();
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=job.prn"), 1);
    EXPECT_TRUE(shownBoxes().isEmpty());
}

// Five copies saved on the task the page shows, then the table's current
// row moved on without the page following it: by the Down key, or by a
// peer's progress query for a waiting task, answered "Not this task!". A
// peer's "SetPrintStart 0" prints the task the page shows with its five
// copies, as the operator's Print does.
TEST_F(RemoteWindowTest, APeersStartPrintsTheTaskThePageShowsWhereverTheCurrentRowMoved)
{
    const QString temp = programDir() + "/temp/";
    for (const char *name : {"shown.prn", "below.prn"})
        ASSERT_TRUE(trelvo::test::writeFile((temp + name).toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    const auto peersStart = [this] { EXPECT_EQ(udp("SetPrintStart 0"), "SetPrintStart 0:ok"); };
    const auto operatorsPrint = [this] {
        QTest::mouseClick(window->findChild<QToolButton *>("tbtn_print"), Qt::LeftButton);
    };
    const struct
    {
        const char *what;
        std::function<void(QTableView *)> move;
        std::function<void()> start;
    } rows[] = {
        {"the Down key, a peer's SetPrintStart 0", [](QTableView *table) { QTest::keyClick(table, Qt::Key_Down); },
         peersStart},
        {"the Down key, the operator's Print", [](QTableView *table) { QTest::keyClick(table, Qt::Key_Down); },
         operatorsPrint},
        {"a peer's progress query, a peer's SetPrintStart 0",
         [this](QTableView *) {
             const QString below = window->taskTables().taskIdAt(1);
             const QList<QJsonObject> answers = server(command("report_print_progress", {{"uuid", below}}));
             ASSERT_EQ(answers.size(), 1);
             EXPECT_EQ(answers.first().value("data").toObject().value("message").toString(), "Not this task!");
         },
         peersStart},
        {"a peer's progress query, the operator's Print",
         [this](QTableView *) {
             server(command("report_print_progress", {{"uuid", window->taskTables().taskIdAt(1)}}));
         },
         operatorsPrint},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        build(openReady());
        QTableView *table = showFirstOf(*window, {temp + "shown.prn", temp + "below.prn"});
        auto *copies = window->findChild<QLineEdit *>("lineEdit_nPage");
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, "5");
        QTest::mouseClick(window->findChild<QPushButton *>("btn_taskSetSave"), Qt::LeftButton);
        table->setFocus();

        r.move(table);
        ASSERT_EQ(table->currentIndex().row(), 1);
        tlsimClearCommands();
        r.start();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        TL_PRINT_TASK sent{};
        ASSERT_EQ(tlsimGetLastTask(nullptr, &sent), 0);
        EXPECT_STREQ(sent.cImageFileName, "shown.prn");
        EXPECT_EQ(sent.nPage, 5u);
        EXPECT_TRUE(shownBoxes().isEmpty());
        window.reset();
        tlsimAdvanceTime(600000); // the board ends the print
        tlCloseAll();
    }
}

// The positioning-template chart is drawn from the task the page shows (16
// dots at 720 dpi), not the row below it (64 dots at 1440 dpi) that the
// Down key or a peer's progress query for it made current without the page
// following: that task's width and resolution reach the board.
TEST_F(RemoteWindowTest, TheTemplateChartTakesTheTaskThePageShowsWhereverTheCurrentRowMoved)
{
    const QString temp = programDir() + "/temp/";
    ASSERT_TRUE(trelvo::test::writeFile((temp + "shown.prn").toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    ASSERT_TRUE(trelvo::test::writeFile(
        (temp + "below.prn").toStdString(),
        tasks_test::qmrxFile(64, 40, 4, 1, std::vector<uint8_t>(8 * 4 * 40, 0xFF), 1440, 1440)));
    const struct
    {
        const char *what;
        std::function<void(QTableView *)> move;
    } rows[] = {
        {"the Down key", [](QTableView *table) { QTest::keyClick(table, Qt::Key_Down); }},
        {"a peer's progress query",
         [this](QTableView *) {
             const QList<QJsonObject> answers =
                 server(command("report_print_progress", {{"uuid", window->taskTables().taskIdAt(1)}}));
             ASSERT_EQ(answers.size(), 1);
             EXPECT_EQ(answers.first().value("data").toObject().value("message").toString(), "Not this task!");
         }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        build(openReady());
        QTableView *table = showFirstOf(*window, {temp + "shown.prn", temp + "below.prn"});
        table->setFocus();

        r.move(table);
        ASSERT_EQ(table->currentIndex().row(), 1);
        tlsimClearCommands();
        QTest::mouseClick(window->findChild<QPushButton *>("btn_printLocationFile"), Qt::LeftButton);
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        TL_PRINT_TASK sent{};
        ASSERT_EQ(tlsimGetLastTask(nullptr, &sent), 0);
        EXPECT_EQ(sent.ptdPrintType, 12u);
        EXPECT_EQ(sent.stPrnInfo.nWidth, 16u);
        EXPECT_EQ(sent.stPrnInfo.nXDPI, 720u);
        EXPECT_TRUE(shownBoxes().isEmpty());
        window.reset();
        tlsimAdvanceTime(600000); // the board ends the chart
        tlCloseAll();
    }
}

// "CleanAllTask" empties the task list, but never while a print runs.
TEST_F(RemoteWindowTest, AUdpCleanAllTaskWaitsForNoPrint)
{
    build(openReady());
    for (const char *name : {"one.prn", "two.prn"}) {
        const QString path = programDir() + "/temp/" + name;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        window->onPreviewItemDoubleClicked(path);
    }
    ASSERT_EQ(window->printTaskManager()->taskCount(), 2);
    ASSERT_TRUE(window->onBtnPrintStartClicked());
    for (int tick = 0; tick <= PrintEndTracker::kStartWaitTicks; ++tick)
        window->onStateCheckTimeout();
    ASSERT_TRUE(window->isPrinting());

    EXPECT_EQ(udp("CleanAllTask"), "CleanAllTask:err");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->printTaskManager()->taskCount(), 2);

    // The print ends; then the list goes.
    tlsimAdvanceTime(600000);
    window->onStateCheckTimeout();
    ASSERT_TRUE(waitUntil([this] {
        tlsimAdvanceTime(1000);
        window->onStateCheckTimeout();
        return !window->isPrinting();
    }));
    EXPECT_EQ(udp("CleanAllTask"), "CleanAllTask:ok");
    ASSERT_TRUE(waitUntil([this] { return window->printTaskManager()->taskCount() == 0; }));
    EXPECT_EQ(window->findChild<QTableView *>("tableView_task")->model()->rowCount(), 0);
}

// While a device error's box is open, "ShowErrorCode" names the error's code
// (1004 is 0x3ec); the box closed, it answers 0.
TEST_F(RemoteWindowTest, ShowErrorCodeNamesTheOpenDeviceError)
{
    build(openReady());
    QByteArray whileOpen;
    Operator op([&](TLDialog *box) {
        whileOpen = udp("ShowErrorCode");
        click(box, "btn_cancel");
    });
    op.arm();
    const int index = tlsimPushError(1004, "Print stop lack paper", "Cancel", "Continue");
    ASSERT_TRUE(waitUntil([&] { return tlsimErrorAnswer(index) != 0; }));
    EXPECT_EQ(whileOpen, "ShowErrorCode:0x3ec");
    EXPECT_EQ(udp("ShowErrorCode"), "ShowErrorCode:0x0");
}

// A peer asks for a test print while the operator has "-" typed in the X
// margin field, on the way to "-5": the chart prints with the margin stored,
// the field stays the operator's and no box interrupts them.
TEST_F(RemoteWindowTest, AUdpTestPrintLeavesTheMarginTheOperatorIsTyping)
{
    build(openReady());
    const double stored = readConfig().stCommonConfig.stMarginConfig.fX1Margin;
    auto *margin = window->findChild<QLineEdit *>("lineEdit");
    margin->selectAll();
    QTest::keyClicks(margin, "-");
    tlsimClearCommands();
    EXPECT_EQ(udp("SetPrintStart 1"), "SetPrintStart 1:ok");
    EXPECT_EQ(shownBoxes(), QStringList());
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file= type="), 1);
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    TL_PRINT_TASK chart{};
    ASSERT_EQ(tlsimGetLastTask(nullptr, &chart), 0);
    EXPECT_DOUBLE_EQ(chart.fXMargin, stored);
    EXPECT_EQ(margin->text(), "-");
}

TEST_F(RemoteWindowTest, UdpCommandsWithoutDeviceRefuse)
{
    build(0);
    EXPECT_EQ(udp("State"), "State:0x80000000");
    EXPECT_EQ(udp("IsOnOff"), "IsOnOff:0");
    EXPECT_EQ(udp("SetPrintPara XMargin=1"), "SetPrintPara XMargin=1:err");
    EXPECT_TRUE(window->remotePrintParameters().empty());
}

TEST_F(RemoteWindowTest, SerialCommandsAnswerOnTheLine)
{
    build(openReady());
    ASSERT_EQ(tlsimSetFlashId(nullptr, 0x1abcd, 0xFFFFFFFF), 0);
    tlsimClearCommands();

    const struct
    {
        const char *name;
        QJsonObject data;
        QJsonObject answer;
    } rows[] = {
        {"device_state", {}, {{"ret", true}, {"state", "0X0"}}},
        {"connect_state", {}, {{"ret", true}, {"state", true}}},
        {"get_boardid", {}, {{"ret", true}, {"id1", "1ABCD"}, {"id2", "FFFFFFFF"}}},
        {"set_motor", {{"motor", "X"}, {"mode", 4}, {"distance", 5}},
         {{"motor", "X"}, {"mode", 4}, {"ret", false}, {"distance", 5}}},
        {"set_motor", {{"motor", "x"}, {"mode", 0}, {"distance", 5}},
         {{"motor", "x"}, {"mode", 0}, {"ret", false}, {"distance", 5}}},
        {"print_info", {}, {{"ret", false}}},
        {"rip_info", {}, {{"ret", true}, {"state", "finished"}, {"progress", 100}, {"message", "Rip finished!"}}},
        {"get_taskcount", {}, {{"ret", true}, {"count", 0}}},
        {"get_printprogress", {}, {{"ret", true}, {"state", "idle"}, {"progress", 0}}},
        {"print_start", {{"uuid", "20240101120000123"}}, {{"ret", false}, {"message", "Task not found!"}}},
        {"print_pause", {{"uuid", "job.prn"}}, {{"ret", false}, {"message", "The device is not printing!"}}},
        {"print_cancel", {{"uuid", "x"}}, {{"ret", false}, {"message", "The device is not printing!"}}},
        {"handle_dialog", {}, {{"ret", true}, {"select", false}}},
        {"set_print_parameters", {{"XMargin", "12.5"}, {"YMargin", 3}}, {{"ret", true}, {"XMargin", 12.5}}},
        // Peer paths outside the remote-files folder are answered as files not there.
        {"add_print_file", {{"path", "/etc/hosts.prn"}},
         {{"ret", false}, {"path", "/etc/hosts.prn"}, {"uuid", ""}, {"message", "The task create error!"}}},
        {"add_print_file", {{"path", "job.PRN"}}, {{"ret", false}, {"path", "job.PRN"}, {"message", "format error!"}}},
        {"add_picture_file", {{"path", "../outside.png"}}, {{"ret", false}, {"message", "File not exits!"}}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QList<QJsonObject> replies = serial(command(r.name, r.data));
        ASSERT_EQ(replies.size(), 1);
        EXPECT_EQ(replies.first().value("command").toString(), QLatin1String(r.name));
        EXPECT_EQ(replies.first().value("data").toObject(), r.answer);
    }
    EXPECT_EQ(window->remotePrintParameters().at("XMargin"), "12.5");
    EXPECT_EQ(window->remotePrintParameters().count("YMargin"), 0u);
    EXPECT_EQ(tlsimCountCommands("tlXMotorMove "), 0);

    // Unregistered names, other letter case, the client-only and non-JSON: no reply.
    for (const char *name : {"Motor_X_Left", "shutdown", ""})
        EXPECT_TRUE(serial(command(name)).isEmpty()) << name;
    QSignalSpy replies(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
    window->onSerialPortMessage(QStringLiteral("[1,2]"));
    window->onSerialPortMessage(QStringLiteral("not json"));
    EXPECT_TRUE(replies.isEmpty());

    // A jog command moves and is answered; the same name twice stops it again.
    EXPECT_EQ(serial(command("motor_y_front")).first().value("data").toObject(), QJsonObject({{"ret", true}}));
    EXPECT_EQ(tlsimCountCommands("tlYMotorMoveToHead start=1"), 1);
}

TEST_F(RemoteWindowTest, WebSocketServerCommandsAnswerTheirClientWithOrWithoutTheBoard)
{
    build(0);
    const QList<QJsonObject> unplugged = server(command("connect_state"));
    ASSERT_EQ(unplugged.size(), 1);
    EXPECT_EQ(unplugged.first().value("data").toObject(), QJsonObject({{"ret", false}}));

    window.reset();
    build(openReady());
    const struct
    {
        const char *name;
        QJsonObject data;
        QJsonObject answer;
    } rows[] = {
        {"connect_state", {}, {{"ret", true}}},
        {"device_state", {}, {{"ret", true}, {"state", "0"}}},
        {"get_motor", {{"motor", "Q"}}, {{"motor", "Q"}, {"ret", false}, {"pos", 0}}},
        {"upload_file", {{"fileName", "../x.png"}}, {{"ret", false}, {"uuid", ""}, {"message", "Receive failed!"}}},
        {"upload_file", {{"fileName", "missing.png"}}, {{"ret", false}, {"uuid", ""}, {"message", "Receive failed!"}}},
        {"add_print_file", {{"path", "missing.prn"}}, {{"ret", false}, {"uuid", ""}, {"message", "File not exits!"}}},
        {"print_resume", {{"uuid", "x"}}, {{"ret", false}, {"message", "The device is not printing!"}}},
        {"report_print_progress", {{"uuid", "u1"}},
         {{"ret", false}, {"state", "unknow"}, {"uuid", "u1"}, {"progress", 0}, {"message", "Not this task!"}}},
        {"task_clear", {}, {{"ret", true}}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QList<QJsonObject> replies = server(command(r.name, r.data));
        ASSERT_EQ(replies.size(), 1);
        EXPECT_EQ(replies.first().value("data").toObject(), r.answer);
    }
    // Names of the other channels pass unanswered here.
    EXPECT_TRUE(server(command("get_version")).isEmpty());
    EXPECT_TRUE(server(command("motor_z_pos")).isEmpty());
}

TEST_F(RemoteWindowTest, AnUploadIsNamedOnlyByTheClientThatSentItAndAPdfIsRefused)
{
    build(openReady());
    const QString picture = programDir() + QStringLiteral("/temp/a.pdf");
    ASSERT_TRUE(trelvo::test::writeFile(picture.toStdString(), "%PDF-1.4"));
    const QJsonObject notOwn{{"ret", false}, {"uuid", ""}, {"message", "Receive failed!"}};
    const QJsonObject format{{"ret", false}, {"message", "The file format is incorrect!"}};
    const struct
    {
        const char *what;
        quint64 client;
        bool upload; // the client's binary upload stored it; else a text command names it
        QJsonObject answer;
    } rows[] = {
        {"named before any upload", 7, false, notOwn},
        {"stored by client 7's upload", 7, true, format},
        {"named again by client 7", 7, false, format},
        {"named by client 8", 8, false, notOwn},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QSignalSpy replies(window.get(), &TrelvoPrinterClassic::sigWebsocketReply);
        if (r.upload)
            window->onWebSocketUpload("a.pdf", 8, r.client);
        else
            window->processWebsocketMessage(
                QString::fromUtf8(QJsonDocument(command("upload_file", {{"fileName", "a.pdf"}})).toJson()), r.client);
        ASSERT_EQ(replies.size(), 1);
        EXPECT_EQ(replies.first().at(1).toULongLong(), r.client);
        EXPECT_EQ(QJsonDocument::fromJson(replies.first().at(0).toString().toUtf8()).object().value("data").toObject(),
                  r.answer);
        EXPECT_TRUE(QFileInfo::exists(picture)); // a refused upload stays
    }
}

TEST_F(RemoteWindowTest, PowerOffAnswersThenStopsAndClosesBeforeTheSystemCommand)
{
    std::vector<std::vector<std::string>> calls;
    TrelvoPrinterClassic::setPowerCommandRunner(std::make_unique<CapturingRunner>(&calls));
    const TLHANDLE h = openReady();
    build(h);
    const QList<QJsonObject> replies = serial(command("shotdown"));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first().value("data").toObject(), QJsonObject({{"ret", true}}));
    // An idle board: the devices close, then the system goes down; never through a shell.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front(), (std::vector<std::string>{"systemctl", "poweroff"}));
    EXPECT_FALSE(DeviceCommand::isValid(h));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RemoteWindowTest, ARasterStreamPrintsFromMemoryWithTheRemoteParameters)
{
    build(openReady());
    RipTcpServer *tcp = window->remoteChannels()->ripTcpServer();
    ASSERT_FALSE(tcp->isRunning()); // not before the board is connected
    emit window->sigConnectSuccessed();
    ASSERT_TRUE(tcp->isRunning());

    const auto stream = [tcp](const QByteArray &bytes) { return streamTo(tcp, bytes); };
    const QByteArray job = QByteArray::fromStdString(jobtest::qmrxHeader(9, 4, 100))
        + QByteArray::fromStdString(jobtest::rasterRows(9, 4 * 100));

    // Values as senders send them: 2.5 pages is 2, a negative direction is forward.
    EXPECT_EQ(udp("SetPrintPara XMargin=10.5,XPages=2.5,nDir=-1"), "SetPrintPara XMargin=10.5,XPages=2.5,nDir=-1:ok");
    window->setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 41, 7)); });
    stream(job);
    TL_PRINT_TASK task{};
    ASSERT_EQ(tlsimGetLastTask(nullptr, &task), 0);
    EXPECT_DOUBLE_EQ(task.fXMargin, 10.5);
    EXPECT_TRUE(task.bTaskMarginEnable);
    EXPECT_EQ(task.nXPage, 2.0f);
    EXPECT_FALSE(task.isReverse);
    EXPECT_STREQ(task.cImageFileName, "PRINT:MEM");
    // The service engineer reads the task sent, as for a file print.
    XLogger::instance()->flush();
    EXPECT_TRUE(log().contains("tlPrintSendTask task:\ncImageFileName:PRINT:MEM")) << log().right(3000).toStdString();

    // The task page shows the received file: its information and its preview
    // through the preview label, mapped to the file's pixels.
    const QString received = window->printTracker().printingTaskId();
    ASSERT_TRUE(received.endsWith(".prn"));
    // The name is wrapped to the label's width.
    const auto shownName = [this] { return window->findChild<QLabel *>("label_42")->text().remove('\n'); };
    ASSERT_TRUE(waitUntil([&] { return shownName() == received; })) << shownName().toStdString();
    EXPECT_EQ(window->findChild<QLabel *>("label_44")->text(), "720 X 600");
    EXPECT_EQ(window->findChild<QLabel *>("label_46")->text(), "4");
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    EXPECT_TRUE(preview->imageRect().isValid());
    EXPECT_FALSE(preview->pixmap(Qt::ReturnByValue).isNull());

    // A parameter that is no number refuses the job: nothing is sent. The
    // first print ends first, and its memory row leaves the task list with
    // it, so the next stream prints from memory again.
    // Its end is found by the state timer, and the history shows it with the
    // time it started.
    // The state timer, which a connection starts (this window was only told
    // of one), on a short interval.
    auto *stateTimer = window->findChild<QTimer *>("timer_stateCheck");
    stateTimer->start(10);
    tlsimAdvanceTime(600000);
    auto *history = window->findChild<QTableView *>("tableView_historyTask");
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(100);
        return history->model()->rowCount() == 1;
    }));
    EXPECT_EQ(history->model()->index(0, TaskTableModel::HStartTime).data().toString(), "2026-12-15 09:41:07");
    tlsimClearCommands();
    EXPECT_EQ(udp("SetPrintPara YMargin=abc"), "SetPrintPara YMargin=abc:ok");
    EXPECT_EQ(stream(job), "print head data is error!");
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
    XLogger::instance()->flush();
    EXPECT_TRUE(log().contains("catch error:invalid stod argument"));
}

// A raster received over the network is previewed like every other print
// file: in high quality exactly when the configuration asks for it.
TEST_F(RemoteWindowTest, AReceivedRasterIsPreviewedInTheQualityTheConfigurationAsks)
{
    const struct
    {
        int thumbShowMode;
        QSize preview; // of a 2000 x 1000 raster
    } cases[] = {{0, {250, 125}}, {1, {500, 250}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.thumbShowMode);
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nThumbShowMode = c.thumbShowMode;
        saveConfig(cfg);
        build(openReady());
        const QString path = programDir() + QStringLiteral("/temp/received%1.prn").arg(c.thumbShowMode);
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(2000, 1000, 1, 1, tasks_test::noise(250 * 1000, 5))));
        // What the raster server posts once the file is complete.
        TLEvent::post(tlevent::NetworkFileReceived{path});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(QImage(path + ".bmp").size(), c.preview);
        QFile::remove(path);
        QFile::remove(path + ".bmp");
        window.reset();
        tlCloseAll();
    }
}

TEST_F(RemoteWindowTest, AMemoryPrintWhoseStreamBreaksOffIsStoppedAndReported)
{
    const QByteArray quarter = QByteArray::fromStdString(jobtest::qmrxHeader(20, 4, 100))
                               + QByteArray::fromStdString(jobtest::rasterRows(5, 4 * 100));
    struct Row
    {
        const char *what;
        bool senderCloses; // else it goes silent
    };
    for (const Row &r : {Row{"the sender closes", true}, Row{"the sender goes silent", false}}) {
        SCOPED_TRACE(r.what);
        build(r.senderCloses ? openReady() : restart());
        window->setDeviceSleep(boardSleep());
        RipTcpServer *tcp = window->remoteChannels()->ripTcpServer();
        RipTcpServer::Limits limits;
        limits.streamIdleMs = 1000;
        limits.idleCheckMs = 50;
        tcp->setLimits(limits);
        emit window->sigConnectSuccessed();
        tlsimClearCommands();

        QTcpSocket sender;
        sender.connectToHost(QHostAddress::LocalHost, tcp->port());
        ASSERT_TRUE(sender.waitForConnected(3000));
        sender.write(quarter);
        sender.flush();
        ASSERT_TRUE(waitUntil([&] { return window->printTracker().printingTaskId().endsWith(".prn"); }));
        if (r.senderCloses)
            sender.disconnectFromHost();

        // The stop worker stops the board; the operator is told.
        ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintStop") == 1; }));
        ASSERT_TRUE(waitUntil([] { return TLDialog::isOpen(); }));
        QString shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "TLDIGLOG" && w->isVisible())
                shown = w->findChild<QLabel *>("label_message")->text();
        EXPECT_TRUE(shown.contains("broke off")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("5 of 20 rows arrived")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("The print was stopped.")) << shown.toStdString();
        // A sender still there reads why.
        if (!r.senderCloses) {
            ASSERT_TRUE(waitUntil([&] { return sender.state() == QAbstractSocket::UnconnectedState; }));
            EXPECT_EQ(sender.readAll(), QByteArray(RipTcpServer::kBrokenStreamReply));
        }
        // The print road sees the end, canceled.
        ASSERT_TRUE(waitUntil([&] {
            tlsimAdvanceTime(1000);
            window->onStateCheckTimeout();
            return window->printTracker().printEnded();
        }));
        EXPECT_TRUE(window->printTracker().lastPrintCanceled());
        TLEvent::post(tlevent::CloseBox{false});
        QCoreApplication::sendPostedEvents();
        window.reset();
    }
}

TEST_F(RemoteWindowTest, APictureIsRippedAndAnsweredOnceOnTheChannelThatAsked)
{
    const QString program = programDir();
    QDir(program).mkpath("RIP");
    QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", program + "/RIP/Rip.so");
    const QString picture = remoteFolder() + "/pic.png";
    riptest::writeSolidImage(picture.toStdString(), 40, 30, 0, 255, 0);
    build(openReady());

    // The serial line: the job runs, its PRN becomes a task through the print
    // road, then the one answer names that task.
    QSignalSpy serialReplies(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
    window->onSerialPortMessage(QString::fromUtf8(QJsonDocument(command("add_picture_file", {{"path", "pic.png"}})).toJson()));
    ASSERT_TRUE(waitUntil([&] { return serialReplies.count() == 1; }, 20000));
    const QJsonObject answer = QJsonDocument::fromJson(serialReplies.first().at(0).toString().toUtf8()).object();
    EXPECT_EQ(answer.value("command").toString(), "add_picture_file");
    const QString taskId = window->lastCreatedTaskId();
    EXPECT_FALSE(taskId.isEmpty());
    EXPECT_EQ(answer.value("data").toObject(),
              QJsonObject({{"ret", true}, {"uuid", taskId}, {"message", "The task has been added."}}))
        << QJsonDocument(answer).toJson().toStdString();
    EXPECT_TRUE(QFileInfo::exists(remoteFolder() + "/pic.prn"));
    QTest::qWait(50);
    EXPECT_EQ(serialReplies.count(), 1);

    // A RIP that cannot start is answered at once; the WebSocket server's
    // RIP reports stop with it.
    ASSERT_TRUE(QFile::remove(program + "/RIP/Rip.so"));
    EXPECT_TRUE(QFileInfo::exists(picture)) << "the peer's picture stays";

    const QList<QJsonObject> replies = [&] {
        QSignalSpy r(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
        window->onSerialPortMessage(
            QString::fromUtf8(QJsonDocument(command("add_picture_file", {{"path", "pic.png"}})).toJson()));
        QList<QJsonObject> out;
        for (const QList<QVariant> &a : r)
            out << QJsonDocument::fromJson(a.at(0).toString().toUtf8()).object().value("data").toObject();
        return out;
    }();
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first(), QJsonObject({{"ret", false}, {"uuid", ""}, {"message", "rip error."}}));
}

// A site that keeps the files peers name in "temp": ripping "report.pdf"
// must leave a picture "report.tif" that a peer put there, through the RIP
// and through the close, which takes away only what the program made.
TEST_F(RemoteWindowTest, APdfRippedOverUdpLeavesAPictureOfTheSameNameThroughTheClose)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const QString keptFolder = ui->remoteFilesDir();
    ui->setValue(QStringLiteral("RemoteFilesDir"), QStringLiteral("temp"), QStringLiteral("config"));
    const QString program = programDir();
    QDir(program).mkpath("RIP");
    QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", program + "/RIP/Rip.so");
    const QString temp = program + "/temp";
    ASSERT_TRUE(riptest::writePdf((temp + "/report.pdf").toStdString(), 18, 0, 1, 0, 0));
    const std::string peers = "a peer's own picture";
    ASSERT_TRUE(trelvo::test::writeFile((temp + "/report.tif").toStdString(), peers));
    build(openReady());

    EXPECT_EQ(udp("task=1&file=report.pdf"), "task=1&file=report.pdf:ok");
    ASSERT_TRUE(waitUntil([&] { return !window->lastCreatedTaskId().isEmpty(); }, 20000));
    EXPECT_TRUE(QFileInfo(temp + "/report.prn").size() > 0);
    EXPECT_EQ(trelvo::test::readFile((temp + "/report.tif").toStdString()), peers);
    const QStringList pages = QDir(temp).entryList({"report_*.tif"}, QDir::Files);
    EXPECT_EQ(pages, QStringList{"report_1.tif"}) << "the page the program made";

    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    QTest::mouseClick(window->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
    EXPECT_EQ(yes.messageSeen, "Are you sure to exit?");
    ui->setValue(QStringLiteral("RemoteFilesDir"), keptFolder, QStringLiteral("config"));
    EXPECT_EQ(trelvo::test::readFile((temp + "/report.tif").toStdString()), peers);
    EXPECT_TRUE(QFileInfo::exists(temp + "/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists(temp + "/report_1.tif")) << "the program's own page goes";
}

TEST_F(RemoteWindowTest, TheClientAndUdpJsonTablesSelectTheirOwnCommands)
{
    build(openReady());
    tlsimClearCommands();
    QSignalSpy client(window.get(), &TrelvoPrinterClassic::sigWebSocketClientMessageReply);
    QSignalSpy udpJson(window.get(), &TrelvoPrinterClassic::sigSendUdpJsonMessage);
    const auto toClient = [this](const QJsonObject &c) {
        window->onWebSocketClientMessage(QString::fromUtf8(QJsonDocument(c).toJson()));
    };

    // Serial-only names have no number on the client; homing X is number 9.
    toClient(command("get_version"));
    EXPECT_TRUE(client.isEmpty());
    toClient(command("motor_x_reset"));
    ASSERT_EQ(client.count(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(client.first().at(0).toString().toUtf8()).object().value("command").toString(),
              "motor_x_reset");
    EXPECT_EQ(tlsimCountCommands("tlXMotorReset start=1"), 1);

    // UDP JSON knows one command.
    window->onUdpJsonMessage(command("clean"));
    EXPECT_TRUE(udpJson.isEmpty());
    EXPECT_EQ(tlsimCountCommands("tlCleanStart"), 0);
    // One error line names the refused command (the log file is in the local code page).
    EXPECT_TRUE(log().contains(QRegularExpression("error remotejsoncommands:\\d+ run:.*clean")));
}

// A peer sends JSON datagrams to the window's UDP port and reads back its
// own request, every member kept, with "code" set by what the board did.
TEST_F(RemoteWindowTest, AUdpJsonPeerReadsItsRequestBackWithTheCode)
{
    const QJsonObject request{{"command", "motor_x_left"},
                              {"data", QJsonObject{{"speed", 3}}},
                              {"id", "peer-42"},
                              {"code", 99}};
    const auto ask = [this](const QJsonObject &o) {
        return QJsonDocument::fromJson(udp(QJsonDocument(o).toJson(QJsonDocument::Compact))).object();
    };
    const auto with = [&request](int code) {
        QJsonObject o = request;
        o["code"] = code;
        return o;
    };
    build(0);
    EXPECT_EQ(ask(request), with(11)); // no board
    window.reset();

    build(openReady());
    tlsimClearCommands();
    const struct
    {
        const char *what;
        const char *failNext; // a board call that fails once, or none
        int code;
        const char *boardCall; // what the board then records, or none
    } rows[] = {
        {"the move starts", nullptr, 0, "tlXMotorMoveToLeft start=1"},
        {"sent again while it runs, it stops", nullptr, 0, "tlXMotorMoveToLeft start=0"},
        {"the action query fails", "tlGetActionStop", 2, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        tlsimClearCommands();
        if (r.failNext) {
            ASSERT_EQ(tlsimFailNext(r.failNext, 7), 0);
        }
        EXPECT_EQ(ask(request), with(r.code));
        EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft"), r.boardCall ? 1 : 0);
        if (r.boardCall) {
            EXPECT_EQ(tlsimCountCommands(r.boardCall), 1);
        }
    }
    // Any other name gets no reply.
    EXPECT_EQ(udp(QJsonDocument(command("motor_x_right")).toJson(QJsonDocument::Compact)), "<none>");
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToRight"), 0);
}

TEST_F(RemoteWindowTest, TaskQueriesReadWhatTheDeviceSideFollows)
{
    // Ink checks on: the state tick reads the lack-ink register.
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nInkCheckShowMode = 4;
    saveConfig(cfg);
    const TLHANDLE h = openReady();
    tlsimSetProgramDir(programDir().toLocal8Bit().constData());
    build(h);

    const QString path = programDir() + "/temp/job.prn";
    ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    window->onPreviewItemDoubleClicked(path);
    const QByteArray id = window->lastCreatedTaskId().toLatin1();
    ASSERT_FALSE(id.isEmpty());
    const QByteArray info = "Task=info&taskid=" + id;
    EXPECT_EQ(udp("TaskName"), "TaskName:" + id);
    EXPECT_EQ(udp(info), info + ":task not exit!");

    // Started the operator's way; the tracker names it and follows it.
    window->onBtnPrintStartClicked();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=job.prn"), 1);
    EXPECT_EQ(udp("TaskId"), "TaskId:" + id);
    for (int tick = 0; tick <= PrintEndTracker::kStartWaitTicks; ++tick)
        window->onStateCheckTimeout();
    EXPECT_TRUE(udp(info).startsWith(info + ":state 2, progress ")) << udp(info).constData();
    EXPECT_EQ(udp("State"), "State:0x80000");

    tlsimAdvanceTime(600000);
    window->onStateCheckTimeout();
    EXPECT_EQ(udp(info), info + ":state 3, progress 100");
    // The id is looked up trimmed.
    EXPECT_EQ(udp("Task=info&taskid= " + id), "Task=info&taskid= " + id + ":state 3, progress 100");

    // The lack-ink bits are the ones the window shows.
    const unsigned short level = 0x5;
    ASSERT_EQ(tlWriteUint16(h, TL_REG_INK_LEVEL, &level), 0);
    window->onStateCheckTimeout();
    ASSERT_NE(window->inkLackMask(), 0);
    EXPECT_EQ(udp("TaskLackInkState"), "TaskLackInkState:" + QByteArray::number(window->inkLackMask()));

    // The application codes are the window's: a blank raster's code, then cleared.
    TrelvoPrinterClassic::postAppCode(1);
    EXPECT_EQ(udp("TaskAppCode"), "TaskAppCode:1");
    EXPECT_EQ(udp("TaskAppCodeClean"), "TaskAppCodeClean:0");
    EXPECT_EQ(window->appStateBits(), 0u);
    EXPECT_EQ(udp("TaskAppCode"), "TaskAppCode:0");
}

TEST_F(RemoteWindowTest, TaskQueriesWithoutTheBoardAreRefused)
{
    build(0);
    for (const char *text : {"TaskId", "TaskAppCode", "TaskName", "Task=info&taskid=1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(udp(text), QByteArray(text) + ":err");
    }
}

// A peer's settings reach the pages that show them: the print settings page
// shows the special print mode, the open engineering page the waveform set;
// the next Save of either keeps what the peer set.
TEST_F(RemoteWindowTest, APeersSettingsAreShownAndKeptByTheNextSaves)
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    // The engineering page's Save stores its language choice too: the next
    // tests get theirs back.
    const auto restore = qScopeGuard([center, ui, language = center->language(), file = ui->translationFile()] {
        center->setLanguage(language);
        ui->setTranslationFile(file);
        Translator::instance()->load(center->appDirPath(), QStringLiteral("absent.ts"), QString());
    });
    center->setLoadConfigSel(3);
    center->setWaveDir(QStringLiteral("XP600"));
    for (const char *set : {"XP600", "TX800"}) {
        QDir(programDir()).mkpath(QStringLiteral("wave/") + set);
        QFile::copy(QCoreApplication::applicationDirPath() + "/../bin/wave/XP600/PW.bat",
                    programDir() + "/wave/" + set + "/PW.bat");
    }
    TL_PRINTER_CONFIG cfg = readConfig();
    std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\xp600");
    cfg.stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode = 0;
    saveConfig(cfg);
    // A port the engineering page accepts (the fixture's 0 picks one).
    AppUiEnvConfig::instance()->config()->setWebSocketServerPort(9000);
    build(openReady());
    window->openEngineerSetWidget();
    EngineerSetWidget *engineer = window->engineerSetWidget();
    ASSERT_NE(engineer, nullptr);
    auto *waveSet = engineer->findChild<QComboBox *>("comboBox_51");
    ASSERT_EQ(waveSet->currentText(), "XP600");
    auto *specialMode = window->findChild<QComboBox *>("comboBox_23");
    ASSERT_EQ(specialMode->currentIndex(), 0);

    EXPECT_EQ(udp("SpecialPrintMode:2"), "SpecialPrintMode:2:ok");
    EXPECT_EQ(specialMode->currentIndex(), 2);
    EXPECT_EQ(udp("WaveConfigSet:TX800"), "WaveConfigSet:TX800:ok");
    EXPECT_EQ(waveSet->currentText(), "TX800");

    // The engineering page's Save (this program folder holds no move
    // distances: the page shows none).
    for (const char *distance : {"lineEdit_label_XMotorMoveDistance", "lineEdit_24", "lineEdit_32"})
        engineer->findChild<QLineEdit *>(distance)->setText("100");
    tlsimClearCommands();
    QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara mode=1"), 1);
    EXPECT_EQ(QString::fromLatin1(readConfig().stCommonConfig.sWaveCfgPathName), "wave\\tx800");
    EXPECT_EQ(center->waveDir(), "TX800");
    EXPECT_EQ(readConfig().stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode, 2);
    XLogger::instance()->flush();
    EXPECT_FALSE(log().contains("wave file not match!"));

    // The tool bar's Save.
    TLEvent::post(tlevent::CloseBox{false});
    QCoreApplication::sendPostedEvents();
    tlsimClearCommands();
    QTest::mouseClick(window->findChild<QToolButton *>("tbtn_SaveConfig"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara mode=0"), 1);
    EXPECT_EQ(readConfig().stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode, 2);
    EXPECT_EQ(QString::fromLatin1(readConfig().stCommonConfig.sWaveCfgPathName), "wave\\tx800");
    EXPECT_EQ(specialMode->currentIndex(), 2);
}

// A raster arriving while the board prints something else is kept as a task
// that waits, never handed to the busy board as a print of its own.
TEST_F(RemoteWindowTest, ARasterArrivingWhileTheBoardPrintsWaitsAsATask)
{
    const TLHANDLE handle = openReady();
    build(handle);
    RipTcpServer *tcp = window->remoteChannels()->ripTcpServer();
    // Connected as the program connects: its device timers run, on a short interval.
    for (const char *name : {"timer_action", "timer_stateCheck"})
        window->findChild<QTimer *>(QLatin1String(name))->setInterval(10);
    TLEvent::post(tlevent::ConnectStatus{handle, true});
    auto *print = window->findChild<QToolButton *>("tbtn_print");
    ASSERT_TRUE(waitUntil([&] { return tcp->isRunning() && print->isEnabled(); }, 5000));
    const auto stream = [tcp](const QByteArray &bytes) { return streamTo(tcp, bytes); };
    const QByteArray job = QByteArray::fromStdString(jobtest::qmrxHeader(9, 4, 100))
        + QByteArray::fromStdString(jobtest::rasterRows(9, 4 * 100));

    // A test chart prints; the task list is empty.
    ASSERT_EQ(udp("SetPrintStart 1"), "SetPrintStart 1:ok");
    ASSERT_TRUE(DeviceCommand::functionStatus(window->deviceHandle()) & TL_FS_PRINT_FAMILY);
    ASSERT_EQ(window->taskTables().rowCount(), 0);
    tlsimClearCommands();
    EXPECT_EQ(stream(job), "");
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
    ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 1; }));
    const QString received = window->taskTables().nameAt(0);
    EXPECT_TRUE(received.endsWith(".prn")) << received.toStdString();
    EXPECT_TRUE(QFileInfo::exists(programDir() + "/temp/" + received));

    // Once the chart has ended, the operator prints it.
    tlsimAdvanceTime(600000);
    ASSERT_FALSE(DeviceCommand::functionStatus(window->deviceHandle()) & TL_FS_PRINT_FAMILY);
    ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); }, 5000));
    auto *table = window->findChild<QTableView *>("tableView_task");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands(("tlPrintSendTask file=" + received).toUtf8().constData()), 1);
}

// The exit question is open when a peer starts a print ("SetPrintStart 0"
// over UDP): the operator's Yes is refused as a close is before the question,
// the window stays, and the print's end is booked. Asked again once the
// board is idle, the window goes.
TEST_F(RemoteWindowTest, APrintAPeerStartsWhileTheExitQuestionIsOpenKeepsTheWindow)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    ui->setPrintLogMode(1);
    const auto restore = qScopeGuard([ui] { ui->setPrintLogMode(0); });
    const TLHANDLE handle = openReady();
    build(handle);
    for (const char *name : {"timer_action", "timer_stateCheck"})
        window->findChild<QTimer *>(QLatin1String(name))->setInterval(10);
    TLEvent::post(tlevent::ConnectStatus{handle, true});
    auto *print = window->findChild<QToolButton *>("tbtn_print");
    ASSERT_TRUE(waitUntil([&] { return print->isEnabled(); }, 5000));
    const QString path = programDir() + "/temp/job.prn";
    ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    window->onPreviewItemDoubleClicked(path);
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    window->show();
    const int history = window->historyTaskManager()->taskCount();
    const QString logFile = PrintLogFile::filePath(programDir());
    const qint64 logged = QFileInfo(logFile).size();

    bool started = false;
    Operator yes([&](TLDialog *box) {
        udp("SetPrintStart 0");
        started = waitUntil([&] { return window->isPrintFlg(); });
        click(box, "btn_ok");
    });
    yes.arm();
    QTest::mouseClick(window->findChild<QWidget *>("btn_close"), Qt::LeftButton);
    EXPECT_EQ(yes.messageSeen, "Are you sure to exit?");
    ASSERT_TRUE(started);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownBoxes(), QStringList{"Printing action is in progress!"});
    QTest::mouseClick(TLDialog::openBoxes().first()->findChild<QPushButton *>("btn_ok"), Qt::LeftButton);

    // The print runs to its end and is booked once.
    tlsimAdvanceTime(600000);
    ASSERT_TRUE(waitUntil([&] { return !window->isPrintFlg() && print->isEnabled(); }, 5000));
    EXPECT_EQ(window->historyTaskManager()->taskCount(), history + 1);
    EXPECT_EQ(QFileInfo(logFile).size() - logged, qint64(sizeof(PrintLogRecord)));
    Operator again([](TLDialog *box) { click(box, "btn_ok"); });
    again.arm();
    QTest::mouseClick(window->findChild<QWidget *>("btn_close"), Qt::LeftButton);
    EXPECT_EQ(again.messageSeen, "Are you sure to exit?");
    EXPECT_FALSE(window->isVisible());
}
