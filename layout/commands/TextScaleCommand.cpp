/*
 * Undo and redo each set a stored factor on the text, not a ratio.
 */
#include "TextScaleCommand.h"

#include "TextItem.h"

TextScaleCommand::TextScaleCommand(TextItem *item, double oldFactor, double newFactor)
    : ValueCommand(
          item, oldFactor, newFactor, [](TextItem *i, const double &f) { i->setScaleFactor(f); },
          QObject::tr("Scale Text"))
{
}
