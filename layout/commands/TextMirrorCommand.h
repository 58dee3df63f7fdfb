#pragma once
#include "MirrorFlags.h"
#include "ValueCommand.h"

class TextItem;

// Sets a text's mirror flags, horizontal first.
class TextMirrorCommand : public ValueCommand<TextItem, MirrorFlags>
{
public:
    TextMirrorCommand(TextItem *item, bool oldH, bool newH, bool oldV, bool newV);
};
