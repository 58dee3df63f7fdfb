// The page's text pass: keys through the text table, the built-in Chinese
// and English tables, the head table and head switches, and the texts that
// keep the form's own words.
#include "EngineerFormFixture.h"
#include "EngineerFormLists.h"
#include "EngineerTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QStandardItemModel>
#include <QTabWidget>

#include <set>
#include <utility>
#include <vector>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// One row is a text shared by several controls. The same type serves the table of translated keys
// and the table of texts that stay as they are.
struct Shown
{
    std::vector<const char *> controls;
    // Null in kFormTexts, where no key is involved.
    const char *key;
    // In kFormTexts this is the text expected in every language, not only in English.
    const char *english;
};

// The 18 keys the built-in English table translates, at every control that
// shows them.
const Shown kEnglish[] = {
    {{"btn_UVSet"}, "Uvcfg", "UV Cfg"},
    {{"label_XMotorMoveDistance"}, "Move Distance:", "Move distance:"},
    {{"label_XMotorRealMoveDistance"}, "Autcal Distance:", "Actual distance:"},
    {{"btn_XMotorAutoCalculation"}, "Auto Compute", "Calculate gear ratio"},
    {{"label_50"}, "AX Mar Off:", "AX Mar Offset:"},
    {{"label_118", "label_133", "label_137", "label_188", "label_199"}, "Max trp:", "Max trip:"},
    {{"label_65", "label_112", "label_149"}, "Retum distance:", "Return distance:"},
    {{"pushButton_11", "pushButton_14", "pushButton_24"}, "Compute gear", "Calculate gear ratio"},
    {{"checkBox", "checkBox_3"}, "Print to Left Tum on", "Print to Left Turn on"},
    {{"checkBox_2", "checkBox_4"}, "Print to Right Tum on", "Print to Right Turn on"},
    {{"checkBox_9"}, "Print complete task delete from task list", "Printed tasks will be deleted"},
    {{"label_251"}, "Ip address:", "IP address:"},
    {{"label_252"}, "Mac address:", "MAC address:"},
    {{"label_277"}, "MB M Polarity:", "MB M polarity:"},
    {{"label_278"}, "HB M Polarity:", "HB M polarity:"},
    {{"label_280"}, "P Polarity:", "P polarity:"},
    {{"checkBox_5"}, "Anti collision en", "Anti collision enable"},
    {{"label_boardError"}, "Board eror:", "Board error:"},
};

// Controls outside the page pass: units, numbers, signal names and the board
// information placeholders keep the form's text in every language.
const Shown kFormTexts[] = {
    {{"label_17", "label_51", "label_49", "label_47", "label_117", "label_69", "label_71", "label_75",
      "label_77", "label_292", "label_390", "label_84", "label_57", "label_61", "label_134", "label_96",
      "label_94", "label_108", "label_106", "label_151", "label_358", "label_357", "label_214",
      "label_157", "label_158", "label_170", "label_156", "label_175", "label_177", "label_224",
      "label_218", "label_227", "label_229", "label_205", "label_207", "label_209", "label_211"},
     nullptr, "mm"},
    {{"label_41", "label_35", "label_45", "label_37", "label_39", "label_43", "label_86", "label_55",
      "label_53", "label_59", "label_104", "label_172", "label_192"},
     nullptr, "mm/s"},
    {{"label_15", "label_72", "label_79", "label_98", "label_364", "label_366", "label_373", "label_231",
      "label_226", "label_221", "label_233", "label_237", "label_241", "label_243", "label_235",
      "label_239"},
     nullptr, "pulse"},
    {{"label_88", "label_90", "label_92", "label_144", "label_155", "label_276", "label_268"}, nullptr, "ms"},
    {{"label_244", "label_246", "label_250", "label_249", "label_380"}, nullptr, "s"},
    {{"label_73", "label_78", "label_97"}, nullptr, "1mm:"},
    {{"label_153", "label_275"}, nullptr, "hz"},
    {{"label_284"}, nullptr, "V"},
    {{"label_rate"}, nullptr, "MB/s"},
    {{"label_303"}, nullptr, "℃"},
    {{"label_23", "label_27"}, nullptr, "0"},
    {{"label_5", "label_19", "label_25", "label_9"}, nullptr, "0000"},
    {{"label_7", "label_11"}, nullptr, "0.0.0.0"},
    {{"label_29"}, nullptr, "0000000000"},
    {{"label_3"}, nullptr, "否"},
    {{"label_13"}, nullptr, "脱机"},
};

