/*
 * Gives PositionCommand a text item and its two positions.
 */
#include "TextMoveCommand.h"

#include "TextItem.h"

TextMoveCommand::TextMoveCommand(TextItem *item, const QPointF &oldPos, const QPointF &newPos)
    : PositionCommand(item, oldPos, newPos, QObject::tr("Move Text"))
{
}
