#pragma once
#include <QPointF>
#include <QRectF>
#include <QVector>

namespace CanvasGeometry {

// The six arrangements of the selection: three columns, three rows.
enum class AlignEdge { Left, Right, HCenter, Top, Bottom, VCenter };

// True for the arrangements that stack the items in a column.
bool alignsColumn(AlignEdge edge);

// New positions for items already sorted along the stacking axis (by
// footprint top for a column, left for a row): footprints are the page
// rectangles the items cover, positions their pos(). margin is kept to the
// page edge, gap between neighbours. False, with nothing written, when the
// items do not fit the page.
bool planAlignment(AlignEdge edge, const QVector<QRectF> &footprints, const QVector<QPointF> &positions,
                   double marginMM, double gapMM, double pageWidthMM, double pageHeightMM,
                   QVector<QPointF> *newPositions);

} // namespace CanvasGeometry
