// The page's hands-on operations, driven through its buttons offscreen
// against the simulated board: what the operator sees, the files written
// and what reached the board.
#include "BoardCopy.h"
#include "BoxOperator.h"
#include "CPrintParam.h"
#include "ConfigPack.h"
#include "EngineerPageFixture.h"
#include "ParamXmlHelper.h"
#include "PermissionBits.h"
#include "PostedEvents.h"
#include "RecordText.h"
#include "RunningOpenWorker.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Long enough for any move of the default machine to end.
constexpr double kSettleMs = 600000;

} // namespace

// Fixture for tests that work the page as an operator would: they fill fields and click buttons,
// then read labels, messages, files and the simulator's command log. The board's clock moves only
// when a test advances it, so a test decides whether a page tick meets a moving or a resting
// motor. The tests call the page's tick slots directly for the same reason. File dialogs are
// replaced by a function that returns whatever path the test has put in answer.
class EngineerOperations : public EngineerPageFixture
{
protected:
    // The base set-up has to run first, because reopen() replaces the page that the base fixture
    // holds.
    void SetUp() override
    {
        EngineerPageFixture::SetUp();
        reopen();
    }
    // A new page whose file dialogs the test answers.
    void reopen()
    {
        // Dropping the page is enough to get a new one: page() and w() build it on their next use,
        // as the tests that only reset m_page rely on. Such a page does not have the dialogs
        // installed below.
        m_page.reset();
        EngineerFileDialogs d;
        // Open and save share one function. It reads answer at the moment the dialog is asked for,
        // so a test may set or change the path after reopen().
        d.openFile = d.saveFile = [this](QWidget *, const QString &caption, const QString &, const QString &) {
            asked << caption;
            return answer;
        };
        page().setFileDialogs(d);
        // Drops the commands logged so far, including those sent while the page was being built,
        // so a test counts only what its own actions send.
        tlsimClearCommands();
    }
    // QAbstractButton::click() does nothing on a disabled button and reports nothing. A test that
    // clicks a locked button sees missing commands, not an error at the click.
    void click(const char *name) { w<QPushButton>(name)->click(); }
    // QLineEdit::setText() works on a disabled field too, and emits textChanged but not
    // textEdited, unlike typing by a user.
    void setText(const char *name, const char *text) { w<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    QString text(const char *name) { return w<QLineEdit>(name)->text(); }
    // Moves the board's clock on, then runs the page's timers once.
    void settle(void (EngineerSetWidget::*tick)())
    {
        // The clock has to move before the tick. The other way round, the tick would still find
        // the motor running and the page would not go on to its next step.
        tlsimAdvanceTime(kSettleMs);
        (page().*tick)();
    }
    // Returns the logged calls that begin with prefix, in log order, with the result cut off:
    // "tlMotorStop motor=2 -> 0" becomes "tlMotorStop motor=2". The match is on the beginning of
    // the text only, so a short prefix also finds longer function names that start with it.
    static QStringList commands(const char *prefix)
    {
        QStringList found;
        char line[512];
        // Entries the simulator cannot hand out are skipped, so the list may be shorter than the
        // command count.
        for (int i = 0; i < tlsimCommandCount(); ++i)
            if (tlsimCommandAt(i, line, sizeof line) == 0 && QString::fromUtf8(line).startsWith(QLatin1String(prefix)))
                found << QString::fromUtf8(line).section(QStringLiteral(" -> "), 0, 0);
        return found;
    }

    // Captions of the dialogs opened so far, oldest first. reopen() does not clear them.
    QStringList asked;
    // The path returned by the next file dialog, for opening and saving alike. It stays set until
    // a test changes it, so later clicks reuse it.
    QString answer;
};

// Follows one motor through a move, a stop and a refusal. The page learns of the motor's state
// through its tick, so label and buttons are checked after a tick run by hand.
TEST_F(EngineerOperations, AMotorMovesShowsItsStateAndStops)
{
    setText("lineEdit_71", "1500");
    // The fraction does not reach the board: 2000.4 typed here arrives as speed=2000.0 in the
    // expected command.
    setText("lineEdit_70", "2000.4");
    setText("lineEdit_69", "200");
    click("pushButton_29"); // IC Move End
    EXPECT_EQ(commands("tlMotorMove"), QStringList{"tlMotorMove motor=2 dir=0 speed=2000.0 acc=200.0 pulses=1500"});
    EXPECT_TRUE(w<QPushButton>("pushButton_30")->isEnabled());
    // The clock has not moved since the click, so this tick finds the motor still running.
    page().onICMotrStateTimeOut();
    EXPECT_EQ(w<QLabel>("label_21")->text(), QStringLiteral("The motor is in motion"));
    // A second press on the moving motor stops it.
    click("pushButton_31");
    // The press on pushButton_31 was a different button from the one that started the move, yet it
    // sends a stop for motor 2 because that motor is moving.
    EXPECT_EQ(commands("tlMotorStop"), QStringList{"tlMotorStop motor=2"});
    settle(&EngineerSetWidget::onICMotrStateTimeOut);
    EXPECT_NE(w<QLabel>("label_21")->text(), QStringLiteral("The motor is in motion"));
    // pushButton_30 follows the motion: enabled while motor 2 runs, disabled again once a tick has
    // found it at rest.
    EXPECT_FALSE(w<QPushButton>("pushButton_30")->isEnabled());

    // A refused move names its code.
    tlsimFailNext("tlMotorMove", 13);
    click("pushButton_35");
    // takeMessages() hands over the messages shown so far and empties the list, so a comparison
    // covers only what was said since the previous call. The code armed in the simulator, 13, has
    // to appear unchanged in the text.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The device refused the command (code 13).")});
}

// Starts a sequence on motor 2 and one on motor 3 before either has ended, to show that each keeps
// its own state and buttons.
TEST_F(EngineerOperations, TwoCleaningSequencesRunSideBySide)
{
    setText("lineEdit_103", "700");
    setText("lineEdit_107", "300");
    // The fields are enabled by hand because a Test button moves nothing while its field is
    // disabled, as the end of this test shows.
    w<QLineEdit>("lineEdit_103")->setEnabled(true);
    w<QLineEdit>("lineEdit_107")->setEnabled(true);
    click("pushButton_45"); // capping flash height
    click("pushButton_49"); // wiper position 1
    EXPECT_FALSE(w<QPushButton>("pushButton_46")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("pushButton_50")->isEnabled());
    // Each round ends the moves in progress, then runs both ticks. Four rounds let both sequences
    // finish, and the exact count of two moves per motor below shows that no tick repeats a leg.
    for (int i = 0; i < 4; ++i) {
        tlsimAdvanceTime(kSettleMs);
        page().onICMotrMoveTestTimeOut();
        page().onSIMotrMoveTestTimeOut();
    }
    // The moves of both motors share one log, so they are filtered by motor number instead of
    // being compared as one fixed order.
    const QStringList moves = commands("tlMotorMove");
    EXPECT_EQ(moves.filter(QStringLiteral("motor=2")).size(), 2);
    EXPECT_EQ(moves.filter(QStringLiteral("motor=3")).size(), 2);
    EXPECT_TRUE(moves.last().endsWith(QStringLiteral("pulses=300")) || moves.contains(QStringLiteral("tlMotorMove motor=3 dir=0 speed=2000.0 acc=200.0 pulses=300")));
    // value(0) gives an empty string when nothing matches, so a missing move fails the expectation
    // instead of reading past the end of the list.
    EXPECT_TRUE(moves.filter(QStringLiteral("motor=2 dir=0")).value(0).endsWith(QStringLiteral("pulses=700")));
    EXPECT_TRUE(w<QPushButton>("pushButton_46")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("pushButton_50")->isEnabled());

    // A field the machine does not use moves nothing.
    tlsimClearCommands();
    // Disabling the field stands for a position the machine does not use. The click must then send
    // no X move, although the field may still hold a number.
    w<QLineEdit>("lineEdit_91")->setEnabled(false);
    click("pushButton_32");
    EXPECT_EQ(tlsimCountCommands("tlXMotorMove"), 0);
}

// Covers three groups of the board test tab: a 24 V output, a 16-bit register written and read
// back, and what the page's log says of the write.
TEST_F(EngineerOperations, BoardTestOutputsRegistersAndFlashSpray)
{
    // Output 3 is switched on directly at the board, not through the button, so the first click
    // has to switch it off. That direct call is also the first of the three commands expected
    // below.
    ASSERT_EQ(tlMB24vOut(m_handle, 3, 1), 0);
    click("btn_24v_3");
    EXPECT_FALSE(w<QPushButton>("btn_24v_3")->isChecked());
    click("btn_24v_3");
    EXPECT_TRUE(w<QPushButton>("btn_24v_3")->isChecked());
    EXPECT_EQ(commands("tlMB24vOut output=3"),
              QStringList({"tlMB24vOut output=3 on=1", "tlMB24vOut output=3 on=0", "tlMB24vOut output=3 on=1"}));

    setText("lineEdit_address", "1a");
    // Five hex digits need more than 16 bits, so the click must write no register and show one
    // message instead.
    setText("lineEdit_data_1", "12345");
    click("btn_write");
    EXPECT_EQ(tlsimCountCommands("tlWriteUint16"), 0);
    EXPECT_EQ(takeMessages().size(), 1);
    setText("lineEdit_data_1", "beef");
    click("btn_write");
    // A successful write puts the fields into four upper-case hex digits: "1a" becomes "001A" and
    // "beef" becomes "BEEF".
    EXPECT_EQ(text("lineEdit_address"), QStringLiteral("001A"));
    EXPECT_EQ(text("lineEdit_data_1"), QStringLiteral("BEEF"));
    // The field is emptied so that the BEEF found after the read can only have come from the
    // board.
    setText("lineEdit_data_1", "");
    click("btn_read");
    EXPECT_EQ(text("lineEdit_data_1"), QStringLiteral("BEEF"));
    EXPECT_TRUE(log().contains(QStringLiteral("Write register successfully :1a beef")));
}

// Takes a firmware file through a complete transfer, a transfer stopped by the operator and a file
// that is refused. The buttons have to be usable again after each of them.
TEST_F(EngineerOperations, FirmwareUpdateWithProgressAndStop)
{
    const std::string path = file("fw.bin");
    ASSERT_TRUE(trelvo::test::writeFile(path, std::string(300 * 1024, 'f')));
    answer = QString::fromStdString(path);
    click("btn_mainBoardUpdata");
    EXPECT_FALSE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("btn_stop")->isEnabled());
    // The first tick meets a transfer still under way. Only the second, after 5000 ms of board
    // time, finds the end, and the success message must appear exactly once.
    page().onRWFlashTimeOut();
    tlsimAdvanceTime(5000);
    page().onRWFlashTimeOut();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Upgrade successful !")});
    EXPECT_TRUE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btn_stop")->isEnabled());

