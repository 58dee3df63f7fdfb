// The generated main window form on its own: the widget tree by page (class,
// parent, stack index) and the form's own source texts, as uic builds them.
#include "ui_TrelvoPrinterClassic.h"

#include <QGridLayout>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// Each test builds a fresh form on a bare QWidget. No window class is involved, so texts, pages
// and checked buttons are just what setupUi() left.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ui.setupUi(&root); }

    // findChild() looks only below the widget it is called on, so the root has to be matched by
    // name here. An unknown name gives null, which the callers assert on before using the result.
    QObject *named(const char *name)
    {
        return QLatin1String(name) == QLatin1String("TrelvoPrinterClassicClass") ? &root
                                                                                  : root.findChild<QObject *>(name);
    }

    // Owns every widget that setupUi() creates under it; the members of ui are plain pointers into
    // this tree.
    QWidget root;
    Ui::TrelvoPrinterClassicClass ui;
};

// One expected widget. The class is compared with the exact name from the meta object, so a
// promoted widget must be listed as "CustomTreeView", not as the "QTreeView" it may derive from.
// The parent is the object name of the direct parent.
struct Node
{
    const char *name;
    const char *cls;
    const char *parent;
};

// One page of a stacked widget and a sample of what lies on it. With an empty node list only the
// page's place in its stack is checked.
struct Page
{
    const char *stack;
    int index;
    const char *page;
    std::vector<Node> nodes;
};

TEST_F(MainFormTest, PagesHoldTheirWidgetsAtTheirStackIndexes)
{
    // From the form's tables: a few widgets per page, with their class and parent.
    const Page pages[] = {
        {"stackedWidget_content",
         0,
         "page_preview",
         {{"fileTreeView", "QTreeView", "widget_36"},
          {"treeView", "CustomTreeView", "widget_36"},
          {"listWidget_itemPreview", "XListWidget", "widget_2"},
          {"comboBox_previewMode", "QComboBox", "widget_23"},
          {"label_39", "QLabel", "widget_previevInfo"}}},
        {"stackedWidget_content",
         1,
         "page_printeSet",
         {{"widget_K", "ColorChannelSlider", "groupBox_10"},
          {"widget_B", "ColorChannelSlider", "groupBox_10"},
          {"comboBox_25", "QComboBox", "groupBox_15"},
          {"horizontalSlider_eclosion", "QSlider", "groupBox_8"},
          {"lineEdit_7", "QLineEdit", "widget_4"},
          {"comboBox_AddInk", "QComboBox", "groupBox_11"},
          {"btn_cut", "QPushButton", "widget_19"},
          {"btn_printLocationFile", "QPushButton", "widget_20"}}},
        {"stackedWidget_content",
         2,
         "page_taskSet",
         {{"comboBox_Pass", "QComboBox", "groupBox_taskSet"},
          {"checkBox_YMargin", "QRadioButton", "groupBox_MarginEnable"},
          {"widget_22", "QWidget", "groupBox_Rio"},
          {"lineEdit_QR_LogoPath", "QLineEdit", "groupBox_QR"},
          {"btn_singleTaskSet", "QPushButton", "widget_18"},
          {"label_40", "ResizableLabel", "widget_taskPreview"},
          {"label_printTimer_data", "QLabel", "widget_printTaskInfo"}}},
        {"stackedWidget_content",
         3,
         "page_adjustSet",
         {{"doubleSpinBox_dbDir", "QDoubleSpinBox", "widget_39"},
          {"tableView_headCorrect", "QTableView", "widget_41"},
          {"tableView_colorMatch", "CustomTableView", "widget_43"},
          {"pushButton_14", "QPushButton", "widget_42"}}},
        {"stackedWidget_content",
         4,
         "page_engineer",
         {{"lineEdit_49", "QLineEdit", "widget_48"},
          {"comboBox_19", "QComboBox", "widget_49"},
          {"tableView_log", "QTableView", "widget_15"}}},
        {"stackedWidget_content",
         5,
         "page_mainTopRip",
         {{"label_5", "QLabel", "page_mainTopRip"},
          {"pushButton_5", "QPushButton", "widget_33"},
          {"label_18", "QLabel", "widget_32"}}},
        {"stackedWidget_content",
         6,
         "page_RipLayout",
         {{"btn_ripParamSet", "QToolButton", "widget_ripLayoutToolBar"},
          {"btn_taskView", "QPushButton", "widget_canvasSwitchBar"},
          {"widget_canvas", "QWidget", "stackedWidget_canvasPage1"}}},
        {"stackedWidget_canvas", 0, "stackedWidget_canvasPage1", {}},
        {"stackedWidget_canvas",
         1,
         "stackedWidget_canvasPage2",
         {{"tableView_canvastasks", "QTableView", "stackedWidget_canvasPage2"}}},
        {"stackedWidget_task", 0, "page_printTask", {{"tableView_task", "QTableView", "page_printTask"}}},
        {"stackedWidget_task",
         1,
         "page_historyTask",
         {{"tableView_historyTask", "QTableView", "page_historyTask"}}},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.page);
        // The cast gives null both for a missing name and for a widget of another class, so the
        // assertion below covers the two cases.
        auto *stack = qobject_cast<QStackedWidget *>(named(p.stack));
        ASSERT_NE(stack, nullptr);
        // widget() returns null for an index out of range, and the next line uses its result
        // directly.
        ASSERT_LT(p.index, stack->count());
        EXPECT_EQ(stack->widget(p.index)->objectName(), QLatin1String(p.page));
        for (const Node &n : p.nodes) {
            SCOPED_TRACE(n.name);
            QObject *o = named(n.name);
            ASSERT_NE(o, nullptr);
            EXPECT_STREQ(o->metaObject()->className(), n.cls);
            ASSERT_NE(o->parent(), nullptr);
            EXPECT_EQ(o->parent()->objectName(), QLatin1String(n.parent));
            // The parent's name alone does not tell the page. "fileTreeView" sits in "widget_36",
            // and only this check shows that "widget_36" in turn lies somewhere below
            // "page_preview".
            EXPECT_TRUE(stack->widget(p.index)->isAncestorOf(qobject_cast<QWidget *>(o)));
        }
    }
    // The table lists the pages 0 to 6, so a count of 7 shows that the stack has no page the table
    // leaves out. A page added to the form needs a new entry as well as a new count.
    EXPECT_EQ(ui.stackedWidget_content->count(), 7);
}

