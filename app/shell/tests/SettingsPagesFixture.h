#pragma once
// The main window's settings side against the simulated board, as the
// settings pages' tests and the configuration roads' tests drive it: the
// program started and restarted with its open worker, the parameter files
// of a machine ("mine.xml", "Shop.xml", the shipped one), the roads that
// switch them as the operator and the engineer take them, and the records
// read back from the board.
#include "BoardCopy.h"
#include "CPrintParam.h"
#include "ConfigPack.h"
#include "DeviceSettingsTable.h"
#include "EngineerBoardStore.h"
#include "EngineerSetWidget.h"
#include "InstalledLanguage.h"
#include "RecordText.h"
#include "RunningOpenWorker.h"
#include "SettingsWindowFixture.h"
#include "Translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

class SettingsPagesTest : public SettingsWindowFixture
{
protected:
    void TearDown() override
    {
        stopProgram();
        SettingsWindowFixture::TearDown();
    }
    // Every number field of the print settings save holds a number.
    void fillNumbers()
    {
        for (const char *name : {"lineEdit", "lineEdit_2", "lineEdit_3", "lineEdit_7", "lineEdit_6", "lineEdit_41",
                                 "lineEdit_42", "lineEdit_47", "lineEdit_54", "lineEdit_43", "lineEdit_44",
                                 "lineEdit_cuttingKnifeStartPos", "lineEdit_cuttingKnifeMidpos",
                                 "lineEdit_cuttingKnifeEndpos", "lineEdit_locationXOffset",
                                 "lineEdit_locationYOffset", "lineEdit_8", "lineEdit_9", "lineEdit_15", "lineEdit_16",
                                 "lineEdit_57", "lineEdit_58", "lineEdit_59", "lineEdit_61"})
            child<QLineEdit>(name)->setText("10");
    }
    void type(const char *name, const QString &text, bool finish = true)
    {
        auto *edit = child<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (finish)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    static int saves() { return tlsimCountCommands("tlSaveCfgPara"); }
    // A machine whose step error v corrects the gears by v / 1280 + 1, with
    // material gears 500, 600 and 700.
    static TL_PRINTER_CONFIG gearMachine()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stHeadConfig.nNozzolePerLine = 1280;
        cfg.stHeadConfig.nHeadsVerGroup = 2;
        cfg.stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 500;
        TL_CORRECT_PRINT_CONFIG &c = cfg.stCommonConfig.stCorrectPrintConfig;
        c.nMaterialSel = 0;
        c.fMaterialGear[0] = 500;
        c.fMaterialGear[1] = 600;
        c.fMaterialGear[2] = 700;
        return cfg;
    }
    void buildGearMachine()
    {
        saveConfig(gearMachine());
        build(openReady());
    }
    // The engineer page of a window on an Ethernet board, which offers the
    // network panel.
    void openNetworkPanel()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], "192.168.0.2");
        saveConfig(cfg);
        build(openReady());
        window->show();
        QTest::mouseClick(child<QToolButton>("btn_engineer"), Qt::LeftButton);
        ASSERT_EQ(child<QStackedWidget>("stackedWidget_content")->currentWidget(), child("page_engineer"));
        EXPECT_TRUE(child("widget_49")->isVisible());
    }
    // The panel's fields: address, mask, gateway and DHCP.
    std::tuple<QString, QString, QString, bool> networkFields() const
    {
        return {child<QLineEdit>("lineEdit_50")->text(), child<QLineEdit>("lineEdit_51")->text(),
                child<QLineEdit>("lineEdit_52")->text(), child<QCheckBox>("checkBox_11")->isChecked()};
    }
    // "Set", and the change off the window's thread ended.
    void setNetwork()
    {
        QTest::mouseClick(child<QPushButton>("pushButton_22"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return child<QPushButton>("pushButton_22")->isEnabled(); }));
    }

    // The program as it starts: its window, then the open worker; and as it ends.
    void startProgram()
    {
        build(0);
        followUps = std::make_unique<QSignalSpy>(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
        connectionsBefore = connectionsLogged();
        window->setDeviceSleep(boardSleep());
        window->findChild<QTimer *>("timer_checkDevice")->setInterval(20);
        worker = std::make_unique<RunningOpenWorker>(centerConfig());
    }
    void stopProgram()
    {
        closeBoxes();
        window.reset();
        worker.reset();
    }
    QString connectedText() const { return child<QLabel>("label_connectStateInfo")->text(); }
    // The window shows the board connected, once the connection's follow-ups
    // have run, or not connected.
    bool connected(bool in) const
    {
        // As the operator reads it in the language installed.
        const QString state = Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"),
                                                                in ? "Connected!" : "Disconnected!");
        return waitUntil([&] { return connectedText() == state; }) && (!in || followedUp());
    }
    void plug(bool in)
    {
        ASSERT_EQ(tlsimSetPlugged(nullptr, in), 0);
        ASSERT_TRUE(connected(in));
    }
    // The connection's follow-ups (the record taken over, the pages filled
    // again) run a second after the board was found ready: waits until those
    // of every connection the program made have run.
    void settle() const { ASSERT_TRUE(followedUp()); }
    bool followedUp() const
    {
        if (!followUps)
            return true; // no program started: nothing connects
        const int connections = connectionsLogged() - connectionsBefore;
        return waitUntil([&] { return followUps->count() >= connections; });
    }
    // The window logs the board's id at each connection, once it finds the board ready.
    int connectionsLogged() const { return log().count("board id:"); }
    // A board this program has not stored on or taken from yet: set up
    // behind its back, as for a program that starts on it for the first time.
    static void newBoard()
    {
        centerConfig()->remove(deviceSettingTable().at(int(DeviceSetting::BoardCopyIdentity)).fullKey());
    }
    // The board's stored copy: what a connection in the "Board" load mode takes.
    static TL_PRINTER_CONFIG boardCopy()
    {
        TL_PRINTER_CONFIG stored;
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
        return stored;
    }

    // The engineering page opened from the window; this program folder holds
    // no move distances (the page shows none): they are filled in.
    EngineerSetWidget *openEngineering()
    {
        window->openEngineerSetWidget();
        EngineerSetWidget *engineer = window->engineerSetWidget();
        EXPECT_NE(engineer, nullptr);
        if (engineer)
            for (const char *distance : {"lineEdit_label_XMotorMoveDistance", "lineEdit_24", "lineEdit_32"})
                engineer->findChild<QLineEdit *>(distance)->setText("100");
        return engineer;
    }

    // The program ended and started again on the same board.
    void restartProgram()
    {
        stopProgram();
        tlCloseAll();
        tlsimReset();
        tlsimSetProgramDir(appDir().toLocal8Bit().constData());
        tlsimSetTimeScale(0);
        startProgram();
    }

    // A parameter file of the record with the margins, the name, the
    // waveform set ("" for none, as the shipped file) and the cleaning file.
    static void writeParamFile(const QString &path, const char *name, double x1, double y1, const char *wave,
                               const char *clean)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        RecordText::write(cfg.stUiConfig.szName, QString::fromLatin1(name));
        cfg.stCommonConfig.stMarginConfig.fX1Margin = x1;
        cfg.stCommonConfig.stMarginConfig.fY1Margin = y1;
        RecordText::write(cfg.stCommonConfig.sWaveCfgPathName, QStringLiteral("wave\\") + QLatin1String(wave));
        RecordText::write(cfg.stCommonConfig.sCleanCfgPathName, QStringLiteral("action\\") + QLatin1String(clean));
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(path).constData(), cfg));
    }

    // The "Board" load mode (or loadMode) on "mine.xml" (margins 7 and 1, set
    // W1, cleaning file Mine.xml), stored on the board; "Shop.xml" (42 and 9,
    // set W2, Shop_Clean.xml) beside it and kept outside the program folder;
    // the shipped file as it comes.
    void prepareBoardFiles(int loadMode = 2)
    {
        const QString folder = processFolder();
        for (const char *sub : {"wave/W1", "wave/W2", "Action", "SoftConfig", "outside"})
            ASSERT_TRUE(QDir(folder).mkpath(QLatin1String(sub)));
        for (const char *clean : {"Action/Mine.xml", "Action/Shop_Clean.xml"})
            ASSERT_TRUE(trelvo::test::writeFile((folder + "/" + clean).toStdString(), "<config><a/></config>"));
        writeParamFile(folder + "/SoftConfig/Shop.xml", "Shop.xml", 42, 9, "W2", "Shop_Clean.xml");
        writeParamFile(folder + "/outside/Shop.xml", "Shop.xml", 42, 9, "W2", "Shop_Clean.xml");
        QFile::remove(folder + "/SoftConfig/trelvo_default.xml");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/SoftConfig/trelvo_default.xml",
                                folder + "/SoftConfig/trelvo_default.xml"));
        const QString mine = folder + "/SoftConfig/mine.xml";
        writeParamFile(mine, "mine.xml", 7, 1, "W1", "Mine.xml");
        TL_PRINTER_CONFIG cfg;
        ASSERT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(mine).constData(), cfg));
        saveConfig(cfg);
        ASSERT_EQ(tlBackupCfgPara(openReady(), nullptr), 0);
        tlCloseAll();
        ASSERT_TRUE(centerConfig()->setPath("mine.xml"));
        ASSERT_TRUE(centerConfig()->setWaveDir("W1"));
        ASSERT_TRUE(centerConfig()->setClean("Mine.xml"));
        ASSERT_TRUE(centerConfig()->setLoadConfigSel(loadMode));
    }
    // The roads that store a whole parameter file on the board, as the
    // engineer takes them: the page's "Save bord" and Save with the file
    // chosen, "Import config" and the pack import of a file from outside.
    void chooseOnEngineering(const char *file)
    {
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        auto *files = engineer->findChild<QComboBox *>("comboBox_7");
        ASSERT_GE(files->findText(file), 0);
        files->setCurrentIndex(files->findText(file));
    }
    void clickEngineering(const char *button, bool answerOk)
    {
        Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
        if (answerOk)
            ok.arm();
        QTest::mouseClick(window->engineerSetWidget()->findChild<QPushButton *>(button), Qt::LeftButton);
    }
    void saveToBoardOnEngineering(const char *file)
    {
        chooseOnEngineering(file);
        clickEngineering("btn_saveToBoard", true);
    }
    void saveOnEngineering(const char *file)
    {
        chooseOnEngineering(file);
        clickEngineering("btn_save", true);
    }
    void importOnEngineering(const QString &chosen)
    {
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        engineer->setFileDialogs({{}, [chosen](QWidget *, const QString &, const QString &, const QString &) {
                                      return chosen;
                                  }});
        clickEngineering("btn_inportConfig", true);
    }
    void importPackOnEngineering(const QString &paramFile)
    {
        const QString pack = processFolder() + "/outside/shop.cfg";
        const QByteArray param = QByteArray::fromStdString(trelvo::test::readFile(paramFile.toStdString()));
        ASSERT_TRUE(trelvo::test::writeFile(
            pack.toStdString(),
            ConfigPack::entryBytes(ConfigPack::ParamFile, param, QFileInfo(paramFile).fileName()).toStdString()));
        EngineerSetWidget *engineer = openEngineering();
        ASSERT_NE(engineer, nullptr);
        engineer->setFileDialogs({{}, [pack](QWidget *, const QString &, const QString &, const QString &) {
                                      return pack;
                                  }});
        engineer->setPackChoices([](QWidget *, const QSet<quint32> &offered) -> std::optional<QSet<quint32>> {
            return offered;
        });
        clickEngineering("btn_importConfigPack", false);
    }
    // One head with X-left 11, 22 and 33 and X-right 5 for the three
    // materials, M1 chosen.
    static TL_PRINTER_CONFIG adjustMachine()
    {
        TL_PRINTER_CONFIG cfg = gearMachine();
        TL_HEAD_CONFIG &h = cfg.stHeadConfig;
        h.nHeadCount = 1;
        h.nHeadsXLPos[0] = 11;
        h.nHeadsXLPos1[0] = 22;
        h.nHeadsXLPos2[0] = 33;
        h.nHeadsXRPos[0] = h.nHeadsXRPos1[0] = h.nHeadsXRPos2[0] = 5;
        return cfg;
    }
    // On the adjust page the operator picks M3 and types 77 as the head's
    // X-right, saving neither.
    void pickM3AndTypeXRight()
    {
        QTest::mouseClick(child<QToolButton>("btn_adjustSet"), Qt::LeftButton);
        child<QComboBox>("comboBox_16")->setCurrentIndex(2);
        auto *table = child<QTableView>("tableView_headCorrect");
        const QAbstractItemModel *rows = table->model();
        ASSERT_EQ(rows->index(0, 1).data().toString(), "33");
        const QModelIndex xRight = rows->index(0, 2);
        table->setCurrentIndex(xRight);
        table->edit(xRight);
        QLineEdit *cell = nullptr;
        for (QLineEdit *editor : table->viewport()->findChildren<QLineEdit *>())
            if (editor->isVisible())
                cell = editor;
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, "77");
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes the edit queued
        ASSERT_EQ(rows->index(0, 2).data().toString(), "77");
    }
    // The program started on the board holding cfg as its copy and record.
    void startOnBoardCopy(const TL_PRINTER_CONFIG &cfg)
    {
        saveConfig(cfg);
        ASSERT_EQ(tlBackupCfgPara(openReady(), nullptr), 0);
        tlCloseAll();
        startProgram();
        ASSERT_TRUE(connected(true)) << connectedText().toStdString();
    }
    // The board's copy changed behind the program's back (another program
    // stored it); the record here stays.
    void changeBoardCopy(const std::function<void(TL_PRINTER_CONFIG &)> &change)
    {
        const TL_PRINTER_CONFIG here = readConfig();
        TL_PRINTER_CONFIG board = here;
        change(board);
        saveConfig(board);
        ASSERT_EQ(tlBackupCfgPara(window->deviceHandle(), nullptr), 0);
        saveConfig(here);
    }
    // The program started on those files, its connection's follow-ups run.
    void startOnBoardFiles(int loadMode = 2)
    {
        ASSERT_NO_FATAL_FAILURE(prepareBoardFiles(loadMode));
        startProgram();
        ASSERT_TRUE(connected(true));
        settle();
    }
    // A refused switch says why and leaves the program on "mine.xml", its
    // waveform folder and cleaning file, with no restart coming.
    void expectSwitchRefused(const QString &told)
    {
        EXPECT_TRUE(waitUntil([&] { return boxes().contains(told); })) << boxes().join("\n").toStdString();
        EXPECT_TRUE(restarts().isEmpty());
        EXPECT_FALSE(child<QTimer>("restartTimer")->isActive());
        EXPECT_EQ(centerConfig()->path(), "mine.xml");
        EXPECT_EQ(centerConfig()->waveDir(), "W1");
        EXPECT_EQ(centerConfig()->clean(), "Mine.xml");
        closeBoxes();
    }
    // The roads that switch the parameter file to "Shop.xml" (kept here
    // and, for the imports, outside the program folder), as the operator
    // and the engineer take them, with what a refusal's reason is told in.
    struct SwitchRoad
    {
        const char *what;
        std::function<void()> take;
        bool offersAnyXml;   // its list offers an XML file that is no parameter file
        QString before, after;
        QString read = {};   // the file it reads, named when refused; none: the one in "SoftConfig"
    };
    std::vector<SwitchRoad> switchRoads()
    {
        const QString outside = processFolder() + "/outside/Shop.xml";
        const auto fromOutside = [] { ASSERT_TRUE(QFile::remove(processFolder() + "/SoftConfig/Shop.xml")); };
        return {
            {"Change and reboot",
             [this] {
                 chooseConfiguration("Shop.xml");
                 const OnBox question("Are you sure to reboot?", [](TLDialog *box) { click(box, "btn_ok"); });
                 QTest::mouseClick(child<QPushButton>("btn_configChang"), Qt::LeftButton);
             },
             true, "", ""},
            {"the engineering page's Save with another parameter file", [this] { saveOnEngineering("Shop.xml"); },
             false, "", "\nNothing was saved."},
            {"the engineering page's Import config",
             [this, outside, fromOutside] {
                 fromOutside();
                 importOnEngineering(outside);
             },
             true, "", "", outside},
            {"the engineering page's configuration pack import",
             [this, outside, fromOutside] {
                 fromOutside();
                 importPackOnEngineering(outside);
             },
             false, "Parameter Configuration: ", ""},
        };
    }
    struct LoadMode
    {
        const char *what;
        int mode;
    };
    static constexpr LoadMode kLoadModes[] = {{"Local", 1}, {"Board", 2}, {"Soft", 3}};

    // The parameter tool stores a parameter file on the board, behind the
    // program's back: the library's store of the file, as the tool makes it.
    void toolStores(const QString &path)
    {
        ASSERT_EQ(tlBackupCfgPara(window->deviceHandle(), QFile::encodeName(path).constData()), 0);
    }
    // The configuration list of the print settings page on name.
    void chooseConfiguration(const char *name)
    {
        auto *files = child<QComboBox>("comboBox_configFile");
        if (files->findText(name) < 0)
            files->addItem(name);
        files->setCurrentIndex(files->findText(name));
    }

    std::unique_ptr<RunningOpenWorker> worker;
    std::unique_ptr<QSignalSpy> followUps; // of the program started last
    int connectionsBefore = 0;             // logged before it started
};

// The engineering page's Save in English with its store on the board made at
// once, the configuration kept on the board; as before once it goes.
class EngineeringSavesOnBoard
{
public:
    EngineeringSavesOnBoard()
    {
        m_language.install("en");
        EngineerSetWidget::setStoreDelayMs(0);
        AppCenterEnvConfig::instance()->config()->setLoadConfigSel(2);
    }
    ~EngineeringSavesOnBoard() { EngineerSetWidget::setStoreDelayMs(EngineerBoardStore::kStoreDelayMs); }
    EngineeringSavesOnBoard(const EngineeringSavesOnBoard &) = delete;
    EngineeringSavesOnBoard &operator=(const EngineeringSavesOnBoard &) = delete;

private:
    InstalledLanguage m_language;
};
