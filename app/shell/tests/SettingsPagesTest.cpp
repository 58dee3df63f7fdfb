// The settings side of the main window against the simulated board: the
// parameter bar, the print settings save, the machine buttons, the task
// folder, the network group and remote pause; records read back from the
// board.
#include "AdapterReset.h"
#include "AppStartup.h"
#include "BoardCopy.h"
#include "CPrintParam.h"
#include "DeviceSettingsTable.h"
#include "ConfigRecordNotice.h"
#include "ConfigPack.h"
#include "DeviceCommand.h"
#include "EngineerBoardStore.h"
#include "EngineerSetWidget.h"
#include "InstalledLanguage.h"
#include "NamespaceSupport.h"
#include "DelayedBoardStores.h"
#include "PermissionBits.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "RunningOpenWorker.h"
#include "SettingsPagesFixture.h"
#include "SettingsWindowFixture.h"
#include "SysfsFolder.h"
#include "Translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <tuple>

namespace {

// The PC's two PCI Express cards, the on-board "ethA" and the plug-in card
// "ethB", as virtual adapters in a namespace of the test's own: the sysfs
// lists them as the kernel lays out such cards, their addresses and default
// gateways are what the namespace's kernel holds, and the library runs its
// commands and reads its routes there.
class CardsInNamespace
{
public:
    // Empty when the namespace holds what the "ip" commands (without
    // "ip -n") give it, otherwise why not. With usbAdapter, a USB adapter
    // "usb0" is listed before the cards (it is not in the namespace).
    std::string make(const std::vector<Command> &holds, bool usbAdapter = false)
    {
        const std::string why = space.make({"ethA", "ethB"}, holds);
        if (!why.empty())
            return why;
        m_inside = std::make_unique<ThreadInNamespace>(space.space);
        if (m_inside->folder().empty())
            return "no thread can enter the namespace";
        if (usbAdapter) {
            const std::string usb = "pci0000:00/0000:00:14.0";
            m_sys.pciFunction(usb, "0x8086", "0xa36d", true, "xhci_hcd");
            m_sys.device(usb + "/usb1/1-1/1-1:1.0", "usb", "r8152");
            m_sys.adapter("usb0", usb + "/usb1/1-1/1-1:1.0", 1, "00:e0:4c:68:00:01");
        }
        m_sys.pciFunction(kOnBoard, "0x8086", "0x15bc", true, "e1000e");
        plug("ethA", 2);
        m_sys.pciFunction(kPlugIn, "0x8086", "0x1533", true, "igb");
        plug("ethB", 3);
        // Lines of Debian's pci.ids.
        trelvo::test::writeFile(m_dir.file("pci.ids"), "8086  Intel Corporation\n"
                                                       "\t1533  I210 Gigabit Network Connection\n"
                                                       "\t15bc  Ethernet Connection (7) I219-V\n");
        AdapterList::Sources sources;
        sources.sysNet = m_sys.sysNet();
        sources.pciIds = m_dir.file("pci.ids");
        sources.routes = m_inside->folder() + "/net/route";
        sources.addresses = addressesIn(space.space, m_sys.sysNet());
        m_library = std::make_unique<LibraryInNamespace>(runner, space.space, sources);
        // No DHCP server answers here: the DHCP client is never run.
        runner.failing = {{"dhclient", "-4", "-1", "ethA"}, {"dhclient", "-4", "-1", "ethB"}};
        return std::string();
    }
    // An adapter as the PC lists it: unplugged, and a card ("ethA" on board,
    // "ethB" plugged in) registered under an index (again, as after a
    // driver reset).
    void unplug(const std::string &adapter) { m_sys.remove(adapter); }
    void plug(const std::string &card, int index)
    {
        m_sys.adapter(card, card == "ethA" ? kOnBoard : kPlugIn, index,
                      card == "ethA" ? "00:1b:21:00:00:0a" : "00:1b:21:00:00:0b");
    }

    TestNamespace space{"trelvo-panel-" + std::to_string(::getpid())};
    NamespaceRunner runner{space.space};

private:
    static constexpr char kOnBoard[] = "pci0000:00/0000:00:1f.6";
    static constexpr char kPlugIn[] = "pci0000:00/0000:00:1c.0/0000:03:00.0";
    trelvo::test::TempDir m_dir{"cards"};
    SysfsFolder m_sys{m_dir.file("sys")};
    std::unique_ptr<ThreadInNamespace> m_inside;
    std::unique_ptr<LibraryInNamespace> m_library;
};

// What the cards hold: the on-board card an address and a default route,
// the plug-in card an address, and more.
std::vector<Command> cardsHolding(const std::vector<Command> &more = {})
{
    std::vector<Command> holds = {{"address", "add", "10.1.0.5/24", "dev", "ethA"},
                                  {"route", "add", "default", "via", "10.1.0.1", "dev", "ethA"},
                                  {"address", "add", "10.2.0.7/24", "dev", "ethB"}};
    holds.insert(holds.end(), more.begin(), more.end());
    return holds;
}

// One test a switch road, so that the roads run side by side.
struct SwitchRoadRow
{
    const char *name;
    std::size_t index; // in switchRoads()
};
const SwitchRoadRow kSwitchRoadRows[] = {
    {"ChangeAndReboot", 0}, {"EngineeringSave", 1}, {"ImportConfig", 2}, {"ConfigPack", 3}};

class SwitchRoadTest : public SettingsPagesTest, public ::testing::WithParamInterface<SwitchRoadRow>
{
protected:
    SwitchRoad switchRoad() { return switchRoads().at(GetParam().index); }
};

void PrintTo(const SwitchRoadRow &row, std::ostream *os)
{
    *os << row.name;
}

std::string switchRoadName(const ::testing::TestParamInfo<SwitchRoadRow> &info)
{
    return info.param.name;
}

} // namespace

TEST_F(SettingsPagesTest, ParameterBarStoresEachFieldOnItsOwn)
{
    build(openReady());
    tlsimClearCommands();

    // A margin is stored once its edit is finished, never half typed.
    type("lineEdit", "12.5", false);
    EXPECT_EQ(saves(), 0);
    QTest::keyClick(child<QLineEdit>("lineEdit"), Qt::Key_Return);
    EXPECT_EQ(saves(), 1);
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, 12.5);
    EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, 12.5);
    // A lone "-" is no number: Return does nothing.
    type("lineEdit_2", "-");
    EXPECT_EQ(saves(), 1);
    type("lineEdit_2", "-3.25");
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fY1Margin, -3.25);
    // Finishing an edit without a change stores nothing.
    QTest::keyClick(child<QLineEdit>("lineEdit_2"), Qt::Key_Return);
    EXPECT_EQ(saves(), 2);

    child<QComboBox>("comboBox_GYSpeed")->setCurrentIndex(2);
    EXPECT_EQ(readConfig().stCommonConfig.nXPrintSpeedMode, 2u);
    EXPECT_EQ(child<QComboBox>("comboBox_17")->currentIndex(), 2);
    child<QComboBox>("comboBox_2")->setCurrentIndex(1);
    EXPECT_EQ(readConfig().stCommonConfig.nXPrintDirMode, 1u);
    child<QCheckBox>("checkBox_GYMargin")->click();
    EXPECT_EQ(readConfig().stCommonConfig.stMarginConfig.nYMarginEn,
              child<QCheckBox>("checkBox_GYMargin")->isChecked());
    child<QSpinBox>("spinBox_2")->setValue(-42);
    EXPECT_EQ(readConfig().stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect, -42);

    // A failed read stores nothing: the board and the window keep their record.
    const int before = saves();
    tlsimFailNext("tlReadCfgPara", 11);
    child<QComboBox>("comboBox_SelStation")->setCurrentIndex(2);
    EXPECT_EQ(saves(), before);
    EXPECT_NE(readConfig().stCommonConfig.stMarginConfig.nPrintStation, 2u);
    EXPECT_NE(window->config().stCommonConfig.stMarginConfig.nPrintStation, 2u);
}

TEST_F(SettingsPagesTest, PrintSettingsSaveStoresThePageAtOnce)
{
    buildGearMachine();
    fillNumbers();
    child<QLineEdit>("lineEdit_7")->setText("12.5");
    child<QLineEdit>("lineEdit_44")->setText("3");
    child<QComboBox>("comboBox_16")->setCurrentIndex(1);
    child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(12.8);
    tlsimClearCommands();

    child<QToolButton>("tbtn_SaveConfig")->click();
    EXPECT_EQ(saves(), 1);
    const TL_PRINTER_CONFIG stored = readConfig();
    EXPECT_DOUBLE_EQ(stored.stActionConfig.nYMoveDistanceStartPrint, 12.5);
    EXPECT_EQ(stored.stCleanPara.stStandbyCleanConfig.nSpaceTime, 5u);
    EXPECT_EQ(child<QLineEdit>("lineEdit_44")->text(), "5");
    // Every material gear corrected by 1.01; M2 chosen.
    EXPECT_EQ(stored.stCommonConfig.stCorrectPrintConfig.nMaterialSel, 1u);
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 606);
    EXPECT_EQ(child<QLineEdit>("lineEdit_12")->text(), "606.0000");
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->value(), 0);
    EXPECT_EQ(std::memcmp(&window->config(), &stored, sizeof stored), 0);
    // The configuration is not kept on the board: no board copy is named.
    EXPECT_EQ(boxes(), QStringList{"Parameters saved on this computer."});
    EXPECT_TRUE(child<QToolButton>("tbtn_SaveConfig")->isEnabled());
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
}

TEST_F(SettingsPagesTest, PrintSettingsSaveRefusesAndReportsFailures)
{
    // The Z adjust group shown, the locating group not.
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nZMotorMode = 1;
    cfg.stUiConfig.nMarginLocateShowMode = 0;
    saveConfig(cfg);
    build(openReady());
    window->show();
    fillNumbers();
    const TL_PRINTER_CONFIG before = readConfig();
    const struct
    {
        const char *what;
        const char *failNext; // a device call that fails once
        const char *badField; // a field holding no number
        const char *message;
    } cases[] = {
        {"partial number", nullptr, "lineEdit_41", "Invalid parameter!\nColor bar: Width"},
        {"empty field outside the record", nullptr, "lineEdit_9", "Invalid parameter!\nZMotor adjust height: Distance"},
        {"read fails", "tlReadCfgPara", nullptr, "Backup parameters error!"},
        {"store fails", "tlSaveCfgPara", nullptr, "Backup parameters error!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fillNumbers();
        if (c.badField)
            child<QLineEdit>(c.badField)->setText(QString(c.badField) == "lineEdit_9" ? "" : "-");
        child<QLineEdit>("lineEdit_7")->setText("77");
        if (c.failNext)
            tlsimFailNext(c.failNext, 11);
        QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
        EXPECT_EQ(boxes(), QStringList{c.message});
        if (c.badField) {
            // The operator is taken to the field, marked as refused.
            EXPECT_TRUE(child(c.badField)->property("invalidValue").toBool());
            EXPECT_EQ(window->focusWidget(), child(c.badField));
        }
        closeBoxes();
        EXPECT_EQ(readConfig().stActionConfig.nYMoveDistanceStartPrint, before.stActionConfig.nYMoveDistanceStartPrint);
        EXPECT_TRUE(child<QToolButton>("tbtn_SaveConfig")->isEnabled());
    }

    // A field of a group the machine does not show stops nothing, and keeps
    // its value; the field refused before is judged anew.
    fillNumbers();
    child<QLineEdit>("lineEdit_locationXOffset")->setText("-");
    child<QLineEdit>("lineEdit_7")->setText("77");
    QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
    EXPECT_EQ(boxes(), QStringList{"Parameters saved on this computer."});
    const TL_PRINTER_CONFIG stored = readConfig();
    EXPECT_EQ(stored.stActionConfig.nYMoveDistanceStartPrint, 77);
    EXPECT_EQ(stored.stFunctionConfig.stXyMarginLocate.fXOffsetPos, before.stFunctionConfig.stXyMarginLocate.fXOffsetPos);
    EXPECT_FALSE(child("lineEdit_9")->property("invalidValue").toBool());
}

TEST_F(SettingsPagesTest, PrintSettingsSaveStoresOnTheBoardInTheBackground)
{
    centerConfig()->setLoadConfigSel(1);
    build(openReady());
    fillNumbers();
    tlsimClearCommands();
    auto *save = child<QToolButton>("tbtn_SaveConfig");
    save->click();
    // Save stays off while the board store runs, under the wait box.
    EXPECT_EQ(TLDialog::openMode(), int(TLDialog::ModeWait));
    EXPECT_TRUE(window->isBoardStoreRunning());
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); }));
    EXPECT_FALSE(window->isBoardStoreRunning());
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 1);
    EXPECT_EQ(window->lastFunctionStatus(), 0x10000000u);
    ASSERT_TRUE(waitUntil([] { return boxes().isEmpty(); }));

    // A failed board store is reported.
    tlsimFailNext("tlBackupCfgPara", 17);
    save->click();
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); }));
    ASSERT_TRUE(waitUntil([] { return boxes() == QStringList{"Backup parameters error!"}; }));
}

// With the configuration kept on the board, a connection takes the board's
// copy as the record. A Save while the printer is away (a cable pulled, the
// printer off to change ink) says it stored on this computer only; when the
// printer is back, by a new plug or with a restarted program, the saved
// value is written to the board instead of being replaced by its older copy.
TEST_F(SettingsPagesTest, ASaveWhileThePrinterIsAwayReachesItWhenItIsBack)
{
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    centerConfig()->setLoadConfigSel(2);
    const auto xMargin = [] { return readConfig().stCommonConfig.stMarginConfig.fX1Margin; };
    const auto boardXMargin = [] { return boardCopy().stCommonConfig.stMarginConfig.fX1Margin; };
    const QString written = "Parameters saved while the printer was away were written to the printer.";

    const struct
    {
        const char *what;
        bool restart; // the program restarted before the printer is back
        const char *typed;
        double value;
        const char *shown;
    } rows[] = {
        {"the cable pulled and plugged in again", false, "7.5", 7.5, "7.50"},
        {"the program restarted with the printer off", true, "3.25", 3.25, "3.25"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The board's copy holds margin 0; the program takes it at start.
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stCommonConfig.stMarginConfig.fX1Margin = 0;
        saveConfig(cfg);
        ASSERT_EQ(tlBackupCfgPara(openReady(), nullptr), 0);
        tlCloseAll();
        startProgram();
        ASSERT_TRUE(connected(true));
        settle();
        ASSERT_EQ(child<QLineEdit>("lineEdit")->text(), "0.00");
        ASSERT_EQ(boardXMargin(), 0);
        fillNumbers();

        plug(false);
        tlsimClearCommands();
        child<QLineEdit>("lineEdit")->selectAll();
        QTest::keyClicks(child<QLineEdit>("lineEdit"), row.typed);
        QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
        EXPECT_EQ(boxes(), QStringList{"Parameters saved on this computer only: the printer is not connected. They "
                                       "will be written to the printer when it is connected again."});
        EXPECT_EQ(xMargin(), row.value);
        EXPECT_EQ(boardXMargin(), 0);
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
        closeBoxes();

        if (row.restart) {
            restartProgram();
        } else {
            plug(true);
        }
        ASSERT_TRUE(waitUntil([&] { return boxes().contains(written); }));
        settle();
        EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), row.shown);
        EXPECT_EQ(xMargin(), row.value);
        EXPECT_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, row.value);
        EXPECT_EQ(boardXMargin(), row.value);
        EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
        EXPECT_TRUE(log().contains(written));
        closeBoxes();

        // Away and back again: the board's copy is taken as before, and it
        // holds the save; nothing more is said.
        plug(false);
        tlsimClearCommands();
        plug(true);
        ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlRestoreCfgPara") == 1; }));
        settle();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
        EXPECT_EQ(xMargin(), row.value);
        EXPECT_EQ(boardXMargin(), row.value);
        stopProgram();
    }
}

