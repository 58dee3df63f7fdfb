/*
 * Holds the arithmetic behind resizing by handles. handlePoints places the handles on the upright
 * page box, draggedBox moves that box's sides, and fitToBox turns the resulting box back into a
 * local size and position. fitToBox relies on itemTransform, the same matrix TextItem sets on
 * itself, so both have to change together.
 */
#include "ItemHandles.h"

#include <QGraphicsItem>
#include <QPolygonF>

#include <cmath>

namespace ItemHandles {

QTransform itemTransform(const QSizeF &size, bool mirrorH, bool mirrorV, double angle)
{
    const QPointF m(size.width() / 2, size.height() / 2);
    QTransform t;
    // QTransform applies the call made last first, so this reads from the bottom up: centre to the
    // origin, rotate, mirror, move back.
    t.translate(m.x(), m.y());
    t.scale(mirrorH ? -1 : 1, mirrorV ? -1 : 1);
    t.rotate(angle);
    t.translate(-m.x(), -m.y());
    return t;
}

std::array<QPointF, 9> handlePoints(const QGraphicsItem *item)
{
    const QRectF box = item->mapToScene(item->boundingRect()).boundingRect();
    const QPointF tl = item->mapFromScene(box.topLeft()), tr = item->mapFromScene(box.topRight());
    const QPointF br = item->mapFromScene(box.bottomRight()), bl = item->mapFromScene(box.bottomLeft());
    return {QPointF(), tl, (tl + tr) / 2, tr, (tr + br) / 2, br, (br + bl) / 2, bl, (bl + tl) / 2};
}

Qt::CursorShape cursorForHandle(int handle)
{
    switch (handle) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::SizeAllCursor;
    }
}

QRectF draggedBox(int handle, const QRectF &startBox, double dx, double dy, bool keepAspect)
{
    double l = startBox.left(), t = startBox.top(), r = startBox.right(), b = startBox.bottom();
    switch (handle) {
    case 1: l += dx, t += dy; break;
    case 2: t += dy; break;
    case 3: r += dx, t += dy; break;
    case 4: r += dx; break;
    case 5: r += dx, b += dy; break;
    case 6: b += dy; break;
    case 7: l += dx, b += dy; break;
    case 8: l += dx; break;
    default: return QRectF();
    }
    // The side being dragged gives way and the opposite one stays put: with left 10, right 20,
    // handle 1 and dx 15, left would be 25 and is set to 18.
    const bool leftSide = handle == 1 || handle == 7 || handle == 8;
    const bool topSide = handle == 1 || handle == 2 || handle == 3;
    if (r - l < kMinSideMM) {
        if (leftSide)
            l = r - kMinSideMM;
        else
            r = l + kMinSideMM;
    }
    if (b - t < kMinSideMM) {
        if (topSide)
            t = b - kMinSideMM;
        else
            b = t + kMinSideMM;
    }
    if (keepAspect && startBox.height() != 0) {
        // Corners and the left and right handles let the width decide; top and bottom let the
        // height. A 40 x 20 box (k = 2) dragged by handle 5 to width 50 gets height 25.
        const double k = startBox.width() / startBox.height();
        const double w = r - l, h = b - t;
        switch (handle) {
        case 1:
        case 3:
        case 8: t = b - w / k; break;
        case 5:
        case 7:
        case 4: b = t + w / k; break;
        case 2: l = r - k * h; break;
        case 6: r = l + k * h; break;
        default: break;
        }
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

void fitToBox(const QRectF &box, double angle, bool mirrorH, bool mirrorV, QSizeF *size, QPointF *pos)
{
    // Rounded to whole degrees and brought into 0 to 359, so -90 becomes 270; at a quarter turn
    // the local width is the box's height.
    double q = std::fmod(std::floor(angle + 0.5), 360.0);
    if (q < 0)
        q += 360;
    *size = (q == 90 || q == 270) ? QSizeF(box.height(), box.width()) : box.size();
    const QTransform t = itemTransform(*size, mirrorH, mirrorV, angle);
    // Turning about the centre shifts the corner. For a 30 x 10 box at 90 degrees the local size
    // is 10 x 30 and the turned corner lies at (-10, 10), which pos has to make up for.
    const QPointF corner = t.mapRect(QRectF(QPointF(0, 0), *size)).topLeft();
    *pos = box.topLeft() - corner;
}

} // namespace ItemHandles
