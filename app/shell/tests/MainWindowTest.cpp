// The main window as the operator meets it, offscreen on the simulated board:
// its start state and texts, the requests posted to it, the wheel, keyboard
// jogs against what the board received, drops, themes and leaving.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoxOperator.h"
#include "DeviceCommand.h"
#include "DeviceFixture.h"
#include "PostedEvents.h"
#include "PrnTestFiles.h"
#include "QtGbk.h"
#include "ScratchFiles.h"
#include "FrameGeometry.h"
#include "MaskWidget.h"
#include "StyleSheetScale.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskConfigManager.h"
#include "HistoryTaskManager.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

// Fixture for tests that need a whole main window on the simulated board. A test makes its window
// with build(), finds the form's widgets by object name with child() and types with key(). Theme,
// special mode and start delay outlast a window, so TearDown() puts them back whatever a test left
// in them.
class MainWindowTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The delay is static, so it is shortened before a test body makes its window. At 30 ms
        // each build() waits only briefly for the start step; TearDown() sets 500 again.
        TrelvoPrinterClassic::setStartupDelayMs(30);
    }
    void TearDown() override
    {
        // A test that ended on a failed assertion can leave its box open. The close request is
        // only posted here and is delivered by the next call, while the window still exists.
        if (TLDialog::isOpen())
            TLEvent::post(tlevent::CloseBox{false});
        QCoreApplication::sendPostedEvents();
        // Null when a test ended before it made a window. The window must go here: left to the
        // member's destructor, it would outlive DeviceFixture::TearDown() and the devices it works
        // on.
        if (window) {
            window->close();
            window.reset();
        }
        // The configuration is shared by the whole process. The theme test leaves show mode 7 and
        // the special mode test leaves 1, which the next window would otherwise start with.
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUiShowMode(0);
        ui->setSpecialMode(0);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // The window, once its start step has run.
    TrelvoPrinterClassic *build(const TL_PRINTER_CONFIG &cfg, qint64 handle = 0)
    {
        // The old window is destroyed first. Assigning the new one directly would construct it
        // while the old one still lived, and a test that builds one window per table row would
        // have two at a time behind instance().
        window.reset();
        window = std::make_unique<TrelvoPrinterClassic>(cfg, handle, false);
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns a pointer. The window is handed back even when its start step did
        // not come.
        EXPECT_TRUE(window_start::started(*window));
        return window.get();
    }
    // Uses the stored configuration record and handle 0, so the window starts without a device.
    TrelvoPrinterClassic *build() { return build(readConfig()); }

    // A wrong name or a type that does not fit gives a failure with the name, and then null is
    // still returned. Callers that use the result at once depend on the object name in the form
    // being right.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // sendEvent() delivers at once, so the effect can be checked on the next line. The modifiers
    // are passed exactly as given: a release with NoModifier stands for Ctrl having been let go
    // before the key.
    void key(QWidget *receiver, QEvent::Type type, int k, Qt::KeyboardModifiers modifiers, bool repeat = false)
    {
        QKeyEvent e(type, k, modifiers, QString(), repeat);
        QApplication::sendEvent(receiver, &e);
    }

    static QString appFolder() { return AppCenterEnvConfig::instance()->config()->appDirPath(); }

    // Owned by the fixture and null until a test builds it; child() must not be called before
    // that.
    std::unique_ptr<TrelvoPrinterClassic> window;
};