// With the configuration kept on the board, a connection takes the board's
// copy as the record unless this computer's record is newer. Each store of
// the window that the board's copy does not follow (a bar field, the array
// print switch, the gear confirm; a margin typed while the printer is away;
// a Save the board refused to store, or could not store as the cable was
// pulled; a field stored while a Save's store on the board ended) is written
// to the board at the next connection instead of being replaced, and the
// operator is told what was written. A connection after that takes the
// board's copy again.
TEST_F(SettingsPagesTest, InTheBoardModeTheWindowsStoresSurviveTheNextConnection)
{
    centerConfig()->setLoadConfigSel(2);
    const QString changed = "Parameters changed on this computer since the printer stored its copy were written to "
                            "the printer.";
    using Value = double (*)(const TL_PRINTER_CONFIG &);
    const struct
    {
        const char *what;
        bool away; // the printer away while the store is made
        std::function<void()> store;
        Value value;
        double stored;
        QString told; // when the printer is back
    } rows[] = {
        {"the bar's X margin", false,
         [this] { type("lineEdit", "7.5"); },
         [](const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }, 7.5, changed},
        {"the bar's step correction", false,
         [this] { child<QSpinBox>("spinBox_2")->setValue(5); },
         [](const TL_PRINTER_CONFIG &c) { return double(c.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect); },
         5, changed},
        {"the array print switch", false,
         [this] { QTest::mouseClick(child<QCheckBox>("checkBox_arrayPrint"), Qt::LeftButton); },
         [](const TL_PRINTER_CONFIG &c) { return double(c.stCommonConfig.nArrayPrintMode); }, 1, changed},
        {"the gear confirm", false,
         [this] {
             child<QComboBox>("comboBox_16")->setCurrentIndex(0);
             child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(2);
             QTest::mouseClick(child<QPushButton>("pushButton_21"), Qt::LeftButton);
         },
         [](const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stYMotorSpeedConfig.fGear; }, 500.78125,
         changed},
        {"a margin typed while the printer is away", true,
         [this] { type("lineEdit", "3.25"); },
         [](const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }, 3.25,
         "Parameters saved while the printer was away were written to the printer."},
        {"the tool bar's Save, its store on the board refused", false,
         [this] {
             type("lineEdit_2", "4.5", false);
             tlsimFailNext("tlBackupCfgPara", 14);
             QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return boxes() == QStringList{"Backup parameters error!"}; }));
         },
         [](const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fY1Margin; }, 4.5,
         "Parameters the printer had refused to store were written to the printer."},
        {"the tool bar's Save, the cable pulled during its store on the board", false,
         [this] {
             type("lineEdit_2", "4.5", false);
             TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
             const DeviceWait::Sleep waited = runtime.deviceSleep;
             const auto back = qScopeGuard([&] { runtime.deviceSleep = waited; });
             runtime.deviceSleep = [waited](int ms) {
                 ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
                 waited(ms);
             };
             QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return boxes() == QStringList{"Backup parameters error!"}; }));
         },
         [](const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fY1Margin; }, 4.5,
         "Parameters saved while the printer was away were written to the printer."},
        {"the array print switch clicked while the tool bar's Save stores on the board", false,
         [this] {
             // Clicked once the board took the record, before its store ended:
             // the click's store waits for the record, which the board's store holds.
             static std::function<void()> clicked;
             clicked = [this] {
                 QMetaObject::invokeMethod(
                     window.get(), [this] { QTest::mouseClick(child<QCheckBox>("checkBox_arrayPrint"), Qt::LeftButton); },
                     Qt::QueuedConnection);
             };
             ASSERT_EQ(tlsimAfterNext("tlBackupCfgPara",
                                      [](void *hook) { (*static_cast<decltype(clicked) *>(hook))(); }, &clicked),
                       0);
             auto *save = child<QToolButton>("tbtn_SaveConfig");
             QTest::mouseClick(save, Qt::LeftButton);
             ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); }));
             ASSERT_EQ(boardCopy().stCommonConfig.nArrayPrintMode, 0u);
         },
         [](const TL_PRINTER_CONFIG &c) { return double(c.stCommonConfig.nArrayPrintMode); }, 1, changed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINTER_CONFIG cfg = gearMachine();
        cfg.stUiConfig.nArrayPrintShowMode = 1;
        cfg.stCommonConfig.nArrayPrintMode = 0;
        cfg.stCommonConfig.stMarginConfig.fX1Margin = 0;
        cfg.stCommonConfig.stMarginConfig.fY1Margin = 0;
        cfg.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect = 0;
        saveConfig(cfg);
        const TLHANDLE h = openReady();
        ASSERT_EQ(tlBackupCfgPara(h, nullptr), 0);
        newBoard();
        build(h);
        window->setDeviceSleep(boardSleep());
        window->show();
        const auto reconnect = [&] {
            window->onConnectStatusChanged(h, false);
            ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
            tlsimAdvanceTime(2000); // the board's start-up
            window->onConnectStatusChanged(h, true);
            window->onCheckDeviceTimeout();
        };
        // The program's connection takes the board's copy: it knows it from then on.
        reconnect();
        ASSERT_TRUE(boxes().isEmpty()) << boxes().join("\n").toStdString();
        fillNumbers();
        if (row.away) {
            ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
        }
        row.store();
        closeBoxes();
        ASSERT_DOUBLE_EQ(row.value(readConfig()), row.stored);

        // The board's copy is read to see that it is still the one this
        // program stored before (the record put back), not taken.
        tlsimClearCommands();
        reconnect();
        EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 1);
        EXPECT_EQ(boxes(), QStringList{row.told});
        EXPECT_DOUBLE_EQ(row.value(readConfig()), row.stored);
        EXPECT_DOUBLE_EQ(row.value(boardCopy()), row.stored);
        EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
        closeBoxes();

        // The board's copy holds it now: the next connection takes that copy.
        tlsimClearCommands();
        reconnect();
        EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 1);
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_DOUBLE_EQ(row.value(readConfig()), row.stored);
        window.reset();
    }
}

// In the "Board" load mode a road that stores a whole parameter file on the
// board makes the record that file at once: a store of one field after it
// (the bar's Y margin) changes that file, and the next connection, a
// reconnection or a restart, neither writes the older file's record over it
// nor names the older file again. Every road settles the file's waveform
// set and cleaning file too; the shipped file (no set, no cleaning file) is
// taken as it is, its record naming no cleaning file.
TEST_F(SettingsPagesTest, AParameterFileStoredOnTheBoardStaysTheConfigurationThroughLaterStores)
{
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const QString outside = processFolder() + "/outside/Shop.xml";
    const auto fromOutside = [] { ASSERT_TRUE(QFile::remove(processFolder() + "/SoftConfig/Shop.xml")); };
    const struct
    {
        const char *what;
        std::function<void()> store;
        bool restarts;     // the road restarts the program
        const char *name;  // the file the record and the board hold after it
        const char *x1;    // its X margin
        const char *waveDir; // the settings after it
        const char *clean;
    } rows[] = {
        {"the engineering page's Save to board", [this] { saveToBoardOnEngineering("Shop.xml"); }, false, "Shop.xml",
         "42.00", "W2", "Shop_Clean.xml"},
        {"the tool bar's configuration switch",
         [this] {
             chooseConfiguration("Shop.xml");
             Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
             ok.arm();
             QTest::mouseClick(child<QPushButton>("btn_configChang"), Qt::LeftButton);
         },
         true, "Shop.xml", "42.00", "W2", "Shop_Clean.xml"},
        {"the engineering page's Save with another parameter file", [this] { saveOnEngineering("Shop.xml"); }, true,
         "Shop.xml", "42.00", "W2", "Shop_Clean.xml"},
        {"the engineering page's Save with the shipped parameter file",
         [this] { saveOnEngineering("trelvo_default.xml"); }, true, "trelvo_default.xml", "0.00", "", ""},
        {"the engineering page's Import config",
         [&] {
             fromOutside();
             importOnEngineering(outside);
         },
         true, "Shop.xml", "42.00", "W2", "Shop_Clean.xml"},
        {"the engineering page's configuration pack import",
         [&] {
             fromOutside();
             importPackOnEngineering(outside);
         },
         true, "Shop.xml", "42.00", "W2", "Shop_Clean.xml"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        prepareBoardFiles();
        startProgram();
        ASSERT_TRUE(connected(true));
        ASSERT_EQ(child<QLineEdit>("lineEdit")->text(), "7.00");

        row.store();
        if (row.restarts) {
            EXPECT_TRUE(waitUntil([&] { return !restarts().isEmpty(); }));
        }
        closeBoxes();
        // One field stored before the restart or the next reconnection.
        type("lineEdit_2", "3.5");
        ASSERT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fY1Margin, 3.5);

        const auto holdsTheFile = [&](const char *when) {
            SCOPED_TRACE(when);
            const auto x1 = [](const TL_PRINTER_CONFIG &c) {
                return QString::number(c.stCommonConfig.stMarginConfig.fX1Margin, 'f', 2);
            };
            // The bar follows the record the connection left.
            ASSERT_TRUE(waitUntil([&] { return child<QLineEdit>("lineEdit")->text() == x1(readConfig()); }));
            // The cleaning file's path as the record names it; none for the
            // shipped file, which names none.
            const QString cleanPath =
                QString(row.clean).isEmpty() ? QString() : (QStringLiteral("action\\") + row.clean).toLower();
            for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
                EXPECT_EQ(RecordText::read(held.stUiConfig.szName), row.name);
                EXPECT_EQ(x1(held), row.x1);
                EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fY1Margin, 3.5);
                EXPECT_EQ(RecordText::read(held.stCommonConfig.sCleanCfgPathName), cleanPath);
            }
            EXPECT_EQ(centerConfig()->path(), row.name);
            EXPECT_EQ(centerConfig()->waveDir(), row.waveDir);
            EXPECT_EQ(centerConfig()->clean(), row.clean);
            EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
        };
        plug(false);
        plug(true);
        ASSERT_TRUE(waitUntil([] { return !BoardCopy::isOutdated(centerConfig()); }));
        holdsTheFile("reconnected");
        closeBoxes();
        restartProgram();
        ASSERT_TRUE(connected(true));
        holdsTheFile("restarted");
        stopProgram();
        ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
    }
}

// In every load mode each road that switches the parameter file ("Change
// and reboot", the engineering page's Save with another file, "Import
// config", the pack import) switches the values with the name: from the
// switch on and after the restart, the record, the parameter bar, the
// engineering page and the title hold "Shop.xml" (X margin 42), the settings
// its waveform set and cleaning file, and where the mode keeps the
// configuration on the board too, the board's copy; a tool bar Save after
// the restart keeps it so.
TEST_P(SwitchRoadTest, TakesThatFilesValuesInEveryLoadMode)
{
    const SwitchRoad road = switchRoad();
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const auto x1 = [](const TL_PRINTER_CONFIG &c) {
        return QString::number(c.stCommonConfig.stMarginConfig.fX1Margin, 'f', 2);
    };
    for (const LoadMode &mode : kLoadModes) {
        // The modes but "Soft" keep the configuration on the board too.
        const bool boardCopyKept = mode.mode != 3;
        SCOPED_TRACE(std::string(mode.what) + ", " + road.what);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(mode.mode));
        ASSERT_EQ(child<QLineEdit>("lineEdit")->text(), "7.00");

        tlsimClearCommands();
        road.take();
        ASSERT_TRUE(waitUntil([&] { return !restarts().isEmpty(); })) << boxes().join("\n").toStdString();
        closeBoxes();
        // The file stored on the board once where the mode keeps a copy
        // there; the record stored once where it is not taken from there.
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), boardCopyKept ? 1 : 0);
        EXPECT_EQ(recordCommands().stores, mode.mode == 2 ? 0 : 1);
        const auto holdsShop = [&](const char *when) {
            SCOPED_TRACE(when);
            ASSERT_TRUE(waitUntil([&] { return child<QLineEdit>("lineEdit")->text() == "42.00"; }))
                << child<QLineEdit>("lineEdit")->text().toStdString();
            EXPECT_EQ(child<QLineEdit>("lineEdit_2")->text(), "9.00");
            EXPECT_EQ(RecordText::read(readConfig().stUiConfig.szName), "Shop.xml");
            EXPECT_EQ(x1(readConfig()), "42.00");
            EXPECT_EQ(x1(window->config()), "42.00");
            const TL_PRINTER_CONFIG board = boardCopy();
            EXPECT_EQ(RecordText::read(board.stUiConfig.szName), boardCopyKept ? "Shop.xml" : "mine.xml");
            EXPECT_EQ(x1(board), boardCopyKept ? "42.00" : "7.00");
            EXPECT_EQ(centerConfig()->path(), "Shop.xml");
            EXPECT_EQ(centerConfig()->waveDir(), "W2");
            EXPECT_EQ(centerConfig()->clean(), "Shop_Clean.xml");
            EXPECT_EQ(RecordText::read(readConfig().stCommonConfig.sCleanCfgPathName), "action\\shop_clean.xml");
        };
        holdsShop("switched");
        restartProgram();
        ASSERT_TRUE(connected(true));
        settle();
        holdsShop("restarted");
        EXPECT_TRUE(child<QLabel>("label_titleComfig")->text().startsWith("TrelvoPrinterApp Shop.xml "));
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        EXPECT_EQ(engineer->findChild<QComboBox *>("comboBox_7")->currentText(), "Shop.xml");

        // The tool bar's Save stores the file's values, named after it.
        fillNumbers();
        type("lineEdit", "42.00", false);
        type("lineEdit_2", "9.00", false);
        QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return child<QToolButton>("tbtn_SaveConfig")->isEnabled(); }));
        closeBoxes();
        holdsShop("saved");
        stopProgram();
        ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
    }
}

// In every load mode each road that switches the parameter file refuses a
// file it cannot apply, saying what it is and changing nothing: an XML file
// that is no parameter file and one that is no well-formed XML (offered
// where a list offers every XML file; the file named is the one read, for
// an import the file outside), one whose waveform set is not there; in the "Board" load mode also while
// the printer is away, when the board refuses the file, and when the
// settings file cannot name it. One outcome whichever road: no restart
// comes; the settings, the record and the board's copy keep "mine.xml".
TEST_P(SwitchRoadTest, RefusesAFileItCannotApplySayingWhatItIs)
{
    const SwitchRoad road = switchRoad();
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const QString inside = processFolder() + "/SoftConfig/Shop.xml";
    const QString outside = processFolder() + "/outside/Shop.xml";
    const QString ini = processFolder() + "/System/DeviceConfig.ini";
    const trelvo::test::PermissionBits asOwner; // read-only for root too
    // The file the road reads, named in a refusal of its content, and the
    // content of both candidates.
    const QString read = road.read.isEmpty() ? inside : road.read;
    const auto bothRead = [&](const char *content) {
        for (const QString &path : {inside, outside})
            ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), content));
    };
    const struct
    {
        const char *what;
        int onlyMode;              // 0: every mode
        bool noParameterFile;      // offered only where a list offers every XML file
        std::function<void()> fault;
        QString why;
        std::function<void()> over = [] {};
    } faults[] = {
        {"an XML file that is no parameter file", 0, true, [&] { bothRead("<config><a/></config>"); },
         "The parameter file was not switched: " + read + " is not a parameter file."},
        {"a file that is no well-formed XML", 0, true, [&] { bothRead("<config><a>"); },
         "The parameter file was not switched: " + read + " is not well-formed XML."},
        {"a waveform set that is not there", 0, false,
         [&] {
             for (const QString &path : {inside, outside})
                 writeParamFile(path, "Shop.xml", 42, 9, "W9", "Shop_Clean.xml");
         },
         "The parameter file was not switched: its waveform folder W9 is not in the program's wave folder."},
        {"the printer away", 2, false, [this] { plug(false); },
         "The parameter file was not switched: the printer is not connected, and its copy of the parameters would "
         "come back at the next start."},
        {"the board refusing the file", 2, false, [] { ASSERT_EQ(tlsimFailNext("tlBackupCfgPara", 9), 0); },
         "The parameter file was not switched: the printer did not store it (result 9)."},
        {"the settings file read-only", 2, false, [&] { ::chmod(QFile::encodeName(ini).constData(), 0444); },
         "The parameter file was not switched: " + ini + " cannot be written.",
         [&] { ::chmod(QFile::encodeName(ini).constData(), 0644); }},
    };
    for (const LoadMode &mode : kLoadModes) {
        for (const auto &fault : faults) {
            if ((fault.onlyMode && fault.onlyMode != mode.mode) || (fault.noParameterFile && !road.offersAnyXml))
                continue;
            SCOPED_TRACE(std::string(mode.what) + ", " + road.what + ", " + fault.what);
            ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(mode.mode));
            fault.fault();
            road.take();
            fault.over();
            expectSwitchRefused(road.before + fault.why + road.after);
            if (!DeviceCommand::isValid(window->deviceHandle()))
                plug(true);
            for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
                EXPECT_EQ(RecordText::read(held.stUiConfig.szName), "mine.xml");
                EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fX1Margin, 7);
            }
            stopProgram();
        }
    }
}

// In the "Board" load mode the configuration the board holds may be named
// by no file of this computer (a board set up on another computer), or by a
// file whose name differs in letter case (found whatever its case, as the
// board's names are). The connection keeps the board's configuration as
// that file where there is none, and names the file it found otherwise, so
// that the name names a file: both lists show it as the configuration, the
// backup after the connection copies it, and an engineering Save of one
// typed field stores that field on it: no switch, no restart, nothing lost.
TEST_F(SettingsPagesTest, AConfigurationNamedByNoFileHereIsKeptAndShownAsItself)
{
    const EngineeringSavesOnBoard onBoard;
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const struct
    {
        const char *what;
        const char *onBoard;   // the name the board's copy holds
        const char *listed;    // the configuration named, as both lists show it
        bool kept;             // the board's configuration written as a file of that name
    } rows[] = {
        {"a board set up on another computer", "other.xml", "other.xml", true},
        {"a name in other letter case", "MINE.xml", "mine.xml", false},
    };
    const auto bytes = [](const QString &path) { return trelvo::test::readFile(path.toStdString()); };
    const auto gear = [](const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        prepareBoardFiles();
        // The board's copy as the other computer stored it.
        TL_PRINTER_CONFIG other = readConfig();
        RecordText::write(other.stUiConfig.szName, QString::fromLatin1(row.onBoard));
        other.stCommonConfig.stMarginConfig.fX1Margin = 13;
        saveConfig(other);
        ASSERT_EQ(tlBackupCfgPara(openReady(), nullptr), 0);
        tlCloseAll();
        const QString kept = processFolder() + "/SoftConfig/" + row.onBoard;
        startProgram();
        ASSERT_TRUE(connected(true));
        settle();
        EXPECT_EQ(centerConfig()->path(), row.listed);
        EXPECT_EQ(QFileInfo::exists(kept), row.kept);
        // The backup two seconds after the connection copies the file named.
        const QString named = processFolder() + "/SoftConfig/" + row.listed;
        const QString backup = processFolder() + "/Back/" + row.listed;
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(backup); })) << backup.toStdString();
        EXPECT_EQ(bytes(backup), bytes(named));
        TL_PRINTER_CONFIG inFile{};
        if (row.kept && CPrintParam().loadConfigFile(QFile::encodeName(kept).constData(), inFile)) {
            EXPECT_EQ(RecordText::read(inFile.stUiConfig.szName), row.onBoard);
            EXPECT_DOUBLE_EQ(inFile.stCommonConfig.stMarginConfig.fX1Margin, 13);
        }
        EXPECT_EQ(child<QComboBox>("comboBox_configFile")->currentText(), row.listed);
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        EXPECT_EQ(engineer->findChild<QComboBox *>("comboBox_7")->currentText(), row.listed);

        auto *xGear = engineer->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
        xGear->selectAll();
        QTest::keyClicks(xGear, "123");
        QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() != TLDialog::ModeWait; }));
        EXPECT_TRUE(boxes().filter("take effect after restarting").isEmpty()) << boxes().join("\n").toStdString();
        EXPECT_FALSE(restartComing());
        for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
            EXPECT_DOUBLE_EQ(gear(held), 123);
            EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fX1Margin, 13);
            EXPECT_EQ(RecordText::read(held.stUiConfig.szName), row.onBoard);
        }
        EXPECT_EQ(centerConfig()->path(), row.listed);
        stopProgram();
        QFile::remove(kept);
        QFile::remove(backup);
    }
}

