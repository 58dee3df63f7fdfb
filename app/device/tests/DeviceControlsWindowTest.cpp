// The device controls of the main window driven as the operator drives them,
// offscreen on the simulated board: the tool bar, the jog keys, the Y and Z
// moves, ink, cleaning and measuring, the remote requests posted to the
// window, the power-loss question and the state tick's readings.
#include "AppStartup.h"
#include "ConnectedWindowFixture.h"
#include "DeviceCommand.h"
#include "LastPrintFile.h"
#include "PrintTaskManager.h"
#include "PrnCutter.h"
#include "PrnTestFiles.h"
#include "StateTickRules.h"
#include "TaskTableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstring>

namespace {

class DeviceControlsWindowTest : public ConnectedWindowFixture
{
protected:
    // A print file in the program's temporary folder.
    QString prn(const QString &name)
    {
        const QString path = processFolder() + "/temp/" + name;
        EXPECT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        made << path;
        return path;
    }
    // A task added by the road a remote command takes, then selected.
    void addTask(const QString &name)
    {
        TLEvent::post(tlevent::AddFile{prn(name)});
        QCoreApplication::sendPostedEvents();
        ASSERT_GE(window->taskTables().rowCount(), 1);
    }
    void TearDown() override
    {
        ConnectedWindowFixture::TearDown();
        for (const QString &f : made)
            QFile::remove(f), QFile::remove(f + ".bmp");
        QFile::remove(LastPrintFile::filePath(processFolder()));
    }
    static QString processFolder() { return AppCenterEnvConfig::instance()->config()->appDirPath(); }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent e(type, k, modifiers);
        QApplication::sendEvent(window.get(), &e);
    }

    // Cleaning on every head, as the operator starts it, ended by the
    // board's time passing; adding ink, ended by its stop button.
    void startCleaning()
    {
        window->setMenuChooser([](QMenu *menu) { return menu->actions().last(); });
        click("tbtn_clean");
    }
    static void endCleaning() { tlsimAdvanceTime(600000); }
    void startAddingInk() { click("btn_addInkStart"); }
    void endAddingInk() { click("btn_addInkStop"); }
    // A fresh connected window, its state timer quickened, and the window's
    // own box of code that start opens.
    QPointer<TLDialog> ownBoxOpenedBy(const std::function<void()> &start, int code)
    {
        connected();
        quickenStateTimer();
        start();
        EXPECT_TRUE(waitUntil([&] { return TLDialog::ownOpenMode() == code; }, 3000)) << "the window's own box opens";
        return TLDialog::ownOpenMode() == code ? TLDialog::openBoxes().last() : nullptr;
    }
    // The state timer ticking as on the machine, quickened; stateTicks(n)
    // waits for n more of its ticks.
    void quickenStateTimer()
    {
        auto *state = child<QTimer>("timer_stateCheck");
        ASSERT_TRUE(state->isActive());
        state->setInterval(10);
        ticks = 0;
        QObject::connect(state, &QTimer::timeout, window.get(), [this] { ++ticks; });
    }
    bool stateTicks(int n)
    {
        const int until = ticks + n;
        return waitUntil([&] { return ticks >= until; }, 5000);
    }

    QStringList made;
    int ticks = 0;
};

TEST_F(DeviceControlsWindowTest, ToolBarButtonsReachTheBoard)
{
    const struct
    {
        const char *button;
        const char *command; // what the board then records, from its start
    } rows[] = {
        // "Save Board" is always hidden: "Save" stores the record and then the
        // board's copy of it.
        {"tbtn_XReset", "tlXMotorReset start=1 -> 0"},
        {"tbtn_YReset", "tlYMotorReset start=1 -> 0"},
        {"tbtn_ZReset", "tlZMotorReset start=1 -> 0"},
        {"tbtn_Altimetry", "tlZAltimetry start=1 -> 0"},
        {"tbtn_flash", "tlFlash on=1 freq=100 -> 0"},
        {"tbtn_adjust", "tlPrintSendTask file= type=1 -> 0"},
        {"tbtn_load", "tlRestoreCfgPara  -> 0"},
        {"tbtn_SaveConfig", "tlSaveCfgPara mode=0 flag=1 -> 0"},
        {"tbtn_SaveConfig", "tlBackupCfgPara current -> 0"},
        {"tbtn_print", "tlPrintSendTask file=one.prn"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.button) + ": " + r.command);
        connected();
        ASSERT_EQ(tlBackupCfgPara(handle, nullptr), 0); // the board holds a stored configuration
        if (QString(r.button) == "tbtn_print")
            addTask("one.prn");
        actionTicks();
        tlsimClearCommands();
        ASSERT_TRUE(child(r.button)->isEnabled());
        click(r.button);
        ASSERT_TRUE(waitUntil([&] { return !commands(r.command).isEmpty(); }, 3000)) << commands().join('\n').toStdString();
    }
}

