// The grid of the dialog: a row per parameter kind, edits through the
// editors, and what the read-back stores in the file.
#include "TunerFixture.h"

#include "CPrintParam.h"
#include "ParamFile.h"
#include "PropertyGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds the smallest tree that reaches the grid's special cases: plain items of differing types,
// four array items and one type name the grid rejects, all inside one group under a root that also
// holds an item of its own. Several tests compare against these literal values, so changing one
// here means changing the expected rows and saved values too.
ParamGroup everyKindTree()
{
    ParamGroup ui{"TL_UI_CONFIG", gbk("界面"), {}, {}};
    ui.items.push_back(makeItem("nInt", gbk("整数"), "int", "5"));
    ui.items.push_back(makeItem("nUint", gbk("无符号"), "uint", "7"));
    ui.items.push_back(makeItem("nHex", gbk("十六进制"), "hex", "0xFFFFFFFF"));
    ui.items.push_back(makeItem("bFlag", gbk("开关"), "bool", "true"));
    ui.items.push_back(makeItem("fFloat", gbk("单精度"), "float", "1.5"));
    ui.items.push_back(makeItem("dbDouble", gbk("双精度"), "double", "2.5"));
    ui.items.push_back(makeItem("szText", gbk("文本"), "string", gbk("旧文本")));
    ui.items.push_back(makeItem("szPreview", gbk("文件预览路径"), "filepath", "/old/folder"));
    ui.items.push_back(makeItem("szImage", gbk("图片"), "filepath", "/old/file.png"));
    // The capital letter is deliberate: type names are matched exactly, so "Int" is not "int" and
    // the item gets no row.
    ui.items.push_back(makeItem("nBad", gbk("坏类型"), "Int", "3"));
    ParamItem choice = makeItem("nChoice", gbk("选项"), "uint", "9");
    choice.isArray = true;
    // The repeated 5 must be offered once, giving the list 5, 7. The current value 9 is in neither
    // place and must still be shown as it stands.
    choice.uintOptions = {5, 5, 7};
    ui.items.push_back(choice);
    ParamItem flags = makeItem("bArr", gbk("布尔选项"), "bool", "false");
    // An array without options: for a bool the row offers 0 and 1 regardless.
    flags.isArray = true;
    ui.items.push_back(flags);
    ParamItem paths = makeItem("szArr", gbk("路径选项"), "filepath", "/p");
    paths.isArray = true;
    // These options are not offered by the grid. A filepath array is edited like a plain path,
    // with an empty option list.
    paths.textOptions = {"/a", "/b"};
    ui.items.push_back(paths);
    ParamItem names = makeItem("szName", gbk("名称"), "string", "b");
    names.isArray = true;
    names.textOptions = {"a", "b", gbk("丙")};
    ui.items.push_back(names);
    // The item sits directly in the root, outside the groups, and therefore has no row.
    ParamGroup root{"TL_PRINTER_CONFIG", gbk("打印配置"), {makeItem("rootItem", "r", "int", "12")}, {ui}};
    return root;
}