// In the "Board" load mode the parameter tool stores "Shop.xml" on the
// board while this program holds "mine.xml" with a change of its own. A
// road that would write this program's record over the tool's file asks
// first, naming it: the tool bar's Save, the engineering page's Save, and
// the next connection after a field stored here (a reconnection, a
// restart). "Keep the printer's" makes the record the tool's file, named
// after it, with its waveform set, cleaning file and title; "Write this
// computer's" writes the record over it. Either way the next connection
// takes what the board then holds.
TEST_F(SettingsPagesTest, AFileTheParameterToolStoredOnTheBoardIsNotUndoneUnasked)
{
    const EngineeringSavesOnBoard onBoard;
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const QString tool = processFolder() + "/outside/Shop.xml";
    const QString question = "Another program stored the parameters \"Shop.xml\" on the printer";
    const auto y1 = [](const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fY1Margin; };
    const struct
    {
        const char *what;
        std::function<void()> road; // this program's change and the road, the tool's store between
    } roads[] = {
        {"the tool bar's Save",
         [&] {
             fillNumbers();
             type("lineEdit", "7.00", false);
             type("lineEdit_2", "3.5", false);
             toolStores(tool);
             QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
         }},
        {"the engineering page's Save",
         [&] {
             EngineerSetWidget *engineer = openEngineering();
             ASSERT_NE(engineer, nullptr);
             type("lineEdit_2", "3.5");
             toolStores(tool);
             QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
         }},
        {"a reconnection after a field stored here",
         [&] {
             type("lineEdit_2", "3.5");
             toolStores(tool);
             plug(false);
             plug(true);
         }},
        {"a restart after a field stored here",
         [&] {
             type("lineEdit_2", "3.5");
             toolStores(tool);
             restartProgram();
             ASSERT_TRUE(connected(true));
         }},
    };
    const struct
    {
        const char *what;
        const char *button;
        const char *name; // what the record, the board and the settings hold after
        double x1, y1;
        const char *wave, *clean;
    } answers[] = {
        {"Keep the printer's", "btn_cancel", "Shop.xml", 42, 9, "W2", "Shop_Clean.xml"},
        {"Write this computer's", "btn_ok", "mine.xml", 7, 3.5, "W1", "Mine.xml"},
    };
    for (const auto &road : roads) {
        for (const auto &choice : answers) {
            SCOPED_TRACE(std::string(road.what) + ", " + choice.what);
            ASSERT_NO_FATAL_FAILURE(startOnBoardFiles());
            const OnBox answering(question, [&choice](TLDialog *box) { click(box, choice.button); });
            road.road();
            ASSERT_TRUE(waitUntil([&] { return answering.done(); })) << boxes().join("\n").toStdString();
            const auto holds = [&](const char *when) {
                SCOPED_TRACE(when);
                ASSERT_TRUE(waitUntil([&] { return !BoardCopy::isOutdated(centerConfig()); }));
                ASSERT_TRUE(waitUntil([&] { return RecordText::read(boardCopy().stUiConfig.szName) == choice.name; }));
                for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
                    EXPECT_EQ(RecordText::read(held.stUiConfig.szName), choice.name);
                    EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fX1Margin, choice.x1);
                    EXPECT_DOUBLE_EQ(y1(held), choice.y1);
                }
                EXPECT_EQ(centerConfig()->path(), choice.name);
                EXPECT_EQ(centerConfig()->waveDir(), choice.wave);
                EXPECT_EQ(centerConfig()->clean(), choice.clean);
                EXPECT_TRUE(child<QLabel>("label_titleComfig")->text().startsWith(
                    QStringLiteral("TrelvoPrinterApp %1 ").arg(choice.name)))
                    << child<QLabel>("label_titleComfig")->text().toStdString();
            };
            holds("answered");
            closeBoxes();
            plug(false);
            plug(true);
            settle();
            holds("reconnected");
            EXPECT_TRUE(boxes().filter(question).isEmpty());
            stopProgram();
        }
    }
}

// "Save bord" in the "Board" load mode while the board store of an earlier
// engineering Save is still on its way stores the file after that store:
// the store woken right after the file reached the board (where it would
// put the old record back) has run already. The record and the board hold
// "Shop.xml" with its values, through a reconnection, and nothing is asked.
TEST_F(SettingsPagesTest, SaveBordAfterASaveWhoseBoardStoreIsOnItsWayKeepsTheFile)
{
    const EngineeringSavesOnBoard onBoard;
    const auto unmark = qScopeGuard([] {
        DelayedBoardStores::finish();
        BoardCopy::setOutdated(centerConfig(), false);
    });
    ASSERT_NO_FATAL_FAILURE(startOnBoardFiles());
    // The Save's store waits: it goes when a store of a file or an end lets it.
    EngineerSetWidget::setStoreDelayMs(600000);
    EngineerSetWidget *engineer = openEngineering();
    ASSERT_NE(engineer, nullptr);
    auto *xGear = engineer->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
    xGear->selectAll();
    QTest::keyClicks(xGear, "123");
    QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() == TLDialog::ModeWait; }));
    closeBoxes();
    // Right after the next store of a file on the board, on the window's
    // thread, the Save's store wakes and runs.
    static void (*wake)(void *) = [](void *) {
        if (QThread::currentThread() == qApp->thread())
            DelayedBoardStores::finish();
        else
            tlsimAfterNext("tlBackupCfgPara", wake, nullptr);
    };
    ASSERT_EQ(tlsimAfterNext("tlBackupCfgPara", wake, nullptr), 0);
    saveToBoardOnEngineering("Shop.xml");
    {
        // A question a store sent would open now.
        Operator asked([](TLDialog *box) { click(box, "btn_close"); });
        asked.arm();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(asked.messageSeen, QString());
    }
    const auto holdsShop = [&](const char *when) {
        SCOPED_TRACE(when);
        for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
            EXPECT_EQ(RecordText::read(held.stUiConfig.szName), "Shop.xml");
            EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fX1Margin, 42);
        }
        EXPECT_EQ(centerConfig()->path(), "Shop.xml");
        EXPECT_EQ(child<QComboBox>("comboBox_configFile")->currentText(), "Shop.xml");
        EXPECT_EQ(boxes(), QStringList());
    };
    holdsShop("stored");
    plug(false);
    plug(true);
    settle();
    holdsShop("reconnected");
}

// In the "Board" load mode the print settings page's configuration list
// and the title show the file the record holds as soon as it changes, and
// the settings take its waveform set and cleaning file: after "Save bord",
// "Load Board" and a reconnection that take another file (the parameter
// tool stored "Shop.xml"), not only after a restart.
TEST_F(SettingsPagesTest, ThePrintSettingsListFollowsTheFileTheRecordHolds)
{
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const QString tool = processFolder() + "/outside/Shop.xml";
    const struct
    {
        const char *what;
        std::function<void()> take;
    } roads[] = {
        {"the engineering page's Save bord", [this] { saveToBoardOnEngineering("Shop.xml"); }},
        {"the tool bar's Load Board",
         [&] {
             toolStores(tool);
             auto *load = child<QToolButton>("tbtn_load");
             ASSERT_TRUE(waitUntil([&] { return load->isVisible() && load->isEnabled(); }));
             QTest::mouseClick(load, Qt::LeftButton);
         }},
        {"a reconnection",
         [&] {
             toolStores(tool);
             plug(false);
             plug(true);
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles());
        window->show();
        ASSERT_EQ(child<QComboBox>("comboBox_configFile")->currentText(), "mine.xml");
        road.take();
        EXPECT_TRUE(waitUntil([&] { return child<QComboBox>("comboBox_configFile")->currentText() == "Shop.xml"; }));
        EXPECT_EQ(centerConfig()->path(), "Shop.xml");
        EXPECT_TRUE(child<QLabel>("label_titleComfig")->text().startsWith("TrelvoPrinterApp Shop.xml "))
            << child<QLabel>("label_titleComfig")->text().toStdString();
        EXPECT_EQ(centerConfig()->waveDir(), "W2");
        EXPECT_EQ(centerConfig()->clean(), "Shop_Clean.xml");
        EXPECT_TRUE(restarts().isEmpty());
        stopProgram();
    }
}

// In the "Board" load mode a switch of the parameter file ("Change and
// reboot", the engineering page's Save with another file, "Import config", a
// pack import) that the board would not keep is refused before anything is told as done,
// saying why: the printer away, the board refusing the file, a file whose
// waveform set is not there, a settings file that cannot name the file. The
// settings keep the file, nothing restarts, and the record and the board's
// copy keep the old file through a restart.
TEST_P(SwitchRoadTest, ASwitchTheBoardWouldNotKeepIsRefusedSayingWhy)
{
    const SwitchRoad road = switchRoad();
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    const QString outside = processFolder() + "/outside/Shop.xml";
    const QString ini = processFolder() + "/System/DeviceConfig.ini";
    const trelvo::test::PermissionBits asOwner; // read-only for root too
    const struct
    {
        const char *what;
        std::function<void()> fault;
        QString why;
        std::function<void()> over = [] {};
    } faults[] = {
        {"the printer away", [this] { plug(false); },
         "The parameter file was not switched: the printer is not connected, and its copy of the parameters would "
         "come back at the next start."},
        {"the board refusing the file", [] { ASSERT_EQ(tlsimFailNext("tlBackupCfgPara", 9), 0); },
         "The parameter file was not switched: the printer did not store it (result 9)."},
        {"a waveform set that is not there",
         [&] {
             for (const QString &path : {outside, processFolder() + "/SoftConfig/Shop.xml"})
                 writeParamFile(path, "Shop.xml", 42, 9, "W9", "Shop_Clean.xml");
         },
         "The parameter file was not switched: its waveform folder W9 is not in the program's wave folder."},
        {"the settings file read-only", [&] { ::chmod(QFile::encodeName(ini).constData(), 0444); },
         "The parameter file was not switched: " + ini + " cannot be written.",
         [&] { ::chmod(QFile::encodeName(ini).constData(), 0644); }},
    };
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault.what);
        prepareBoardFiles();
        startProgram();
        ASSERT_TRUE(connected(true));
        fault.fault();
        road.take();
        fault.over();
        // Refused before the main window heard of a switch: no restart comes.
        expectSwitchRefused(road.before + fault.why + road.after);
        if (!DeviceCommand::isValid(window->deviceHandle()))
            plug(true);
        // The connection has taken the board's copy, or written the record, once it says so.
        restartProgram();
        ASSERT_TRUE(connected(true));
        for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
            EXPECT_EQ(RecordText::read(held.stUiConfig.szName), "mine.xml");
            EXPECT_DOUBLE_EQ(held.stCommonConfig.stMarginConfig.fX1Margin, 7);
        }
        EXPECT_EQ(centerConfig()->path(), "mine.xml");
        stopProgram();
    }
}

// A save the next connection would take back is said so when the settings
// file cannot keep the mark that the record is newer than the board's copy:
// the tool bar's Save and the engineering page's Save while the printer is
// away, a bar field stored and the Flash switch switched in the "Board" load
// mode (the board is switched all the same, as the record holds).
TEST_F(SettingsPagesTest, ASaveTheSettingsFileCannotMarkNewerIsToldItWillNotReachThePrinter)
{
    InstalledLanguage language;
    language.install("en");
    centerConfig()->setLoadConfigSel(2);
    const QString ini = processFolder() + "/System/DeviceConfig.ini";
    const QString notWritten = "Parameters saved on this computer only: the printer is not connected, and they will "
                               "not be written to the printer when it is connected again: "
                               + ini + " cannot be written.";
    const QString notKept = "Stored on this computer only: the printer keeps an older copy of the parameters, "
                            "which the next connection takes in its place. "
                            + ini + " cannot be written.";
    const struct
    {
        const char *what;
        bool away;
        std::function<void()> save;
        QString told;
        std::function<bool(TLHANDLE)> done = {}; // what the board did, where it does something
    } rows[] = {
        {"the tool bar's Save while the printer is away", true,
         [this] {
             type("lineEdit", "7.5", false);
             QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
         },
         notWritten},
        {"the engineering page's Save while the printer is away", true,
         [this] {
             EngineerSetWidget *engineer = openEngineering();
             ASSERT_NE(engineer, nullptr);
             QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
         },
         notWritten},
        {"a bar field in the \"Board\" load mode", false, [this] { type("lineEdit", "8.5"); }, notKept},
        {"the Flash switch in the \"Board\" load mode", false,
         [this] {
             // The buttons follow the board, as in the running program.
             window->findChild<QTimer *>("timer_action")->start(10);
             auto *flash = child<QToolButton>("tbtn_flash");
             ASSERT_TRUE(waitUntil([&] { return flash->isEnabled(); }));
             QTest::mouseClick(flash, Qt::LeftButton);
         },
         notKept,
         [](TLHANDLE board) {
             bool spraying = false;
             return tlGetFlashEnable(board, &spraying) == 0 && spraying
                    && readConfig().stCommonConfig.stFlashConfig.bFlashEn;
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const TLHANDLE board = openReady();
        build(board);
        window->show();
        fillNumbers();
        if (row.away) {
            ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
        }
        {
            const trelvo::test::PermissionBits asOwner; // read-only for root too
            ::chmod(QFile::encodeName(ini).constData(), 0444);
            row.save();
            ::chmod(QFile::encodeName(ini).constData(), 0644);
        }
        EXPECT_TRUE(boxes().contains(row.told)) << boxes().join("\n").toStdString();
        if (row.done) {
            EXPECT_TRUE(row.done(board));
        }
        EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
        closeBoxes();
        window.reset();
        ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    }
}

// Settings a Save keeps in "UiConfig.ini" that the file does not take
// (read-only) are named instead of a success: the tool bar's Y motor
// adjustment, the engineering page's software options.
TEST_F(SettingsPagesTest, SettingsOfASaveTheUserInterfaceFileCannotTakeAreNamed)
{
    InstalledLanguage language;
    language.install("en");
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const bool shown = uiConfig->showYMotorAdjust();
    const int port = uiConfig->webSocketServerPort();
    const auto restore = qScopeGuard([=] {
        uiConfig->setShowYMotorAdjust(shown);
        uiConfig->setWebSocketServerPort(port);
    });
    uiConfig->setShowYMotorAdjust(true);
    const QString ini = processFolder() + "/System/UiConfig.ini";
    const struct
    {
        const char *what;
        std::function<void()> save;
        QString told;
        std::function<bool()> kept; // the setting holds what it held
    } rows[] = {
        {"the tool bar's Save of the Y motor adjustment",
         [this] {
             type("lineEdit_15", "12.5", false);
             QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
         },
         "The Y motor adjustment was not stored: " + ini + " cannot be written.",
         [=] { return uiConfig->yMotorAdjustSpeed() != 12.5; }},
        {"the engineering page's Save of a software option",
         [this] {
             EngineerSetWidget *engineer = openEngineering();
             ASSERT_NE(engineer, nullptr);
             engineer->findChild<QLineEdit *>("lineEdit_10")->setText("9000");
             QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
         },
         "The software options were not stored: " + ini + " cannot be written.",
         [=] { return uiConfig->webSocketServerPort() == port; }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        build(openReady());
        window->show();
        fillNumbers();
        {
            const trelvo::test::PermissionBits asOwner; // read-only for root too
            ::chmod(QFile::encodeName(ini).constData(), 0444);
            row.save();
            ::chmod(QFile::encodeName(ini).constData(), 0644);
        }
        const QStringList shownBoxes = boxes();
        EXPECT_TRUE(shownBoxes.contains(row.told)) << shownBoxes.join("\n").toStdString();
        EXPECT_FALSE(shownBoxes.contains("Save parameters successfully!"));
        EXPECT_TRUE(row.kept());
        closeBoxes();
        window.reset();
    }
}

TEST_F(SettingsPagesTest, MaterialsShowTheirOwnHeadRows)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stHeadConfig.nHeadCount = 2;
    for (int i = 0; i < 2; ++i) {
        cfg.stHeadConfig.nHeadsXLPos[i] = 100 + i;
        cfg.stHeadConfig.nHeadsXLPos1[i] = 200 + i;
        cfg.stHeadConfig.nHeadsXLPos2[i] = 300 + i;
    }
    cfg.stCommonConfig.stCorrectPrintConfig.fDbDirCorrect[2][0] = 4.5;
    saveConfig(cfg);
    build(openReady());
    auto *rows = qobject_cast<QStandardItemModel *>(child<QTableView>("tableView_headCorrect")->model());
    const struct
    {
        int material;
        const char *first;
    } cases[] = {{1, "200"}, {2, "300"}, {0, "100"}};
    child<QComboBox>("comboBox_17")->setCurrentIndex(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.material);
        child<QComboBox>("comboBox_16")->setCurrentIndex(c.material);
        ASSERT_EQ(rows->rowCount(), 2);
        EXPECT_EQ(rows->item(0, 1)->text(), c.first);
        EXPECT_EQ(window->workingMaterial(), unsigned(c.material));
    }
    child<QComboBox>("comboBox_16")->setCurrentIndex(2);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>("doubleSpinBox_dbDir")->value(), 4.5);

    // An edited cell goes into that material's positions with the save.
    rows->item(1, 1)->setText("-7");
    fillNumbers();
    child<QToolButton>("tbtn_SaveConfig")->click();
    EXPECT_EQ(readConfig().stHeadConfig.nHeadsXLPos2[1], -7);
    EXPECT_EQ(readConfig().stHeadConfig.nHeadsXLPos1[1], 201);
}