// A device error is the operator's to answer, whatever its code; the ends of
// the window's own boxes (a board store's 9000, a cut's 9277, cleaning's 21,
// adding ink's 22) close those boxes, also below the error, and never a device
// error recorded under the same number, even when it is the newest box. The
// state timer runs as it does on the machine, quickened.
TEST_F(DeviceControlsWindowTest, TheWindowsOwnClosesEndTheirBoxesAndNeverADeviceError)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const bool showCleanBox = ui->showCleanDialog();
    ui->setShowCleanDialog(true);
    TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
    // 3000 rows at 720 dpi: 105.8 mm, long enough to cut.
    const QString poster = processFolder() + "/temp/poster.prn";
    ASSERT_TRUE(trelvo::test::writeFile(poster.toStdString(),
                                        tasks_test::qmrxFile(8, 3000, 1, 2, tasks_test::noise(6000, 4))));
    made << poster << PrnCutter::halfPath(poster, "_half_top.prn") << PrnCutter::halfPath(poster, "_half_bottom.prn");
    const struct
    {
        const char *what;
        int code;
        std::function<void()> start; // the window's own box opens
        std::function<void()> end;   // and its end comes while the device error waits
    } rows[] = {
        {"the end of a board store", TLDialog::ModeWait,
         [&] {
             runtime.boardStoreDelayMs = 400;
             runtime.deviceSleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
             click("tbtn_SaveConfig");
         },
         [&] { ASSERT_TRUE(waitUntil([] { return !commands("tlBackupCfgPara").isEmpty(); }, 5000)); }},
        {"the end of a cut", TLDialog::ModeUntilDone,
         [&] {
             window->setCutEventPauseMs(400);
             window->onPreviewItemHorizontalCut(poster);
         },
         [&] { window->waitForCuts(); }},
        {"the end of cleaning", StateTickRules::kCleanBoxMode, [&] { startCleaning(); }, endCleaning},
        {"the end of adding ink", StateTickRules::kAddInkBoxMode, [&] { startAddingInk(); }, [&] { endAddingInk(); }},
    };
    int index = 4300;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QPointer<TLDialog> own = ownBoxOpenedBy(r.start, r.code);
        ASSERT_FALSE(own.isNull());

        const QString message = QStringLiteral("Device error %1").arg(r.code);
        bool ownClosed = false;
        bool errorOpenAfterTheEnd = false;
        QTimer operatorTimer;
        operatorTimer.setInterval(5);
        QObject::connect(&operatorTimer, &QTimer::timeout, [&] {
            const QPointer<TLDialog> error = openBox();
            if (!error || error->findChild<QLabel *>("label_message")->text() != message)
                return;
            operatorTimer.stop();
            r.end();
            ownClosed = waitUntil([&] { return own.isNull() || !own->isVisible(); }, 3000);
            errorOpenAfterTheEnd = error && error->isVisible();
            EXPECT_EQ(TLDialog::openMode(), r.code) << "ShowErrorCode still names the device's code";
            if (error)
                ::click(error, "btn_ok");
        });
        operatorTimer.start();
        // As the error worker raises it: the box waits for the operator.
        TLEvent::post(tlevent::DeviceError{"Questions", message, "Cancel", "Continue", ++index, r.code});
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(ownClosed) << "the window's own box closes below the error";
        EXPECT_TRUE(errorOpenAfterTheEnd);
        EXPECT_TRUE(log().contains(
            QStringLiteral("set sdk error,code:%1,msg:%2,value:%3,nItem:%4").arg(r.code).arg(message).arg(TL_ERROR_ANSWER_CONTINUE).arg(index)))
            << "answered by the operator";
        ASSERT_TRUE(stateTicks(3)); // ticks after the answer open nothing again
        EXPECT_EQ(boxes(), QStringList());
        EXPECT_FALSE(TLDialog::isOpen());
    }
    runtime = TrelvoPrinterClassic::SettingsRuntime{};
    ui->setShowCleanDialog(showCleanBox);
}

