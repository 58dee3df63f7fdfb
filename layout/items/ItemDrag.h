#pragma once
#include <QPointF>

class CanvasItem;
class QGraphicsItem;
class QGraphicsSceneMouseEvent;

// Moving an item with the pointer, the rest of the selection along with it;
// shared by the four item kinds. One drag is one undo step however many
// items it moves.
class ItemDrag
{
public:
    // At a left press (after Qt's own selection handling): the drag starts
    // and the other selected items remember where they start.
    void start(QGraphicsItem *self, QGraphicsSceneMouseEvent *event);
    // At a move: false when no drag runs (the caller's base handling goes on).
    bool follow(QGraphicsItem *self, QGraphicsSceneMouseEvent *event);
    // At a release: each moved item reports its move, all in one undo step.
    // False when no drag runs.
    bool finish(QGraphicsItem *self, CanvasItem *asCanvasItem, QGraphicsSceneMouseEvent *event);

    bool isMoving() const { return m_moving; }
    // The place an item dragged along with another one started from.
    void markStart(const QGraphicsItem *self);
    QPointF startPos() const { return m_start; }

private:
    bool m_moving = false;
    QPointF m_start;
};