// The operator picks material M3 on the adjust page and types a head's
// X-right there, neither saved yet. An engineering Save meanwhile (nothing
// edited on that page) leaves the list on M3 and the table on M3's rows with
// the typed cell; the adjust page's saves then store M3 as the material and
// M3's rows and gear, never M1's rows or a gear of one material under another.
TEST_F(SettingsPagesTest, AnEngineeringSaveLeavesTheAdjustPageOnTheMaterialItShows)
{
    // The page's Save stores its language choice too: the next tests get theirs back.
    InstalledLanguage language;
    const struct
    {
        const char *what;
        const char *button;
    } saves[] = {
        {"the tool bar's Save", "tbtn_SaveConfig"},
        {"the gear confirm", "pushButton_21"},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        saveConfig(adjustMachine());
        build(openReady());
        window->show();
        fillNumbers();
        pickM3AndTypeXRight();
        auto *material = child<QComboBox>("comboBox_16");
        const QAbstractItemModel *rows = child<QTableView>("tableView_headCorrect")->model();

        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        closeBoxes();
        EXPECT_EQ(material->currentIndex(), 2);
        EXPECT_EQ(rows->index(0, 1).data().toString(), "33");
        EXPECT_EQ(rows->index(0, 2).data().toString(), "77");

        QTest::mouseClick(child<QAbstractButton>(save.button), Qt::LeftButton);
        closeBoxes();
        const TL_PRINTER_CONFIG stored = readConfig();
        const TL_CORRECT_PRINT_CONFIG &c = stored.stCommonConfig.stCorrectPrintConfig;
        EXPECT_EQ(c.nMaterialSel, 2u);
        EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, c.fMaterialGear[2]);
        EXPECT_EQ(stored.stHeadConfig.nHeadsXLPos[0], 11);
        if (QString(save.button) == "tbtn_SaveConfig") {
            EXPECT_EQ(stored.stHeadConfig.nHeadsXLPos2[0], 33);
            EXPECT_EQ(stored.stHeadConfig.nHeadsXRPos2[0], 77);
            EXPECT_EQ(stored.stHeadConfig.nHeadsXRPos[0], 5);
        }
        EXPECT_EQ(material->currentIndex(), 2);
        EXPECT_EQ(rows->index(0, 1).data().toString(), "33");
    }
}

// The same pick of M3 and typed X-right, neither saved, in the "Board" load
// mode, where a connection takes the board's copy and the tool bar offers
// "Load Board": a reconnection of the printer, or "Load Board" of a copy
// holding the same record, leaves the list on M3 and the table on M3's rows
// with the typed cell, and the adjust page's Save stores them.
TEST_F(SettingsPagesTest, AReconnectionOrLoadBoardLeavesTheAdjustPagesUnsavedPickAndCells)
{
    centerConfig()->setLoadConfigSel(2);
    const auto unmark = qScopeGuard([] { BoardCopy::setOutdated(centerConfig(), false); });
    // The connection's follow-ups end by naming the cleaning file.
    const auto followUps = [this] { return log().count("clean:"); };
    int followed = 0;
    QSignalSpy told(ConfigRecordNotice::instance(), &ConfigRecordNotice::sigStored);
    const struct
    {
        const char *what;
        std::function<void()> take;
        std::function<bool()> taken; // the record is shown again
    } rows[] = {
        {"a reconnection",
         [this] {
             plug(false);
             plug(true);
         },
         [&] { return followUps() > followed; }},
        {"the tool bar's Load Board",
         [this] {
             // The buttons follow the board, as in the running program.
             auto *load = child<QToolButton>("tbtn_load");
             ASSERT_TRUE(waitUntil([&] { return load->isVisible() && load->isEnabled(); }));
             QTest::mouseClick(load, Qt::LeftButton);
         },
         // The load's end: the record shown again, the buttons back.
         [&] { return !told.isEmpty() && child<QToolButton>("tbtn_load")->isEnabled(); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        followed = followUps();
        startOnBoardCopy(adjustMachine());
        ASSERT_TRUE(waitUntil([&] { return followUps() > followed; }));
        window->show();
        fillNumbers();
        pickM3AndTypeXRight();
        followed = followUps();
        told.clear();
        row.take();
        ASSERT_TRUE(waitUntil(row.taken));
        closeBoxes();
        const QAbstractItemModel *cells = child<QTableView>("tableView_headCorrect")->model();
        EXPECT_EQ(child<QComboBox>("comboBox_16")->currentIndex(), 2);
        EXPECT_EQ(cells->index(0, 1).data().toString(), "33");
        EXPECT_EQ(cells->index(0, 2).data().toString(), "77");

        QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
        closeBoxes();
        // The Save's board store, which reads the board's copy first, has ended.
        ASSERT_TRUE(waitUntil([] { return !DelayedBoardStores::pending(); }));
        const TL_PRINTER_CONFIG stored = readConfig();
        EXPECT_EQ(stored.stCommonConfig.stCorrectPrintConfig.nMaterialSel, 2u);
        EXPECT_EQ(stored.stHeadConfig.nHeadsXRPos2[0], 77);
        EXPECT_EQ(stored.stHeadConfig.nHeadsXRPos[0], 5);
        stopProgram();
    }
}

TEST_F(SettingsPagesTest, AFreshBoardShowsFourHeadsPrintingKcmyOnTheAdjustPage)
{
    seedFromShippedParameterFile();
    build(openReady());
    window->show();
    QTest::mouseClick(child<QToolButton>("btn_adjustSet"), Qt::LeftButton);
    auto *table = child<QTableView>("tableView_colorMatch");
    ASSERT_TRUE(table->isVisible());
    const QAbstractItemModel *m = table->model();
    // Each head's first row names the ink of its lines; the other rows hold offsets.
    ASSERT_EQ(m->rowCount(), 4 * 4);
    for (int head = 0; head < 4; ++head) {
        QStringList row;
        for (int column = 0; column < m->columnCount(); ++column)
            row << m->index(head * 4, column).data().toString();
        EXPECT_EQ(row, QStringList({QString("G0%1").arg(head + 1), "K", "C", "M", "Y", "Close", "Close", "Close",
                                    "Close"}));
    }
}

// The adjust table of a fresh board in each skin: every text stands out from
// its cell (the ink names and offsets, on the white closed lines too), and
// the row labels are drawn in the skin's header colours.
TEST_F(SettingsPagesTest, AdjustTableTextsStandOutFromTheirCellsInEverySkin)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const int keptSkin = ui->uiShowMode();
    const auto restore = qScopeGuard([ui, keptSkin] { ui->setUiShowMode(keptSkin); });
    seedFromShippedParameterFile();
    const TLHANDLE handle = openReady();
    // The section backgrounds of the skins' header rules (TrelvoPrinterClassic_N.qss).
    const struct
    {
        int skin;
        QRgb header;
    } skins[] = {{0, qRgb(0x21, 0x21, 0x21)}, {1, qRgb(0xEB, 0xEB, 0xEB)}, {2, qRgb(0xD5, 0xEA, 0xFF)}};
    const struct
    {
        const char *what;
        int row, column;
        bool label;
    } cells[] = {
        {"head label", 0, 0, true},   {"Y offset label", 1, 0, true}, {"black ink", 0, 1, false},
        {"yellow ink", 0, 4, false},  {"closed line", 0, 5, false},   {"closed line's offset", 1, 5, false},
    };
    for (const auto &s : skins) {
        SCOPED_TRACE(s.skin);
        ui->setUiShowMode(s.skin);
        build(handle);
        window->show();
        QTest::mouseClick(child<QToolButton>("btn_adjustSet"), Qt::LeftButton);
        auto *table = child<QTableView>("tableView_colorMatch");
        ASSERT_TRUE(table->isVisible());
        const QImage shot = table->viewport()->grab().toImage();
        for (const auto &c : cells) {
            SCOPED_TRACE(c.what);
            const QRect cell = table->visualRect(table->model()->index(c.row, c.column));
            const QColor fill = shot.pixelColor(cell.topLeft() + QPoint(3, 3));
            // The text: the pixel inside the cell that differs most from its fill.
            int text = 0;
            const QRect inner = cell.adjusted(4, 4, -4, -4);
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    text = std::max(text, std::abs(qGray(shot.pixel(x, y)) - qGray(fill.rgb())));
            EXPECT_GE(text, 90) << "fill " << fill.name().toStdString();
            if (c.label) {
                EXPECT_EQ(fill.name().toStdString(), QColor(s.header).name().toStdString());
            }
        }
    }
}

TEST_F(SettingsPagesTest, MachineButtonsReachTheBoard)
{
    const TLHANDLE h = openReady();
    build(h);
    tlsimClearCommands();

    child<QLineEdit>("lineEdit_locationXOffset")->setText("5");
    child<QPushButton>("btn_locationStart")->click();
    EXPECT_EQ(tlsimCountCommands("TlXYMarginLocate"), 1);
    EXPECT_EQ(child<QLineEdit>("lineEdit")->text(), "5.00");
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, 5);

    auto *cut = child<QPushButton>("btn_cut");
    tlsimAdvanceTime(5000); // the locating action ends
    cut->click();
    EXPECT_EQ(tlsimCountCommands("tlCut"), 1);
    EXPECT_FALSE(cut->isEnabled());

    // A busy machine: neither moves.
    tlsimAdvanceTime(5000);
    ASSERT_EQ(tlXMotorMoveToLeft(h, true), 0);
    ASSERT_NE(DeviceCommand::functionStatus(h), 0u);
    tlsimClearCommands();
    child<QPushButton>("btn_locationStart")->click();
    EXPECT_EQ(tlsimCountCommands("TlXYMarginLocate"), 0);
    EXPECT_EQ(tlsimCountCommands("tlGetXPos"), 0);
    tlXMotorMoveToLeft(h, false);

    // Flash spraying on, off, and a refusal that leaves the record off.
    for (bool expected : {true, false}) {
        EXPECT_TRUE(window->onBtnFlashClicked());
        EXPECT_EQ(readConfig().stCommonConfig.stFlashConfig.bFlashEn, expected);
    }
    tlsimFailNext("tlFlash", 16);
    EXPECT_FALSE(window->onBtnFlashClicked());
    EXPECT_FALSE(readConfig().stCommonConfig.stFlashConfig.bFlashEn);
    EXPECT_EQ(tlsimCountCommands("tlFlash on=1"), 1); // a refused call leaves no record
    // A board whose spraying cannot be read is not switched.
    tlsimClearCommands();
    tlsimFailNext("tlGetFlashEnable", 11);
    EXPECT_FALSE(window->onBtnFlashClicked());
    EXPECT_EQ(tlsimCountCommands("tlFlash"), 0);
    EXPECT_FALSE(readConfig().stCommonConfig.stFlashConfig.bFlashEn);
}

TEST_F(SettingsPagesTest, GearConfirmCorrectsAndStores)
{
    buildGearMachine();
    child<QComboBox>("comboBox_16")->setCurrentIndex(0);
    child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(2);
    child<QPushButton>("pushButton_21")->click();
    const TL_PRINTER_CONFIG stored = readConfig();
    EXPECT_DOUBLE_EQ(stored.stCommonConfig.stCorrectPrintConfig.fMaterialGear[2], 701.09375);
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 500.78125);
    EXPECT_EQ(child<QLineEdit>("lineEdit_12")->text(), "500.7812");
    EXPECT_FALSE(child<QPushButton>("pushButton_21")->isEnabled());

    // A failed read corrects nothing.
    tlsimFailNext("tlReadCfgPara", 11);
    child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(2);
    window->onBtnF2GearSaveClicked();
    EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stCorrectPrintConfig.fMaterialGear[2], 701.09375);
}

TEST_F(SettingsPagesTest, PauseByButtonAndByRemoteRequest)
{
    build(openReady());
    tlsimClearCommands();
    // Idle: the button asks for a pause; the buttons are re-evaluated later.
    EXPECT_TRUE(window->onBtnPrintPauseClicked());
    ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintPause") == 1; }));
    EXPECT_FALSE(child<QToolButton>("tbtn_print")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return window->lastFunctionStatus() == 0x10000000u; }));

    // Remote requests act only in the state they name: an idle machine is
    // neither paused nor continued.
    const int before = tlsimCommandCount();
    const auto ignored = [this] { return log().count("ignored: device status"); };
    const int ignoredBefore = ignored();
    for (const char *command : {"PAUSE", "CONTINUE", "", "pause"}) {
        TLEvent::post(tlevent::PrintPause{QString::fromLatin1(command)});
        QCoreApplication::sendPostedEvents();
    }
    // Each request has been judged and left the board alone.
    EXPECT_TRUE(waitUntil([&] { return ignored() == ignoredBefore + 4; })) << ignored() - ignoredBefore;
    EXPECT_EQ(tlsimCountCommands("tlPrintPause"), 1);
    EXPECT_EQ(tlsimCountCommands("tlPrintContinue"), 0);
    EXPECT_GE(tlsimCommandCount(), before);

    // Without a device nothing is asked.
    window.reset();
    build(0);
    EXPECT_FALSE(window->onBtnPrintPauseClicked());
}

TEST_F(SettingsPagesTest, TaskFolderFitsTheRecordOrIsRefused)
{
    build(openReady());
    const QString folder = appDir() + QStringLiteral("/打印任务");
    QDir().mkpath(folder);
    ASSERT_TRUE(window->setImagePreviewFolder(folder));
    EXPECT_EQ(child<QLineEdit>("lineEdit_48")->text(), folder);
    const TL_PRINTER_CONFIG stored = readConfig();
    EXPECT_EQ(trelvo::text::fromGbkField(stored.stCommonConfig.sImagePreviewPath), folder);

    // A path of 260 bytes or more does not fit: refused, never cut.
    const QString deep = appDir() + QLatin1Char('/') + QString(300, QLatin1Char('d'));
    EXPECT_FALSE(window->setImagePreviewFolder(deep));
    EXPECT_EQ(boxes(), QStringList{"The folder's path is too long for the configuration."});
    EXPECT_EQ(child<QLineEdit>("lineEdit_48")->text(), folder);
    EXPECT_EQ(trelvo::text::fromGbkField(readConfig().stCommonConfig.sImagePreviewPath), folder);
}

namespace {

// What "ip -N" (iproute2 6.1) shows the adapter holding: the loopback's own
// address; or two addresses and a default route of metric 100; or a lease's
// address, a link-local one, the DHCP client's default route, a static
// route and a default route in another table.
constexpr char kLoopbackAddress[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
    R"("local":"127.0.0.1","prefixlen":8,"scope":"254","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295}]}])";
constexpr char kTwoAddresses[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
    R"("local":"10.1.0.5","prefixlen":24,"broadcast":"10.1.0.255","scope":"0","label":"lo",)"
    R"("valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295},{"family":"inet","local":"10.2.0.5","prefixlen":24,)"
    R"("broadcast":"10.2.0.255","scope":"0","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295}]}])";
constexpr char kMetric100[] =
    R"([{"type":"1","dst":"default","gateway":"10.1.0.1","dev":"lo","table":"254","protocol":"4",)"
    R"("scope":"0","metric":100,"flags":[]}])";
constexpr char kLeaseAndLinkLocal[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
    R"("local":"127.0.0.1","prefixlen":8,"scope":"254","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295},)"
    R"({"family":"inet","local":"169.254.7.7","prefixlen":16,"scope":"253","label":"lo:ll",)"
    R"("valid_life_time":4294967295,"preferred_life_time":4294967295},{"family":"inet","local":"10.1.0.5",)"
    R"("prefixlen":24,"broadcast":"10.1.0.255","scope":"0","dynamic":true,"label":"lo",)"
    R"("valid_life_time":3600,"preferred_life_time":1800}]}])";
constexpr char kStaticAndTableRoutes[] =
    R"([{"type":"1","dst":"default","gateway":"10.1.0.2","dev":"lo","table":"100","protocol":"3",)"
    R"("scope":"0","flags":[]},{"type":"1","dst":"default","gateway":"10.1.0.1","dev":"lo",)"
    R"("table":"254","protocol":"16","scope":"0","prefsrc":"10.1.0.5","metric":100,"flags":[]},)"
    R"({"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","dev":"lo","table":"254",)"
    R"("protocol":"3","scope":"0","flags":[]},{"type":"2","dst":"10.1.0.5","dev":"lo",)"
    R"("table":"255","protocol":"2","scope":"254","prefsrc":"10.1.0.5","flags":[]}])";

