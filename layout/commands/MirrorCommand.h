#pragma once
#include "MirrorFlags.h"
#include "ValueCommand.h"

class ImageItem;

// Sets an image's mirror flags, horizontal first.
class MirrorCommand : public ValueCommand<ImageItem, MirrorFlags>
{
public:
    MirrorCommand(ImageItem *item, bool oldH, bool newH, bool oldV, bool newV);
};
