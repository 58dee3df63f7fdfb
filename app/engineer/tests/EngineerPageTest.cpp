// The engineering page against the simulated board: what it shows, what
// Save stores on the board and in the settings, what it refuses.
#include "EngineerPageFixture.h"
#include "PermissionBits.h"
#include "PostedEvents.h"

#include "BoardCopy.h"
#include "BoardWordMap.h"
#include "CBoardParam.h"
#include "CPrintParam.h"
#include "ConfigRecordEdit.h"
#include "RecordText.h"
#include "RunningOpenWorker.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <vector>

#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

class EngineerPage : public EngineerPageFixture
{
public:
    void TearDown() override
    {
        EngineerPageFixture::TearDown();
        // Later tests read the keys as they are.
        static trelvo::test::TempDir none("engpage-tr");
        Translator::instance()->load(QString::fromStdString(none.path()), QStringLiteral("none.ts"),
                                     QStringLiteral("none"));
    }

    void click(const char *button) { w<QAbstractButton>(button)->click(); }

    // Answers the next modal box with OK.
    static void acceptNextBox()
    {
        QTimer::singleShot(0, [] { TLEvent::post(tlevent::CloseBox{true}); });
    }

    // Waits until the background store after a save has closed its box.
    static bool storeEnded()
    {
        return trelvo::test::waitUntil([] {
            QApplication::processEvents();
            return TLDialog::openMode() != TLDialog::ModeWait;
        });
    }

    // The record's voltage and the heads' at volts.
    void headsAt(float volts)
    {
        TL_PRINTER_CONFIG cfg = currentConfig();
        cfg.stHeadConfig.fWaveVoltage[0] = volts;
        setConfig(cfg);
        ASSERT_EQ(tlSetWave(m_handle, volts), 0);
    }

    std::string flash(unsigned address, unsigned length)
    {
        std::string bytes(length, '\0');
        EXPECT_EQ(tlsimReadFlash("0.0.0.0", 0, address, reinterpret_cast<unsigned char *>(&bytes[0]), length), 0);
        return bytes;
    }
};

TEST_F(EngineerPage, OpensOnTheBoardAndFillsThePages)
{
    TL_MB_INFOR mb{0x0A21, {1, 2, 3, 200}, 0xB17F};
    TL_HB_INFOR hb{0x0105, {2, 0, 1, 7}, 0x8BFF, 1};
    tlsimSetMbInfor("0.0.0.0", &mb);
    tlsimSetHbInfor("0.0.0.0", &hb);
    tlsimSetFlashId("0.0.0.0", 0x1A2B, 0xFF);
    TL_PRINTER_CONFIG cfg = currentConfig();
    cfg.stCleanPara.nSIMotoPos[2] = 0xFFFFFFFFu;
    setConfig(cfg);

    EngineerSetWidget &p = page();
    EXPECT_EQ(w<QComboBox>("comboBox_DeviceIP")->currentText(), "0.0.0.0");
    EXPECT_EQ(p.deviceHandle(), m_handle);
    const struct
    {
        const char *label;
        const char *text;
    } info[] = {{"label_13", "Connect"}, {"label_3", "Yes"},   {"label_5", "B17F"},        {"label_19", "0A21"},
                {"label_7", "1.2.3.-56"}, {"label_9", "8BFF"}, {"label_25", "0105"},       {"label_23", "0001"},
                {"label_11", "2.0.1.7"},  {"label_29", "00001A2B000000FF"}};
    for (const auto &i : info)
        EXPECT_EQ(w<QLabel>(i.label)->text(), i.text) << i.label;
    EXPECT_EQ(w<QLineEdit>("lineEdit")->text(), "0.0.0.0");

    EXPECT_EQ(w<QLineEdit>("lineEdit_XMotorGeraRate")->text(), "2.0000");
    EXPECT_EQ(w<QLineEdit>("lineEdit_label_XMotorMoveDistance")->text(), "200");
    EXPECT_EQ(w<QLineEdit>("lineEdit_74")->text(), "4000");
    EXPECT_FALSE(w<QLineEdit>("lineEdit_109")->isEnabled());
    EXPECT_EQ(w<QLineEdit>("lineEdit_10")->text(), "9821");
    // The shipped set and calibration table of the factory head model.
    EXPECT_EQ(w<QComboBox>("comboBox_51")->currentText(), "XP600");
    EXPECT_EQ(w<QComboBox>("comboBox_57")->count(), 3);
    EXPECT_FALSE(w<QGroupBox>("groupBox_10")->isEnabled()); // no block yet
    EXPECT_TRUE(w<QPushButton>("btn_24v_1")->isEnabled());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(EngineerPage, WithoutABoard)
{
    for (const bool describedNone : {false, true}) {
        SCOPED_TRACE(describedNone ? "counted but not described" : "none counted");
        m_page.reset();
        if (describedNone)
            tlsimFailNext("tlGetDevice", 11);
        else
            tlCloseAll();
        EngineerSetWidget &p = page();
        EXPECT_EQ(w<QComboBox>("comboBox_DeviceIP")->count(), 1);
        EXPECT_EQ(w<QComboBox>("comboBox_DeviceIP")->currentText(), "0.0.0.0");
        EXPECT_EQ(p.deviceHandle(), 0);
        EXPECT_FALSE(w<QPushButton>("btn_24v_1")->isEnabled());
        if (!describedNone) {
            EXPECT_EQ(w<QLabel>("label_13")->text(), "Not Connect");
            EXPECT_EQ(w<QLabel>("label_3")->text(), "No");
            EXPECT_TRUE(w<QLabel>("label_5")->text().isEmpty());
        }
    }
}

// A page that could not read the configuration would store what it shows
// in place of it: it says so and does not save.
TEST_F(EngineerPage, OpenedWithoutTheConfigurationItCannotSave)
{
    tlsimFailNext("tlReadCfgPara", 11);
    page();
    EXPECT_EQ(takeMessages(), QStringList{"Failed to read the configuration from the device. "
                                          "The page cannot save until it is opened again."});
    EXPECT_FALSE(w<QPushButton>("btn_save")->isEnabled());
}

// The main road: Load board, edit, Save; the record is stored, the block
// written with its marker and checksum, the wait box closes when the store
// on the board ends, and a restarted program shows the values.
TEST_F(EngineerPage, LoadEditSaveAndRestart)
{
    PostedEvents events;
    EngineerSetWidget &p = page();
    QSignalSpy saved(&p, &EngineerSetWidget::sigSaved);
    click("btn_loadBoard");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(w<QGroupBox>("groupBox_24")->isEnabled());
    EXPECT_TRUE(w<QGroupBox>("groupBox_moveCfg_11")->isEnabled());

    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("3.5");
    w<QLineEdit>("lineEdit_115")->setText("3");
    w<QLineEdit>("lineEdit_112")->setText("192.168.0.9");
    w<QLineEdit>("lineEdit_label_XMotorMoveDistance")->setText("250");
    w<QLineEdit>("lineEdit_73")->setText("12.5");
    click("btn_save");

    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(TLDialog::openMode(), TLDialog::ModeWait); // "Saving configuration to board."
    ASSERT_TRUE(storeEnded());
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(events.texts(tlevent::ShowMessage::kType).size(), 0);

    TL_PRINTER_CONFIG cfg = currentConfig();
    EXPECT_DOUBLE_EQ(cfg.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
    EXPECT_EQ(cfg.stMotorSpeedConfig.stIcMotorSpeedConfig.nAccDistance, 13u);
    TL_PRINTER_CONFIG stored;
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", &stored), 0); // the store after the save
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);

    const std::string block = flash(0, 4096);
    EXPECT_EQ(block.substr(0, 4), ".ini");
    uint16_t sum = 0;
    for (int i = 0; i < 512; ++i)
        if (i != 382 && i != 383)
            sum = uint16_t(sum + uint8_t(block[size_t(i)]));
    EXPECT_EQ(uint8_t(block[382]) | (uint8_t(block[383]) << 8), sum);
    EXPECT_EQ((uint8_t(block[19]) >> 4), 3); // word 9 bits 12..15
    EXPECT_EQ(block.substr(356, 4), std::string("\xC0\xA8\x00\x09", 4));
    EXPECT_NE(trelvo::test::readFile(file("System/Config.ini")).find("MoveDistance=250"), std::string::npos);
    EXPECT_TRUE(log().contains("Board parameter block written to board 0.0.0.0: done"));

    restart();
    page();
    EXPECT_EQ(w<QLineEdit>("lineEdit_XMotorGeraRate")->text(), "3.5000");
    EXPECT_EQ(w<QLineEdit>("lineEdit_label_XMotorMoveDistance")->text(), "250");
    click("btn_loadBoard");
    EXPECT_EQ(w<QLineEdit>("lineEdit_115")->text(), "3");
    EXPECT_EQ(w<QLineEdit>("lineEdit_112")->text(), "192.168.0.9");
}

// A save that cannot complete says so and stores nothing it should not.
TEST_F(EngineerPage, SavesThatFail)
{
    struct Case
    {
        const char *what;
        std::function<void(EngineerPage &)> arrange;
        const char *message;
        bool recordStored;
    };
    const Case cases[] = {
        {"the record cannot be read", [](EngineerPage &) { tlsimFailNext("tlReadCfgPara", 11); },
         "Failed to read the configuration from the device. Nothing was saved.", false},
        {"the record cannot be stored", [](EngineerPage &) { tlsimFailNext("tlSaveCfgPara", 17); },
         "Failed to save the configuration to the device.", false},
        {"an entry is not a number",
         [](EngineerPage &t) { t.w<QLineEdit>("lineEdit_16")->setText("fast"); },
         "Nothing was saved. These entries hold no valid value:\nX Motor: Fast Speed", false},
        {"a fibre count the word cannot hold beside the anti-collision bit",
         [](EngineerPage &t) {
             t.click("btn_loadBoard");
             t.w<QLineEdit>("lineEdit_115")->setText("8");
         },
         "Nothing was saved. These entries hold no valid value:\nBoard Cfg: Optical fiber cnt", false},
        // The edits go onto the block as the board holds it: one that
        // cannot be read again stores nothing.
        {"the block cannot be read again",
         [](EngineerPage &t) {
             t.click("btn_loadBoard");
             tlsimSetFault("flash_refuse_start", true);
         },
         "Read Board Error! Please Check The Board.\nNothing was saved.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_page.reset();
        tlsimSetFault("flash_refuse_start", false);
        QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
        w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("4.25");
        w<QLineEdit>("lineEdit_10")->setText("9000");
        c.arrange(*this);
        click("btn_save");
        EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, c.recordStored ? 4.25 : 2.0);
        // Settings are stored only when every entry was accepted.
        EXPECT_EQ(m_ui->webSocketServerPort(), c.recordStored || QString(c.what).contains("stored") ? 9000 : 9821);
        m_ui->setWebSocketServerPort(9821);
    }
    tlsimSetFault("flash_refuse_start", false);
}

// The store on the board runs after the page is gone; a failure reaches
// the main window as the error box event, and the wait box closes.
TEST_F(EngineerPage, StoreOnTheBoardThatFails)
{
    PostedEvents events;
    tlsimFailNext("tlBackupCfgPara", 14);
    page();
    click("btn_save");
    m_page.reset();
    ASSERT_TRUE(storeEnded());
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QApplication::processEvents();
        return events.texts(tlevent::ShowMessage::kType).size() == 1;
    }));
    const auto box = std::find_if(events.events.begin(), events.events.end(),
                                  [](const auto &p) { return p.first == tlevent::ShowMessage::kType; });
    const auto message = tlevent::ShowMessage::fromData(box->second);
    EXPECT_EQ(message.title, "information");
    EXPECT_EQ(message.message, "Backup parameters error!");
    EXPECT_FALSE(message.showCancel);
    EXPECT_TRUE(log().contains("Configuration stored on board 0.0.0.0: result 14"));
}