// A route of another adapter with the first address as its source (shown
// without it, as "ip" shows what it was asked for).
constexpr char kOtherAdapterRoute[] =
    R"([{"type":"1","dst":"10.50.0.0/16","dev":"eth1","table":"254","protocol":"3","scope":"253","flags":[]}])";

// A peer address, and a route with a flag "ip" cannot set.
constexpr char kPeerAddress[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
    R"("local":"10.0.0.1","address":"10.0.0.2","prefixlen":32,"scope":"0","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295}]}])";
constexpr char kOffloadedRoute[] =
    R"([{"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","table":"254","protocol":"3",)"
    R"("scope":"0","flags":["offload"]}])";

// Records the adapter commands instead of running them; the DHCP client may
// be missing and the commands with one word (a program, "route", a gateway)
// may fail. The adapter's settings are read as addresses and routes, and
// the routes of other adapters from its first address as fromFirst (from
// the others none); once a command has changed the adapter, what is read
// of routes is routesAfter and fromFirstAfter, when set. Routes shown by
// the names of their tables (without -N) are routesNamed, when set.
class RecordingRunner : public CommandRunner
{
public:
    int run(const std::vector<std::string> &argv) override
    {
        commands.push_back(argv);
        return std::find(argv.begin(), argv.end(), failing) != argv.end() ? 2 : 0;
    }
    int captureWithin(const std::vector<std::string> &argv, int, std::string &output) override
    {
        const bool route = std::find(argv.begin(), argv.end(), "route") != argv.end();
        const bool changed = !commands.empty();
        if (route && std::find(argv.begin(), argv.end(), "src") != argv.end())
            output = argv.back() != firstAddress ? "[]" : changed && fromFirstAfter ? fromFirstAfter : fromFirst;
        else if (route && routesNamed && std::find(argv.begin(), argv.end(), "-N") == argv.end())
            output = routesNamed;
        else
            output = !route ? addresses : changed && routesAfter ? routesAfter : routes;
        return 0;
    }
    bool hasProgram(const std::string &name) override { return name != "dhclient" || dhclientInstalled; }
    std::vector<std::vector<std::string>> commands;
    bool dhclientInstalled = true;
    std::string failing;
    std::string addresses = kLoopbackAddress;
    std::string routes = "[]";
    const char *routesAfter = nullptr;
    std::string firstAddress = "10.1.0.5";
    const char *fromFirst = "[]";
    const char *fromFirstAfter = nullptr;
    const char *routesNamed = nullptr;
};

// The loopback listed as a PCI Express card: the panel offers it, and its
// commands are only recorded by the runner.
class RecordedLoopbackCard
{
public:
    explicit RecordedLoopbackCard(RecordingRunner &runner)
        : m_dir("sysfs"), m_sys(m_dir.file("sys"))
    {
        adapterreset::setCommandRunner(&runner);
        m_sys.pciFunction("pci0000:00/0000:00:1f.6", "0x8086", "0x15bc", true, "e1000e");
        m_sys.adapter("lo", "pci0000:00/0000:00:1f.6", 1, "00:00:00:00:00:00");
        AdapterList::Sources sources;
        sources.sysNet = m_sys.sysNet();
        adapterreset::setAdapterSources(sources);
    }
    ~RecordedLoopbackCard()
    {
        adapterreset::setCommandRunner(nullptr);
        adapterreset::setRouteScan({});
        adapterreset::setAdapterSources({});
    }
    // The card taken out of the PC.
    void unplug() { m_sys.remove("lo"); }

private:
    trelvo::test::TempDir m_dir;
    SysfsFolder m_sys;
};

} // namespace

TEST_F(SettingsPagesTest, NetworkAddressesAreCheckedBeforeTheAdapterCommands)
{
    RecordingRunner runner;
    RecordedLoopbackCard loopback(runner);
    openNetworkPanel();
    ASSERT_EQ(child<QComboBox>("comboBox_19")->count(), 1);
    // With DHCP the log names the address the card holds, which the
    // recorded commands leave as it was.
    const auto loggedAddress = [](bool dhcp, const char *address) {
        return dhcp ? QString("127.0.0.1") : QString(address);
    };

    const struct
    {
        const char *what;
        bool dhcp;
        const char *address, *mask, *gateway;
        std::size_t commands; // 0: refused
    } cases[] = {
        {"static without gateway", false, "127.0.0.5", "255.0.0.0", "", 2},
        {"static with gateway", false, "127.0.0.5", "255.0.0.0", "127.0.0.1", 3},
        {"command in the address", false, "127.0.0.5; reboot", "255.0.0.0", "", 0},
        {"mask with holes", false, "127.0.0.5", "255.0.255.0", "", 0},
        {"gateway not an address", false, "127.0.0.5", "255.0.0.0", "gw", 0},
        {"too long", false, "127.000000000000000000000000000000000000000000000000000000000000000.0.5", "255.0.0.0", "", 0},
        {"dhcp ignores the fields", true, "x", "", "", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runner.commands.clear();
        child<QCheckBox>("checkBox_11")->setChecked(c.dhcp);
        child<QLineEdit>("lineEdit_50")->setText(c.address);
        child<QLineEdit>("lineEdit_51")->setText(c.mask);
        child<QLineEdit>("lineEdit_52")->setText(c.gateway);
        child<QPushButton>("pushButton_22")->click();
        // The change runs off the window's thread; the button is back once it has ended.
        ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("pushButton_22")->isEnabled(); }));
        EXPECT_EQ(runner.commands.size(), c.commands);
        if (c.commands == 0)
            EXPECT_EQ(boxes(), QStringList{"Invalid parameter!"});
        else
            EXPECT_TRUE(log().contains(QStringLiteral("Set IP succeeded!") + loggedAddress(c.dhcp, c.address)));
        closeBoxes();
    }

    // DHCP without the DHCP client, or a gateway the new address cannot
    // reach or that leads nowhere: nothing is run and the operator is told.
    // With the DHCP client but no lease, or a route refused: what the change
    // added is taken away, every address and route the adapter held is put
    // back and the operator is told each that was, or each that could not
    // be, in the language of the install; the log keeps the library's
    // English text.
    InstalledLanguage languages;
    const char *const outside = "gateway 10.9.9.9 is outside the subnet 192.168.50.0/24 of IP address 192.168.50.7";
    const char *const routeRefused = "ip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8";
    const char *const noClient = "the DHCP client \"dhclient\" is not installed";
    const char *const allPutBack = "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, "
                                   "10.2.0.5/24 and the default route via 10.1.0.1 (metric 100)";
    const char *const routeNotPutBack = "ip exited with 2; the adapter could not be set back to its previous "
                                        "settings; not put back: the default route via 10.1.0.1 (metric 100)";
    const char *const otherAdapterNotPutBack =
        "ip exited with 2; the adapter could not be set back to its previous settings; not put back: the default "
        "route via 10.1.0.1 (metric 100) and the route to 10.50.0.0/16 on the link (metric 0) of adapter eth1";
    const char *const leaseAndRoutesPutBack =
        "ip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8, 169.254.7.7/16, 10.1.0.5/24, "
        "the default route via 10.1.0.2 (metric 0) in table 100, the default route via 10.1.0.1 (metric 100) and the "
        "route to 10.9.0.0/16 via 10.1.0.254 (metric 0)";
    const char *const routesNotPutBack =
        "ip exited with 2; the adapter could not be set back to its previous settings; not put back: the default "
        "route via 10.1.0.2 (metric 0) in table 100, the default route via 10.1.0.1 (metric 100) and the route to "
        "10.9.0.0/16 via 10.1.0.254 (metric 0)";
    const char *const isAddress = "gateway 192.168.60.7 is the IP address itself";
    const char *const isNetwork = "gateway 192.168.60.0 is the network address of the subnet 192.168.60.0/24";
    const char *const isBroadcast = "gateway 192.168.60.255 is the broadcast address of the subnet 192.168.60.0/24";
    const char *const unrestorable =
        "adapter lo holds the peer address 10.0.0.1 peer 10.0.0.2/32, the route to 10.9.0.0/16 via 10.1.0.254 (metric "
        "0) with the flag offload and the multipath route to 10.8.0.0/16 in table 100, which a failed change could not "
        "give back: the change is refused";
    KernelRouteScan::Route multipath;
    multipath.destination = "10.8.0.0/16";
    multipath.table = 100;
    multipath.multipath = true;
    multipath.everyHop = true;
    // A route in table 200, which the system's table names call "vpn".
    const char *const kTableRoute =
        R"([{"type":"1","dst":"10.31.0.0/16","gateway":"10.1.0.254","table":"200","protocol":"3","scope":"0",)"
        R"("flags":[]}])";
    const char *const kTableRouteNamed =
        R"([{"type":"1","dst":"10.31.0.0/16","gateway":"10.1.0.254","table":"vpn","protocol":"boot","scope":"global",)"
        R"("flags":[]}])";
    const char *const namedTablePutBack = "ip exited with 2; the adapter's previous settings were put back: "
                                          "10.1.0.5/24, 10.2.0.5/24 and the route to 10.31.0.0/16 via 10.1.0.254 "
                                          "(metric 0) in table vpn";
    // A blackhole route and other adapters' route of two next hops, both from 10.1.0.5.
    const char *const kMultipathAndBlackhole =
        R"([{"type":"6","dst":"10.70.0.0/16","table":"254","protocol":"3","scope":"0","flags":[]},{"type":"1",)"
        R"("dst":"10.71.0.0/16","table":"254","protocol":"3","scope":"0","flags":[],"nexthops":[{"gateway":)"
        R"("10.2.0.1","dev":"eth1","weight":1,"flags":[]},{"gateway":"10.3.0.1","dev":"eth2","weight":1,)"
        R"("flags":[]}]}])";
    const char *const othersPutBack = "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, "
                                      "10.2.0.5/24, the blackhole route to 10.70.0.0/16 (metric 0) and the multipath "
                                      "route to 10.71.0.0/16 of adapters eth1 and eth2";
    // A route that came before another adapter's of its key, and comes back after it.
    const char *const kRouteBeforeAnother =
        R"([{"type":"1","dst":"10.8.0.0/16","gateway":"10.1.0.254","table":"254","protocol":"3","scope":"0",)"
        R"("flags":[]}])";
    const auto scannedRoute = [](const char *gateway, bool own, std::size_t place) {
        KernelRouteScan::Route r;
        r.destination = "10.8.0.0/16";
        r.gateway = gateway;
        r.protocol = 3;
        r.onAdapter = own;
        r.beside = !own;
        r.device = own ? 1 : 9;
        r.place = place;
        return r;
    };
    const KernelRouteScan::Route ownFirst = scannedRoute("10.1.0.254", true, 0);
    const KernelRouteScan::Route otherSecond = scannedRoute("10.2.0.254", false, 1);
    const KernelRouteScan::Route otherFirst = scannedRoute("10.2.0.254", false, 0);
    const KernelRouteScan::Route ownSecond = scannedRoute("10.1.0.254", true, 1);
    const char *const misplaced = "ip exited with 2; the adapter could not be set back to its previous settings; "
                                  "back, but in another order among other adapters' routes to the same destination "
                                  "and metric: the route to 10.8.0.0/16 via 10.1.0.254 (metric 0)";
    // What is left when no route comes back: the kernel's local route of the lease's address.
    const char *const leaseLocalRoute =
        R"([{"type":"2","dst":"10.1.0.5","dev":"lo","table":"255","protocol":"2","scope":"254","prefsrc":"10.1.0.5",)"
        R"("flags":[]}])";
    // The kernel's local and broadcast routes of the first address, which do
    // not come back with it.
    const char *const kAddressRoutes =
        R"([{"type":"2","dst":"10.1.0.5","dev":"lo","table":"255","protocol":"2","scope":"254","prefsrc":"10.1.0.5",)"
        R"("flags":[]},{"type":"3","dst":"10.1.0.255","dev":"lo","table":"255","protocol":"2","scope":"253",)"
        R"("prefsrc":"10.1.0.5","flags":[]}])";
    const char *const addressRoutesNotPutBack =
        "ip exited with 2; the adapter could not be set back to its previous settings; not put back: the local "
        "route to 10.1.0.5 in table local and the broadcast route to 10.1.0.255 in table local";
    const struct
    {
        const char *what;
        const char *language;
        bool dhcp;
        const char *address, *gateway;
        bool installed;
        const char *failing;
        std::size_t commands;
        const char *logged; // the library's text
        const char *shown;
        const char *addresses = kLoopbackAddress, *routes = "[]"; // what the adapter holds
        std::vector<KernelRouteScan::Route> scanned = {};          // and the kernel's route dump shows
        const char *routesAfter = nullptr;                         // and then, when not as before
        const char *fromFirst = "[]", *fromFirstAfter = nullptr;   // another adapter's routes from 10.1.0.5
        const char *routesNamed = nullptr;                         // routes shown by their tables' names
        std::vector<KernelRouteScan::Route> scannedAfter = {};     // the dump once changed, when not as before
    } failures[] = {
        {"no DHCP client", "en", true, "x", "", false, "", 0, noClient,
         "Set IP failed!\nthe DHCP client \"dhclient\" is not installed"},
        {"no lease", "en", true, "x", "", true, "dhclient", 3,
         "dhclient exited with 2; the adapter's previous settings were put back: 127.0.0.1/8",
         "Set IP failed!\ndhclient exited with 2; the adapter's previous settings were put back: 127.0.0.1/8"},
        {"route refused", "en", false, "127.0.0.5", "127.0.0.1", true, "route", 6, routeRefused,
         "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8"},
        {"route refused, two addresses and a route put back", "en", false, "127.0.0.5", "127.0.0.1", true,
         "127.0.0.1", 8, allPutBack,
         "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, "
         "10.2.0.5/24 and the default route via 10.1.0.1 (metric 100)",
         kTwoAddresses, kMetric100},
        {"route refused, the old route not put back", "en", false, "127.0.0.5", "127.0.0.1", true, "route", 8,
         routeNotPutBack,
         "Set IP failed!\nip exited with 2; the adapter could not be set back to its previous settings; "
         "not put back: the default route via 10.1.0.1 (metric 100)",
         kTwoAddresses, kMetric100, {}, "[]"},
        {"route refused, neither the route nor another adapter's route from the address put back", "en", false,
         "127.0.0.5", "127.0.0.1", true, "route", 9, otherAdapterNotPutBack,
         "Set IP failed!\nip exited with 2; the adapter could not be set back to its previous settings; not put back: "
         "the default route via 10.1.0.1 (metric 100) and the route to 10.50.0.0/16 on the link (metric 0) of adapter "
         "eth1",
         kTwoAddresses, kMetric100, {}, "[]", kOtherAdapterRoute, "[]"},
        {"route refused, a lease, a link-local address and routes in two tables put back", "en", false, "127.0.0.5",
         "127.0.0.1", true, "127.0.0.1", 11, leaseAndRoutesPutBack,
         "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8, "
         "169.254.7.7/16, 10.1.0.5/24, the default route via 10.1.0.2 (metric 0) in table 100, the default route via "
         "10.1.0.1 (metric 100) and the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)",
         kLeaseAndLinkLocal, kStaticAndTableRoutes},
        {"route refused, no route put back", "en", false, "127.0.0.5", "127.0.0.1", true, "route", 11,
         routesNotPutBack,
         "Set IP failed!\nip exited with 2; the adapter could not be set back to its previous settings; not put "
         "back: the default route via 10.1.0.2 (metric 0) in table 100, the default route via 10.1.0.1 (metric 100) "
         "and the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)",
         kLeaseAndLinkLocal, kStaticAndTableRoutes, {}, leaseLocalRoute},
        {"gateway outside the subnet", "en", false, "192.168.50.7", "10.9.9.9", true, "", 0, outside,
         "Set IP failed!\ngateway 10.9.9.9 is outside the subnet 192.168.50.0/24 of IP address 192.168.50.7"},
        {"gateway is the address", "en", false, "192.168.60.7", "192.168.60.7", true, "", 0, isAddress,
         "Set IP failed!\ngateway 192.168.60.7 is the IP address itself"},
        {"gateway is the network address", "en", false, "192.168.60.7", "192.168.60.0", true, "", 0, isNetwork,
         "Set IP failed!\ngateway 192.168.60.0 is the network address of the subnet 192.168.60.0/24"},
        {"gateway is the broadcast address", "en", false, "192.168.60.7", "192.168.60.255", true, "", 0, isBroadcast,
         "Set IP failed!\ngateway 192.168.60.255 is the broadcast address of the subnet 192.168.60.0/24"},
        {"no DHCP client, Chinese", "cn", true, "x", "", false, "", 0, noClient,
         "设置IP失败！\n未安装DHCP客户端“dhclient”"},
        {"route refused, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true, "route", 6, routeRefused,
         "设置IP失败！\n命令 ip 失败，退出码 2；已恢复网卡原来的设置：127.0.0.1/8"},
        {"route refused, two addresses and a route put back, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true,
         "127.0.0.1", 8, allPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；已恢复网卡原来的设置：10.1.0.5/24、10.2.0.5/24和"
         "经 10.1.0.1 的默认路由（跃点数 100）",
         kTwoAddresses, kMetric100},
        {"route refused, the old route not put back, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true, "route",
         8, routeNotPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；未能恢复：经 10.1.0.1 的默认路由（跃点数 100）",
         kTwoAddresses, kMetric100, {}, "[]"},
        {"route refused, neither the route nor another adapter's route from the address put back, Chinese", "cn",
         false, "127.0.0.5", "127.0.0.1", true, "route", 9, otherAdapterNotPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；未能恢复：经 10.1.0.1 的默认路由（跃点数 100）和"
         "网卡 eth1 的到 10.50.0.0/16 的直连路由（跃点数 0）",
         kTwoAddresses, kMetric100, {}, "[]", kOtherAdapterRoute, "[]"},
        {"route refused, a lease, a link-local address and routes in two tables put back, Chinese", "cn", false,
         "127.0.0.5", "127.0.0.1", true, "127.0.0.1", 11, leaseAndRoutesPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；已恢复网卡原来的设置：127.0.0.1/8、169.254.7.7/16、10.1.0.5/24、"
         "路由表 100 中的经 10.1.0.2 的默认路由（跃点数 0）、经 10.1.0.1 的默认路由（跃点数 100）和"
         "经 10.1.0.254 到 10.9.0.0/16 的路由（跃点数 0）",
         kLeaseAndLinkLocal, kStaticAndTableRoutes},
        {"route refused, no route put back, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true, "route", 11,
         routesNotPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；未能恢复：路由表 100 中的经 10.1.0.2 的默认路由"
         "（跃点数 0）、经 10.1.0.1 的默认路由（跃点数 100）和经 10.1.0.254 到 10.9.0.0/16 的路由（跃点数 0）",
         kLeaseAndLinkLocal, kStaticAndTableRoutes, {}, leaseLocalRoute},
        {"gateway outside the subnet, Chinese", "cn", false, "192.168.50.7", "10.9.9.9", true, "", 0, outside,
         "设置IP失败！\n网关 10.9.9.9 不在IP地址 192.168.50.7 的子网 192.168.50.0/24 内"},
        {"gateway is the address, Chinese", "cn", false, "192.168.60.7", "192.168.60.7", true, "", 0, isAddress,
         "设置IP失败！\n网关 192.168.60.7 就是IP地址本身"},
        {"gateway is the network address, Chinese", "cn", false, "192.168.60.7", "192.168.60.0", true, "", 0,
         isNetwork, "设置IP失败！\n网关 192.168.60.0 是子网 192.168.60.0/24 的网络地址"},
        {"gateway is the broadcast address, Chinese", "cn", false, "192.168.60.7", "192.168.60.255", true, "", 0,
         isBroadcast, "设置IP失败！\n网关 192.168.60.255 是子网 192.168.60.0/24 的广播地址"},
        {"what a failure could not give back", "en", false, "127.0.0.5", "127.0.0.1", true, "", 0, unrestorable,
         "Set IP failed!\nadapter lo holds the peer address 10.0.0.1 peer 10.0.0.2/32, the route to 10.9.0.0/16 via "
         "10.1.0.254 (metric 0) with the flag offload and the multipath route to 10.8.0.0/16 in table 100, which a "
         "failed change could not give back: the change is refused",
         kPeerAddress, kOffloadedRoute, {multipath}},
        {"what a failure could not give back, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true, "", 0,
         unrestorable,
         "设置IP失败！\n网卡 lo 有地址 10.0.0.1（对端 10.0.0.2/32）、经 10.1.0.254 到 10.9.0.0/16 的路由（跃点数 0）"
         "（标志 offload）和路由表 100 中的到 10.8.0.0/16 的多路径路由，修改失败时无法恢复，因此拒绝修改",
         kPeerAddress, kOffloadedRoute, {multipath}},
        {"route refused, a route in a table the system names", "en", false, "127.0.0.5", "127.0.0.1", true,
         "127.0.0.1", 8, namedTablePutBack, "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24 "
         "and the route to 10.31.0.0/16 via 10.1.0.254 (metric 0) in table vpn",
         kTwoAddresses, kTableRoute, {}, nullptr, "[]", nullptr, kTableRouteNamed},
        {"route refused, a route in a table the system names, Chinese", "cn", false, "127.0.0.5", "127.0.0.1", true,
         "127.0.0.1", 8, namedTablePutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；已恢复网卡原来的设置：10.1.0.5/24、10.2.0.5/24和"
         "路由表 vpn 中的经 10.1.0.254 到 10.31.0.0/16 的路由（跃点数 0）",
         kTwoAddresses, kTableRoute, {}, nullptr, "[]", nullptr, kTableRouteNamed},
        {"route refused, routes of other adapters and of none from the address put back", "en", false, "127.0.0.5",
         "127.0.0.1", true, "127.0.0.1", 9, othersPutBack, "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24, the "
         "blackhole route to 10.70.0.0/16 (metric 0) and the multipath route to 10.71.0.0/16 of adapters eth1 and eth2",
         kTwoAddresses, "[]", {}, nullptr, kMultipathAndBlackhole},
        {"route refused, routes of other adapters and of none from the address put back, Chinese", "cn", false,
         "127.0.0.5", "127.0.0.1", true, "127.0.0.1", 9, othersPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；已恢复网卡原来的设置：10.1.0.5/24、10.2.0.5/24、"
         "到 10.70.0.0/16 的 blackhole 路由（跃点数 0）和网卡 eth1和eth2 的到 10.71.0.0/16 的多路径路由",
         kTwoAddresses, "[]", {}, nullptr, kMultipathAndBlackhole},
        {"route refused, a route back behind another adapter's it came before", "en", false, "127.0.0.5",
         "127.0.0.1", true, "127.0.0.1", 8, misplaced, "Set IP failed!\nip exited with 2; the adapter could not be set back to its previous settings; back, but in "
         "another order among other adapters' routes to the same destination and metric: the route to 10.8.0.0/16 via "
         "10.1.0.254 (metric 0)",
         kTwoAddresses, kRouteBeforeAnother, {ownFirst, otherSecond}, nullptr, "[]", nullptr, nullptr,
         {otherFirst, ownSecond}},
        {"route refused, a route back behind another adapter's it came before, Chinese", "cn", false, "127.0.0.5",
         "127.0.0.1", true, "127.0.0.1", 8, misplaced,
         "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；已恢复，但与其他网卡目的地和跃点数相同的路由之间的"
         "先后次序已改变：经 10.1.0.254 到 10.8.0.0/16 的路由（跃点数 0）",
         kTwoAddresses, kRouteBeforeAnother, {ownFirst, otherSecond}, nullptr, "[]", nullptr, nullptr,
         {otherFirst, ownSecond}},
        {"route refused, the kernel's routes of an address not back", "en", false, "127.0.0.5", "127.0.0.1", true,
         "route", 7, addressRoutesNotPutBack,
         "Set IP failed!\nip exited with 2; the adapter could not be set back to its previous settings; not put "
         "back: the local route to 10.1.0.5 in table local and the broadcast route to 10.1.0.255 in table local",
         kTwoAddresses, kAddressRoutes, {}, "[]"},
        {"route refused, the kernel's routes of an address not back, Chinese", "cn", false, "127.0.0.5", "127.0.0.1",
         true, "route", 7, addressRoutesNotPutBack,
         "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；未能恢复：路由表 local 中的到 10.1.0.5 的 "
         "local 路由和路由表 local 中的到 10.1.0.255 的 broadcast 路由",
         kTwoAddresses, kAddressRoutes, {}, "[]"},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.what);
        languages.install(f.language);
        runner.commands.clear();
        runner.dhclientInstalled = f.installed;
        runner.failing = f.failing;
        runner.addresses = f.addresses;
        runner.routes = f.routes;
        runner.routesAfter = f.routesAfter;
        runner.fromFirst = f.fromFirst;
        runner.fromFirstAfter = f.fromFirstAfter;
        runner.routesNamed = f.routesNamed;
        adapterreset::setRouteScan([&f, &runner](const std::string &, std::vector<KernelRouteScan::Route> &routes) {
            routes = !runner.commands.empty() && !f.scannedAfter.empty() ? f.scannedAfter : f.scanned;
            return true;
        });
        const int logged = log().count(QString::fromUtf8(f.logged));
        child<QCheckBox>("checkBox_11")->setChecked(f.dhcp);
        child<QLineEdit>("lineEdit_50")->setText(f.address);
        child<QLineEdit>("lineEdit_51")->setText(f.dhcp ? "" : "255.255.255.0");
        child<QLineEdit>("lineEdit_52")->setText(f.gateway);
        child<QPushButton>("pushButton_22")->click();
        EXPECT_FALSE(child<QPushButton>("pushButton_22")->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("pushButton_22")->isEnabled(); }));
        EXPECT_EQ(runner.commands.size(), f.commands);
        EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(f.shown)});
        EXPECT_TRUE(log().contains(QStringLiteral("Set IP failed!") + loggedAddress(f.dhcp, f.address)));
        EXPECT_EQ(log().count(QString::fromUtf8(f.logged)), logged + 1);
        closeBoxes();
    }

    // A new address keeps the routes that fit it; each that does not is
    // logged, and the change has succeeded.
    languages.install("en");
    runner.commands.clear();
    runner.failing = "10.9.0.0/16"; // the kernel refuses its gateway off the new link
    runner.addresses = kTwoAddresses;
    runner.routes = R"([{"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","table":"254","protocol":"3",)"
                    R"("scope":"0","flags":[]}])";
    runner.routesAfter = nullptr;
    runner.fromFirst = "[]";
    runner.fromFirstAfter = nullptr;
    runner.routesNamed = nullptr;
    adapterreset::setRouteScan([](const std::string &, std::vector<KernelRouteScan::Route> &routes) {
        routes.clear();
        return true;
    });
    child<QCheckBox>("checkBox_11")->setChecked(false);
    child<QLineEdit>("lineEdit_50")->setText("127.0.0.5");
    child<QLineEdit>("lineEdit_51")->setText("255.255.255.0");
    child<QLineEdit>("lineEdit_52")->setText("127.0.0.1");
    child<QPushButton>("pushButton_22")->click();
    ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("pushButton_22")->isEnabled(); }));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("Set IP succeeded!127.0.0.5")));
    EXPECT_TRUE(log().contains(
        QStringLiteral("Set IP: not kept with the new address: the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)")));
    EXPECT_EQ(runner.commands.size(), 4u); // the address cleared and set, the new route, the route tried

    // The card gone since the panel was filled: nothing is run, the
    // operator is told, and the panel no longer offers it.
    loopback.unplug();
    runner.commands.clear();
    child<QPushButton>("pushButton_22")->click();
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_TRUE(log().contains("Failed to get network info!"));
    EXPECT_TRUE(log().contains("no adapter lo"));
    EXPECT_EQ(boxes(), QStringList{"Set IP failed!\nadapter lo is no longer there; nothing was changed"});
    EXPECT_EQ(child<QComboBox>("comboBox_19")->count(), 0);
}

