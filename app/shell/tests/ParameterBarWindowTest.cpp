// The parameter bar as the operator uses it on the connected window: a
// margin typed and not yet confirmed counts for every action that uses it, a
// margin that is no number is refused where the operator sees it, a setting
// the board does not store is shown as the board keeps it; and the MainTop
// RIP lists, which preselect no mode nobody chose.
#include "ConnectedWindowFixture.h"
#include "PrnTestFiles.h"
#include "TaskTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

class ParameterBarWindowTest : public ConnectedWindowFixture
{
protected:
    void TearDown() override
    {
        ConnectedWindowFixture::TearDown();
        for (const QString &f : made)
            QFile::remove(f), QFile::remove(f + ".bmp");
    }
    static QString processFolder() { return AppCenterEnvConfig::instance()->config()->appDirPath(); }
    // A task added by the road a remote command takes.
    void addTask(const QString &name)
    {
        const QString path = processFolder() + "/temp/" + name;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        made << path;
        TLEvent::post(tlevent::AddFile{path});
        QCoreApplication::sendPostedEvents();
        ASSERT_GE(window->taskTables().rowCount(), 1);
    }
    // The X margin typed, the field still in the edit (no Return, no Tab).
    void typeMarginOnly(const QString &text)
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        type("lineEdit", text, false);
        ASSERT_TRUE(child("lineEdit")->hasFocus());
    }

    // The window with a task and the stored X margin 3, and 21.5 typed into
    // the margin's field, not yet confirmed.
    void typeMarginBeforeAnAction()
    {
        connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 3; });
        addTask("one.prn");
        actionTicks();
        typeMarginOnly("21.5");
    }
    // Return in the X margin field, clicked into first: a stored Return
    // moves the focus on to the window.
    void returnInField()
    {
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(child("lineEdit"), Qt::LeftButton);
        ASSERT_TRUE(child("lineEdit")->hasFocus());
        QTest::keyClick(child("lineEdit"), Qt::Key_Return);
    }
    // Return where the keyboard is, as the operator presses it: no click first.
    void pressReturn()
    {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), Qt::Key_Return);
    }

    QStringList made;
};

TEST_F(ParameterBarWindowTest, EveryActionUsingTheBarStoresTheMarginTypedFirst)
{
    const struct
    {
        const char *what;
        std::function<void()> act;
        const char *sent; // what the action itself sends, after the margin's store
    } actions[] = {
        {"Print", [this] { click("tbtn_print"); }, "tlPrintSendTask file=one.prn"},
        {"Check", [this] { click("tbtn_adjust"); }, "tlPrintSendTask file= type=1"},
        {"the engineering page's test print",
         [] {
             TLEvent::post(tlevent::PrintTestFile{40000});
             QCoreApplication::sendPostedEvents();
         },
         "tlPrintSendTask file= type=1"},
        {"page switch", [this] { click("btn_taskSet"); }, nullptr},
        // Save stores the record and then the board's copy of it.
        {"Save", [this] { click("tbtn_SaveConfig"); }, "tlBackupCfgPara"},
        {"Z adjust", [this] { click("pushButton_2"); }, "tlMotorMove"},
    };
    for (const auto &a : actions) {
        SCOPED_TRACE(a.what);
        connected([](TL_PRINTER_CONFIG &c) {
            c.stCommonConfig.stMarginConfig.fX1Margin = 3;
            c.stUiConfig.nZMotorMode = 1;
        });
        addTask("one.prn");
        actionTicks();
        tlsimClearCommands();
        typeMarginOnly("12.5");
        ASSERT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
        a.act();
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 12.5);
        EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, 12.5);
        if (a.sent) {
            ASSERT_TRUE(waitUntil([&] { return !commands(a.sent).isEmpty(); }, 3000));
            // A test chart carries the margin itself.
            TL_PRINT_TASK task{};
            if (QByteArray(a.sent).contains("type=1")) {
                ASSERT_EQ(tlsimGetLastTask(nullptr, &task), 0);
                EXPECT_DOUBLE_EQ(task.fXMargin, 12.5);
            }
            // The margin reached the board before the action did.
            const QStringList all = commands();
            const int store = all.indexOf(QRegularExpression("^tlSaveCfgPara.*"));
            const int sent = all.indexOf(QRegularExpression(QStringLiteral("^") + a.sent + ".*"));
            EXPECT_GE(store, 0);
            EXPECT_LT(store, sent);
        }
        closeBoxes();
    }
}