    // The head board transfer uses the same file, since answer is unchanged. The clock stands
    // still between the two clicks, so Stop meets a running transfer and has to reach the board.
    click("btn_headBoardUpdata");
    click("btn_stop");
    EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 1);
    EXPECT_TRUE(w<QPushButton>("btn_headBoardUpdata")->isEnabled());
    // Drops what the stop said, so that the empty-file check below sees only its own message.
    takeMessages();

    // A file that cannot go says why and leaves the buttons usable.
    ASSERT_TRUE(trelvo::test::writeFile(path, ""));
    click("btn_mainBoardUpdata");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The firmware file is empty.")});
    EXPECT_TRUE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
}

// While the board writes its firmware neither the program nor the page goes:
// each close is refused and said, and the transfer runs on to its end. A
// transfer the board ends short of 100 % is a failed update that frees the
// page, whether its tick or the operator's Stop meets the end first.
TEST_F(EngineerOperations, AFirmwareTransferHoldsTheWindowsOpenUntilTheBoardEndsIt)
{
    const QString holding = QStringLiteral("A firmware update is in progress! Wait for it to end or stop it first.");
    const struct
    {
        const char *what;
        // Switches on the simulator's flash_short_progress fault, with which the board ends the
        // transfer at 99 % and the region does not hold the whole image.
        bool endsShort;
        bool stopPressed; // Stop pressed after the end, before the page's tick
        const char *told;
        // Value expected in the progress bar after the end: back to 0 after a complete transfer,
        // left at 99 after a short one.
        int progress;
    } rows[] = {
        {"whole transfer, seen by the tick", false, false, "Upgrade successful !", 0},
        {"short end, seen by the tick", true, false,
         "Upgrade failed: the board ended the transfer at 99 %. Please upgrade again.", 99},
        {"short end, Stop pressed first", true, true,
         "Upgrade failed: the board ended the transfer at 99 %. Please upgrade again.", 99},
    };
    const std::string image(300 * 1024, 'f');
    const std::string path = file("fw.bin");
    ASSERT_TRUE(trelvo::test::writeFile(path, image));
    // Shortens the main window's startup wait, because the loop below starts a new window for each
    // row. The last line of the test puts 500 ms back.
    TrelvoPrinterClassic::setStartupDelayMs(30);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The fixture's page goes first, because this test works on the page that the main window
        // opens for itself.
        m_page.reset();
        tlsimSetFault("flash_short_progress", false);
        // The region is filled with zeros before each row. Otherwise the image from an earlier row
        // could still be there and make a short transfer look complete in the comparison with
        // held.
        std::vector<unsigned char> zero(image.size(), 0);
        ASSERT_EQ(
            tlSpiFlash(m_handle, TL_FLASH_REGION_MAIN_LOGIC, TL_FLASH_WRITE, zero.data(), 0, unsigned(zero.size())), 0);
        // Lets the zero fill end, so that the window and its page meet a board that is not
        // writing.
        tlsimAdvanceTime(5000);
        auto window = std::make_unique<TrelvoPrinterClassic>(currentConfig(), m_handle, false);
        ASSERT_TRUE(window_start::started(*window));
        window->show();
        window->openEngineerSetWidget();
        // A QPointer turns null when the page is deleted, which is how the deletion is checked at
        // the end of the row.
        QPointer<EngineerSetWidget> p = window->engineerSetWidget();
        ASSERT_TRUE(p);
        EngineerFileDialogs d;
        d.openFile = [&path](QWidget *, const QString &, const QString &, const QString &) {
            return QString::fromStdString(path);
        };
        p->setFileDialogs(d);
        const auto button = [&p](const char *name) { return p->findChild<QPushButton *>(name); };
        QSignalSpy pageClosed(p.data(), &EngineerSetWidget::sigClose);
        takeMessages();
        // Clears the log after the zero fill and the window's start, so that the count of one
        // flash command below belongs to the click.
        tlsimClearCommands();

        button("btn_mainBoardUpdata")->click();
        ASSERT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 1);
        // The main window asked by the system, then through its close button.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(takeMessages(), QStringList{holding});
        // Stands ready to cancel an exit question if one opens. The empty messageSeen afterwards
        // shows that none came, so the refusal is given before the operator is asked anything.
        Operator asked([](TLDialog *box) { ::click(box, "btn_cancel"); });
        asked.arm();
        window->findChild<QPushButton *>("btn_close")->click();
        // Stopped at once, so that it does not answer a box opened later in the row.
        asked.timer.stop();
        EXPECT_EQ(asked.messageSeen, QString()); // no "Are you sure to exit?"
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(takeMessages(), QStringList{holding});
        // The page's own close.
        button("btn_close")->click();
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(pageClosed.count(), 0);
        EXPECT_EQ(takeMessages(), QStringList{holding});
        // Nothing was stopped: the board still writes.
        int finished = 1;
        // finished starts at 1, so a call that left it untouched would fail the next check. The
        // board has to write 0 for a transfer still running.
        ASSERT_EQ(tlGetActionStop(m_handle, TL_ACTION_SPI_FLASH, &finished), 0);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);

        // The fault is set only now, after the refused closes, and before the clock moves, so it
        // decides how this transfer ends and nothing earlier.
        tlsimSetFault("flash_short_progress", row.endsShort);
        tlsimAdvanceTime(5000);
        if (row.stopPressed)
            button("btn_stop")->click();
        else
            QTRY_VERIFY_WITH_TIMEOUT(button("btn_mainBoardUpdata")->isEnabled(), 3000);
        // Stop pressed after a short end must tell the same failure as the tick does, not that the
        // operator stopped the update.
        EXPECT_EQ(takeMessages(), QStringList{QString::fromUtf8(row.told)});
        EXPECT_TRUE(button("btn_mainBoardUpdata")->isEnabled());
        EXPECT_TRUE(button("btn_headBoardUpdata")->isEnabled());
        EXPECT_FALSE(button("btn_stop")->isEnabled());
        EXPECT_EQ(p->findChild<QProgressBar *>("progressBar")->value(), row.progress);
        // No stop command goes out even in the row that presses Stop, since the board had already
        // ended the transfer by itself.
        EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);
        std::string held(image.size(), '\0');
        ASSERT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0, reinterpret_cast<unsigned char *>(&held[0]),
                                 unsigned(held.size())),
                  0);
        // The flash content is checked as well as the message: it equals the image after a
        // complete transfer and differs from it after a short one.
        EXPECT_EQ(held == image, !row.endsShort);
        // A later Stop has nothing to stop and says nothing.
        button("btn_stop")->click();
        EXPECT_EQ(takeMessages(), QStringList());

        // The transfer over, the page and then the program close.
        button("btn_close")->click();
        EXPECT_EQ(pageClosed.count(), 1);
        // An object given to deleteLater() goes only when its deferred delete event is handled. No
        // event loop runs here, so the event is sent by hand, and the pointer has to be null after
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(window->close());
        window.reset();
        takeMessages();
    }
    // The fault and the startup delay live outside this test's objects, so both are put back for
    // the tests that run next.
    tlsimSetFault("flash_short_progress", false);
    TrelvoPrinterClassic::setStartupDelayMs(500);
}