// Number captions: the 24 V outputs read their number, the test image inks 1 to 8.
const char *const kInkBoxes[] = {"checkBox_10", "checkBox_11", "checkBox_12", "checkBox_17",
                                 "checkBox_13", "checkBox_18", "checkBox_14", "checkBox_15"};
// The expected text is not listed, because it is the part of the name after the last underscore:
// label_5v_HO4 reads HO4. A label added here must follow that pattern.
const char *const kSignalLabels[] = {
    "label_5v_O1", "label_5v_O2", "label_5v_O3", "label_5v_O4", "label_5v_HO1", "label_5v_HO2",
    "label_5v_HO3", "label_5v_HO4", "label_MBL_XO", "label_MBL_XE", "label_MBL_YO", "label_MBL_YE",
    "label_MBL_ZO", "label_MBL_ZE", "label_MBL_IC", "label_MBL_SI", "label_MBL_M", "label_MBL_P",
    "label_MBL_Ip", "label_HBL_K", "label_HBL_C", "label_HBL_M", "label_HBL_Y", "label_HBL_LC",
    "label_HBL_LM", "label_HBL_LY", "label_HBL_LK", "label_HBL_RS", "label_HBL_HM", "label_HBL_HXO",
    "label_HBL_HXE", "label_HBL_HZO", "label_HBL_HZE", "label_HBL_HAX", "label_HBL_HBX", "label_HBL_DBX"};

// A page as the constructor leaves it before the text pass: lists filled, a
// head table with one named row per head and one switch per head below
// widget_10 (row i / 8, column i mod 8).
class EngineerPageTexts : public EngineerForm
{
protected:
    QStandardItemModel heads;
    // The base class has already set up ui when this member is initialised. The layout belongs to
    // widget_10, which deletes it.
    QGridLayout *switches = new QGridLayout(ui.widget_10);

    // Every test starts with filled lists, four heads and no text table, and has not run the text
    // pass yet, so it can still record the form's own texts.
    void SetUp() override
    {
        useTextTable("none");
        EngineerFormLists::fill(ui);
        setHeads(4);
    }
    // The translator is a single shared object and outlives the test, so a loaded table would
    // otherwise carry over into the next one.
    void TearDown() override { useTextTable("none"); }

    // May be called again within a test: the old rows and switches are removed before the new ones
    // are built. missingSwitches holds head indexes from 0 whose switch gets no object name.
    void setHeads(int count, const std::set<int> &missingSwitches = {})
    {
        // clear() also drops the columns and header items, so the column count is set again: one
        // name column and eight more.
        heads.clear();
        heads.setColumnCount(9);
        for (int i = 0; i < count; ++i)
            heads.appendRow(new QStandardItem(QStringLiteral("?")));
        // takeAt() only detaches the layout item. The check box would stay a child of widget_10,
        // so widget and item are both deleted.
        while (QLayoutItem *item = switches->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < count; ++i) {
            auto *box = new QCheckBox(ui.widget_10);
            // The box without a name still takes its cell, so the switches after it keep their
            // places.
            if (!missingSwitches.count(i))
                box->setObjectName(QStringLiteral("HeadSwitchGroup%1").arg(i));
            // Eight switches to a row: head index 8 goes to row 1, column 0.
            switches->addWidget(box, i / 8, i % 8);
        }
    }

    // The head model and switch layout are passed as in a complete page; pulse selects the
    // positioning and matters only to the calibration button's test.
    void apply(bool pulse = false) { EngineerTexts::apply(ui, pulse, &heads, switches); }

    // Usable only after a pass: until then a column has no header item, and horizontalHeaderItem()
    // returns null.
    QStringList headerLabels() const
    {
        QStringList labels;
        for (int c = 0; c < heads.columnCount(); ++c)
            labels << heads.horizontalHeaderItem(c)->text();
        return labels;
    }

    // Switches are read in the order they were added, which is head order. The cast holds because
    // setHeads() puts nothing but check boxes into this layout.
    QStringList switchTexts() const
    {
        QStringList texts;
        for (int i = 0; i < switches->count(); ++i)
            texts << static_cast<QCheckBox *>(switches->itemAt(i)->widget())->text();
        return texts;
    }

