/*
 * Works out where the items of a selection go when they are lined up along an edge or a centre
 * line of the page. planAlignment first checks that the row or column fits, then walks the items
 * in the order given, setting one coordinate from the page and the other from a running offset. It
 * only computes positions and moves nothing itself.
 */
#include "AlignPlan.h"

namespace CanvasGeometry {

bool alignsColumn(AlignEdge edge)
{
    return edge == AlignEdge::Left || edge == AlignEdge::Right || edge == AlignEdge::HCenter;
}

bool planAlignment(AlignEdge edge, const QVector<QRectF> &footprints, const QVector<QPointF> &positions,
                   double marginMM, double gapMM, double pageWidthMM, double pageHeightMM,
                   QVector<QPointF> *newPositions)
{
    const bool column = alignsColumn(edge);
    const bool centred = edge == AlignEdge::HCenter || edge == AlignEdge::VCenter;
    const double extentOfPage = column ? pageHeightMM : pageWidthMM;
    auto extent = [column](const QRectF &fp) { return column ? fp.height() : fp.width(); };

    // The edge arrangements count the gap after the last item, the centred
    // ones only the gaps between items and the margin on both sides.
    double total = 0;
    for (const QRectF &fp : footprints)
        total += extent(fp);
    // Where the next item starts along the stacking axis: its top in a column, its left in a row.
    double r = marginMM;
    if (centred) {
        total += (footprints.size() - 1) * gapMM;
        if (2 * marginMM + total > extentOfPage)
            return false;
        // Items of 20 and 30 with gap 5 take 55; on a page of 100 they start at 22.5 and 47.5 and
        // end at 77.5.
        r = (extentOfPage - total) / 2;
    } else {
        double sum = marginMM;
        for (const QRectF &fp : footprints) {
            sum += extent(fp) + gapMM;
            if (sum > extentOfPage)
                return false;
        }
    }

    QVector<QPointF> out;
    out.reserve(footprints.size());
    for (int i = 0; i < footprints.size(); ++i) {
        const QRectF &fp = footprints.at(i);
        const QPointF p = positions.at(i);
        double x = p.x(), y = p.y();
        switch (edge) {
        case AlignEdge::Left:
            // The position is shifted by what the footprint is off, as it need not be the
            // footprint's corner: position 12, left 8 and margin 10 give 14.
            x += marginMM - fp.left();
            y += r - fp.top();
            break;
        case AlignEdge::Right:
            x += pageWidthMM - marginMM - fp.width() - fp.left();
            y += r - fp.top();
            break;
        case AlignEdge::HCenter:
            x += pageWidthMM / 2 - fp.center().x();
            y += r - fp.top();
            break;
        case AlignEdge::Top:
            x += r - fp.left();
            y += marginMM - fp.top();
            break;
        case AlignEdge::Bottom:
            x += r - fp.left();
            y += pageHeightMM - marginMM - fp.height() - fp.top();
            break;
        case AlignEdge::VCenter:
            x += r - fp.left();
            y += pageHeightMM / 2 - fp.center().y();
            break;
        }
        out.append(QPointF(x, y));
        r += extent(fp) + gapMM;
    }
    *newPositions = out;
    return true;
}

} // namespace CanvasGeometry
