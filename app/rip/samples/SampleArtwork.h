#pragma once
#include <QImage>
#include <QSize>

// The pictures of the program folder's "Samples", drawn with Qt alone (no
// file of anyone else's): each fills an image of the given pixel size, laid
// out in proportions of that size, so one drawing serves any resolution.
namespace SampleArtwork {

// A sunset over hills and a lake: smooth gradients as in a photograph.
QImage landscape(const QSize &size);
// A print shop's badge on white: overlapping ink circles, shapes and lettering.
QImage badge(const QSize &size);
// A colour chart: solid and tint patches of the inks and their overprints, a
// grey ramp, a hue band and registration marks.
QImage colourChart(const QSize &size);

} // namespace SampleArtwork