TEST_F(MainWindowTest, StartsOnThePreviewPageInEnglishWithDeviceButtonsOff)
{
    build();
    EXPECT_EQ(TrelvoPrinterClassic::instance(), window.get());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // The minimum follows the interface scale: at a factor of 2 it is 3000 by 1600.
    EXPECT_EQ(window->minimumSize(), QSize(1500, 800) * uiScaleFactor());
    EXPECT_EQ(window->borderWidth(), FrameGeometry::borderWidth(window->devicePixelRatioF(), uiScaleFactor()));
    EXPECT_TRUE(window->isResizable());

    // Pages and their buttons agree.
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_content")->currentWidget(), child("page_preview"));
    EXPECT_TRUE(child<QToolButton>("btn_taskPreview")->isChecked());
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_task")->currentWidget(), child("page_printTask"));
    EXPECT_TRUE(child<QPushButton>("btn_taskTable")->isChecked());
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_canvas")->currentIndex(), 0);
    EXPECT_TRUE(child<QPushButton>("btn_canvasView")->isChecked());
    EXPECT_FALSE(child("widget_23")->isHidden()); // the preview mode, shown once the window has started
    EXPECT_TRUE(child("btn_RipLayout")->isHidden());

    // The form's placeholders are replaced by the English texts.
    const struct
    {
        const char *name;
        const char *text;
    } texts[] = {
        {"btn_printSet", "Print set"},      {"label_GXMargin", "X Margin:"}, {"tbtn_load", "Load Board"},
        {"label_19", "Pause"},              {"label_21", "mm"},              {"label_28", "G00:0.0℃"},
        {"label_connectStateInfo", "Disconnected!"},                          {"btn_taskTable", "Print task"},
        {"tbtn_moveLeft", "Left"},          {"tbtn_feed", "Feed"},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        // Labels, tool buttons and push buttons share no text() in their common base, so the text
        // is read as a Qt property, which lets one table serve all of them.
        EXPECT_EQ(child<QWidget>(t.name)->property("text").toString(), QString::fromUtf8(t.text));
    }
    EXPECT_EQ(child<QGroupBox>("groupBox_10")->title(), "Cut ink enable");
    EXPECT_EQ(child("addImageBtn")->toolTip(), "Add image to canvas");
    // Only the start is compared; what follows the configuration's name in the title is left open.
    EXPECT_TRUE(child<QLabel>("label_titleComfig")->text().startsWith("TrelvoPrinterApp trelvo_default.xml "));
    EXPECT_EQ(window->deviceEventNames().size(), 3);
    EXPECT_EQ(window->deviceEventTexts().size(), 36);

    // Combo items and table headers.
    auto *link = child<QComboBox>("comboBox_25");
    ASSERT_EQ(link->count(), 6);
    EXPECT_EQ(link->itemText(3), "256 Column");
    EXPECT_EQ(child<QComboBox>("comboBox_8")->itemText(0), "0.5 HZ");
    auto *tasks = qobject_cast<QStandardItemModel *>(child<QTableView>("tableView_task")->model());
    // The cast gives null for any other kind of model, and the header checks below would then
    // dereference it.
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->columnCount(), 7);
    EXPECT_EQ(tasks->horizontalHeaderItem(4)->text(), "Start print time");

    // Device buttons wait for the device; the settings save stays available.
    EXPECT_FALSE(child("tbtn_print")->isEnabled());
    EXPECT_FALSE(child("tbtn_flash")->isEnabled());
    EXPECT_TRUE(child("tbtn_SaveConfig")->isEnabled());
    EXPECT_EQ(child("tbtn_flash")->property("IconState").toString(), "Disable");
    EXPECT_EQ(child("btn_42vInfo")->property("IconState").toString(), "Disable");
    EXPECT_FALSE(child("btn_taskSetSave")->isEnabled());

    // The device timers exist and wait for the connection; the device
    // information's runs from the window's start on.
    const QList<QTimer *> timers = window->findChildren<QTimer *>(QRegularExpression(QStringLiteral("^timer_")));
    // The count is checked first because the loop proves nothing over an empty list. If the
    // timers' object names lost their prefix, the loop alone would still pass.
    EXPECT_EQ(timers.size(), 5);
    for (QTimer *t : timers)
        EXPECT_EQ(t->isActive(), t->objectName() == "timer_deviceInfo") << t->objectName().toStdString();
}

