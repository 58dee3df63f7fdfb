#pragma once
#include "ItemGeometry.h"
#include "ValueCommand.h"

class ImageItem;

// A handle resize of an image: its size, then its position (left alone
// when both positions are the origin).
class ResizeCommand : public ValueCommand<ImageItem, ItemGeometry>
{
public:
    ResizeCommand(ImageItem *item, double oldW, double oldH, double newW, double newH, const QPointF &oldPos,
                  const QPointF &newPos);
};
