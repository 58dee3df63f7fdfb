#include "ExportPlan.h"

#include <cmath>

namespace ExportPlan {

namespace {

// Directory, fixed tags and their values, with margin.
constexpr qint64 kDirectoryBytes = 4096;

} // namespace

double edgePixels(double mm, double dpi)
{
    // The noise of the arithmetic that brought mm here (a few parts in
    // 10^16) must not add a column of empty pixels.
    const double exact = mm / 25.4 * dpi;
    const double v = std::ceil(exact - std::fabs(exact) * 1e-9);
    return std::isfinite(v) && v > 0 ? v : 0;
}

qint64 pixelCount(double mm, double dpi)
{
    const double v = edgePixels(mm, dpi);
    return v > double(kMaxSidePixels + 1) ? kMaxSidePixels + 1 : qint64(v);
}

qint64 fileBytes(qint64 width, qint64 height, int samplesPerPixel, qint64 tagBytes)
{
    const qint64 strips = (height + kRowsPerStrip - 1) / kRowsPerStrip;
    return width * height * samplesPerPixel + strips * 8 + tagBytes + kDirectoryBytes;
}

} // namespace ExportPlan
