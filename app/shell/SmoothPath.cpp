/*
 * Draws a chain of cubic Bezier segments that passes through each given point. With three or more
 * points, a linear system is built for X and for Y and solved separately to give the first control
 * points; the second ones follow from those and the points.
 */
#include "SmoothPath.h"

#include <vector>

namespace {

// First control points of one coordinate (the tridiagonal solve).
std::vector<double> firstControls(const std::vector<double> &r)
{
    const std::size_t n = r.size();
    std::vector<double> c(n), t(n);
    double b = 2.0;
    c[0] = r[0] / b;
    for (std::size_t i = 1; i < n; ++i) {
        t[i] = 1.0 / b;
        // The diagonal is 2, then 4, and 3.5 in the last row, with 1 beside it; for n = 2, b goes
        // from 2 to 3.5 - 0.5 = 3.
        b = (i < n - 1 ? 4.0 : 3.5) - t[i];
        c[i] = (r[i] - c[i - 1]) / b;
    }
    for (std::size_t i = 1; i < n; ++i)
        c[n - i - 1] -= t[n - i] * c[n - i];
    return c;
}

} // namespace

QPainterPath createSmoothPath(const QVector<QPointF> &points)
{
    QPainterPath path;
    const int count = points.size();
    if (count < 2)
        return path;
    const int n = count - 1; // segments
    QVector<QPointF> c1(n), c2(n);
    if (n == 1) {
        c1[0] = (2 * points[0] + points[1]) / 3;
        c2[0] = 2 * c1[0] - points[0];
    } else {
        std::vector<double> rx(n), ry(n);
        for (int i = 1; i < n - 1; ++i) {
            rx[i] = 4 * points[i].x() + 2 * points[i + 1].x();
            ry[i] = 4 * points[i].y() + 2 * points[i + 1].y();
        }
        rx[0] = points[0].x() + 2 * points[1].x();
        ry[0] = points[0].y() + 2 * points[1].y();
        // The last equation is halved so that its off-diagonal stays 1, which matches the 3.5 in
        // firstControls.
        rx[n - 1] = (8 * points[n - 1].x() + points[n].x()) / 2.0;
        ry[n - 1] = (8 * points[n - 1].y() + points[n].y()) / 2.0;
        const std::vector<double> x = firstControls(rx), y = firstControls(ry);
        for (int i = 0; i < n; ++i) {
            c1[i] = QPointF(x[i], y[i]);
            if (i < n - 1)
                c2[i] = QPointF(2 * points[i + 1].x() - x[i + 1], 2 * points[i + 1].y() - y[i + 1]);
            else
                c2[i] = QPointF((points[n].x() + x[n - 1]) / 2, (points[n].y() + y[n - 1]) / 2);
        }
    }
    path.moveTo(points[0]);
    for (int i = 0; i < n; ++i)
        path.cubicTo(c1[i], c2[i], points[i + 1]);
    return path;
}
