#pragma once
#include "CustomTreeViewControl.h"

#include <QTreeView>

class QAction;
class QMenu;
class QStandardItemModel;
class QThread;

// The desktop folder tree of the preview page. Its filler reads the folders
// on a thread of its own; the tree shows the model once it is filled. A
// click reads three more levels below the clicked folder's children that
// have none yet; "Flush" reads the whole tree again.
class CustomTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CustomTreeView(QWidget *parent = nullptr);
    ~CustomTreeView() override;

    // The model being filled or shown (the view shows it once filled).
    QStandardItemModel *treeModel() const { return m_model; }
    bool isFilling() const { return m_filling; }

    // The delays before a fill: at construction, on flushData, on "Flush".
    static constexpr int kStartDelayMs = 100;
    static constexpr int kFlushDelayMs = 100;
    static constexpr int kMenuFlushDelayMs = 200;

signals:
    void toCreate();

public slots:
    void flushData();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void refresh(int delayMs);
    void startFill(int delayMs);
    void onFilled();
    void onItemClicked(const QModelIndex &index);
    void onFoldersRead(int generation, const QString &parentPath, const FolderListing &listing);

    QStandardItemModel *m_model = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_flushAction = nullptr;
    CustomTreeViewControl *m_filler = nullptr;
    QThread *m_thread = nullptr;
    // One fill at a time: a refresh asked for during a fill runs after it.
    bool m_filling = false;
    int m_pendingDelayMs = -1;
    // Listings for a model that has been replaced meanwhile are dropped.
    int m_generation = 0;
};
