/*
 * Loads single step records into the editing pages and checks both directions: what the widgets
 * show, and what edits write into the page's own record, m_stParam. SetParam() loads a page, and
 * the operator's actions then change m_stParam at once, without a separate save. Loading may
 * correct a selection that has no entry, but it keeps stored distances, speeds and times even
 * where their fields are blank or disabled. Widgets are found by numeric object names that have
 * meaning only within one page: 1026 is a text field for motors and a combo box for conditions.
 */
#include "ActionBlocksBase.h"
#include "CCarResetDlg.h"
#include "CDlgIfelse.h"
#include "CFlashDlg.h"
#include "CInkpumpDlg.h"
#include "CMotorDlg.h"
#include "CSwitchDlg.h"
#include "CWaitDlg.h"
#include "CWaitMotorDlg.h"
#include "Gbk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

tagTL_ACTIONBLOCKS_NODE step(int32_t kind)
{
    tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
    s.kind = kind;
    s.item = 3;
    return s;
}

// A wrong id or widget type makes the search return null, which fails the test with the id in the
// message.
template <class T>
T *child(QWidget *page, int id)
{
    T *w = page->findChild<T *>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Setting the index alone does not count as a user's choice in Qt, so activated() is emitted by
// hand.
void pick(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Uses key events instead of setText(), which would neither emit textEdited() nor be held to a
// validator.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(MotorPage, LoadNormalisesSelectionsButKeepsStoredValues)
{
    // One page serves all the motor kinds below, so each load must refill the combo boxes and not
    // inherit entries from the kind before.
    CMotorDlg page;
    auto *distMode = child<QComboBox>(&page, 1010);
    auto *dist = child<QLineEdit>(&page, 1026);
    auto *speedMode = child<QComboBox>(&page, 1011);
    auto *speed = child<QLineEdit>(&page, 1027);

    // Y motor: only "自定义".
    auto y = step(1);
    // Preset 3 has no entry for this motor, so the mode falls to 0, custom, and the stored 7.5
    // becomes editable as "7.50".
    y.ymotor.DistanceMode = 3;
    y.ymotor.Distance = 7.5;
    page.SetParam(true, &y);
    EXPECT_EQ(distMode->count(), 1);
    EXPECT_EQ(distMode->currentText(), QStringLiteral("自定义"));
    EXPECT_EQ(page.m_stParam.ymotor.DistanceMode, 0);
    EXPECT_TRUE(dist->isEnabled());
    EXPECT_EQ(dist->text(), "7.50");

    // Z motor with an unknown preset.
    auto z = step(2);
    z.zmotor.DistanceMode = 7;
    page.SetParam(true, &z);
    EXPECT_EQ(distMode->currentIndex(), 0);
    EXPECT_EQ(page.m_stParam.zmotor.DistanceMode, 0);

    // X motor at a preset: the stored distance and speed survive a mere selection.
    auto x = step(0);
    x.xmotor.DistanceMode = 2;
    // The field stays blank at a preset, so a load that copied the fields back into the record
    // would wipe this value.
    x.xmotor.Distance = 55.125;
    // For the X motor a speed mode of 2 is rewritten to 1 on loading; the Y motor further down
    // keeps its stored 2 and selects no entry.
    x.xmotor.nSpeedMode = 2;
    x.xmotor.Speed = 900;
    page.SetParam(true, &x);
    EXPECT_EQ(distMode->currentText(), QStringLiteral("移出刮片位置1"));
    EXPECT_FALSE(dist->isEnabled());
    EXPECT_TRUE(dist->text().isEmpty());
    EXPECT_EQ(speedMode->currentText(), QStringLiteral("配置移动速度"));
    EXPECT_EQ(page.m_stParam.xmotor.nSpeedMode, 1);
    EXPECT_DOUBLE_EQ(page.m_stParam.xmotor.Distance, 55.125);
    EXPECT_EQ(page.m_stParam.xmotor.Speed, 900);

    // A custom distance shows two decimals and is not rounded in the step.
    x.xmotor.DistanceMode = 0;
    x.xmotor.Distance = 12.345;
    page.SetParam(true, &x);
    EXPECT_EQ(dist->text(), "12.35");
    // Only typing replaces the stored value; writing the displayed text back would have turned it
    // into 12.35.
    EXPECT_DOUBLE_EQ(page.m_stParam.xmotor.Distance, 12.345);
    type(dist, "123456.78");
    EXPECT_DOUBLE_EQ(page.m_stParam.xmotor.Distance, 123456.78);
    type(dist, "12a");
    EXPECT_EQ(dist->text(), "12") << "digits only";

    // Y motor with speed mode 2: no entry, value kept.
    y.ymotor.nSpeedMode = 2;
    y.ymotor.Speed = 44;
    page.SetParam(true, &y);
    EXPECT_EQ(speedMode->currentIndex(), -1);
    EXPECT_EQ(page.m_stParam.ymotor.nSpeedMode, 2);
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_EQ(page.m_stParam.ymotor.Speed, 44);

    // Ink stack: whole distance.
    auto ic = step(3);
    ic.icmotor.DistanceMode = 0;
    // This motor shows 40 without decimals, where the X and Y motors show two.
    ic.icmotor.Distance = 40;
    page.SetParam(true, &ic);
    EXPECT_EQ(dist->text(), "40");
    type(dist, "41");
    EXPECT_EQ(page.m_stParam.icmotor.Distance, 41);
}

TEST(MotorPage, EditsAndVariant)
{
    CMotorDlg page;
    auto *speedMode = child<QComboBox>(&page, 1011);
    auto *speed = child<QLineEdit>(&page, 1027);
    auto *origin = child<QRadioButton>(&page, 1015);
    auto *end = child<QRadioButton>(&page, 1020);
    auto *clean = child<QCheckBox>(&page, 1021);

    auto z = step(2);
    // A direction of 5 has no button. Loading sets it to 0, which is the "end" button, while
    // "origin" stands for 1.
    z.zmotor.Dir = 5;
    z.zmotor.Speed = 120;
    z.zmotor.show = true;
    page.SetParam(true, &z);
    EXPECT_EQ(page.m_stParam.zmotor.Dir, 0);
    EXPECT_TRUE(end->isChecked());
    EXPECT_FALSE(clean->isHidden());
    EXPECT_TRUE(clean->isChecked());
    pick(speedMode, 0);
    EXPECT_EQ(speed->text(), "120") << "choosing custom shows the stored speed";
    EXPECT_EQ(page.m_stParam.zmotor.Speed, 120);
    type(speed, "77");
    EXPECT_EQ(page.m_stParam.zmotor.Speed, 77);
    origin->click();
    EXPECT_EQ(page.m_stParam.zmotor.Dir, 1);
    clean->click();
    EXPECT_FALSE(page.m_stParam.zmotor.show);

    // The print-work variant hides the box and clears the flag.
    page.SetParam(false, &z);
    EXPECT_TRUE(clean->isHidden());
    // The click above changed only the page's record and z still has show set, so the cleared flag
    // comes from the variant.
    EXPECT_FALSE(page.m_stParam.zmotor.show);

    // A step of another kind becomes an X motor step in the page.
    auto w = step(7);
    // Loading rewrites the kind, so a step that should keep its own kind must not be loaded into
    // this page.
    page.SetParam(true, &w);
    EXPECT_EQ(page.m_stParam.kind, 0);

    // No step: only the variant changes.
    page.m_stParam.item = 5;
    // Null keeps the loaded record, item included; the car reset page below sets item to -1
    // instead.
    page.SetParam(true, nullptr);
    EXPECT_EQ(page.m_stParam.item, 5);
}

TEST(StepPages, SwitchAndCondition)
{
    CSwitchDlg sw;
    auto *port = child<QComboBox>(&sw, 1024);
    auto *level = child<QComboBox>(&sw, 1025);
    auto s = step(5);
    sw.SetParam(&s);
    // The initial parameters match no port, so nothing is selected. Ports count from 1: index 0
    // stores Signal 1 and index 15 stores 16.
    EXPECT_EQ(port->currentIndex(), -1);
    EXPECT_EQ(port->count(), 16);
    EXPECT_EQ(port->itemText(15), "Port 16");
    pick(port, 0);
    EXPECT_EQ(sw.m_stParam.switch24v.Signal, 1);
    pick(port, 15);
    EXPECT_EQ(sw.m_stParam.switch24v.Signal, 16);
    // The entry that sets a high level stores isLowlevel as true. The condition page pairs them
    // the same way, so the flag must not be read by its name.
    pick(level, level->findText(QStringLiteral("设置为高电平")));
    EXPECT_TRUE(sw.m_stParam.switch24v.isLowlevel);

    CDlgIfelse cond;
    auto c = step(11);
    c.condition.isLowlevel = true;
    cond.SetParam(&c);
    auto *levelCombo = child<QComboBox>(&cond, 1025);
    // The stored level is shown from the start, but it can be changed only after the 5 V judgement
    // is ticked.
    EXPECT_FALSE(levelCombo->isEnabled());
    EXPECT_EQ(levelCombo->currentText(), QStringLiteral("高电平执行"));
    child<QCheckBox>(&cond, 1013)->click();
    EXPECT_TRUE(cond.m_stParam.condition.is5VJudge);
    EXPECT_TRUE(levelCombo->isEnabled());
    pick(levelCombo, levelCombo->findText(QStringLiteral("低电平执行")));
    EXPECT_FALSE(cond.m_stParam.condition.isLowlevel);
    child<QCheckBox>(&cond, 1014)->click();
    auto *flashCombo = child<QComboBox>(&cond, 1026);
    pick(flashCombo, 1);
    EXPECT_TRUE(cond.m_stParam.condition.isFlashJudge);
    EXPECT_TRUE(cond.m_stParam.condition.isFlashOpen);
}

TEST(StepPages, FlashAndWait)
{
    CFlashDlg flash;
    auto f = step(6);
    // In mode 1 the time field is locked but still shows 300, unlike the wait page, which blanks
    // its field at a preset.
    f.flash.time_mode = 1;
    f.flash.time = 300;
    f.flash.show = true;
    flash.SetParam(false, &f);
    auto *time = child<QLineEdit>(&flash, 1029);
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(time->text(), "300");
    EXPECT_EQ(child<QComboBox>(&flash, 1024)->currentText(), QStringLiteral("配置清洗闪喷时间"));
    EXPECT_EQ(flash.m_stParam.flash.time, 300);
    EXPECT_FALSE(flash.m_stParam.flash.show);
    pick(child<QComboBox>(&flash, 1024), 0);
    EXPECT_TRUE(time->isEnabled());
    type(child<QLineEdit>(&flash, 1016), "25");
    EXPECT_EQ(flash.m_stParam.flash.delayed_time, 25);
    child<QCheckBox>(&flash, 1022)->click();
    EXPECT_TRUE(flash.m_stParam.flash.pump_ink);

    CWaitDlg wait;
    auto w = step(8);
    w.wait.TimeMode = 2;
    w.wait.time = 1500;
    wait.SetParam(true, &w);
    auto *wtime = child<QLineEdit>(&wait, 1029);
    EXPECT_FALSE(wtime->isEnabled());
    EXPECT_TRUE(wtime->text().isEmpty());
    EXPECT_EQ(wait.m_stParam.wait.time, 1500) << "a preset mode does not wipe the time";
    // Going back to index 0 brings the kept 1500 into the field again.
    pick(child<QComboBox>(&wait, 1010), 0);
    EXPECT_TRUE(wtime->isEnabled());
    EXPECT_EQ(wtime->text(), "1500");
    // Loads a preset and then mode 0 into the same page, so the field must be enabled again and
    // not stay as the preset left it.
    w.wait.TimeMode = 1;
    wait.SetParam(true, &w);
    w.wait.TimeMode = 0;
    wait.SetParam(true, &w);
    EXPECT_TRUE(wtime->isEnabled());
    // A mode without an entry selects nothing and is kept, unlike the motor's distance mode, which
    // falls to 0.
    w.wait.TimeMode = 9;
    wait.SetParam(true, &w);
    EXPECT_EQ(child<QComboBox>(&wait, 1010)->currentIndex(), -1);
    EXPECT_EQ(wait.m_stParam.wait.TimeMode, 9);
}

TEST(StepPages, WaitMotorCarResetInkPumpAndRemark)
{
    CWaitMotorDlg wm;
    auto m = step(7);
    // Button numbers do not run with the types: 1027 stands for type 2 and 1026 for type 4.
    m.wait_motor.type = 2;
    wm.SetParam(&m);
    EXPECT_TRUE(child<QRadioButton>(&wm, 1027)->isChecked()) << "墨栈电机";
    child<QRadioButton>(&wm, 1026)->click();
    EXPECT_EQ(wm.m_stParam.wait_motor.type, 4);
    // A type of 9 is not kept either: loading changes it to 0.
    m.wait_motor.type = 9;
    wm.SetParam(&m);
    EXPECT_EQ(wm.m_stParam.wait_motor.type, 0);

    CCarResetDlg cr;
    auto r = step(9);
    cr.SetParam(&r);
    EXPECT_EQ(child<QLabel>(&cr, 1035)->text(), QStringLiteral("执行小车复位动作。"));
    // The label depends on the kind, so the text of the previous load has to be removed for a kind
    // that has none.
    r.kind = 12;
    cr.SetParam(&r);
    EXPECT_TRUE(child<QLabel>(&cr, 1035)->text().isEmpty());
    // An item of -1 detaches the page, so a later commit has no step to write to.
    cr.SetParam(nullptr);
    EXPECT_EQ(cr.m_stParam.item, -1);

    CInkpumpDlg ink;
    auto p = step(10);
    p.headinkpump.head1 = true;
    ink.SetParam(&p);
    EXPECT_TRUE(child<QCheckBox>(&ink, 1013)->isChecked());
    // Ticking and unticking head 3 must leave head 1 as it was loaded.
    child<QCheckBox>(&ink, 1015)->click();
    EXPECT_TRUE(ink.m_stParam.headinkpump.head3);
    child<QCheckBox>(&ink, 1015)->click();
    EXPECT_FALSE(ink.m_stParam.headinkpump.head3);
    EXPECT_TRUE(ink.m_stParam.headinkpump.head1);

    // Typed remarks reach the step as GBK; a load does not count as typing.
    auto *remark = child<QPlainTextEdit>(&ink, 1006);
    p.remarks = trelvo::text::utf8ToGbk("旧");
    ink.SetParam(&p);
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("旧"));
    // The caret goes to the end first, so that the typed "x" follows the loaded character.
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, "x");
    EXPECT_EQ(ink.m_stParam.remarks, trelvo::text::utf8ToGbk("旧x"));
}