TEST_F(MainFormTest, FrameHoldsTitleToolAndParameterBarsAndTheSplitter)
{
    // Widgets outside the stacked pages, which stay in view whichever page is current.
    const Node frame[] = {
        {"widget_center", "QWidget", "TrelvoPrinterClassicClass"},
        {"label_title", "QLabel", "widget_title"},
        {"btn_close", "QPushButton", "widget_title"},
        {"tbtn_print", "QToolButton", "widget_Toolbar"},
        {"tbtn_pause", "QToolButton", "widget_34"},
        {"label_59", "QLabel", "widget_35"},
        {"label_logo", "TLLogoLabel", "widget_Toolbar"},
        {"checkBox_GYMargin", "QCheckBox", "widget_5"},
        {"spinBox_GDoubleDirVDiff", "QSpinBox", "widget_37"},
        {"widget_content", "QWidget", "splitter"},
        {"widget_work", "QWidget", "splitter"},
        {"btn_engineer", "QToolButton", "widget_navigation"},
        {"label_RS", "QLabel", "widget_lack"},
        {"btn_42vInfo", "QPushButton", "widget_statusbar"},
    };
    for (const Node &n : frame) {
        SCOPED_TRACE(n.name);
        QObject *o = named(n.name);
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->metaObject()->className(), n.cls);
        // The parent needs no null check here: the root is not in this table, and findChild()
        // returns only objects below it.
        EXPECT_EQ(o->parent()->objectName(), QLatin1String(n.parent));
    }
    EXPECT_EQ(root.objectName(), "TrelvoPrinterClassicClass");
    // The root is never shown in these tests, so this is still the size written in the form, not
    // one a window manager or a layout has changed.
    EXPECT_EQ(root.size(), QSize(1258, 524));
    EXPECT_EQ(ui.splitter->orientation(), Qt::Vertical);
    // In a vertical splitter the index runs from top to bottom, so the content lies above the work
    // area.
    EXPECT_EQ(ui.splitter->widget(0), ui.widget_content);
    EXPECT_EQ(ui.splitter->widget(1), ui.widget_work);
    // The status bar closes the frame below the splitter.
    EXPECT_EQ(ui.verticalLayout_2->indexOf(ui.widget_statusbar), 4);
    // indexOf() gives -1 for a widget that is not directly in the layout, so 3 and 4 prove
    // membership as well as order.
    EXPECT_EQ(ui.verticalLayout_2->indexOf(ui.splitter), 3);
}

