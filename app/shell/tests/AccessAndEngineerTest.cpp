// The engineer page's password row with the test's own codes, the service
// action read back from the board's flash, the engineering window's saves on
// a test-made parameter file, and the configuration switch; restarts are
// recorded, not made.
#include "AccessCodes.h"
#include "CPrintParam.h"
#include "EngineerSetWidget.h"
#include "PermissionBits.h"
#include "SettingsWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

// Both codes hold letters and digits only: a blank, a hyphen or an accented letter would have the
// text refused before any comparison, as the cases of the first test show.
const QString kEngineering = QStringLiteral("Tk42x");
const QString kService = QStringLiteral("Sv0987");

// Gives each test two known codes in place of the configured ones and drives the password row as
// an operator would. A test calls build() itself, after SetUp, so the codes are already stored
// when the window is made.
class AccessTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        // The salts are fixed, 32 hex digits giving 16 bytes, so the stored values are the same in
        // each run; the two codes get different salts.
        AccessCodes::store(centerConfig(), AccessCodes::Kind::Engineering,
                           AccessCodes::make(kEngineering, QByteArray::fromHex("00112233445566778899aabbccddeeff")));
        AccessCodes::store(centerConfig(), AccessCodes::Kind::Service,
                           AccessCodes::make(kService, QByteArray::fromHex("ffeeddccbbaa99887766554433221100")));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the codes go while the fixture is still up, so
        // that they do not stay behind for a later test.
        centerConfig()->remove(QStringLiteral("access"));
        SettingsWindowFixture::TearDown();
    }
    void login(const QString &text)
    {
        // The text is set whole, replacing what stood in the row, and the Return key then submits
        // it. setText also takes blanks and hyphens as they are, which the refusal cases need.
        child<QLineEdit>("lineEdit_49")->setText(text);
        QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
    }
};

} // namespace

// Tells two failures apart: Wrong is for text that could be a code but matches neither hash (the
// empty text and other letter case included), Refused for text with a character no code may hold.
TEST(AccessCodes, CodesAreComparedByTheirHashes)
{
    const AccessCodes codes(AccessCodes::make("Tk42x", "salt-one"), AccessCodes::make("Sv0987", "salt-two"));
    const struct
    {
        const char *text;
        AccessCodes::Kind kind;
    } cases[] = {
        {"Tk42x", AccessCodes::Kind::Engineering}, {"Sv0987", AccessCodes::Kind::Service},
        {"", AccessCodes::Kind::Wrong},            {"tk42x", AccessCodes::Kind::Wrong},
        {"Tk42xy", AccessCodes::Kind::Wrong},      {" Tk42x", AccessCodes::Kind::Refused},
        {"Tk-42x", AccessCodes::Kind::Refused},    {"Tk42\xc3\xa9", AccessCodes::Kind::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The table's text is UTF-8: the bytes c3 a9 become the one letter é, so that row tests a
        // single non-ASCII letter after "Tk42".
        EXPECT_EQ(codes.check(QString::fromUtf8(c.text)), c.kind);
    }
    // A broken setting opens nothing.
    const AccessCodes broken({QByteArray(), QByteArray()}, {"s", "short"});
    // One pair is empty and the other has a second part of five bytes. The text itself is well
    // formed, so the answer is Wrong and not Refused.
    EXPECT_EQ(broken.check("Tk42x"), AccessCodes::Kind::Wrong);
    // Without settings the delivered hashes stand: the test's codes are not them.
    EXPECT_EQ(AccessCodes::fromSettings(nullptr).check("Tk42x"), AccessCodes::Kind::Wrong);
    EXPECT_TRUE(AccessCodes::sameBytes("abc", "abc"));
    EXPECT_FALSE(AccessCodes::sameBytes("abc", "abd"));
    // A shorter text that agrees as far as it goes must not count as equal, so the length matters
    // as well as the bytes.
    EXPECT_FALSE(AccessCodes::sameBytes("abc", "ab"));
}

// Follows each kind of answer through to the window: a wrong code brings the message, a refused
// text is dropped silently, and both leave the row empty and no engineering window open.
TEST_F(AccessTest, CodesOpenOneEngineeringWindowOrAreRefused)
{
    // No device is needed for the engineering code: the window is built with handle 0.
    build(0);
    const struct
    {
        const char *what;
        QString text;
        bool message;
        bool opens;
    } cases[] = {
        {"empty", "", true, false},
        {"a blank in front", " " + kEngineering, false, false},
        {"a hyphen inside", "Tk-42x", false, false},
        {"an extra letter", kEngineering + "a", true, false},
        {"the engineering code", kEngineering, false, true},
    };
    // The order of the rows matters: the engineering code stands last, because the window it opens
    // stays open and would make "opens" false fail for a row after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        login(c.text);
        EXPECT_EQ(child<QLineEdit>("lineEdit_49")->text(), QString());
        EXPECT_EQ(boxes(), c.message ? QStringList{"Password error, please re-enter."} : QStringList{});
        EXPECT_EQ(window->engineerSetWidget() != nullptr, c.opens);
        closeBoxes();
    }
    EngineerSetWidget *first = window->engineerSetWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    login(kEngineering);
    // The same pointer shows that a second login reuses the open window instead of making another
    // beside it.
    EXPECT_EQ(window->engineerSetWidget(), first);

    // Closed by its own button: gone, and the next code makes a new one.
    QPointer<EngineerSetWidget> closed(first);
    first->findChild<QPushButton *>("btn_close")->click();
    // The settings window lets go of its pointer at once, within the click, while the object
    // itself may be deleted later by the event loop; that is why the QPointer below is waited for.
    EXPECT_EQ(window->engineerSetWidget(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return closed.isNull(); }));
    login(kEngineering);
    EXPECT_NE(window->engineerSetWidget(), nullptr);
    // No code reaches the log.
    EXPECT_FALSE(log().contains(kEngineering));
}

