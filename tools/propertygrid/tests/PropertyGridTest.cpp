/*
 * Drives a real, shown grid through its editors with simulated keys and clicks, then checks the
 * stored value, the shown text and the number of change signals. The fixture supplies a fresh grid
 * for each test, add() puts one value row inside a group, and type() runs a whole edit. Editors
 * are found by object name under the list's viewport, so those names must match the ones the
 * delegate sets. Commits and editor deletion are partly deferred, which is why settle() has to run
 * between an edit and its checks.
 */
#include "PropertyGrid.h"
#include "PropertyPathEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Kind = PropertyGridProperty::Kind;

struct Grid : ::testing::Test
{
    PropertyGrid grid;
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.show();
    }
    QWidget *viewport() { return grid.treeWidget()->viewport(); }
    // Returns the value row, not the group around it. The grid owns both, so the pointer must not
    // be used after removeAll.
    PropertyGridProperty *add(Kind kind, const QVariant &value, quintptr data = 1)
    {
        auto *group = new PropertyGridProperty("group");
        auto *row = new PropertyGridProperty(kind, "row", value, "what it does", data);
        group->addSubItem(row);
        grid.addProperty(group);
        return row;
    }
    // Types into the row's text editor and presses Enter, as the operator does.
    void type(PropertyGridProperty *row, const QString &text)
    {
        // Clears away an editor closed earlier, which findChild could otherwise return by the same
        // name.
        settle();
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(grid.editProperty(row));
        auto *edit = viewport()->findChild<QLineEdit *>("propertyTextEditor");
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    // The view commits on Enter through a queued call and deletes closed editors later.
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deferred deletions here, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

struct TypedCase
{
    Kind kind;
    QVariant initial;
    QString typed;
    QVariant expected; // invalid: the value stays as it was
    QString shown;
};

TEST_F(Grid, TypedTextBecomesAValueOfTheRowsKindOrIsRefused)
{
    // The refused numbers lie just outside their kinds: 3000000000 is above 2147483647, -1 is
    // below zero for UInt, and 1e39 is above the float limit of about 3.4e38. 4294967295 is the
    // largest UInt and must pass. The decimals 0.25 and -3.125 are exact in binary, so they can be
    // compared without a tolerance.
    const std::vector<TypedCase> cases = {
        {Kind::Int, 5, "-12", QVariant::fromValue<qint32>(-12), "-12"},
        {Kind::Int, 5, "3000000000", QVariant(), "5"},
        {Kind::UInt, 5u, "4294967295", QVariant::fromValue<quint32>(4294967295u), "4294967295"},
        {Kind::UInt, 5u, "-1", QVariant(), "5"},
        {Kind::Float, 1.5f, "0.25", QVariant::fromValue<float>(0.25f), "0.250000"},
        {Kind::Float, 1.5f, "1e39", QVariant(), "1.500000"},
        {Kind::Double, 2.0, "-3.125", QVariant::fromValue<double>(-3.125), "-3.125000"},
        {Kind::Text, "abc", "中文 text", QVariant::fromValue<QString>("中文 text"), "中文 text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid.removeAll();
        auto *row = add(c.kind, c.initial);
        // Read back from the row, because the constructor has already converted the initial value
        // to the kind.
        const QVariant before = row->value();
        // Created anew for each case, so its count starts at zero.
        QSignalSpy changed(&grid, &PropertyGrid::sigPropertyChanged);
        type(row, c.typed);
        if (c.expected.isValid()) {
            EXPECT_EQ(row->value(), c.expected);
            EXPECT_EQ(changed.count(), 1);
            EXPECT_EQ(row->previousValue(), before);
        } else {
            EXPECT_EQ(row->value(), before);
            EXPECT_EQ(changed.count(), 0);
        }
        EXPECT_EQ(row->valueText(), c.shown);
        EXPECT_EQ(row->data(1, Qt::DisplayRole).toString(), c.shown);
    }
}

TEST_F(Grid, OptionsAreUniqueAndTheOnlyChoiceWhenEditingIsOff)
{
    // 9 is deliberately missing from the options 5 and 7, so the drop-down opens with no current
    // entry.
    auto *row = add(Kind::UInt, 9u);
    EXPECT_TRUE(row->addOption("5"));
    EXPECT_FALSE(row->addOption("5"));
    EXPECT_TRUE(row->addOption("7"));
    row->allowEdit(false);
    EXPECT_EQ(row->valueText(), "9"); // not among the options: shown until one is picked

    ASSERT_TRUE(grid.editProperty(row));
    auto *combo = viewport()->findChild<QComboBox *>("propertyOptionEditor");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(viewport()->findChild<QLineEdit *>("propertyTextEditor"), nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "5");
    EXPECT_EQ(combo->itemText(1), "7");
    QSignalSpy changed(&grid, &PropertyGrid::sigPropertyChanged);
    // The key moves the index from -1 to 0 and emits activated, which commits the text "5";
    // parseText then makes it a quint32.
    QTest::keyClick(combo, Qt::Key_Down); // picks "5" (nothing was current)
    settle();
    EXPECT_EQ(row->value(), QVariant::fromValue<quint32>(5u));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Grid, PathRowsTakeTheChoosersAnswerAndKeepTheValueOnCancel)
{
    for (Kind kind : {Kind::File, Kind::Folder}) {
        grid.removeAll();
        settle();
        auto *row = add(kind, "/old");
        QString answer;
        Kind askedFor = Kind::Group;
        // The lambda refers to locals of this loop round, so each round installs its own chooser.
        // Changing answer later changes what the next click receives.
        grid.setPathChooser([&](const PropertyGridProperty &r, const QString &current) {
            askedFor = r.kind();
            EXPECT_EQ(current, "/old");
            return answer;
        });
        ASSERT_TRUE(grid.editProperty(row));
        auto *editor = viewport()->findChild<PropertyPathEditor *>("propertyPathEditor");
        ASSERT_NE(editor, nullptr);
        // The click runs the chooser directly, so the result can be checked without settle(). The
        // empty answer must leave the editor open, since the same one is clicked again below.
        editor->browseButton()->click(); // cancelled
        EXPECT_EQ(askedFor, kind);
        EXPECT_EQ(row->value().toString(), "/old");
        answer = "/new/place";
        editor->browseButton()->click();
        settle();
        EXPECT_EQ(row->value().toString(), "/new/place");
        EXPECT_TRUE(row->isModified());

        // A path typed in the field and confirmed with Enter.
        ASSERT_TRUE(grid.editProperty(row));
        // Looked up again because the first editor was deleted once its path had been committed.
        editor = viewport()->findChild<PropertyPathEditor *>("propertyPathEditor");
        ASSERT_NE(editor, nullptr);
        editor->lineEdit()->setText("/typed");
        QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
        settle();
        EXPECT_EQ(row->value().toString(), "/typed");
        EXPECT_EQ(row->previousValue().toString(), "/new/place");
    }
}

TEST_F(Grid, ProgramSetValuesAreNotReportedAndModifiedValuesAreBold)
{
    grid.setMarkModifiedProperties(true);
    auto *row = add(Kind::Int, 3);
    QSignalSpy changed(&grid, &PropertyGrid::sigPropertyChanged);
    // Bold follows the comparison with the original 3: the value 4 turns it on and setting 3 again
    // turns it off.
    row->setValue(4);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(row->data(1, Qt::FontRole).value<QFont>().bold());
    row->setValue(3);
    EXPECT_FALSE(row->data(1, Qt::FontRole).value<QFont>().bold());
    // The typed "3" equals the shown text, so the delegate returns before it reaches commitEdit.
    type(row, "3"); // the same value is no change
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(Grid, RowsAreFoundByDataAtEveryLevelAndGroupsFold)
{
    auto *top = new PropertyGridProperty("top");
    auto *inner = new PropertyGridProperty("inner");
    auto *deep = new PropertyGridProperty(Kind::Double, "deep", 1.0, "", 42);
    // The tree is assembled before it joins the grid, so spanning must reach the inner group when
    // the top row is added.
    inner->addSubItem(deep);
    top->addSubItem(inner);
    grid.addProperty(top);
    // Group titles take the whole width.
    EXPECT_TRUE(top->isFirstColumnSpanned());
    EXPECT_TRUE(inner->isFirstColumnSpanned());
    EXPECT_EQ(grid.findItemByData(42), deep);
    EXPECT_EQ(grid.findItemByData(43), nullptr);
    EXPECT_FALSE(grid.editProperty(inner));

    grid.expandAll(true);
    EXPECT_TRUE(inner->isExpanded());
    grid.expandAll(false);
    EXPECT_FALSE(top->isExpanded());
    EXPECT_FALSE(inner->isExpanded());

    // With an empty description the area shows the name alone, without a line break.
    grid.setCurrentProperty(deep);
    EXPECT_EQ(grid.descriptionText(), "deep");
    deep->setDescription("why");
    // setDescription only stores the text, so the selection moves away and back to make the area
    // show it.
    grid.setCurrentProperty(top);
    grid.setCurrentProperty(deep);
    EXPECT_EQ(grid.descriptionText(), "deep\nwhy");

    grid.removeAll();
    EXPECT_EQ(grid.propertyCount(), 0);
    EXPECT_EQ(grid.findItemByData(42), nullptr);
}

TEST(GridLayout, NameColumnTakesTwoThirdsOfTheWidth)
{
    // Sized and filled before it is first shown, as a dialog builds it.
    PropertyGrid grid;
    // The width is set before show(), so the columns must also come out right at the first display
    // and not only after a later resize.
    grid.setGeometry(0, 0, 900, 300);
    grid.addProperty(new PropertyGridProperty(Kind::Int, "row", 1));
    grid.show();
    QCoreApplication::processEvents();
    // Makes sure the list really took up the 900 pixel width, so that the share below is not
    // measured on a small default size.
    EXPECT_GT(grid.treeWidget()->viewport()->width(), 600);
    // Integer arithmetic, multiplying first: a viewport of 898 gives 1796 / 3 = 598.
    EXPECT_EQ(grid.nameColumnWidth(), grid.treeWidget()->viewport()->width() * 2 / 3);
    // The share has to be worked out again when the grid shrinks, not kept as a fixed width.
    grid.resize(600, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.nameColumnWidth(), grid.treeWidget()->viewport()->width() * 2 / 3);
}

} // namespace
