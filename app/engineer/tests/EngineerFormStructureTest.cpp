// The generated widget tree of the engineering page against the form's
// tables: what each object is, where it stands, how its layouts are set, and
// the counts and start selections that the page relies on.
#include "EngineerFormFixture.h"

#include <QFrame>
#include <QGridLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Expected place of one named widget or layout. The rows of kObjects stand in creation order,
// which the record test compares by index, so a new object belongs at its creation position and
// not at the end.
struct ObjectRow
{
    const char *name;
    const char *cls;
    // For a widget this is the parent widget's name, even when a layout places it. For a nested
    // layout the column is not read, since its parent is the outer layout.
    const char *parent;
    // Empty when no layout holds the object. The row then serves as the page index inside a
    // stacked or tab widget, and the other cell columns are not read.
    const char *layout;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
};

struct LayoutRow
{
    const char *name;
    int spacing;
    int left, top, right, bottom;
};

// Spacer items are not QObjects and have no name, so a row identifies one by its layout and its
// cell there.
struct SpacerRow
{
    const char *layout;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    char orientation;
    int width, height;
    // Policy along the orientation; the test expects Minimum across it.
    QSizePolicy::Policy sizeType;
};

struct PolicyRow
{
    const char *name;
    QSizePolicy::Policy horizontal, vertical;
};

struct MinSizeRow
{
    const char *name;
    int width, height;
};

#include "EngineerFormTree.inc"

// Each named object and each spacer takes one pointer in the record: 1064 + 277 = 1341. A change
// to the form has to keep the three numbers in step.
constexpr int kRecordObjects = 1341;
constexpr int kNamedObjects = 1064;
constexpr int kSpacerItems = 277;

// Every spacer item below the root, found through the layouts.
std::set<const void *> spacersBelow(const QWidget &root)
{
    std::set<const void *> spacers;
    // findChildren cannot return spacers, but it does return nested layouts at any depth, so
    // looking at the direct items of each layout reaches them all without recursion.
    for (const QLayout *layout : root.findChildren<QLayout *>()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QSpacerItem *s = layout->itemAt(i)->spacerItem())
                spacers.insert(s);
        }
    }
    return spacers;
}

// The position of an item in its layout: (row, column, spans) in a grid,
// (index, -1, 1, 1) in a box.
std::vector<int> cellOf(QLayout *layout, int index)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int r, c, rs, cs;
        grid->getItemPosition(index, &r, &c, &rs, &cs);
        return {r, c, rs, cs};
    }
    // The third item of a box layout gives {2, -1, 1, 1}, the same form in which the tables write
    // box positions.
    return {index, -1, 1, 1};
}

class EngineerFormStructure : public EngineerForm
{
protected:
    // The record's pointers, in declaration (= creation) order.
    std::vector<const void *> record() const
    {
        // Reading the record as an array of pointers works only while the generated class has
        // nothing but pointer members; a member of another type would shift or corrupt the slots.
        std::vector<const void *> pointers(sizeof(ui) / sizeof(void *));
        std::memcpy(pointers.data(), &ui, sizeof(ui));
        return pointers;
    }
};

// Sorts each slot of the record into spacer or named object, then compares the names with kObjects
// in order. Together with the totals this shows that record, widget tree and table describe the
// same form.
TEST_F(EngineerFormStructure, RecordHoldsEveryObjectOnceInCreationOrder)
{
    ASSERT_EQ(sizeof(ui), kRecordObjects * sizeof(void *));

    std::unordered_map<const void *, QObject *> objects;
    // Slots are matched by raw address. That works because QObject is the first base of both
    // QWidget and QLayout, so a typed pointer and its QObject pointer have the same value.
    for (QObject *o : root.findChildren<QObject *>())
        objects[o] = o;
    const std::set<const void *> spacers = spacersBelow(root);

    std::vector<std::string> named;
    std::set<const void *> seen;
    int spacerSlots = 0;
    for (const void *slot : record()) {
        EXPECT_TRUE(seen.insert(slot).second) << "an object is held twice";
        // Spacers have to be sorted out first: they are absent from the objects map and would fail
        // the lookup below.
        if (spacers.count(slot)) {
            ++spacerSlots;
            continue;
        }
        const auto it = objects.find(slot);
        ASSERT_NE(it, objects.end()) << "the record holds something outside the form";
        named.push_back(it->second->objectName().toStdString());
    }
    EXPECT_EQ(spacerSlots, kSpacerItems);
    // The slots were found distinct, so equal counts on both sides mean that the record and the
    // layouts hold the same spacers.
    EXPECT_EQ(spacers.size(), size_t(kSpacerItems)) << "a spacer of the form is not in the record";
    ASSERT_EQ(named.size(), size_t(kNamedObjects));
    ASSERT_EQ(std::size(kObjects), size_t(kNamedObjects));
    // Fatal at the first difference, since one inserted or missing object shifts each name after
    // it and would flood the output.
    for (size_t i = 0; i < named.size(); ++i)
        ASSERT_EQ(named[i], kObjects[i].name) << "creation order differs at " << i;
}

