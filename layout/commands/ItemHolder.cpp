/*
 * Moves items between the page and the commands that hold them; being in a scene or not decides
 * who deletes an item.
 */
#include "ItemHolder.h"

#include "CanvasLinks.h"
#include "RipCanvas.h"

#include <QGraphicsScene>

namespace ItemHolder {

void takeOut(QGraphicsItem *item)
{
    // Worked out before the parent is cleared: a child at (5, 5) of an unturned parent at (10, 0)
    // gets (15, 5).
    const QPointF scenePos = item->parentItem() ? item->parentItem()->mapToScene(item->pos()) : item->pos();
    item->setParentItem(nullptr);
    item->setPos(scenePos);
    if (item->scene())
        item->scene()->removeItem(item);
}

void putBack(QGraphicsObject *item, RipCanvas *canvas, QUndoStack *stack, const QPointF &pos)
{
    if (!item || item->parentItem())
        return;
    canvas->addCanvasItem(item);
    item->setSelected(true);
    item->setPos(pos);
    CanvasLinks::reconnectItem(item, canvas, stack);
}

void putBack(QGraphicsObject *item, RipCanvas *canvas, QUndoStack *stack)
{
    // Unlike the version with a position, this one also leaves an item alone that is already in a
    // scene.
    if (!item || item->parentItem() || item->scene())
        return;
    canvas->addCanvasItem(item);
    item->setSelected(true);
    CanvasLinks::reconnectItem(item, canvas, stack);
}

void deleteIfHeld(const QPointer<QGraphicsObject> &item)
{
    if (item && !item->scene())
        delete item.data();
}

} // namespace ItemHolder
