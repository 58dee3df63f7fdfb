#pragma once
#include <QColor>
#include <QImage>

// The outline of an image's opaque pixels, as the outline preview and the
// outline export show it.
namespace ImageOutline {

// A band of about 2r + 1 pixels in the colour on every border between
// opaque and transparent pixels of image (8-bit RGBA), and along its edges
// where it is opaque; transparent elsewhere. r is at least 1 and less than
// half the image's smaller side.
QImage render(const QImage &image, int r, const QColor &color);

} // namespace ImageOutline