TEST_F(Tuner, EveryKindIsEditedThroughItsEditorAndSaved)
{
    const ParamGroup original = everyKindTree();
    // The file has to exist before start(), because the rows edited below come from it.
    writeTree(softConfig("a.xml"), original);
    m_dlg = start();

    typeInto(row(QStringLiteral("整数")), "-42");
    // Larger than the signed 32-bit maximum of 2147483647, so the value survives only if it stays
    // unsigned from editor to file.
    typeInto(row(QStringLiteral("无符号")), "4000000000");
    // Typed without the 0x prefix and still read as hexadecimal, giving 255.
    typeInto(row(QStringLiteral("十六进制")), "ff");
    pick(row(QStringLiteral("开关")), "0");
    typeInto(row(QStringLiteral("单精度")), "0.25");
    typeInto(row(QStringLiteral("双精度")), "-1234.5");
    typeInto(row(QStringLiteral("文本")), QStringLiteral("新文本"));
    choose(row(QStringLiteral("文件预览路径")), "/new/folder");
    choose(row(QStringLiteral("图片")), "/new/file.png");
    pick(row(QStringLiteral("选项")), "7");
    pick(row(QStringLiteral("名称")), QStringLiteral("丙"));
    m_dlg->OnBnClickedSave();
    // A failed save would leave the old file behind, so the test stops here rather than report a
    // confusing tree difference.
    ASSERT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));

    ParamGroup expected = original;
    ParamGroup &ui = expected.groups[0];
    // findItem hands out a pointer to const. Casting that away is legal because the item belongs
    // to the non-const copy "expected". The name must exist, as the pointer is dereferenced at
    // once.
    auto item = [&ui](const char *name) -> ParamItem & {
        return *const_cast<ParamItem *>(findItem(ui, name));
    };
    item("nInt").intValue = -42;
    item("nUint").uintValue = 4000000000u;
    item("nHex").uintValue = 255;
    item("bFlag").boolValue = false;
    item("fFloat").floatValue = 0.25f;
    item("dbDouble").doubleValue = -1234.5;
    item("szText").textValue = gbk("新文本");
    item("szPreview").textValue = "/new/folder";
    item("szImage").textValue = "/new/file.png";
    item("nChoice").uintValue = 7;
    item("szName").textValue = gbk("丙");
    // Root items and a type outside the eight have no row and come back unchanged.
    EXPECT_EQ(readTree(softConfig("a.xml")), expected);
}

TEST_F(Tuner, RowsFollowTheParameterKind)
{
    writeTree(softConfig("a.xml"), everyKindTree());
    m_dlg = start();
    using Kind = PropertyGridProperty::Kind;
    // One expected row: the alias it is found by, its editor kind, the offered options, whether
    // free typing is allowed, and the displayed text. Rows with a pick list are not editable.
    // Decimals are shown with six places, so 1.5 reads "1.500000", and a bool reads "1" or "0"
    // rather than the file's true or false.
    struct Case
    {
        const char *name;
        Kind kind;
        QStringList options;
        bool editable;
        QString shown;
    } cases[] = {
        {"整数", Kind::Int, {}, true, "5"},
        {"无符号", Kind::UInt, {}, true, "7"},
        {"十六进制", Kind::Text, {}, true, "0xFFFFFFFF"},
        {"开关", Kind::Text, {"0", "1"}, false, "1"},
        {"单精度", Kind::Float, {}, true, "1.500000"},
        {"双精度", Kind::Double, {}, true, "2.500000"},
        {"文件预览路径", Kind::Folder, {}, true, "/old/folder"},
        {"图片", Kind::File, {}, true, "/old/file.png"},
        {"选项", Kind::UInt, {"5", "7"}, false, "9"},
        {"布尔选项", Kind::Text, {"0", "1"}, false, "0"},
        {"路径选项", Kind::File, {}, true, "/p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyGridProperty *r = row(QString::fromUtf8(c.name));
        // Stops before the null pointer would be dereferenced when no row has this name.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind(), c.kind);
        EXPECT_EQ(r->options(), c.options);
        EXPECT_EQ(r->isAllowEdit(), c.editable);
        EXPECT_EQ(r->valueText(), c.shown);
    }
    EXPECT_EQ(row(QStringLiteral("坏类型")), nullptr);
    EXPECT_EQ(row("r"), nullptr);
    // Multiplying before dividing matters in integer arithmetic: a width of 400 gives 266, while 2
    // / 3 taken first would give 0.
    EXPECT_EQ(m_dlg->propertyGrid()->nameColumnWidth(),
              m_dlg->propertyGrid()->treeWidget()->viewport()->width() * 2 / 3);
}

TEST_F(Tuner, HexAndBoolTextsAreReadAsTheFileFormatReadsThem)
{
    // Pairs a typed text with the number the file must then hold. Leading blanks are skipped and
    // reading stops at the first character that is no hex digit, so " 12zz" gives 0x12 and "zz"
    // gives 0. "-1" wraps to 0xFFFFFFFF, and the nine digits of "123456789" saturate to 0xFFFFFFFF
    // instead of being cut to 0x23456789.
    struct Case
    {
        const char *typed;
        uint32_t stored;
    } cases[] = {{"ff", 255},          {"FF", 255},        {"0xff", 255},       {"zz", 0},
                 {"80000000", 0x80000000u}, {" 12zz", 0x12}, {"-1", 0xFFFFFFFFu}, {"123456789", 0xFFFFFFFFu}};
    writeTree(softConfig("a.xml"), everyKindTree());
    m_dlg = start();
    // The cases share one dialog, so each save overwrites the result of the one before and the
    // file is read again every time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(row(QStringLiteral("十六进制")), c.typed);
        m_dlg->OnBnClickedSave();
        // The pointer from findItem points into the temporary tree returned by readTree, which
        // lives until the end of this full expression. Keeping the pointer for a later statement
        // would leave it dangling.
        EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "nHex")->uintValue, c.stored);
    }
    // An empty text is stored empty.
    typeInto(row(QStringLiteral("文本")), "");
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(findItem(readTree(softConfig("a.xml")).groups[0], "szText")->textValue, "");
}

