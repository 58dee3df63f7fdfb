#pragma once
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace CanvasGeometry {

// One item of the selection text: "Image | Pos: 12,31 | Size: 20x50mm | Rot: 90 deg",
// every number rounded to a whole number (halves up).
QString selectionLine(const QString &kind, const QPointF &posMM, const QSizeF &sizeMM, double rotation);

// The lines joined into the selection text.
QString joinSelectionLines(const QStringList &lines);

} // namespace CanvasGeometry
