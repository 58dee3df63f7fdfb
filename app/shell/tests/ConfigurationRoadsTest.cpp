// The roads that change the parameter file in use or store the record, as
// the operator and the engineer take them on the real windows over the
// simulated board, with another road's store landing while one holds the
// record: a switch is one step (refused, every file stays byte for byte;
// made, the record, the board's copy, the name and the settings go
// together), a store of the record on the board compares the board's copy
// without touching the record, and the board's copy is known in every load
// mode, so that one this program does not know is asked about. Read back:
// the record, the board's copy, the configuration named, the files of
// "SoftConfig" and "Back", the title and the boxes shown.
#include "ConfigRecordEdit.h"
#include "ConfigRecordNotice.h"
#include "DelayedBoardStores.h"
#include "SettingsPagesFixture.h"

#include <QDir>
#include <QDomDocument>
#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

using Step = ConfigRecordEdit::Step;

class ConfigurationRoadsTest : public SettingsPagesTest
{
protected:
    void TearDown() override
    {
        ConfigRecordEdit::setStepHook(nullptr);
        DelayedBoardStores::finish();
        BoardCopy::setOutdated(centerConfig(), false);
        SettingsPagesTest::TearDown();
    }

    static QByteArray bytes(const QString &path)
    {
        return QByteArray::fromStdString(trelvo::test::readFile(path.toStdString()));
    }
    // The files of a folder of the program, each with its bytes.
    static QMap<QString, QByteArray> filesIn(const char *folder)
    {
        QMap<QString, QByteArray> files;
        const QDir dir(processFolder() + QLatin1Char('/') + QLatin1String(folder));
        for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden))
            files.insert(f.fileName(), bytes(f.absoluteFilePath()));
        return files;
    }
    static ino_t inode(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    QString title() const { return child<QLabel>("label_titleComfig")->text(); }
    static QString nameOf(const TL_PRINTER_CONFIG &c) { return RecordText::read(c.stUiConfig.szName); }
    static double x1(const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fX1Margin; }
    static double y1(const TL_PRINTER_CONFIG &c) { return c.stCommonConfig.stMarginConfig.fY1Margin; }
    static double gear(const TL_PRINTER_CONFIG &c) { return c.stMotorSpeedConfig.stXMotorSpeedConfig.fGear; }
    // Waits, without the window's event loop (the caller holds the record
    // on its thread), until the condition holds; false after the bound.
    static bool spinUntil(const std::function<bool()> &condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
    static bool onWindowThread() { return QThread::currentThread() == qApp->thread(); }

    // The road that switches to file ("SoftConfig/<file>" for the lists,
    // "outside/<file>" for the imports), as the operator and the engineer
    // take it.
    void takeRoad(std::size_t road, const char *file)
    {
        const QString outside = processFolder() + "/outside/" + file;
        switch (road) {
        case 0: {
            chooseConfiguration(file);
            const OnBox question("Are you sure to reboot?", [](TLDialog *box) { click(box, "btn_ok"); });
            QTest::mouseClick(child<QPushButton>("btn_configChang"), Qt::LeftButton);
            break;
        }
        case 1:
            saveOnEngineering(file);
            break;
        case 2:
            importOnEngineering(outside);
            break;
        default:
            importPackOnEngineering(outside);
            break;
        }
    }
    // The file indented as another program writes it (four blanks).
    static void reindent(const QString &path)
    {
        QDomDocument doc;
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && doc.setContent(&in));
        in.close();
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), doc.toString(4).toStdString()));
    }
    static QStringList questions()
    {
        return boxes().filter(QRegularExpression("^(Another program stored|This computer has not stored)"));
    }
};

// One test a road, so that the roads run side by side.
struct FileRoad
{
    const char *name;
    std::size_t index; // ConfigurationRoadsTest::takeRoad
};
const FileRoad kFileRoads[] = {{"ChangeAndReboot", 0}, {"EngineeringSave", 1}, {"ImportConfig", 2}, {"ConfigPack", 3}};

void PrintTo(const FileRoad &row, std::ostream *os)
{
    *os << row.name;
}

std::string fileRoadName(const ::testing::TestParamInfo<FileRoad> &info)
{
    return info.param.name;
}

class FileSwitchRoadTest : public ConfigurationRoadsTest, public ::testing::WithParamInterface<FileRoad>
{
protected:
    bool imports() const { return GetParam().index >= 2; }
};

} // namespace

