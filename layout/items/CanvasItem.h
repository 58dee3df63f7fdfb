#pragma once
#include <QPointF>

class QGraphicsItem;
class QUndoStack;
class RipCanvas;

// What the canvas needs of every item it places (images, texts, codes and
// groups). The items are QGraphicsObjects first and CanvasItems second; the
// canvas tells their kinds apart by dynamic_cast.
class CanvasItem
{
public:
    virtual ~CanvasItem();
    // Size the item takes on the page, in mm.
    virtual double physicalWidthMM() const = 0;
    virtual double physicalHeightMM() const = 0;
    // A new, unparented copy owned by the caller (null when nothing can be copied).
    virtual QGraphicsItem *clone() const = 0;
    // Connects the item's signals to the canvas and its moves to the undo stack.
    virtual void connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack) = 0;
    // Move bookkeeping of the items dragged along with another one.
    virtual void beginMove() = 0;
    virtual void commitMove(const QPointF &oldPos, const QPointF &newPos) = 0;
    virtual QPointF moveStartPos() const = 0;
};