// Imports from the same pack twice with different choices. The first choice imports nothing and
// must not raise sigSaved; the second brings in the cleaning file and raises it once.
TEST_F(EngineerOperations, APackImportReportsAndTellsTheWindowOnlyAfterAnImport)
{
    const std::string pack = file("p.cfg");
    const QByteArray clean = "<config><a/></config>";
    ASSERT_TRUE(trelvo::test::writeFile(
        pack, (ConfigPack::entryBytes(2, clean, QStringLiteral("c.xml"))
               + ConfigPack::entryBytes(1, QByteArray(4095, 'x'), QStringLiteral("temp.bin")))
                  .toStdString()));
    answer = QString::fromStdString(pack);
    QSet<quint32> offered;
    // Stands in for the box where the engineer ticks the parts. It receives the part numbers found
    // in the pack, and the returned set holds the parts to import.
    page().setPackChoices([&](QWidget *, const QSet<quint32> &o) -> std::optional<QSet<quint32>> {
        offered = o;
        return QSet<quint32>{1};
    });
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    click("btn_importConfigPack");
    EXPECT_EQ(offered, (QSet<quint32>{1, 2}));
    EXPECT_EQ(saved.count(), 0);
    // The first import still reports to the engineer, although the window hears nothing.
    EXPECT_EQ(takeMessages().size(), 1);

    page().setPackChoices([](QWidget *, const QSet<quint32> &) -> std::optional<QSet<quint32>> {
        return QSet<quint32>{2};
    });
    click("btn_importConfigPack");
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 2);
    // The file is placed byte for byte under Action, with the name it carries in the pack.
    EXPECT_EQ(trelvo::test::readFile(file("Action/c.xml")), clean.toStdString());
    // The cleaning file in use, in the settings and in the record alike.
    EXPECT_EQ(m_center->clean(), QStringLiteral("c.xml"));
    EXPECT_STREQ(currentConfig().stCommonConfig.sCleanCfgPathName, "action\\c.xml");
    takeMessages();
}