TEST_F(SettingsPagesTest, TheNetworkPanelOffersThePciExpressCardWithItsSettings)
{
    // A PC with a USB adapter behind its PCI Express USB controller, a PCI
    // Express card, a conventional PCI card and the loopback, in index
    // order; every one with an address, and the two cards with a gateway.
    trelvo::test::TempDir dir("sysfs");
    SysfsFolder sys(dir.file("sys"));
    sys.adapter("lo", "", 1, "00:00:00:00:00:00", 772);
    const std::string usb = "pci0000:00/0000:00:14.0";
    sys.pciFunction(usb, "0x8086", "0xa36d", true, "xhci_hcd");
    sys.device(usb + "/usb1/1-1/1-1:1.0", "usb", "r8152");
    sys.adapter("enx00e04c680001", usb + "/usb1/1-1/1-1:1.0", 2, "00:e0:4c:68:00:01");
    sys.pciFunction("pci0000:00/0000:00:1c.0/0000:03:00.0", "0x8086", "0x10d3", true, "e1000e");
    sys.adapter("enp3s0", "pci0000:00/0000:00:1c.0/0000:03:00.0", 3, "00:1b:21:00:00:03");
    sys.pciFunction("pci0000:00/0000:00:05.0", "0x10ec", "0x8139", false, "8139too");
    sys.adapter("eth1", "pci0000:00/0000:00:05.0", 4, "00:e0:4c:00:00:04");
    // Lines of Debian's pci.ids.
    trelvo::test::writeFile(dir.file("pci.ids"), "8086  Intel Corporation\n"
                                                 "\t10d3  82574L Gigabit Network Connection\n"
                                                 "\ta36d  Cannon Lake PCH USB 3.1 xHCI Host Controller\n"
                                                 "10ec  Realtek Semiconductor Co., Ltd.\n"
                                                 "\t8139  RTL-8100/8101L/8139 PCI Fast Ethernet Adapter\n");
    // The kernel's routing table: default routes via 192.168.5.1 and 10.0.0.1.
    trelvo::test::writeFile(dir.file("route"),
                            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                            "eth1\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\n"
                            "enp3s0\t00000000\t0105A8C0\t0003\t0\t0\t100\t00000000\n"
                            "enp3s0\t0005A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n");
    AdapterList::Sources sources;
    sources.sysNet = sys.sysNet();
    sources.routes = dir.file("route");
    sources.pciIds = dir.file("pci.ids");
    sources.addresses = [] {
        return AdapterList::Addresses{{"lo", {"127.0.0.1", "255.0.0.0", false}},
                                      {"enx00e04c680001", {"10.1.0.7", "255.255.0.0", true}},
                                      {"enp3s0", {"192.168.5.20", "255.255.255.0", true}},
                                      {"eth1", {"10.0.0.9", "255.0.0.0", false}}};
    };
    adapterreset::setAdapterSources(sources);
    const auto restore = qScopeGuard([] { adapterreset::setAdapterSources({}); });

    openNetworkPanel();
    auto *adapters = child<QComboBox>("comboBox_19");
    ASSERT_EQ(adapters->count(), 1);
    EXPECT_EQ(adapters->currentText(), "Intel Corporation 82574L Gigabit Network Connection (PCIe) enp3s0");
    EXPECT_EQ(networkFields(), std::make_tuple(QString("192.168.5.20"), QString("255.255.255.0"),
                                               QString("192.168.5.1"), true));
    EXPECT_TRUE(child<QPushButton>("pushButton_22")->isEnabled());
}

// The operator picks the plug-in card: the fields show its own settings, and
// "Set" with them unchanged leaves both cards as they were.
TEST_F(SettingsPagesTest, TheNetworkPanelShowsTheChosenCardAndSetKeepsWhatEachCardHolds)
{
    CardsInNamespace cards;
    const std::string why = cards.make({
        {"address", "add", "10.1.0.5/16", "dev", "ethA", "valid_lft", "86400", "preferred_lft", "86400"},
        {"route", "add", "default", "via", "10.1.0.1", "dev", "ethA"},
        {"address", "add", "10.2.0.7/24", "dev", "ethB"},
        {"route", "add", "default", "via", "10.2.0.1", "dev", "ethB", "metric", "1"},
        {"route", "add", "10.9.0.0/16", "via", "10.2.0.254", "dev", "ethB"},
    });
    if (!why.empty())
        GTEST_SKIP() << why;
    openNetworkPanel();
    auto *adapters = child<QComboBox>("comboBox_19");
    ASSERT_EQ(adapters->count(), 2);
    EXPECT_EQ(adapters->currentText(), "Intel Corporation Ethernet Connection (7) I219-V (PCIe) ethA");
    EXPECT_EQ(networkFields(),
              std::make_tuple(QString("10.1.0.5"), QString("255.255.0.0"), QString("10.1.0.1"), true));

    adapters->setFocus();
    QTest::keyClick(adapters, Qt::Key_Down);
    ASSERT_EQ(adapters->currentText(), "Intel Corporation I210 Gigabit Network Connection (PCIe) ethB");
    EXPECT_EQ(networkFields(),
              std::make_tuple(QString("10.2.0.7"), QString("255.255.255.0"), QString("10.2.0.1"), false));

    const std::string before = listing(cards.space);
    setNetwork();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(log().contains("Set IP succeeded!10.2.0.7"));
    EXPECT_FALSE(log().contains("not kept")) << log().toStdString();
    // The lease's line shows its lifetime counting down.
    const std::string after = listing(cards.space);
    expectListedAsBefore(before, after, {}, {}, {"10.1.0.5/16"});
    EXPECT_NE(after.find("inet 10.1.0.5/16 scope global dynamic ethA"), std::string::npos) << after;
}

// The operator types the address the other card holds: nothing changes, and
// the message names that card, in the operator's language.
TEST_F(SettingsPagesTest, TheNetworkPanelRefusesTheAddressOfAnotherCard)
{
    CardsInNamespace cards;
    const std::string why = cards.make(cardsHolding());
    if (!why.empty())
        GTEST_SKIP() << why;
    openNetworkPanel();
    const std::string before = listing(cards.space);
    InstalledLanguage languages;
    const struct
    {
        const char *language;
        const char *shown;
    } cases[] = {
        {"en", "Set IP failed!\nthe IP address 10.2.0.7 is already held by adapter ethB"},
        {"cn", "设置IP失败！\nIP地址 10.2.0.7 已被网卡 ethB 使用"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        languages.install(c.language);
        ASSERT_EQ(child<QComboBox>("comboBox_19")->currentText(),
                  "Intel Corporation Ethernet Connection (7) I219-V (PCIe) ethA");
        type("lineEdit_50", "10.2.0.7", false);
        type("lineEdit_52", "10.2.0.1", false);
        setNetwork();
        EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(c.shown)});
        closeBoxes();
        EXPECT_EQ(listing(cards.space), before);
    }
    EXPECT_EQ(log().count("the IP address 10.2.0.7 is already held by adapter ethB"), 2);
}

