#include "FreePlacement.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace CanvasGeometry {

namespace {

// floor(v / cell) as a 32-bit cell index; far-off values stick to the ends.
int cellIndex(double v, double cell)
{
    const double f = std::floor(v / cell);
    return int(std::clamp(f, double(INT_MIN), double(INT_MAX)));
}

qint64 cellKey(int column, int row)
{
    return (qint64(column) << 32) | qint64(quint32(row));
}

} // namespace

QPointF findFreePosition(const QVector<QRectF> &occupied, const QSizeF &size, const QPointF &start, const QSizeF &page)
{
    const double w = size.width(), h = size.height();
    if (occupied.isEmpty() || !std::isfinite(w) || !std::isfinite(h))
        return start;

    double lowest = 0;
    for (const QRectF &r : occupied)
        lowest = std::max(lowest, r.bottom());

    const double step = std::max(5.0, std::min(20.0, 0.25 * std::min(w, h)));
    const double cell = std::max(20.0, 2 * step);
    const double xLimit = std::max(start.x(), page.width() - w);
    const double yLimit = page.height() - h;

    // Cells a candidate can touch; a rectangle is listed only in those, so a
    // huge one costs no more than the scanned area.
    const int colLo = cellIndex(start.x(), cell), colHi = cellIndex(xLimit + w, cell);
    const int rowLo = cellIndex(start.y(), cell), rowHi = cellIndex(std::max(yLimit, start.y()) + h, cell);
    // Listed by the rectangle grown by the clearance, so that a candidate in
    // the next cell still sees a rectangle closer than the clearance.
    QHash<qint64, std::vector<int>> index;
    for (int i = 0; i < occupied.size(); ++i) {
        const QRectF r =
            occupied.at(i).adjusted(-kFreeClearanceMM, -kFreeClearanceMM, kFreeClearanceMM, kFreeClearanceMM);
        const int c0 = std::max(cellIndex(r.left(), cell), colLo), c1 = std::min(cellIndex(r.right(), cell), colHi);
        const int r0 = std::max(cellIndex(r.top(), cell), rowLo), r1 = std::min(cellIndex(r.bottom(), cell), rowHi);
        for (qint64 c = c0; c <= c1; ++c)
            for (qint64 rr = r0; rr <= r1; ++rr)
                index[cellKey(int(c), int(rr))].push_back(i);
    }

    std::vector<char> tested(std::size_t(occupied.size()), 0);
    std::vector<int> testedList;
    // True when the candidate keeps the clearance from every listed rectangle.
    auto isFree = [&](const QRectF &candidate) {
        for (int t : testedList)
            tested[std::size_t(t)] = 0;
        testedList.clear();
        bool hit = false;
        for (qint64 c = cellIndex(candidate.left(), cell); !hit && c <= cellIndex(candidate.right(), cell); ++c) {
            for (qint64 rr = cellIndex(candidate.top(), cell); !hit && rr <= cellIndex(candidate.bottom(), cell);
                 ++rr) {
                const auto it = index.constFind(cellKey(int(c), int(rr)));
                if (it == index.constEnd())
                    continue;
                for (int i : *it) {
                    if (tested[std::size_t(i)])
                        continue;
                    tested[std::size_t(i)] = 1;
                    testedList.push_back(i);
                    const QRectF grown = occupied.at(i).adjusted(-kFreeClearanceMM, -kFreeClearanceMM, kFreeClearanceMM,
                                                                 kFreeClearanceMM);
                    // Strict overlap: rectangles sharing an edge do not meet.
                    if (candidate.left() < grown.right() && grown.left() < candidate.right() &&
                        candidate.top() < grown.bottom() && grown.top() < candidate.bottom()) {
                        hit = true;
                        break;
                    }
                }
            }
        }
        return !hit;
    };

    int candidates = 0;
    for (double y = start.y(); y <= yLimit && candidates <= kFreeMaxCandidates; y += step) {
        for (double x = start.x(); x <= xLimit; x += step) {
            if (++candidates > kFreeMaxCandidates)
                break;
            if (isFree(QRectF(x, y, w, h)))
                return QPointF(x, y);
        }
    }

    const double fx = std::max(0.0, std::min(start.x(), page.width() - w));
    const double fy = std::max(0.0, std::min(lowest + kFreeClearanceMM, page.height() - h));
    return QPointF(fx, fy);
}

} // namespace CanvasGeometry
