/*
 * Formats each selected item as one text line and joins the lines, with a fixed separator, into a
 * single string.
 */
#include "SelectionText.h"

#include <QtGlobal>

namespace CanvasGeometry {

QString selectionLine(const QString &kind, const QPointF &posMM, const QSizeF &sizeMM, double rotation)
{
    auto n = [](double v) { return QString::number(qRound64(v)); };
    // The single arg() call fills all places at once, so a %2 inside kind stays as it is.
    return QStringLiteral("%1 | Pos: %2,%3 | Size: %4x%5mm | Rot: %6 deg")
        .arg(kind, n(posMM.x()), n(posMM.y()), n(sizeMM.width()), n(sizeMM.height()), n(rotation));
}

QString joinSelectionLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("  |  "));
}

} // namespace CanvasGeometry
