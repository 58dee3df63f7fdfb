/*
 * Hands a text's old and new flag pairs to ValueCommand, with applyMirror as setter.
 */
#include "TextMirrorCommand.h"

#include "TextItem.h"

TextMirrorCommand::TextMirrorCommand(TextItem *item, bool oldH, bool newH, bool oldV, bool newV)
    : ValueCommand(item, {oldH, oldV}, {newH, newV}, &applyMirror<TextItem>, QObject::tr("Mirror Text"))
{
}