// A switch refused after the file was read and settled (the board refusing
// to store it in the "Local" and "Board" load modes, the record's store
// refused in "Soft") leaves every file as it was, byte for byte: an import
// of a file named as the configuration itself ("mine.xml" with other
// values) does not replace it, a file of the list indented as another
// program writes it is not rewritten, and the backup the next connection
// makes copies the configuration's own file. The name, the settings, the
// record, the board's copy and the title stay; no restart comes.
TEST_P(FileSwitchRoadTest, ARefusedSwitchLeavesEveryFileAsItWasByteForByte)
{
    const char *file = imports() ? "mine.xml" : "Shop.xml";
    const struct
    {
        const char *what;
        int mode;
        const char *refusing; // the library call that fails
    } modes[] = {{"Local", 1, "tlBackupCfgPara"}, {"Board", 2, "tlBackupCfgPara"}, {"Soft", 3, "tlSaveCfgPara"}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(std::string(mode.what) + ", " + GetParam().name);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(mode.mode));
        if (imports()) {
            writeParamFile(processFolder() + "/outside/mine.xml", "mine.xml", 55, 5, "W1", "Mine.xml");
        } else {
            ASSERT_NO_FATAL_FAILURE(reindent(processFolder() + "/SoftConfig/Shop.xml"));
        }
        // The backup the connection made two seconds after it.
        const QString backup = processFolder() + "/Back/mine.xml";
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(backup); }));
        const QMap<QString, QByteArray> softConfig = filesIn("SoftConfig");
        const QMap<QString, QByteArray> back = filesIn("Back");
        const QString titled = title();
        ASSERT_TRUE(titled.startsWith("TrelvoPrinterApp mine.xml ")) << titled.toStdString();

        ASSERT_EQ(tlsimFailNext(mode.refusing, 9), 0);
        takeRoad(GetParam().index, file);
        EXPECT_TRUE(waitUntil([] { return !boxes().filter("The parameter file was not switched").isEmpty(); }))
            << boxes().join("\n").toStdString();
        EXPECT_EQ(filesIn("SoftConfig"), softConfig);
        EXPECT_EQ(filesIn("Back"), back);
        EXPECT_EQ(centerConfig()->path(), "mine.xml");
        EXPECT_EQ(centerConfig()->waveDir(), "W1");
        EXPECT_EQ(centerConfig()->clean(), "Mine.xml");
        EXPECT_EQ(centerConfig()->loadConfigSel(), mode.mode);
        EXPECT_EQ(title(), titled);
        for (const TL_PRINTER_CONFIG &held : {readConfig(), boardCopy()}) {
            EXPECT_EQ(nameOf(held), "mine.xml");
            EXPECT_DOUBLE_EQ(x1(held), 7);
        }
        EXPECT_FALSE(restartComing());
        closeBoxes();

        // The next connection's backup copies the configuration's own file.
        const ino_t before = inode(backup);
        plug(false);
        plug(true);
        EXPECT_TRUE(waitUntil([&] { return inode(backup) != before; }));
        EXPECT_EQ(bytes(backup), softConfig.value("mine.xml"));
        stopProgram();
    }
}