// A margin typed and left in the field when the window goes: the field loses
// its focus as the window is taken down, and the half-gone window stores
// nothing on the board.
TEST_F(ParameterBarWindowTest, AMarginLeftInTheFieldIsNotStoredByTheWindowGoing)
{
    connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 3; });
    typeMarginOnly("12.5");
    tlsimClearCommands();
    window.reset();
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
}

TEST_F(ParameterBarWindowTest, AMarginThatIsNoNumberIsRefusedWhereItStands)
{
    connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 3; });
    addTask("one.prn");
    actionTicks();
    tlsimClearCommands();
    typeMarginOnly("-");

    // Print is refused: the operator is told which field, taken to it, and
    // it stays marked; nothing reaches the board.
    click("tbtn_print");
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!\nX Margin"});
    EXPECT_EQ(window->focusWidget(), child("lineEdit"));
    EXPECT_TRUE(child("lineEdit")->property("invalidValue").toBool());
    EXPECT_FALSE(child("lineEdit")->toolTip().isEmpty());
    EXPECT_EQ(commands("tlPrintSendTask"), QStringList());
    EXPECT_EQ(commands("tlSaveCfgPara"), QStringList());
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
    closeBoxes();

    // Leaving the field by Tab marks it too, and keeps the stored margin.
    QTest::keyClick(child("lineEdit"), Qt::Key_Tab);
    EXPECT_TRUE(child("lineEdit")->property("invalidValue").toBool());
    EXPECT_EQ(commands("tlSaveCfgPara"), QStringList());

    // A number mends it: stored, unmarked, and the print goes.
    type("lineEdit", "4.25", false);
    click("tbtn_print");
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(child("lineEdit")->property("invalidValue").toBool());
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 4.25);
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=one.prn"), 1);
}

// A margin the board does not store stops the action that would use it:
// nothing goes out with the old margin, the field stays marked with the
// reason and the operator is told once; once the board takes it, the action
// goes.
TEST_F(ParameterBarWindowTest, AMarginTheBoardDoesNotStoreStopsTheActionAndSaysWhy)
{
    const struct
    {
        const char *what;
        std::function<void()> act;
        const char *sent; // what the action sends once the margin is stored
    } rows[] = {
        {"Check", [this] { click("tbtn_adjust"); }, "tlPrintSendTask file= type=1"},
        {"Print", [this] { click("tbtn_print"); }, "tlPrintSendTask file=one.prn"},
        {"remote test print",
         [] {
             TLEvent::post(tlevent::PrintTestFile{40000});
             QCoreApplication::sendPostedEvents();
         },
         "tlPrintSendTask file= type=1"},
        {"Return in the field", [this] { returnInField(); }, nullptr},
    };
    const QString reason = "Failed to save the configuration to the device.";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        typeMarginBeforeAnAction();
        tlsimClearCommands();
        ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
        r.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes(), QStringList{reason + "\nX Margin"});
        EXPECT_EQ(commands("tlPrintSendTask"), QStringList());
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
        EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, 3);
        EXPECT_TRUE(child("lineEdit")->property("invalidValue").toBool());
        EXPECT_EQ(child("lineEdit")->toolTip(), reason);
        EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), "21.5");
        closeBoxes();

        // The board takes it now: the action goes with the margin typed.
        ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
        if (r.sent) {
            r.act();
            ASSERT_TRUE(waitUntil([&] { return !commands(r.sent).isEmpty(); }, 3000));
            TL_PRINT_TASK task{};
            if (QByteArray(r.sent).contains("type=1")) {
                ASSERT_EQ(tlsimGetLastTask(nullptr, &task), 0);
                EXPECT_DOUBLE_EQ(task.fXMargin, 21.5);
            }
        } else {
            returnInField();
        }
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 21.5);
        EXPECT_FALSE(child("lineEdit")->property("invalidValue").toBool());
        closeBoxes();
    }
}