// What the board refuses of a Save is said instead of success: the record
// holds the new values, the heads or the heating register keep the old.
TEST_F(EngineerPage, TheSaveSaysWhatTheBoardDidNotTake)
{
    struct Case
    {
        const char *what;
        bool blockHeld;
        const char *refused; // the call the board refuses once
        const char *message;
    };
    const Case cases[] = {
        {"the wave voltage", false, "tlSetWave",
         "The wave voltage 1.5 V was not applied to the heads (result 15): they keep the voltage they had."},
        {"the heating register", true, "tlWriteUint16", "The heating setting was not applied to the board (result 15)."},
    };
    // Where the configuration is not kept on the board, a Save that went
    // through says so at its end.
    m_center->setLoadConfigSel(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_page.reset();
        ASSERT_NO_FATAL_FAILURE(headsAt(0.5f));
        page();
        if (c.blockHeld)
            click("btn_loadBoard");
        QLineEdit *voltage = w<QLineEdit>("lineEdit_119");
        voltage->selectAll();
        QTest::keyClicks(voltage, "1.5");
        tlsimClearCommands();
        tlsimFailNext(c.refused, 15);
        click("btn_save");
        EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_FLOAT_EQ(currentConfig().stHeadConfig.fWaveVoltage[0], 1.5f);
        double heads = 0;
        ASSERT_EQ(tlsimGetValue(nullptr, "wave_voltage", &heads), 0);
        EXPECT_DOUBLE_EQ(heads, QString(c.refused) == "tlSetWave" ? 0.5 : 1.5);
        EXPECT_TRUE(log().contains(QString(c.refused) == "tlSetWave"
                                       ? "Wave voltage 1.5 not applied on board 0.0.0.0: result 15"
                                       : "Heating register not written on board 0.0.0.0: result 15"));
    }
    // Taken by the board, the same Save says success.
    m_page.reset();
    page();
    w<QLineEdit>("lineEdit_119")->setText("2.5");
    click("btn_save");
    EXPECT_EQ(takeMessages(), QStringList{"Save parameters successfully!"});
}

