#pragma once
#include "ValueCommand.h"

class TextItem;

// Turns a text between two angles (degrees).
class TextRotateCommand : public ValueCommand<TextItem, double>
{
public:
    TextRotateCommand(TextItem *item, double oldAngle, double newAngle);
};
