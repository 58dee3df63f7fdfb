/*
 * Undo and redo each set a stored angle on the text, not a difference.
 */
#include "TextRotateCommand.h"

#include "TextItem.h"

TextRotateCommand::TextRotateCommand(TextItem *item, double oldAngle, double newAngle)
    : ValueCommand(
          item, oldAngle, newAngle, [](TextItem *i, const double &a) { i->setRotationAngle(a); },
          QObject::tr("Rotate Text"))
{
}