TEST_F(MainFormTest, FormLeavesTheStacksOnTheirSecondPageAndOneNavigationButtonChecked)
{
    // Indexes count from 0, so 1 is the second page. By the table of the first test these are
    // "page_printeSet", "stackedWidget_canvasPage2" and "page_historyTask".
    EXPECT_EQ(ui.stackedWidget_content->currentIndex(), 1);
    EXPECT_EQ(ui.stackedWidget_canvas->currentIndex(), 1);
    EXPECT_EQ(ui.stackedWidget_task->currentIndex(), 1);

    // The search is recursive, so a tool button added at any depth of the navigation bar changes
    // this count.
    const QList<QToolButton *> navigation = ui.widget_navigation->findChildren<QToolButton *>();
    ASSERT_EQ(navigation.size(), 7);
    int checked = 0;
    for (QToolButton *b : navigation) {
        EXPECT_TRUE(b->isCheckable());
        // Auto-exclusive buttons with the same parent act as one group without a QButtonGroup. All
        // must be checkable for that to work.
        EXPECT_TRUE(b->autoExclusive());
        // Adds 1 for a checked button and 0 for the others, so the sum also catches a form with
        // none or two checked.
        checked += b->isChecked();
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(ui.btn_taskPreview->isChecked());
    // No window slots are connected here, so the change of the checked button comes from the
    // buttons' own exclusivity.
    ui.btn_printSet->click();
    EXPECT_TRUE(ui.btn_printSet->isChecked());
    EXPECT_FALSE(ui.btn_taskPreview->isChecked());
}

TEST_F(MainFormTest, SourceTextsAsTheFormSetsThem)
{
    // The form's own texts before the window re-texts it: Chinese
    // placeholders, units that stay, and empty texts.
    const struct
    {
        const char *name;
        const char *text;
    } texts[] = {
        {"btn_printSet", "打印设置"},
        {"label_titleComfig", "XP600-4号机-配置"},
        {"label_GXMargin", "X白边:"},
        {"groupBox_MarginEnable", "Margin Config"},
        {"label_21", "mm"},
        {"label", "mm/s"},
        {"label_57", "s"},
        {"label_ColorBarWidth_7", "logo:"},
        {"label_connectInfo", "脱机"},
        {"label_28", "G:72"},
        {"btn_canvasView", "Canvas"},
        {"tbtn_print", ""},
        {"label_20", ""},
    };
    EXPECT_EQ(root.windowTitle(), "TrelvoPrinterClassic");
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        QObject *o = named(t.name);
        ASSERT_NE(o, nullptr);
        // Reading by property name lets one loop serve labels, buttons and group boxes; a group
        // box keeps its caption in "title". A property the class lacks reads as an empty string,
        // so expect "" only of widgets that do have a text.
        const QVariant text = o->property(qobject_cast<QGroupBox *>(o) ? "title" : "text");
        EXPECT_EQ(text.toString(), QString::fromUtf8(t.text));
    }
    // A caption the window alone texts has none of its own.
    EXPECT_TRUE(ui.label_SelStation->text().isEmpty());
}

TEST_F(MainFormTest, LayoutsKeepTheFormsSpacingAndMargins)
{
    EXPECT_EQ(ui.gridLayout->horizontalSpacing(), 0);
    EXPECT_EQ(ui.gridLayout->verticalSpacing(), 6);
    EXPECT_EQ(ui.gridLayout->columnStretch(1), 4);
    EXPECT_EQ(ui.gridLayout_8->horizontalSpacing(), 4);
    EXPECT_EQ(ui.horizontalLayout_14->spacing(), 6);
    // QMargins takes left, top, right, bottom, so the next line's 4, 0, 4, 0 means 4 at the sides
    // and none above or below.
    EXPECT_EQ(ui.horizontalLayout_14->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(ui.horizontalLayout_7->contentsMargins(), QMargins(4, 0, 4, 0));
    // Sides left to the style take the style's margin.
    QMargins top = ui.verticalLayout_26->contentsMargins();
    // The form sets the top margin itself. The left one comes from the style in use and differs
    // between platforms, so it is only required to be above zero.
    EXPECT_EQ(top.top(), 0);
    EXPECT_GT(top.left(), 0);
    // Stretch factors are relative: with 2 and 3 the second column gets one and a half times the
    // share of the first.
    EXPECT_EQ(ui.gridLayout_6->columnStretch(0), 2);
    EXPECT_EQ(ui.gridLayout_6->columnStretch(1), 3);
    // By the first test's table this is a QRadioButton despite its name. Radio buttons are
    // auto-exclusive by default; with that turned off it can be unchecked by a click and leaves
    // its neighbours alone.
    EXPECT_FALSE(ui.checkBox_YMargin->autoExclusive());
    EXPECT_EQ(ui.widget_ripLayoutToolBar->minimumHeight(), 50);
    EXPECT_EQ(ui.widget_lack->minimumWidth(), 60);
}

} // namespace