TEST_F(AccessTest, ServiceCodeAsksThenClearsTheFlashAreaInTheBackground)
{
    const TLHANDLE h = openReady();
    // The area holds something before.
    std::vector<unsigned char> marks(0x10000, 0xAB);
    // The 0x10000 bytes from 0x20000 are filled with 0xAB first, so that the zeros found at the
    // end can only come from the service action and not from a flash that was empty anyway.
    ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, marks.data(), 0x20000, 0x10000), 0);
    // The flash write runs on the simulator's clock, which has to be moved on for this preparing
    // write to finish before the window starts its own.
    tlsimAdvanceTime(1000);
    build(h);
    // Drops the preparing write from the record; otherwise the count of tlSpiFlash after "No"
    // would not be 0.
    tlsimClearCommands();

    // "No": nothing written.
    Operator no([](TLDialog *box) { click(box, "btn_cancel"); });
    // Armed before the login, because the answer must be ready when the code brings up the
    // question.
    no.arm();
    login(kService);
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);
    EXPECT_TRUE(no.cancelShown);

    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    login(kService);
    EXPECT_EQ(child<QLineEdit>("lineEdit_49")->text(), QString());
    // The window keeps working while the board writes.
    ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning(); }));
    // Exactly one transfer covers the area: 0x10000 is 65536 bytes, so it reaches from 0x20000 to
    // 0x2ffff.
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=0 dir=0 address=0x20000 length=65536"), 1);
    // Filled with 0x55 so that a read which leaves the buffer untouched cannot pass for a cleared
    // area.
    std::vector<unsigned char> read(0x10000, 0x55);
    ASSERT_EQ(tlsimReadFlash(nullptr, 0, 0x20000, read.data(), 0x10000), 0);
    EXPECT_EQ(read, std::vector<unsigned char>(0x10000, 0));
    EXPECT_TRUE(log().contains("Service action: done"));
    EXPECT_FALSE(log().contains(kService));
    // The operator is told.
    ASSERT_TRUE(waitUntil([&] { return !boxes().isEmpty(); }));
    EXPECT_EQ(boxes(), QStringList{"The board's service area was cleared."});
    closeBoxes();

    // Without a device the service code does nothing.
    window.reset();
    build(0);
    tlsimClearCommands();
    login(kService);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);
}

