/*
 * Redo sets a factor, while undo prefers the exact size if one was recorded.
 */
#include "ScaleCommand.h"

#include "FuzzyCompare.h"
#include "ImageItem.h"

namespace {

ImageScale before(const ImageItem *item, double factor)
{
    // The current size belongs to the old factor only while the image still has that scale;
    // otherwise the zeros make undo fall back to the factor.
    if (item && canvasFuzzyEqual(item->scaleFactor(), factor))
        return {factor, item->localWidthMM(), item->localHeightMM()};
    return {factor, 0, 0};
}

} // namespace

ScaleCommand::ScaleCommand(ImageItem *item, double oldFactor, double newFactor)
    : ValueCommand(
          item, before(item, oldFactor), {newFactor, 0, 0},
          [](ImageItem *i, const ImageScale &s) {
              if (s.widthMM > 0 && s.heightMM > 0)
                  i->setPhysicalSize(s.widthMM, s.heightMM);
              else
                  i->setScaleFactor(s.factor);
          },
          QObject::tr("Scale"))
{
}
