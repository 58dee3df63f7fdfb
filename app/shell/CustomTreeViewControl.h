#pragma once
#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class QStandardItem;
class QStandardItemModel;

// One folder read below a tree item: its name, its path ending in "/", and
// the folders read below it.
struct FolderNode
{
    QString name;
    QString path;
    QVector<FolderNode> children;
};
using FolderListing = QVector<FolderNode>;
Q_DECLARE_METATYPE(FolderListing)

// The filler of the desktop folder tree: lives on a thread of its own and
// reads folders there, so that large trees never block the window. The first
// fill goes straight into a model nobody shows yet; deeper levels read for a
// click are handed back as listings, which the view inserts on its thread.
class CustomTreeViewControl : public QObject
{
    Q_OBJECT
public:
    // Item data role of the folder path ("/"-terminated).
    static constexpr int kPathRole = Qt::UserRole + 20;
    // Levels read below a folder when it is filled.
    static constexpr int kFirstDepth = 1;
    static constexpr int kClickDepth = 2;

    explicit CustomTreeViewControl(QObject *parent = nullptr);

    // The model the next InitTree fills; set only while no fill runs.
    void setModel(QStandardItemModel *model) { m_model = model; }
    const QIcon &folderIcon() const { return m_folderIcon; }

    // Ends a running read early (the view is going).
    void cancel() { m_cancelled = true; }

    // Step 2 of the fill, as data: the sub-folders of path (ending in "/")
    // down to depth more levels. An empty or unreadable folder, a depth below
    // 0 and links (".lnk" folders are links here) give nothing.
    FolderListing readChildren(const QString &path, int depth) const;
    // Tree items for a listing under parent, in listing order.
    static void appendItems(QStandardItem *parent, const FolderListing &listing, const QIcon &icon);
    // QDir::isEmpty with files and drives counted.
    static bool isEmptyFolder(const QString &path);

signals:
    void inited();
    // The folders read below each of the paths of a readFolders call.
    void sigFoldersRead(int generation, const QString &parentPath, const FolderListing &listing);

public slots:
    // Fills the model: "Desktop" and two levels below it; then inited.
    void InitTree();
    // Reads kClickDepth levels below each path and hands each listing back.
    void readFolders(int generation, const QStringList &paths);

private:
    void loadIcons();

    QStandardItemModel *m_model = nullptr;
    QIcon m_diskIcon;
    QIcon m_folderIcon;
    std::atomic<bool> m_cancelled{false};
};
