#pragma once
#include <QtGlobal>

// Sizes of an export, worked out before anything is touched.
namespace ExportPlan {

// Longest side of an exported image, in pixels.
constexpr qint64 kMaxSidePixels = 30000;
// Largest file a classic TIFF (32-bit offsets) can hold.
constexpr qint64 kMaxClassicTiffBytes = qint64(0xFFFFFFFF);
constexpr int kRowsPerStrip = 64;

// ceil(mm / 25.4 x dpi), whole pixels an edge of mm gives at dpi, as the
// export counts them, without a limit; 0 for anything not a positive finite
// size.
double edgePixels(double mm, double dpi);
// edgePixels, where large values stop just above the side limit so they
// never wrap.
qint64 pixelCount(double mm, double dpi);

// Bytes of the file: the samples, the strip tables and the given tag data
// with room for the directory.
qint64 fileBytes(qint64 width, qint64 height, int samplesPerPixel, qint64 tagBytes);

} // namespace ExportPlan
