#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

namespace CanvasGeometry {

// Clearance a new item keeps from every item on the page, in mm.
constexpr double kFreeClearanceMM = 5.0;
// Most candidate places one scan tests.
constexpr int kFreeMaxCandidates = 100000;

// The first place, in reading order from start, where an item of size keeps
// the clearance from every occupied rectangle of the page; below the lowest
// item when there is none. All values in page mm.
QPointF findFreePosition(const QVector<QRectF> &occupied, const QSizeF &size, const QPointF &start, const QSizeF &page);

} // namespace CanvasGeometry