// The engineering page opened from the main window while the printer is
// away, with the configuration kept on the board: its Save says what it
// could not do and that it stored on this computer only; when the printer
// is back the voltage saved is written to the board instead of being
// replaced by the board's older copy.
TEST_F(EngineerPage, AVoltageSavedWhileThePrinterIsAwayReachesItWhenItIsBack)
{
    const auto unmark = qScopeGuard([this] { BoardCopy::setOutdated(m_center.get(), false); });
    m_center->setLoadConfigSel(2);
    TL_PRINTER_CONFIG cfg = currentConfig();
    cfg.stHeadConfig.fWaveVoltage[0] = 0;
    setConfig(cfg);
    ASSERT_EQ(BoardCopy::storeRecord(m_handle, m_center.get()), 0);
    const auto boardVoltage = [] {
        TL_PRINTER_CONFIG stored;
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
        return stored.stHeadConfig.fWaveVoltage[0];
    };

    TrelvoPrinterClassic::setStartupDelayMs(30);
    const auto startupDelay = qScopeGuard([] { TrelvoPrinterClassic::setStartupDelayMs(500); });
    auto window = std::make_unique<TrelvoPrinterClassic>(currentConfig(), 0, false);
    window->setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });
    window->findChild<QTimer *>("timer_checkDevice")->setInterval(20);
    ASSERT_TRUE(window_start::started(*window));
    // The open worker finds the board: the connection's follow-ups run before
    // the test unplugs it (the state label shows the standby count from them on).
    std::unique_ptr<RunningOpenWorker> worker;
    ASSERT_TRUE(window_start::connected(*window, [&] { worker = std::make_unique<RunningOpenWorker>(m_center.get()); }));
    const auto plugged = [&](bool in) {
        return trelvo::test::waitUntil([&] {
            QApplication::processEvents();
            return window->findChild<QLabel *>("label_connectStateInfo")->text()
                   == (in ? "Connected!" : "Disconnected!");
        });
    };

    ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
    ASSERT_TRUE(plugged(false));
    window->openEngineerSetWidget();
    EngineerSetWidget *engineer = window->engineerSetWidget();
    ASSERT_NE(engineer, nullptr);
    auto *voltage = engineer->findChild<QLineEdit *>("lineEdit_119");
    voltage->selectAll();
    QTest::keyClicks(voltage, "1.5");
    QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
    QStringList shown = takeMessages();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Parameters saved on this computer only: the printer is not connected. They will "
                                  "be written to the printer when it is connected again.",
                                  "The wave voltage 1.5 V was not applied to the heads (result 11): they keep the "
                                  "voltage they had."}));
    EXPECT_FLOAT_EQ(currentConfig().stHeadConfig.fWaveVoltage[0], 1.5f);
    EXPECT_FLOAT_EQ(boardVoltage(), 0);
    EXPECT_TRUE(BoardCopy::isOutdated(m_center.get()));

    tlsimClearCommands();
    ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    ASSERT_TRUE(plugged(true));
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QApplication::processEvents();
        return TLDialog::isOpen();
    }));
    EXPECT_EQ(takeMessages(), QStringList{"Parameters saved while the printer was away were written to the printer."});
    // The board's copy was read to see that it is the one this program took
    // (the record put back), not taken.
    EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 1);
    EXPECT_FLOAT_EQ(currentConfig().stHeadConfig.fWaveVoltage[0], 1.5f);
    EXPECT_FLOAT_EQ(boardVoltage(), 1.5f);
    EXPECT_FALSE(BoardCopy::isOutdated(m_center.get()));
    EXPECT_EQ(voltage->text(), "1.5");

    // Away and back again: the board's copy is taken, and it holds the save.
    ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
    ASSERT_TRUE(plugged(false));
    ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    ASSERT_TRUE(plugged(true));
    EXPECT_EQ(tlsimCountCommands("tlRestoreCfgPara"), 2);
    EXPECT_FLOAT_EQ(currentConfig().stHeadConfig.fWaveVoltage[0], 1.5f);
    worker.reset();
    window.reset();
    EXPECT_TRUE(takeMessages().isEmpty());
}

// With the configuration kept on the board, the page's Save stores the
// record and then, a moment later, the board's copy. From the Save on until
// that store is done the board's copy counts as older, so that a program
// ended meanwhile writes the record at its next connection instead of
// taking the older copy back.
TEST_F(EngineerPage, TheBoardsCopyCountsAsOlderUntilTheStoreAfterTheSaveReachesIt)
{
    const auto unmark = qScopeGuard([this] { BoardCopy::setOutdated(m_center.get(), false); });
    const auto delay = qScopeGuard([] { EngineerSetWidget::setStoreDelayMs(0); });
    m_center->setLoadConfigSel(2);
    ASSERT_EQ(BoardCopy::storeRecord(m_handle, m_center.get()), 0);
    EngineerSetWidget::setStoreDelayMs(1000);
    page();
    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("3.5");
    tlsimClearCommands();
    click("btn_save");
    EXPECT_TRUE(BoardCopy::isOutdated(m_center.get()));
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    ASSERT_TRUE(storeEnded());
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 1);
    EXPECT_FALSE(BoardCopy::isOutdated(m_center.get()));
    TL_PRINTER_CONFIG stored;
    ASSERT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
}

// With the configuration kept on the board, a Save whose block the board
// did not write has stored the record's edits on this computer all the same:
// the board's copy counts as older, so that the next connection writes the
// record instead of taking the older copy back. The next Save writes both.
TEST_F(EngineerPage, ASaveWhoseBlockTheBoardDidNotWriteKeepsTheRecordsEditsForTheBoard)
{
    const auto unmark = qScopeGuard([this] { BoardCopy::setOutdated(m_center.get(), false); });
    m_center->setLoadConfigSel(2);
    ASSERT_EQ(BoardCopy::storeRecord(m_handle, m_center.get()), 0);
    page();
    click("btn_loadBoard");
    ASSERT_TRUE(takeMessages().isEmpty());
    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("3.5");
    w<QLineEdit>("lineEdit_114")->setText("6");
    tlsimClearCommands();
    // The save reads the block, then writes it: the write ends short, writing nothing.
    page().setDeviceSleep([](int ms) {
        tlsimAdvanceTime(ms);
        if (tlsimCountCommands("tlSpiFlash") >= 2)
            tlsimSetFault("flash_short_progress", true);
    });
    click("btn_save");
    EXPECT_EQ(takeMessages(), QStringList{"Failed to write board parameters, please write again."});
    EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
    EXPECT_TRUE(BoardCopy::isOutdated(m_center.get())) << "the next connection would take the older copy back";

    tlsimSetFault("flash_short_progress", false);
    page().setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    takeMessages();
    EXPECT_FALSE(BoardCopy::isOutdated(m_center.get()));
    EXPECT_EQ(uint8_t(flash(0, 4096)[22]) >> 4, 6);
    TL_PRINTER_CONFIG stored;
    ASSERT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
}

