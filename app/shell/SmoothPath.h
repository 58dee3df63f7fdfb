#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QVector>

// A smooth drawing of a polyline: one cubic Bezier segment per pair of
// neighbouring points, with control points that keep the first and second
// derivatives continuous. Fewer than two points: an empty path.
QPainterPath createSmoothPath(const QVector<QPointF> &points);
