/*
 * Packs each size and position into an ItemGeometry, whose crop stays empty because the function
 * here reads only the size and the position.
 */
#include "BarcodeResizeCommand.h"

#include "BarcodeItem.h"

BarcodeResizeCommand::BarcodeResizeCommand(BarcodeItem *item, double oldW, double oldH, double newW, double newH,
                                           const QPointF &oldPos, const QPointF &newPos)
    : ValueCommand(
          item, {QRectF(), oldW, oldH, oldPos}, {QRectF(), newW, newH, newPos},
          [](BarcodeItem *i, const ItemGeometry &g) {
              i->setPhysicalSize(g.widthMM, g.heightMM);
              i->setPos(g.pos);
          },
          QObject::tr("Resize Barcode"))
{
}