// With the board's block loaded, a Save while the printer is away stores
// the record's edits on this computer (written to the printer when it is
// back) and says that the block's edits were not stored; they stay on the
// page, and a Save with the printer back writes them.
TEST_F(EngineerPage, ASaveWhileThePrinterIsAwayKeepsTheRecordsEditsAndSaysTheBlocksWereNotStored)
{
    const auto unmark = qScopeGuard([this] { BoardCopy::setOutdated(m_center.get(), false); });
    m_center->setLoadConfigSel(2);
    page();
    click("btn_loadBoard");
    ASSERT_TRUE(takeMessages().isEmpty());
    w<QLineEdit>("lineEdit_119")->setText("1.5");
    w<QLineEdit>("lineEdit_114")->setText("6");
    ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
    const std::string block = flash(0, 4096);
    click("btn_save");
    QStringList shown = takeMessages();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Parameters saved on this computer only: the printer is not connected. They will "
                                  "be written to the printer when it is connected again.",
                                  "The wave voltage 1.5 V was not applied to the heads (result 11): they keep the "
                                  "voltage they had.\nThe edits of the board parameter block were not stored: the "
                                  "printer is not connected."}));
    EXPECT_FLOAT_EQ(currentConfig().stHeadConfig.fWaveVoltage[0], 1.5f);
    EXPECT_TRUE(BoardCopy::isOutdated(m_center.get()));
    EXPECT_EQ(w<QLineEdit>("lineEdit_114")->text(), "6");

    ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    tlsimAdvanceTime(2000);
    EXPECT_EQ(flash(0, 4096), block);
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    takeMessages();
    EXPECT_EQ(uint8_t(flash(0, 4096)[22]) >> 4, 6) << "the loop feed ink typed while the printer was away";
}

// A value the board refused at a Save stays to be stored: the next Save,
// with nothing edited, sends it again instead of saying success for what
// the board does not hold.
TEST_F(EngineerPage, WhatTheBoardRefusedAtASaveTheNextSaveSendsAgain)
{
    m_center->setLoadConfigSel(3);
    const struct
    {
        const char *what;
        std::function<void(EngineerPage &)> edit;   // and the board's refusal at the save
        const char *refused;                        // what the first Save says
        std::function<bool(EngineerPage &)> boardHolds; // the board holds the value saved
    } rows[] = {
        {"the wave voltage the heads refused",
         [](EngineerPage &t) {
             t.w<QLineEdit>("lineEdit_119")->setText("1.5");
             tlsimFailNext("tlSetWave", 15);
         },
         "The wave voltage 1.5 V was not applied to the heads (result 15): they keep the voltage they had.",
         [](EngineerPage &) {
             double heads = 0;
             EXPECT_EQ(tlsimGetValue(nullptr, "wave_voltage", &heads), 0);
             return heads == 1.5;
         }},
        {"the board parameter block the board did not write",
         [](EngineerPage &t) {
             t.click("btn_loadBoard");
             t.w<QLineEdit>("lineEdit_114")->setText("6");
             tlsimClearCommands();
             // The save reads the block, then writes it: the write ends short, writing nothing.
             t.page().setDeviceSleep([](int ms) {
                 tlsimAdvanceTime(ms);
                 if (tlsimCountCommands("tlSpiFlash") >= 2)
                     tlsimSetFault("flash_short_progress", true);
             });
         },
         "Failed to write board parameters, please write again.",
         [](EngineerPage &t) { return uint8_t(t.flash(0, 4096)[22]) >> 4 == 6; }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        m_page.reset();
        ASSERT_NO_FATAL_FAILURE(headsAt(0.5f));
        page();
        tlsimClearCommands();
        row.edit(*this);
        click("btn_save");
        EXPECT_EQ(takeMessages(), QStringList{row.refused});
        EXPECT_FALSE(row.boardHolds(*this));
        tlsimSetFault("flash_short_progress", false);
        page().setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });

        click("btn_save");
        EXPECT_EQ(takeMessages(), QStringList{"Save parameters successfully!"});
        EXPECT_TRUE(row.boardHolds(*this));
    }
}

// A flash transfer that never ends is given up within the time limit.
TEST_F(EngineerPage, FlashThatNeverEndsIsGivenUp)
{
    DeviceCommand::setFlashTimeLimitMs(100);
    page().setDeviceSleep([](int) {}); // the board's clock stands still
    click("btn_loadBoard");
    EXPECT_EQ(takeMessages(), QStringList{"Read Board Error! Please Check The Board."});
    EXPECT_FALSE(w<QGroupBox>("groupBox_10")->isEnabled());
    click("btn_SaveWave");
    EXPECT_EQ(takeMessages(), QStringList{"Failed to write board parameters, please write again."});
}

TEST_F(EngineerPage, BackupRestoreAndExport)
{
    page();
    click("btn_backupBoard"); // nothing held yet: nothing happens
    EXPECT_TRUE(takeMessages().isEmpty());
    click("btn_loadBoard");
    w<QLineEdit>("lineEdit_114")->setText("6");
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    takeMessages();
    click("btn_backupBoard");
    EXPECT_EQ(takeMessages(), QStringList{"Backup parameters successfully!"});
    EXPECT_EQ(flash(0x4000, 4096), flash(0, 4096));

    // A changed live block comes back from the backup.
    unsigned char zeros[4096] = {};
    CBoardParam other;
    other.setSleep([](int ms) { tlsimAdvanceTime(ms); });
    other.SetData(new uint8_t[4096](), 4096);
    ASSERT_TRUE(other.WriteBoardParam(m_handle));
    (void)zeros;
    click("btn_restoreBoard");
    EXPECT_EQ(takeMessages(),
              QStringList{"Write the board parameters successfully and take effect after restarting the device."});
    EXPECT_EQ(w<QLineEdit>("lineEdit_114")->text(), "6");
    EXPECT_EQ(flash(0, 4096), flash(0x4000, 4096));

    const QString exported = QString::fromStdString(file("out/block.bin"));
    QDir().mkpath(QString::fromStdString(file("out")));
    page().setFileDialogs({[&](QWidget *, const QString &caption, const QString &, const QString &filter) {
                               EXPECT_EQ(caption, "Save to");
                               EXPECT_EQ(filter, "Bin Files (*.bin)");
                               return exported;
                           },
                           {}});
    click("btn_export");
    EXPECT_EQ(takeMessages(), QStringList{"Export succeeded: " + exported + "."});
    EXPECT_EQ(trelvo::test::readFile(exported.toStdString()), flash(0, 4096));
    EXPECT_TRUE(w<QGroupBox>("groupBox_24")->isEnabled()); // the page still holds its block
    EXPECT_NE(trelvo::test::readFile(file("System/Config.ini")).find("block.bin"), std::string::npos);

    page().setFileDialogs({[&](QWidget *, const QString &, const QString &, const QString &) {
                               return QString::fromStdString(file("no/such/folder/x.bin"));
                           },
                           {}});
    click("btn_export");
    EXPECT_EQ(takeMessages().value(0).left(14), "Export failed:");
}