// The operator tries again while the box of the refusal is up, and the board
// takes the margin: the box that says it failed goes, and the action goes.
TEST_F(ParameterBarWindowTest, AMarginStoredOnARetryClosesTheBoxOfItsRefusal)
{
    const std::function<void()> returnKey = [this] { returnInField(); };
    const std::function<void()> check = [this] { click("tbtn_adjust"); };
    const std::function<void()> print = [this] { click("tbtn_print"); };
    const std::function<void()> save = [this] { click("tbtn_SaveConfig"); };
    const struct
    {
        const char *what;
        std::function<void()> first, retry;
        const char *sent; // what the retry sends once the margin is stored
    } rows[] = {
        {"Return, Return", returnKey, returnKey, nullptr},
        {"Return, Check", returnKey, check, "tlPrintSendTask file= type=1"},
        {"Check, Check", check, check, "tlPrintSendTask file= type=1"},
        {"Check, Print", check, print, "tlPrintSendTask file=one.prn"},
        {"Return, Print", returnKey, print, "tlPrintSendTask file=one.prn"},
        // Save stores the margins with the rest of the page.
        {"Return, Save", returnKey, save, "tlBackupCfgPara"},
    };
    const QString refused = "Failed to save the configuration to the device.\nX Margin";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        typeMarginBeforeAnAction();
        ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
        r.first();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes(), QStringList{refused});

        ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
        tlsimClearCommands();
        r.retry();
        QCoreApplication::processEvents();
        EXPECT_FALSE(boxes().contains(refused)) << boxes().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 21.5);
        EXPECT_FALSE(child("lineEdit")->property("invalidValue").toBool());
        if (r.sent) {
            EXPECT_TRUE(waitUntil([&] { return !commands(r.sent).isEmpty(); }, 3000));
        }
        closeBoxes();
    }
}

