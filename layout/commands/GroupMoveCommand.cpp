/*
 * Passes a group and its two positions to PositionCommand.
 */
#include "GroupMoveCommand.h"

#include "GroupItem.h"

GroupMoveCommand::GroupMoveCommand(GroupItem *item, const QPointF &oldPos, const QPointF &newPos)
    : PositionCommand(item, oldPos, newPos, QObject::tr("Move Group"))
{
}