// A pack whose parameter and cleaning files land but cannot be made current
// (the settings file read-only) says so for each part and imports nothing;
// once the file takes them again the same pack is imported.
TEST_F(EngineerOperations, APackImportTheSettingsFileCannotTake)
{
    const std::string pack = file("p.cfg");
    const QByteArray param = QByteArray::fromStdString(
        trelvo::test::readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml"));
    const QByteArray clean = "<config><a/></config>";
    ASSERT_TRUE(trelvo::test::writeFile(
        pack, (ConfigPack::entryBytes(ConfigPack::ParamFile, param, QStringLiteral("P.xml"))
               + ConfigPack::entryBytes(ConfigPack::CleanFile, clean, QStringLiteral("c.xml")))
                  .toStdString()));
    answer = QString::fromStdString(pack);
    // A known cleaning file is set first, so that a refused import can be told from one that
    // changed the setting.
    ASSERT_TRUE(m_center->setClean(QStringLiteral("old.xml")));
    const QString path = m_center->path();
    const std::string ini = file("System/DeviceConfig.ini");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(ini)));
    // Chooses whatever the pack offers, here the parameter file and the cleaning file.
    page().setPackChoices([](QWidget *, const QSet<quint32> &o) -> std::optional<QSet<quint32>> { return o; });
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    QStringList shown;
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(ini.c_str(), 0444);
        click("btn_importConfigPack");
        // The messages are taken inside the block, and the checks come after it, when the settings
        // file can be written again.
        shown = takeMessages();
        ::chmod(ini.c_str(), 0644);
    }
    const QString settings = appDir() + "/System/DeviceConfig.ini";
    // The refused switch of the parameter file also holds back the cleaning file, so the report
    // has a line with the reason for each part.
    EXPECT_EQ(shown, QStringList{"Parameter Configuration: The parameter file was not switched: " + settings
                                 + " cannot be written.\nCleaning Configuration: not imported: the parameter file "
                                   "was not switched"});
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(m_center->path(), path);
    EXPECT_EQ(m_center->clean(), QStringLiteral("old.xml"));

    // Nothing is rebuilt or reset before the second try: the same page, pack and choice must
    // succeed once the file can be written.
    click("btn_importConfigPack");
    shown = takeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Parameter Configuration: imported\nCleaning Configuration: imported"));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(m_center->path(), QStringLiteral("P.xml"));
    EXPECT_EQ(m_center->clean(), QStringLiteral("c.xml"));
    // Reads the settings file itself, so the new path is known to be on disk and not only in the
    // settings object.
    EXPECT_TRUE(QString::fromStdString(trelvo::test::readFile(ini)).contains("path=P.xml"));
}

// Writes a log file by hand, then exports it, cleans it and exports again, once with log mode off
// and once with it on. Log mode changes only the area label; the exported text is the same in both
// rounds.
TEST_F(EngineerOperations, PrintLogExportsAsCsvAndCleans)
{
    // One log record is 368 bytes, filled with zeros so that its text fields end where the text
    // does. The export below finds the path at 0, page at 264, ypage at 268, area at 304 and end
    // time at 312.
    std::string record(368, '\0');
    // The path holds a comma and quotes on purpose, since both need care in a CSV field.
    record.replace(0, 9, "a,\"b.prn\"");
    const int page = 2, ypage = 1;
    const double area = 0.5;
    // The numbers are copied as raw bytes with an explicit length. Without the length, the copy
    // would stop at the first zero byte, as in the int 2.
    record.replace(264, 4, reinterpret_cast<const char *>(&page), 4);
    record.replace(268, 4, reinterpret_cast<const char *>(&ypage), 4);
    record.replace(304, 8, reinterpret_cast<const char *>(&area), 8);
    record.replace(312, 4, "t1,2");
    // The area total shows only in log mode; Clean follows it there.
    const struct
    {
        int logMode;
        const char *areaOpened;
        const char *areaCleaned;
    } modes[] = {{0, "", ""}, {1, "0.500 m2", "0.000 m2"}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.logMode);
        m_ui->setPrintLogMode(mode.logMode);
        // The file holds one whole record and the first 100 bytes of another. The incomplete one
        // must add neither a row to the export nor an area to the total.
        ASSERT_TRUE(trelvo::test::writeFile(file("Info.data"), record + record.substr(0, 100)));
        // The page is opened after the mode and the file are set, because the area label is
        // expected to be right as soon as the page is there.
        reopen();
        EXPECT_EQ(w<QLabel>("label_printAreaCount")->text(), QLatin1String(mode.areaOpened));
        answer = QString::fromStdString(file("log.csv"));
        click("pushButton");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Export successful!")});
        // The text starts with the UTF-8 byte order mark. Quotes inside a field are doubled, so
        // a,"b.prn" is written as "a,""b.prn""", and the comma in t1,2 stays within its quotes.
        EXPECT_EQ(trelvo::test::readFile(file("log.csv")),
                  "\xEF\xBB\xBF\"filePath\",\"page\",\"ypage\",\"area\",\"end time\"\n\"a,\"\"b.prn\"\"\",\"2\",1,\"0.5\",\"t1,2\"\n");
        click("pushButton_2");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Clean successful!")});
        EXPECT_EQ(QFile(QString::fromStdString(file("Info.data"))).size(), 0);
        EXPECT_EQ(w<QLabel>("label_printAreaCount")->text(), QLatin1String(mode.areaCleaned));
        // After Clean the export finds no record, so it says that the log is empty instead of
        // reporting success.
        click("pushButton");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Print log is empty!")});
    }

    // A target that cannot be created.
    ASSERT_TRUE(trelvo::test::writeFile(file("Info.data"), record));
    // The folders on this path do not exist, so the file cannot be created. The failure has to
    // reach both the message box and the log.
    answer = QString::fromStdString(file("no/such/folder/log.csv"));
    click("pushButton");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Create print log file error!")});
    EXPECT_TRUE(log().contains("Create print log file error!"));
}

// The data-speed test belongs to the page that started it: closing the page
// stops it on the board, and the next page starts a test with its first click.
TEST_F(EngineerOperations, TheSpeedTestEndsWithItsPage)
{
    click("btn_startTest");
    EXPECT_EQ(w<QPushButton>("btn_startTest")->text(), QStringLiteral("Stop Test"));
    click("btn_close");
    m_page.reset();
    // Closing the page and then destroying it must send one stop in total, not one for each.
    EXPECT_EQ(commands("tlSetBoardTestEn"), QStringList({"tlSetBoardTestEn on=1", "tlSetBoardTestEn on=0"}));

    tlsimClearCommands();
    click("btn_startTest");
    EXPECT_EQ(commands("tlSetBoardTestEn"), QStringList{"tlSetBoardTestEn on=1"});
    EXPECT_EQ(w<QPushButton>("btn_startTest")->text(), QStringLiteral("Stop Test"));
    click("btn_startTest");
    EXPECT_EQ(commands("tlSetBoardTestEn"), QStringList({"tlSetBoardTestEn on=1", "tlSetBoardTestEn on=0"}));
    EXPECT_EQ(w<QPushButton>("btn_startTest")->text(), QStringLiteral("Start Test"));
}

// "Export config" over a file the save dialog offered to replace.
TEST_F(EngineerOperations, ExportConfigReplacesAnExistingFile)
{
    // QFile::copy() does not replace an existing file, so the assertion also shows that the folder
    // did not hold this one yet.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml"),
                            QString::fromStdString(file("SoftConfig/trelvo_default.xml"))));
    const std::string target = file("exports/shop.xml");
    // The old content is plain text that could not come from an export, so finding any of it later
    // would show that the file was not fully replaced.
    ASSERT_TRUE(trelvo::test::writeFile(target, "an older export"));
    answer = QString::fromStdString(target);
    click("btn_exportConfig");
    EXPECT_EQ(asked, QStringList{QStringLiteral("Config file")});
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Export config file successful!")});
    const std::string written = trelvo::test::readFile(target);
    EXPECT_NE(written.find("value=\"shop.xml\""), std::string::npos) << "named after its file";
    EXPECT_EQ(written.find("an older export"), std::string::npos);
    EXPECT_EQ(QDir(QString::fromStdString(file("exports"))).entryList(QDir::Files), QStringList{"shop.xml"})
        << "no temporary file left";
}