// The action has a time limit of its own, so a board that makes no progress cannot keep it
// running. The log shows that it was stopped and did not finish.
TEST_F(AccessTest, ServiceActionThatNeverEndsIsStopped)
{
    const TLHANDLE h = openReady();
    build(h);
    TrelvoPrinterClassic::settingsRuntime().serviceFlashLimitMs = 100;
    // The board's clock stands still: the write never ends.
    TrelvoPrinterClassic::settingsRuntime().deviceSleep = [](int) { QThread::msleep(1); };
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    login(kService);
    ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning(); }));
    EXPECT_TRUE(log().contains("Service action: stopped after"));
}

// A service action the board does not take whole is told, and logged, as
// not done.
TEST_F(AccessTest, AServiceActionTheBoardDoesNotTakeWholeIsToldSo)
{
    const TLHANDLE h = openReady();
    // One window serves both rows, so the second row also shows that the service action can be
    // started again after one that failed.
    build(h);
    const struct
    {
        const char *what;
        // Run just before the login and after the window is built, so that the fault meets the
        // service action's own transfer.
        std::function<void()> fault;
        const char *told;
        const char *logged;
    } rows[] = {
        {"the board ends the transfer short", [] { tlsimSetFault("flash_short_progress", true); },
         "The board's service area was not cleared: the board ended the transfer at 99 %.",
         "Service action: the board ended the transfer at 99 %"},
        {"the board refuses the transfer", [] { tlsimFailNext("tlSpiFlash", 13); },
         "The board's service area was not cleared: the board refused the transfer (13).",
         "Service action: the transfer did not start (13)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.fault();
        Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
        yes.arm();
        login(kService);
        // Both conditions are needed: the action must have ended and its message must have come up
        // before the texts are compared.
        ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning() && !boxes().isEmpty(); }));
        EXPECT_EQ(boxes(), QStringList{QString::fromUtf8(row.told)});
        EXPECT_TRUE(log().contains(row.logged));
        EXPECT_FALSE(log().contains("Service action: done"));
        closeBoxes();
        // This fault is a switch and stays on until it is turned off; left on, it would reach into
        // the next row. After the refusal row the call changes nothing.
        tlsimSetFault("flash_short_progress", false);
    }
}

