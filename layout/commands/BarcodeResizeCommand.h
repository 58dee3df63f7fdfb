#pragma once
#include "ItemGeometry.h"
#include "ValueCommand.h"

class BarcodeItem;

// A handle resize of a variable code: its size, then its position.
class BarcodeResizeCommand : public ValueCommand<BarcodeItem, ItemGeometry>
{
public:
    BarcodeResizeCommand(BarcodeItem *item, double oldW, double oldH, double newW, double newH, const QPointF &oldPos,
                         const QPointF &newPos);
};