    // Collects the control names of a whole table, so that a test can ask whether a control
    // belongs to it.
    std::set<std::string> namesOf(const Shown *begin, const Shown *end) const
    {
        std::set<std::string> names;
        for (const Shown *s = begin; s != end; ++s)
            names.insert(s->controls.begin(), s->controls.end());
        return names;
    }
};

TEST_F(EngineerPageTexts, WithoutATableEveryKeyShowsAndNoChineseIsLeftButThePlaceholders)
{
    apply();
    // The two labels are placeholders of the form, and the third is item 0 of a list. The
    // comparison below works both ways: these must still contain Chinese, and nothing else may.
    const std::set<std::string> chineseLeft = {"label_3", "label_13", "comboBox_18#0"};
    for (const auto &[where, text] : pageTexts(root)) {
        SCOPED_TRACE(where);
        EXPECT_EQ(hasChinese(text), chineseLeft.count(where) == 1) << text.toStdString();
    }
    // Without a table a key is its own text, so it is compared letter by letter. The spelling is
    // what the tables are searched by, and changing it in one place would lose the translation.
    EXPECT_EQ(ui.btn_inport->text(), "lmport bin");
    EXPECT_EQ(ui.label_selectDivice->text(), "Sel Board:");
    EXPECT_EQ(ui.groupBox_motorAdjust->title(), "Motor Adjust");
}

// The page is recorded once with bare keys and once in English. Controls in kEnglish must show
// their translation, and the others must be the same in both records.
TEST_F(EngineerPageTexts, TheEnglishTableChangesExactlyItsEighteenKeys)
{
    apply();
    const PageTexts keys = pageTexts(root);
    useTextTable("en");
    apply();
    const PageTexts english = pageTexts(root);

    const std::set<std::string> translated = namesOf(std::begin(kEnglish), std::end(kEnglish));
    for (const auto &[where, text] : english) {
        if (!translated.count(where)) {
            // at() throws for a control that is not in the first record, so a control appearing
            // only after the second pass fails the test as well.
            EXPECT_EQ(text, keys.at(where)) << where << " shows its key";
        }
    }
    for (const Shown &row : kEnglish) {
        for (const char *name : row.controls) {
            SCOPED_TRACE(name);
            // The key is checked too, so a row cannot pass with the right English behind a wrong
            // key.
            EXPECT_EQ(keys.at(name), QString::fromUtf8(row.key));
            EXPECT_EQ(english.at(name), QString::fromUtf8(row.english));
        }
    }
    EXPECT_EQ(ui.btn_inport->text(), "lmport bin");
}

// Three records are compared: the form before any pass, the keys and the Chinese texts. From the
// first two the test works out which texts the pass sets, and only those need a translation.
TEST_F(EngineerPageTexts, TheChineseTableTranslatesEveryKeyButIdAndY2)
{
    // Must be taken before the first apply(), which overwrites the form's texts. The lists are
    // already filled at this point.
    const PageTexts form = pageTexts(root);
    apply();
    const PageTexts keys = pageTexts(root);
    useTextTable("cn");
    apply();
    const PageTexts chinese = pageTexts(root);

    // These two go through the pass, but their Chinese text equals the key, so they would fail the
    // rule for the others.
    const std::set<std::string> untranslated = {"label_28", "groupBox_5#title"};
    // Lists the pass leaves alone: numbers and names.
    const std::set<std::string> listsLeftAlone = {"comboBox_74", "comboBox_15", "comboBox_13",
                                                  "comboBox_18", "comboBox_2",  "comboBox_3",
                                                  "comboBox_72", "comboBox_4",  "comboBox_6"};
    const std::set<std::string> outside = namesOf(std::begin(kFormTexts), std::end(kFormTexts));
    int inPass = 0;
    for (const auto &[where, key] : keys) {
        SCOPED_TRACE(where);
        // List items are recorded as name#index and titles as name#title, so comboBox_10#3 belongs
        // to comboBox_10. A name without the mark is kept whole.
        const std::string control = where.substr(0, where.find('#'));
        // Items need their own rule, since the lists were filled before the form was recorded and
        // comparing the two records would tell nothing about them.
        const bool item = where.rfind("comboBox", 0) == 0;
        // The form's own texts (items: the lists as filled) against what the pass set.
        const bool setByPass = item ? listsLeftAlone.count(control) == 0 : form.at(where) != key;
        if (untranslated.count(where)) {
            EXPECT_EQ(chinese.at(where), key);
        } else if (setByPass && !key.isEmpty() && where != "label_291") {
            // label_291 is kept out of this branch because it shows the program version, which has
            // no translation.
            ++inPass;
            EXPECT_NE(chinese.at(where), key) << key.toStdString() << " has no Chinese";
        } else {
            EXPECT_EQ(chinese.at(where), key) << "the pass leaves it alone";
        }
        // Cross-check with the other table: a control listed there as outside the pass must not
        // have been changed by it.
        if (outside.count(where)) {
            EXPECT_FALSE(setByPass);
        }
    }
    // Guards the loop itself: if the records were nearly empty or hardly a text counted as set,
    // the checks above would pass without testing much.
    EXPECT_GT(inPass, 500);
    EXPECT_EQ(ui.label_28->text(), "ID:");
    EXPECT_EQ(ui.groupBox_5->title(), "Y2");

    // Tab titles are checked by position, so a translation on the wrong tab is noticed.
    const char *const tabs[] = {"X电机", "Y电机", "Z电机", "墨栈电机", "刮片电机"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui.tabWidget->tabText(i), QString::fromUtf8(tabs[i]));
    EXPECT_EQ(ui.comboBox_56->itemText(0), "动作零");
    EXPECT_EQ(ui.comboBox_9->itemText(0), "无动作");
}

