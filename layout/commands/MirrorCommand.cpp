/*
 * Packs the old and new flags into pairs that applyMirror sets together.
 */
#include "MirrorCommand.h"

#include "ImageItem.h"

MirrorCommand::MirrorCommand(ImageItem *item, bool oldH, bool newH, bool oldV, bool newV)
    : ValueCommand(item, {oldH, oldV}, {newH, newV}, &applyMirror<ImageItem>, QObject::tr("Mirror"))
{
}
