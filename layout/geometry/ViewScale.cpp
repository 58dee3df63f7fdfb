/*
 * Works out the scale that fits a page into the view, the limits of zooming and the spacing of
 * ruler ticks, as plain functions without shared state.
 */
#include "ViewScale.h"

#include <algorithm>
#include <cmath>

namespace CanvasGeometry {

double fitScale(const QSizeF &viewportPx, const QSizeF &pageMM)
{
    // Written as !(x > 0) so that NaN is turned away as well.
    if (!(viewportPx.width() > 0) || !(viewportPx.height() > 0) || !(pageMM.width() > 0) || !(pageMM.height() > 0))
        return 0;
    return std::min(viewportPx.width() * 0.98 / pageMM.width(), viewportPx.height() * 0.98 / pageMM.height());
}

bool zoomStepAllowed(double scale, double factor, double baseScale, double fitScale)
{
    if (!std::isfinite(factor) || !(factor > 0))
        return false;
    const double next = scale * factor;
    // Only the limit in the step's direction counts, so a view beyond the other limit can still
    // return.
    if (factor >= 1)
        return !(next > 50 * baseScale);
    const double minimum = fitScale > 0 ? fitScale : 0.1 * baseScale;
    return !(next < minimum);
}

double rulerStep(double span)
{
    // A span of 200 gives x = 25, p = 10, r = 2.5 and so a step of 20.
    const double x = span * 0.125;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    const double r = x / p;
    if (r < 1.5)
        return p;
    if (r < 3.5)
        return 2 * p;
    if (r < 7.5)
        return 5 * p;
    return 10 * p;
}

} // namespace CanvasGeometry
