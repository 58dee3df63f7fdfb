// The advanced task settings: what the window shows of a task and the
// configuration, what Ok writes back, and the window itself on the
// simulated board.
#include "AdvancedTaskSetWidget.h"
#include "AdvancedTaskValues.h"
#include "BoxOperator.h"
#include "DeviceFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <cstring>

namespace {

// No value here equals its counterpart in configured(), so a value taken from the wrong source
// shows up in a comparison. The three flags that make a task use its own channels, margins and
// other parameters stay 0, so a test that wants the own values must set them itself.
TL_PRINT_TASK ownTask()
{
    TL_PRINT_TASK t;
    // The refusal test compares whole structs with memcmp, so every byte, padding included, has to
    // start from a known value.
    std::memset(&t, 0, sizeof t);
    t.nMultyWhiteInk = 3;
    t.nMultyOil = 4;
    t.nMultySpot = 5;
    t.fXMargin = 11.5;
    t.fX2Margin = 12.25;
    t.fYMargin = 13;
    t.fY2Margin = 14;
    t.fZMargin = 15;
    t.nEclosionMode = 2;
    t.fEclosionPercent = 37.125;
    t.nColorBarMode = 3;
    return t;
}

// The oil multiple of 0 covers an ink that is not printed, and 42.375 has more decimals than the
// percent field shows of a configured value.
TL_PRINTER_CONFIG configured()
{
    TL_PRINTER_CONFIG c;
    std::memset(&c, 0, sizeof c);
    // With X at 2 and Y at 1 swapped modes are noticed, and X differs from the 1 that load() falls
    // back to without a configuration.
    c.stUiConfig.nXMarginShowMode = 2;
    c.stUiConfig.nYMarginShowMode = 1;
    auto &special = c.stCommonConfig.stSpecailPrintConfig;
    special.nMultyWhiteInk = 2;
    special.nMultyOil = 0;
    special.nMultySpot = 1;
    auto &m = c.stCommonConfig.stMarginConfig;
    m.fX1Margin = 1;
    m.fX2Margin = 2;
    m.fY1Margin = 3;
    m.fY2Margin = 4;
    m.fZMargin = 5;
    c.stCommonConfig.stEclosionConfig.nEclosionMode = 4;
    c.stCommonConfig.stEclosionConfig.fEclosionPercent = 42.375;
    return c;
}

} // namespace

