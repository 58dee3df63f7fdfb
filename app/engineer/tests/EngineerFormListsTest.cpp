// The combo-box option lists: the index of an item is the value the page
// stores, so every list is checked item by item in its order.
#include "EngineerFormFixture.h"
#include "EngineerFormLists.h"
#include "EngineerTexts.h"

#include <QTabBar>

#include <set>
#include <vector>

namespace {

using Items = std::vector<const char *>;

// One row serves combo boxes that share item texts and start index: expectLists compares each name
// in boxes with the same items. A box whose list comes to differ in text, order or start needs a
// row of its own.
struct ListGroup
{
    Items boxes;
    Items items;
    bool translated;
    int start; // -1: no item until the page is loaded
};

// The option lists as the page documents them (combo box, items, translated,
// start index).
const ListGroup kLists[] = {
    {{"comboBox_24", "comboBox_28", "comboBox_37", "comboBox_42", "comboBox_58", "comboBox_62",
      "comboBox_26", "comboBox_29"},
     {"Positive", "Negative"}, true, -1},
    {{"comboBox_21", "comboBox_30", "comboBox_41", "comboBox_55", "comboBox_60", "comboBox_64",
      "comboBox_27", "comboBox_33", "comboBox_40", "comboBox_54", "comboBox_66", "comboBox_67",
      "comboBox_45", "comboBox_46", "comboBox_47", "comboBox_48", "comboBox_50"},
     {"Close", "Open"}, true, -1},
    {{"comboBox_20", "comboBox", "comboBox_38", "comboBox_52", "comboBox_65", "comboBox_69"},
     {"off", "on"}, true, -1},
    {{"comboBox_86", "comboBox_87", "comboBox_73", "comboBox_75", "comboBox_78", "comboBox_82",
      "comboBox_77", "comboBox_81", "comboBox_80", "comboBox_84"},
     {"off", "on"}, true, 0},
    {{"comboBox_22", "comboBox_31", "comboBox_36", "comboBox_39", "comboBox_53", "comboBox_63"},
     {"Board", "HeadBoard"}, true, -1},
    {{"comboBox_9", "comboBox_19", "comboBox_43", "comboBox_56", "comboBox_70"},
     {"No Action", "Action 1", "Action 2", "Action 3"}, true, -1},
    {{"comboBox_79", "comboBox_83"}, {"hide", "show"}, true, 0},
    {{"comboBox_2", "comboBox_3", "comboBox_72"},
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, false, 0},
    {{"comboBox_76"}, {"Local", "Board", "Soft"}, true, 0},
    {{"comboBox_6"}, {"Default", "Gray", "Custom"}, false, 0},
    {{"comboBox_23"}, {"Head Ra", "Main Ra"}, true, -1},
    {{"comboBox_25"}, {"Mainboard", "Pulse", "Single", "Difference"}, true, -1},
    {{"comboBox_32"}, {"YBoard", "YSingle", "YDifference", "YPluse"}, true, -1},
    {{"comboBox_34"}, {"MAuto", "MSignal", "Inkstac"}, true, -1},
    {{"comboBox_35"}, {"No Action", "Car Up", "Platefo", "Signal"}, true, -1},
    {{"comboBox_59"}, {"Origin", "Up-Down"}, true, -1},
    {{"comboBox_61"}, {"STNo Action", "STUp-Down", "STAuto", "Signal"}, true, -1},
    {{"comboBox_68"}, {"CTNo Action", "CTMotor", "Signal"}, true, -1},
    {{"comboBox_10"}, {"Mode 0", "Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5", "Mode 6"}, true, -1},
    {{"comboBox_11"}, {"Left", "Right"}, true, -1},
    {{"comboBox_12"}, {"Division", "Multi"}, true, -1},
    {{"comboBox_14"}, {"On", "Off"}, true, -1},
    {{"comboBox_13"}, {"0", "1", "2", "3", "4"}, false, -1},
    {{"comboBox_16"}, {"Horizontal", "Vertical"}, true, -1},
    {{"comboBox_17"}, {"Key", "Touch"}, true, -1},
    {{"comboBox_18"}, {"中文", "English"}, false, -1},
    {{"comboBox_44"}, {"Off", "On"}, true, -1},
    {{"comboBox_49"}, {"8 Color", "6 Color", "4 Color", "Not Feed"}, true, -1},
    {{"comboBox_4"}, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, false, 0},
    {{"comboBox_15"}, {"1 HZ", "16 HZ"}, false, -1},
    {{"comboBox_74"}, {"0.1", "0.25", "0.5", "1", "2.5", "5", "10", "25", "50", "100"}, false, 0},
    {{"comboBox_88"}, {"off", "Mode 1", "Mode 2", "Mode 3"}, true, 0},
};

// Filled by other steps of the page (devices, files, fonts, wave sets).
const Items kFilledElsewhere = {"comboBox_DeviceIP", "comboBox_5", "comboBox_7", "comboBox_8",
                                "comboBox_51", "comboBox_57", "comboBox_71", "comboBox_85"};

// The built-in Chinese of list items where the page documents it; "hide" and
// "show" carry our own wording.
const std::map<std::string, const char *> kChinese = {
    {"Positive", "正极性"}, {"Negative", "负极性"}, {"Close", "常闭"}, {"Open", "常开"},
    {"off", "关闭"}, {"on", "开启"}, {"Board", "主板"}, {"HeadBoard", "小车板"},
    {"Mainboard", "主板直入"}, {"Pulse", "码盘变换"}, {"Single", "单端变换"}, {"Difference", "差分变换"},
    {"Head Ra", "小车板光栅"}, {"Main Ra", "主板光栅"}, {"YBoard", "主板"}, {"YSingle", "单端光"},
    {"YDifference", "差分光"}, {"YPluse", "脉冲定"}, {"No Action", "无动作"}, {"Action 1", "动作一"},
    {"Action 2", "动作二"}, {"Action 3", "动作三"}, {"Car Up", "小车升"}, {"Platefo", "平台升"},
    {"Signal", "信号控"}, {"Origin", "原点"}, {"Up-Down", "升降墨"}, {"STNo Action", "无墨栈"},
    {"STUp-Down", "升降墨栈"}, {"STAuto", "划靠墨栈"}, {"CTNo Action", "无刮片"}, {"CTMotor", "电机控"},
    {"MAuto", "默认"}, {"MSignal", "刮片输"}, {"Inkstac", "墨栈输入"}, {"Local", "本地"},
    {"Soft", "软件"}, {"Left", "左移"}, {"Right", "右移"}, {"Division", "分频"}, {"Multi", "倍频"},
    {"On", "开启"}, {"Off", "关闭"}, {"Horizontal", "横向"}, {"Vertical", "纵向"}, {"Key", "按键板"},
    {"Touch", "触摸板"}, {"8 Color", "8色"}, {"6 Color", "6色"}, {"4 Color", "4色"},
    {"Not Feed", "不供墨"}, {"Mode 0", "模式 0"}, {"Mode 1", "模式 1"}, {"Mode 2", "模式 2"},
    {"Mode 3", "模式 3"}, {"Mode 4", "模式 4"}, {"Mode 5", "模式 5"}, {"Mode 6", "模式 6"},
    {"hide", "隐藏"}, {"show", "显示"},
};

// Fills the lists on a fresh form and compares them with kLists. Tests that compare texts load the
// text table before calling fill, so that the items are built in that language.
class EngineerOptionLists : public EngineerForm
{
protected:
    // The translator is one instance for the whole process, so the Chinese table of one test would
    // still be active in the next. "none" has no built-in table and lets the keys show again.
    void TearDown() override { useTextTable("none"); }