TEST_F(EngineerFormStructure, CountsByClass)
{
    // The form's census: 1064 named widgets and layouts of these classes.
    const std::map<std::string, int> expected = {
        {"QLabel", 466},     {"QPushButton", 134},   {"QLineEdit", 132},    {"QComboBox", 89},
        {"QGroupBox", 49},   {"QGridLayout", 48},    {"QWidget", 43},       {"QHBoxLayout", 34},
        {"QVBoxLayout", 27}, {"QCheckBox", 23},      {"QToolButton", 9},    {"QFrame", 2},
        {"QStackedWidget", 2}, {"QTableView", 2},    {"QTabWidget", 1},     {"QScrollArea", 1},
        {"QProgressBar", 1}, {"QSpinBox", 1},
    };
    std::map<std::string, int> counted;
    // Goes through the table and not through findChildren, because Qt's compound widgets create
    // inner children of their own, such as the stacked widget inside a QTabWidget, which would
    // spoil the census.
    for (const ObjectRow &row : kObjects) {
        QObject *o = find(row.name);
        ASSERT_NE(o, nullptr) << row.name;
        // className() gives the exact class, so a QLabel is not counted as the QFrame it derives
        // from.
        ++counted[o->metaObject()->className()];
    }
    EXPECT_EQ(counted, expected);

    // 18 of the horizontal boxes are made without a parent and nested.
    int nested = 0;
    for (const QHBoxLayout *l : root.findChildren<QHBoxLayout *>()) {
        // addLayout makes the outer layout the parent of the inner one, while a layout set on a
        // widget has that widget as its parent.
        if (qobject_cast<QLayout *>(l->parent()))
            ++nested;
    }
    EXPECT_EQ(nested, 18);
}

// An object with a layout name is checked by its cell and parent. One without is either the layout
// of its parent widget or a page of a container widget.
TEST_F(EngineerFormStructure, EveryObjectStandsWhereTheTablesPutIt)
{
    for (const ObjectRow &row : kObjects) {
        SCOPED_TRACE(row.name);
        QObject *o = find(row.name);
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->metaObject()->className(), row.cls);
        auto *widget = qobject_cast<QWidget *>(o);
        auto *layout = qobject_cast<QLayout *>(o);

        if (*row.layout) {
            auto *outer = find<QLayout>(row.layout);
            ASSERT_NE(outer, nullptr);
            // indexOf has separate overloads for widgets and layout items; a nested layout is
            // looked up through its QLayoutItem base. The result is -1 when the object is not a
            // direct item of that layout.
            const int index = widget ? outer->indexOf(widget) : outer->indexOf(static_cast<QLayoutItem *>(layout));
            ASSERT_GE(index, 0) << "not in " << row.layout;
            EXPECT_EQ(cellOf(outer, index), (std::vector<int>{row.row, row.column, row.rowSpan, row.columnSpan}));
            if (widget)
                EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), row.parent);
            else
                EXPECT_EQ(layout->parent(), outer) << "a nested layout belongs to its outer layout";
            continue;
        }
        auto *parent = find<QWidget>(row.parent);
        // findChild searches only below root, so the form's own name finds nothing and root has to
        // be put in before the null check.
        if (std::string(row.parent) == "EngineerSetWidgetClass")
            parent = &root;
        ASSERT_NE(parent, nullptr);
        if (layout) {
            EXPECT_EQ(parent->layout(), layout);
        } else if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            EXPECT_EQ(stack->indexOf(widget), row.row);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
            // Asked through the tab widget, because the real parent of a tab page is the inner
            // stacked widget. The scroll area below is similar: its content sits in the viewport.
            EXPECT_EQ(tabs->indexOf(widget), row.row);
        } else if (auto *scroll = qobject_cast<QScrollArea *>(parent)) {
            EXPECT_EQ(scroll->widget(), widget);
        } else {
            // A widget that no layout and no known container holds fails here, so a new kind of
            // container needs its own branch.
            ADD_FAILURE() << "no place for it in " << row.parent;
        }
    }
}

