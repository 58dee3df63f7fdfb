/*
 * Pairs the state the item has at construction with the new one, so the command has to be made
 * before the item is changed. Only the captured value sets the data again, after apply has run.
 */
#include "BarcodeEditCommand.h"

#include "BarcodeItem.h"

namespace {

BarcodeEditValue captured(const BarcodeItem *item)
{
    BarcodeEditValue v;
    v.state.capture(item);
    v.captured = item != nullptr;
    return v;
}

} // namespace

BarcodeEditCommand::BarcodeEditCommand(BarcodeItem *item, const BarcodeState &state)
    : ValueCommand(
          item, captured(item), {state, false},
          [](BarcodeItem *i, const BarcodeEditValue &v) {
              v.state.apply(i);
              if (v.captured)
                  i->setData(v.state.data); // undo gives the code back exactly
          },
          QObject::tr("Edit Variable Code"))
{
}
