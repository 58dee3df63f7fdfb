/*
 * Undo step that moves a group between two positions.
 */
#pragma once
#include "PositionCommand.h"

class GroupItem;

class GroupMoveCommand : public PositionCommand
{
public:
    GroupMoveCommand(GroupItem *item, const QPointF &oldPos, const QPointF &newPos);
};
