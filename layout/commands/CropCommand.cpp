/*
 * Switches an image between two sets of crop, size and position, all given by the caller. Crop and
 * size go in through one call, and the position is set after it.
 */
#include "CropCommand.h"

#include "ImageItem.h"

CropCommand::CropCommand(ImageItem *item, const QRectF &oldCrop, double oldW, double oldH, const QPointF &oldPos,
                         const QRectF &newCrop, double newW, double newH, const QPointF &newPos)
    : ValueCommand(
          item, {oldCrop, oldW, oldH, oldPos}, {newCrop, newW, newH, newPos},
          [](ImageItem *i, const ItemGeometry &g) {
              i->setCropResult(g.crop, g.widthMM, g.heightMM);
              i->setPos(g.pos);
          },
          QObject::tr("Crop"))
{
}
