// Structure edits of the canvas: delete, group, ungroup and stacking.
#include "RipCanvas.h"

#include "BarcodeItem.h"
#include "CanvasLinks.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "DeleteCommand.h"
#include "GroupCommand.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "TextItem.h"
#include "ZValueCommand.h"
#include "ZoomGraphicsView.h"

#include <QSet>
#include <QUndoStack>

#include <algorithm>

// Changes which items exist, how they are grouped and how they are stacked, each time through a
// command on the undo stack. The methods first collect the affected items with their old positions
// or stacking values and then push the command. That order matters, because QUndoStack runs a
// command's redo at once on push. Members of a group are handled through their group, so deleting
// and grouping pass over a member that is selected on its own.
void RipCanvas::deleteSelected()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return;
    QList<QGraphicsItem *> items, groups;
    for (QGraphicsItem *item : selected) {
        if (dynamic_cast<GroupItem *>(item))
            groups.append(item);
        else if (!dynamic_cast<GroupItem *>(item->parentItem()))
            items.append(item);
    }
    // Reached when only members of groups are selected; no empty step gets onto the undo stack.
    if (items.isEmpty() && groups.isEmpty())
        return;
    QSet<QGraphicsItem *> members;
    for (QGraphicsItem *group : qAsConst(groups))
        for (QGraphicsItem *child : group->childItems())
            members.insert(child);

    QList<DeleteCommand::Entry> entries;
    for (QGraphicsItem *item : qAsConst(items)) {
        if (members.contains(item))
            continue;
        // The kinds passed on are 0 for an image, 1 for text and 3 for a barcode; 2 covers groups
        // and whatever else is left.
        int kind = 2;
        if (dynamic_cast<ImageItem *>(item))
            kind = 0;
        else if (dynamic_cast<TextItem *>(item))
            kind = 1;
        else if (dynamic_cast<BarcodeItem *>(item))
            kind = 3;
        entries.append({item->toGraphicsObject(), pagePosition(item), item->zValue(), kind});
    }
    // A group is one entry, listed after the single items; its members get none of their own.
    for (QGraphicsItem *group : qAsConst(groups))
        entries.append({group->toGraphicsObject(), pagePosition(group), group->zValue(), 2});
    m_undoStack->push(new DeleteCommand(this, m_scene, m_undoStack, entries, QObject::tr("Delete")));
    refreshAfterEdit();
}

void RipCanvas::groupSelected()
{
    QList<QGraphicsItem *> children;
    QList<QPointF> positions;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (dynamic_cast<GroupItem *>(item->parentItem()))
            continue;
        if (!dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item))
            continue;
        children.append(item);
        // Scene positions do not depend on the parent, which grouping changes.
        positions.append(item->scenePos());
    }
    // Fewer than two items make no group. A top-level group counts as one item, so groups can be
    // nested.
    if (children.size() < 2)
        return;
    auto *group = new GroupItem;
    // The flag true means grouping; ungroupSelected pushes the same command with false and without
    // a disconnect callback.
    m_undoStack->push(new GroupCommand(
        this, m_scene, group, children, positions, true, [this](QGraphicsItem *item) { reconnectItem(item); },
        [this](QGraphicsItem *item) { CanvasLinks::disconnectItem(item, this); }));
    // Done after the push, when the command has run, so that the selection passes from the members
    // to the new group.
    m_scene->clearSelection();
    group->setSelected(true);
    group->connectCanvasSignals(this, m_undoStack);
    updateSceneRect();
}

void RipCanvas::ungroupSelected()
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *group = dynamic_cast<GroupItem *>(item);
        // Selected items that are not groups, and groups without members, are left as they are.
        if (!group || group->childCount() == 0)
            continue;
        const QList<QGraphicsItem *> children = group->children();
        // Taken while the members still belong to the group, so that they can keep their place on
        // the page.
        QList<QPointF> positions;
        for (QGraphicsItem *child : children)
            positions.append(child->scenePos());
        m_undoStack->push(new GroupCommand(
            this, m_scene, group, children, positions, false, [this](QGraphicsItem *i) { reconnectItem(i); }, nullptr));
    }
    refreshAfterEdit();
}

// Raise: above the highest item (never below 0), in the selection's order;
// lower: below the lowest (never above 0), the first selected lowest.
void RipCanvas::restackSelection(bool raise)
{
    const QList<QGraphicsItem *> items = selectedCanvasItems();
    if (items.isEmpty())
        return;
    double edge = 0;
#ifdef PLATE_LAYOUT_D
    const QList<QGraphicsItem *> stacked = m_scene->items();
#else
    const QList<QGraphicsItem *> stacked = pageItems();
#endif
    // The selected items take part in this search too, so an item that is already the highest
    // rises by one more step.
    for (QGraphicsItem *child : stacked)
        if (dynamic_cast<CanvasItem *>(child))
            edge = raise ? std::max(edge, child->zValue()) : std::min(edge, child->zValue());
    QList<double> oldZ, newZ;
    const int n = items.size();
    for (int i = 0; i < n; ++i) {
        oldZ.append(items.at(i)->zValue());
        // With edge 7, three raised items get 8, 9 and 10. With edge -2, three lowered items get
        // -5, -4 and -3, so both ways keep their order among themselves.
        newZ.append(raise ? edge + i + 1 : edge - (n - i));
    }
    m_undoStack->push(new ZValueCommand(items, oldZ, newZ, raise ? tr("Raise") : tr("Lower")));
    m_scene->update();
}

void RipCanvas::raiseSelected()
{
    restackSelection(true);
}

void RipCanvas::lowerSelected()
{
    restackSelection(false);
}