// A switch to "Shop.xml" accepted in each load mode is made whole while the
// engineering Save's store on the board (on a thread of its own, as the
// pool runs it) arrives just after the switch stored the file on the board:
// that store waits for the switch and lands after it. The record and the
// board's copy hold "Shop.xml" with its values, the settings name it, its
// waveform set and cleaning file (the record the cleaning file's path), the
// file is placed in "SoftConfig" under its name with nothing staged left
// beside it, and nothing is asked. In the "Local" load mode a switch while
// the printer is away reaches the board's copy once the printer is back.
TEST_P(FileSwitchRoadTest, AnAcceptedSwitchIsMadeWholeWhileAnotherRoadsStoreWaitsForIt)
{
    const auto unhook = qScopeGuard([] { ConfigRecordEdit::setStepHook(nullptr); });
    const struct
    {
        const char *what;
        int mode;
        bool lands; // the mode stores the file on the board: a store lands there
        bool away;  // the printer away during the switch, back after it
    } modes[] = {{"Local", 1, true, false}, {"Board", 2, true, false}, {"Soft", 3, false, false},
                 {"Local, the printer away", 1, false, true}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(std::string(mode.what) + ", " + GetParam().name);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(mode.mode));
        if (imports()) {
            ASSERT_TRUE(QFile::remove(processFolder() + "/SoftConfig/Shop.xml"));
        }
        if (mode.away) {
            plug(false);
        }
        const TLHANDLE handle = window->deviceHandle();
        std::thread lander;
        std::atomic<bool> waited{false}, ended{false};
        static thread_local bool isLander = false;
        ConfigRecordEdit::setStepHook([&](Step step) {
            if (step == Step::Waiting && isLander)
                waited = true;
            if (step != Step::FileStored || lander.joinable())
                return;
            lander = std::thread([&] {
                isLander = true;
                EngineerBoardStore::storeConfigOnBoard(handle, "0.0.0.0");
                ended = true;
            });
            EXPECT_TRUE(spinUntil([&] { return waited || ended; }));
        });
        tlsimClearCommands();
        QSignalSpy asked(ConfigRecordNotice::instance(), &ConfigRecordNotice::sigBoardCopyChanged);
        takeRoad(GetParam().index, "Shop.xml");
        ASSERT_EQ(lander.joinable(), mode.lands);
        if (lander.joinable())
            lander.join();
        ConfigRecordEdit::setStepHook(nullptr);
        EXPECT_EQ(waited.load(), mode.lands);
        EXPECT_TRUE(waitUntil([&] { return !restarts().isEmpty(); })) << boxes().join("\n").toStdString();
        if (mode.away) {
            plug(true);
            EXPECT_TRUE(waitUntil([] { return nameOf(boardCopy()) == "Shop.xml"; }));
        }
        // Nothing was asked: no store found the board's copy another's.
        EXPECT_EQ(asked.count(), 0);
        EXPECT_EQ(questions(), QStringList());
        EXPECT_EQ(boxes().filter("error").size(), 0) << boxes().join("\n").toStdString();
        EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));

        std::vector<TL_PRINTER_CONFIG> held{readConfig()};
        if (mode.mode != 3)
            held.push_back(boardCopy());
        for (const TL_PRINTER_CONFIG &h : held) {
            EXPECT_EQ(nameOf(h), "Shop.xml");
            EXPECT_DOUBLE_EQ(x1(h), 42);
            EXPECT_DOUBLE_EQ(y1(h), 9);
        }
        EXPECT_EQ(RecordText::read(readConfig().stCommonConfig.sCleanCfgPathName), "action\\shop_clean.xml");
        EXPECT_EQ(centerConfig()->path(), "Shop.xml");
        EXPECT_EQ(centerConfig()->waveDir(), "W2");
        EXPECT_EQ(centerConfig()->clean(), "Shop_Clean.xml");
        EXPECT_EQ(centerConfig()->loadConfigSel(), mode.mode);
        TL_PRINTER_CONFIG placed{};
        EXPECT_TRUE(CPrintParam().loadConfigFile(
            QFile::encodeName(processFolder() + "/SoftConfig/Shop.xml").constData(), placed));
        EXPECT_EQ(nameOf(placed), "Shop.xml");
        EXPECT_DOUBLE_EQ(x1(placed), 42);
        EXPECT_EQ(QDir(processFolder() + "/SoftConfig").entryList({"*.trelvo-staged.*"}, QDir::Files | QDir::Hidden),
                  QStringList());
        stopProgram();
        ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
    }
}