TEST_F(EngineerFormStructure, LayoutsHaveTheirSpacingAndMargins)
{
    // Grids, horizontal boxes and vertical boxes of the census: 48 + 34 + 27 = 109 layouts, each
    // with a row.
    ASSERT_EQ(std::size(kLayouts), size_t(48 + 34 + 27));
    for (const LayoutRow &row : kLayouts) {
        SCOPED_TRACE(row.name);
        auto *layout = find<QLayout>(row.name);
        ASSERT_NE(layout, nullptr);
        // For a grid, spacing() gives one value only if horizontal and vertical spacing agree, and
        // -1 otherwise.
        EXPECT_EQ(layout->spacing(), row.spacing);
        const QMargins m = layout->contentsMargins();
        // -1 leaves the side to the style, whatever that gives.
        const int expected[] = {row.left, row.top, row.right, row.bottom};
        const int actual[] = {m.left(), m.top(), m.right(), m.bottom()};
        for (int side = 0; side < 4; ++side) {
            if (expected[side] >= 0) {
                EXPECT_EQ(actual[side], expected[side]) << "side " << side;
            }
        }
    }
}

TEST_F(EngineerFormStructure, SpacersHaveTheirCellsSizesAndPolicies)
{
    ASSERT_EQ(std::size(kSpacers), size_t(kSpacerItems));
    for (const SpacerRow &row : kSpacers) {
        SCOPED_TRACE(std::string(row.layout) + " " + std::to_string(row.row) + "," + std::to_string(row.column));
        auto *layout = find<QLayout>(row.layout);
        ASSERT_NE(layout, nullptr);
        QSpacerItem *spacer = nullptr;
        // A grid cell may hold more than one item. If the match is a widget, spacerItem() is null
        // and the search goes on to the next item in that cell.
        for (int i = 0; i < layout->count() && !spacer; ++i) {
            if (cellOf(layout, i) == std::vector<int>{row.row, row.column, row.rowSpan, row.columnSpan})
                spacer = layout->itemAt(i)->spacerItem();
        }
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->sizeHint(), QSize(row.width, row.height));
        const QSizePolicy p = spacer->sizePolicy();
        if (row.orientation == 'H') {
            EXPECT_EQ(p.horizontalPolicy(), row.sizeType);
            EXPECT_EQ(p.verticalPolicy(), QSizePolicy::Minimum);
        } else {
            EXPECT_EQ(p.horizontalPolicy(), QSizePolicy::Minimum);
            EXPECT_EQ(p.verticalPolicy(), row.sizeType);
        }
    }
}