TEST_F(MainWindowTest, RecordDecidesConnectionKindHeadsAndShownGroups)
{
    const struct
    {
        const char *what;
        const char *boardIp;
        int heads;
        unsigned material;
        unsigned zMotorMode;
        const char *connection;
        const char *picture;
        int addInkItems;
        int allHeadData;
        int headRows;
    } rows[] = {
        {"USB, four heads", "0.0.0.0", 4, 0, 1, "usb2.0", "Unconnect_USB", 5, 5, 4},
        {"network, twelve heads", "192.168.0.2", 12, 2, 0, "GigE", "Unconnect_LINK", 9, 9, 12},
        {"no address, too many heads", "", 40, 1, 0, "GigE", "Unconnect_LINK", 9, 9, 32},
        {"no heads", "0.0.0.0", 0, 0, 0, "usb2.0", "Unconnect_USB", 1, 1, 0},
        {"material out of range", "0.0.0.0", 4, 5, 0, "usb2.0", "Unconnect_USB", 5, 5, 0},
        {"negative head count", "0.0.0.0", -3, 0, 0, "usb2.0", "Unconnect_USB", 1, 1, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TL_PRINTER_CONFIG cfg = readConfig();
        std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], r.boardIp);
        cfg.stHeadConfig.nHeadCount = r.heads;
        cfg.stCommonConfig.stCorrectPrintConfig.nMaterialSel = r.material;
        cfg.stUiConfig.nZMotorMode = r.zMotorMode;
        // Set for each row, but read back only by the row with material 2 and twelve heads. It is
        // the last of those heads, so a table that stopped short or took another material's
        // positions would show.
        cfg.stHeadConfig.nHeadsXLPos2[11] = 77;
        build(cfg);
        EXPECT_EQ(child<QLabel>("label_connectInfo")->text(), r.connection);
        EXPECT_EQ(child("label_connectPicture")->property("IconState").toString(), r.picture);
        auto *addInk = child<QComboBox>("comboBox_AddInk");
        ASSERT_EQ(addInk->count(), r.addInkItems);
        EXPECT_EQ(addInk->itemText(addInk->count() - 1), "All Head");
        EXPECT_EQ(addInk->itemData(addInk->count() - 1).toInt(), r.allHeadData);
        auto *heads = child<QTableView>("tableView_headCorrect")->model();
        EXPECT_EQ(heads->rowCount(), r.headRows);
        // Only the first row sets a motor mode other than 0, so it is the one that shows this
        // group.
        EXPECT_EQ(child("groupBox_14")->isHidden(), r.zMotorMode == 0);
        // Picks out the network row, the only one with twelve head rows. Names count from 1 and
        // the stored index from 0, so the last row reads "Head 12" and carries 11.
        if (r.headRows == 12) {
            // M3 shows the third material's positions.
            EXPECT_EQ(heads->index(11, 1).data().toString(), "77");
            EXPECT_EQ(heads->index(11, 0).data().toString(), "Head 12");
            EXPECT_EQ(heads->index(11, 0).data(Qt::UserRole + 20).toInt(), 11);
        }
    }
}

TEST_F(MainWindowTest, StartupAnnouncementComesOnceAfterTheDelay)
{
    // Made here, not by build(): the test watches the start step itself.
    window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
    // The spy must be attached before the event loop runs. build() waits for the start step
    // itself, so a spy attached after it would miss the signal.
    QSignalSpy inited(window.get(), &TrelvoPrinterClassic::siginited);
    EXPECT_EQ(inited.count(), 0);
    ASSERT_TRUE(window_start::started(*window));
    EXPECT_EQ(inited.count(), 1);
}