// A device error answered while cleaning or adding ink runs gives the
// operator back the one box of it: the state tick opens no second one, and
// the end closes it.
TEST_F(DeviceControlsWindowTest, AnErrorAnsweredWhileCleaningOrAddingInkRunsLeavesItsOneBox)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const bool showCleanBox = ui->showCleanDialog();
    ui->setShowCleanDialog(true);
    const struct
    {
        const char *what;
        int code;
        std::function<void()> start;
        std::function<void()> end;
    } rows[] = {
        {"cleaning", StateTickRules::kCleanBoxMode, [&] { startCleaning(); }, endCleaning},
        {"adding ink", StateTickRules::kAddInkBoxMode, [&] { startAddingInk(); }, [&] { endAddingInk(); }},
    };
    int index = 4400;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QPointer<TLDialog> own = ownBoxOpenedBy(r.start, r.code);
        ASSERT_FALSE(own.isNull());

        Operator answer([](TLDialog *b) { ::click(b, "btn_ok"); });
        answer.arm();
        TLEvent::post(tlevent::DeviceError{"Questions", "Device error", "Cancel", "Continue", ++index, r.code});
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(answer.messageSeen, "Device error");
        EXPECT_EQ(TLDialog::ownOpenMode(), r.code) << "the record names the running box again";

        ASSERT_TRUE(stateTicks(5));
        EXPECT_EQ(boxes().size(), 1) << boxes().join(" | ").toStdString();
        ASSERT_FALSE(own.isNull());
        EXPECT_TRUE(own->isVisible());

        r.end();
        EXPECT_TRUE(waitUntil([&] { return own.isNull(); }, 3000));
        ASSERT_TRUE(stateTicks(3));
        EXPECT_EQ(boxes(), QStringList());
        EXPECT_FALSE(TLDialog::isOpen());
    }
    ui->setShowCleanDialog(showCleanBox);
}

TEST_F(DeviceControlsWindowTest, StopAndPauseDuringAPrint)
{
    connected();
    addTask("one.prn");
    click("tbtn_print");
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=one.prn"), 1);
    tlsimAdvanceTime(200);
    actionTicks();
    ASSERT_TRUE(child("tbtn_pause")->isEnabled());
    click("tbtn_pause");
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintPause") == 1; }, 3000)) << commands().join('\n').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(100);
        actionTicks();
        return child("tbtn_stop")->isEnabled() && (DeviceCommand::functionStatus(handle) & 0x200000);
    }, 3000));
    // Stop asks first; the operator confirms.
    Operator yes{[](TLDialog *b) { ::click(b, "btn_ok"); }};
    yes.arm();
    click("tbtn_stop");
    EXPECT_EQ(yes.messageSeen, "Are you sure to cancel?");
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintStop") == 1; }, 3000)) << commands().join('\n').toStdString();
}

TEST_F(DeviceControlsWindowTest, JogButtonsMoveWhileHeld)
{
    const struct
    {
        const char *button;
        const char *command;
    } rows[] = {
        {"tbtn_moveLeft", "tlXMotorMoveToLeft"}, {"tbtn_moveRight", "tlXMotorMoveToRight"},
        {"tbtn_moveUp", "tlZMotorMoveToUp"},     {"tbtn_moveDown", "tlZMotorMoveToDown"},
        {"tbtn_feed", "tlYMotorMoveToHead"},     {"tbtn_back", "tlYMotorMoveToBack"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.button);
        connected([](TL_PRINTER_CONFIG &c) { c.stUiConfig.nZMotorMode = 1; });
        ASSERT_TRUE(child(r.button)->isEnabled());
        pressAndRelease(r.button);
        EXPECT_EQ(commands(r.command), QStringList({QString(r.command) + " start=1 -> 0",
                                                     QString(r.command) + " start=0 -> 0"}));
        EXPECT_EQ(window->jogState(), 0);
    }
}

TEST_F(DeviceControlsWindowTest, JogKeysToggleTheSixAxesWithCtrlOnly)
{
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *command;            // null: nothing moves
        int (*away)(TLHANDLE, bool);    // first moves the axis off the end the jog goes to
    } rows[] = {
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, "tlXMotorMoveToLeft", &tlXMotorMoveToRight},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, "tlXMotorMoveToRight", &tlXMotorMoveToLeft},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, "tlYMotorMoveToHead", &tlYMotorMoveToBack},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, "tlYMotorMoveToBack", &tlYMotorMoveToHead},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, "tlZMotorMoveToUp", &tlZMotorMoveToDown},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, "tlZMotorMoveToDown", &tlZMotorMoveToUp},
        {"Ctrl on the keypad", Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier, "tlXMotorMoveToLeft",
         &tlXMotorMoveToRight},
        {"Ctrl+Shift", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, nullptr, &tlXMotorMoveToRight},
        {"Alt", Qt::Key_Right, Qt::AltModifier, nullptr, &tlXMotorMoveToLeft},
        {"no modifier", Qt::Key_Up, Qt::NoModifier, nullptr, &tlYMotorMoveToBack},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        connected();
        ASSERT_EQ(r.away(handle, true), 0);
        tlsimAdvanceTime(500);
        ASSERT_EQ(r.away(handle, false), 0);
        tlsimAdvanceTime(100);
        tlsimClearCommands();
        key(QEvent::KeyPress, r.key, r.modifiers);
        tlsimAdvanceTime(50);
        key(QEvent::KeyRelease, r.key, Qt::NoModifier);
        EXPECT_EQ(window->keyJogState(), 0);
        if (!r.command) {
            EXPECT_EQ(commands("tl"), commands("tlGet")) << "a motor command was sent";
            continue;
        }
        EXPECT_EQ(commands(r.command), QStringList({QString(r.command) + " start=1 -> 0",
                                                     QString(r.command) + " start=0 -> 0"}));
    }
}

