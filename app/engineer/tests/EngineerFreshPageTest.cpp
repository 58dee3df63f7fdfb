// A page as it opens, driven through its buttons on the simulated board:
// the fields read their start values, and every move the buttons send is
// one the board can time (it refuses speed or acceleration 0).
#include "EngineerPageFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class EngineerFreshPage : public EngineerPageFixture
{
protected:
    // A machine whose motor values make the expected moves easy to follow.
    void SetUp() override
    {
        EngineerPageFixture::SetUp();
        TL_PRINTER_CONFIG cfg = currentConfig();
        TL_MOTOR_SPEED_CONFIG &m = cfg.stMotorSpeedConfig;
        m.stYMotorSpeedConfig.fGear = 80;
        m.stYMotorSpeedConfig.fMoveSpeed = 50;
        m.stYMotorSpeedConfig.fAccDistance = 5;
        m.stYMotorSpeedConfig.f2Gear = 0; // shown and used as 1
        m.stZMotorSpeedConfig.fGear = 400;
        m.stZMotorSpeedConfig.fSpeed = 5;
        m.stZMotorSpeedConfig.fAccDistance = 1;
        TL_CORRECT_PRINT_CONFIG &correct = cfg.stCommonConfig.stCorrectPrintConfig;
        correct.nMaterialSel = 1;
        correct.fStepPassCorrect[1][0] = 80; // 10000 / 80 = 125 mm
        correct.fStepPassCorrect[0][0] = 50;
        cfg.stCleanPara.nICFlashHeight = 700;
        cfg.stCleanPara.nSIMotoPos[0] = 300;
        setConfig(cfg);
        tlsimClearCommands();
    }

    void click(const char *name) { w<QPushButton>(name)->click(); }

    // The motion commands the board received since the last look, with results.
    static QStringList moves()
    {
        QStringList found;
        char line[512];
        for (int i = 0; i < tlsimCommandCount(); ++i)
            if (tlsimCommandAt(i, line, sizeof line) == 0
                && (QString::fromUtf8(line).startsWith(QLatin1String("tlMotorMove "))
                    || QString::fromUtf8(line).startsWith(QLatin1String("tlMotorXMoveTest "))))
                found << QString::fromUtf8(line);
        tlsimClearCommands();
        return found;
    }

    // Lets the board's clock run and the page's own timers fire until pred holds.
    static bool runUntil(const std::function<bool()> &pred)
    {
        return trelvo::test::waitUntil([&] {
            tlsimAdvanceTime(1000);
            QApplication::processEvents();
            return pred();
        });
    }
};

