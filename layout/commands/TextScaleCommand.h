#pragma once
#include "ValueCommand.h"

class TextItem;

// Scales a text between two factors.
class TextScaleCommand : public ValueCommand<TextItem, double>
{
public:
    TextScaleCommand(TextItem *item, double oldFactor, double newFactor);
};