// In the "Board" load mode the switch stores the file on the board and then
// takes the board's copy as the record. The parameter tool's store landing
// between the two is not taken under the switched name: the switch is
// refused with its word, the record goes back to "mine.xml", the board keeps
// the tool's store and the operator is asked which stays; "Keep the
// printer's" takes the tool's file, "Write this computer's" writes
// "mine.xml" back over it. "Shop.xml" is placed nowhere new.
TEST_P(FileSwitchRoadTest, AnotherProgramsStoreLandingInABoardModeSwitchIsAsked)
{
    const auto unhook = qScopeGuard([] { ConfigRecordEdit::setStepHook(nullptr); });
    const struct
    {
        const char *what;
        const char *button;
        const char *name; // what the record and the board's copy hold after
        double x1;
    } answers[] = {{"Keep the printer's", "btn_cancel", "Tool.xml", 21}, {"Write this computer's", "btn_ok", "mine.xml", 7}};
    for (const auto &answer : answers) {
        SCOPED_TRACE(std::string(answer.what) + ", " + GetParam().name);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(2));
        const QString tool = processFolder() + "/outside/Tool.xml";
        writeParamFile(tool, "Tool.xml", 21, 2, "W2", "Shop_Clean.xml");
        if (imports()) {
            ASSERT_TRUE(QFile::remove(processFolder() + "/SoftConfig/Shop.xml"));
        }
        const QMap<QString, QByteArray> softConfig = filesIn("SoftConfig");
        bool landed = false;
        ConfigRecordEdit::setStepHook([&](Step step) {
            if (step != Step::FileStored || landed)
                return;
            landed = true;
            toolStores(tool);
        });
        const OnBox asked("Another program stored the parameters \"Tool.xml\"",
                          [&answer](TLDialog *box) { click(box, answer.button); });
        takeRoad(GetParam().index, "Shop.xml");
        EXPECT_TRUE(landed);
        EXPECT_TRUE(waitUntil([] {
            return !boxes().filter("another program stored parameters on the printer meanwhile").isEmpty();
        })) << boxes().join("\n").toStdString();
        ASSERT_TRUE(waitUntil([&] { return asked.done(); })) << boxes().join("\n").toStdString();
        ConfigRecordEdit::setStepHook(nullptr);
        EXPECT_TRUE(waitUntil([&] { return nameOf(readConfig()) == answer.name; }))
            << nameOf(readConfig()).toStdString();
        EXPECT_TRUE(waitUntil([&] { return nameOf(boardCopy()) == answer.name; }))
            << nameOf(boardCopy()).toStdString();
        EXPECT_DOUBLE_EQ(x1(readConfig()), answer.x1);
        EXPECT_DOUBLE_EQ(x1(boardCopy()), answer.x1);
        EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
        EXPECT_FALSE(restartComing());
        EXPECT_EQ(filesIn("SoftConfig").value("Shop.xml"), softConfig.value("Shop.xml"));
        stopProgram();
    }
}

INSTANTIATE_TEST_SUITE_P(EachRoad, FileSwitchRoadTest, ::testing::ValuesIn(kFileRoads), fileRoadName);

// In the "Board" load mode the tool bar's Save stores the record on the
// board after it has read the board's copy to compare it; the engineering
// page's Save of an X gear typed as 123 comes right then. It waits for that
// store and lands after it: the record and, after the page's own store, the
// board's copy hold 123, and nothing is asked (the board's copy was never
// this program's record put back over the Save).
TEST_F(ConfigurationRoadsTest, AnEngineeringSaveWhileTheToolBarsStoreComparesTheBoardsCopyIsKept)
{
    const EngineeringSavesOnBoard onBoard;
    ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(2));
    EngineerSetWidget *engineer = openEngineering();
    ASSERT_NE(engineer, nullptr);
    auto *xGear = engineer->findChild<QLineEdit *>("lineEdit_XMotorGeraRate");
    xGear->selectAll();
    QTest::keyClicks(xGear, "123");
    fillNumbers();
    type("lineEdit", "7.00", false);
    type("lineEdit_2", "1.00", false);

    std::atomic<bool> armed{true}, waited{false}, saved{false};
    ConfigRecordEdit::setStepHook([&](Step step) {
        if (step == Step::Waiting && onWindowThread())
            waited = true;
        if (step != Step::BoardCopyRead || !armed.exchange(false))
            return;
        QMetaObject::invokeMethod(
            engineer,
            [&] {
                QTest::mouseClick(engineer->findChild<QPushButton *>("btn_save"), Qt::LeftButton);
                saved = true;
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(spinUntil([&] { return waited || saved; }));
    });
    auto *save = child<QToolButton>("tbtn_SaveConfig");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return saved && save->isEnabled(); }));
    EXPECT_TRUE(waited);
    ConfigRecordEdit::setStepHook(nullptr);
    EXPECT_TRUE(waitUntil([&] { return gear(boardCopy()) == 123; })) << gear(boardCopy());
    DelayedBoardStores::finish();
    EXPECT_DOUBLE_EQ(gear(readConfig()), 123);
    EXPECT_DOUBLE_EQ(gear(window->config()), 123);
    EXPECT_EQ(questions(), QStringList());
    EXPECT_FALSE(BoardCopy::isOutdated(centerConfig()));
}