TEST_F(MainWindowTest, PostedRequestsRunInOrderAndBadListsAreConsumed)
{
    // Qt runs the event filter installed last first, so the place of this line relative to build()
    // decides which events are recorded.
    PostedEvents reached; // installed before the window: sees what the window lets pass
    build();
    QSignalSpy serial(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
    // The codes are not in numeric order, so 4, 1, 64 coming out again shows that posting order is
    // kept.
    for (unsigned code : {4u, 1u, 64u})
        TLEvent::post(1045, {code});
    // Right event type, wrong kind of value. It must be logged and swallowed: it adds no fourth
    // serial message and does not appear among the events passed on.
    TLEvent::post(1045, {QStringLiteral("not a code")});
    TLEvent::post(1035, {QStringLiteral("Other")});
    TLEvent::post(1046, {});
    TLEvent::post(1032, {QStringLiteral("source.tif")});
    QCoreApplication::sendPostedEvents();

    // Stops the test here, since the loop below reads three recorded signals by index.
    ASSERT_EQ(serial.count(), 3);
    const int codes[] = {4, 1, 64};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject message = QJsonDocument::fromJson(serial.at(i).at(0).toString().toUtf8()).object();
        EXPECT_EQ(message.value("command").toString(), "app_code");
        EXPECT_EQ(message.value("data").toObject().value("code").toInt(), codes[i]);
    }
    // Only the types no row takes go on.
    QList<int> passed;
    for (const auto &e : reached.events)
        passed << e.first;
    // The four 1045 events and the 1035 one are missing because the window consumed them,
    // including the one it could not use. 1046 and 1032 arrive in the order they were posted.
    EXPECT_EQ(passed, QList<int>({1046, 1032}));
    EXPECT_TRUE(log().contains(QLatin1String("event 1045 ignored")));

    // A worker's box request opens the box over the window.
    Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
    // Armed before the request is posted, because the box must be answered while it is open and
    // nothing else in this test presses its button.
    op.arm();
    TLEvent::post(1042, {"title", "from a worker", "OK", false, "", false, 21});
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(waitUntil([&] { return op.modeSeen == 21; }, 2000));
    EXPECT_EQ(op.messageSeen, "from a worker");
}

TEST_F(MainWindowTest, ThemeEventRestylesTheOpenWindow)
{
    build();
    // Each theme is recognised by a colour that stands in its sheet. The opposite check after the
    // switch shows that the old sheet was replaced and not merely added to.
    EXPECT_TRUE(window->styleSheet().contains(QLatin1String("#2C2F35")));
    // The setting is changed before the event is posted, so the configuration and the event's
    // value name the same theme when the window handles it.
    AppUiEnvConfig::instance()->config()->setUiShowMode(1);
    TLEvent::post(1023, {1});
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window->styleSheet().contains(QLatin1String("#F1F1F1")));
    EXPECT_FALSE(window->styleSheet().contains(QLatin1String("#2C2F35")));
    // A theme without a sheet falls back to the platform look.
    AppUiEnvConfig::instance()->config()->setUiShowMode(7);
    TLEvent::post(1023, {7});
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window->styleSheet().isEmpty());
}

TEST_F(MainWindowTest, SpecialModeRetextsTheJogButtonsAndTakesTheFolderPictures)
{
    // The picture has to exist before the window is built, as the sheet names it only when it is
    // found in the folder. Its content is no real image; the test looks only at the path.
    ASSERT_TRUE(writeFile((appFolder() + "/AppStyle/image_0/Up1.png").toStdString(), "png"));
    AppUiEnvConfig::instance()->config()->setSpecialMode(1);
    build();
    // Removed as soon as the window stands, so that later tests do not find it. The sheet already
    // holds the path as text.
    QFile::remove(appFolder() + "/AppStyle/image_0/Up1.png");
    const struct
    {
        const char *button;
        const char *text;
    } jogs[] = {{"tbtn_moveLeft", "Up"}, {"tbtn_moveRight", "Down"}, {"tbtn_feed", "Right"},
                {"tbtn_back", "Left"},   {"tbtn_moveUp", "Up"},      {"tbtn_moveDown", "Down"}};
    for (const auto &j : jogs) {
        SCOPED_TRACE(j.button);
        EXPECT_EQ(child<QToolButton>(j.button)->text(), j.text);
    }
    EXPECT_TRUE(window->styleSheet().contains(appFolder() + "/AppStyle/image_0/Up1.png"));
}

