/*
 * Takes a code from its present rotation, mirrors and size to new ones, and back. The old values
 * are read at construction, so the command has to be made before the item is changed.
 */
#include "BarcodeTransformCommand.h"

#include "BarcodeItem.h"
#include "FuzzyCompare.h"

BarcodeTransformCommand::State BarcodeTransformCommand::stateOf(const BarcodeItem *item)
{
    if (!item)
        return State();
    return {item->rotationAngle(), item->mirrorHorizontal(), item->mirrorVertical(), item->physicalWidthMM(),
            item->physicalHeightMM()};
}

BarcodeTransformCommand::BarcodeTransformCommand(BarcodeItem *item, const State &newState)
    : ValueCommand(
          item, stateOf(item), newState,
          [](BarcodeItem *i, const State &s) {
              if (!canvasFuzzyEqual(s.rotation, i->rotationAngle()))
                  i->setRotationAngle(s.rotation);
              if (s.mirrorH != i->mirrorHorizontal())
                  i->setMirrorHorizontal(s.mirrorH);
              if (s.mirrorV != i->mirrorVertical())
                  i->setMirrorVertical(s.mirrorV);
              // Set last and without a comparison, so the recorded size stands whatever the
              // setters above did to it.
              i->setPhysicalSize(s.widthMM, s.heightMM);
          },
          QObject::tr("Transform"))
{
}
