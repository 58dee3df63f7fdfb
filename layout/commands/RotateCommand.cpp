/*
 * Both directions set a stored angle instead of turning the image by a difference.
 */
#include "RotateCommand.h"

#include "ImageItem.h"

RotateCommand::RotateCommand(ImageItem *item, double oldAngle, double newAngle)
    : ValueCommand(
          item, oldAngle, newAngle, [](ImageItem *i, const double &a) { i->setRotationAngle(a); },
          QObject::tr("Rotate"))
{
}
