#pragma once
#include "ValueCommand.h"

class ImageItem;

// Turns an image between two angles (degrees).
class RotateCommand : public ValueCommand<ImageItem, double>
{
public:
    RotateCommand(ImageItem *item, double oldAngle, double newAngle);
};