TEST_F(DeviceControlsWindowTest, YAndZMovesByTypedDistances)
{
    AppUiEnvConfig::instance()->config()->setShowYMotorAdjust(true);
    connected([](TL_PRINTER_CONFIG &c) {
        c.stUiConfig.nZMotorMode = 1;
        c.stCommonConfig.stMarginConfig.fZMargin = 2;
        c.stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 100;
        c.stMotorSpeedConfig.stYMotorSpeedConfig.fAccDistance = 2;
        c.stMotorSpeedConfig.stYMotorSpeedConfig.fMoveSpeed = 30;
        c.stMotorSpeedConfig.stZMotorSpeedConfig.fGear = 400;
        c.stMotorSpeedConfig.stZMotorSpeedConfig.fAccDistance = 1;
    });
    window->show();
    settle();
    // Y: the typed speed and distance in pulses; a speed of 0 (a fresh
    // install's) moves at the record's Y speed.
    type("lineEdit_15", "20");
    type("lineEdit_16", "5");
    click("pushButton_40");
    type("lineEdit_15", "0");
    tlsimAdvanceTime(60000);
    QTest::qWait(1100); // the feed and back buttons rest a second
    click("pushButton_41");
    EXPECT_EQ(commands("tlMotorMove"),
              QStringList({"tlMotorMove motor=1 dir=0 speed=2000.0 acc=200.0 pulses=500 -> 0",
                           "tlMotorMove motor=1 dir=1 speed=3000.0 acc=200.0 pulses=500 -> 0"}));

    // Z: the move is booked onto the Z margin when it has arrived, and shown.
    tlsimClearCommands();
    type("lineEdit_8", "4");
    type("lineEdit_9", "1.5");
    click("pushButton_2");
    EXPECT_EQ(commands("tlMotorMove"), QStringList{"tlMotorMove motor=4 dir=0 speed=1600.0 acc=400.0 pulses=600 -> 0"});
    EXPECT_FALSE(child("pushButton_2")->isEnabled());
    tlsimAdvanceTime(60000);
    ASSERT_TRUE(waitUntil([&] { return child("pushButton_2")->isEnabled(); }, 3000)); // the Z tick found it arrived
    EXPECT_DOUBLE_EQ(storedMargins().fZMargin, 3.5);
    EXPECT_EQ(child<QLineEdit>("lineEdit_3")->text(), "3.50");
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 1);

    // Afterwards a keystroke in the Z margin stores nothing half typed.
    tlsimClearCommands();
    auto *zMargin = child<QLineEdit>("lineEdit_3");
    zMargin->setFocus();
    zMargin->selectAll();
    QTest::keyClicks(zMargin, "7");
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    QTest::keyClick(zMargin, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(storedMargins().fZMargin, 7);

    // The measured height fills the field after altimetry and stores nothing.
    ASSERT_EQ(tlsimSetValue(nullptr, "altimetry_height_mm", 12.34), 0);
    tlsimClearCommands();
    click("tbtn_Altimetry");
    ASSERT_EQ(tlsimCountCommands("tlZAltimetry start=1"), 1);
    actionTicks();
    tlsimAdvanceTime(120000);
    actionTicks();
    EXPECT_EQ(boxes(), QStringList{"Altimetry execution completed!"});
    EXPECT_EQ(zMargin->text(), "12.34");
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    EXPECT_DOUBLE_EQ(storedMargins().fZMargin, 7);
}

// Heads carrying white, oil and spot: the ink switches are shown.
void specialInks(TL_PRINTER_CONFIG &c)
{
    c.stHeadConfig.nHeadCount = 2;
    const int codes[8] = {0, 1, 2, 3, 8, 9, 10, 15};
    for (int h = 0; h < 2; ++h)
        for (int l = 0; l < 8; ++l)
            c.stHeadConfig.nColorPerHeadLine[h][l] = codes[l];
    for (int k = 0; k < 4; ++k)
        c.stCommonConfig.stCutInkConfig.nChlIsOpen[k] = 1;
}