namespace {

// Sets up a small process folder with one waveform folder, one cleaning file and a second
// parameter file, and makes mine.xml the current one. mine.xml itself is not written here: a test
// that needs it calls writeParam first. The three settings changed are put back in TearDown.
class EngineerSaveTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        m_oldPath = centerConfig()->path();
        m_oldWave = centerConfig()->waveDir();
        m_oldClean = centerConfig()->clean();
        const QString folder = processFolder();
        QDir(folder).mkpath(QStringLiteral("wave/W1"));
        QDir(folder).mkpath(QStringLiteral("Action"));
        QDir(folder).mkpath(QStringLiteral("SoftConfig"));
        // Left empty, since these tests need the file to exist, not to hold anything. The mixed
        // case of the name matters: the tests tell the spelling on disk from the one in the
        // board's record.
        QFile clean(folder + QStringLiteral("/Action/Clean_A.XML"));
        ASSERT_TRUE(clean.open(QIODevice::WriteOnly));
        m_param = folder + QStringLiteral("/SoftConfig/mine.xml");
        // Another parameter file to switch to.
        m_other = folder + QStringLiteral("/SoftConfig/other.xml");
        // Written from the board's present record, so the file to switch to is a complete one,
        // unlike the short files of writeParam.
        ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(m_other).constData(), readConfig()));
        centerConfig()->setPath(QStringLiteral("mine.xml"));
        // This value and "before.xml" are markers that differ from W1 and Clean_A.XML, so a test
        // can see whether an import touched the settings.
        centerConfig()->setWaveDir(QStringLiteral("before"));
        centerConfig()->setClean(QStringLiteral("before.xml"));
    }
    void TearDown() override
    {
        QFile::remove(m_param);
        QFile::remove(m_other);
        centerConfig()->setPath(m_oldPath);
        centerConfig()->setWaveDir(m_oldWave);
        centerConfig()->setClean(m_oldClean);
        SettingsWindowFixture::TearDown();
    }
    // A parameter file the board takes: the record's groups, params in its first.
    void writeParam(const QString &params)
    {
        ASSERT_TRUE(trelvo::test::writeFile(m_param.toStdString(),
                                            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<group name=\"TL_PRINTER_CONFIG\">\n"
                                             "<group name=\"TL_UI_CONFIG\">\n" +
                                             params + "</group>\n</group>\n")
                                                .toStdString()));
    }
    static QString param(const char *name, const char *value)
    {
        // param("szName", "old.xml") gives <param name="szName" value="old.xml"/> and a line
        // break. The value is not escaped, so it must not hold a quote, an ampersand or an angle
        // bracket.
        return QStringLiteral("<param name=\"%1\" value=\"%2\"/>\n").arg(QLatin1String(name), QLatin1String(value));
    }
    QString paramFile() const { return QString::fromStdString(trelvo::test::readFile(m_param.toStdString())); }
    // Stands in for a save on the page by sending its signal directly; the engineering window must
    // be open, or there is no sender.
    void saved(int code) { emit window->engineerSetWidget()->sigSaved(code); }
    // The page's "Import config" of the parameter file, its question
    // answered with OK.
    void importOnPage()
    {
        EngineerSetWidget *page = window->engineerSetWidget();
        // The file dialog is replaced by a function that answers m_param at once, so no real
        // dialog waits for a user. It reads m_param when called, so it depends on this test object
        // still being there.
        page->setFileDialogs({{}, [this](QWidget *, const QString &, const QString &, const QString &) {
                                  return m_param;
                              }});
        // Set up before the click, since the question comes up as its result; done() then proves
        // that this very question was asked and answered.
        const OnBox ok("Are you sure to import and overwrite parameters?", [](TLDialog *box) { click(box, "btn_ok"); });
        QTest::mouseClick(page->findChild<QPushButton *>("btn_inportConfig"), Qt::LeftButton);
        EXPECT_TRUE(ok.done());
    }
    void openEngineering()
    {
        // Opens the page directly, without the password row, so these tests need no stored codes.
        window->openEngineerSetWidget();
        ASSERT_NE(window->engineerSetWidget(), nullptr);
    }

    QString m_param;
    QString m_other;

private:
    QString m_oldPath, m_oldWave, m_oldClean;
};

} // namespace

// Follows a good import all the way: the file is settled, the two settings take the names from it,
// the board stores it once and the restart comes last.
TEST_F(EngineerSaveTest, ReplacedConfigurationIsSettledStoredAndRestarted)
{
    centerConfig()->setLoadConfigSel(2);
    writeParam(param("szName", "old.xml") + param("szName", "second.xml") + param("sWaveCfgPathName", "D:\\app\\wave\\W1") +
               param("sCleanCfgPathName", "action/Clean_A.XML"));
    const TLHANDLE h = openReady();
    build(h);
    openEngineering();
    tlsimClearCommands();
    importOnPage();
    const QString file = paramFile();
    // The first of each name is settled; the file is indented by one blank.
    EXPECT_EQ(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<group name=\"TL_PRINTER_CONFIG\">\n"
                    " <group name=\"TL_UI_CONFIG\">\n"
                    "  <param name=\"szName\" value=\"mine.xml\"/>\n"
                    "  <param name=\"szName\" value=\"second.xml\"/>\n"
                    "  <param name=\"sWaveCfgPathName\" value=\"D:\\app\\wave\\W1\"/>\n"
                    "  <param name=\"sCleanCfgPathName\" value=\"action/Clean_A.XML\"/>\n </group>\n</group>\n");
    // Only the last part of the path counts: "D:\app\wave\W1" gives W1, which SetUp made in the
    // wave folder, whatever drive and folder the file names before it.
    EXPECT_EQ(centerConfig()->waveDir(), "W1");
    EXPECT_EQ(centerConfig()->clean(), "Clean_A.XML");
    EXPECT_EQ(tlsimCountCommands(("tlBackupCfgPara path=" + m_param.toStdString()).c_str()), 1);
    // One name in three forms: the file keeps "action/Clean_A.XML", the setting holds
    // "Clean_A.XML", and the board's record has it in lower case behind "action\".
    EXPECT_EQ(QString::fromLatin1(readConfig().stCommonConfig.sCleanCfgPathName), "action\\clean_a.xml");
    ASSERT_TRUE(waitUntil([&] { return restarts().endsWith(" #2\n"); }));
    EXPECT_TRUE(log().contains("restart"));
}

