#pragma once
// Library-internal: the one colour transform of the image previews, from the
// current input profile to sRGB.
#include <QImage>

namespace PreviewTransform {

// Passes an image through the transform; a null image when there is no
// transform (the caller then shows the pixels unsimulated). The transform is
// made on first use and made again after the input profile changed.
QImage simulate(const QImage &image);

} // namespace PreviewTransform
