// The roads that switch the parameter file and restart the program for it
// ("Change and reboot", the engineering page's Save with another file,
// "Import config", "Import config pack"), taken while a print starts: each
// asks at the switch itself, after its dialogs, whether a work would be cut.
// And the board store the engineering page's Save leaves on its way is made
// before the program ends or restarts. Read back from the board's commands
// and stored copy, the configuration named and the restarts recorded.
#include "AppStartup.h"
#include "BoardCopy.h"
#include "CPrintParam.h"
#include "ConfigPack.h"
#include "EngineerBoardStore.h"
#include "EngineerSetWidget.h"
#include "InstalledLanguage.h"
#include "DelayedBoardStores.h"
#include "PrintRoadWindowFixture.h"
#include "RecordText.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <csignal>
#include <memory>

namespace {

const QString kPrinting = QStringLiteral("Printing action is in progress!");

class SwitchRoadsTest : public PrintRoadWindowFixture
{
protected:
    void SetUp() override
    {
        PrintRoadWindowFixture::SetUp();
        // The page's Save stores the language it shows: English throughout.
        language = std::make_unique<InstalledLanguage>();
        language->install("en");
        AppStartup::quitOnTerminationSignals();
        TrelvoPrinterClassic::SettingsRuntime &t = TrelvoPrinterClassic::settingsRuntime();
        t.restartDelayMs = 10;
        t.configSwitchDelayMs = 10;
        t.boardStoreDelayMs = 10;
        t.deviceSleep = boardSleep();
        // The restart and the end are recorded; this process keeps its event loop.
        t.leaveEventLoop = [this] { ++leaves; };
        m_restartRecord = QString::fromStdString(file("restarts.txt"));
        qputenv("TRELVO_RESTART_RECORD", QFile::encodeName(m_restartRecord));
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        m_serverPort = ui->webSocketServerPort();
        ui->setWebSocketServerEnable(true);
        for (const char *folder : {"SoftConfig", "outside"})
            QDir(program).mkpath(folder);
        // "A.xml" (X margin 7) is the configuration, "B.xml" (42) beside it
        // and outside the program folder.
        writeParamFile(program + "/SoftConfig/A.xml", "A.xml", 7);
        writeParamFile(program + "/SoftConfig/B.xml", "B.xml", 42);
        writeParamFile(program + "/outside/B.xml", "B.xml", 42);
        center()->setPath("A.xml");
    }
    void TearDown() override
    {
        DelayedBoardStores::finish();
        peer.reset();
        closeBoxes();
        window.reset();
        qunsetenv("TRELVO_RESTART_RECORD");
        AppUiEnvConfig::instance()->config()->setWebSocketServerEnable(false);
        AppUiEnvConfig::instance()->config()->setWebSocketServerPort(m_serverPort);
        center()->setLoadConfigSel(1);
        BoardCopy::setOutdated(center(), false);
        EngineerSetWidget::setStoreDelayMs(EngineerBoardStore::kStoreDelayMs);
        TrelvoPrinterClassic::settingsRuntime() = TrelvoPrinterClassic::SettingsRuntime{};
        language.reset();
        PrintRoadWindowFixture::TearDown();
    }

