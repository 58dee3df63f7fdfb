/*
 * Gives PositionCommand an image, its two positions and a text.
 */
#include "MoveCommand.h"

#include "ImageItem.h"

MoveCommand::MoveCommand(ImageItem *item, const QPointF &oldPos, const QPointF &newPos)
    : PositionCommand(item, oldPos, newPos, QObject::tr("Move"))
{
}
