// The device side of the main window, offscreen on the simulated board with
// its clock frozen: the connection, the device checks, the tool bar, motors,
// ink and cleaning, board load and save, closing, scans and prints followed
// to their end.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoxOperator.h"
#include "ConnectedWindowFixture.h"
#include "DeviceCommand.h"
#include "DeviceFixture.h"
#include "HistoryTaskManager.h"
#include "RecordText.h"
#include "SketchTools.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskConfigManager.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstring>

namespace {

constexpr unsigned kForce = 0x10000000;

class DeviceWindowTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
    }

    void TearDown() override
    {
        while (TLDialog::isOpen()) {
            TLEvent::post(tlevent::CloseBox{false});
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (window) {
            window->close();
            window.reset();
        }
        IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
        center->setLoadConfigSel(1);
        center->setPath(QStringLiteral("trelvo_default.xml"));
        AppUiEnvConfig::instance()->config()->setShowConfigMode(0);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // A window over a ready board, once it has started, told of the
    // connection as the open worker would, once the connection's follow-ups
    // have run.
    TrelvoPrinterClassic *connected(const std::function<void(TL_PRINTER_CONFIG &)> &change = {})
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        if (change) {
            change(cfg);
            saveConfig(cfg);
        }
        handle = openReady();
        build(cfg);
        window->setBoardDelaysMs(5, 5);
        EXPECT_TRUE(window_start::connected(*window, [this] {
            window->onConnectStatusChanged(handle, true);
            window->onCheckDeviceTimeout();
        }));
        return window.get();
    }
    // The window on the record, once its start step has run.
    void build(const TL_PRINTER_CONFIG &cfg)
    {
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        window->setDeviceSleep(boardSleep());
        EXPECT_TRUE(window_start::started(*window));
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTimer *timer(const char *name) const { return child<QTimer>(name); }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    QString icon(const char *name) const { return child(name)->property("IconState").toString(); }

    // The last recorded command that begins with prefix.
    static QString lastCommand(const char *prefix)
    {
        QString found;
        char buffer[512];
        for (int i = 0; i < tlsimCommandCount(); ++i) {
            tlsimCommandAt(i, buffer, sizeof buffer);
            if (QString::fromUtf8(buffer).startsWith(QLatin1String(prefix)))
                found = QString::fromUtf8(buffer);
        }
        return found;
    }

    // The action tick twice: its flash turn and its status turn.
    void actionTicks()
    {
        window->onActionTimeout();
        window->onActionTimeout();
    }

    std::set<QString> enabledTools() const
    {
        std::set<QString> on;
        for (QToolButton *b : child("widget_Toolbar")->findChildren<QToolButton *>())
            if (b->isEnabled())
                on.insert(b->objectName());
        return on;
    }

    static void pointAt(QWidget *w, bool over)
    {
        const QPoint centre = w->mapToGlobal(w->rect().center());
        QCursor::setPos(over ? centre : centre + QPoint(w->width() * 4, w->height() * 4));
    }

    static double xPos(TLHANDLE h)
    {
        int unused = 0;
        double x = -1;
        tlGetXPos(h, &unused, &x);
        return x;
    }

    std::unique_ptr<TrelvoPrinterClassic> window;
    TLHANDLE handle = 0;
};

TEST_F(DeviceWindowTest, ConnectUnplugAndReplug)
{
    connected();
    EXPECT_TRUE(log().contains("Device connected"));
    EXPECT_EQ(text("label_connectInfo"), "usb3.0");
    EXPECT_EQ(icon("label_connectPicture"), "Connect_USB");
    EXPECT_TRUE(log().contains("board id:"));
    EXPECT_FALSE(timer("timer_checkDevice")->isActive());
    EXPECT_TRUE(timer("timer_action")->isActive());
    EXPECT_TRUE(timer("timer_stateCheck")->isActive());
    actionTicks();
    EXPECT_TRUE(child("tbtn_print")->isEnabled());
    EXPECT_TRUE(timer("timer_deviceInfo")->isActive());

    // Unplugged: the window says so, the device timers stop, messages go on.
    ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
    window->onConnectStatusChanged(handle, false);
    EXPECT_EQ(text("label_connectStateInfo"), "Disconnected!");
    EXPECT_EQ(icon("label_connectPicture"), "Unconnect_USB");
    EXPECT_EQ(enabledTools(), std::set<QString>({"tbtn_SaveConfig"}));
    for (const char *t : {"timer_checkDevice", "timer_action", "timer_stateCheck"})
        EXPECT_FALSE(timer(t)->isActive()) << t;
    EXPECT_TRUE(timer("timer_deviceInfo")->isActive());

    // Replugged, the board starts up again: "Initializing" with its LED number.
    ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    ASSERT_EQ(tlsimSetValue(nullptr, "led_error", 5), 0);
    window->onConnectStatusChanged(handle, true);
    EXPECT_TRUE(timer("timer_checkDevice")->isActive());
    window->onCheckDeviceTimeout();
    EXPECT_EQ(text("label_connectStateInfo"), "Initializing 5");
    EXPECT_TRUE(log().contains("FunctionStatus:1,BoardRunState:1,LED:5"));
    EXPECT_TRUE(timer("timer_checkDevice")->isActive());
    // An LED number no board gives is shown as it came and logged once
    // while it lasts.
    ASSERT_EQ(tlsimSetValue(nullptr, "led_error", 60000), 0);
    window->onCheckDeviceTimeout();
    window->onCheckDeviceTimeout();
    EXPECT_EQ(text("label_connectStateInfo"), "Initializing 60000");
    EXPECT_EQ(log().count("LED error number out of range: 60000"), 1);
    tlsimAdvanceTime(2000);
    window->onCheckDeviceTimeout();
    EXPECT_EQ(text("label_connectStateInfo"), "Connected!");
    EXPECT_FALSE(timer("timer_checkDevice")->isActive());
    // The next action tick takes a fresh look at the board, whatever it saw last.
    EXPECT_EQ(window->lastFunctionStatus(), kForce);
}

// A fresh install stores no Z adjust speed and shows 0: the board cannot
// time a move without one, so the window asks for it instead of sending 0.
TEST_F(DeviceWindowTest, ZAdjustWithoutASpeedSendsNothing)
{
    // No speed typed and none in the record's Z speed.
    connected([](TL_PRINTER_CONFIG &c) { c.stMotorSpeedConfig.stZMotorSpeedConfig.fSpeed = 0; });
    auto *speed = child<QLineEdit>("lineEdit_8");
    auto *distance = child<QLineEdit>("lineEdit_9");
    speed->setText("0.00");
    distance->setText("1");
    tlsimClearCommands();
    child<QPushButton>("pushButton_2")->click();
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "The data error !");
    box->close();
    EXPECT_EQ(tlsimCountCommands("tlMotorMove"), 0);

    // With a speed the move goes out at gear x speed and gear x acceleration range.
    speed->setText("2");
    child<QPushButton>("pushButton_2")->click();
    const QString sent = lastCommand("tlMotorMove");
    EXPECT_TRUE(sent.startsWith("tlMotorMove motor=4 ")) << sent.toStdString();
    EXPECT_TRUE(sent.endsWith(" speed=800.0 acc=400.0 pulses=400 -> 0")) << sent.toStdString();
}