// The box that tells of a refused margin takes the focus from the field:
// that stores nothing. (Stored then, the board taking it, the box would go
// at once and the action it stopped would be lost without a word.) The
// operator's next Return, Check or Print tries again, a Return also with no
// click once the box is answered (the refusal leaves the focus in the
// field); a board that keeps refusing is asked once a try.
TEST_F(ParameterBarWindowTest, TheFocusTakenByARefusalBoxStoresNothing)
{
    const std::function<void()> returnKey = [this] { returnInField(); };
    const std::function<void()> check = [this] { click("tbtn_adjust"); };
    const std::function<void()> print = [this] { click("tbtn_print"); };
    // The operator answers the box with its button or with Return.
    const std::function<void(TLDialog *)> byButton = [](TLDialog *box) {
        QTest::mouseClick(box->findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
    };
    const std::function<void(TLDialog *)> byReturn = [this](TLDialog *box) {
        ASSERT_EQ(QApplication::activeWindow(), box);
        pressReturn();
    };
    const struct
    {
        const char *what;
        std::function<void()> act;
        const char *sent; // what the action sends once the margin is stored
        bool refusedOnce; // else until the test lets the board store again
        // The box answered so, then Return with no click; none: the box
        // stays up and the operator acts again.
        std::function<void(TLDialog *)> answerThenReturn = {};
    } rows[] = {
        {"Check, refused once", check, "tlPrintSendTask file= type=1", true},
        {"Print, refused once", print, "tlPrintSendTask file=one.prn", true},
        {"Return, refused once", returnKey, nullptr, true},
        {"Check, refused on", check, "tlPrintSendTask file= type=1", false},
        {"Return, refused on", returnKey, nullptr, false},
        {"Return, refused once, box answered by its button, Return", returnKey, nullptr, true, byButton},
        {"Return, refused on, box answered by its Return, Return", returnKey, nullptr, false, byReturn},
        {"Check, refused once, box answered by its Return, Return", check, nullptr, true, byReturn},
    };
    const QString refused = "Failed to save the configuration to the device.\nX Margin";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        typeMarginBeforeAnAction();
        tlsimClearCommands();
        if (r.refusedOnce)
            ASSERT_EQ(tlsimFailNext("tlSaveCfgPara", 16), 0);
        else
            ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
        r.act();
        // The box comes up and takes the focus.
        QTest::qWait(50);
        EXPECT_EQ(boxes(), QStringList{refused});
        // A refused-once store is not recorded; any other is.
        EXPECT_EQ(commands("tlSaveCfgPara"),
                  r.refusedOnce ? QStringList() : QStringList{"tlSaveCfgPara mode=0 flag=1 -> 16"});
        EXPECT_EQ(commands("tlPrintSendTask"), QStringList());
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
        EXPECT_TRUE(child("lineEdit")->property("invalidValue").toBool());

        // The operator tries again, the board taking it: stored, the box
        // gone, the action sent.
        ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
        if (r.answerThenReturn) {
            TLDialog *box = openBox();
            ASSERT_NE(box, nullptr);
            r.answerThenReturn(box);
            QCoreApplication::processEvents();
            ASSERT_EQ(boxes(), QStringList());
            // The window manager gives the keyboard back to the window.
            QApplication::setActiveWindow(window.get());
            tlsimClearCommands();
            pressReturn();
            EXPECT_EQ(commands("tlSaveCfgPara"), QStringList{"tlSaveCfgPara mode=0 flag=1 -> 0"});
            EXPECT_FALSE(child("lineEdit")->property("invalidValue").toBool());
            // Stored, the Return moves the focus on to the window.
            EXPECT_EQ(QApplication::focusWidget(), window.get());
        } else {
            QApplication::setActiveWindow(window.get());
            r.act();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes(), QStringList());
        EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 21.5);
        if (r.sent) {
            EXPECT_TRUE(waitUntil([&] { return !commands(r.sent).isEmpty(); }, 3000));
        }
        closeBoxes();
    }

    // A margin changed and left is stored, once.
    typeMarginOnly("7.5");
    tlsimClearCommands();
    QTest::keyClick(child("lineEdit"), Qt::Key_Tab);
    EXPECT_EQ(commands("tlSaveCfgPara"), QStringList{"tlSaveCfgPara mode=0 flag=1 -> 0"});
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 7.5);
}