TEST_F(DeviceControlsWindowTest, AddInkCleanHeadsAndInkSwitches)
{
    connected(specialInks);
    window->show();
    settle();

    // Adding ink on the chosen head or all of them, stopped, and the reset pulse.
    auto *heads = child<QComboBox>("comboBox_AddInk");
    ASSERT_EQ(heads->count(), 3);
    const struct
    {
        int index;
        const char *command;
    } adds[] = {{1, "tlAddInkStart channel=2 -> 0"}, {2, "tlAddInkStart channel=34 -> 0"}};
    for (const auto &a : adds) {
        SCOPED_TRACE(a.command);
        tlsimClearCommands();
        heads->setCurrentIndex(a.index);
        click("btn_addInkStart");
        EXPECT_EQ(commands("tlAddInk"), QStringList{a.command});
        EXPECT_FALSE(child("btn_addInkStart")->isEnabled());
        click("btn_addInkStop");
        EXPECT_EQ(commands("tlAddInkStop"), QStringList{"tlAddInkStop  -> 0"});
        EXPECT_TRUE(child("btn_addInkStart")->isEnabled());
    }
    tlsimClearCommands();
    click("btn_addInkReset");
    EXPECT_EQ(tlsimCountCommands("tlWriteUint16"), 2);

    // Cleaning: the head chooser offers each head and all of them.
    const struct
    {
        const char *choice;
        const char *command;
    } cleans[] = {{"Head 2", "tlCleanStart heads=1 -> 0"}, {"All Head", "tlCleanStart heads=2 -> 0"}};
    for (const auto &c : cleans) {
        SCOPED_TRACE(c.choice);
        QStringList offered;
        window->setMenuChooser([&](QMenu *menu) {
            QAction *chosen = nullptr;
            for (QAction *a : menu->actions()) {
                offered << a->text();
                if (a->text() == c.choice)
                    chosen = a;
            }
            return chosen;
        });
        tlsimAdvanceTime(600000);
        actionTicks();
        tlsimClearCommands();
        click("tbtn_clean");
        EXPECT_EQ(offered, QStringList({"Head 1", "Head 2", "All Head"}));
        EXPECT_EQ(commands("tlCleanStart"), QStringList{c.command});
    }

    // The ink switches of the parameter bar, each into its channel.
    const struct
    {
        const char *box;
        int channel;
    } inks[] = {{"checkBox_colorInk", 0}, {"checkBox_whiteInk", 1}, {"checkBox_oilInk", 2}, {"checkBox_spotInk", 3}};
    for (const auto &i : inks) {
        SCOPED_TRACE(i.box);
        ASSERT_TRUE(child(i.box)->isVisible());
        click(i.box);
        EXPECT_EQ(readConfig().stCommonConfig.stCutInkConfig.nChlIsOpen[i.channel], 0);
        click(i.box);
        EXPECT_EQ(readConfig().stCommonConfig.stCutInkConfig.nChlIsOpen[i.channel], 1);
    }
}

TEST_F(DeviceControlsWindowTest, AutoXMarginAndLocateStoreTheMarginTheyShow)
{
    connected([](TL_PRINTER_CONFIG &c) {
        c.stUiConfig.nCyclePrintShowMode = 1;
        c.stUiConfig.nMarginLocateShowMode = 1;
        c.stCommonConfig.stMarginConfig.fX1Margin = 0;
        c.stFunctionConfig.stXyMarginLocate.fXOffsetPos = 2.5f;
    });
    window->show();
    settle();
    type("lineEdit_58", "10");
    type("lineEdit_59", "2.5");
    click("pushButton_17");
    EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), "12.50");
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 12.5);
    EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, 12.5);

    // Locate: the carriage's position plus the offset becomes the margin.
    ASSERT_EQ(tlXMotorMoveToLeft(handle, true), 0);
    tlsimAdvanceTime(300);
    ASSERT_EQ(tlXMotorMoveToLeft(handle, false), 0);
    tlsimAdvanceTime(100);
    int unused = 0;
    double x = 0;
    ASSERT_EQ(tlGetXPos(handle, &unused, &x), 0);
    tlsimClearCommands();
    click("btn_locationStart");
    EXPECT_EQ(tlsimCountCommands("TlXYMarginLocate"), 1);
    const QString shown = QString::number(x + 2.5, 'f', 2);
    EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), shown);
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, shown.toDouble());
}