// "Save bord" stores the chosen parameter file on the board, named after
// the file.
TEST_F(EngineerPage, ParameterFileStoredOnTheBoard)
{
    QFile::copy(QString::fromStdString(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml"),
                QString::fromStdString(file("SoftConfig/Shop.xml")));
    page();
    QComboBox *files = w<QComboBox>("comboBox_7");
    ASSERT_EQ(files->findText("Shop.xml"), 0);
    files->setCurrentIndex(0);
    acceptNextBox();
    click("btn_saveToBoard");
    EXPECT_TRUE(takeMessages().isEmpty());
    TL_PRINTER_CONFIG stored;
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", &stored), 0);
    EXPECT_EQ(RecordText::read(stored.stUiConfig.szName), "Shop.xml");
    EXPECT_NE(trelvo::test::readFile(file("SoftConfig/Shop.xml")).find("value=\"Shop.xml\""), std::string::npos);
    EXPECT_TRUE(log().contains("Parameter file Shop.xml stored on board 0.0.0.0"));

    tlsimFailNext("tlBackupCfgPara", 14);
    acceptNextBox();
    click("btn_saveToBoard");
    EXPECT_EQ(takeMessages(), QStringList{"Failed to save the configuration to the board."});
}

// The head page fills the dot modes of the chosen set; Save stores the
// choices in the record and "DeviceConfig.ini"; the waveform goes to flash.
TEST_F(EngineerPage, WaveformSetAndFlash)
{
    TL_PRINTER_CONFIG factory = currentConfig();
    std::strcpy(factory.stCommonConfig.sWaveCfgPathName, "wave");
    setConfig(factory);
    m_center->setWaveDir(QString());
    page();
    QComboBox *set = w<QComboBox>("comboBox_51");
    EXPECT_EQ(w<QComboBox>("comboBox_57")->count(), 0);
    EXPECT_FALSE(w<QComboBox>("comboBox_57")->isEnabled());
    set->setCurrentIndex(set->findText("XP600"));
    ASSERT_EQ(w<QComboBox>("comboBox_57")->count(), 3);
    EXPECT_TRUE(w<QComboBox>("comboBox_71")->isEnabled());
    w<QComboBox>("comboBox_57")->setCurrentIndex(2);
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    EXPECT_TRUE(takeMessages().isEmpty());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 4);
    TL_PRINTER_CONFIG cfg = currentConfig();
    EXPECT_EQ(cfg.stHeadConfig.nWaveSel[0], 2);
    EXPECT_EQ(RecordText::read(cfg.stCommonConfig.sWaveCfgPathName), "wave\\xp600");
    EXPECT_EQ(m_center->waveSel0(), 2);
    EXPECT_EQ(m_center->waveDir(), "XP600");

    click("btn_SaveWave");
    EXPECT_EQ(takeMessages(),
              QStringList{"Write the board parameters successfully and take effect after restarting the device."});
    EXPECT_EQ(flash(0x6000, 4), "WAVE");
    EXPECT_TRUE(log().contains("Waveform written to board 0.0.0.0 at 0x6000: result 0"));

    // A set without its file: nothing of the waveform is stored.
    QFile::remove(QString::fromStdString(file("wave/XP600/PW.bat")));
    set->setCurrentIndex(0);
    set->setCurrentIndex(set->findText("XP600"));
    EXPECT_EQ(w<QComboBox>("comboBox_57")->count(), 0);
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    EXPECT_TRUE(takeMessages().contains("Wave file is not exist"));
}

// "Save Wave to Flash" that did not reach the flash says so, and the flash
// keeps what it held; with the fault gone the same button stores the wave.
TEST_F(EngineerPage, WaveThatDidNotReachTheFlash)
{
    const std::string boardFolder = file("BoardSim/board_0.0.0.0");
    struct Case
    {
        const char *what;
        std::function<void()> inject;
        std::function<void()> lift;
    };
    const Case cases[] = {
        {"a short transfer", [] { tlsimSetFault("flash_short_progress", true); },
         [] { tlsimSetFault("flash_short_progress", false); }},
        {"a board that cannot store", [&] { ::chmod(boardFolder.c_str(), 0555); },
         [&] { ::chmod(boardFolder.c_str(), 0755); }},
    };
    page();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The board as it was before: no waveform stored yet.
        std::string blank(16384, '\0');
        ASSERT_EQ(tlsimReadFlash("0.0.0.0", 0, 0x6000, reinterpret_cast<unsigned char *>(&blank[0]), 16384), 0);
        ASSERT_NE(blank.substr(0, 4), "WAVE");
        const std::string head = flash(0, 1024);
        {
            const trelvo::test::PermissionBits asOwner; // the folder is read-only for root too
            c.inject();
            click("btn_SaveWave");
            c.lift();
        }
        EXPECT_EQ(takeMessages(), QStringList{"Failed to write board parameters, please write again."});
        EXPECT_EQ(flash(0x6000, 16384), blank);
        EXPECT_EQ(flash(0, 1024), head);
        EXPECT_FALSE(log().contains("at 0x6000: result 0"));

        click("btn_SaveWave");
        EXPECT_EQ(takeMessages(),
                  QStringList{"Write the board parameters successfully and take effect after restarting the device."});
        EXPECT_EQ(flash(0x6000, 4), "WAVE");
        EXPECT_EQ(flash(960, 4), "WVPR");
        // Back to a board without the waveform for the next case.
        const std::string zeros(16384, '\0');
        ASSERT_EQ(tlSpiFlash(m_handle, 0, TL_FLASH_WRITE,
                             reinterpret_cast<unsigned char *>(const_cast<char *>(zeros.data())), 0x6000, 16384),
                  0);
        tlsimAdvanceTime(1000);
        tlsimClearCommands();
        m_logMark = LogCapture::instance().mark();
    }
}

// Options and the autostart entry persist; a saved language re-texts the
// page, a saved skin restyles it and tells the main window.
TEST_F(EngineerPage, OptionsLanguageAndSkin)
{
    PostedEvents events;
    page();
    w<QComboBox>("comboBox_73")->setCurrentIndex(1);
    w<QComboBox>("comboBox_5")->setCurrentIndex(0);   // the Chinese texts
    w<QComboBox>("comboBox_6")->setCurrentIndex(2);   // light blue
    const QString before = page().styleSheet();
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    takeMessages();
    EXPECT_TRUE(m_ui->autoRun());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file("config/autostart/TrelvoPrinter.desktop"))));
    EXPECT_EQ(m_center->language(), "cn");
    EXPECT_EQ(w<QPushButton>("btn_save")->text(), QString::fromUtf8("\xe4\xbf\x9d\xe5\xad\x98"));
    EXPECT_EQ(m_ui->uiShowMode(), 2);
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QApplication::processEvents();
        return events.texts(tlevent::UiModeChanged::kType).size() == 1;
    }));
    EXPECT_NE(page().styleSheet(), before);

    restart();
    page();
    EXPECT_EQ(w<QComboBox>("comboBox_73")->currentIndex(), 1);
    EXPECT_EQ(w<QComboBox>("comboBox_6")->currentIndex(), 2);
}

