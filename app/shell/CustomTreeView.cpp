/*
 * Shows a folder tree whose model is filled on a second thread. startFill raises m_filling and,
 * after a delay, emits toCreate, which runs InitTree on the filler's thread; inited then brings
 * control back to onFilled, which shows the model. While m_filling is set the model belongs to the
 * filler, so refreshes are put off and clicks are ignored. Folders read for a click come back as
 * plain listings and are inserted on the view's thread.
 */
#include "CustomTreeView.h"

#include "Translator.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>

// The filler is created without a parent because Qt does not move an object with a parent to
// another thread; the destructor therefore deletes it by hand.
CustomTreeView::CustomTreeView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QStandardItemModel)
    , m_filler(new CustomTreeViewControl)
    , m_thread(new QThread)
{
    header()->hide();
    m_thread->setObjectName(QStringLiteral("CustomTreeViewControl"));
    m_filler->setModel(m_model);
    m_filler->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
    m_thread->setPriority(QThread::HighPriority);
    connect(this, &CustomTreeView::toCreate, m_filler, &CustomTreeViewControl::InitTree);
    connect(m_filler, &CustomTreeViewControl::inited, this, &CustomTreeView::onFilled);
    connect(m_filler, &CustomTreeViewControl::sigFoldersRead, this, &CustomTreeView::onFoldersRead);
    connect(this, &QTreeView::clicked, this, &CustomTreeView::onItemClicked);
    startFill(kStartDelayMs);
}

CustomTreeView::~CustomTreeView()
{
    // The filler ends its read early; its thread goes before the model it
    // may still be filling.
    m_filler->cancel();
    // quit takes effect only once the slot in progress has returned, so wait lasts as long as that
    // slot does.
    m_thread->quit();
    m_thread->wait();
    delete m_filler;
    delete m_thread;
    setModel(nullptr);
    delete m_model;
}

void CustomTreeView::flushData()
{
    refresh(kFlushDelayMs);
}

void CustomTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_flushAction = m_menu->addAction(
            Translator::instance()->translate(QStringLiteral("CustomTreeView"), QStringLiteral("Flush")));
    }
    // exec returns null when the menu is dismissed, which never equals the action created above.
    if (m_menu->exec(event->globalPos()) == m_flushAction)
        refresh(kMenuFlushDelayMs);
}

// Replaces the model and fills the new one. During a fill only the delay is noted, and the latest
// one wins: requests with 100 and then 200 ms lead to a single refill after 200 ms.
void CustomTreeView::refresh(int delayMs)
{
    if (m_filling) {
        m_pendingDelayMs = delayMs;
        return;
    }
    setModel(nullptr);
    delete m_model;
    m_model = new QStandardItemModel;
    m_filler->setModel(m_model);
    ++m_generation;
    startFill(delayMs);
}

void CustomTreeView::startFill(int delayMs)
{
    m_filling = true;
    // With this as the context object, a shot still pending when the view is destroyed is dropped.
    QTimer::singleShot(delayMs, this, [this] { emit toCreate(); });
}

void CustomTreeView::onFilled()
{
    // Cleared before the pending refresh below, which would otherwise only note its delay again.
    m_filling = false;
    setModel(m_model);
    if (m_pendingDelayMs >= 0) {
        const int delay = m_pendingDelayMs;
        m_pendingDelayMs = -1;
        refresh(delay);
    }
}

void CustomTreeView::onItemClicked(const QModelIndex &index)
{
    if (m_filling || !index.isValid() || index.model() != m_model)
        return;
    const QString path = index.data(CustomTreeViewControl::kPathRole).toString();
    const QFileInfo info(path);
    if (path.isEmpty() || info.isFile() || info.isRoot())
        return;
    QStandardItem *item = m_model->itemFromIndex(index);
    QStringList wanted;
    // A folder without child items is read itself; otherwise only its childless children are. With
    // children A (empty so far) and B (already filled), only A is asked for.
    if (!item->hasChildren()) {
        wanted.append(path);
    } else {
        for (int row = 0; row < item->rowCount(); ++row) {
            QStandardItem *child = item->child(row);
            const QString childPath = child->data(CustomTreeViewControl::kPathRole).toString();
            if (QFileInfo(childPath).isFile())
                break;
            if (!child->hasChildren())
                wanted.append(childPath);
        }
    }
    if (!wanted.isEmpty())
        QMetaObject::invokeMethod(m_filler, "readFolders", Qt::QueuedConnection, Q_ARG(int, m_generation),
                                  Q_ARG(QStringList, wanted));
}

void CustomTreeView::onFoldersRead(int generation, const QString &parentPath, const FolderListing &listing)
{
    if (generation != m_generation || m_filling)
        return;
    // The item is looked up again by its path, since the request carried no item pointer to the
    // other thread.
    const QModelIndexList found = m_model->match(m_model->index(0, 0), CustomTreeViewControl::kPathRole, parentPath,
                                                 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    QStandardItem *item = m_model->itemFromIndex(found.first());
    // Another click may have filled it meanwhile.
    if (!item->hasChildren())
        CustomTreeViewControl::appendItems(item, listing, m_filler->folderIcon());
}