// A replaced configuration that the settings file cannot name (read-only)
// is not switched to, saying so: the settings, the board and the file's
// folder and cleaning file stay as they were, and no restart comes.
TEST_F(EngineerSaveTest, ReplacedConfigurationTheSettingsFileCannotNameIsRefused)
{
    centerConfig()->setLoadConfigSel(2);
    // Both names exist in the process folder, so the import has no reason to fail but the settings
    // file.
    writeParam(param("szName", "old.xml") + param("sWaveCfgPathName", "D:\\app\\wave\\W1") +
               param("sCleanCfgPathName", "action/Clean_A.XML"));
    build(openReady());
    openEngineering();
    tlsimClearCommands();
    const QString ini = centerConfig()->appDirPath() + "/System/DeviceConfig.ini";
    {
        // The block keeps the file read-only for the import alone. Its mode is put back before
        // asOwner ends, and TearDown can then write the old settings again.
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(QFile::encodeName(ini).constData(), 0444);
        importOnPage();
        ::chmod(QFile::encodeName(ini).constData(), 0644);
    }
    EXPECT_EQ(boxes(), QStringList{"The parameter file was not switched: " + ini + " cannot be written."});
    closeBoxes();
    EXPECT_EQ(centerConfig()->waveDir(), "before");
    EXPECT_EQ(centerConfig()->clean(), "before.xml");
    // No store may reach the board, or its copy and the settings would name different files.
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    EXPECT_FALSE(restartComing());
}

// Each row spoils the import in one way, and the file, the settings and the board must all come
// through as they were. The reason is looked for in the log; the wording of the messages is not
// checked here.
TEST_F(EngineerSaveTest, HostileOrBrokenParameterFilesChangeNothing)
{
    centerConfig()->setLoadConfigSel(2);
    const struct
    {
        const char *what;
        QString content; // empty: not XML
        const char *logged;
    } cases[] = {
        {"not XML", QString(), "XML parse failed: "},
        {"a waveform folder outside", param("sWaveCfgPathName", "..\\..") + param("sCleanCfgPathName", "Clean_A.XML"),
         "Refused name in parameter file: .."},
        {"a waveform folder that is not there", param("sWaveCfgPathName", "wave\\W9"), "Not found in wave: W9"},
        {"a cleaning file that is not there", param("sCleanCfgPathName", "x.xml"), "Not found in Action: x.xml"},
        {"a name too long for the record", param("sCleanCfgPathName", QString(300, 'c').toLatin1().constData()),
         "Refused name in parameter file: "},
    };
    const TLHANDLE h = openReady();
    build(h);
    openEngineering();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content.isEmpty())
            ASSERT_TRUE(trelvo::test::writeFile(m_param.toStdString(), "<config><param name="));
        else
            writeParam(c.content);
        // Taken after the row's file is written. An accepted import rewrites the file with new
        // indentation, so an equal text shows that a refused one did not write it at all.
        const QString before = paramFile();
        tlsimClearCommands();
        importOnPage();
        closeBoxes();
        EXPECT_TRUE(log().contains(c.logged));
        EXPECT_EQ(paramFile(), before);
        EXPECT_EQ(centerConfig()->waveDir(), "before");
        // Also checks that nothing is taken in part: in the row with the waveform folder outside,
        // Clean_A.XML is a good name, yet the old cleaning file stays.
        EXPECT_EQ(centerConfig()->clean(), "before.xml");
        EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    }
    EXPECT_FALSE(restartComing());
}