// A switch, list or step of the bar that the board does not store shows what
// the board keeps again, without storing it a second time, and the operator
// is told why.
TEST_F(ParameterBarWindowTest, ABarSettingTheBoardDoesNotStoreShowsWhatTheBoardKeeps)
{
    using Record = TL_PRINTER_CONFIG;
    const auto down = [this](const char *name) { return [this, name] { QTest::keyClick(child(name), Qt::Key_Down); }; };
    const auto up = [this](const char *name) { return [this, name] { QTest::keyClick(child(name), Qt::Key_Up); }; };
    const struct
    {
        const char *what;
        const char *control;
        std::function<void(Record &)> machine; // the machine that shows the control
        bool printing;                         // the control is on while a print runs
        std::function<void()> change;          // the operator's hand
        int (*field)(const Record &);
    } rows[] = {
        {"Y margin switch", "checkBox_GYMargin", [](Record &c) { c.stUiConfig.nYMarginShowMode = 1; }, false,
         [this] { click("checkBox_GYMargin"); },
         [](const Record &c) { return int(c.stCommonConfig.stMarginConfig.nYMarginEn); }},
        {"speed", "comboBox_GYSpeed", {}, false, down("comboBox_GYSpeed"),
         [](const Record &c) { return int(c.stCommonConfig.nXPrintSpeedMode); }},
        {"print direction", "comboBox_2", {}, false, down("comboBox_2"),
         [](const Record &c) { return int(c.stCommonConfig.nXPrintDirMode); }},
        {"station", "comboBox_SelStation",
         [](Record &c) {
             c.stUiConfig.nXMarginShowMode = 2;
             c.stUiConfig.nYMarginShowMode = 2;
         },
         false, down("comboBox_SelStation"),
         [](const Record &c) { return int(c.stCommonConfig.stMarginConfig.nPrintStation); }},
        {"Step", "spinBox_2", {}, true, up("spinBox_2"),
         [](const Record &c) { return int(c.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect); }},
        {"DbDir", "spinBox_3", {}, true, up("spinBox_3"),
         [](const Record &c) { return int(c.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect); }},
    };
    const auto shown = [this](const char *name) {
        QWidget *w = child(name);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            return combo->currentIndex();
        if (auto *spin = qobject_cast<QSpinBox *>(w))
            return spin->value();
        return int(qobject_cast<QCheckBox *>(w)->isChecked());
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        connected([&](Record &c) {
            c.stCommonConfig.stMarginConfig.nYMarginEn = 0;
            c.stCommonConfig.nXPrintSpeedMode = 0;
            c.stCommonConfig.nXPrintDirMode = 0;
            c.stCommonConfig.stMarginConfig.nPrintStation = 0;
            c.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect = 0;
            c.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect = 0;
            if (r.machine)
                r.machine(c);
        });
        window->show();
        if (r.printing) {
            addTask("one.prn");
            actionTicks();
            click("tbtn_print");
            ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=one.prn"), 1);
        }
        ASSERT_TRUE(child(r.control)->isVisible());
        ASSERT_TRUE(child(r.control)->isEnabled());
        ASSERT_EQ(shown(r.control), 0);
        tlsimClearCommands();
        ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);

        r.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(commands("tlSaveCfgPara"), QStringList{"tlSaveCfgPara mode=0 flag=1 -> 16"});
        EXPECT_EQ(r.field(readConfig()), 0);
        EXPECT_EQ(r.field(window->config()), 0);
        EXPECT_EQ(shown(r.control), 0);
        EXPECT_EQ(boxes(), QStringList{"Failed to save the configuration to the device."});
        // The adjust page's speed follows the bar's.
        EXPECT_EQ(child<QComboBox>("comboBox_17")->currentIndex(), shown("comboBox_GYSpeed"));
        // Refused again with the box up: tried again, told by the same box.
        r.change();
        QCoreApplication::processEvents();
        EXPECT_EQ(commands("tlSaveCfgPara").size(), 2);
        EXPECT_EQ(shown(r.control), 0);
        EXPECT_EQ(boxes(), QStringList{"Failed to save the configuration to the device."});

        // The board takes it now: the same change is stored.
        ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
        closeBoxes();
        r.change();
        EXPECT_EQ(r.field(readConfig()), 1);
        EXPECT_EQ(shown(r.control), 1);
        EXPECT_EQ(boxes(), QStringList());
    }

}

// A Step typed digit by digit while the board refuses is refused at each
// digit, and told in one box.
TEST_F(ParameterBarWindowTest, AStepTypedWhileTheBoardRefusesIsToldOnce)
{
    connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect = 0; });
    window->show();
    addTask("one.prn");
    actionTicks();
    click("tbtn_print");
    auto *step = child<QSpinBox>("spinBox_2");
    ASSERT_TRUE(step->isEnabled());
    ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
    tlsimClearCommands();
    step->setFocus();
    step->selectAll();
    QTest::keyClicks(step, "23");
    QCoreApplication::processEvents();
    EXPECT_EQ(commands("tlSaveCfgPara").size(), 2);
    EXPECT_EQ(step->value(), 0);
    EXPECT_EQ(boxes(), QStringList{"Failed to save the configuration to the device."});
    ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
}

