/*
 * Stores size and position for both directions; the crop rectangle stays empty, as nothing here
 * reads it.
 */
#include "ResizeCommand.h"

#include "ImageItem.h"

ResizeCommand::ResizeCommand(ImageItem *item, double oldW, double oldH, double newW, double newH, const QPointF &oldPos,
                             const QPointF &newPos)
    : ValueCommand(
          item, {QRectF(), oldW, oldH, oldPos}, {QRectF(), newW, newH, newPos},
          [moves = !(oldPos.isNull() && newPos.isNull())](ImageItem *i, const ItemGeometry &g) {
              i->setPhysicalSize(g.widthMM, g.heightMM);
              // Decided once for both directions: for a move from (0, 0) to (5, 0), undo still
              // returns to the origin.
              if (moves)
                  i->setPos(g.pos);
          },
          QObject::tr("Resize"))
{
}