// Two parameter files of this machine, as its engineer saved them.
void writeMachineFiles(const std::function<std::string(const std::string &)> &file)
{
    for (const char *name : {"A.xml", "B.xml"}) {
        TL_PRINTER_CONFIG cfg{};
        ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
        std::strcpy(cfg.stUiConfig.szName, name);
        ASSERT_TRUE(CPrintParam().saveConfigFile(file(std::string("SoftConfig/") + name).c_str(), cfg));
    }
}

// A new parameter file takes effect after a restart: the page says so and
// that its other edits were not stored. The list shows the configuration as
// named, matched as the file system matches names: "a.XML" is not "A.xml".
TEST_F(EngineerPage, AnotherParameterFile)
{
    writeMachineFiles([this](const std::string &name) { return file(name); });
    m_center->setPath("a.XML");
    page();
    QComboBox *files = w<QComboBox>("comboBox_7");
    EXPECT_EQ(files->currentText(), "a.XML");
    files->setCurrentIndex(files->findText("B.xml"));
    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("9");
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        shown = takeMessages();
    });
    click("btn_save");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("take effect after restarting the device."));
    EXPECT_TRUE(shown[0].contains("The other changes of this page were not stored on the device."));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 2);
    EXPECT_EQ(m_center->path(), "B.xml");
    EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 2.0);

    // The restart was announced: a later Save of the same page stores again
    // (a restart question here would be answered and seen).
    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("9.5");
    shown.clear();
    QTimer::singleShot(0, [&] {
        if (TLDialog::openMode() != TLDialog::ModeWait)
            shown = takeMessages();
    });
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    shown << takeMessages();
    EXPECT_EQ(shown, QStringList());
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.at(1).at(0).toInt(), 0);
    EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 9.5);
    EXPECT_EQ(m_center->path(), "B.xml");
}

// A switch of the parameter file that the settings file cannot take is
// reported, naming the file, and announces no restart; the next start would
// load the file as named before. Writable again, the same Save switches.
TEST_F(EngineerPage, AParameterFileSwitchTheSettingsFileCannotTake)
{
    writeMachineFiles([this](const std::string &name) { return file(name); });
    m_center->setPath("A.xml");
    const std::string ini = file("System/DeviceConfig.ini");
    page();
    QComboBox *files = w<QComboBox>("comboBox_7");
    files->setCurrentIndex(files->findText("B.xml"));
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    QStringList shown;
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(ini.c_str(), 0444);
        QTimer::singleShot(0, [&] { shown = takeMessages(); });
        click("btn_save");
        ::chmod(ini.c_str(), 0644);
    }
    shown << takeMessages();
    EXPECT_EQ(shown, QStringList{"The parameter file was not switched: " + appDir()
                                 + "/System/DeviceConfig.ini cannot be written.\nNothing was saved."});
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(m_center->path(), "A.xml");
    EXPECT_EQ(m_center->configFilePath(), appDir() + "/SoftConfig/A.xml");
    EXPECT_TRUE(QString::fromStdString(trelvo::test::readFile(ini)).contains("path=A.xml"));

    shown.clear();
    QTimer::singleShot(0, [&] { shown = takeMessages(); });
    click("btn_save");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("take effect after restarting the device."));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(QString::fromStdString(trelvo::test::readFile(ini)).contains("path=B.xml"));
    restart();
    EXPECT_EQ(m_center->path(), "B.xml");
}

// Settings of the page's Save the settings file cannot take (read-only) are
// named instead of a success, and the file keeps what it held; writable
// again, the same Save stores them.
TEST_F(EngineerPage, SettingsOfTheSaveTheSettingsFileCannotTake)
{
    const TL_PRINTER_CONFIG factory = currentConfig();
    TL_PRINTER_CONFIG noWaveSet = factory;
    std::strcpy(noWaveSet.stCommonConfig.sWaveCfgPathName, "wave");
    m_center->setLoadConfigSel(3);
    const std::string ini = file("System/DeviceConfig.ini");
    const QString settings = appDir() + "/System/DeviceConfig.ini";
    const struct
    {
        const char *what;
        const TL_PRINTER_CONFIG &record;
        std::function<void()> edit;
        QString message;
    } rows[] = {
        {"the load config mode", factory, [this] { w<QComboBox>("comboBox_76")->setCurrentIndex(1); },
         "The load config mode was not stored: " + settings + " cannot be written."},
        {"the waveform selection", noWaveSet,
         [this] {
             QComboBox *set = w<QComboBox>("comboBox_51");
             set->setCurrentIndex(set->findText("XP600"));
             w<QComboBox>("comboBox_57")->setCurrentIndex(2);
         },
         "The waveform selection was not stored: " + settings + " cannot be written."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        m_page.reset();
        setConfig(row.record);
        if (&row.record == &noWaveSet)
            m_center->setWaveDir(QString());
        page();
        row.edit();
        const QString waveDir = m_center->waveDir();
        const std::string held = trelvo::test::readFile(ini);
        {
            const trelvo::test::PermissionBits asOwner; // read-only for root too
            ::chmod(ini.c_str(), 0444);
            click("btn_save");
            ::chmod(ini.c_str(), 0644);
        }
        EXPECT_EQ(takeMessages(), QStringList{row.message});
        EXPECT_EQ(m_center->loadConfigSel(), 3);
        EXPECT_EQ(m_center->waveDir(), waveDir);
        EXPECT_EQ(trelvo::test::readFile(ini), held);
    }
    // Writable again: the page still holds the waveform folder and stores it.
    w<QComboBox>("comboBox_76")->setCurrentIndex(1);
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    EXPECT_FALSE(takeMessages().join('\n').contains("cannot be written"));
    EXPECT_EQ(m_center->waveDir(), "XP600");
    EXPECT_EQ(m_center->loadConfigSel(), 2);
    restart();
    EXPECT_EQ(m_center->waveDir(), "XP600");
}

// A set temperature the page cannot convert for the head type (no
// calibration table) is not stored, and the engineer is told which heads.
TEST_F(EngineerPage, SetTemperaturesWithoutACalibrationTable)
{
    TL_PRINTER_CONFIG cfg = currentConfig();
    cfg.stHeadConfig.nHeadType = 258; // a model without a table in "Temperature"
    cfg.stHeadConfig.nHeadCount = 3;
    cfg.stHeadConfig.nHeadTemperature[0] = 1111;
    cfg.stHeadConfig.nHeadTemperature[2] = 2222;
    setConfig(cfg);
    page();
    auto *table = w<QTableView>("tableView_headTemperture");
    ASSERT_GE(table->model()->rowCount(), 3);
    for (int row : {0, 2})
        table->model()->setData(table->model()->index(row, 2), QStringLiteral("45"));
    w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("3.25");
    click("btn_save");
    ASSERT_TRUE(storeEnded());
    EXPECT_EQ(takeMessages(), QStringList{"The set temperature of Head 1, Head 3 was not stored: there is no "
                                          "temperature calibration table for this head type."});
    const TL_PRINTER_CONFIG stored = currentConfig();
    EXPECT_EQ(stored.stHeadConfig.nHeadTemperature[0], 1111);
    EXPECT_EQ(stored.stHeadConfig.nHeadTemperature[2], 2222);
    EXPECT_DOUBLE_EQ(stored.stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.25) << "the rest is stored";
}

// A refused entry is named and shown: its page and tab come up with the
// cursor in it.
TEST_F(EngineerPage, ARefusedEntryIsShownWhereItIsTyped)
{
    const struct
    {
        const char *field;
        const char *text;
        const char *button; // of the side bar, checked afterwards
        const char *tab;    // of the motor tabs, current afterwards
        const char *named;
    } rows[] = {
        {"lineEdit_10", "70000", "btn_softCfg", nullptr, "Soft Cfg: Server port"},
        {"lineEdit_53", "5", "btn_softCfg", nullptr, "Soft Cfg: Heartbeat"},
        {"lineEdit_2", "large", "btn_softCfg", nullptr, "Soft Cfg: Preview Size"},
        {"lineEdit_60", "fast", "btn_MotorCfg", "tab_ZMotor", "Z Motor: Move Speed"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.field);
        m_page.reset();
        page().show();
        click(row.field == std::string("lineEdit_60") ? "btn_boardInfo" : "btn_MotorCfg");
        w<QLineEdit>(row.field)->setText(QLatin1String(row.text));
        click("btn_save");
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("Nothing was saved. These entries hold no valid value:\n") + row.named});
        EXPECT_TRUE(w<QAbstractButton>(row.button)->isChecked());
        QWidget *field = w<QLineEdit>(row.field);
        EXPECT_TRUE(w<QStackedWidget>("stackedWidget")->currentWidget()->isAncestorOf(field));
        if (row.tab) {
            EXPECT_EQ(w<QTabWidget>("tabWidget")->currentWidget(), w<QWidget>(row.tab));
        }
        EXPECT_EQ(page().focusWidget(), field);
    }
    EXPECT_EQ(m_ui->webSocketServerPort(), 9821);
}