TEST_F(DeviceWindowTest, OnlyADifferentBoardRefreshesTheConfigurationList)
{
    AppCenterEnvConfig::instance()->config()->setLoadConfigSel(2);
    AppUiEnvConfig::instance()->config()->setShowConfigMode(1);
    connected();
    auto *list = child<QComboBox>("comboBox_configFile");
    const auto reconnect = [&] {
        list->clear();
        list->addItem("untouched");
        window->onConnectStatusChanged(handle, false);
        window->onConnectStatusChanged(handle, true);
        window->onCheckDeviceTimeout();
    };
    // The same board again: the list stays as it is.
    reconnect();
    EXPECT_EQ(list->itemText(0), "untouched");
    // Another board: refreshed.
    ASSERT_EQ(tlsimSetFlashId(nullptr, 0x1A2B, 7), 0);
    reconnect();
    EXPECT_NE(list->itemText(0), "untouched");
    EXPECT_TRUE(log().contains("board id:1A2B"));
}

TEST_F(DeviceWindowTest, BoardConfigurationTakenAtConnectionKeepsThePathWhenUnread)
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    center->setLoadConfigSel(2);
    center->setPath("kept.xml");
    TL_PRINTER_CONFIG cfg = readConfig();
    std::strcpy(cfg.stUiConfig.szName, "board.xml");
    saveConfig(cfg);
    handle = openReady();
    ASSERT_EQ(tlBackupCfgPara(handle, nullptr), 0);
    build(cfg);
    window->onConnectStatusChanged(handle, true);
    // The restore goes through, the record's read after the board settled
    // does not: the path stays.
    window->setDeviceSleep([](int ms) {
        tlsimAdvanceTime(ms);
        tlsimFailNext("tlReadCfgPara", 11);
    });
    window->onCheckDeviceTimeout();
    window->setDeviceSleep(boardSleep());
    EXPECT_EQ(center->path(), "kept.xml");
    EXPECT_TRUE(log().contains("Failed to read config for board configuration name"));
    window->onConnectStatusChanged(handle, false);
    window->onConnectStatusChanged(handle, true);
    window->onCheckDeviceTimeout();
    EXPECT_EQ(center->path(), "board.xml");
}