TEST_F(Tuner, HeadFieldsAreExpandedForEditingAndCompactedOnSave)
{
    writeDefaultFile(softConfig("config.xml"));
    m_dlg = start();
    const ParamGroup *head = findChild(m_dlg->paramTree(), "TL_HEAD_CONFIG");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->groups.size(), 24u);

    // A row carries the address of its ParamItem as data. The lookup therefore needs an item of
    // the dialog's own tree; the same item in a copy would have another address and find nothing.
    PropertyGridProperty *open = m_dlg->propertyGrid()->findItemByData(
        reinterpret_cast<quintptr>(findItem(*findChild(*head, "nHeadsItemOpen"), "nHeadsItemOpen_2")));
    ASSERT_NE(open, nullptr);
    // Names count heads from 0 and labels from 1, so nHeadsItemOpen_2 is shown as head 3, with a
    // leading blank in the label.
    EXPECT_EQ(open->name(), QStringLiteral(" 喷头 3"));
    typeInto(open, "0");
    // Group 1 and item 4 are head index 1 and line index 4, the cell checked below as cphl_4 in
    // head_1 and as [1][4] in the record.
    PropertyGridProperty *color = m_dlg->propertyGrid()->findItemByData(reinterpret_cast<quintptr>(
        &findChild(*findChild(*head, "nColorPerHeadLine"), "nColorPerHeadLine_1")->items[4]));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->options().size(), 16);
    pick(color, "15");
    m_dlg->OnBnClickedSave();
    ASSERT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));

    const ParamGroup saved = readTree(softConfig("config.xml"));
    const ParamGroup *stored = findChild(saved, "TL_HEAD_CONFIG");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->groups.size(), 2u); // nWaveSel and fWaveVoltage only
    ASSERT_NE(findItem(*stored, "head_2"), nullptr);
    // The commas on both sides pin the whole entry, so neither a longer key ending in "hio" nor a
    // longer number can match.
    EXPECT_NE(findItem(*stored, "head_2")->textValue.find(",hio:0,"), std::string::npos);
    EXPECT_NE(findItem(*stored, "head_1")->textValue.find("cphl_4:15,"), std::string::npos);
    // The dialog goes on showing the editing layout.
    EXPECT_EQ(findChild(m_dlg->paramTree(), "TL_HEAD_CONFIG")->groups.size(), 24u);

    // The whole file still maps to a record, with the edits in it.
    CPrintParam printParam;
    TL_PRINTER_CONFIG record;
    // The record is not initialised here, so its fields may be read only after the load has
    // succeeded.
    ASSERT_TRUE(printParam.loadConfigFile(softConfig("config.xml").toStdString().c_str(), record));
    EXPECT_EQ(record.stHeadConfig.nHeadsItemOpen[2], 0);
    EXPECT_EQ(record.stHeadConfig.nColorPerHeadLine[1][4], 15);
}