// Locate takes the carriage's position as the X margin: one the board does
// not store sends the carriage nowhere (it would go to the old margin).
TEST_F(ParameterBarWindowTest, LocateWithAMarginTheBoardDoesNotStoreMovesNothing)
{
    connected([](TL_PRINTER_CONFIG &c) {
        c.stCommonConfig.stMarginConfig.fX1Margin = 3;
        c.stUiConfig.nMarginLocateShowMode = 1;
        c.stFunctionConfig.stXyMarginLocate.fXOffsetPos = 12.5;
    });
    window->show();
    ASSERT_EQ(tlsimSetFault("config_store_refused", true), 0);
    click("btn_locationStart");
    QCoreApplication::processEvents();
    EXPECT_EQ(commands("TlXYMarginLocate"), QStringList());
    EXPECT_EQ(boxes(), QStringList{"Failed to save the configuration to the device.\nX Margin"});
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3);
    EXPECT_TRUE(child("lineEdit")->property("invalidValue").toBool());

    // Again, the board taking it, with the box still up: stored, the box
    // gone, the carriage sent.
    ASSERT_EQ(tlsimSetFault("config_store_refused", false), 0);
    tlsimClearCommands();
    click("btn_locationStart");
    QCoreApplication::processEvents();
    EXPECT_EQ(tlsimCountCommands("TlXYMarginLocate"), 1);
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 12.5);
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_FALSE(child("lineEdit")->property("invalidValue").toBool());
}

// A test print asked for again and again while the X margin holds no number
// is refused each time; the operator sees one box of it.
TEST_F(ParameterBarWindowTest, RepeatedTestPrintRequestsRefusedShowOneBox)
{
    connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 3; });
    actionTicks();
    tlsimClearCommands();
    typeMarginOnly("-");
    for (int i = 0; i < 3; ++i) {
        TLEvent::post(tlevent::PrintTestFile{40000});
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!\nX Margin"});
    EXPECT_EQ(commands("tlPrintSendTask"), QStringList());
    // The operator's own click brings no second box of it either.
    click("tbtn_adjust");
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!\nX Margin"});
}

TEST_F(ParameterBarWindowTest, AShownMarginIsNotStoredAgainRounded)
{
    // The field shows two decimals of the stored 3.456: an action stores nothing.
    connected([](TL_PRINTER_CONFIG &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 3.456; });
    window->show();
    EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), "3.46");
    click("btn_taskSet");
    click("btn_taskPreview");
    EXPECT_EQ(commands("tlSaveCfgPara"), QStringList());
    EXPECT_DOUBLE_EQ(storedMargins().fX1Margin, 3.456);
}

TEST_F(ParameterBarWindowTest, MainTopListsSelectOnlyAStoredMode)
{
    // The I3200 heads' mode list of the MainTop RIP.
    ASSERT_TRUE(trelvo::test::writeFile((processFolder() + "/MT/bin/qv3200.txt").toStdString(),
                                        R"({"modes":[{"id":1,"dpi":"720x600","ink":"CMYK","paper":"PP"},)"
                                        R"({"id":2,"dpi":"720x1200","ink":"CMYKW","paper":"PET"}]})"));
    const struct
    {
        const char *what;
        int storedMode;
        int index; // the current item of each list
    } rows[] = {
        {"a stored mode", 1, 1},
        {"a mode the list does not hold", 7, -1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        AppUiEnvConfig::instance()->config()->setMtMode(r.storedMode);
        connected([](TL_PRINTER_CONFIG &c) {
            c.stUiConfig.nMtRipShowMode = 1;
            c.stHeadConfig.nHeadType = 260;
        });
        window->show();
        for (const char *list : {"comboBox_3", "comboBox_4", "comboBox_5"}) {
            EXPECT_EQ(child<QComboBox>(list)->count(), 2) << list;
            EXPECT_EQ(child<QComboBox>(list)->currentIndex(), r.index) << list;
        }
        if (r.index < 0) {
            // Rip Start with no mode chosen starts nothing and says so.
            click("btn_maintopRip");
            click("pushButton_5");
            EXPECT_EQ(child<QLabel>("label_15")->text(), "Invalid parameter!");
            EXPECT_EQ(AppUiEnvConfig::instance()->config()->mtMode(), 7);
        }
    }
    QFile::remove(processFolder() + "/MT/bin/qv3200.txt");
    AppUiEnvConfig::instance()->config()->setMtMode(0);
}

} // namespace