TEST_F(DeviceWindowTest, DeviceMessagesAreListedAndQuestionsAnswered)
{
    connected();
    // The board's own start-up messages first.
    auto *messages = child<QTableView>("tableView_log")->model();
    for (int i = 0; i < 10; ++i)
        window->onDeviceInfoTimeout();
    const int before = messages->rowCount();
    EXPECT_GT(before, 0);

    const int info = tlsimPushMessage("Action", "Online successfully", 0, false);
    window->onDeviceInfoTimeout();
    ASSERT_EQ(messages->rowCount(), before + 1);
    EXPECT_EQ(messages->index(0, 0).data().toString(), QString::number(info));
    EXPECT_EQ(messages->index(0, 1).data().toString(), "Action");
    EXPECT_EQ(messages->index(0, 2).data().toString(), "information");
    EXPECT_EQ(messages->index(0, 3).data().toString(), "Online successfully");
    EXPECT_TRUE(log().contains("sdk info:Online successfully"));

    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        const int question = tlsimPushMessage("Action", "Go on?", 3, true);
        Operator op{[yes](TLDialog *b) { click(b, yes ? "btn_ok" : "btn_cancel"); }};
        op.arm();
        window->onDeviceInfoTimeout();
        EXPECT_EQ(op.messageSeen, "Go on?");
        EXPECT_EQ(tlsimMessageAnswer(question), yes ? 1 : 2);
    }

    // A full table is emptied before the next message.
    auto *model = qobject_cast<QStandardItemModel *>(messages);
    while (model->rowCount() < 1001)
        model->appendRow(new QStandardItem("x"));
    tlsimPushMessage("Action", "Print file", 0, false);
    window->onDeviceInfoTimeout();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(timer("timer_deviceInfo")->isActive());
}

// The wave set and cleaning file the record names, looked for at every
// connection: the record keeps them in Windows form, in any letter case.
using ConnectionFilesTest = ConnectedWindowFixture;

TEST_F(ConnectionFilesTest, TheRecordsWaveSetAndCleaningFileAreFoundAsTheBoardFindsThem)
{
    const QString program = AppCenterEnvConfig::instance()->config()->appDirPath();
    ASSERT_TRUE(trelvo::test::copyStaged(program.toStdString(), {"wave"})) << "the shipped wave/XP600";
    ASSERT_TRUE(trelvo::test::writeFile((program + "/Action/Clean.xml").toStdString(), "<clean/>"));
    const struct
    {
        const char *what;
        const char *wave, *clean;
        const char *waveMissing, *cleanMissing; // the error records, or nothing
    } rows[] = {
        {"lower case, backslashes", "wave\\xp600", "action\\clean.xml", nullptr, nullptr},
        {"a leading backslash", "\\wave\\XP600", "action\\Clean.xml", nullptr, nullptr},
        {"slashes", "wave/XP600", "action/CLEAN.XML", nullptr, nullptr},
        {"the wave folder and no cleaning file", "wave", "", nullptr, nullptr},
        {"neither there", "wave\\xp601", "action\\gone.xml", "wave file not exists:%1/wave/xp601",
         "clean file not exists:%1/Action/gone.xml"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const int mark = LogCapture::instance().mark();
        connected([&](TL_PRINTER_CONFIG &cfg) {
            RecordText::write(cfg.stCommonConfig.sWaveCfgPathName, QString::fromUtf8(r.wave));
            RecordText::write(cfg.stCommonConfig.sCleanCfgPathName, QString::fromUtf8(r.clean));
        });
        const auto logged = [&] {
            XLogger::instance()->flush();
            return LogCapture::instance().since(mark);
        };
        // The check is the connection's last step.
        ASSERT_TRUE(waitUntil([&] { return logged().contains("onConnectSuccessed:clean:"); }));
        const QStringList lines = logged().split('\n');
        EXPECT_TRUE(lines.filter("config wave:").isEmpty());
        for (const auto &[missing, word] : {std::pair{r.waveMissing, "wave file not exists:"},
                                            std::pair{r.cleanMissing, "clean file not exists:"}}) {
            const QStringList said = lines.filter(word);
            if (!missing) {
                EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
                continue;
            }
            ASSERT_EQ(said.size(), 1) << word;
            EXPECT_TRUE(said[0].contains(" error ")) << said[0].toStdString();
            EXPECT_TRUE(said[0].endsWith(QString::fromUtf8(missing).arg(program))) << said[0].toStdString();
        }
    }
}

} // namespace