// Covers the two UV points taken from the carriage position, a lamp register and the test chart,
// which the page requests by posting an event.
TEST_F(EngineerOperations, UvPointsLampsAndTheTestChart)
{
    // Qt disables the children of a checkable group box while it is unchecked, and click() does
    // nothing on a disabled button.
    w<QGroupBox>("groupBox_UVEnable")->setChecked(true);
    ASSERT_EQ(tlXMotorMove(m_handle, TL_AXIS_MOVE_ABSOLUTE, 100), 0);
    // The move has to end before the point is taken, or the position read would be one on the way.
    tlsimAdvanceTime(kSettleMs);
    click("btn_uvStartPoint");
    EXPECT_FALSE(text("lineEdit_77").isEmpty());
    ASSERT_EQ(tlXMotorMove(m_handle, TL_AXIS_MOVE_ABSOLUTE, 160.5), 0);
    tlsimAdvanceTime(kSettleMs);
    click("btn_uvEndFile");
    // The end is shown as a distance from the start point: 160.5 - 100 = 60.50.
    EXPECT_EQ(text("lineEdit_78"), QStringLiteral("60.50"));
    click("pushButton_34");
    click("pushButton_34");
    // Each of the two clicks must write register 0x120 once.
    EXPECT_EQ(commands("tlWriteUint 0x120=").size(), 2);

    // The collector has to exist before the click, and the posted event arrives only when
    // processEvents() runs.
    PostedEvents events;
    click("btn_printUVTestFile");
    QCoreApplication::processEvents();
    EXPECT_EQ(events.texts(tlevent::PrintTestFile::kType), QStringList{QStringLiteral("40012")});
}

// The power-on action test of each motor tab: three legs with the typed
// values, the start button and its partners disabled until the last leg
// ends, a refused leg reported and the buttons usable again.
TEST_F(EngineerOperations, ThePowerOnActionTestsRunTheirThreeLegs)
{
    const struct
    {
        const char *name;
        const char *start;
        const char *partner; // disabled with the start button
        // Fields read for the first leg. The order of the names matters, because the loop below
        // fills them by index.
        const char *first[3]; // speed, acceleration, end distance
        // Fields read for the second and third legs. In the X row the speed and acceleration
        // fields are the same as for the first leg.
        const char *later[3]; // speed, acceleration, return distance
        void (EngineerSetWidget::*tick)();
        // Board function that carries the legs. It serves both to pick the commands out of the log
        // and to arm the refusal.
        const char *call;
        // Expected commands in order: out by the typed end distance, back with pulses=-1, which is
        // no typed value, then out again by the return distance.
        QStringList legs;
    } rows[] = {
        {"X", "pushButton_7", "pushButton_32", {"lineEdit_27", "lineEdit_26", "lineEdit_29"},
         {"lineEdit_27", "lineEdit_26", "lineEdit_28"}, &EngineerSetWidget::onXMotrMoveTestTimeOut,
         "tlMotorXMoveTest",
         {"tlMotorXMoveTest motor=0 dir=0 speed=3000.0 acc=300.0 pulses=5000",
          "tlMotorXMoveTest motor=0 dir=1 speed=3000.0 acc=300.0 pulses=-1",
          "tlMotorXMoveTest motor=0 dir=0 speed=3000.0 acc=300.0 pulses=700"}},
        {"Y", "pushButton_18", "pushButton_9", {"lineEdit_48", "lineEdit_47", "lineEdit_50"},
         {"lineEdit_36", "lineEdit_35", "lineEdit_37"}, &EngineerSetWidget::onYMotrMoveTestTimeOut, "tlMotorMove",
         {"tlMotorMove motor=1 dir=0 speed=3000.0 acc=300.0 pulses=5000",
          "tlMotorMove motor=1 dir=1 speed=2500.0 acc=250.0 pulses=-1",
          "tlMotorMove motor=1 dir=0 speed=2500.0 acc=250.0 pulses=700"}},
        {"Z", "z", "pushButton_22", {"lineEdit_66", "lineEdit_65", "lineEdit_68"},
         {"lineEdit_58", "lineEdit_57", "lineEdit_59"}, &EngineerSetWidget::onZMotrMoveTestTimeOut, "tlMotorMove",
         {"tlMotorMove motor=4 dir=0 speed=3000.0 acc=300.0 pulses=5000",
          "tlMotorMove motor=4 dir=1 speed=2500.0 acc=250.0 pulses=-1",
          "tlMotorMove motor=4 dir=0 speed=2500.0 acc=250.0 pulses=700"}},
    };
    // The tests' first legs come from the board parameter block.
    click("btn_loadBoard");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The board's own power-on moves have ended.
        tlsimAdvanceTime(kSettleMs);
        tlsimClearCommands();
        // The later values go in before the first ones. On X both name the same fields, so 3000
        // and 300 overwrite 2500 and 250 and hold for all three legs; on Y and Z the later legs
        // keep 2500 and 250.
        setText(row.later[0], "2500");
        setText(row.later[1], "250");
        setText(row.first[0], "3000");
        setText(row.first[1], "300");
        setText(row.first[2], "5000");
        setText(row.later[2], "700");
        click(row.start);
        EXPECT_FALSE(w<QPushButton>(row.start)->isEnabled());
        EXPECT_FALSE(w<QPushButton>(row.partner)->isEnabled());
        for (int leg = 0; leg < 3; ++leg) {
            // A tick while the motor moves starts nothing.
            (page().*row.tick)();
            // The first settle starts the second leg, the next one the third, and the last ends
            // the test and frees the buttons.
            settle(row.tick);
        }
        EXPECT_EQ(commands(row.call).join('\n').toStdString(), row.legs.join('\n').toStdString());
        EXPECT_TRUE(w<QPushButton>(row.partner)->isEnabled());
        EXPECT_TRUE(takeMessages().isEmpty());

        // A board that refuses the second leg ends the test with its code.
        click(row.start);
        // Armed after the start click, so the first leg is accepted and the refusal meets the
        // second one, which the tick sends.
        tlsimFailNext(row.call, 13);
        settle(row.tick);
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The device refused the command (code 13).")});
        EXPECT_TRUE(w<QPushButton>(row.partner)->isEnabled());
        tlsimAdvanceTime(kSettleMs);
    }

    // A value the board's argument cannot hold starts nothing.
    tlsimClearCommands();
    // 99999999999 is larger than any 32-bit integer, whose unsigned limit is 4294967295. It must
    // be refused with a message, not cut down to some other distance.
    setText("lineEdit_50", "99999999999");
    click("pushButton_18");
    EXPECT_EQ(tlsimCountCommands("tlMotorMove"), 0);
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(w<QPushButton>("pushButton_18")->isEnabled());
}

