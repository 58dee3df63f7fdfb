/*
 * Reads folder names into nested listings and turns listings into tree items. InitTree does both
 * on the filler's thread, for a model not yet shown; readFolders only reads, and sends each
 * listing off by signal. Both rest on readChildren, which checks m_cancelled before each folder so
 * that the view's destructor need not wait for a long read.
 */
#include "CustomTreeViewControl.h"

#include "TreeIconStyle.h"
#include "Translator.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QStandardPaths>

CustomTreeViewControl::CustomTreeViewControl(QObject *parent)
    : QObject(parent)
{
    // A queued signal can carry only registered types; sigFoldersRead needs this to cross threads.
    qRegisterMetaType<FolderListing>();
}

void CustomTreeViewControl::loadIcons()
{
    TreeIconStyle::load(TreeIconStyle::currentStyle(), &m_diskIcon, &m_folderIcon);
}

bool CustomTreeViewControl::isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
}

FolderListing CustomTreeViewControl::readChildren(const QString &path, int depth) const
{
    FolderListing listing;
    // Depth 0 still lists the direct sub-folders; only their children stay empty. So kFirstDepth =
    // 1 reads two levels and kClickDepth = 2 reads three.
    if (depth < 0 || m_cancelled || isEmptyFolder(path))
        return listing;
    const QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (m_cancelled)
            break;
        const QFileInfo info(path + name);
        if (!info.isDir() || info.isSymLink() || info.suffix() == QLatin1String("lnk"))
            continue;
        FolderNode node;
        node.name = name;
        // The closing slash is required, because the recursive call appends names directly to this
        // path.
        node.path = path + name + QLatin1Char('/');
        node.children = readChildren(node.path, depth - 1);
        listing.append(node);
    }
    return listing;
}

void CustomTreeViewControl::appendItems(QStandardItem *parent, const FolderListing &listing, const QIcon &icon)
{
    QList<QStandardItem *> items;
    for (const FolderNode &node : listing) {
        auto *item = new QStandardItem(icon, node.name);
        item->setEditable(false);
        item->setData(node.path, kPathRole);
        appendItems(item, node.children, icon);
        items.append(item);
    }
    // The items form one new column, which is column 0 only while parent has no children, so
    // callers pass a childless parent. An empty listing adds no column, and the item keeps
    // counting as childless.
    if (!items.isEmpty())
        parent->insertColumn(parent->columnCount(), items);
}

void CustomTreeViewControl::InitTree()
{
    loadIcons();
    if (m_model) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        auto *root = new QStandardItem(m_folderIcon,
                                       Translator::instance()->translate(QStringLiteral("CustomTreeViewControl"),
                                                                         QStringLiteral("Desktop")));
        root->setEditable(false);
        root->setData(desktop + QLatin1Char('/'), kPathRole);
        appendItems(root, readChildren(desktop + QLatin1Char('/'), kFirstDepth), m_folderIcon);
        m_model->setItem(m_model->rowCount(), 0, root);
    }
    // Sent even without a model, since the view stays in its filling state until it arrives.
    emit inited();
}

void CustomTreeViewControl::readFolders(int generation, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (m_cancelled)
            return;
        if (!isEmptyFolder(path))
            emit sigFoldersRead(generation, path, readChildren(path, kClickDepth));
    }
}
