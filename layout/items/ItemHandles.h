#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <Qt>

#include <array>

class QGraphicsItem;

// Geometry shared by the items that resize themselves with eight handles
// (images and codes). Handles are numbered 0 none, 1 top-left, 2 top, 3
// top-right, 4 right, 5 bottom-right, 6 bottom, 7 bottom-left, 8 left.
namespace ItemHandles {

// Smallest side a handle drag leaves, in mm.
constexpr double kMinSideMM = 2.0;

// The item transform: rotated about the centre of (0, 0, size), then
// mirrored about it.
QTransform itemTransform(const QSizeF &size, bool mirrorH, bool mirrorV, double angle);

// Handle points in item coordinates (index = handle number, [0] unused):
// the corners and edge midpoints of the item's upright box on the page.
std::array<QPointF, 9> handlePoints(const QGraphicsItem *item);

// The cursor that shows a handle's direction; the size-all cursor otherwise.
Qt::CursorShape cursorForHandle(int handle);

// Where a drag of handle by (dx, dy) takes the start box (page mm), at
// least kMinSideMM a side, keeping the box's proportions when asked.
QRectF draggedBox(int handle, const QRectF &startBox, double dx, double dy, bool keepAspect);

// The local size and position that put an item with this rotation and
// these mirrors exactly over box.
void fitToBox(const QRectF &box, double angle, bool mirrorH, bool mirrorV, QSizeF *size, QPointF *pos);

} // namespace ItemHandles