TEST_F(EngineerFreshPage, FieldsReadTheirStartValues)
{
    const struct
    {
        const char *field;
        const char *text;
    } rows[] = {
        // "Test(Uint: pulse)": Acceleration, Speed, Distance of X, Y, Z, IC and SI.
        {"lineEdit_11", "500"},   {"lineEdit_12", "5000"},  {"lineEdit_13", "5000"},
        {"lineEdit_35", "500"},   {"lineEdit_36", "5000"},  {"lineEdit_37", "5000"},
        {"lineEdit_57", "200"},   {"lineEdit_58", "2000"},  {"lineEdit_59", "10000"},
        {"lineEdit_69", "200"},   {"lineEdit_70", "2000"},  {"lineEdit_71", "10000"},
        {"lineEdit_79", "200"},   {"lineEdit_81", "2000"},  {"lineEdit_82", "10000"},
        // "Motor Compensation": the selected material's first coefficient.
        {"lineEdit_126", "100"},  {"lineEdit_125", "125.0000"},
        // Y2 gear below 1 shows 1; the Y gear as stored.
        {"lineEdit_34", "1.0000"}, {"lineEdit_31", "80.0000"},
    };
    page();
    for (const auto &row : rows)
        EXPECT_EQ(w<QLineEdit>(row.field)->text(), QLatin1String(row.text)) << row.field;
    EXPECT_EQ(w<QComboBox>("comboBox_74")->currentText(), "0.1");
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Move End and Move Orign of every motor on a page just opened: the test
// group's values reach the board and it takes the move.
TEST_F(EngineerFreshPage, MoveEndAndOrignSendTheShownValues)
{
    const struct
    {
        const char *button;
        const char *sent;
    } rows[] = {
        {"pushButton_4", "tlMotorMove motor=0 dir=0 speed=5000.0 acc=500.0 pulses=5000 -> 0"},
        {"pushButton_6", "tlMotorMove motor=0 dir=1 speed=5000.0 acc=500.0 pulses=5000 -> 0"},
        {"pushButton_15", "tlMotorMove motor=1 dir=0 speed=5000.0 acc=500.0 pulses=5000 -> 0"},
        {"pushButton_17", "tlMotorMove motor=1 dir=1 speed=5000.0 acc=500.0 pulses=5000 -> 0"},
        {"pushButton_25", "tlMotorMove motor=4 dir=0 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
        {"pushButton_27", "tlMotorMove motor=4 dir=1 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
        {"pushButton_29", "tlMotorMove motor=2 dir=0 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
        {"pushButton_31", "tlMotorMove motor=2 dir=1 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
        {"pushButton_35", "tlMotorMove motor=3 dir=0 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
        {"pushButton_37", "tlMotorMove motor=3 dir=1 speed=2000.0 acc=200.0 pulses=10000 -> 0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button);
        m_page.reset();
        page();
        tlsimClearCommands();
        click(row.button);
        EXPECT_EQ(moves(), QStringList{QLatin1String(row.sent)});
        EXPECT_TRUE(takeMessages().isEmpty());
        tlsimAdvanceTime(600000); // the move ends before the next row
    }
}

// The calibration groups' Move: the typed millimetres (Y and Y2 at least
// 100) times the group's pulses per millimetre, at that many times the
// record's speed and acceleration range.
TEST_F(EngineerFreshPage, MillimetreMovesOfTheCalibrationGroups)
{
    const struct
    {
        const char *what;
        const char *button;
        const char *distanceField;
        const char *typed;      // nullptr: as the page opened (Config.ini: 200)
        const char *pulsesField;
        const char *pulsesPerMM; // nullptr: as the page opened
        const char *shownAfter;
        const char *sent;
    } rows[] = {
        {"Y as opened", "pushButton_9", "lineEdit_24", nullptr, "lineEdit_31", nullptr, "200",
         "tlMotorMove motor=1 dir=0 speed=4000.0 acc=400.0 pulses=16000 -> 0"},
        {"Y below 100 mm", "pushButton_9", "lineEdit_24", "50", "lineEdit_31", nullptr, "100",
         "tlMotorMove motor=1 dir=0 speed=4000.0 acc=400.0 pulses=8000 -> 0"},
        {"Y2 at the raised gear 1", "pushButton_12", "lineEdit_32", nullptr, "lineEdit_34", nullptr, "200",
         "tlMotorMove motor=6 dir=0 speed=50.0 acc=5.0 pulses=200 -> 0"},
        {"Y2 below 100 mm", "pushButton_12", "lineEdit_32", "12.5", "lineEdit_34", "2.5", "100",
         "tlMotorMove motor=6 dir=0 speed=125.0 acc=12.5 pulses=250 -> 0"},
        {"Z as opened", "pushButton_22", "lineEdit_46", nullptr, "lineEdit_56", nullptr, "200",
         "tlMotorMove motor=4 dir=0 speed=2000.0 acc=400.0 pulses=80000 -> 0"},
        {"Z has no minimum, pulses truncated", "pushButton_22", "lineEdit_46", "0.5", "lineEdit_56", "3", "0.5",
         "tlMotorMove motor=4 dir=0 speed=15.0 acc=3.0 pulses=1 -> 0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        m_page.reset();
        page();
        tlsimClearCommands();
        if (row.typed)
            w<QLineEdit>(row.distanceField)->setText(QLatin1String(row.typed));
        if (row.pulsesPerMM)
            w<QLineEdit>(row.pulsesField)->setText(QLatin1String(row.pulsesPerMM));
        click(row.button);
        EXPECT_EQ(moves(), QStringList{QLatin1String(row.sent)});
        EXPECT_EQ(w<QLineEdit>(row.distanceField)->text(), QLatin1String(row.shownAfter));
        EXPECT_TRUE(takeMessages().isEmpty());
        tlsimAdvanceTime(600000);
    }
}

// The cleaning page's capping-station height and wiper position tests on
// a page just opened: home without a limit, then out to the position, at
// the speed and acceleration of the motor's test group; the buttons come
// back when the second leg ends.
TEST_F(EngineerFreshPage, CappingStationAndWiperTests)
{
    const struct
    {
        const char *what;
        const char *button;
        QStringList partners; // disabled while the test runs
        QStringList sent;
    } rows[] = {
        {"capping station flash height", "pushButton_45", {"pushButton_46", "pushButton_47", "pushButton_48"},
         {"tlMotorMove motor=2 dir=1 speed=2000.0 acc=200.0 pulses=2147483647 -> 0",
          "tlMotorMove motor=2 dir=0 speed=2000.0 acc=200.0 pulses=700 -> 0"}},
        {"wiper position 1", "pushButton_49", {"pushButton_50", "pushButton_51", "pushButton_52", "pushButton_53"},
         {"tlMotorMove motor=3 dir=1 speed=2000.0 acc=200.0 pulses=2147483647 -> 0",
          "tlMotorMove motor=3 dir=0 speed=2000.0 acc=200.0 pulses=300 -> 0"}},
    };
    page();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        tlsimClearCommands();
        click(row.button);
        EXPECT_FALSE(w<QPushButton>(row.button)->isEnabled());
        for (const QString &partner : row.partners)
            EXPECT_FALSE(w<QPushButton>(qPrintable(partner))->isEnabled()) << partner.toStdString();
        // The test's own timer takes the second leg once the first has ended.
        QStringList sent;
        ASSERT_TRUE(runUntil([&] {
            sent << moves();
            return w<QPushButton>(row.button)->isEnabled();
        }));
        EXPECT_EQ(sent, row.sent);
        for (const QString &partner : row.partners)
            EXPECT_TRUE(w<QPushButton>(qPrintable(partner))->isEnabled()) << partner.toStdString();
        EXPECT_TRUE(takeMessages().isEmpty());
    }
}

} // namespace