    static IAppCenterConfig *center() { return AppCenterEnvConfig::instance()->config(); }
    static void writeParamFile(const QString &path, const char *name, double x1)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        RecordText::write(cfg.stUiConfig.szName, QString::fromLatin1(name));
        cfg.stCommonConfig.stMarginConfig.fX1Margin = x1;
        std::memset(cfg.stCommonConfig.sWaveCfgPathName, 0, sizeof cfg.stCommonConfig.sWaveCfgPathName);
        std::memset(cfg.stCommonConfig.sCleanCfgPathName, 0, sizeof cfg.stCommonConfig.sCleanCfgPathName);
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(path).constData(), cfg));
    }
    // The program running on "A.xml" in the load mode, the board's copy
    // A's too; a print hot folder watched, a WebSocket peer connected, the
    // engineering page open with its dialogs answered by the test.
    void start(int loadMode)
    {
        hot = printHotFolder("hot");
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stCommonConfig.stMarginConfig.fX1Margin = 7;
        cfg.stMotorSpeedConfig.stXMotorSpeedConfig.fGear = 2;
        RecordText::write(cfg.stUiConfig.szName, QStringLiteral("A.xml"));
        saveConfig(cfg);
        handle = openReady();
        ASSERT_EQ(tlBackupCfgPara(handle, nullptr), 0);
        center()->setLoadConfigSel(loadMode);
        AppUiEnvConfig::instance()->config()->setWebSocketServerPort(0); // a port of the test's
        buildRunning(false);
        ASSERT_TRUE(waitUntil([&] { return window->autoPrintWatcher() && window->autoPrintWatcher()->isWatching(); }));
        window->autoPrintWatcher()->setCheckInterval(5);
        WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
        ASSERT_TRUE(waitUntil([server] { return server->listeningPort() != 0; }));
        peer = std::make_unique<remote_test::WebSocketPeer>(server->listeningPort());
        ASSERT_TRUE(peer->connected());
        // The engineering page's software options show the port it serves on.
        AppUiEnvConfig::instance()->config()->setWebSocketServerPort(server->listeningPort());
        window->show();
        window->openEngineerSetWidget();
        page = window->engineerSetWidget();
        ASSERT_NE(page, nullptr);
        page->setDeviceSleep(boardSleep());
        for (const char *distance : {"lineEdit_label_XMotorMoveDistance", "lineEdit_24", "lineEdit_32"})
            page->findChild<QLineEdit *>(distance)->setText("100");
    }
    // The print starts by the starter, and the board prints.
    void startPrint(const std::function<void()> &starter)
    {
        starter();
        ASSERT_TRUE(waitUntil([&] { return tlsimCountCommands("tlPrintSendTask") == 1; }));
    }
    // The print ends as the board prints it out.
    void endPrint()
    {
        ASSERT_TRUE(settle([&] {
            unsigned status = 0;
            return tlGetFunctionStatus(handle, &status) == 0 && !(status & TL_FS_PRINTING) && !window->isPrintFlg();
        }));
    }
    static QStringList shownBoxes()
    {
        QStringList texts;
        for (TLDialog *box : TLDialog::openBoxes())
            if (box->isVisible())
                texts << box->findChild<QLabel *>("label_message")->text();
        return texts;
    }
    QString restarts() const { return QString::fromStdString(trelvo::test::readFile(m_restartRecord.toStdString())); }
    static TL_PRINTER_CONFIG boardCopy()
    {
        TL_PRINTER_CONFIG stored;
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
        return stored;
    }
    static double x1(const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }
    // The run of start() over: its peer, boxes, window and board gone, a
    // quit its end asked for taken back.
    void endRun()
    {
        peer.reset();
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        tlCloseAll();
        handle = 0;
    }

    // The roads that switch the parameter file to "B.xml", as the operator
    // and the engineer take them: during runs while the road's dialog is
    // open (its question, the file dialog, the pack's choice, the engineering
    // Save's notice before its OK). Each returns whether that dialog came.
    bool changeAndReboot(const std::function<void()> &during)
    {
        return pickAndClick(window.get(), "comboBox_configFile", "btn_configChang", "Are you sure to reboot?", during);
    }
    bool importConfig(const std::function<void()> &during)
    {
        bool asked = false;
        EngineerFileDialogs dialogs;
        dialogs.openFile = [&](QWidget *, const QString &, const QString &, const QString &) {
            asked = true;
            during();
            return program + "/outside/B.xml";
        };
        page->setFileDialogs(dialogs);
        const OnBox question("Are you sure to import and overwrite parameters?",
                             [](TLDialog *box) { click(box, "btn_ok"); });
        QTest::mouseClick(page->findChild<QPushButton *>("btn_inportConfig"), Qt::LeftButton);
        return asked && question.done();
    }
    bool importPack(const std::function<void()> &during)
    {
        const QString pack = QString::fromStdString(file("B.cfg"));
        EXPECT_TRUE(trelvo::test::writeFile(
            pack.toStdString(),
            ConfigPack::entryBytes(
                ConfigPack::ParamFile,
                QByteArray::fromStdString(trelvo::test::readFile((program + "/outside/B.xml").toStdString())), "B.xml")
                .toStdString()));
        bool asked = false;
        EngineerFileDialogs dialogs;
        dialogs.openFile = [&](QWidget *, const QString &, const QString &, const QString &) { return pack; };
        page->setFileDialogs(dialogs);
        page->setPackChoices([&](QWidget *, const QSet<quint32> &) -> std::optional<QSet<quint32>> {
            asked = true;
            during();
            return QSet<quint32>{ConfigPack::ParamFile};
        });
        QTest::mouseClick(page->findChild<QPushButton *>("btn_importConfigPack"), Qt::LeftButton);
        return asked;
    }
    bool engineeringSwitch(const std::function<void()> &during)
    {
        return pickAndClick(page, "comboBox_7", "btn_save", "Write the Config parameters successfully", during);
    }
    // "B.xml" picked in the list of a window, its button clicked, and during
    // run while the box whose message begins with text is open, before its OK.
    static bool pickAndClick(QWidget *in, const char *list, const char *button, const char *text,
                             const std::function<void()> &during)
    {
        auto *files = in->findChild<QComboBox *>(QLatin1String(list));
        files->setCurrentIndex(files->findText("B.xml"));
        const OnBox box(QLatin1String(text), [&](TLDialog *shown) {
            during();
            click(shown, "btn_ok");
        });
        QTest::mouseClick(in->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        return box.done();
    }
    // "Save bord" with "B.xml" picked on the engineering page, its question
    // answered Yes: a switch in the "Board" load mode.
    bool saveBord(const std::function<void()> &during)
    {
        auto *files = page->findChild<QComboBox *>("comboBox_7");
        files->setCurrentIndex(files->findText("B.xml"));
        const OnBox question("Do you want to save the configuration parameters to the board?", [&](TLDialog *box) {
            during();
            click(box, "btn_ok");
        });
        QTest::mouseClick(page->findChild<QPushButton *>("btn_saveToBoard"), Qt::LeftButton);
        return question.done();
    }
    // The tool bar's "Load Board": the board's copy becomes the
    // configuration. It opens no dialog before it.
    bool loadBoard(const std::function<void()> &)
    {
        QTest::mouseClick(window->findChild<QToolButton *>("tbtn_load"), Qt::LeftButton);
        return false;
    }
    struct SwitchRoad
    {
        const char *what;
        bool switchesFirst; // the switch is made before the dialog the print starts behind
        bool (SwitchRoadsTest::*take)(const std::function<void()> &during);
    };
    static constexpr SwitchRoad kSwitchRoads[] = {
        {"Change and reboot", false, &SwitchRoadsTest::changeAndReboot},
        {"Import config", false, &SwitchRoadsTest::importConfig},
        {"Import config pack", false, &SwitchRoadsTest::importPack},
        {"the engineering page's Save with another file", true, &SwitchRoadsTest::engineeringSwitch},
    };
    // The roads that switch to the configuration the board holds ("Save
    // bord" only in the "Board" load mode, the first).
    static constexpr SwitchRoad kBoardRoads[] = {
        {"Save bord", false, &SwitchRoadsTest::saveBord},
        {"Load Board", false, &SwitchRoadsTest::loadBoard},
    };

    QString hot;
    QPointer<EngineerSetWidget> page;
    std::unique_ptr<remote_test::WebSocketPeer> peer;
    int leaves = 0;
    std::unique_ptr<InstalledLanguage> language;

private:
    QString m_restartRecord;
    int m_serverPort = 0;
};

