// The two folder trees of the preview page: the drive model's pictures by
// style, and the desktop tree filled by its worker in a home of the test's own.
#include "AppUiConfig.h"
#include "CustomTreeView.h"
#include "DeviceFixture.h"
#include "OwnHome.h"
#include "TreeIconStyle.h"
#include "XFileSystemModel.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>

namespace {

QStringList childNames(const QStandardItem *item)
{
    QStringList names;
    for (int row = 0; row < item->rowCount(); ++row)
        names.append(item->child(row)->text());
    return names;
}

QStandardItem *child(const QStandardItem *item, const QString &name)
{
    for (int row = 0; row < item->rowCount(); ++row)
        if (item->child(row)->text() == name)
            return item->child(row);
    return nullptr;
}

bool shown(const CustomTreeView &view)
{
    return !view.isFilling() && view.model() == view.treeModel();
}

class FolderTreeTest : public DeviceFixture
{
};

} // namespace

TEST(TreeIconStyle, StyleLinesAndFiles)
{
    const auto names = TreeIconStyle::parse(QStringLiteral("diskIcon=:/a/disk.png;\n"
                                                           "junk line\n"
                                                           "fileIcon=folder.png; trailing\n"
                                                           "fileIcon=:/b/later.png;\n"));
    EXPECT_EQ(names.value("diskIcon"), ":/a/disk.png");
    EXPECT_EQ(names.value("fileIcon"), ":/b/later.png");
    EXPECT_EQ(names.size(), 2);

    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        QIcon disk, folder;
        EXPECT_TRUE(TreeIconStyle::load(style, &disk, &folder));
        EXPECT_FALSE(disk.pixmap(16, 16).isNull());
        EXPECT_FALSE(folder.pixmap(16, 16).isNull());
    }
    // A style without a file leaves the pictures as they were.
    QIcon disk, folder;
    EXPECT_FALSE(TreeIconStyle::load(7, &disk, &folder));
    EXPECT_TRUE(disk.isNull());
    EXPECT_TRUE(folder.isNull());
}

TEST_F(FolderTreeTest, DriveModelDrawsFoldersAndLeavesFilesToTheBase)
{
    const QString folder = appDir() + QStringLiteral("/Action");
    ASSERT_TRUE(trelvo::test::writeFile(file("Action/a.txt"), "x"));
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    ui->setUiShowMode(7); // no style file: no pictures
    XFileSystemModel model;
    const QModelIndex dir = model.index(folder);
    EXPECT_TRUE(model.data(dir, Qt::DecorationRole).value<QIcon>().isNull());
    ui->setUiShowMode(1);
    model.loadStyleSheet();
    EXPECT_EQ(model.styleNumber(), 1);
    EXPECT_FALSE(model.data(dir, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.data(model.index(QStringLiteral("/")), Qt::DecorationRole).value<QIcon>().isNull());
    // A file gets the file-system model's own picture, not the folder's.
    const QIcon fileIcon = model.data(model.index(folder + QStringLiteral("/a.txt")), Qt::DecorationRole).value<QIcon>();
    EXPECT_NE(fileIcon.cacheKey(), model.data(dir, Qt::DecorationRole).value<QIcon>().cacheKey());
    ui->setUiShowMode(0);
}

TEST_F(FolderTreeTest, DesktopTreeFillsTwoLevelsAndAClickThreeMore)
{
    OwnHome home;
    home.mkdir("Alpha/A1/A2/A3/A4");
    home.mkdir("Beta");
    home.mkdir("shortcut.lnk/inside");
    ASSERT_TRUE(trelvo::test::writeFile(home.desktop().toStdString() + "/note.txt", "x"));
    ASSERT_TRUE(QFile::link(home.desktop() + QStringLiteral("/Alpha"), home.desktop() + QStringLiteral("/Linked")));

    CustomTreeView view;
    EXPECT_EQ(view.model(), nullptr); // nothing shown before the first fill ends
    ASSERT_TRUE(waitUntil([&] { return shown(view); }));
    QStandardItemModel *model = view.treeModel();
    ASSERT_EQ(model->rowCount(), 1);
    QStandardItem *root = model->item(0);
    EXPECT_EQ(root->text(), "Desktop");
    EXPECT_EQ(root->data(CustomTreeViewControl::kPathRole).toString(), home.desktop() + QLatin1Char('/'));
    // Links (".lnk" folders are links) and files get no item.
    EXPECT_EQ(childNames(root), (QStringList{"Alpha", "Beta"}));
    QStandardItem *alpha = child(root, "Alpha");
    EXPECT_EQ(alpha->data(CustomTreeViewControl::kPathRole).toString(), home.desktop() + "/Alpha/");
    EXPECT_EQ(childNames(alpha), QStringList{"A1"});
    QStandardItem *a1 = child(alpha, "A1");
    EXPECT_FALSE(a1->hasChildren());
    EXPECT_FALSE(a1->isEditable());

    // A click on Alpha fills its children that have none, three levels deep.
    emit view.clicked(alpha->index());
    ASSERT_TRUE(waitUntil([&] { return a1->hasChildren(); }));
    QStandardItem *a2 = child(a1, "A2");
    ASSERT_NE(a2, nullptr);
    QStandardItem *a3 = child(a2, "A3");
    ASSERT_NE(a3, nullptr);
    ASSERT_NE(child(a3, "A4"), nullptr);
    EXPECT_FALSE(child(a3, "A4")->hasChildren());

    // A second click finds every child filled: nothing changes.
    emit view.clicked(alpha->index());
    QTest::qWait(50);
    EXPECT_EQ(a1->rowCount(), 1);
    EXPECT_EQ(a2->rowCount(), 1);
}

TEST_F(FolderTreeTest, FlushTwiceGivesOneFreshTree)
{
    OwnHome home;
    home.mkdir("Gamma");
    CustomTreeView view;
    ASSERT_TRUE(waitUntil([&] { return shown(view); }));
    home.mkdir("Delta");
    view.flushData();
    view.flushData();
    EXPECT_EQ(view.model(), nullptr); // the old tree goes at once
    ASSERT_TRUE(waitUntil([&] { return shown(view); }));
    // The second refresh ran after the first fill ended.
    ASSERT_TRUE(waitUntil([&] { return shown(view) && view.treeModel()->item(0)->rowCount() == 2; }));
    EXPECT_EQ(view.treeModel()->rowCount(), 1);
    EXPECT_EQ(childNames(view.treeModel()->item(0)), (QStringList{"Delta", "Gamma"}));

    // "Flush" in the context menu does the same.
    QTimer::singleShot(20, [] {
        if (QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        {
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&view, &event);
    ASSERT_TRUE(waitUntil([&] { return shown(view); }));
    EXPECT_EQ(view.treeModel()->rowCount(), 1);
}

TEST_F(FolderTreeTest, MissingDesktopGivesTheRootAlone)
{
    OwnHome home; // no Desktop folder made
    CustomTreeView view;
    ASSERT_TRUE(waitUntil([&] { return shown(view); }));
    ASSERT_EQ(view.treeModel()->rowCount(), 1);
    EXPECT_EQ(view.treeModel()->item(0)->text(), "Desktop");
    EXPECT_FALSE(view.treeModel()->item(0)->hasChildren());
}
