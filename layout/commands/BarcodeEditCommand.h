#pragma once
#include "BarcodeState.h"
#include "ValueCommand.h"

class BarcodeItem;

// A state to put into a code; a captured one also gives back the code's own
// data, which choosing the current row would otherwise replace.
struct BarcodeEditValue
{
    BarcodeState state;
    bool captured = false;
};

// A whole edit of a code from the host's dialog: the state the item had
// when the command was made, and the new one.
class BarcodeEditCommand : public ValueCommand<BarcodeItem, BarcodeEditValue>
{
public:
    BarcodeEditCommand(BarcodeItem *item, const BarcodeState &state);
};