// One test a load mode, so that the modes run side by side.
struct LoadModeRow
{
    const char *what;
    int mode;
};
const LoadModeRow kLoadModes[] = {{"Board", 2}, {"Soft", 3}};

void PrintTo(const LoadModeRow &row, std::ostream *os)
{
    *os << row.what;
}

std::string loadModeName(const ::testing::TestParamInfo<LoadModeRow> &info)
{
    return info.param.what;
}

class SwitchRoadsInMode : public SwitchRoadsTest, public ::testing::WithParamInterface<LoadModeRow>
{
};

} // namespace

// Each road asks at the switch itself: a print started while the road's
// dialog was open (the file dialog, the pack's choice, the question)
// refuses the switch with the print's reason once the dialog is answered:
// nothing is stored, the configuration stays "A.xml", and no restart comes,
// not even once the print has ended. The engineering page's Save with
// another file switches first and says so after: a print started while
// that notice is open gets nothing stored during it, and the restart comes
// only once the print has ended. Each load mode, each way a print starts.
TEST_P(SwitchRoadsInMode, EachSwitchAsksAtTheSwitchWhetherAPrintStartedWhileItsDialogWasOpen)
{
    // Set while the road's dialog is open: how the print starts.
    std::function<void()> starter;
    const struct
    {
        const char *what;
        std::function<void()> start;
    } starters[] = {
        {"the Print button",
         [this] {
             post(prn("button.prn"));
             driver::click(taskTable(), taskTable()->model()->index(0, 0));
             button("tbtn_print")->click();
         }},
        {"a peer's print_start",
         [this] {
             post(prn("peer.prn"));
             EXPECT_EQ(peer->ask("print_start", {{"uuid", window->taskTables().taskIdAt(0)}}),
                       QJsonObject({{"ret", true}, {"message", "Print start."}}));
         }},
        {"the print hot folder",
         [this] {
             const QString job = prn("hot.prn");
             ASSERT_TRUE(QFile::copy(job, hot + "/hot.prn"));
         }},
    };
    const LoadModeRow &mode = GetParam();
    for (const SwitchRoad &road : kSwitchRoads) {
        for (const auto &s : starters) {
            SCOPED_TRACE(std::string(mode.what) + ", " + road.what + ", " + s.what);
            ASSERT_NO_FATAL_FAILURE(start(mode.mode));
            starter = s.start;
            tlsimClearCommands();
            EXPECT_TRUE((this->*road.take)([&] {
                // What is stored from here on is stored during the print.
                if (road.switchesFirst)
                    tlsimClearCommands();
                startPrint(starter);
            })) << shownBoxes().join("\n").toStdString();
            ASSERT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
            // Nothing of the switch reaches the board while it prints.
            EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
            EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
            EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 0);
            const char *named = road.switchesFirst ? "B.xml" : "A.xml";
            EXPECT_EQ(center()->path(), named);
            EXPECT_DOUBLE_EQ(x1(readConfig()), road.switchesFirst ? 42 : 7);
            if (mode.mode == 2) {
                EXPECT_DOUBLE_EQ(x1(boardCopy()), road.switchesFirst ? 42 : 7);
            }
            if (!road.switchesFirst) {
                EXPECT_TRUE(waitUntil([] { return shownBoxes().contains(kPrinting); }))
                    << shownBoxes().join("\n").toStdString();
            }
            EXPECT_TRUE(restarts().isEmpty());
            closeBoxes();

            // The print ends: only the switch made restarts, and then.
            endPrint();
            if (road.switchesFirst) {
                EXPECT_TRUE(waitUntil([&] { return restarts().endsWith(" #2\n"); }));
            } else {
                EXPECT_FALSE(window->findChild<QTimer *>("restartTimer")->isActive());
                EXPECT_TRUE(restarts().isEmpty());
            }
            EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
            EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
            EXPECT_EQ(center()->path(), named);
            peer.reset();
            closeBoxes();
            window.reset();
            tlCloseAll();
            handle = 0;
            ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
            center()->setPath("A.xml");
            for (const QString &f : made)
                QFile::remove(f), QFile::remove(f + ".bmp");
            QDir(hot).removeRecursively();
        }
    }
}