TEST(AdvancedTaskValuesTest, ShowsTheTasksOwnValuesElseTheConfiguredOnes)
{
    const TL_PRINTER_CONFIG config = configured();
    TL_PRINT_TASK own = ownTask();
    // Each flag switches one group of fields to the task's own values: the ink multiples, the
    // margins, and the remaining parameters such as the feathering.
    own.bChannelInTask = own.bTaskMarginEnable = own.bTaskOtherParaEnable = true;
    const TL_PRINT_TASK notOwn = ownTask();
    // The rows refer to the tasks and do not copy them, so own, notOwn and config must outlive the
    // table.
    const struct Row
    {
        const char *name;
        const TL_PRINT_TASK &task;
        const TL_PRINTER_CONFIG *config;
        QStringList counts, margins;
        int eclosionMode;
        const char *percent;
        int xShow, yShow;
    } rows[] = {
        {"own values", own, &config, {"3", "4", "5"}, {"11.50", "12.25", "13.00", "14.00", "15.00"}, 2, "37.125", 2, 1},
        {"configured values", notOwn, &config, {"2", "0", "1"}, {"1.00", "2.00", "3.00", "4.00", "5.00"}, 4, "42.4", 2, 1},
        // An unreadable configuration is no zeros: the task keeps its own.
        {"configuration unreadable", notOwn, nullptr, {"3", "4", "5"}, {"11.50", "12.25", "13.00", "14.00", "15.00"},
         2, "37.125", 1, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const AdvancedTaskValues v = AdvancedTaskValues::load(r.task, r.config);
        EXPECT_EQ(QStringList({v.whiteCount, v.oilCount, v.spotCount}), r.counts);
        EXPECT_EQ(QStringList({v.xMargin, v.axMargin, v.yMargin, v.ayMargin, v.zMargin}), r.margins);
        EXPECT_EQ(v.eclosionMode, r.eclosionMode);
        // The task's own percent comes through with all its decimals (37.125), while the
        // configured 42.375 is rounded to one decimal, 42.4.
        EXPECT_EQ(v.eclosionPercent, r.percent);
        // The colour bar is always the task's.
        EXPECT_EQ(v.colorBarMode, 3);
        EXPECT_EQ(v.xShowMode, r.xShow);
        EXPECT_EQ(v.yShowMode, r.yShow);
    }
}

// The same typed texts are applied in three situations. Typed multiples count if the task has its
// own channels or no configuration can be read; otherwise the configured 2, 0 and 1 are written.
// The ink flags must follow the multiples that were written, not the ones typed.
TEST(AdvancedTaskValuesTest, OkSetsTheInkFlagsFromTheMultiplesTheTaskPrints)
{
    const TL_PRINTER_CONFIG config = configured();
    const struct Row
    {
        const char *name;
        bool channelInTask;
        const TL_PRINTER_CONFIG *config;
        int white, oil, spot;
    } rows[] = {
        {"own channels", true, &config, 7, 0, 9},
        {"configured channels", false, &config, 2, 0, 1},
        {"configuration unreadable: the fields stay", false, nullptr, 7, 0, 9},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The values are loaded with a readable configuration in every row; only apply() below
        // sees the row's configuration, which may be null.
        AdvancedTaskValues v = AdvancedTaskValues::load(ownTask(), &config);
        v.channelInTask = r.channelInTask;
        v.whiteCount = "7";
        v.oilCount = "0";
        // Blanks around a number are accepted: this is stored as 9.
        v.spotCount = " 9 ";
        v.yMargin = "20.5";
        v.yMarginOn = false; // a disabled field still stores its value
        TL_PRINT_TASK task = ownTask();
        // The last argument, which receives the key of a bad field, may be null if the caller does
        // not need it.
        ASSERT_TRUE(v.apply(&task, r.config, nullptr));
        EXPECT_EQ(task.bChannelInTask, r.channelInTask);
        EXPECT_EQ(task.nMultyWhiteInk, r.white);
        EXPECT_EQ(task.nMultyOil, r.oil);
        EXPECT_EQ(task.nMultySpot, r.spot);
        // A flag is set exactly when its multiple is above 0: the configured 2, 0, 1 turn white
        // on, oil off and spot on.
        EXPECT_EQ(task.bWhiteInk, r.white > 0);
        EXPECT_EQ(task.bOilInk, r.oil > 0);
        EXPECT_EQ(task.bSpotInk, r.spot > 0);
        EXPECT_DOUBLE_EQ(task.fYMargin, 20.5);
        EXPECT_FALSE(task.nYMarginEn);
        EXPECT_DOUBLE_EQ(task.fZMargin, 15); // shown only, never written
    }
}

// Each row spoils one field and leaves the others valid, so the reported key can only come from
// that field. A refusal must leave the task untouched, so no field may be stored before a later
// one has failed.
TEST(AdvancedTaskValuesTest, ATextThatIsNoNumberRefusesTheWholeWrite)
{
    const struct Row
    {
        const char *name;
        // A pointer to member lets one loop body write to a different text field in each row.
        QString AdvancedTaskValues::*field;
        const char *text;
        const char *key;
    } rows[] = {
        {"empty white count", &AdvancedTaskValues::whiteCount, "", "white"},
        {"oil count beyond 32 bits", &AdvancedTaskValues::oilCount, "4294967296", "oil"},
        {"spot count with a fraction", &AdvancedTaskValues::spotCount, "1.5", "spot"},
        {"letters in the X margin", &AdvancedTaskValues::xMargin, "1x", "x"},
        {"empty AY margin", &AdvancedTaskValues::ayMargin, "", "ay"},
        {"a comma in the percent", &AdvancedTaskValues::eclosionPercent, "1,5", "percent"},
    };
    const TL_PRINTER_CONFIG config = configured();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        AdvancedTaskValues v = AdvancedTaskValues::load(ownTask(), &config);
        // With its own channels the task takes its multiples from the typed texts, so the first
        // three rows test texts that would really be stored.
        v.channelInTask = true;
        v.*(r.field) = r.text;
        const TL_PRINT_TASK before = ownTask();
        TL_PRINT_TASK task = before;
        QString bad;
        EXPECT_FALSE(v.apply(&task, &config, &bad));
        EXPECT_EQ(bad, r.key);
        // A byte comparison also catches a change in a field that no expectation names.
        EXPECT_EQ(std::memcmp(&task, &before, sizeof task), 0);
    }
}

