// The page's hands-on operations, driven through its buttons offscreen
// against the simulated board: what the operator sees, the files written
// and what reached the board.
#include "ConfigPack.h"
#include "EngineerPageFixture.h"
#include "PostedEvents.h"
#include "TLEventTypes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Long enough for any move of the default machine to end.
constexpr double kSettleMs = 600000;

} // namespace

class EngineerOperations : public EngineerPageFixture
{
protected:
    void SetUp() override
    {
        EngineerPageFixture::SetUp();
        EngineerFileDialogs d;
        d.openFile = d.saveFile = [this](QWidget *, const QString &caption, const QString &, const QString &) {
            asked << caption;
            return answer;
        };
        page().setFileDialogs(d);
        tlsimClearCommands();
    }
    void click(const char *name) { w<QPushButton>(name)->click(); }
    void setText(const char *name, const char *text) { w<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    QString text(const char *name) { return w<QLineEdit>(name)->text(); }
    // Moves the board's clock on, then runs the page's timers once.
    void settle(void (EngineerSetWidget::*tick)())
    {
        tlsimAdvanceTime(kSettleMs);
        (page().*tick)();
    }
    static QStringList commands(const char *prefix)
    {
        QStringList found;
        char line[512];
        for (int i = 0; i < tlsimCommandCount(); ++i)
            if (tlsimCommandAt(i, line, sizeof line) == 0 && QString::fromUtf8(line).startsWith(QLatin1String(prefix)))
                found << QString::fromUtf8(line).section(QStringLiteral(" -> "), 0, 0);
        return found;
    }

    QStringList asked;
    QString answer;
};

TEST_F(EngineerOperations, AMotorMovesShowsItsStateAndStops)
{
    setText("lineEdit_71", "1500");
    setText("lineEdit_70", "2000.4");
    setText("lineEdit_69", "200");
    click("pushButton_29"); // IC Move End
    EXPECT_EQ(commands("tlMotorMove"), QStringList{"tlMotorMove motor=2 dir=0 speed=2000.0 acc=200.0 pulses=1500"});
    EXPECT_TRUE(w<QPushButton>("pushButton_30")->isEnabled());
    page().onICMotrStateTimeOut();
    EXPECT_EQ(w<QLabel>("label_21")->text(), QStringLiteral("The motor is in motion"));
    // A second press on the moving motor stops it.
    click("pushButton_31");
    EXPECT_EQ(commands("tlMotorStop"), QStringList{"tlMotorStop motor=2"});
    settle(&EngineerSetWidget::onICMotrStateTimeOut);
    EXPECT_NE(w<QLabel>("label_21")->text(), QStringLiteral("The motor is in motion"));
    EXPECT_FALSE(w<QPushButton>("pushButton_30")->isEnabled());

    // A refused move names its code.
    tlsimFailNext("tlMotorMove", 13);
    click("pushButton_35");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The device refused the command (code 13).")});
}

TEST_F(EngineerOperations, TwoCleaningSequencesRunSideBySide)
{
    setText("lineEdit_103", "700");
    setText("lineEdit_107", "300");
    w<QLineEdit>("lineEdit_103")->setEnabled(true);
    w<QLineEdit>("lineEdit_107")->setEnabled(true);
    click("pushButton_45"); // capping flash height
    click("pushButton_49"); // wiper position 1
    EXPECT_FALSE(w<QPushButton>("pushButton_46")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("pushButton_50")->isEnabled());
    for (int i = 0; i < 4; ++i) {
        tlsimAdvanceTime(kSettleMs);
        page().onICMotrMoveTestTimeOut();
        page().onSIMotrMoveTestTimeOut();
    }
    const QStringList moves = commands("tlMotorMove");
    EXPECT_EQ(moves.filter(QStringLiteral("motor=2")).size(), 2);
    EXPECT_EQ(moves.filter(QStringLiteral("motor=3")).size(), 2);
    EXPECT_TRUE(moves.last().endsWith(QStringLiteral("pulses=300")) || moves.contains(QStringLiteral("tlMotorMove motor=3 dir=0 speed=2000.0 acc=200.0 pulses=300")));
    EXPECT_TRUE(moves.filter(QStringLiteral("motor=2 dir=0")).value(0).endsWith(QStringLiteral("pulses=700")));
    EXPECT_TRUE(w<QPushButton>("pushButton_46")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("pushButton_50")->isEnabled());

    // A field the machine does not use moves nothing.
    tlsimClearCommands();
    w<QLineEdit>("lineEdit_91")->setEnabled(false);
    click("pushButton_32");
    EXPECT_EQ(tlsimCountCommands("tlXMotorMove"), 0);
}

TEST_F(EngineerOperations, BoardTestOutputsRegistersAndFlashSpray)
{
    ASSERT_EQ(tlMB24vOut(m_handle, 3, 1), 0);
    click("btn_24v_3");
    EXPECT_FALSE(w<QPushButton>("btn_24v_3")->isChecked());
    click("btn_24v_3");
    EXPECT_TRUE(w<QPushButton>("btn_24v_3")->isChecked());
    EXPECT_EQ(commands("tlMB24vOut output=3"),
              QStringList({"tlMB24vOut output=3 on=1", "tlMB24vOut output=3 on=0", "tlMB24vOut output=3 on=1"}));

    setText("lineEdit_address", "1a");
    setText("lineEdit_data_1", "12345");
    click("btn_write");
    EXPECT_EQ(tlsimCountCommands("tlWriteUint16"), 0);
    EXPECT_EQ(takeMessages().size(), 1);
    setText("lineEdit_data_1", "beef");
    click("btn_write");
    EXPECT_EQ(text("lineEdit_address"), QStringLiteral("001A"));
    EXPECT_EQ(text("lineEdit_data_1"), QStringLiteral("BEEF"));
    setText("lineEdit_data_1", "");
    click("btn_read");
    EXPECT_EQ(text("lineEdit_data_1"), QStringLiteral("BEEF"));
    EXPECT_TRUE(log().contains(QStringLiteral("Write register successfully :1a beef")));
}

TEST_F(EngineerOperations, FirmwareUpdateWithProgressAndStop)
{
    const std::string path = file("fw.bin");
    ASSERT_TRUE(trelvo::test::writeFile(path, std::string(300 * 1024, 'f')));
    answer = QString::fromStdString(path);
    click("btn_mainBoardUpdata");
    EXPECT_FALSE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("btn_stop")->isEnabled());
    page().onRWFlashTimeOut();
    tlsimAdvanceTime(5000);
    page().onRWFlashTimeOut();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Upgrade successful !")});
    EXPECT_TRUE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btn_stop")->isEnabled());