// The engineering page's Save stores the configuration on the board two
// seconds later, on a thread of its own: every end, and the page's own
// import with its restart, let that store go at once and wait for it; the
// board took the value saved before the program leaves (and before the
// imported file).
TEST_F(SwitchRoadsTest, TheEngineeringSavesBoardStoreIsMadeBeforeTheProgramGoes)
{
    const struct
    {
        const char *what;
        std::function<void()> take;
        std::function<bool()> left;
    } roads[] = {
        {"the close button",
         [this] {
             const OnBox question("Are you sure to exit?", [](TLDialog *box) { click(box, "btn_ok"); });
             QTest::mouseClick(window->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
         },
         [this] { return !window->isVisible(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }, [this] { return leaves == 1; }},
        {"the page's Import config",
         [this] {
             EngineerFileDialogs dialogs;
             dialogs.openFile = [this](QWidget *, const QString &, const QString &, const QString &) {
                 return program + "/outside/B.xml";
             };
             page->setFileDialogs(dialogs);
             const OnBox question("Are you sure to import and overwrite parameters?",
                                  [](TLDialog *box) { click(box, "btn_ok"); });
             QTest::mouseClick(page->findChild<QPushButton *>("btn_inportConfig"), Qt::LeftButton);
         },
         [this] { return leaves == 1; }},
    };
    const auto gear = [](const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        leaves = 0;
        ASSERT_NO_FATAL_FAILURE(start(1));
        // Its store would wait until the program is long gone.
        EngineerSetWidget::setStoreDelayMs(600000);
        auto *xGear = page->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
        xGear->selectAll();
        QTest::keyClicks(xGear, "123");
        QTest::mouseClick(page->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() == TLDialog::ModeWait; }))
            << shownBoxes().join("\n").toStdString();
        ASSERT_NE(gear(boardCopy()), 123);
        tlsimClearCommands();
        // The board's copy when the program leaves.
        TL_PRINTER_CONFIG atLeave{};
        TrelvoPrinterClassic::settingsRuntime().leaveEventLoop = [&] {
            ++leaves;
            atLeave = boardCopy();
        };

        road.take();
        ASSERT_TRUE(waitUntil(road.left));
        // The Save's store, and only then a file's.
        QStringList stores;
        for (int i = 0; i < tlsimCommandCount(); ++i) {
            char command[256] = {};
            ASSERT_EQ(tlsimCommandAt(i, command, sizeof command), 0);
            if (QString(command).startsWith("tlBackupCfgPara"))
                stores << QString(command).section(' ', 0, 1);
        }
        EXPECT_EQ(stores.value(0), "tlBackupCfgPara current") << stores.join(", ").toStdString();
        EXPECT_EQ(stores.count("tlBackupCfgPara current"), 1);
        if (leaves == 0)
            atLeave = boardCopy(); // the window's own close: its devices closed
        if (QString(road.what) != "the page's Import config") {
            EXPECT_DOUBLE_EQ(gear(atLeave), 123);
        }
        DelayedBoardStores::finish();
        endRun();
        center()->setPath("A.xml");
    }
}

