#pragma once
class QGraphicsItem;
class QUndoStack;
class RipCanvas;

// The wiring between the canvas and its items, shared by the canvas and the
// commands that put items back on the page.
namespace CanvasLinks {

// Removes every connection from the item to the canvas.
void disconnectItem(QGraphicsItem *item, RipCanvas *canvas);
// Removes them and connects the item's signals again (canvas items only).
void reconnectItem(QGraphicsItem *item, RipCanvas *canvas, QUndoStack *stack);

} // namespace CanvasLinks