// Move End and Move Orign: the motor's own move buttons usable while it
// runs, the group's Move buttons not, all back once it rests.
TEST_F(EngineerOperations, AStartedMoveLocksTheGroupMoveUntilTheMotorRests)
{
    const struct
    {
        const char *name;
        const char *end;
        const char *origin;
        // Buttons that must stay disabled while this motor runs. Z has two of them, the other
        // motors one.
        QStringList locked;
        void (EngineerSetWidget::*poll)();
    } rows[] = {
        {"X", "pushButton_4", "pushButton_6", {"btn_XMotorAutoCalculation"}, &EngineerSetWidget::onXMotrStateTimeOut},
        {"Y", "pushButton_15", "pushButton_17", {"pushButton_9"}, &EngineerSetWidget::onYMotrStateTimeOut},
        {"Z", "pushButton_25", "pushButton_27", {"pushButton_22", "pushButton_24"},
         &EngineerSetWidget::onZMotrStateTimeOut},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Only the origin button is pressed. Both it and the end button are then expected to stay
        // enabled, so the operator can still act on the moving motor.
        click(row.origin);
        for (const QString &name : row.locked)
            EXPECT_FALSE(w<QPushButton>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
        EXPECT_TRUE(w<QPushButton>(row.end)->isEnabled());
        EXPECT_TRUE(w<QPushButton>(row.origin)->isEnabled());
        // The buttons come back only through the poll, which has to find the motor at rest.
        settle(row.poll);
        for (const QString &name : row.locked)
            EXPECT_TRUE(w<QPushButton>(name.toLatin1().constData())->isEnabled()) << name.toStdString();
    }
}

// The cleaning page's Test buttons follow their fields: a position the
// machine does not use (-1) cannot be tested, and the end of another
// sequence does not bring its button back.
TEST_F(EngineerOperations, CleaningTestButtonsFollowTheirFields)
{
    TL_PRINTER_CONFIG cfg = currentConfig();
    // Position 4 and the scrap height are marked unused, and they turn off pushButton_43 and
    // pushButton_48. The value 300 gives the other motor a usable position.
    cfg.stCleanPara.dbXMotoPos[4] = -1;
    cfg.stCleanPara.nICScrapHeight = -1;
    cfg.stCleanPara.nSIMotoPos[0] = 300;
    setConfig(cfg);
    // The page has to be built again, because its fields and buttons were filled from the earlier
    // record.
    m_page.reset();
    QSet<QString> absent{"pushButton_43", "pushButton_48"};
    for (const char *name : {"pushButton_32", "pushButton_43", "pushButton_45", "pushButton_48", "pushButton_49"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(w<QPushButton>(name)->isEnabled(), !absent.contains(QLatin1String(name)));
    }
    setText("lineEdit_103", "700");
    click("pushButton_45");
    for (int i = 0; i < 3; ++i)
        settle(&EngineerSetWidget::onICMotrMoveTestTimeOut);
    EXPECT_TRUE(w<QPushButton>("pushButton_46")->isEnabled());
    // The end of the sequence frees the buttons it had locked, but pushButton_48 belongs to an
    // unused position and must stay disabled.
    EXPECT_FALSE(w<QPushButton>("pushButton_48")->isEnabled());
    click("pushButton_32");
    settle(&EngineerSetWidget::onXMotrMoveTestTimeOut);
    EXPECT_TRUE(w<QPushButton>("pushButton_33")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("pushButton_43")->isEnabled());
}

// "Import config" asks before it overwrites anything: a refusal leaves the
// current configuration, the program folder and the board alone.
TEST_F(EngineerOperations, ImportConfigAsksBeforeItOverwrites)
{
    const std::string chosen = file("import me.xml");
    ASSERT_TRUE(trelvo::test::writeFile(
        chosen, trelvo::test::readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml")));
    answer = QString::fromStdString(chosen);
    const QString before = m_center->path();
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    QStringList questions;
    // Has to be called before the click. The question box holds up click() until it is answered,
    // so only a timer queued beforehand can run inside the box's event loop, note the question and
    // close it.
    const auto answerNextBox = [&questions](bool accept) {
        QTimer::singleShot(0, [&questions, accept] {
            // Notes the text of visible TLDialog boxes only, so hidden dialogs that still exist do
            // not add to the list.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<TLDialog *>(top); box && box->isVisible())
                    if (auto *label = box->findChild<QLabel *>(QStringLiteral("label_message")))
                        questions << label->text();
            TLEvent::post(tlevent::CloseBox{accept});
        });
    };

    answerNextBox(false);
    click("btn_inportConfig");
    EXPECT_EQ(questions, QStringList{QStringLiteral("Are you sure to import and overwrite parameters?")});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("SoftConfig/import me.xml"))));
    EXPECT_EQ(m_center->path(), before);
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    EXPECT_EQ(saved.count(), 0);

    answerNextBox(true);
    click("btn_inportConfig");
    // The question is asked again for the second try; the earlier refusal is not remembered.
    EXPECT_EQ(questions.size(), 2);
    // The copy is the configuration, named after itself; the chosen file stays as it was.
    EXPECT_EQ(ParamXmlHelper::instance()->getConfigName(QString::fromStdString(file("SoftConfig/import me.xml"))),
              QStringLiteral("import me.xml"));
    // Only the copy in SoftConfig gets the new name. The chosen file still equals the default file
    // byte for byte.
    EXPECT_EQ(trelvo::test::readFile(chosen),
              trelvo::test::readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml"));
    EXPECT_EQ(m_center->path(), QStringLiteral("import me.xml"));
    // The new parameters are backed up on the board exactly once, and sigSaved follows with the
    // same argument, 2, as after a pack import.
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 1);
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(takeMessages().isEmpty());
}

// An imported parameter file the settings file cannot make current (read-only)
// is not switched to: the engineer is told, the board keeps its parameters and
// the window hears of no switch; the same import later goes through.
TEST_F(EngineerOperations, ImportConfigTheSettingsFileCannotTake)
{
    const std::string chosen = file("in.xml");
    ASSERT_TRUE(trelvo::test::writeFile(
        chosen, trelvo::test::readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml")));
    answer = QString::fromStdString(chosen);
    const QString before = m_center->path();
    const std::string ini = file("System/DeviceConfig.ini");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(ini)));
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    // Accepts the question without noting it. As it works through a queued timer, it has to be
    // called before the click that opens the box.
    const auto acceptNextBox = [] { QTimer::singleShot(0, [] { TLEvent::post(tlevent::CloseBox{true}); }); };
    QStringList shown;
    {
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(ini.c_str(), 0444);
        acceptNextBox();
        click("btn_inportConfig");
        shown = takeMessages();
        ::chmod(ini.c_str(), 0644);
    }
    // The engineer has accepted, so the only message left is the reason for the failed switch,
    // with the full path of the file that could not be written.
    EXPECT_EQ(shown, QStringList{"The parameter file was not switched: " + appDir()
                                 + "/System/DeviceConfig.ini cannot be written."});
    EXPECT_EQ(m_center->path(), before);
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
    EXPECT_EQ(saved.count(), 0);

    acceptNextBox();
    click("btn_inportConfig");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(m_center->path(), QStringLiteral("in.xml"));
    // The refused try sent no backup, so the count of one belongs to this import alone.
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 1);
    ASSERT_EQ(saved.count(), 1);
}

