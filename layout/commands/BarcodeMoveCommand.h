/*
 * An undoable move of a code, with the work left to PositionCommand.
 */
#pragma once
#include "PositionCommand.h"

class BarcodeItem;

class BarcodeMoveCommand : public PositionCommand
{
public:
    BarcodeMoveCommand(BarcodeItem *item, const QPointF &oldPos, const QPointF &newPos);
};