// The languages are applied one after another to the same page, so a text spoiled under one table
// would also show under the next.
TEST_F(EngineerPageTexts, ControlsOutsideThePassKeepTheFormTextInEveryLanguage)
{
    for (const char *language : {"none", "cn", "en"}) {
        SCOPED_TRACE(language);
        useTextTable(language);
        apply();
        for (const Shown &row : kFormTexts) {
            for (const char *name : row.controls)
                EXPECT_EQ(find<QLabel>(name)->text(), QString::fromUtf8(row.english)) << name;
        }
        // Here the number in the object name is the caption, 1 to 16.
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(find<QLabel>("label_24v_" + std::to_string(i))->text(), QString::number(i));
        // The caption is the position in kInkBoxes plus 1, not the number in the name: checkBox_17
        // stands fourth and reads 4. The order of that array therefore matters.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(find<QCheckBox>(kInkBoxes[i])->text(), QString::number(i + 1)) << kInkBoxes[i];
        for (const char *name : kSignalLabels) {
            // Everything after the last underscore, so label_MBL_XO must read XO.
            const QString n = QString::fromLatin1(name);
            EXPECT_EQ(find<QLabel>(name)->text(), n.mid(n.lastIndexOf('_') + 1)) << name;
        }
        EXPECT_EQ(root.windowTitle(), "EngineerSetWidget");
    }
}

// The pulse argument changes the key and not just the text: "Auto Compute" becomes "move". Both
// must then go through the table.
TEST_F(EngineerPageTexts, CalibrationButtonFollowsThePositioning)
{
    struct Case { const char *language; bool pulse; const char *text; };
    // The English table has no entry for "move", so the key itself shows in that case.
    const Case cases[] = {
        {"none", false, "Auto Compute"}, {"none", true, "move"},
        {"cn", false, "计算齿轮比"},     {"cn", true, "移动"},
        {"en", false, "Calculate gear ratio"}, {"en", true, "move"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.pulse ? " pulse" : " raster"));
        useTextTable(c.language);
        apply(c.pulse);
        EXPECT_EQ(ui.btn_XMotorAutoCalculation->text(), QString::fromUtf8(c.text));
    }
}

// The same row index i gives mode i but head i + 1: list item 0 is mode 0, while table row 0 is
// head 1.
TEST_F(EngineerPageTexts, PowerOnModesCountFromZeroHeadsFromOne)
{
    useTextTable("cn");
    apply();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ui.comboBox_10->itemText(i), QStringLiteral("模式 %1").arg(i));
    // Splitting at blanks works because no column title contains one.
    EXPECT_EQ(headerLabels(), QString::fromUtf8("喷头 列1 列2 列3 列4 列5 列6 列7 列8").split(' '));
    EXPECT_EQ(heads.item(0, 0)->text(), "喷头 1");
    EXPECT_EQ(heads.item(3, 0)->text(), "喷头 4");
    // Switches and table rows use different keys, head%1 and "Head %1", so only the row names have
    // a blank before the number.
    EXPECT_EQ(switchTexts(), QString::fromUtf8("喷头1 喷头2 喷头3 喷头4").split(' '));
}