    click("btn_headBoardUpdata");
    click("btn_stop");
    EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 1);
    EXPECT_TRUE(w<QPushButton>("btn_headBoardUpdata")->isEnabled());
    takeMessages();

    // A file that cannot go says why and leaves the buttons usable.
    ASSERT_TRUE(trelvo::test::writeFile(path, ""));
    click("btn_mainBoardUpdata");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The firmware file is empty.")});
    EXPECT_TRUE(w<QPushButton>("btn_mainBoardUpdata")->isEnabled());
}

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
    page().setPackChoices([&](QWidget *, const QSet<quint32> &o) -> std::optional<QSet<quint32>> {
        offered = o;
        return QSet<quint32>{1};
    });
    QSignalSpy saved(&page(), &EngineerSetWidget::sigSaved);
    click("btn_importConfigPack");
    EXPECT_EQ(offered, (QSet<quint32>{1, 2}));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(takeMessages().size(), 1);

    page().setPackChoices([](QWidget *, const QSet<quint32> &) -> std::optional<QSet<quint32>> {
        return QSet<quint32>{2};
    });
    click("btn_importConfigPack");
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toInt(), 2);
    EXPECT_EQ(trelvo::test::readFile(file("Action/c.xml")), clean.toStdString());
    takeMessages();
}

TEST_F(EngineerOperations, PrintLogExportsAsCsvAndCleans)
{
    std::string record(368, '\0');
    record.replace(0, 9, "a,\"b.prn\"");
    const int page = 2, ypage = 1;
    const double area = 0.5;
    record.replace(264, 4, reinterpret_cast<const char *>(&page), 4);
    record.replace(268, 4, reinterpret_cast<const char *>(&ypage), 4);
    record.replace(304, 8, reinterpret_cast<const char *>(&area), 8);
    record.replace(312, 4, "t1,2");
    ASSERT_TRUE(trelvo::test::writeFile(file("Info.data"), record + record.substr(0, 100)));
    answer = QString::fromStdString(file("log.csv"));
    click("pushButton");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Export successful!")});
    EXPECT_EQ(trelvo::test::readFile(file("log.csv")),
              "\xEF\xBB\xBF\"filePath\",\"page\",\"ypage\",\"area\",\"end time\"\n\"a,\"\"b.prn\"\"\",\"2\",1,\"0.5\",\"t1,2\"\n");
    click("pushButton_2");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Clean successful!")});
    EXPECT_EQ(QFile(QString::fromStdString(file("Info.data"))).size(), 0);
    EXPECT_EQ(w<QLabel>("label_printAreaCount")->text(), QStringLiteral("0.000 m2"));
    click("pushButton");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Print log is empty!")});
}

TEST_F(EngineerOperations, UvPointsLampsAndTheTestChart)
{
    w<QGroupBox>("groupBox_UVEnable")->setChecked(true);
    ASSERT_EQ(tlXMotorMove(m_handle, TL_AXIS_MOVE_ABSOLUTE, 100), 0);
    tlsimAdvanceTime(kSettleMs);
    click("btn_uvStartPoint");
    EXPECT_FALSE(text("lineEdit_77").isEmpty());
    ASSERT_EQ(tlXMotorMove(m_handle, TL_AXIS_MOVE_ABSOLUTE, 160.5), 0);
    tlsimAdvanceTime(kSettleMs);
    click("btn_uvEndFile");
    EXPECT_EQ(text("lineEdit_78"), QStringLiteral("60.50"));
    click("pushButton_34");
    click("pushButton_34");
    EXPECT_EQ(commands("tlWriteUint 0x120=").size(), 2);

    PostedEvents events;
    click("btn_printUVTestFile");
    QCoreApplication::processEvents();
    EXPECT_EQ(events.texts(tlevent::PrintTestFile::kType), QStringList{QStringLiteral("40012")});
}
