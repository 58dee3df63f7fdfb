/*
 * Passes both positions on to PositionCommand under the text for a code.
 */
#include "BarcodeMoveCommand.h"

#include "BarcodeItem.h"

BarcodeMoveCommand::BarcodeMoveCommand(BarcodeItem *item, const QPointF &oldPos, const QPointF &newPos)
    : PositionCommand(item, oldPos, newPos, QObject::tr("Move Barcode"))
{
}