// Once an end was accepted (a peer's "exit_app" answered, the end on its
// way), every road that switches the parameter file is refused with the
// words the other works use, before anything of it is asked or stored: the
// configuration stays "A.xml", nothing reaches the board, no restart comes.
TEST_P(SwitchRoadsInMode, AfterAnAcceptedEndEverySwitchRoadIsRefusedWithItsWords)
{
    const QString ending = "The program is ending, nothing new is started.";
    const LoadModeRow &mode = GetParam();
    const QByteArray b = QByteArray::fromStdString(trelvo::test::readFile((program + "/SoftConfig/B.xml").toStdString()));
    std::vector<SwitchRoad> roads(std::begin(kSwitchRoads), std::end(kSwitchRoads));
    roads.insert(roads.end(), std::begin(kBoardRoads) + (mode.mode == 2 ? 0 : 1), std::end(kBoardRoads));
    for (const SwitchRoad &road : roads) {
        SCOPED_TRACE(std::string(mode.what) + ", " + road.what);
        ASSERT_NO_FATAL_FAILURE(start(mode.mode));
        window->setRemoteExitDelayMs(600000); // the end stays on its way
        ASSERT_EQ(serial("exit_app"), QJsonObject({{"ret", true}}));
        tlsimClearCommands();
        EXPECT_FALSE((this->*road.take)([] {}));
        EXPECT_TRUE(waitUntil([&] { return shownBoxes().contains(ending); })) << shownBoxes().join("\n").toStdString();
        EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
        EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 0);
        EXPECT_EQ(center()->path(), "A.xml");
        EXPECT_DOUBLE_EQ(x1(readConfig()), 7);
        EXPECT_EQ(QByteArray::fromStdString(trelvo::test::readFile((program + "/SoftConfig/B.xml").toStdString())), b);
        EXPECT_FALSE(window->findChild<QTimer *>("restartTimer")->isActive());
        EXPECT_TRUE(restarts().isEmpty());
        endRun();
        center()->setPath("A.xml");
    }
}