// Covers no heads at all, a second row of switches, numbers with two digits and a switch that
// cannot be found by name.
TEST_F(EngineerPageTexts, HeadTableAndSwitchesOfEveryShape)
{
    struct Case
    {
        const char *what;
        int heads;
        std::set<int> missing;
        QStringList rows;
        QStringList switches;
    };
    // In the last case head index 1 has no switch name. Its box stays empty, and the third still
    // reads head3, so the numbering does not move up.
    const Case cases[] = {
        {"no heads", 0, {}, {}, {}},
        {"nine heads", 9, {},
         {"Head 1", "Head 2", "Head 3", "Head 4", "Head 5", "Head 6", "Head 7", "Head 8", "Head 9"},
         {"head1", "head2", "head3", "head4", "head5", "head6", "head7", "head8", "head9"}},
        {"twelve heads", 12, {},
         {"Head 1", "Head 2", "Head 3", "Head 4", "Head 5", "Head 6", "Head 7", "Head 8", "Head 9",
          "Head 10", "Head 11", "Head 12"},
         {"head1", "head2", "head3", "head4", "head5", "head6", "head7", "head8", "head9", "head10",
          "head11", "head12"}},
        {"a switch without its name", 3, {1}, {"Head 1", "Head 2", "Head 3"}, {"head1", "", "head3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setHeads(c.heads, c.missing);
        apply();
        // The column titles are set even when the table has no rows.
        EXPECT_EQ(headerLabels(), (QStringList{"Head", "Col 1", "Col 2", "Col 3", "Col 4", "Col 5",
                                               "Col 6", "Col 7", "Col 8"}));
        QStringList rows;
        for (int r = 0; r < heads.rowCount(); ++r)
            rows << heads.item(r, 0)->text();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(switchTexts(), c.switches);
    }
}

TEST_F(EngineerPageTexts, MissingTableOrSwitchLayoutIsSkipped)
{
    // A head table without a model and a page without switch layout: the
    // other texts are still set.
    EngineerTexts::apply(ui, false, nullptr, nullptr);
    EXPECT_EQ(ui.label_selectDivice->text(), "Sel Board:");
    // The model was not handed over in this pass, so its rows still hold the question mark.
    EXPECT_EQ(heads.item(0, 0)->text(), "?");

    // A row whose name item is missing gets one.
    delete heads.takeItem(2, 0);
    // This pass gets the model again and finds row 2 without a name item; it has to create one,
    // numbered 2 + 1.
    apply();
    ASSERT_NE(heads.item(2, 0), nullptr);
    EXPECT_EQ(heads.item(2, 0)->text(), "Head 3");
}

TEST_F(EngineerPageTexts, VersionLabelShowsTheProgramVersionUntranslated)
{
    // The version belongs to the whole application and is set before the pass that shows it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.1.117"));
    for (const char *language : {"none", "cn", "en"}) {
        useTextTable(language);
        apply();
        EXPECT_EQ(ui.label_291->text(), "1.0.1.117") << language;
    }
}

// Applying the same table again must give the same page, and switching to another language and
// back must restore both texts and selections.
TEST_F(EngineerPageTexts, SecondPassChangesNothingAndLanguageSwitchKeepsIndexes)
{
    useTextTable("cn");
    apply();
    std::map<QComboBox *, int> chosen;
    int i = 0;
    for (QComboBox *box : root.findChildren<QComboBox *>()) {
        // A running number modulo the item count spreads the selections, so most boxes with
        // several items do not stand at 0. A pass that emptied and refilled a list would lose
        // them.
        if (box->count() > 1)
            box->setCurrentIndex(i++ % box->count());
        chosen[box] = box->currentIndex();
    }
    // Taken after the selections are made, so both later comparisons start from the same page.
    const PageTexts once = pageTexts(root);
    apply();
    EXPECT_EQ(pageTexts(root), once);

    useTextTable("en");
    apply();
    // Two samples show that the table was really changed; without them, returning to equal texts
    // would prove little.
    EXPECT_EQ(ui.comboBox_24->itemText(0), "Positive");
    EXPECT_EQ(ui.label_251->text(), "IP address:");
    useTextTable("cn");
    apply();
    EXPECT_EQ(pageTexts(root), once);
    // The indexes are compared separately, box by box, after the switch to English and back.
    for (const auto &[box, index] : chosen)
        EXPECT_EQ(box->currentIndex(), index) << box->objectName().toStdString();
}

// Every case writes its own table over the same file, loads it and runs the pass. A usable entry
// is shown, and for the rest the key takes its place.
TEST_F(EngineerPageTexts, DamagedTablesNeverBreakThePage)
{
    TempDir dir("engform-bad");
    const QString appDir = QString::fromStdString(dir.path());
    struct Case
    {
        const char *what;
        const char *file;
        const char *mode0;
        const char *firstSwitch;
    };
    // The translations lack the %1, so there is nowhere to put the number. The text is shown
    // without it, and all modes read alike.
    const char *dropped = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1"><context><name>EngineerSetWidget</name>
<message><source>Mode %1</source><translation>模式</translation></message>
<message><source>head%1</source><translation>喷头</translation></message>
<message><source>Head %1</source><translation>喷头</translation></message>
</context></TS>)";
    // The text breaks off inside a closing tag. The entry for Mode %1 is complete and is used; the
    // one for head%1 is not, so its key gives head1.
    const char *damaged = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1"><context><name>EngineerSetWidget</name>
<message><source>Mode %1</source><translation>模式 %1</translation></message>
<message><source>head%1</source><translation>喷头%1</tran)";
    const Case cases[] = {
        {"placeholders dropped", dropped, "模式", "喷头"},
        {"cut off after its first entry", damaged, "模式 0", "head1"},
        {"not XML at all", "\x01\x02 nothing here", "Mode 0", "head1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(dir.path() + "/TranslationFile/mine.ts", c.file));
        // Loaded directly into the translator, since the table is this test's own file. The case
        // that is not XML expects bare keys, so nothing from the table before it may remain.
        Translator::instance()->load(appDir, QStringLiteral("mine.ts"), QStringLiteral("cn"));
        apply();
        EXPECT_EQ(ui.comboBox_10->itemText(0), QString::fromUtf8(c.mode0));
        EXPECT_EQ(switchTexts().value(0), QString::fromUtf8(c.firstSwitch));
        // None of the three tables has this key, so it shows as it stands; this also proves that
        // the pass ran on past the damaged entries.
        EXPECT_EQ(ui.label_selectDivice->text(), "Sel Board:");
    }
}

// Rows typed straight from the page's form documentation (not from the generated
// table the structure tests share with the form): where a control stands and
// what it shows once the page's text pass has run without a text table.
struct DocumentedRow
{
    const char *name;
    const char *cls;
    const char *holder; // the layout holding it, or the widget whose layout does
    // A value of -1 means that the place is not checked; the holder then only has to be an
    // ancestor of the control.
    int row;            // grid row, or the index in a box layout
    int column;         // grid column; -1 in a box layout
    const char *text;   // what it shows (title for a group box)
};

// Box positions count every layout item, spacers included, so an item inserted before a button
// changes its number. The texts are keys and are kept in the spelling the form uses.
const DocumentedRow kDocumentedRows[] = {
    // Form frame: tool bar and side bar.
    {"btn_export", "QPushButton", "horizontalLayout", 3, -1, "Export bin"},
    {"btn_inport", "QPushButton", "horizontalLayout", 4, -1, "lmport bin"},
    {"btn_exportConfig", "QPushButton", "horizontalLayout", 6, -1, "Export config"},
    {"btn_importConfigPack", "QPushButton", "horizontalLayout", 10, -1, "Import pack"},
    {"btn_SaveWave", "QPushButton", "horizontalLayout", 13, -1, "Save Wave to Flash"},
    {"btn_save", "QPushButton", "horizontalLayout", 15, -1, "Save"},
    {"btn_MotorCfg", "QToolButton", "verticalLayout", 0, -1, "Motor Cfg"},
    {"btn_UVSet", "QToolButton", "verticalLayout", 2, -1, "Uvcfg"},
    {"btn_boardInfo", "QToolButton", "verticalLayout", 8, -1, "Vision Info"},
    // X motor tab.
    {"label_XMotorMoveDistance", "QLabel", "gridLayout_11", 0, 1, "Move Distance:"},
    {"label_17", "QLabel", "gridLayout_11", 1, 3, "mm"},
    {"label_XMotorRasterRate", "QLabel", "gridLayout_11", 1, 4, "Raster rate:"},
    {"label_30", "QLabel", "gridLayout_46", 0, 1, "Acceleration:"},
    {"label_31", "QLabel", "gridLayout_46", 0, 4, "Speed:"},
    {"label_32", "QLabel", "gridLayout_46", 0, 7, "Distance:"},
    {"btn_XMotorReset", "QPushButton", "horizontalLayout_14", 3, -1, "X-Reset"},
    {"label_33", "QLabel", "horizontalLayout_28", 1, -1, "Status:"},
    {"pushButton_4", "QPushButton", "horizontalLayout_28", 3, -1, "Move End"},
    // Y, Z, capping-station and wiper tabs.
    {"label_70", "QLabel", "gridLayout_40", 0, 4, "Actual distance:"},
    {"label_72", "QLabel", "gridLayout_40", 0, 9, "pulse"},
    {"pushButton_9", "QPushButton", "horizontalLayout_18", 1, -1, "Move"},
    {"groupBox_29", "QGroupBox", "page", -1, -1, "Motor Compensation"},
    {"label_93", "QLabel", "gridLayout_43", 0, 1, "Move distance:"},
    {"pushButton_22", "QPushButton", "horizontalLayout_30", 1, -1, "Move"},
    {"label_163", "QLabel", "gridLayout_15", 4, 4, "MB XE limit:"},
    {"z", "QPushButton", "gridLayout_7", 1, 10, "Action test"},
    {"label_164", "QLabel", "gridLayout_44", 0, 1, "Acceleration:"},
    {"label_166", "QLabel", "gridLayout_44", 0, 7, "Distance:"},
    {"label_172", "QLabel", "gridLayout_16", 0, 3, "mm/s"},
    {"label_186", "QLabel", "gridLayout_45", 0, 4, "Speed:"},
    {"label_191", "QLabel", "gridLayout_21", 0, 1, "Move Speed:"},
    // Cleaning, UV, board test.
    {"label_219", "QLabel", "gridLayout_25", 0, 1, "Flash height:"},
    {"pushButton_45", "QPushButton", "gridLayout_25", 0, 4, "Test"},
    {"label_230", "QLabel", "gridLayout_25", 1, 1, "Protect height:"},
    {"label_234", "QLabel", "gridLayout_26", 0, 1, "Scrap pos 1:"},
    {"pushButton_49", "QPushButton", "gridLayout_26", 0, 4, "Test"},
    {"label_159", "QLabel", "horizontalLayout_10", 1, -1, "Left lamp:"},
    {"checkBox", "QCheckBox", "horizontalLayout_10", 2, -1, "Print to Left Tum on"},
    {"btn_uvStartPoint", "QPushButton", "horizontalLayout_8", 4, -1, "Confirm location"},
    {"groupBox_speedTest", "QGroupBox", "page_BoardTest", -1, -1, "Speed Test"},
    {"label_speed", "QLabel", "gridLayout_35", 1, 0, "Speed:"},
    {"label_rate", "QLabel", "gridLayout_35", 1, 7, "MB/s"},
    {"btn_startTest", "QPushButton", "gridLayout_35", 1, 10, "Start Test"},
    {"label_packTotal", "QLabel", "gridLayout_35", 2, 0, "Pack total:"},
    // Board settings, advanced, software options, board information.
    {"label_251", "QLabel", "gridLayout_32", 0, 0, "Ip address:"},
    {"label_252", "QLabel", "gridLayout_32", 0, 3, "Mac address:"},
    {"label_254", "QLabel", "gridLayout_32", 1, 3, "XOrign pos:"},
    {"groupBox_24", "QGroupBox", "page_BorderCfg", -1, -1, "Other config"},
    {"label_217", "QLabel", "gridLayout_28", 0, 3, "Mix time:"},
    {"label_244", "QLabel", "gridLayout_28", 0, 5, "s"},
    {"groupBox_moveCfg_13", "QGroupBox", "page_Advanced", -1, -1, "Heating nozzle"},
    {"label_301", "QLabel", "groupBox_25", 0, 1, "Preview Size:"},
    {"label_302", "QLabel", "groupBox_25", 1, 4, "Load Config Mode:"},
    {"label_385", "QLabel", "groupBox_25", 2, 1, "Clena dialog:"},
    {"label_392", "QLabel", "groupBox_25", 3, 1, "Rip layout"},
    {"pushButton", "QPushButton", "groupBox_26", 0, 6, "Export"},
    {"pushButton_2", "QPushButton", "groupBox_26", 0, 7, "Clean"},
    {"label_12", "QLabel", "groupBox_111", 1, 1, "Connected:"},
    {"label_18", "QLabel", "groupBox_111", 4, 1, "Main Bord Type:"},
};

// Combo boxes and their items, as the form documentation lists them.
struct DocumentedItems
{
    const char *name;
    // Looked up in the same way as in the rows above: a layout's name, or a widget whose layout is
    // meant.
    const char *holder;
    int row, column;
    QStringList items;
};

// The items are compared as a whole, so their number and order count as well as their texts.
const DocumentedItems kDocumentedItems[] = {
    {"comboBox_11", "gridLayout_32", 1, 4, {"Left", "Right"}},
    {"comboBox_10", "gridLayout_32", 1, 1, {"Mode 0", "Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5", "Mode 6"}},
    {"comboBox_13", "gridLayout_32", 2, 4, {"0", "1", "2", "3", "4"}},
    {"comboBox_16", "gridLayout_32", 4, 1, {"Horizontal", "Vertical"}},
    {"comboBox_6", "gridLayout_31", 6, 2, {"Default", "Gray", "Custom"}},
    {"comboBox_75", "groupBox_25", 0, 5, {"off", "on"}},
    {"comboBox_76", "groupBox_25", 1, 5, {"Local", "Board", "Soft"}},
    {"comboBox_79", "groupBox_27", 0, 2, {"hide", "show"}},
    {"comboBox_82", "groupBox_26", 0, 2, {"off", "on"}},
    {"comboBox_74", "gridLayout_34", 0, 8, {"0.1", "0.25", "0.5", "1", "2.5", "5", "10", "25", "50", "100"}},
};

// Place, class and text of each control are compared with the rows above. Positions are taken from
// the live layouts, so the test does not depend on how the form was built.
TEST_F(EngineerPageTexts, ControlsStandAndReadAsTheFormDocumentationGivesThem)
{
    apply();
    // The name is first looked up as a layout and then as a widget, so groupBox_25 leads to the
    // layout inside that box. Null means that neither has a layout, and the caller stops there.
    const auto holderOf = [this](const char *holder) -> QLayout * {
        if (auto *layout = find<QLayout>(holder))
            return layout;
        auto *widget = find<QWidget>(holder);
        return widget ? widget->layout() : nullptr;
    };
    // Grid cell or box index of a widget in the holder's layout.
    const auto cell = [](QLayout *layout, QWidget *w) -> std::pair<int, int> {
        const int index = layout->indexOf(w);
        // A widget that is not in the layout gives -2, a value that no row uses, so it cannot
        // match a documented -1 by chance.
        if (index < 0)
            return {-2, -2};
        // In a grid the index only tells the order of the items, so row and column must be asked
        // for.
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return {row, column};
        }
        // In a box layout the index is the position; the -1 matches the column of such rows, so
        // btn_export gives {3, -1}.
        return {index, -1};
    };
    for (const DocumentedRow &r : kDocumentedRows) {
        SCOPED_TRACE(r.name);
        QWidget *w = find<QWidget>(r.name);
        ASSERT_NE(w, nullptr);
        // The lookup accepts any widget, so the exact class is compared by name here.
        EXPECT_STREQ(w->metaObject()->className(), r.cls);
        if (r.row >= 0) {
            QLayout *layout = holderOf(r.holder);
            ASSERT_NE(layout, nullptr) << r.holder;
            EXPECT_EQ(cell(layout, w), std::make_pair(r.row, r.column));
        } else {
            EXPECT_TRUE(find<QWidget>(r.holder)->isAncestorOf(w)) << r.holder;
        }
        QString shown;
        // Push buttons, tool buttons and check boxes all come under QAbstractButton. A control of
        // another kind leaves the text empty and fails the comparison.
        if (auto *label = qobject_cast<QLabel *>(w))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            shown = group->title();
        EXPECT_EQ(shown.toStdString(), r.text);
    }
    for (const DocumentedItems &r : kDocumentedItems) {
        SCOPED_TRACE(r.name);
        auto *combo = find<QComboBox>(r.name);
        ASSERT_NE(combo, nullptr);
        QLayout *layout = holderOf(r.holder);
        ASSERT_NE(layout, nullptr) << r.holder;
        EXPECT_EQ(cell(layout, combo), std::make_pair(r.row, r.column));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, r.items);
    }
    // The tabs of the motor page.
    const char *const tabs[] = {"X Motor", "Y Motor", "Z Motor", "CI Motor", "SI Motor"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui.tabWidget->tabText(i).toStdString(), tabs[i]) << i;
}

} // namespace
