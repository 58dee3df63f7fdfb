#pragma once
#include "ValueCommand.h"

class ImageItem;

// An image's scale and the size it had at that scale.
struct ImageScale
{
    double factor = 1;
    double widthMM = 0; // 0: factor x the shown part of the source
    double heightMM = 0;
};

// Scales an image between two factors of the shown part of its source;
// undo gives back the exact size the image had, even one not in the
// source's proportions.
class ScaleCommand : public ValueCommand<ImageItem, ImageScale>
{
public:
    ScaleCommand(ImageItem *item, double oldFactor, double newFactor);
};
