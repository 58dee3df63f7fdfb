// The main window's menus in each skin, opened by the operator's own right
// clicks and button: their entries read clearly on the menu's face, plain
// and under the pointer, and the face follows the skin (dark in the dark
// skin, light in the light ones), the layout page's menus with their own sheet.
#include "AppUiConfig.h"
#include "ColourContrast.h"
#include "ConnectedWindowFixture.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "RipCanvas.h"
#include "TaskTableModel.h"
#include "XListWidget.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <cmath>

namespace {

// What one entry of a menu shows: the face (its most frequent colour) and
// the strongest colour of its lettering against that face.
using EntryLook = TextLook;

EntryLook lookOf(QMenu *menu, QAction *entry)
{
    const QImage image = menu->grab().toImage();
    return textLook(image, menu->actionGeometry(entry).intersected(image.rect()));
}

struct MenuLook
{
    bool opened = false;
    QString entry;     // the first enabled entry
    EntryLook plain;   // that entry as the menu opens
    EntryLook pointed; // that entry under the pointer
};

MenuLook measure(QMenu *menu)
{
    MenuLook look;
    look.opened = true;
    for (QAction *a : menu->actions())
        if (a->isEnabled() && !a->isSeparator() && a->isVisible()) {
            look.entry = a->text();
            menu->setActiveAction(nullptr);
            look.plain = lookOf(menu, a);
            menu->setActiveAction(a);
            look.pointed = lookOf(menu, a);
            break;
        }
    return look;
}

// Takes the road that opens a menu, measures the menu while it is open (also
// inside a menu's own event loop) and closes it.
MenuLook openedBy(const std::function<void()> &road)
{
    MenuLook look;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || look.opened)
            return;
        look = measure(menu);
        menu->close();
    });
    poll.start();
    road();
    waitUntil([&] { return look.opened; }, 3000);
    return look;
}

// A right click at a point of a widget, to the widget under the pointer
// (which hands it on to its parents when it has no menu of its own).
void rightClick(QWidget *widget, const QPoint &at)
{
    QWidget *target = widget->childAt(at) ? widget->childAt(at) : widget;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(widget, at), widget->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

class MenuSkinTest : public ConnectedWindowFixture
{
protected:
    void SetUp() override
    {
        ConnectedWindowFixture::SetUp();
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        ASSERT_TRUE(trelvo::test::copyStaged(program.toStdString(), {"Samples"}));
    }
    void TearDown() override
    {
        if (window) {
            window->printTaskManager()->clearTasks();
            window->historyTaskManager()->clearHistoryTasks();
        }
        ConnectedWindowFixture::TearDown();
        QDir(program + "/Samples").removeRecursively();
        AppUiEnvConfig::instance()->config()->setUiShowMode(0);
    }
    // The window in a skin over a two-head board, the sample print file in
    // the task table and in the history.
    void open(int skin)
    {
        AppUiEnvConfig::instance()->config()->setUiShowMode(skin);
        connected([](TL_PRINTER_CONFIG &c) { c.stHeadConfig.nHeadCount = 2; });
        window->show();
        auto *list = child<XListWidget>("listWidget_itemPreview");
        ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == 1; }));
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(window->taskTables().rowCount(), 1);
        TL_PRINT_TASK_EA task;
        ASSERT_TRUE(window->printTaskManager()->getTaskAt(&task, 0));
        window->historyTaskManager()->addHistoryTask(task);
        window->refreshHistoryTable();
        for (const char *table : {"tableView_task", "tableView_historyTask"}) {
            auto *view = child<QTableView>(table);
            view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::SelectCurrent);
        }
        // The board idle, so the clean button asks which head.
        tlsimAdvanceTime(600000);
        actionTicks();
    }
    QPoint rowCentre(const char *table)
    {
        auto *view = child<QTableView>(table);
        return view->visualRect(view->model()->index(0, 0)).center();
    }

    QString program;
};

TEST_F(MenuSkinTest, EveryMenuReadsClearlyInTheSkinsLook)
{
    const struct
    {
        const char *name;
        int skin;
        bool dark;
    } skins[] = {{"dark", 0, true}, {"grey", 1, false}, {"blue", 2, false}};
    for (const auto &s : skins) {
        SCOPED_TRACE(s.name);
        open(s.skin);
        const struct
        {
            const char *menu;
            std::function<void()> road;
        } menus[] = {
            {"task table",
             [&] { rightClick(child<QTableView>("tableView_task")->viewport(), rowCentre("tableView_task")); }},
            {"history table",
             [&] {
                 rightClick(child<QTableView>("tableView_historyTask")->viewport(), rowCentre("tableView_historyTask"));
             }},
            {"thumbnail list",
             [&] {
                 auto *list = child<XListWidget>("listWidget_itemPreview");
                 rightClick(list->viewport(), list->visualItemRect(list->item(0)).center());
             }},
            {"desktop tree", [&] { rightClick(child<QTreeView>("treeView")->viewport(), QPoint(10, 10)); }},
            {"cleaning heads",
             [&] {
                 window->setMenuChooser([](QMenu *menu) { return menu->exec(QCursor::pos()); });
                 click("tbtn_clean");
             }},
            // The layout page's menus keep a sheet of their own.
            {"layout canvas",
             [&] {
                 child<QAbstractButton>("btn_RipLayout")->click();
                 rightClick(window->canvas(), QPoint(40, 40));
             }},
        };
        for (const auto &m : menus) {
            SCOPED_TRACE(m.menu);
            const MenuLook look = openedBy(m.road);
            ASSERT_TRUE(look.opened);
            ASSERT_FALSE(look.entry.isEmpty());
            EXPECT_GE(look.plain.contrast(), 4.5) << look.entry.toStdString() << ": "
                                                  << look.plain.text.name().toStdString() << " on "
                                                  << look.plain.face.name().toStdString();
            EXPECT_GE(look.pointed.contrast(), 4.5) << look.entry.toStdString() << " under the pointer: "
                                                    << look.pointed.text.name().toStdString() << " on "
                                                    << look.pointed.face.name().toStdString();
            if (s.dark)
                EXPECT_LT(luminance(look.plain.face), 0.1) << look.plain.face.name().toStdString();
            else
                EXPECT_GT(luminance(look.plain.face), 0.6) << look.plain.face.name().toStdString();
        }
    }
}

} // namespace