// The operator gives the on-board card a new address: each other address it
// held is logged as not kept, the one the field showed is not.
TEST_F(SettingsPagesTest, TheNetworkPanelLogsTheAddressesANewAddressDoesNotKeep)
{
    CardsInNamespace cards;
    const std::string why = cards.make({
        {"address", "add", "10.1.0.5/24", "dev", "ethA"},
        {"address", "add", "10.1.0.9/24", "dev", "ethA"},
        {"address", "add", "10.6.0.5/24", "dev", "ethA"},
        {"address", "add", "10.2.0.7/24", "dev", "ethB"},
    });
    if (!why.empty())
        GTEST_SKIP() << why;
    openNetworkPanel();
    ASSERT_EQ(child<QLineEdit>("lineEdit_50")->text(), "10.1.0.5");
    type("lineEdit_50", "10.3.0.50", false);
    type("lineEdit_52", "10.3.0.99", false);
    setNetwork();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(log().contains("Set IP succeeded!10.3.0.50"));
    EXPECT_EQ(log().count("Set IP: not kept with the new address: "), 2) << log().toStdString();
    EXPECT_TRUE(log().contains("Set IP: not kept with the new address: 10.6.0.5/24"));
    EXPECT_TRUE(log().contains("Set IP: not kept with the new address: 10.1.0.9/24"));
    EXPECT_NE(listing(cards.space).find("inet 10.3.0.50/24 scope global ethA"), std::string::npos);
}

// The adjust page's saves store the gears, the material and the shown
// bidirectional correction onto the record read fresh: the bar's fine
// corrections and double-sided differences and the engineering page's step
// correction, stored on their own roads meanwhile, stay on the board and on
// the bar.
TEST_F(SettingsPagesTest, TheAdjustPagesSavesKeepTheCorrectionsOtherRoadsStored)
{
    buildGearMachine();
    window->show();
    fillNumbers();
    window->openEngineerSetWidget();
    EngineerSetWidget *engineer = window->engineerSetWidget();
    ASSERT_NE(engineer, nullptr);
    const struct
    {
        const char *what;
        const char *button;
    } saves[] = {
        {"the tool bar's Save", "tbtn_SaveConfig"},
        {"the adjust page's gear confirm", "pushButton_21"},
    };
    int round = 0;
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        ++round;
        const int step = 4 + round, dbDir = 2 + round, vDiff = 3 + round, hDiff = 5 + round;
        child<QSpinBox>("spinBox_2")->setValue(step);
        child<QSpinBox>("spinBox_3")->setValue(dbDir);
        child<QSpinBox>("spinBox_GDoubleDirVDiff")->setValue(vDiff);
        child<QSpinBox>("spinBox_GDoubleDirHDiff")->setValue(hDiff);
        // The engineering page's Y compensation: 99.5 mm measured for 100.
        auto *measured = engineer->findChild<QLineEdit *>("lineEdit_125");
        measured->selectAll();
        QTest::keyClicks(measured, QString::number(99.0 + round * 0.5));
        QTest::mouseClick(engineer->findChild<QPushButton *>("pushButton_28"), Qt::LeftButton);
        const double stepPass = 100.0 / (99.0 + round * 0.5) * 100.0;
        ASSERT_DOUBLE_EQ(readConfig().stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[0][0], stepPass);

        child<QAbstractButton>(save.button)->click();
        closeBoxes();
        const TL_CORRECT_PRINT_CONFIG c = readConfig().stCommonConfig.stCorrectPrintConfig;
        EXPECT_EQ(c.nStepPassMicorCorrect, step);
        EXPECT_EQ(c.nDbDirMicorCorrect, dbDir);
        EXPECT_EQ(c.nDuplesMicorAdjustReal, vDiff);
        EXPECT_EQ(c.nDuplesHorMicorAdjustReal, hDiff);
        EXPECT_DOUBLE_EQ(c.fStepPassCorrect[0][0], stepPass);
        EXPECT_EQ(child<QSpinBox>("spinBox_2")->value(), step);
        EXPECT_EQ(child<QSpinBox>("spinBox_3")->value(), dbDir);
        EXPECT_EQ(child<QSpinBox>("spinBox_GDoubleDirVDiff")->value(), vDiff);
        EXPECT_EQ(child<QSpinBox>("spinBox_GDoubleDirHDiff")->value(), hDiff);
    }
}


// The engineering page stays open beside the main window: what the main
// window stores meanwhile (the gear confirm's Y gear, the task panel's array
// print switch) is shown on the page and kept by the page's Save.
TEST_F(SettingsPagesTest, TheOpenEngineeringPageFollowsTheMainWindowAndItsSaveKeepsWhatItStored)
{
    // The page's Save stores its language choice too: the next tests get theirs back.
    InstalledLanguage language;
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nArrayPrintShowMode = 1;
    cfg.stCommonConfig.nArrayPrintMode = 0;
    saveConfig(cfg);
    buildGearMachine();
    window->show();
    window->openEngineerSetWidget();
    EngineerSetWidget *engineer = window->engineerSetWidget();
    ASSERT_NE(engineer, nullptr);
    auto *yGear = engineer->findChild<QLineEdit *>("lineEdit_31");
    auto *arrayPrint = engineer->findChild<QCheckBox *>("checkBox_6");
    ASSERT_EQ(yGear->text(), "500.0000");
    ASSERT_FALSE(arrayPrint->isChecked());
    // Edits on the page not saved yet (this program folder holds no move
    // distances: the page shows none).
    engineer->findChild<QLineEdit *>("lineEdit_XMotorGeraRate")->setText("3.5");
    for (const char *distance : {"lineEdit_label_XMotorMoveDistance", "lineEdit_24", "lineEdit_32"})
        engineer->findChild<QLineEdit *>(distance)->setText("100");

    child<QComboBox>("comboBox_16")->setCurrentIndex(0);
    child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(2);
    child<QPushButton>("pushButton_21")->click();
    child<QCheckBox>("checkBox_arrayPrint")->click();
    const TL_PRINTER_CONFIG stored = readConfig();
    ASSERT_DOUBLE_EQ(stored.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 500.78125);
    ASSERT_EQ(stored.stCommonConfig.nArrayPrintMode, 1u);
    EXPECT_EQ(yGear->text(), "500.7812");
    EXPECT_TRUE(arrayPrint->isChecked());

    tlsimClearCommands();
    QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara mode=1"), 1);
    closeBoxes();
    const TL_PRINTER_CONFIG after = readConfig();
    EXPECT_DOUBLE_EQ(after.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 500.78125);
    EXPECT_EQ(after.stCommonConfig.nArrayPrintMode, 1u);
    EXPECT_EQ(after.stUiConfig.nArrayPrintShowMode, 1u);
    EXPECT_DOUBLE_EQ(after.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
    EXPECT_TRUE(child<QCheckBox>("checkBox_arrayPrint")->isChecked());
    EXPECT_EQ(child<QLineEdit>("lineEdit_12")->text(), "500.7812");
}

// A field typed on the engineering page that another road stores too before
// the page's Save (the gear confirm; the connection's restore of the board's
// copy in the "Board" load mode; both tell the open pages) is stored as
// typed, never a mix of both numbers, and the Save says which value another
// road had stored there.
TEST_F(SettingsPagesTest, AFieldTypedOnTheEngineeringPageIsStoredAsTypedAndAnotherRoadsStoreIsTold)
{
    const EngineeringSavesOnBoard onBoard;
    using Field = double (*)(TL_PRINTER_CONFIG &, const double *);
    const Field yGear = [](TL_PRINTER_CONFIG &c, const double *v) {
        double &f = c.stMotorSpeedConfig.stYMotorSpeedConfig.fGear;
        return v ? f = *v : f;
    };
    const Field uvBeforeOpen = [](TL_PRINTER_CONFIG &c, const double *v) {
        float &f = c.stFunctionConfig.stUvConfig.fBeforeOpenUVDistance;
        return double(v ? f = float(*v) : f);
    };
    const Field inkStackAcc = [](TL_PRINTER_CONFIG &c, const double *v) {
        uint32_t &f = c.stMotorSpeedConfig.stIcMotorSpeedConfig.nAccDistance;
        return double(v ? f = uint32_t(*v) : f);
    };
    const QString told = "Another road stored these fields while they were edited here; the values typed here are "
                         "now stored:\n";
    const struct
    {
        const char *what;
        Field field;
        const char *edit;
        double shown;       // what the record held when the page opened
        const char *typed;
        double stored;      // the typed value
        bool restore;       // the other road: the connection's restore, else the gear confirm
        double other;       // what the other road stored
        QString lines;
    } rows[] = {
        {"a double stored by the gear confirm", yGear, "lineEdit_31", 500, "510", 510, false, 500.78125,
         "Y Motor: Gear rate: 510 (another road had stored 500.78125)"},
        {"a double brought by the connection's restore", yGear, "lineEdit_31", 500, "510", 510, true, 500.78125,
         "Y Motor: Gear rate: 510 (another road had stored 500.78125)"},
        // 8 is 0x41000000: 9 changes its third byte, 8.0009765625 its second.
        {"a float brought by the connection's restore", uvBeforeOpen, "lineEdit_93", 8, "9", 9, true, 8.0009765625,
         "UV Cfg: Before OpenUV distance: 9 (another road had stored 8.000977)"},
        // 100 is 0x64: 101 changes its first byte, 356 (0x164) its second.
        {"a whole number brought by the connection's restore", inkStackAcc, "lineEdit_73", 100, "101", 101, true, 356,
         "CI Motor: Acc range: 101 (another road had stored 356)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINTER_CONFIG cfg = gearMachine();
        cfg.stFunctionConfig.stUvConfig.bEn = true; // its entries take keys
        row.field(cfg, &row.shown);
        startOnBoardCopy(cfg);
        settle();
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        auto *edit = engineer->findChild<QLineEdit *>(row.edit);
        edit->selectAll();
        QTest::keyClicks(edit, row.typed);

        if (row.restore) {
            changeBoardCopy([&](TL_PRINTER_CONFIG &board) { row.field(board, &row.other); });
            plug(false);
            tlsimClearCommands();
            plug(true);
            ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlRestoreCfgPara") == 1; }));
            settle();
        } else {
            child<QComboBox>("comboBox_16")->setCurrentIndex(0);
            child<QDoubleSpinBox>("doubleSpinBox_stepCorrect_2")->setValue(2);
            QTest::mouseClick(child<QPushButton>("pushButton_21"), Qt::LeftButton);
        }
        TL_PRINTER_CONFIG stored = readConfig();
        ASSERT_DOUBLE_EQ(row.field(stored, nullptr), row.other);
        // What the operator typed stays on the page.
        EXPECT_EQ(edit->text().toDouble(), row.stored);

        closeBoxes();
        QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() != TLDialog::ModeWait; }));
        // (This program folder holds no waveform set: the page says so too.)
        EXPECT_TRUE(boxes().contains(told + row.lines)) << boxes().join("\n").toStdString();
        stored = readConfig();
        EXPECT_EQ(row.field(stored, nullptr), row.stored);
        TL_PRINTER_CONFIG shown = window->config();
        EXPECT_EQ(row.field(shown, nullptr), row.stored);
        EXPECT_EQ(edit->text().toDouble(), row.stored);
        if (row.field == yGear) {
            EXPECT_EQ(child<QLineEdit>("lineEdit_12")->text(), "510.0000");
        }
        stopProgram();
    }
}

// A mask the engineering page edits one check box at a time (the test
// image's ink channels, its kinds, the UV lamps' directions) is merged bit
// by bit with what another road stored meanwhile (here the board's copy a
// reconnection brought): ticking one box keeps the other road's bit, and
// nothing is told. A field both changed is named in the Save's notice by the
// caption the page shows it under.
TEST_F(SettingsPagesTest, TheEngineeringPagesMasksMergeBitByBitAndClashesAreNamedByTheirCaptions)
{
    const EngineeringSavesOnBoard onBoard;
    // The notice as the operator reads it, in each language the program ships.
    const struct
    {
        const char *language;
        QString told;
    } languages[] = {
        {"en", "Another road stored these fields while they were edited here; the values typed here are now stored:\n"},
        {"cn", "以下字段在此编辑期间被其他途径保存；现已保存此处输入的值：\n"},
    };
    using Field = int32_t &(*)(TL_PRINTER_CONFIG &);
    const Field channels = [](TL_PRINTER_CONFIG &c) -> int32_t & { return c.stTestCfgPrnPara.nInkChlEn; };
    const Field kinds = [](TL_PRINTER_CONFIG &c) -> int32_t & { return c.stTestCfgPrnPara.nPrnType; };
    const Field lamps = [](TL_PRINTER_CONFIG &c) -> int32_t & {
        return reinterpret_cast<int32_t &>(c.stFunctionConfig.stUvConfig.nDirectionUVEn);
    };
    const Field dbDir = [](TL_PRINTER_CONFIG &c) -> int32_t & { return c.stCommonConfig.stCorrectPrintConfig.nDbDirMicorAdj; };
    const Field yWait = [](TL_PRINTER_CONFIG &c) -> int32_t & {
        return reinterpret_cast<int32_t &>(c.stFunctionConfig.nYPassMoveMode);
    };
    const Field irradiation = [](TL_PRINTER_CONFIG &c) -> int32_t & { return c.stHightCyclePrintCfg.nUvLedMode; };
    const struct
    {
        const char *what;
        const char *page;     // the side bar's button of the page
        std::function<void(EngineerSetWidget *)> edit;
        Field field;
        int32_t shown;        // what the record held when the page opened
        int32_t other;        // what the other road stored
        int32_t stored;       // what the Save stores
        QString clash[2];     // the notice's line in English and Chinese, none when empty
    } rows[] = {
        {"an ink channel ticked while another road switched another on", "btn_advancedSet",
         [](EngineerSetWidget *e) { QTest::mouseClick(e->findChild<QCheckBox *>("checkBox_12"), Qt::LeftButton); },
         channels, 0x1, 0x3, 0x7, {"", ""}},
        {"a test image kind ticked while another road switched another on", "btn_advancedSet",
         [](EngineerSetWidget *e) { QTest::mouseClick(e->findChild<QCheckBox *>("checkBox_19"), Qt::LeftButton); },
         kinds, 0x4, 0xC, 0xD, {"", ""}},
        {"a lamp direction ticked while another road switched another on", "btn_UVSet",
         [](EngineerSetWidget *e) { QTest::mouseClick(e->findChild<QCheckBox *>("checkBox"), Qt::LeftButton); },
         lamps, 0x0, 0x4, 0x6, {"", ""}},
        {"a number both changed", "btn_advancedSet",
         [](EngineerSetWidget *e) {
             auto *spin = e->findChild<QSpinBox *>("spinBox");
             spin->selectAll();
             QTest::keyClicks(spin, "3");
         },
         dbDir, 0, 2, 3,
         {"Advanced: DbDir Rectify: 3 (another road had stored 2)", "高级设置: 双向校正：3（其他途径曾保存 2）"}},
        // A check box shows 2 ticked as it shows 1; the notice names the number.
        {"a check box ticked while another road stored another mode", "btn_advancedSet",
         [](EngineerSetWidget *e) { QTest::mouseClick(e->findChild<QCheckBox *>("checkBox_22"), Qt::LeftButton); },
         yWait, 0, 2, 1,
         {"Advanced: Print wait for Y motor: on (another road had stored 2)",
          "高级设置: 打印等待Y电机：开启（其他途径曾保存 2）"}},
        {"a list choice picked while another road stored another", "btn_UVSet",
         [](EngineerSetWidget *e) {
             auto *modes = e->findChild<QComboBox *>("comboBox_88");
             modes->setFocus();
             QTest::keyClick(modes, Qt::Key_Down);
             ASSERT_EQ(modes->currentIndex(), 1);
         },
         irradiation, 0, 3, 1,
         {"UV Cfg: Irradiation modes: Mode 1 (another road had stored Mode 3)",
          "UV配置: 照射模式：模式 1（其他途径曾保存 模式 3）"}},
    };
    for (const auto &language : languages) {
        InstalledLanguage installed;
        installed.install(language.language);
        const int chinese = QString(language.language) == "cn";
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(language.language) + ", " + row.what);
            TL_PRINTER_CONFIG cfg = readConfig();
            cfg.stFunctionConfig.stUvConfig.bEn = true; // its controls take clicks
            cfg.stTestCfgPrnPara.nPrnType = 0x4;        // the ink channels' group on
            row.field(cfg) = row.shown;
            startOnBoardCopy(cfg);
            EngineerSetWidget *engineer = openEngineering();
            ASSERT_NE(engineer, nullptr);
            engineer->show();
            QTest::mouseClick(engineer->findChild<QToolButton *>(row.page), Qt::LeftButton);
            row.edit(engineer);

            changeBoardCopy([&](TL_PRINTER_CONFIG &board) { row.field(board) = row.other; });
            plug(false);
            plug(true);
            ASSERT_TRUE(waitUntil([&] {
                TL_PRINTER_CONFIG shown = window->config();
                return row.field(shown) == row.other;
            }));
            closeBoxes();

            QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() != TLDialog::ModeWait; }));
            TL_PRINTER_CONFIG stored = readConfig();
            EXPECT_EQ(row.field(stored), row.stored);
            // (This program folder holds no waveform set: the page says so too.)
            const QStringList notices = boxes().filter(language.told);
            const QString &clash = row.clash[chinese];
            EXPECT_EQ(notices, clash.isEmpty() ? QStringList() : QStringList{language.told + clash});
            stopProgram();
        }
    }
}

