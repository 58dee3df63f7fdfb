#pragma once
#include <QGraphicsObject>
#include <QPointer>

class QUndoStack;
class RipCanvas;

// Taking items off the page and putting them back, as the commands that own
// the items they have taken out do it.
namespace ItemHolder {

// Takes the item off the page: no parent, its scene position kept as its
// position, out of the scene. It now belongs to the caller.
void takeOut(QGraphicsItem *item);
// Puts an item taken out back on the page at pos (or where it is), selected
// and connected. Nothing for an item that is gone or has a parent.
void putBack(QGraphicsObject *item, RipCanvas *canvas, QUndoStack *stack, const QPointF &pos);
void putBack(QGraphicsObject *item, RipCanvas *canvas, QUndoStack *stack);
// Deletes the item when it still exists and is in no scene.
void deleteIfHeld(const QPointer<QGraphicsObject> &item);

} // namespace ItemHolder
