#pragma once
#include "ItemGeometry.h"
#include "ValueCommand.h"

class ImageItem;

// A crop of an image: the shown part and size first, then the position.
class CropCommand : public ValueCommand<ImageItem, ItemGeometry>
{
public:
    CropCommand(ImageItem *item, const QRectF &oldCrop, double oldW, double oldH, const QPointF &oldPos,
                const QRectF &newCrop, double newW, double newH, const QPointF &newPos);
};