// A pack whose sub-configuration is named as the configuration ("mine.xml")
// or as the pack's parameter file ("P.xml"), imported whole in each load
// mode: with the switch refused (the printer away in "Board", the parameter
// member a cleaning file) nothing of the pack is placed, the program does
// not restart, and after a restart the record, the board's copy, the name,
// the files, their backups and the title are those of before; with the
// switch made they are those of "P.xml", and the sub-configuration replaces
// neither file. One test a load mode, so that the modes run side by side.
class PackSubConfigurationInMode : public EngineerOperations, public ::testing::WithParamInterface<int>
{
};

// The values are the load modes as setLoadConfigSel() takes them, and each also picks its rows
// from the table in the test.
INSTANTIATE_TEST_SUITE_P(LoadModes, PackSubConfigurationInMode, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == 1 ? "Local" : info.param == 2 ? "Board" : "Soft");
                         });

// Each row sets up "mine.xml" as the configuration, imports a pack and checks files, record, board
// copy and settings, then starts the program again and repeats the checks. Three pairs of margins
// show whose values ended up where: 7/1 for "mine.xml", 42/9 for "P.xml" and 55/5 for the
// sub-configuration, which must show up nowhere.
TEST_P(PackSubConfigurationInMode, NamedAsTheConfigurationItReplacesNothingBesideTheSwitch)
{
    // What becomes of the switch: refused because the printer is unplugged, refused because the
    // parameter member holds a cleaning file, or made.
    enum class Switch { RefusedAway, RefusedCleaning, Made };
    const struct
    {
        const char *what;
        int mode;
        const char *subName;
        Switch outcome;
    } rows[] = {
        {"Local, sub as the configuration, parameter member a cleaning file", 1, "mine.xml", Switch::RefusedCleaning},
        {"Local, sub as the configuration, switched", 1, "mine.xml", Switch::Made},
        {"Local, sub as the parameter file, parameter member a cleaning file", 1, "P.xml", Switch::RefusedCleaning},
        {"Local, sub as the parameter file, switched", 1, "P.xml", Switch::Made},
        {"Board, sub as the configuration, printer away", 2, "mine.xml", Switch::RefusedAway},
        {"Board, sub as the configuration, parameter member a cleaning file", 2, "mine.xml", Switch::RefusedCleaning},
        {"Board, sub as the configuration, switched", 2, "mine.xml", Switch::Made},
        {"Board, sub as the parameter file, printer away", 2, "P.xml", Switch::RefusedAway},
        {"Board, sub as the parameter file, parameter member a cleaning file", 2, "P.xml", Switch::RefusedCleaning},
        {"Board, sub as the parameter file, switched", 2, "P.xml", Switch::Made},
        {"Soft, sub as the configuration, parameter member a cleaning file", 3, "mine.xml", Switch::RefusedCleaning},
        {"Soft, sub as the configuration, switched", 3, "mine.xml", Switch::Made},
        {"Soft, sub as the parameter file, parameter member a cleaning file", 3, "P.xml", Switch::RefusedCleaning},
        {"Soft, sub as the parameter file, switched", 3, "P.xml", Switch::Made},
    };
    TrelvoPrinterClassic::setStartupDelayMs(30);
    // Scope guards are used because a failed ASSERT returns from the test at once; the delay and
    // the settings are still put back then.
    const auto startupDelay = qScopeGuard([] { TrelvoPrinterClassic::setStartupDelayMs(500); });
    const auto unmark = qScopeGuard([this] {
        BoardCopy::setOutdated(m_center.get(), false);
        m_center->setLoadConfigSel(1);
    });
    // Parameter files of the installation: X and Y margins x/y, named name.
    const TL_PRINTER_CONFIG base = currentConfig();
    // Builds a parameter file by saving a changed copy of the base record and reading the bytes
    // back. The temporary folder lasts only for the call, so nothing is left in the program
    // folder.
    const auto paramFile = [&base](const char *name, double x, double y) {
        TL_PRINTER_CONFIG cfg = base;
        RecordText::write(cfg.stUiConfig.szName, QString::fromLatin1(name));
        cfg.stCommonConfig.stMarginConfig.fX1Margin = x;
        cfg.stCommonConfig.stMarginConfig.fY1Margin = y;
        std::memset(cfg.stCommonConfig.sCleanCfgPathName, 0, sizeof cfg.stCommonConfig.sCleanCfgPathName);
        trelvo::test::TempDir made{"parampack"};
        EXPECT_TRUE(CPrintParam().saveConfigFile(made.file("p.xml").c_str(), cfg));
        return QByteArray::fromStdString(trelvo::test::readFile(made.file("p.xml")));
    };
    const QByteArray mine = paramFile("mine.xml", 7, 1);
    const QByteArray switched = paramFile("P.xml", 42, 9);
    // Well-formed XML but no parameter file, so placing it as the pack's parameter member makes
    // the switch fail.
    const QByteArray kClean = "<config><a/></config>";
    // Returns the record stored on the board as raw bytes, so that two states can be compared
    // whole. It is zeroed first, so a failed read gives zeros and not leftover memory.
    const auto boardCopy = [] {
        TL_PRINTER_CONFIG stored;
        std::memset(&stored, 0, sizeof stored);
        EXPECT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0);
        return QByteArray(reinterpret_cast<const char *>(&stored), sizeof stored);
    };
    const auto record = [] {
        const TL_PRINTER_CONFIG cfg = currentConfig();
        return QByteArray(reinterpret_cast<const char *>(&cfg), sizeof cfg);
    };
    const auto read = [this](const char *relative) {
        return QByteArray::fromStdString(trelvo::test::readFile(file(relative)));
    };
    // Reads the two margins out of raw record bytes. The array must hold a whole
    // TL_PRINTER_CONFIG; the size is not checked here.
    const auto margins = [](const QByteArray &bytes) {
        const auto *cfg = reinterpret_cast<const TL_PRINTER_CONFIG *>(bytes.constData());
        return std::pair<double, double>(cfg->stCommonConfig.stMarginConfig.fX1Margin,
                                         cfg->stCommonConfig.stMarginConfig.fY1Margin);
    };

    for (const auto &row : rows) {
        if (row.mode != GetParam())
            continue;
        SCOPED_TRACE(row.what);
        // "mine.xml" (7/1) is the configuration: its file, its backup, the
        // record and the board's copy.
        restart();
        // Both folders are emptied, so a "P.xml" placed by an earlier row cannot be taken for one
        // left by this import.
        for (const char *folder : {"SoftConfig", "Back"})
            QDir(appDir() + "/" + folder).removeRecursively();
        ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/mine.xml"), mine.toStdString()));
        ASSERT_TRUE(trelvo::test::writeFile(file("Back/mine.xml"), mine.toStdString()));
        {
            auto cfg = std::make_unique<TL_PRINTER_CONFIG>();
            ASSERT_TRUE(CPrintParam().loadConfigFile(file("SoftConfig/mine.xml").c_str(), *cfg));
            setConfig(*cfg);
        }
        // The backup comes after setConfig(), so that the board's copy carries the 7/1 record too.
        ASSERT_EQ(tlBackupCfgPara(m_handle, nullptr), 0);
        ASSERT_TRUE(m_center->setPath("mine.xml"));
        ASSERT_TRUE(m_center->setLoadConfigSel(row.mode));
        ASSERT_TRUE(BoardCopy::setOutdated(m_center.get(), false));
        // Taken once the starting state is complete, so any difference found after a refused
        // import was made by that import.
        const QByteArray recordBefore = record(), boardBefore = boardCopy();

        // The pack: "P.xml" (42/9, or a cleaning file), the sub-configuration 55/5.
        const std::string pack = file("p.cfg");
        ASSERT_TRUE(trelvo::test::writeFile(
            pack, (ConfigPack::entryBytes(ConfigPack::ParamFile, row.outcome == Switch::RefusedCleaning ? kClean : switched,
                                          QStringLiteral("P.xml"))
                   + ConfigPack::entryBytes(ConfigPack::SubConfig, paramFile(row.subName, 55, 5),
                                            QString::fromLatin1(row.subName)))
                      .toStdString()));
        // The page is opened on the configuration just set up, and before the printer is unplugged
        // below.
        reopen();
        answer = QString::fromStdString(pack);
        page().setPackChoices([](QWidget *, const QSet<quint32> &o) -> std::optional<QSet<quint32>> { return o; });
        if (row.outcome == Switch::RefusedAway) {
            ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
        }
        QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
        click("btn_importConfigPack");
        const QStringList shown = takeMessages();
        // Plugged in again before the first check that can end the test, so a failure does not
        // leave the simulator without its printer.
        ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
        ASSERT_EQ(shown.size(), 1);
        const bool made = row.outcome == Switch::Made;
        EXPECT_EQ(saved.count(), made ? 1 : 0) << shown[0].toStdString();
        // The sub-configuration is refused even when the switch succeeds. Then both names are
        // taken, "mine.xml" by the old configuration and "P.xml" by the new one, and the reason
        // names the file.
        EXPECT_TRUE(shown[0].contains(made ? "Subparameter Configuration: not imported: " + QString::fromLatin1(row.subName)
                                                 + " is the configuration's own file name"
                                           : QStringLiteral("Subparameter Configuration: not imported: the parameter "
                                                            "file was not switched")))
            << shown[0].toStdString();

        // What the import left, then what the program started again (its
        // connection made, its backup written) shows.
        const QString name = made ? "P.xml" : "mine.xml";
        // Run twice, right after the import and after the restart. A failed ASSERT in here leaves
        // only this lambda, and the test goes on.
        const auto holdsTheConfiguration = [&](const char *when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(m_center->path(), name);
            // The old file and its backup keep their bytes in both outcomes, even when the
            // sub-configuration carries the same name.
            EXPECT_EQ(read("SoftConfig/mine.xml"), mine);
            EXPECT_EQ(read("Back/mine.xml"), mine);
            if (made) {
                auto placed = std::make_unique<TL_PRINTER_CONFIG>();
                ASSERT_TRUE(CPrintParam().loadConfigFile(file("SoftConfig/P.xml").c_str(), *placed));
                // The placed file is judged by loading it and comparing its margins, not by its
                // bytes.
                EXPECT_EQ(margins(QByteArray(reinterpret_cast<const char *>(placed.get()), sizeof *placed)),
                          std::pair(42.0, 9.0));
                EXPECT_EQ(margins(record()), std::pair(42.0, 9.0));
                EXPECT_EQ(RecordText::read(currentConfig().stUiConfig.szName), name);
                // "Soft" keeps no copy on the board.
                if (row.mode != 3) {
                    EXPECT_EQ(margins(boardCopy()), std::pair(42.0, 9.0));
                    EXPECT_EQ(RecordText::read(reinterpret_cast<const TL_PRINTER_CONFIG *>(boardCopy().constData())
                                                   ->stUiConfig.szName),
                              name);
                } else {
                    // In mode 3 the import must leave the board's copy exactly as it was, so it
                    // still holds the 7/1 record although the program now uses 42/9.
                    EXPECT_EQ(boardCopy(), boardBefore);
                }
            } else {
                EXPECT_FALSE(QFile::exists(appDir() + "/SoftConfig/P.xml"));
                EXPECT_FALSE(QFile::exists(appDir() + "/Back/P.xml"));
                EXPECT_EQ(margins(record()), std::pair(7.0, 1.0));
                EXPECT_EQ(margins(boardCopy()), std::pair(7.0, 1.0));
            }
        };
        holdsTheConfiguration("imported");
        if (!made) {
            // The exact comparison is made only here, before the restart. Afterwards the margins,
            // the name and the files are compared.
            EXPECT_EQ(record(), recordBefore);
            EXPECT_EQ(boardCopy(), boardBefore);
        }
        restart();
        // The window starts with handle 0 in place of the fixture's handle, and gets its
        // connection through the worker started below.
        auto window = std::make_unique<TrelvoPrinterClassic>(currentConfig(), 0, false);
        // Waits for the device move the simulated clock, so they take no real time.
        window->setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });
        ASSERT_TRUE(window_start::started(*window));
        std::unique_ptr<RunningOpenWorker> worker;
        ASSERT_TRUE(window_start::connected(*window, [&] { worker = std::make_unique<RunningOpenWorker>(m_center.get()); }));
        // The backup is written while events are handled, so the test keeps processing them until
        // the file in Back equals the one in SoftConfig.
        EXPECT_TRUE(trelvo::test::waitUntil([&] {
            QApplication::processEvents();
            return read(("Back/" + name).toUtf8().constData()) == read(("SoftConfig/" + name).toUtf8().constData());
        }));
        const QString title = window->findChild<QLabel *>("label_titleComfig")->text();
        // The space after the name makes sure that the whole name is matched and not just its
        // beginning.
        EXPECT_TRUE(title.startsWith("TrelvoPrinterApp " + name + " ")) << title.toStdString();
        // Worker and window are gone before the last checks, so these see the state the program
        // leaves behind, and the next row can restart.
        worker.reset();
        window.reset();
        takeMessages();
        holdsTheConfiguration("started again");
    }
}
