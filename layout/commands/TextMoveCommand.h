/*
 * Undo step that moves a text between two positions.
 */
#pragma once
#include "PositionCommand.h"

class TextItem;

class TextMoveCommand : public PositionCommand
{
public:
    TextMoveCommand(TextItem *item, const QPointF &oldPos, const QPointF &newPos);
};