TEST_F(DeviceControlsWindowTest, StartScanRunsTheScanOverTheTypedRange)
{
    connected([](TL_PRINTER_CONFIG &c) { c.stUiConfig.nCyclePrintShowMode = 1; });
    window->show();
    settle();
    type("lineEdit_54", "100");
    type("lineEdit_58", "50");
    type("lineEdit_57", "20");
    type("lineEdit_61", "5");
    click("pushButton_19");
    // The scanner's serial speed is set and the carriage sent to the start.
    EXPECT_EQ(commands("tlXMotorMove"), QStringList{"tlXMotorMove mode=1 value=50.000 -> 0"});
    EXPECT_EQ(tlsimCountCommands("tlWriteUint16 0x113="), 1);
    // A range that is no number is refused before anything moves.
    tlsimClearCommands();
    type("lineEdit_57", "-");
    click("pushButton_19");
    EXPECT_EQ(boxes(), QStringList{"The data error !"});
    EXPECT_EQ(commands("tlXMotorMove"), QStringList());
}

TEST_F(DeviceControlsWindowTest, CloseAsksAndIsRefusedWhilePrinting)
{
    connected();
    addTask("one.prn");
    click("tbtn_print");
    tlsimAdvanceTime(200);
    ASSERT_TRUE(DeviceCommand::functionStatus(handle) & 0x80000);
    click("btn_close");
    EXPECT_EQ(boxes(), QStringList{"Printing action is in progress!"});
    EXPECT_TRUE(window->isVisible());
    closeBoxes();
    // The window system's close as the button.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(boxes(), QStringList{"Printing action is in progress!"});
    EXPECT_TRUE(window->isVisible());
    closeBoxes();

    tlsimAdvanceTime(600000);
    ASSERT_EQ(DeviceCommand::functionStatus(handle) & 0x380000, 0u);
    // The state ticks that ran meanwhile on the machine.
    quickenStateTimer();
    ASSERT_TRUE(stateTicks(5));
    // Not confirmed: the window stays.
    Operator no{[](TLDialog *b) { ::click(b, "btn_cancel"); }};
    no.arm();
    click("btn_close");
    EXPECT_EQ(no.messageSeen, "Are you sure to exit?");
    EXPECT_TRUE(window->isVisible());
    Operator yes{[](TLDialog *b) { ::click(b, "btn_ok"); }};
    yes.arm();
    click("btn_close");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DeviceControlsWindowTest, RemoteRequestsPostedToTheWindow)
{
    connected();
    // 1028: a raster received over TCP becomes an automatic task with the
    // remote print parameters.
    window->remotePrintParameters()["Copys"] = "3";
    TLEvent::post(tlevent::AddReceivedPrintFile{prn("received.prn")});
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window->taskTables().rowCount(), 1);
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    ASSERT_TRUE(window->printTaskManager()->getTask(&task, window->taskTables().taskIdAt(0)));
    EXPECT_EQ(task.stTask.nPage, 3u);
    EXPECT_TRUE(task.isMemoryTask);
    EXPECT_FALSE(child("widget_taskSetWid")->isEnabled());
    // The flags belong to that file alone: the next one takes neither.
    TLEvent::post(tlevent::AddFile{prn("plain.prn")});
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window->taskTables().rowCount(), 2);
    ASSERT_TRUE(window->printTaskManager()->getTask(&task, window->taskTables().taskIdAt(1)));
    EXPECT_EQ(task.stTask.nPage, 1u);
    EXPECT_FALSE(task.isMemoryTask);

    // 1026: a remote stop ends the running print.
    click("tbtn_print");
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=plain.prn"), 1);
    tlsimAdvanceTime(200);
    TLEvent::post(tlevent::PrintStop{});
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintStop") == 1; }, 3000));

    // 1038: the control states are applied again a second later.
    tlsimAdvanceTime(600000);
    actionTicks();
    ASSERT_NE(window->lastFunctionStatus(), TrelvoPrinterClassic::kForceStatusRefresh);
    TLEvent::post(tlevent::RefreshControls{});
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(window->lastFunctionStatus(), TrelvoPrinterClassic::kForceStatusRefresh);
    EXPECT_TRUE(waitUntil([&] { return window->lastFunctionStatus() == TrelvoPrinterClassic::kForceStatusRefresh; },
                          3000));
}