// A program that keeps no identity of the board's copy (its first start
// after an update, with a field stored before it, so that the record is
// newer than the board's copy) asks before it writes its record over a
// copy it does not know, in the "Board" load mode: the parameter tool had
// stored "Shop.xml" there. "Keep the printer's" takes it; "Write this
// computer's" writes the record; the question closed unanswered decides
// nothing, both stay and the mark too. A copy that holds the record is
// written over without a question.
TEST_F(ConfigurationRoadsTest, AFirstStartWithNoIdentityKeptAsksBeforeWritingOverTheBoardsCopy)
{
    const QString question = "This computer has not stored or read the parameters \"Shop.xml\"";
    const struct
    {
        const char *what;
        bool toolStored;    // the parameter tool stored "Shop.xml" on the board
        const char *button; // the answer; none: nothing is asked
        const char *name;   // what the record holds after
        double y1;
        const char *onBoard; // what the board's copy holds after
        bool marked;
    } rows[] = {
        {"Keep the printer's", true, "btn_cancel", "Shop.xml", 9, "Shop.xml", false},
        {"Write this computer's", true, "btn_ok", "mine.xml", 3.5, "mine.xml", false},
        {"closed unanswered", true, "btn_close", "mine.xml", 3.5, "Shop.xml", true},
        {"the board's copy is the record", false, nullptr, "mine.xml", 3.5, "mine.xml", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(prepareBoardFiles(2));
        TL_PRINTER_CONFIG record = readConfig();
        record.stCommonConfig.stMarginConfig.fY1Margin = 3.5;
        saveConfig(record);
        if (row.toolStored) {
            ASSERT_EQ(tlBackupCfgPara(openReady(), QFile::encodeName(processFolder() + "/outside/Shop.xml").constData()),
                      0);
        } else {
            ASSERT_EQ(tlBackupCfgPara(openReady(), nullptr), 0);
        }
        tlCloseAll();
        ASSERT_TRUE(BoardCopy::setOutdated(centerConfig(), true, BoardCopy::Why::StoredHere));
        newBoard();

        std::unique_ptr<OnBox> answering;
        if (row.button) {
            answering = std::make_unique<OnBox>(question, [&row](TLDialog *box) { click(box, row.button); });
        }
        startProgram();
        ASSERT_TRUE(connected(true));
        if (answering) {
            EXPECT_TRUE(waitUntil([&] { return answering->done(); })) << boxes().join("\n").toStdString();
        }
        settle();
        ASSERT_TRUE(waitUntil([&] { return BoardCopy::isOutdated(centerConfig()) == row.marked; }));
        EXPECT_EQ(questions(), QStringList());
        EXPECT_EQ(nameOf(readConfig()), row.name);
        EXPECT_DOUBLE_EQ(y1(readConfig()), row.y1);
        EXPECT_TRUE(waitUntil([&] { return nameOf(boardCopy()) == row.onBoard; })) << nameOf(boardCopy()).toStdString();
        EXPECT_EQ(centerConfig()->path(), row.name);
        stopProgram();
    }
}

// The identity of the board's copy is kept in every load mode: after "Save
// bord" in the "Local" load mode and a change to the "Board" load mode, a
// file the parameter tool stored on the board is asked about before the
// tool bar's Save writes the record over it.
TEST_F(ConfigurationRoadsTest, TheBoardsCopyStoredInTheLocalModeIsKnownAfterAChangeToTheBoardMode)
{
    const QString tool = processFolder() + "/outside/Tool.xml";
    ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(1));
    writeParamFile(tool, "Tool.xml", 21, 2, "W2", "Shop_Clean.xml");
    saveToBoardOnEngineering("Shop.xml");
    ASSERT_TRUE(waitUntil([] { return nameOf(boardCopy()) == "Shop.xml"; }));
    closeBoxes();
    ASSERT_TRUE(centerConfig()->setLoadConfigSel(2));
    toolStores(tool);

    const OnBox answering("Another program stored the parameters \"Tool.xml\"",
                          [](TLDialog *box) { click(box, "btn_cancel"); });
    fillNumbers();
    type("lineEdit", "7.00", false);
    type("lineEdit_2", "1.00", false);
    QTest::mouseClick(child<QToolButton>("tbtn_SaveConfig"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answering.done(); })) << boxes().join("\n").toStdString();
    // The printer's copy stays and is the record now.
    EXPECT_TRUE(waitUntil([] { return nameOf(readConfig()) == "Tool.xml"; }));
    EXPECT_EQ(nameOf(boardCopy()), "Tool.xml");
    EXPECT_DOUBLE_EQ(x1(boardCopy()), 21);
    EXPECT_EQ(centerConfig()->path(), "Tool.xml");
}

