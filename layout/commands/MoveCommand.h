/*
 * Undo step that moves an image between two positions.
 */
#pragma once
#include "PositionCommand.h"

class ImageItem;

class MoveCommand : public PositionCommand
{
public:
    MoveCommand(ImageItem *item, const QPointF &oldPos, const QPointF &newPos);
};