TEST_F(EngineerFormStructure, SizePoliciesAndMinimumSizes)
{
    for (const PolicyRow &row : kPolicies) {
        SCOPED_TRACE(row.name);
        auto *w = find<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->sizePolicy().horizontalPolicy(), row.horizontal);
        EXPECT_EQ(w->sizePolicy().verticalPolicy(), row.vertical);
    }
    for (const MinSizeRow &row : kMinSizes) {
        SCOPED_TRACE(row.name);
        auto *w = find<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        // minimumSize() is the size set explicitly, not the style's hint, so 0 in a row means that
        // this direction was left unset, as in 200 x 0 for label_14.
        EXPECT_EQ(w->minimumSize(), QSize(row.width, row.height));
    }
    // A few the page leans on, pinned from the tables themselves.
    EXPECT_EQ(ui.comboBox_51->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(ui.label_14->minimumSize(), QSize(200, 0));
    EXPECT_EQ(ui.label_295->minimumSize(), QSize(200, 0));
    EXPECT_EQ(ui.btn_close->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(EngineerFormStructure, FramePropertiesAndFormTexts)
{
    EXPECT_EQ(root.objectName(), "EngineerSetWidgetClass");
    // This holds because the form is not shown here; it is the size given by setupUi, before a
    // window system or layout could change it.
    EXPECT_EQ(root.size(), QSize(872, 734));
    EXPECT_EQ(root.windowTitle(), "EngineerSetWidget");

    for (QFrame *line : {ui.line, ui.line_2}) {
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
    }
    EXPECT_EQ(ui.stackedWidget->lineWidth(), 0);
    EXPECT_EQ(ui.stackedWidget_Motor->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.stackedWidget_Motor->lineWidth(), 0);
    EXPECT_EQ(ui.scrollArea->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.scrollArea->lineWidth(), 0);
    EXPECT_TRUE(ui.scrollArea->widgetResizable());
    EXPECT_EQ(ui.scrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(ui.scrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(ui.scrollAreaWidgetContents->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(ui.progressBar->value(), 24);
    EXPECT_EQ(ui.groupBox_4->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(ui.groupBox_UVEnable->isCheckable());
    EXPECT_TRUE(ui.groupBox_111->title().isEmpty());
    EXPECT_TRUE(ui.btn_stop->isEnabled());

    // The side bar: nine checkable, mutually exclusive buttons, the first checked.
    const QList<QToolButton *> nav = ui.widget_Navigation->findChildren<QToolButton *>();
    ASSERT_EQ(nav.size(), 9);
    for (QToolButton *b : nav) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isCheckable());
        EXPECT_TRUE(b->autoExclusive());
        // Comparing the two conditions covers both sides at once: btn_MotorCfg has to be checked
        // and the other eight must not be.
        EXPECT_EQ(b->isChecked(), b == ui.btn_MotorCfg);
    }

    // Holders the page fills at run time are empty in the form.
    EXPECT_EQ(ui.widget_10->layout(), nullptr);
    EXPECT_TRUE(ui.widget_10->children().isEmpty());
    EXPECT_EQ(ui.page_3->layout(), nullptr);
    EXPECT_TRUE(ui.page_3->children().isEmpty());
    // setupUi leaves the option lists out; they come from EngineerFormLists::fill and other steps,
    // so an item already in the form would shift the indexes that the page stores.
    for (const QComboBox *c : root.findChildren<QComboBox *>())
        EXPECT_EQ(c->count(), 0) << c->objectName().toStdString();

    // Form texts: Chinese where the control has words, the placeholders of the
    // board information page, tab titles addressed by their page.
    EXPECT_TRUE(hasChinese(ui.label_selectDivice->text()));
    EXPECT_TRUE(hasChinese(ui.groupBox_motorAdjust->title()));
    EXPECT_EQ(ui.label_13->text(), "脱机");
    EXPECT_EQ(ui.label_3->text(), "否");
    EXPECT_EQ(ui.label_29->text(), "0000000000");
    EXPECT_EQ(ui.label_28->text(), "ID:");
    EXPECT_EQ(ui.groupBox_5->title(), "Y2");
    const char *const tabTitles[] = {"X 电机", "Y 电机", "Z 电机", "墨栈电机", "刮片电机"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui.tabWidget->tabText(i), QString::fromUtf8(tabTitles[i]));

    // 126 captions are empty in the form (the lamps, the close button, spacing
    // labels and value labels).
    int empty = 0;
    // Counted over the table so that buttons Qt creates itself, such as the scroll buttons of a
    // tab bar, stay out of the number. Objects that are neither label nor button add nothing.
    for (const ObjectRow &row : kObjects) {
        if (auto *l = find<QLabel>(row.name))
            empty += l->text().isEmpty() ? 1 : 0;
        else if (auto *b = find<QAbstractButton>(row.name))
            empty += b->text().isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(empty, 126);
    EXPECT_TRUE(ui.btn_close->text().isEmpty());
    EXPECT_TRUE(ui.btn_24v_1->text().isEmpty());
}

// The form alone has no link between side bar and pages: the motor button is checked while the
// software options show. A page built on it has to set both, as the navigation fixture below does.
TEST_F(EngineerFormStructure, TheFormAloneOpensOnTheSoftwareOptionsAndTheYTab)
{
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.page_softCfg);
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.tab_YMotor);
    EXPECT_EQ(ui.stackedWidget_Motor->currentWidget(), ui.page);
    EXPECT_TRUE(ui.btn_MotorCfg->isChecked());
}

// The side bar as the page wires it: each button shows one page.
class EngineerFormNavigation : public EngineerForm
{
protected:
    struct Nav
    {
        QToolButton *button;
        QWidget *page;
    };
    std::vector<Nav> nav;

    void SetUp() override
    {
        nav = {{ui.btn_MotorCfg, ui.pageMotor},       {ui.btn_cleanCfg, ui.page_Clean},
               {ui.btn_UVSet, ui.page_UVCfg},         {ui.btn_headerCfg, ui.page_HeaderCfg},
               {ui.btn_advancedSet, ui.page_Advanced}, {ui.btn_boardSet, ui.page_BorderCfg},
               {ui.btn_boardTest, ui.page_BoardTest}, {ui.btn_softCfg, ui.page_softCfg},
               {ui.btn_boardInfo, ui.PageBorderInfo}};
        for (const Nav &n : nav) {
            QWidget *page = n.page;
            // The lambda takes a copy of the page pointer, because it runs long after the loop
            // variable is gone. The button as context object ends the connection together with the
            // button.
            QObject::connect(n.button, &QToolButton::clicked, n.button,
                             [this, page] { ui.stackedWidget->setCurrentWidget(page); });
        }
        // The page's start state.
        ui.btn_MotorCfg->setChecked(true);
        // setChecked does not emit clicked, so checking the button does not switch the page; it
        // has to be set by hand to match.
        ui.stackedWidget->setCurrentWidget(ui.pageMotor);
        ui.stackedWidget_Motor->setCurrentWidget(ui.page);
        ui.tabWidget->setCurrentWidget(ui.tab_XMotor);
        // isVisible() is true only when all ancestors are shown as well, so the visibility checks
        // need the root on screen and its pending events handled.
        root.show();
        QCoreApplication::processEvents();
    }

    int checkedCount() const
    {
        int n = 0;
        for (const Nav &entry : nav)
            n += entry.button->isChecked() ? 1 : 0;
        return n;
    }
};

TEST_F(EngineerFormNavigation, SideBarShowsOnePageAtATimeAndNeverTheEmptyMotorPage)
{
    EXPECT_TRUE(ui.tab_XMotor->isVisible());
    EXPECT_FALSE(ui.page_softCfg->isVisible());

    // The first click lands on the button that is already checked. The second round returns from
    // the last page to the first, so each page is also entered again after others were shown.
    for (int round = 0; round < 2; ++round) {
        for (const Nav &n : nav) {
            SCOPED_TRACE(n.button->objectName().toStdString());
            QTest::mouseClick(n.button, Qt::LeftButton);
            EXPECT_TRUE(n.button->isChecked());
            EXPECT_EQ(checkedCount(), 1);
            EXPECT_EQ(ui.stackedWidget->currentWidget(), n.page);
            EXPECT_TRUE(n.page->isVisible());
            EXPECT_FALSE(ui.page_3->isVisible());
        }
    }

    // A click on the checked button keeps it checked and the page where it is.
    QTest::mouseClick(ui.btn_boardInfo, Qt::LeftButton);
    EXPECT_TRUE(ui.btn_boardInfo->isChecked());
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.PageBorderInfo);

    // The motor page has to be current again first, since a tab page inside a hidden stack page
    // would not count as visible.
    QTest::mouseClick(ui.btn_MotorCfg, Qt::LeftButton);
    for (int tab = 0; tab < ui.tabWidget->count(); ++tab) {
        ui.tabWidget->setCurrentIndex(tab);
        EXPECT_TRUE(ui.tabWidget->widget(tab)->isVisible());
        EXPECT_FALSE(ui.page_3->isVisible());
    }
}

} // namespace