// "Export bin" writes the block the page holds, as its controls show it:
// a block taken from a file and edited goes out without being stored on
// the board first, and without reading the board.
TEST_F(EngineerPage, ExportBinWritesThePagesBlockAsEdited)
{
    std::string imported(4096, '\0');
    for (size_t i = 400; i < imported.size(); ++i)
        imported[i] = char(i * 7);
    imported[22] = 0x35; // word 11: loop feed ink 3, feed ink mode 1
    const std::string in = file("in.bin");
    ASSERT_TRUE(trelvo::test::writeFile(in, imported));
    const std::string out = file("out.bin");
    page().setFileDialogs({[&](QWidget *, const QString &, const QString &, const QString &) {
                               return QString::fromStdString(out);
                           },
                           [&](QWidget *, const QString &, const QString &, const QString &) {
                               return QString::fromStdString(in);
                           }});
    const std::string onBoard = flash(0, 4096);
    click("btn_inport");
    ASSERT_EQ(w<QLineEdit>("lineEdit_114")->text(), "3");
    w<QLineEdit>("lineEdit_114")->setText("6");
    tlsimClearCommands();
    click("btn_export");
    EXPECT_EQ(takeMessages(), QStringList{"Export succeeded: " + QString::fromStdString(out) + "."});
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0) << "the board is not read";
    const std::string written = trelvo::test::readFile(out);
    ASSERT_EQ(written.size(), 4096u);
    EXPECT_EQ(uint8_t(written[22]), 0x65) << "the edited loop feed ink";
    EXPECT_EQ(written.substr(400), imported.substr(400));
    uint16_t sum = 0;
    for (int i = 0; i < 512; ++i)
        if (i != 382 && i != 383)
            sum = uint16_t(sum + uint8_t(written[size_t(i)]));
    EXPECT_EQ(uint8_t(written[382]) | (uint8_t(written[383]) << 8), sum);
    EXPECT_EQ(flash(0, 4096), onBoard) << "nothing stored on the board";

    // An entry the block cannot hold exports nothing and says which.
    w<QLineEdit>("lineEdit_114")->setText("16");
    click("btn_export");
    EXPECT_EQ(takeMessages(),
              QStringList{"Nothing was exported. These entries hold no valid value:\nBoard Cfg: Loop feed ink"});
    EXPECT_EQ(trelvo::test::readFile(out), written);
}

// "lmport bin" takes a board parameter file into the page's block; the
// page's Save stores it on the board with the page's other edits, whether
// or not "Load board" read the board's block first. A block the board
// cannot give at the save still stops the save, saying so.
TEST_F(EngineerPage, AnImportedBlockIsStoredByTheSave)
{
    const struct
    {
        const char *what;
        bool loadFirst;
        bool boardFails; // the board's block cannot be read at the save
    } rows[] = {
        {"imported on a page that loaded no block", false, false},
        {"imported after \"Load board\"", true, false},
        {"the board's block cannot be read at the save", false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        m_page.reset();
        tlsimSetFault("flash_refuse_start", false);
        const std::string onBoard = flash(0, 4096);
        std::string imported = onBoard;
        for (size_t i = 496; i < imported.size(); ++i)
            imported[i] = char(i * 7 + (row.loadFirst ? 1 : 0));
        imported[22] = 0x35; // word 11: loop feed ink 3, feed ink mode 1
        const std::string in = file("in.bin");
        ASSERT_TRUE(trelvo::test::writeFile(in, imported));
        page().setFileDialogs({{}, [&](QWidget *, const QString &, const QString &, const QString &) {
                                   return QString::fromStdString(in);
                               }});
        if (row.loadFirst)
            click("btn_loadBoard");
        w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("4.25");
        click("btn_inport");
        ASSERT_EQ(w<QLineEdit>("lineEdit_114")->text(), "3");
        if (row.boardFails)
            tlsimSetFault("flash_refuse_start", true);
        click("btn_save");
        if (row.boardFails) {
            EXPECT_EQ(takeMessages(), QStringList{"Read Board Error! Please Check The Board.\nNothing was saved."});
            EXPECT_EQ(flash(0, 4096), onBoard);
            EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 2.0);
            continue;
        }
        ASSERT_TRUE(storeEnded());
        EXPECT_TRUE(takeMessages().isEmpty());
        const std::string stored = flash(0, 4096);
        EXPECT_EQ(uint8_t(stored[22]) >> 4, 3) << "the file's loop feed ink";
        // The words the page derives from the record end at byte 495; the rest are the file's.
        EXPECT_TRUE(stored.substr(496) == imported.substr(496));
        EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 4.25);
        TL_PRINTER_CONFIG cfg = currentConfig();
        cfg.stMotorSpeedConfig.stXMotorSpeedConfig.fGear = 2.0;
        setConfig(cfg);
    }
    tlsimSetFault("flash_refuse_start", false);
}