// In the "Local" load mode the file switched to is settled, stored on the
// board and made the record, and the program restarts on it.
TEST_F(EngineerSaveTest, ConfigurationOfTheLocalModeIsTakenFromTheFileAndRestarts)
{
    centerConfig()->setLoadConfigSel(1);
    writeParam(param("szName", "old.xml"));
    build(openReady());
    openEngineering();
    importOnPage();
    EXPECT_TRUE(paramFile().contains("<param name=\"szName\" value=\"mine.xml\"/>"));
    const TL_PRINTER_CONFIG record = readConfig();
    EXPECT_EQ(QString::fromLatin1(record.stUiConfig.szName), "mine.xml");
    // The file names no cleaning file, so the record gets the one from the settings, "before.xml",
    // behind "action\".
    EXPECT_EQ(QString::fromLatin1(record.stCommonConfig.sCleanCfgPathName), "action\\before.xml");
    TL_PRINTER_CONFIG stored;
    // Reads the copy kept in the board's storage, apart from the working record read above; both
    // must name the new file.
    ASSERT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
    EXPECT_EQ(QString::fromLatin1(stored.stUiConfig.szName), "mine.xml");
    ASSERT_TRUE(waitUntil([&] { return !restarts().isEmpty(); }));
}

// A save with code 4 makes the window read the record again, but the texts are set anew only if
// the translation file differs from the one last noted.
TEST_F(EngineerSaveTest, OtherSavesRefreshTheRecordAndRetextOnlyAfterALanguageChange)
{
    build(openReady());
    openEngineering();
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const QString oldTranslation = ui->translationFile();
    auto *printSet = child<QAbstractButton>("btn_printSet");

    // The record changed behind the window's back is taken.
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect = 321;
    saveConfig(cfg);
    // A marker no translation would give: it survives as long as the texts are left alone, and
    // turns into "Print set" when they are set again.
    printSet->setText("changed");
    saved(4);
    EXPECT_EQ(window->config().stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect, 321);
    EXPECT_EQ(child<QSpinBox>("spinBox_3")->value(), 321); // the bar follows
    EXPECT_EQ(printSet->text(), "changed"); // same translation file: no re-text

    ui->setTranslationFile(QStringLiteral("Translation_other.xml"));
    saved(4);
    EXPECT_EQ(printSet->text(), "Print set");
    printSet->setText("changed");
    saved(4); // the note followed the change
    EXPECT_EQ(printSet->text(), "changed");
    ui->setTranslationFile(oldTranslation);

    // A failed read keeps the window's record.
    tlsimFailNext("tlReadCfgPara", 11);
    cfg.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect = 5;
    saveConfig(cfg);
    saved(4);
    EXPECT_EQ(window->config().stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect, 321);
    EXPECT_FALSE(restartComing());
}

TEST_F(EngineerSaveTest, ConfigurationSwitchAsksRefusesEmptyAndRestarts)
{
    build(0);
    auto *files = child<QComboBox>("comboBox_configFile");
    // The list is emptied and filled by hand, so each step below knows exactly which file is
    // chosen.
    files->clear();
    files->addItem("other.xml");
    files->setCurrentIndex(0);

    Operator cancel([](TLDialog *box) { click(box, "btn_cancel"); });
    cancel.arm();
    child<QPushButton>("btn_configChang")->click();
    EXPECT_EQ(cancel.messageSeen, "Are you sure to reboot?");
    EXPECT_EQ(centerConfig()->path(), "mine.xml");

    // The file that is already current: nothing asked.
    files->clear();
    // Added to an empty list, the entry becomes the current one by itself, so no index has to be
    // set. No operator is armed, as no question may come.
    files->addItem("mine.xml");
    child<QPushButton>("btn_configChang")->click();
    EXPECT_TRUE(boxes().isEmpty());

    // An empty list: refused.
    files->clear();
    child<QPushButton>("btn_configChang")->click();
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!"});
    closeBoxes();
    EXPECT_EQ(centerConfig()->path(), "mine.xml");
    // Checked before the confirmed switch below, so that a restart seen there cannot stem from the
    // cancelled, unchanged or empty choice.
    EXPECT_FALSE(restartComing());

    files->addItem("other.xml");
    Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
    ok.arm();
    child<QPushButton>("btn_configChang")->click();
    EXPECT_EQ(centerConfig()->path(), "other.xml");
    ASSERT_TRUE(waitUntil([&] { return !restarts().isEmpty(); }));
}