INSTANTIATE_TEST_SUITE_P(EachLoadMode, SwitchRoadsInMode, ::testing::ValuesIn(kLoadModes), loadModeName);

// In the "Board" load mode the engineering page's Save stores an X gear of
// 123, or the tool bar's "Save Board" stores the record with no field
// changed, while the parameter tool has stored "B.xml" on the board: its
// store on the board asks which stays. An end that closes the question (a
// termination signal, a peer's "exit_app" or "restart_app") decides
// nothing: the record keeps what it held, the board's copy stays the
// tool's, the mark that the record is newer stays, and the next start asks
// again.
TEST_F(SwitchRoadsTest, AQuestionClosedByAnEndDecidesNothingAndTheNextStartAsksAgain)
{
    const QString question = "Another program stored the parameters \"B.xml\"";
    const auto gear = [](const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; };
    const auto name = [](const TL_PRINTER_CONFIG &c) { return RecordText::read(c.stUiConfig.szName); };
    const struct
    {
        const char *what;
        std::function<void()> end;
        std::function<bool()> gone;
    } ends[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }, [this] { return leaves == 1; }},
        {"a peer's exit_app", [this] { EXPECT_EQ(serial("exit_app"), QJsonObject({{"ret", true}})); },
         [this] { return leaves == 1; }},
        {"a peer's restart_app", [this] { EXPECT_EQ(serial("restart_app"), QJsonObject({{"ret", true}})); },
         [this] { return restarts().endsWith(" #2\n"); }},
    };
    const struct
    {
        const char *what;
        bool typesGear; // the engineering page's Save of a gear typed, else the tool bar's
    } stores[] = {{"the engineering page's Save", true}, {"the tool bar's Save Board, no field changed", false}};
    for (const auto &store : stores)
    for (const auto &end : ends) {
        SCOPED_TRACE(std::string(store.what) + ", " + end.what);
        leaves = 0;
        ASSERT_NO_FATAL_FAILURE(start(2));
        window->setRemoteExitDelayMs(10);
        EngineerSetWidget::setStoreDelayMs(0);
        const double gearBefore = gear(readConfig());
        const double held = store.typesGear ? 123 : gearBefore;
        // The parameter tool stores "B.xml" on the board.
        ASSERT_EQ(tlBackupCfgPara(handle, QFile::encodeName(program + "/outside/B.xml").constData()), 0);
        const OnBox ending(question, [&end](TLDialog *) { end.end(); });
        if (store.typesGear) {
            auto *xGear = page->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
            xGear->selectAll();
            QTest::keyClicks(xGear, "123");
            QTest::mouseClick(page->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        } else {
            QTest::mouseClick(window->findChild<QToolButton *>("tbtn_Save"), Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return ending.done(); })) << shownBoxes().join("\n").toStdString();
        ASSERT_TRUE(waitUntil(end.gone));
        EXPECT_TRUE(shownBoxes().filter(question).isEmpty());
        const TL_PRINTER_CONFIG record = readConfig();
        EXPECT_DOUBLE_EQ(gear(record), held);
        EXPECT_EQ(name(record), "A.xml");
        EXPECT_EQ(name(boardCopy()), "B.xml");
        EXPECT_DOUBLE_EQ(x1(boardCopy()), 42);
        EXPECT_TRUE(BoardCopy::isOutdated(center()));
        EXPECT_EQ(center()->path(), "A.xml");

        // The next start asks again.
        DelayedBoardStores::finish();
        endRun();
        const OnBox askedAgain(question, [](TLDialog *box) { click(box, "btn_close"); });
        buildRunning(false);
        EXPECT_TRUE(waitUntil([&] { return askedAgain.done(); })) << shownBoxes().join("\n").toStdString();
        EXPECT_DOUBLE_EQ(gear(readConfig()), held);
        EXPECT_EQ(name(boardCopy()), "B.xml");
        closeBoxes();
        window.reset();
        tlCloseAll();
        handle = 0;
        BoardCopy::setOutdated(center(), false);
        center()->setPath("A.xml");
        ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
    }
}