// The open engineering page follows a record the board gave the program
// (the connection's restore of the board's copy in the "Board" load mode,
// the tool bar's "Load Board"): it shows the board's values, and the value
// it showed before, typed back, is the operator's edit that its Save stores.
TEST_F(SettingsPagesTest, TheOpenEngineeringPageFollowsTheRecordTheBoardGave)
{
    const EngineeringSavesOnBoard onBoard;
    const auto xGear = [](const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; };
    const struct
    {
        const char *what;
        std::function<void()> take;
    } rows[] = {
        {"a reconnection", [this] {
             plug(false);
             plug(true);
         }},
        {"the tool bar's Load Board", [this] {
             // The buttons follow the board, as in the running program.
             auto *load = child<QToolButton>("tbtn_load");
             ASSERT_TRUE(waitUntil([&] { return load->isEnabled(); }));
             load->click();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stMotorSpeedConfig.stXMotorSpeedConfig.fGear = 100;
        startOnBoardCopy(cfg);
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        auto *gear = engineer->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
        ASSERT_EQ(gear->text(), "100.0000");

        changeBoardCopy([](TL_PRINTER_CONFIG &board) { board.stMotorSpeedConfig.stXMotorSpeedConfig.fGear = 200; });
        row.take();
        EXPECT_TRUE(waitUntil([&] { return gear->text() == "200.0000"; })) << gear->text().toStdString();
        closeBoxes();

        gear->selectAll();
        QTest::keyClicks(gear, "100");
        QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return TLDialog::openMode() != TLDialog::ModeWait; }));
        EXPECT_DOUBLE_EQ(xGear(readConfig()), 100);
        EXPECT_DOUBLE_EQ(xGear(boardCopy()), 100);
        stopProgram();
    }
}

// The operator changes the plug-in card, picks the on-board card and the
// plug-in card again: the fields show what the card holds now, and "Set"
// with them unchanged leaves the cards as they are.
TEST_F(SettingsPagesTest, TheNetworkPanelShowsWhatTheCardHoldsAfterAChange)
{
    CardsInNamespace cards;
    const std::string why =
        cards.make(cardsHolding({{"route", "add", "default", "via", "10.2.0.1", "dev", "ethB", "metric", "1"}}));
    if (!why.empty())
        GTEST_SKIP() << why;
    openNetworkPanel();
    auto *adapters = child<QComboBox>("comboBox_19");
    adapters->setFocus();
    QTest::keyClick(adapters, Qt::Key_Down);
    ASSERT_EQ(adapters->currentText(), "Intel Corporation I210 Gigabit Network Connection (PCIe) ethB");
    const struct
    {
        const char *what;
        const char *field, *typed;
        std::tuple<QString, QString, QString, bool> shown; // afterwards
        const char *listed;                                // a line of what the namespace lists afterwards
        const char *logged;
    } changes[] = {
        {"a new gateway", "lineEdit_52", "10.2.0.99", {"10.2.0.7", "255.255.255.0", "10.2.0.99", false},
         "default via 10.2.0.99 dev ethB", "Set IP succeeded!10.2.0.7"},
        {"a new address", "lineEdit_50", "10.2.0.60", {"10.2.0.60", "255.255.255.0", "10.2.0.99", false},
         "inet 10.2.0.60/24", "Set IP succeeded!10.2.0.60"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        type(c.field, c.typed, false);
        setNetwork();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_TRUE(log().contains(c.logged));
        EXPECT_EQ(networkFields(), c.shown);
        adapters->setFocus();
        QTest::keyClick(adapters, Qt::Key_Up);
        EXPECT_EQ(networkFields(),
                  std::make_tuple(QString("10.1.0.5"), QString("255.255.255.0"), QString("10.1.0.1"), false));
        QTest::keyClick(adapters, Qt::Key_Down);
        EXPECT_EQ(networkFields(), c.shown);
        const std::string before = listing(cards.space);
        EXPECT_NE(before.find(c.listed), std::string::npos) << before;
        setNetwork();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(listing(cards.space), before);
    }
}

// The PC's list of adapters changes while the panel is open, and the
// operator gives the on-board card a new address and then a gateway: each
// change reaches the card picked, found by its name; once a card is gone,
// "Set" changes nothing and the operator is told in the language of the
// install.
TEST_F(SettingsPagesTest, TheNetworkPanelChangesTheCardPickedWhateverTheListBecomes)
{
    CardsInNamespace cards;
    const std::string why = cards.make(
        {
            {"address", "add", "10.1.0.5/24", "dev", "ethA"},
            {"address", "add", "10.2.0.7/24", "dev", "ethB"},
            {"route", "add", "default", "via", "10.2.0.1", "dev", "ethB"},
            {"route", "add", "10.9.0.0/16", "via", "10.2.0.254", "dev", "ethB"},
        },
        true);
    if (!why.empty())
        GTEST_SKIP() << why;
    openNetworkPanel();
    auto *adapters = child<QComboBox>("comboBox_19");
    const QString onBoard = "Intel Corporation Ethernet Connection (7) I219-V (PCIe) ethA";
    const QString plugIn = "Intel Corporation I210 Gigabit Network Connection (PCIe) ethB";
    ASSERT_EQ(adapters->count(), 2);
    ASSERT_EQ(adapters->currentText(), onBoard);
    const auto held = [&cards](const char *adapter) {
        return cards.space.shown({"-o", "-4", "address", "show", "dev", adapter})
               + cards.space.shown({"-4", "route", "show", "dev", adapter});
    };
    const std::string plugInHeld = held("ethB");
    const struct
    {
        const char *what;
        std::function<void()> meanwhile; // what becomes of the list
        const char *address, *gateway;   // ethA's new ones
    } changes[] = {
        {"the USB adapter listed before the cards unplugged", [&] { cards.unplug("usb0"); }, "10.1.0.60",
         "10.1.0.98"},
        {"the on-board card registered again, after the plug-in card",
         [&] {
             cards.unplug("ethA");
             cards.plug("ethA", 9);
         },
         "10.1.0.61", "10.1.0.97"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        c.meanwhile();
        type("lineEdit_50", c.address, false);
        setNetwork();
        type("lineEdit_52", c.gateway, false);
        setNetwork();
        EXPECT_TRUE(boxes().isEmpty());
        closeBoxes();
        EXPECT_EQ(adapters->currentText(), onBoard);
        const std::string onBoardHeld = held("ethA");
        EXPECT_NE(onBoardHeld.find(std::string("inet ") + c.address + "/24 scope global ethA"), std::string::npos)
            << onBoardHeld;
        EXPECT_NE(onBoardHeld.find(std::string("default via ") + c.gateway + " metric 1"), std::string::npos)
            << onBoardHeld;
        EXPECT_EQ(held("ethB"), plugInHeld);
    }

    InstalledLanguage languages;
    const struct
    {
        const char *language;
        const char *card;
        const char *shown;
        QString left; // the card the panel offers afterwards
    } gone[] = {
        {"en", "ethA", "Set IP failed!\nadapter ethA is no longer there; nothing was changed", plugIn},
        {"cn", "ethB", "设置IP失败！\n网卡 ethB 已不存在；未作任何更改", QString()},
    };
    for (const auto &g : gone) {
        SCOPED_TRACE(g.language);
        languages.install(g.language);
        ASSERT_TRUE(adapters->currentText().endsWith(g.card));
        cards.unplug(g.card);
        type("lineEdit_50", "10.1.0.70", false);
        const std::string before = listing(cards.space);
        QTest::mouseClick(child<QPushButton>("pushButton_22"), Qt::LeftButton);
        EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(g.shown)});
        closeBoxes();
        EXPECT_EQ(listing(cards.space), before);
        EXPECT_EQ(adapters->currentText(), g.left);
        EXPECT_EQ(child<QPushButton>("pushButton_22")->isEnabled(), !g.left.isEmpty());
    }
    EXPECT_EQ(networkFields(), std::make_tuple(QString(), QString(), QString(), false));
}

// The operator asks for a lease for the plug-in card: while the DHCP client
// waits for it, neither the card nor the fields can be changed; then the
// fields show the lease, also when the card is picked again, and the log
// names its address.
TEST_F(SettingsPagesTest, TheNetworkPanelHoldsStillWhileALeaseIsAwaitedAndThenShowsIt)
{
    CardsInNamespace cards;
    const std::string why = cards.make(cardsHolding());
    if (!why.empty())
        GTEST_SKIP() << why;
    // A DHCP server that answers once the test lets it: the lease the
    // client takes, and its gateway.
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<bool> asked{false};
    cards.runner.failing.clear();
    cards.runner.lost = [&](const Command &c) {
        if (c != Command{"dhclient", "-4", "-1", "ethB"})
            return false;
        asked = true;
        if (answered.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
            EXPECT_TRUE(cards.space.inside({"address", "add", "10.2.0.117/24", "dev", "ethB", "valid_lft", "600",
                                            "preferred_lft", "600"}));
            EXPECT_TRUE(
                cards.space.inside({"route", "add", "default", "via", "10.2.0.1", "dev", "ethB", "metric", "1"}));
        }
        return true;
    };
    // Whatever happens, the server answers and the change has ended before
    // the test's objects go.
    bool answering = false;
    const auto finish = qScopeGuard([&] {
        if (!answering)
            answer.set_value();
        window.reset();
    });
    openNetworkPanel();
    auto *adapters = child<QComboBox>("comboBox_19");
    adapters->setFocus();
    QTest::keyClick(adapters, Qt::Key_Down);
    ASSERT_EQ(adapters->currentText(), "Intel Corporation I210 Gigabit Network Connection (PCIe) ethB");
    QTest::mouseClick(child<QCheckBox>("checkBox_11"), Qt::LeftButton);
    ASSERT_TRUE(child<QCheckBox>("checkBox_11")->isChecked());
    QTest::mouseClick(child<QPushButton>("pushButton_22"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }));

    for (const char *name : {"comboBox_19", "lineEdit_50", "lineEdit_51", "lineEdit_52", "checkBox_11",
                             "pushButton_22"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    QTest::keyClick(adapters, Qt::Key_Up);
    QTest::mouseClick(child<QCheckBox>("checkBox_11"), Qt::LeftButton);
    EXPECT_EQ(adapters->currentText(), "Intel Corporation I210 Gigabit Network Connection (PCIe) ethB");
    EXPECT_TRUE(child<QCheckBox>("checkBox_11")->isChecked());

    answering = true;
    answer.set_value();
    ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("pushButton_22")->isEnabled(); }));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(log().contains("Set IP succeeded!10.2.0.117")) << log().toStdString();
    const auto lease = std::make_tuple(QString("10.2.0.117"), QString("255.255.255.0"), QString("10.2.0.1"), true);
    EXPECT_EQ(networkFields(), lease);
    adapters->setFocus();
    QTest::keyClick(adapters, Qt::Key_Up);
    EXPECT_EQ(networkFields(),
              std::make_tuple(QString("10.1.0.5"), QString("255.255.255.0"), QString("10.1.0.1"), false));
    QTest::keyClick(adapters, Qt::Key_Down);
    EXPECT_EQ(networkFields(), lease);
}

// An address and a mask typed into the network panel and not yet "Set": the
// page filled again meanwhile (the engineering page's Save, a reconnection)
// keeps them, and "Set" applies what the operator typed. After the change
// the fields show the card again.
TEST_F(SettingsPagesTest, ANetworkAddressTypedAndNotSetOutlivesARefillOfThePage)
{
    RecordingRunner runner;
    const RecordedLoopbackCard loopback(runner);
    openNetworkPanel();
    const auto card = networkFields();
    ASSERT_EQ(std::get<0>(card), "127.0.0.1");

    const struct
    {
        const char *what;
        std::function<void()> refill;
    } refills[] = {
        {"the engineering page's Save",
         [this] {
             window->openEngineerSetWidget();
             ASSERT_NE(window->engineerSetWidget(), nullptr);
             QTest::mouseClick(window->engineerSetWidget()->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
             closeBoxes();
         }},
        {"a reconnection",
         [this] {
             QSignalSpy connected(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
             TLEvent::post(tlevent::ConnectStatus{window->deviceHandle(), true});
             ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }, 5000));
         }},
    };
    for (const auto &r : refills) {
        SCOPED_TRACE(r.what);
        runner.commands.clear();
        type("lineEdit_50", "127.0.0.9", false);
        type("lineEdit_51", "255.255.0.0", false);
        r.refill();
        EXPECT_EQ(networkFields(), std::make_tuple(QString("127.0.0.9"), QString("255.255.0.0"), std::get<2>(card),
                                                   std::get<3>(card)));
        setNetwork();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_TRUE(log().contains("Set IP succeeded!127.0.0.9"));
        bool applied = false;
        for (const std::vector<std::string> &argv : runner.commands)
            applied = applied || std::find(argv.begin(), argv.end(), "127.0.0.9/16") != argv.end();
        EXPECT_TRUE(applied);
        // The recorded commands change nothing: the card shows what it holds.
        EXPECT_EQ(networkFields(), card);
    }
}

// The operator is typing in the parameter bar or on the print settings page
// and has not finished (no Return, no Save) when the printer is connected
// again, its record changed meanwhile: the refill keeps what is typed or
// chosen, stores nothing and says nothing, and a field nobody touched shows
// what the board holds now. The operator's own finish then stores what was
// typed.
TEST_F(SettingsPagesTest, WhatTheOperatorHasNotFinishedOutlivesAReconnection)
{
    using Record = TL_PRINTER_CONFIG;
    const auto text = [this](const char *name) { return [this, name] { return child<QLineEdit>(name)->text(); }; };
    const auto finishBar = [this](const char *rest) {
        return [this, rest] {
            auto *bar = child<QLineEdit>("lineEdit");
            bar->end(false);
            QTest::keyClicks(bar, rest);
            QTest::keyClick(bar, Qt::Key_Return);
        };
    };
    const auto save = [this] { QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton); };
    const struct
    {
        const char *what;
        std::function<void()> change; // the operator's hand, not finished
        std::function<QString()> shown;
        QString held;                 // what the control holds once changed
        std::function<void(Record &)> elsewhere; // the same field changed on the board meanwhile
        std::function<void()> finish;
        std::function<double(const Record &)> field;
        double finished;
    } rows[] = {
        {"the bar's X margin, \"1\" of 12.5", [this] { type("lineEdit", "1", false); }, text("lineEdit"), "1",
         [](Record &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 7; }, finishBar("2.5"),
         [](const Record &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }, 12.5},
        {"the bar's X margin, \"-\" of -5", [this] { type("lineEdit", "-", false); }, text("lineEdit"), "-",
         [](Record &c) { c.stCommonConfig.stMarginConfig.fX1Margin = 7; }, finishBar("5"),
         [](const Record &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }, -5},
        {"a print settings field", [this] { type("lineEdit_7", "12.5", false); }, text("lineEdit_7"), "12.5",
         [](Record &c) { c.stActionConfig.nYMoveDistanceStartPrint = 9; }, save,
         [](const Record &c) { return double(c.stActionConfig.nYMoveDistanceStartPrint); }, 12.5},
        {"a print settings list", [this] { QTest::keyClick(child<QComboBox>("comboBox_9"), Qt::Key_Down); },
         [this] { return QString::number(child<QComboBox>("comboBox_9")->currentIndex()); }, "1",
         [](Record &c) { c.stCommonConfig.nSpacePrintMode = 2; }, save,
         [](const Record &c) { return double(c.stCommonConfig.nSpacePrintMode); }, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        Record cfg = readConfig();
        cfg.stCommonConfig.stMarginConfig.fX1Margin = 3;
        cfg.stActionConfig.nYMoveDistanceStartPrint = 4;
        cfg.stActionConfig.nYMoveDistanceEndPrint = 6;
        cfg.stCommonConfig.nSpacePrintMode = 0;
        saveConfig(cfg);
        const TLHANDLE board = openReady();
        build(board);
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::mouseClick(child<QToolButton>("btn_printSet"), Qt::LeftButton);
        ASSERT_EQ(child<QLineEdit>("lineEdit_6")->text(), "6");
        r.change();
        ASSERT_EQ(r.shown(), r.held);

        // Changed on the board behind the window's back: the field itself,
        // and one nobody touched.
        Record elsewhere = readConfig();
        r.elsewhere(elsewhere);
        elsewhere.stActionConfig.nYMoveDistanceEndPrint = 33;
        saveConfig(elsewhere);
        tlsimClearCommands();
        QSignalSpy connected(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
        TLEvent::post(tlevent::ConnectStatus{board, true});
        ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }, 5000));
        EXPECT_EQ(r.shown(), r.held);
        EXPECT_EQ(child<QLineEdit>("lineEdit_6")->text(), "33");
        EXPECT_EQ(saves(), 0);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(" | ").toStdString();

        r.finish();
        EXPECT_DOUBLE_EQ(r.field(readConfig()), r.finished);
        EXPECT_DOUBLE_EQ(r.field(window->config()), r.finished);
        closeBoxes();
        window.reset();
        tlCloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(EachRoad, SwitchRoadTest, ::testing::ValuesIn(kSwitchRoadRows), switchRoadName);