// With two boards the page works on the one chosen in "Sel Board:"; a block
// read from the other is let go.
TEST_F(EngineerPage, TheChosenBoard)
{
    tlCloseAll();
    TL_PRINTER_CONFIG cfg = currentConfig();
    cfg.stBoardBaseCfg.nBoardCnt = 2;
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[1], "192.168.0.2");
    setConfig(cfg);
    openBoard();
    EngineerSetWidget &p = page();
    QComboBox *boards = w<QComboBox>("comboBox_DeviceIP");
    ASSERT_EQ(boards->count(), 2);
    EXPECT_EQ(boards->itemText(1), "192.168.0.2");
    const TLHANDLE first = p.deviceHandle();
    click("btn_loadBoard");
    ASSERT_TRUE(w<QGroupBox>("groupBox_24")->isEnabled());
    boards->setCurrentIndex(1);
    EXPECT_NE(p.deviceHandle(), first);
    EXPECT_FALSE(w<QGroupBox>("groupBox_24")->isEnabled());
    EXPECT_EQ(w<QLineEdit>("lineEdit")->text(), "192.168.0.2");
    click("btn_SaveWave");
    takeMessages();
    std::string wave(4, '\0');
    ASSERT_EQ(tlsimReadFlash("192.168.0.2", 0, 0x6000, reinterpret_cast<unsigned char *>(&wave[0]), 4), 0);
    EXPECT_EQ(wave, "WAVE");
    EXPECT_NE(flash(0x6000, 4), "WAVE");
}

TEST_F(EngineerPage, DraggedByItsTitleBarAndClosed)
{
    EngineerSetWidget &p = page();
    p.show();
    p.move(100, 100);
    QWidget *title = w<QWidget>("widget_title");
    const QPoint onTitle = title->mapTo(&p, QPoint(20, 5));
    QTest::mousePress(&p, Qt::LeftButton, {}, onTitle);
    QMouseEvent move(QEvent::MouseMove, onTitle + QPoint(30, 40), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&p, &move);
    QTest::mouseRelease(&p, Qt::LeftButton, {}, onTitle + QPoint(30, 40));
    EXPECT_EQ(p.pos(), QPoint(130, 140));

    const QPoint below = title->mapTo(&p, QPoint(20, title->height() + 50));
    QTest::mousePress(&p, Qt::LeftButton, {}, below);
    QMouseEvent away(QEvent::MouseMove, below + QPoint(30, 40), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&p, &away);
    QTest::mouseRelease(&p, Qt::LeftButton, {}, below);
    EXPECT_EQ(p.pos(), QPoint(130, 140));

    QSignalSpy closed(&p, &EngineerSetWidget::sigClose);
    click("btn_close");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(p.isVisible());
}

// The main window keeps one page at a time; a closed page goes, and the
// next opening builds a new one from the stored settings.
TEST_F(EngineerPage, OneAtATimeFromTheMainWindow)
{
    TrelvoPrinterClassic::setStartupDelayMs(30);
    auto window = std::make_unique<TrelvoPrinterClassic>(currentConfig(), m_handle, false);
    ASSERT_TRUE(window_start::started(*window));
    window->openEngineerSetWidget();
    const auto pages = [] {
        QList<EngineerSetWidget *> found;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<EngineerSetWidget *>(top))
                found << p;
        return found;
    };
    ASSERT_EQ(pages().size(), 1);
    QPointer<EngineerSetWidget> first = pages().front();
    EXPECT_TRUE(first->isVisible());
    window->openEngineerSetWidget();
    EXPECT_EQ(pages().size(), 1);

    first->findChild<QPushButton *>("btn_close")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    window->openEngineerSetWidget();
    ASSERT_EQ(pages().size(), 1);
    QPointer<EngineerSetWidget> second = pages().front();
    window.reset();
    EXPECT_TRUE(second.isNull());
    takeMessages();
    TrelvoPrinterClassic::setStartupDelayMs(500);
}

} // namespace

// Values another road stores while the page is open survive its Save (and
// its Backup): the Save stores only what the operator edited on the page,
// onto the record and the block as the device holds them then.
TEST_F(EngineerPage, TheSaveKeepsWhatOtherRoadsStoredWhileThePageWasOpen)
{
    struct Case
    {
        const char *what;
        std::function<void(EngineerPage &)> otherRoad;
        std::function<void(EngineerPage &)> check;
    };
    const Case cases[] = {
        {"the waveform's parameters written to the block on the board's flash by \"Save Wave to Flash\"",
         [](EngineerPage &t) {
             t.click("btn_SaveWave");
             t.takeMessages();
             ASSERT_EQ(t.flash(960, 4), "WVPR");
             // "Backup" copies the block as the board holds it now.
             t.click("btn_backupBoard");
             EXPECT_EQ(t.takeMessages(), QStringList{"Backup parameters successfully!"});
             EXPECT_EQ(t.flash(0x4000, 4096), t.flash(0, 4096));
         },
         [](EngineerPage &t) {
             EXPECT_EQ(t.flash(960, 4), "WVPR");
             const std::string params = t.flash(960, 12);
             EXPECT_NE(params.substr(4), std::string(8, '\0'));
         }},
        {"bits of the test print's type and ink channels no box shows, set on the board",
         [](EngineerPage &) {
             TL_PRINTER_CONFIG cfg = currentConfig();
             cfg.stTestCfgPrnPara.nPrnType |= 0x1000;
             cfg.stTestCfgPrnPara.nInkChlEn |= 0x4000;
             setConfig(cfg);
         },
         [](EngineerPage &) {
             EXPECT_EQ(currentConfig().stTestCfgPrnPara.nPrnType & 0x1000, 0x1000);
             EXPECT_EQ(currentConfig().stTestCfgPrnPara.nInkChlEn & 0x4000, 0x4000);
         }},
        {"the Y gear and the array print stored through another window's road",
         [](EngineerPage &t) {
             ASSERT_EQ(ConfigRecordEdit::apply(
                           t.m_handle, nullptr,
                           [](TL_PRINTER_CONFIG &r) {
                               r.stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 111.1111;
                               r.stCommonConfig.nArrayPrintMode = 1;
                               return true;
                           },
                           "another road"),
                       ConfigRecordEdit::Stored);
             // The page shows them; the operator's edit stays.
             EXPECT_EQ(t.w<QLineEdit>("lineEdit_31")->text(), "111.1111");
             EXPECT_TRUE(t.w<QCheckBox>("checkBox_6")->isChecked());
             EXPECT_EQ(t.w<QLineEdit>("lineEdit_XMotorGeraRate")->text(), "3.5000");
         },
         [](EngineerPage &) {
             EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 111.1111);
             EXPECT_EQ(currentConfig().stCommonConfig.nArrayPrintMode, 1u);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_page.reset();
        TL_PRINTER_CONFIG cfg = currentConfig();
        cfg.stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 100;
        cfg.stCommonConfig.nArrayPrintMode = 0;
        setConfig(cfg);
        page();
        click("btn_loadBoard");
        w<QLineEdit>("lineEdit_XMotorGeraRate")->setText("3.5");
        c.otherRoad(*this);
        click("btn_save");
        ASSERT_TRUE(storeEnded());
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_DOUBLE_EQ(currentConfig().stMotorSpeedConfig.stXMotorSpeedConfig.fGear, 3.5);
        c.check(*this);
        EXPECT_EQ(flash(0, 4), ".ini");
    }
}