    // The ASSERT macros return only from this function: the first missing box or wrong count ends
    // the walk, while the calling test goes on with its own checks.
    void expectLists(bool chinese)
    {
        for (const ListGroup &group : kLists) {
            for (const char *name : group.boxes) {
                SCOPED_TRACE(name);
                auto *box = find<QComboBox>(name);
                ASSERT_NE(box, nullptr);
                // Fatal, because the loop below indexes group.items by the box's own count; a
                // longer box would read past the end of the vector.
                ASSERT_EQ(box->count(), int(group.items.size()));
                for (int i = 0; i < box->count(); ++i) {
                    QString expected = QString::fromUtf8(group.items[i]);
                    // With Chinese on, "Close" is expected as "常闭", while an untranslated item
                    // such as "Gray" keeps its text. at() throws for a key without an entry, so a
                    // new translated item has to be added to kChinese too.
                    if (chinese && group.translated)
                        expected = QString::fromUtf8(kChinese.at(group.items[i]));
                    EXPECT_EQ(box->itemText(i), expected) << "item " << i;
                }
                // QComboBox selects item 0 by itself when the first item goes into an empty box,
                // so a start of -1 holds only if the filling clears the selection afterwards.
                EXPECT_EQ(box->currentIndex(), group.start);
            }
        }
    }
};

// With the translator empty the keys themselves are the item texts, so this pins keys, order and
// start indexes independently of a language.
TEST_F(EngineerOptionLists, EveryListHoldsItsItemsInOrderWithItsStartIndex)
{
    useTextTable("none");
    EngineerFormLists::fill(ui);
    expectLists(false);
    // Missing item data would read as 0 through toInt(), so item 0 proves little alone; items 1 to
    // 6 carry the check.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ui.comboBox_10->itemData(i).toInt(), i) << "the power-on mode keeps its number";
}

// Repeats the walk with the Chinese table, including the start indexes, so the selection may not
// depend on the language.
TEST_F(EngineerOptionLists, TranslatedListsComeFromTheTextTable)
{
    useTextTable("cn");
    EngineerFormLists::fill(ui);
    expectLists(true);
}

// Keeps the two tables complete: 81 boxes in kLists and 8 in kFilledElsewhere make the 89 of the
// form. A new combo box has to enter one of them and raise the count.
TEST_F(EngineerOptionLists, EveryComboBoxIsListedOrFilledElsewhere)
{
    useTextTable("none");
    EngineerFormLists::fill(ui);
    std::set<std::string> listed;
    for (const ListGroup &group : kLists)
        listed.insert(group.boxes.begin(), group.boxes.end());
    for (const char *name : kFilledElsewhere) {
        EXPECT_EQ(find<QComboBox>(name)->count(), 0) << name;
        listed.insert(name);
    }
    std::set<std::string> all;
    for (const QComboBox *box : root.findChildren<QComboBox *>())
        all.insert(box->objectName().toStdString());
    EXPECT_EQ(listed, all);
    EXPECT_EQ(all.size(), 89u);
}

// QTabWidget::setDocumentMode(true) switches expanding off on its tab bar, so both hold together
// only when expanding is set after it.
TEST_F(EngineerOptionLists, MotorTabBarExpandsInDocumentMode)
{
    EngineerFormLists::fill(ui);
    EXPECT_TRUE(ui.tabWidget->tabBar()->expanding());
    EXPECT_TRUE(ui.tabWidget->tabBar()->documentMode());
}

} // namespace