// A switch the settings file cannot take is reported, naming the file, and
// no restart follows (it would load the old file); writable again, it switches.
TEST_F(EngineerSaveTest, ConfigurationSwitchTheSettingsFileCannotTake)
{
    build(0);
    auto *files = child<QComboBox>("comboBox_configFile");
    files->clear();
    files->addItem("other.xml");
    files->setCurrentIndex(0);
    const QString ini = centerConfig()->appDirPath() + "/System/DeviceConfig.ini";
    Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(QFile::encodeName(ini).constData(), 0444);
        // The question still comes and is answered with OK; the refusal follows only when the
        // settings file is to be written.
        ok.arm();
        child<QPushButton>("btn_configChang")->click();
        ::chmod(QFile::encodeName(ini).constData(), 0644);
    }
    EXPECT_EQ(boxes(), QStringList{"The parameter file was not switched: " + ini + " cannot be written."});
    closeBoxes();
    EXPECT_EQ(centerConfig()->path(), "mine.xml");
    EXPECT_FALSE(restartComing());
    // The list shows the configuration again, not the file refused.
    EXPECT_EQ(files->currentText(), "mine.xml");

    // The refusal filled the list anew, so the entry is looked up by name and no longer assumed to
    // be at index 0.
    files->setCurrentIndex(files->findText("other.xml"));
    ok.arm();
    child<QPushButton>("btn_configChang")->click();
    EXPECT_EQ(centerConfig()->path(), "other.xml");
    ASSERT_TRUE(waitUntil([&] { return !restarts().isEmpty(); }));
}

// With the configuration kept on the board, the program's start takes the
// board's copy: a switch of the parameter file the board does not store
// (the printer away, the store refused) would come undone there. It is
// refused with a message, the settings keep the file, and no restart follows.
TEST_F(EngineerSaveTest, AConfigurationSwitchTheBoardDoesNotStoreIsRefused)
{
    centerConfig()->setLoadConfigSel(2);
    const struct
    {
        const char *what;
        bool away;
        bool asked; // "Are you sure to reboot?"
        QString told;
    } rows[] = {
        {"the printer away", true, false,
         "The parameter file was not switched: the printer is not connected, and its copy of the parameters would "
         "come back at the next start."},
        {"the store refused", false, true, "The parameter file was not switched: the printer did not store it (result 9)."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row opens the board and builds the window anew, so the unplugging in the first row
        // does not carry over into the second.
        const TLHANDLE h = openReady();
        build(h);
        auto *files = child<QComboBox>("comboBox_configFile");
        files->clear();
        files->addItem("other.xml");
        files->setCurrentIndex(0);
        if (row.away) {
            // Unplugged after the window is built, so that it is a window with a device that finds
            // the printer gone.
            ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
        } else {
            // The 9 comes back in the message as "(result 9)", which shows that the board's own
            // result is passed on to the operator.
            ASSERT_EQ(tlsimFailNext("tlBackupCfgPara", 9), 0);
        }
        Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
        ok.arm();
        child<QPushButton>("btn_configChang")->click();
        // The text is compared, and not just whether a box came, because a refusal shows a box
        // too. With the printer away the switch is refused before the question; with the store
        // refused, after it.
        EXPECT_EQ(ok.messageSeen == "Are you sure to reboot?", row.asked);
        EXPECT_TRUE(boxes().contains(row.told)) << boxes().join("\n").toStdString();
        closeBoxes();
        EXPECT_EQ(centerConfig()->path(), "mine.xml");
        EXPECT_FALSE(restartComing());
        // Plugs the printer in again for the next row's openReady; after the second row, where it
        // was never away, this changes nothing.
        ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    }
}
