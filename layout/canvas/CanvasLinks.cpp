/*
 * Drops and remakes the signal connections from items to the canvas.
 */
#include "CanvasLinks.h"

#include "CanvasItem.h"
#include "RipCanvas.h"

#include <QGraphicsObject>

namespace CanvasLinks {

void disconnectItem(QGraphicsItem *item, RipCanvas *canvas)
{
    if (QGraphicsObject *object = item ? item->toGraphicsObject() : nullptr)
        QObject::disconnect(object, nullptr, canvas, nullptr);
}

void reconnectItem(QGraphicsItem *item, RipCanvas *canvas, QUndoStack *stack)
{
    auto *c = dynamic_cast<CanvasItem *>(item);
    if (!c)
        return;
    // Without this, an item still connected would have its signals connected a second time.
    disconnectItem(item, canvas);
    c->connectCanvasSignals(canvas, stack);
}

} // namespace CanvasLinks
