#pragma once
#include "ValueCommand.h"

class BarcodeItem;

struct BarcodeTransformState
{
    double rotation = 0;
    bool mirrorH = false;
    bool mirrorV = false;
    double widthMM = 0;
    double heightMM = 0;
};

// Rotation, mirrors and size of a code as one step; the old state is the
// item's when the command is made.
class BarcodeTransformCommand : public ValueCommand<BarcodeItem, BarcodeTransformState>
{
public:
    using State = BarcodeTransformState;
    BarcodeTransformCommand(BarcodeItem *item, const State &newState);
    static State stateOf(const BarcodeItem *item);
};