// One engineering Save that sets the load mode and another parameter file
// makes the switch in the mode being saved, stored with it: from "Soft" to
// "Board" the file is stored on the board, which the "Board" start after
// the restart takes; from "Board" to "Soft" with the printer away it is
// made on this computer, as "Soft" keeps nothing on the board.
TEST_F(ConfigurationRoadsTest, ALoadModeSavedWithAnotherFileIsTheModeTheSwitchIsMadeIn)
{
    InstalledLanguage language;
    language.install("en");
    const struct
    {
        const char *what;
        int from, to;
        bool away;
    } rows[] = {{"Soft to Board", 3, 2, false}, {"Board to Soft, the printer away", 2, 3, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(row.from));
        ASSERT_NO_FATAL_FAILURE(chooseOnEngineering("Shop.xml"));
        window->engineerSetWidget()->findChild<QComboBox *>("comboBox_76")->setCurrentIndex(row.to - 1);
        if (row.away) {
            plug(false);
        }
        clickEngineering("btn_save", true);
        EXPECT_TRUE(waitUntil([&] { return !restarts().isEmpty(); })) << boxes().join("\n").toStdString();
        EXPECT_EQ(centerConfig()->loadConfigSel(), row.to);
        EXPECT_EQ(centerConfig()->path(), "Shop.xml");
        closeBoxes();

        restartProgram();
        ASSERT_TRUE(connected(true));
        settle();
        std::vector<TL_PRINTER_CONFIG> held{readConfig()};
        if (row.to == 2)
            held.push_back(boardCopy());
        for (const TL_PRINTER_CONFIG &h : held) {
            EXPECT_EQ(nameOf(h), "Shop.xml");
            EXPECT_DOUBLE_EQ(x1(h), 42);
        }
        EXPECT_EQ(centerConfig()->path(), "Shop.xml");
        EXPECT_EQ(centerConfig()->loadConfigSel(), row.to);
        stopProgram();
        ASSERT_TRUE(trelvo::test::writeFile(file("restarts.txt"), ""));
    }
}

namespace {

// A board command that stalls: it answers once released, or after twenty
// seconds.
struct StalledCommand
{
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::atomic<bool> answered{false};
    static void hold(void *data)
    {
        auto *self = static_cast<StalledCommand *>(data);
        self->entered = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!self->released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        self->answered = true;
    }
};

} // namespace

// A store of the record on the board on a thread of its own (the tool
// bar's "Save Board" runs there) stalls inside the board's command with the
// record held: the window's thread, opening the engineering page, reads the
// record as last known instead of waiting for the board's answer, and the
// page can save; the store ends whole once the board answers.
TEST_F(ConfigurationRoadsTest, TheWindowsThreadIsNotHeldByAStalledBoardCommandOfAnotherThread)
{
    ASSERT_NO_FATAL_FAILURE(startOnBoardFiles(1));
    const TLHANDLE handle = window->deviceHandle();
    StalledCommand stalled;
    ASSERT_EQ(tlsimAfterNext("tlBackupCfgPara", &StalledCommand::hold, &stalled), 0);
    std::atomic<bool> stored{false};
    std::thread store([&] { stored = EngineerBoardStore::storeConfigOnBoard(handle, "0.0.0.0"); });
    const auto release = qScopeGuard([&] {
        stalled.released = true;
        store.join();
    });
    ASSERT_TRUE(spinUntil([&] { return stalled.entered.load(); }));

    EngineerSetWidget *engineer = openEngineering();
    ASSERT_NE(engineer, nullptr);
    EXPECT_FALSE(stalled.answered.load());
    EXPECT_TRUE(engineer->findChild<QPushButton *>("btn_save")->isEnabled());
    EXPECT_EQ(boxes().filter("Failed to read the configuration").size(), 0);

    stalled.released = true;
    ASSERT_TRUE(spinUntil([&] { return stored.load(); }));
    EXPECT_EQ(nameOf(boardCopy()), "mine.xml");
    EXPECT_DOUBLE_EQ(x1(boardCopy()), 7);
}