namespace {

// What the dialog handed back by sigTaskEdited.
struct Edits
{
    // The lambda keeps this object's address, so an Edits must not be copied or moved. The
    // connection lasts as long as the dialog, hence the order in the tests: the dialog is declared
    // first and destroyed last.
    explicit Edits(AdvancedTaskSetWidget *dialog)
    {
        QObject::connect(dialog, &AdvancedTaskSetWidget::sigTaskEdited, [this](const TL_PRINT_TASK_EA &t, const QString &n) {
            ++count;
            task = t;
            name = n;
        });
    }
    int count = 0;
    TL_PRINT_TASK_EA task{};
    QString name;
};

// Runs the dialog against the simulated board. Tests save the configuration first and create the
// dialog afterwards, because the fields are already filled and shown or hidden when the
// constructor returns.
class AdvancedTaskSetWidgetTest : public DeviceFixture
{
protected:
    void TearDown() override
    {
        while (TLDialog *box = openBox()) {
            box->close();
            // No event loop runs here, so a deletion put off with deleteLater() has to be carried
            // out by hand before openBox() is asked again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        DeviceFixture::TearDown();
    }
    // Changes only these fields of the saved configuration and keeps the rest. The white multiple
    // of 6 differs from the task's own 3, which tells the tests where a shown value came from.
    void setShowModes(uint32_t x, uint32_t y)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nXMarginShowMode = x;
        cfg.stUiConfig.nYMarginShowMode = y;
        cfg.stCommonConfig.stSpecailPrintConfig.nMultyWhiteInk = 6;
        saveConfig(cfg);
    }
    static TL_PRINT_TASK_EA record()
    {
        TL_PRINT_TASK_EA r;
        std::memset(&r, 0, sizeof r);
        // The id comes back as the name in sigTaskEdited.
        std::strcpy(r.szTaskId, "20261214100000123");
        r.stTask = ownTask();
        return r;
    }
    template <class T>
    static T *child(QWidget *w, const char *name)
    {
        // Finds a widget by object name and type together: a right name with the wrong T counts as
        // not found.
        T *found = w->findChild<T *>(name);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is only
        // recorded, with the name that was looked for.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace

// Mode 0 shows no margin of an axis, 1 the first and 2 both, for X and Y independently. The dialog
// is never shown here, so the checks use isHidden(): isVisible() would be false for every child.
TEST_F(AdvancedTaskSetWidgetTest, TheMarginFieldsFollowTheShowModes)
{
    const TLHANDLE h = openReady();
    const struct Row
    {
        const char *name;
        uint32_t x, y;
        bool xShown, axShown, yShown, ayShown;
    } rows[] = {
        {"none", 0, 0, false, false, false, false},
        {"first margins", 1, 1, true, false, true, false},
        {"both stations", 2, 2, true, true, true, true},
        {"X both, Y first", 2, 1, true, true, true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        setShowModes(r.x, r.y);
        AdvancedTaskSetWidget dialog(record(), h, 0);
        EXPECT_EQ(!child<QLineEdit>(&dialog, "lineEdit_XMargin")->isHidden(), r.xShown);
        EXPECT_EQ(!child<QLabel>(&dialog, "label_XMargin")->isHidden(), r.xShown);
        EXPECT_EQ(!child<QLineEdit>(&dialog, "lineEdit_AXMargin")->isHidden(), r.axShown);
        EXPECT_EQ(!child<QLineEdit>(&dialog, "lineEdit_YMargin")->isHidden(), r.yShown);
        // Named a check box, but it is a QRadioButton, and findChild needs the real type.
        EXPECT_EQ(!child<QRadioButton>(&dialog, "checkBox_YMargin")->isHidden(), r.yShown);
        EXPECT_EQ(!child<QLineEdit>(&dialog, "lineEdit_AYMargin")->isHidden(), r.ayShown);
        EXPECT_TRUE(child<QLineEdit>(&dialog, "lineEdit_ZMargin")->isHidden());
        EXPECT_TRUE(child<QGroupBox>(&dialog, "groupBox_QRCode")->isHidden());
    }
}

TEST_F(AdvancedTaskSetWidgetTest, OkHandsTheEditedTaskBackAndCloseHandsNothing)
{
    const TLHANDLE h = openReady();
    setShowModes(2, 2);
    {
        AdvancedTaskSetWidget dialog(record(), h, 4);
        // Shown so that the later isVisible() checks prove that the buttons hide it.
        dialog.show();
        EXPECT_EQ(child<QPushButton>(&dialog, "btn_confirm")->text(), "Ok");
        EXPECT_EQ(child<QGroupBox>(&dialog, "groupBox_ChannelEnable")->title(), "Channel Enable");
        EXPECT_EQ(child<QLabel>(&dialog, "label_whiteInkCount")->text(), "WhiteInk Count:");
        EXPECT_EQ(child<QComboBox>(&dialog, "comboBox_EclosionMode")->itemText(3), "Ink mode");
        // Not the task's own channels: the configured white multiple shows.
        EXPECT_EQ(child<QLineEdit>(&dialog, "lineEdit_whiteInkCount")->text(), "6");
        Edits edited(&dialog);
        QSignalSpy closed(&dialog, &AdvancedTaskSetWidget::sigClose);

        QRadioButton *yOn = child<QRadioButton>(&dialog, "checkBox_YMargin");
        yOn->setChecked(true);
        EXPECT_TRUE(child<QLineEdit>(&dialog, "lineEdit_YMargin")->isEnabled());
        // Qt ignores this call on the checked button of an exclusive group, so the button has to
        // stay outside of one to be switched off again.
        yOn->setChecked(false);
        EXPECT_FALSE(child<QLineEdit>(&dialog, "lineEdit_YMargin")->isEnabled());

        // Without this tick the configured white multiple 6 would be stored and not the 2 typed
        // below.
        child<QGroupBox>(&dialog, "groupBox_ChannelEnable")->setChecked(true);
        child<QLineEdit>(&dialog, "lineEdit_whiteInkCount")->setText("2");
        child<QLineEdit>(&dialog, "lineEdit_OilCount")->setText("0");
        child<QLineEdit>(&dialog, "lineEdit_SpotCount")->setText("1");
        child<QLineEdit>(&dialog, "lineEdit_AXMargin")->setText("8.75");
        child<QComboBox>(&dialog, "comboBox_colorbarMode")->setCurrentIndex(1);
        // The click runs the whole handler before it returns, so the results can be checked at
        // once.
        child<QPushButton>(&dialog, "btn_confirm")->click();

        // Stops here if nothing was handed back, as the checks below would only read the zeroed
        // task.
        ASSERT_EQ(edited.count, 1);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
        const TL_PRINT_TASK_EA &task = edited.task;
        EXPECT_EQ(edited.name, "20261214100000123");
        EXPECT_TRUE(task.stTask.bChannelInTask);
        EXPECT_TRUE(task.stTask.bWhiteInk);
        EXPECT_FALSE(task.stTask.bOilInk);
        EXPECT_TRUE(task.stTask.bSpotInk);
        EXPECT_DOUBLE_EQ(task.stTask.fX2Margin, 8.75);
        EXPECT_EQ(task.stTask.nColorBarMode, 1u);
    }
    {
        AdvancedTaskSetWidget dialog(record(), h, 4);
        dialog.show();
        Edits edited(&dialog);
        QSignalSpy closed(&dialog, &AdvancedTaskSetWidget::sigClose);
        child<QPushButton>(&dialog, "btn_close")->click();
        EXPECT_EQ(edited.count, 0);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// A refused Ok sends neither signal and leaves the dialog open for a correction. The message ends
// with the text of the field's own label.
TEST_F(AdvancedTaskSetWidgetTest, AFieldThatIsNoNumberIsRefusedWithAMessage)
{
    const TLHANDLE h = openReady();
    setShowModes(1, 1);
    AdvancedTaskSetWidget dialog(record(), h, 0);
    dialog.show();
    Edits edited(&dialog);
    QSignalSpy closed(&dialog, &AdvancedTaskSetWidget::sigClose);
    // The channel group is not ticked, so the configured multiples would be stored; the empty text
    // is refused all the same.
    child<QLineEdit>(&dialog, "lineEdit_OilCount")->setText("");
    child<QPushButton>(&dialog, "btn_confirm")->click();
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "Please enter a number: Oil Count:");
    EXPECT_EQ(edited.count, 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AdvancedTaskSetWidgetTest, AnUnreadableConfigurationKeepsTheTasksOwnValues)
{
    const TLHANDLE h = openReady();
    setShowModes(2, 2);
    // Must follow setShowModes(), which reads the configuration itself and would use up the
    // failure.
    ASSERT_EQ(tlsimFailNext("tlReadCfgPara", 5), 0);
    AdvancedTaskSetWidget dialog(record(), h, 0);
    EXPECT_EQ(child<QLineEdit>(&dialog, "lineEdit_whiteInkCount")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(&dialog, "lineEdit_XMargin")->text(), "11.50");
    EXPECT_EQ(child<QLineEdit>(&dialog, "lineEdit_EclosionPercent")->text(), "37.125");
    // The X margin stays visible without a configuration, since the show modes then fall back to
    // 1.
    EXPECT_FALSE(child<QLineEdit>(&dialog, "lineEdit_XMargin")->isHidden());
    EXPECT_TRUE(log().contains("advanced task settings")) << log().toStdString();
}
