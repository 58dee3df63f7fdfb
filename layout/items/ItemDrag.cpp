/*
 * Moves the grabbed item and the rest of the scene's selection by the same step per pointer move,
 * and reports the result at release. start has to come first: it sets the moving flag and the
 * start places that finish compares with, and without it follow and finish return false. Positions
 * change directly during the drag; the undo stack is touched only at the end, through commitMove.
 */
#include "ItemDrag.h"

#include "CanvasItem.h"
#include "RipCanvas.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QUndoStack>

namespace {

QPointF inParent(const QGraphicsItem *item, const QPointF &scenePos)
{
    return item->parentItem() ? item->parentItem()->mapFromScene(scenePos) : scenePos;
}

QList<QGraphicsItem *> othersSelected(const QGraphicsItem *self)
{
    QList<QGraphicsItem *> out;
    if (!self->scene())
        return out;
    const QList<QGraphicsItem *> selected = self->scene()->selectedItems();
    for (QGraphicsItem *item : selected)
        if (item != self)
            out.append(item);
    return out;
}

} // namespace

void ItemDrag::markStart(const QGraphicsItem *self)
{
    m_start = self->pos();
}

void ItemDrag::start(QGraphicsItem *self, QGraphicsSceneMouseEvent *event)
{
    m_moving = true;
    markStart(self);
    // Only the grabbed item's ItemDrag is set moving; a TextItem in the selection just notes its
    // place here and gives it back through moveStartPos in finish.
    for (QGraphicsItem *item : othersSelected(self))
        if (auto *c = dynamic_cast<CanvasItem *>(item))
            c->beginMove();
    self->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

bool ItemDrag::follow(QGraphicsItem *self, QGraphicsSceneMouseEvent *event)
{
    if (!m_moving)
        return false;
    // pos() is in parent coordinates, so the step is too: under a parent scaled by 2, a scene step
    // of 10 becomes 5.
    const QPointF d = inParent(self, event->scenePos()) - inParent(self, event->lastScenePos());
    self->setPos(self->pos() + d);
    for (QGraphicsItem *item : othersSelected(self))
        item->setPos(item->pos() + d);
    event->accept();
    return true;
}

bool ItemDrag::finish(QGraphicsItem *self, CanvasItem *asCanvasItem, QGraphicsSceneMouseEvent *event)
{
    if (!m_moving || event->button() != Qt::LeftButton)
        return false;
    m_moving = false;
    QList<CanvasItem *> others;
    int moved = self->pos() != m_start ? 1 : 0;
    for (QGraphicsItem *item : othersSelected(self)) {
        auto *c = dynamic_cast<CanvasItem *>(item);
        if (!c)
            continue;
        others.append(c);
        if (item->pos() != c->moveStartPos())
            ++moved;
    }
    // A macro is opened only when two or more items moved, so a plain click leaves no empty undo
    // step.
    QUndoStack *stack = moved > 1 ? RipCanvas::undoStackOf(self->scene()) : nullptr;
    if (stack)
        stack->beginMacro(RipCanvas::tr("Move"));
    if (self->pos() != m_start)
        asCanvasItem->commitMove(m_start, self->pos());
    for (CanvasItem *c : qAsConst(others))
        c->commitMove(c->moveStartPos(), dynamic_cast<QGraphicsItem *>(c)->pos());
    if (stack)
        stack->endMacro();
    self->setCursor(Qt::SizeAllCursor);
    event->accept();
    return true;
}