TEST_F(DeviceControlsWindowTest, PowerLossQuestionIsAskedOncePerRun)
{
    // A print cut by a power loss leaves its file to resume.
    tlsimSetProgramDir(processFolder().toLocal8Bit().constData());
    QDir(processFolder()).mkpath("temp");
    connected();
    addTask("long.prn");
    ASSERT_EQ(tlsimSetFault("power_loss", true), 0);
    click("tbtn_print");
    tlsimAdvanceTime(600000);
    ASSERT_EQ(tlsimSetFault("power_loss", false), 0);
    LastPrintFile last;
    QString error;
    ASSERT_EQ(LastPrintFile::read(LastPrintFile::filePath(processFolder()), &last, &error), LastPrintFile::Read);
    ASSERT_TRUE(last.offersResume());

    // The operator answers No to every question shown.
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (TLDialog *box = openBox()) {
            if (box->findChild<QLabel *>("label_message")->text() == "Is continue print last file?")
                ++asked;
            ::click(box, "btn_cancel");
        }
    });
    answer.start(5);
    connected([](TL_PRINTER_CONFIG &c) { c.stFunctionConfig.stPowerOffContinuePrint.nContinuePrintMode = 1; });
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }, 3000));
    auto *check = child<QTimer>("timer_checkDevice");
    for (int reconnect = 0; reconnect < 3; ++reconnect) {
        SCOPED_TRACE(reconnect);
        QSignalSpy followUps(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
        TLEvent::post(tlevent::ConnectStatus{handle, false});
        QCoreApplication::sendPostedEvents();
        TLEvent::post(tlevent::ConnectStatus{handle, true});
        QCoreApplication::sendPostedEvents();
        check->setInterval(10);
        ASSERT_TRUE(waitUntil([&] { return child<QLabel>("label_connectStateInfo")->text() == "Connected!"; }, 3000));
        ASSERT_TRUE(!followUps.isEmpty() || followUps.wait(window_start::kLimitMs)) << "the connection's follow-ups";
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->taskTables().rowCount(), 0);
}

TEST_F(DeviceControlsWindowTest, ReadingsOutOfRangeAreShownAndLoggedOnce)
{
    // A nozzle temperature table of 20.0 to 69.5 ℃ for the G5 heads.
    QByteArray table;
    for (int k = 0; k < 100; ++k)
        table += QByteArray::number(20.0 + k * 0.5) + '\n';
    ASSERT_TRUE(trelvo::test::writeFile((processFolder() + "/Temperature/G5/tempCali.ini").toStdString(),
                                        table.toStdString()));
    connected([](TL_PRINTER_CONFIG &c) {
        c.stHeadConfig.nHeadType = 513;
        c.stHeadConfig.nHeadCount = 2;
    });
    QFile::remove(processFolder() + "/Temperature/G5/tempCali.ini");
    ASSERT_EQ(tlsimSetValue(nullptr, "temperature.0", 5000), 0); // beyond the table
    ASSERT_EQ(tlsimSetValue(nullptr, "temperature.1", 410), 0);  // entry 10: 25.0 ℃
    ASSERT_EQ(tlsimSetValue(nullptr, "led_error", 60000), 0);
    auto *state = child<QTimer>("timer_stateCheck");
    ASSERT_TRUE(state->isActive());
    state->setInterval(10);
    auto *temperature = child<QLabel>("label_28");
    auto *status = child<QLabel>("label_connectStateInfo");
    // What the label shows, tick by tick (one head a tick).
    QStringList shown;
    QObject::connect(state, &QTimer::timeout, temperature, [&] { shown << temperature->text(); });
    const auto ticks = [&](int n) {
        const int until = shown.size() + n;
        return waitUntil([&] { return shown.size() >= until; }, 10000);
    };
    ASSERT_TRUE(ticks(10));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("G01:0.0℃")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("G02:25.0℃")));
    EXPECT_EQ(status->text(), "Standby 60000");
    EXPECT_EQ(log().count("temperature reading of head 1 out of range: 5000"), 1);
    EXPECT_EQ(log().count("LED error number out of range: 60000"), 1);

    // Back in range: said once, and shown.
    ASSERT_EQ(tlsimSetValue(nullptr, "temperature.0", 410), 0);
    ASSERT_EQ(tlsimSetValue(nullptr, "led_error", 7), 0);
    ASSERT_TRUE(ticks(1)); // a tick that may have read before the change
    shown.clear();
    ASSERT_TRUE(ticks(10));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("G01:25.0℃")));
    EXPECT_FALSE(shown.contains(QString::fromUtf8("G01:0.0℃")));
    EXPECT_EQ(status->text(), "Standby 7");
    EXPECT_EQ(log().count("temperature reading of head 1 in range again"), 1);
    EXPECT_EQ(log().count("LED error number in range again"), 1);
    EXPECT_EQ(log().count("out of range"), 2);
}

