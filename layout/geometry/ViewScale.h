#pragma once
#include <QSizeF>

namespace CanvasGeometry {

// Pixels per mm at which the page fills 98 % of the viewport in its tighter
// direction; 0 for an empty viewport or page.
double fitScale(const QSizeF &viewportPx, const QSizeF &pageMM);

// Whether a zoom step from scale by factor stays within the limits: at most
// 50 x base, at least the fit scale once there is one (else 0.1 x base). A
// step is taken whole or not at all.
bool zoomStepAllowed(double scale, double factor, double baseScale, double fitScale);

// Distance between ruler ticks for a visible span: 1, 2 or 5 times a power
// of ten, about an eighth of the span.
double rulerStep(double span);

} // namespace CanvasGeometry