TEST_F(Tuner, AHeadGroupThatCannotBeReadBackFailsTheSave)
{
    writeDefaultFile(softConfig("config.xml"));
    // The bytes of the file are kept, because a failed save must leave them exactly as they were.
    const std::string before = trelvo::test::readFile(softConfig("config.xml").toStdString());
    m_dlg = start();
    // A head array element whose type breaks its array group.
    ParamGroup &tree = const_cast<ParamGroup &>(m_dlg->paramTree());
    ParamGroup &head = *const_cast<ParamGroup *>(findChild(tree, "TL_HEAD_CONFIG"));
    // Changing one element's type to "uint" is enough to make the whole head group unreadable. It
    // is done in the dialog's own tree, since no editor can change a type.
    const_cast<ParamGroup *>(findChild(head, "nHeadsItem"))->items[0].type = "uint";
    m_dlg->OnBnClickedSave();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存参数失败，请重试!"));
    EXPECT_EQ(trelvo::test::readFile(softConfig("config.xml").toStdString()), before);
}

// Opening a decimal's editor shows the value rounded to six places; leaving
// the editor untouched must not store that rounding.
TEST_F(Tuner, AnEditorOpenedAndLeftUntouchedKeepsTheValueAsRead)
{
    ParamGroup ui{"TL_UI_CONFIG", gbk("界面"), {}, {}};
    ui.items.push_back(makeItem("fGear", gbk("齿轮比"), "double", "8.4666666667"));
    ui.items.push_back(makeItem("fRatio", gbk("比例"), "float", "1.23456789"));
    // A neutral row to click on, which takes the focus away from the decimal editors.
    ui.items.push_back(makeItem("nOther", gbk("其他"), "int", "3"));
    const ParamGroup original{"TL_PRINTER_CONFIG", gbk("打印配置"), {}, {ui}};
    writeTree(softConfig("a.xml"), original);
    m_dlg = start();
    // The window must be shown for the rows to have a usable geometry and for the editor's
    // isVisible() to be true.
    m_dlg->show();
    QTreeWidget *tree = m_dlg->propertyGrid()->treeWidget();
    const auto click = [tree](PropertyGridProperty *r, int column) {
        ASSERT_NE(r, nullptr);
        // Scrolling comes first, because visualItemRect below depends on the scroll position.
        tree->scrollToItem(r);
        // Takes x from the middle of the column and y from the middle of the row, both in viewport
        // coordinates, which is why the click goes to the viewport.
        const QPoint at(tree->header()->sectionViewportPosition(column) + tree->columnWidth(column) / 2,
                        tree->visualItemRect(r).center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        settle();
    };
    for (const char *name : {"齿轮比", "比例"}) {
        SCOPED_TRACE(name);
        // Column 1 holds the value, and clicking it opens the text editor looked up next.
        click(row(QString::fromUtf8(name)), 1);
        auto *edit = tree->viewport()->findChild<QLineEdit *>("propertyTextEditor");
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        click(row(QStringLiteral("其他")), 0); // away, without typing
    }
    EXPECT_FALSE(row(QStringLiteral("齿轮比"))->isModified());
    EXPECT_FALSE(row(QStringLiteral("比例"))->isModified());
    m_dlg->findChild<QPushButton *>("1001")->click();
    ASSERT_EQ(m_dlg->lastText(), QStringLiteral("保存参数成功!"));
    const ParamGroup back = readTree(softConfig("a.xml"));
    // Compared exactly on purpose: the displayed 8.466667 would fail here.
    EXPECT_EQ(findItem(back.groups[0], "fGear")->doubleValue, 8.4666666667);
    EXPECT_EQ(findItem(back.groups[0], "fRatio")->floatValue, 1.23456789f);
    EXPECT_EQ(back, original);
}

} // namespace