TEST_F(MainWindowTest, WheelChangesNoValueControlInTheWindowOrADialog)
{
    build();
    auto *speed = child<QComboBox>("comboBox_GYSpeed");
    auto *diff = child<QSpinBox>("spinBox_GDoubleDirHDiff");
    TLDialog box;
    auto *slider = new QSlider(Qt::Horizontal, &box);
    slider->setRange(0, 100);
    // Starts in the middle of the range. At the lower end a step down could change nothing, and
    // the check would pass even if the wheel worked.
    slider->setValue(50);
    auto *level = new QDoubleSpinBox(&box);
    level->setValue(5);
    box.show();
    // Sends one notch towards the user, which in Qt is -120. Unhindered, it would move a combo box
    // to its next entry and lower a slider or spin box.
    const auto wheel = [](QWidget *w) {
        QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    for (QWidget *w : {static_cast<QWidget *>(speed), static_cast<QWidget *>(diff), static_cast<QWidget *>(slider),
                       static_cast<QWidget *>(level)})
        wheel(w);
    EXPECT_EQ(speed->currentIndex(), 0);
    EXPECT_EQ(diff->value(), 0);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(level->value(), 5.0);
}

TEST_F(MainWindowTest, HoldingCtrlLeftJogsTheCarriageOnceAndItsReleaseStopsIt)
{
    const TLHANDLE h = openReady();
    build(readConfig(), h);
    // Empties the board's record of commands, so the counts below cover only what the keys caused.
    tlsimClearCommands();

    key(window.get(), QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) // auto-repeat while held
        key(window.get(), QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier, true);
    // One real press and three repeats leave a single jog in state 1; 0 means that none runs.
    EXPECT_EQ(window->keyJogState(), 1);
    // Another jog while one runs, or with more than Ctrl, starts nothing.
    key(window.get(), QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    // Only the key that started the move may end it: letting go of Right leaves the jog begun with
    // Left running.
    key(window.get(), QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(window->keyJogState(), 1);
    // The simulated board has its own clock. It is moved on a little so that the status is read in
    // the middle of the move.
    tlsimAdvanceTime(100);
    EXPECT_TRUE(DeviceCommand::functionStatus(h) & 0x40);

    // Ctrl let go first: the release of Left still stops the move.
    key(window.get(), QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(window->keyJogState(), 0);
    tlsimAdvanceTime(500);
    // Four presses of Left, three of them repeats, have reached the board as one start, and the
    // release as one stop. The refused jog to the right sent nothing.
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=1"), 1);
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=0"), 1);
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToRight"), 0);

    key(window.get(), QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->keyJogState(), 0);
    // Still the one start counted above, so the press with Shift added none.
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=1"), 1);
}

TEST_F(MainWindowTest, JogWithoutDeviceEndsAtTheNextRelease)
{
    build();
    key(window.get(), QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
    // The state is entered even though no device can move. It therefore needs a way out that does
    // not depend on a running move.
    EXPECT_EQ(window->keyJogState(), 2);
    EXPECT_TRUE(log().contains(QLatin1String("device disconnected!")));
    // A different key from the one that began the jog. With a running move such a release is
    // ignored, but here it clears the state, so a later jog is not blocked.
    key(window.get(), QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(window->keyJogState(), 0);
}

TEST_F(MainWindowTest, ServiceShortcutsAndTheFocusKeys)
{
    build();
    // hasFocus() is true only in the active window, so the focus checks below depend on this.
    QApplication::setActiveWindow(window.get());
    QUrl opened;
    // Takes the place of the real opener, so no file manager starts. It writes to a local variable
    // and must not be called after this test has ended.
    window->setUrlOpener([&](const QUrl &url) {
        opened = url;
        return true;
    });
    key(window.get(), QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, QUrl::fromLocalFile(appFolder()));

    // The engineering window is behind its login: the shortcut shows the login.
    key(window.get(), QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_content")->currentWidget(), child("page_engineer"));
    EXPECT_TRUE(child<QToolButton>("btn_engineer")->isChecked());
    EXPECT_TRUE(child("lineEdit_49")->hasFocus());
    // The class is compared by name, which needs no header of that window. Showing the login must
    // not already have created it.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->inherits("EngineerSetWidget"));

    // Return in a field gives the focus back to the window; not in the search line.
    auto *margin = child<QLineEdit>("lineEdit");
    margin->setFocus();
    // Without this the check after Return would also pass for a field that had not received the
    // focus at all.
    ASSERT_TRUE(margin->hasFocus());
    key(margin, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(margin->hasFocus());
    auto *search = child<QLineEdit>("lineEdit_search");
    search->setFocus();
    key(search, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(search->hasFocus());
}

TEST_F(MainWindowTest, DroppedFolderAddsItsPrintFilesInNameOrder)
{
    TempDir dir("dropwindow");
    // The files are written as b before a, so the expected order cannot come from the order of
    // creation. c.txt must be left out.
    for (const char *name : {"jobs/b.prn", "jobs/a.prt", "jobs/c.txt", "single.prn"})
        ASSERT_TRUE(writeFile(dir.file(name), "data"));
    build();
    PostedEvents added; // after the window: sees what the window takes

    QMimeData text;
    text.setText(QStringLiteral("just text"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("jobs"))),
                   QUrl::fromLocalFile(QString::fromStdString(dir.file("single.prn")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    // The files are announced by events that may come after the drop has returned, so the test
    // waits for exactly three of them.
    ASSERT_TRUE(waitUntil([&] { return added.events.size() == 3; }, 5000));
    QStringList names;
    for (const QString &path : added.texts(1027))
        names << QFileInfo(path).fileName();
    // The folder's files come first and in name order, then the single file, following the order
    // of the dropped addresses.
    EXPECT_EQ(names, QStringList({"a.prt", "b.prn", "single.prn"}));
}

TEST_F(MainWindowTest, LeavingWithAnIdleDeviceClosesDevicesAndWindow)
{
    const TLHANDLE h = openReady();
    build(readConfig(), h);
    // Makes sure that the hidden state checked after leaving is a change.
    ASSERT_TRUE(window->isVisible());
    tlsimClearCommands();
    // With nothing printing, leaving is complete when this returns: the window is closed and the
    // handle no longer valid, without a wait. No stop may be sent for a print that does not run.
    window->exitApp();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(DeviceCommand::isValid(h));
    EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 0);
}

// On a desktop without a compositing manager the close question stands over
// the window dimmed to 30 % of its brightness, not over a black screen.
TEST_F(MainWindowTest, TheCloseQuestionShowsTheWindowDimmedBehindIt)
{
    // The probe is static and stands in for the desktop's answer. It is set before the window is
    // built and put back once the box is answered, or later tests would also run without
    // compositing.
    MaskWidget::setCompositingProbe([] { return false; });
    build();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QImage behind;
    Operator no([&](TLDialog *box) {
        // Grabbed inside the callback, the only moment at which the box is open. grab() draws the
        // window's own widgets and not the screen, so the dimming has to be part of the window to
        // be seen here.
        behind = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        click(box, "btn_cancel");
    });
    no.arm();
    QTest::mouseClick(child<QPushButton>("btn_close"), Qt::LeftButton);
    MaskWidget::setCompositingProbe({});
    EXPECT_EQ(no.messageSeen, "Are you sure to exit?");
    EXPECT_TRUE(window->isVisible());
    const QImage plain = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loops read both pictures at the same coordinates, so different sizes must end the test
    // here.
    ASSERT_EQ(behind.size(), plain.size());

    // The title and tool bar, which nothing changes meanwhile: each pixel.
    const QWidget *toolBar = child("widget_Toolbar");
    // The tool bar's lower edge in window coordinates, since its own coordinates start at its
    // parent-independent origin.
    const int bottom = toolBar->mapTo(window.get(), QPoint(0, toolBar->height())).y();
    int off = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb was = plain.pixel(x, y);
            const QRgb now = behind.pixel(x, y);
            // A pixel counts as wrong when one of its channels is more than 2 steps from three
            // tenths. A channel of 200 should become 60, and 58 to 62 are accepted, which leaves
            // room for rounding.
            off += std::abs(qRed(now) - qRed(was) * 3 / 10) > 2 || std::abs(qGreen(now) - qGreen(was) * 3 / 10) > 2
                   || std::abs(qBlue(now) - qBlue(was) * 3 / 10) > 2;
        }
    EXPECT_EQ(off, 0);
    // The whole window, whose preview bar may change meanwhile: on average.
    const auto brightness = [](const QImage &image) {
        // Summed in 64 bits: a white picture of 4096 by 2160 already gives about 2.26 thousand
        // million, more than an int holds.
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y));
        return double(sum) / (image.width() * image.height());
    };
    // Accepts 27 to 33 per cent, wider than the check by pixel, because the preview bar may differ
    // between the two pictures.
    EXPECT_NEAR(brightness(behind) / brightness(plain), 0.3, 0.03);
}

TEST_F(MainWindowTest, TheCloseButtonRemovesOnlyScratchFilesThisRunMadeThatNothingNames)
{
    enum NamedBy { Nothing, TaskList, History };
    // Only the third row meets all conditions for removal: made by this run, lying in temp and
    // named by no task or record. Each other row fails at least one of them and must stay.
    const struct
    {
        const char *what;
        const char *file; // below the program folder
        bool madeByThisRun;
        NamedBy namedBy;
        bool stays;
    } rows[] = {
        {"a received raster that is a task", "temp/101010001.prn", true, TaskList, true},
        {"an upload's print file in the history", "temp/20240101120000123.prn", true, History, true},
        {"a downloaded picture nothing names", "temp/101010003.jpg", true, Nothing, false},
        {"a file a peer put into temp", "temp/peer.png", false, Nothing, true},
        {"a peer's picture in the remote folder", "RemoteFiles/pic.png", false, Nothing, true},
        {"a print file ripped into the remote folder", "RemoteFiles/pic.prn", true, Nothing, true},
    };
    // The history is read from its file at start (build() waits for it): the records come after.
    build();
    TempDir records("closehistory");
    // Points the history at a temporary file, so the record added below is not meant for the
    // program's own history file.
    window->historyTaskManager()->setFilePath(QString::fromStdString(records.file("historyTask.dat")));
    const QString program = AppCenterEnvConfig::instance()->config()->appDirPath();
    for (const auto &r : rows) {
        const QString path = program + "/" + r.file;
        // A real raster is written even under the picture names, as the file opened as a task has
        // to be readable for the task to be created.
        ASSERT_TRUE(writeFile(path.toStdString(), tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 3))));
        if (r.madeByThisRun)
            ScratchFiles::instance().note(path);
        if (r.namedBy == TaskList) {
            window->onPreviewItemDoubleClicked(path);
            // Without a task the file would be named by nothing, and the row would test a
            // different case.
            ASSERT_FALSE(window->lastCreatedTaskId().isEmpty()) << r.what;
        } else if (r.namedBy == History) {
            // Starts zeroed, so only the file's name and path are filled in; the path is what ties
            // this record to the file on disk.
            TL_PRINT_TASK_EA record{};
            trelvo::text::toGbkField(record.szTaskId, QFileInfo(path).fileName());
            trelvo::text::toGbkField(record.stTask.cImageFilePath, path);
            window->historyTaskManager()->addHistoryTask(record);
        }
    }

    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    QTest::mouseClick(child<QPushButton>("btn_close"), Qt::LeftButton);
    EXPECT_EQ(yes.messageSeen, "Are you sure to exit?");
    EXPECT_FALSE(window->isVisible());
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(QFileInfo::exists(program + "/" + r.file), r.stays);
    }
    // The task's preview stays with its file.
    EXPECT_TRUE(QFileInfo::exists(program + "/temp/101010001.prn.bmp"));
}

TEST_F(MainWindowTest, BoardLoadEndKeepsTheRecordWhenItCannotBeRead)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stHeadConfig.nHeadCount = 4;
    // The window is built while the board holds 4 heads, and 6 are stored behind its back. The
    // number in its record then tells whether a later read took effect.
    saveConfig(cfg);
    build(cfg);
    cfg.stHeadConfig.nHeadCount = 6;
    saveConfig(cfg);

    // Makes only the next read fail, with code 11. The first load end below uses the failure up
    // and the second one reads normally.
    ASSERT_EQ(tlsimFailNext("tlReadCfgPara", 11), 0);
    window->completeBoardParameterLoad();
    // The failed read must leave the old record whole, so it still says 4 and not 6 or 0.
    EXPECT_EQ(window->config().stHeadConfig.nHeadCount, 4);
    EXPECT_EQ(window->lastFunctionStatus(), 0x10000000u);
    window->completeBoardParameterLoad();
    EXPECT_EQ(window->config().stHeadConfig.nHeadCount, 6);
}

TEST_F(MainWindowTest, QrGroupShowsTheStoredTaskCode)
{
    build();
    // Each value is different, so two fields filled from each other's setting would show, and -7
    // checks that a sign is kept.
    TaskConfigManager *task = window->taskConfig();
    task->setQREnabled(true);
    task->setQRWidth(30);
    task->setQRHeight(20);
    task->setQRXPos(5);
    task->setQRYPos(-7);
    task->setQRText(QStringLiteral("SN-0001"));
    task->setQRTextAdd(2);
    task->setQRLogoPath(QStringLiteral("/logos/a.png"));
    window->showQRCodeSettings();
    EXPECT_TRUE(child<QGroupBox>("groupBox_QR")->isChecked());
    const struct
    {
        const char *edit;
        const char *text;
    } rows[] = {{"lineEdit_QR_width", "30"}, {"lineEdit_QR_height", "20"},    {"lineEdit_QR_XPos", "5"},
                {"lineEdit_QR_YPos", "-7"},  {"lineEdit_QR_Data", "SN-0001"}, {"lineEdit_QR_Add", "2"},
                {"lineEdit_QR_LogoPath", "/logos/a.png"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.edit);
        EXPECT_EQ(child<QLineEdit>(r.edit)->text(), r.text);
    }
}

TEST_F(MainWindowTest, PageSwitchesShowTheirPageAndCheckTheirButton)
{
    build();
    // The preview is the start page and therefore comes last. Placed first, its row would pass
    // without any switch.
    const struct
    {
        void (TrelvoPrinterClassic::*slot)();
        const char *page;
        const char *button;
    } rows[] = {
        {&TrelvoPrinterClassic::onTBtnTaskSetClicked, "page_taskSet", "btn_taskSet"},
        {&TrelvoPrinterClassic::onTBtnPrinteSetClicked, "page_printeSet", "btn_printSet"},
        {&TrelvoPrinterClassic::onTBtnAdjustSetClicked, "page_adjustSet", "btn_adjustSet"},
        {&TrelvoPrinterClassic::onTBtnMainTopRipClicked, "page_mainTopRip", "btn_maintopRip"},
        {&TrelvoPrinterClassic::onTBtnEngineerSetClicked, "page_engineer", "btn_engineer"},
        {&TrelvoPrinterClassic::onTBtnRipLayoutClicked, "page_RipLayout", "btn_RipLayout"},
        {&TrelvoPrinterClassic::onTBtnTaskPreviewClicked, "page_preview", "btn_taskPreview"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.page);
        (window.get()->*r.slot)();
        EXPECT_EQ(child<QStackedWidget>("stackedWidget_content")->currentWidget(), child(r.page));
        EXPECT_TRUE(child<QToolButton>(r.button)->isChecked());
    }
    // A double click in the task table opens the task's settings.
    emit child<QTableView>("tableView_task")->doubleClicked(QModelIndex());
    // The signal carried an invalid index, so the switch does not depend on which row was hit. The
    // loop ended on the preview page, so this is a real change.
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_content")->currentWidget(), child("page_taskSet"));
}

} // namespace