TEST_F(DeviceControlsWindowTest, SaveBoardEndsBeforeTheDevicesClose)
{
    const struct
    {
        const char *what;
        std::function<void()> leave;
    } roads[] = {
        // The close button first: the remote exit leaves the application quitting.
        {"close button",
         [this] {
             // The operator confirms the question (the saving box stays open beside it).
             QTimer confirm;
             QObject::connect(&confirm, &QTimer::timeout, [] {
                 for (QWidget *w : QApplication::topLevelWidgets())
                     if (w->objectName() == "TLDIGLOG" && w->isVisible()
                         && w->findChild<QLabel *>("label_message")->text() == "Are you sure to exit?")
                         ::click(qobject_cast<TLDialog *>(w), "btn_ok");
             });
             confirm.start(5);
             click("btn_close");
             tlCloseAll(); // as the program does once its window has closed
         }},
        {"remote exit", [this] { window->exitApp(); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        connected();
        window->setBoardDelaysMs(5, 300);
        // "Save" stores the record and then, on a pool thread, the board's copy.
        click("tbtn_SaveConfig");
        road.leave();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(commands("tlBackupCfgPara"), QStringList{"tlBackupCfgPara current -> 0"});
        EXPECT_TRUE(log().contains("Board config saved successfully!"));
        handle = 0;
    }
}

// A termination signal while "Save" stores the board's copy ends the
// program once the store has ended: the devices close after it.
TEST_F(DeviceControlsWindowTest, ATerminationSignalLetsABoardStoreEndBeforeTheDevicesClose)
{
    AppStartup::quitOnTerminationSignals();
    int leaves = 0;
    QStringList storedAtTheEnd;
    TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
    runtime.leaveEventLoop = [&] {
        ++leaves;
        storedAtTheEnd = commands("tlBackupCfgPara");
        tlCloseAll(); // as the program does once its event loop has ended
    };
    runtime.boardStoreDelayMs = 400;
    runtime.deviceSleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    connected();
    window->setBoardDelaysMs(5, 400);
    click("tbtn_SaveConfig");
    std::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return leaves == 1; }));
    EXPECT_EQ(storedAtTheEnd, QStringList{"tlBackupCfgPara current -> 0"});
    EXPECT_TRUE(log().contains("Board config saved successfully!"));
    handle = 0;
}

} // namespace

// After the tool bar's "Load" the pages show the board's stored
// configuration, and the next Save stores it with the page's values, on the
// board's copy too: no correction of the record from before the load comes
// back.
TEST_F(DeviceControlsWindowTest, TheSaveAfterABoardLoadKeepsTheLoadedCorrections)
{
    auto setCorrections = [](TL_PRINTER_CONFIG &cfg, double stepPass, double dbDir) {
        cfg.stCommonConfig.nXPrintSpeedMode = 0;
        cfg.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 0;
        cfg.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[0][0] = stepPass;
        cfg.stCommonConfig.stCorrectPrintConfig.fDbDirCorrect[0][0] = dbDir;
    };
    connected([&](TL_PRINTER_CONFIG &cfg) { setCorrections(cfg, 104.0, 3.5); });
    ASSERT_EQ(tlBackupCfgPara(handle, nullptr), 0);
    TL_PRINTER_CONFIG cfg = readConfig();
    setCorrections(cfg, 100.0, 0.0);
    saveConfig(cfg);
    connected();
    auto *dbDir = child<QDoubleSpinBox>("doubleSpinBox_dbDir");
    ASSERT_DOUBLE_EQ(dbDir->value(), 0.0);

    click("tbtn_load");
    ASSERT_TRUE(waitUntil([&] { return dbDir->value() == 3.5; }, 3000));
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[0][0], 104.0);
    closeBoxes();
    actionTicks();

    click("tbtn_SaveConfig");
    ASSERT_TRUE(waitUntil([&] { return tlsimCountCommands("tlBackupCfgPara") > 0; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return child("tbtn_SaveConfig")->isEnabled(); }, 3000));
    const TL_CORRECT_PRINT_CONFIG now = readConfig().stCommonConfig.stCorrectPrintConfig;
    EXPECT_DOUBLE_EQ(now.fStepPassCorrect[0][0], 104.0);
    EXPECT_DOUBLE_EQ(now.fDbDirCorrect[0][0], 3.5);
    TL_PRINTER_CONFIG onBoard;
    ASSERT_EQ(tlsimReadStoredConfig(nullptr, &onBoard), 0);
    EXPECT_DOUBLE_EQ(onBoard.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[0][0], 104.0);
    EXPECT_DOUBLE_EQ(onBoard.stCommonConfig.stCorrectPrintConfig.fDbDirCorrect[0][0], 3.5);
}
