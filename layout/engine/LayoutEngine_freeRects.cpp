// The debug build's packer: free rectangles split around each item, the
// least waste first, with a final bounds check in place of a refusal.
#include "LayoutEngine.h"

#ifdef PLATE_LAYOUT_D

#include "CanvasItem.h"
#include "FuzzyCompare.h"
#include "GroupItem.h"
#include "ImageItem.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>
#include <limits>

namespace {

using FreeRect = LayoutEngine::FreeRect;
constexpr double kTol = LayoutEngine::kTolerance;

// True when inner lies within outer, give or take kTol on each side.
bool contains(const FreeRect &outer, const FreeRect &inner)
{
    return inner.x >= outer.x - kTol && inner.y >= outer.y - kTol && outer.x + outer.w + kTol >= inner.x + inner.w &&
           outer.y + outer.h + kTol >= inner.y + inner.h;
}

// Drops every rectangle that another one holds, walking from the end.
void prune(QList<FreeRect> &rects)
{
    // Removing at i shifts only entries already visited, so walking from the end skips none. Of
    // two equal rectangles the later goes first, and the earlier, having lost its partner, stays.
    for (int i = rects.size() - 1; i >= 0; --i) {
        for (int j = 0; j < rects.size(); ++j) {
            if (j != i && contains(rects.at(j), rects.at(i))) {
                rects.removeAt(i);
                break;
            }
        }
    }
}

// Free rectangles may overlap, and a shared part counts once for each, so this is a figure for
// comparing two lists and not the true free area.
double freeArea(const QList<FreeRect> &rects)
{
    double area = 0;
    for (const FreeRect &r : rects)
        area += r.w * r.h;
    return area;
}

QRectF footprint(const QGraphicsItem *item)
{
    return item->sceneBoundingRect();
}

} // namespace

LayoutEngine::LayoutEngine(QGraphicsScene *scene, QObject *parent) : QObject(parent), m_scene(scene) {}

// Puts the item in the top left corner of the fitting rectangle with the lowest score and replaces
// that rectangle with what is left. On failure the list, x and y are untouched. Other rectangles
// that overlap the item are not cut here; autoLayout does that with trimFreeRects.
bool LayoutEngine::placeItem(double w, double h, double gap, QList<FreeRect> &freeRects, double &x, double &y)
{
    int best = -1;
    double bestScore = std::numeric_limits<double>::max();
    for (int i = 0; i < freeRects.size(); ++i) {
        const FreeRect &r = freeRects.at(i);
        if (!(w + gap <= r.w && h + gap <= r.h))
            continue;
        // The item's area is the same for every candidate, so the smallest rectangle tends to win;
        // the second term slightly favours more room on the tighter side. A 40 x 20 item in 100 x
        // 50 scores 4200 - 0.3 = 4199.7.
        const double score = (r.w * r.h - w * h) - 0.01 * std::min(r.w - w, r.h - h);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0)
        return false;
    const FreeRect r = freeRects.takeAt(best);
    x = r.x;
    y = r.y;
    // The two leftovers overlap in the far corner, so a later item can use either at full length.
    // A 40 x 20 item in 100 x 50 with a gap of 5 leaves 55 x 50 on the right and 100 x 25 below.
    const FreeRect right{r.x + w + gap, r.y, r.w - w - gap, r.h};
    const FreeRect below{r.x, r.y + h + gap, r.w, r.h - h - gap};
    for (const FreeRect &part : {right, below})
        if (part.w > kTol && part.h > kTol)
            freeRects.append(part);
    prune(freeRects);
    return true;
}

bool LayoutEngine::placeItemWithRotation(double w, double h, double gap, bool allowRotate, QList<FreeRect> &freeRects,
                                         double &x, double &y, bool &turned)
{
    turned = false;
    if (!allowRotate || w == h)
        return placeItem(w, h, gap, freeRects, x, y);
    // placeItem changes the list it is given, so each orientation is tried on its own copy and
    // only the chosen copy is handed back.
    QList<FreeRect> upright = freeRects, sideways = freeRects;
    double ux = 0, uy = 0, sx = 0, sy = 0;
    const bool uprightFits = placeItem(w, h, gap, upright, ux, uy);
    const bool sidewaysFits = placeItem(h, w, gap, sideways, sx, sy);
    if (!uprightFits && !sidewaysFits)
        return false;
    // Turned only when upright does not fit or turning leaves strictly more free area; a tie stays
    // upright.
    turned = sidewaysFits && (!uprightFits || freeArea(sideways) > freeArea(upright));
    freeRects = turned ? sideways : upright;
    x = turned ? sx : ux;
    y = turned ? sy : uy;
    return true;
}

void LayoutEngine::trimFreeRects(QList<FreeRect> &freeRects, const QRectF &obstacle, double gap)
{
    const double left = obstacle.left() - gap, top = obstacle.top() - gap;
    const double right = obstacle.right() + gap, bottom = obstacle.bottom() + gap;
    QList<FreeRect> kept;
    for (const FreeRect &r : qAsConst(freeRects)) {
        // Rectangles that only touch the obstacle do not overlap it.
        if (!(r.x < right && left < r.x + r.w && r.y < bottom && top < r.y + r.h)) {
            kept.append(r);
            continue;
        }
        // Up to four pieces remain, none overlapping: full-width strips above and below, then the
        // sides of the band between. A 100 x 100 rectangle at the origin and a grown obstacle from
        // 15 to 55 both ways leave 100 x 15, 100 x 45, 15 x 40 and 45 x 40.
        if (top - r.y > kTol)
            kept.append({r.x, r.y, r.w, top - r.y});
        if (r.y + r.h - bottom > kTol)
            kept.append({r.x, bottom, r.w, r.y + r.h - bottom});
        const double y0 = std::max(r.y, top), y1 = std::min(r.y + r.h, bottom);
        if (y1 - y0 > kTol) {
            if (left - r.x > kTol)
                kept.append({r.x, y0, left - r.x, y1 - y0});
            if (r.x + r.w - right > kTol)
                kept.append({right, y0, r.x + r.w - right, y1 - y0});
        }
    }
    prune(kept);
    freeRects = kept;
}

LayoutEngine::Result LayoutEngine::autoLayout(QList<QGraphicsItem *> items, double canvasWidthMM, double canvasHeightMM,
                                              const LayoutOptions &options)
{
    if (items.isEmpty())
        return Placed;
    QList<QGraphicsItem *> kept;
    for (QGraphicsItem *item : qAsConst(items))
        if (item && dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item->parentItem()))
            kept.append(item);
    if (kept.isEmpty())
        return Placed;

    std::sort(kept.begin(), kept.end(), [&options](QGraphicsItem *a, QGraphicsItem *b) {
        auto *ca = dynamic_cast<CanvasItem *>(a), *cb = dynamic_cast<CanvasItem *>(b);
        if (options.sortByHeight)
            return ca->physicalHeightMM() > cb->physicalHeightMM();
        return std::max(ca->physicalWidthMM(), ca->physicalHeightMM()) >
               std::max(cb->physicalWidthMM(), cb->physicalHeightMM());
    });

    // Taken after the sort, so index i means the same item in kept, oldPos and oldRotation when
    // the layout is undone.
    QList<QPointF> oldPos;
    QList<double> oldRotation;
    for (QGraphicsItem *item : qAsConst(kept)) {
        auto *image = dynamic_cast<ImageItem *>(item);
        oldPos.append(item->pos());
        oldRotation.append(image ? image->rotationAngle() : 0);
    }

    const double margin = options.margin, gap = options.spacing;
    QList<FreeRect> freeRects;
    // When the margins use up the canvas the list stays empty and every item takes the fallback
    // below.
    if (canvasWidthMM - 2 * margin > 0 && canvasHeightMM - 2 * margin > 0)
        freeRects.append({margin, margin, canvasWidthMM - 2 * margin, canvasHeightMM - 2 * margin});

    for (QGraphicsItem *item : qAsConst(kept)) {
        auto *c = dynamic_cast<CanvasItem *>(item);
        auto *image = dynamic_cast<ImageItem *>(item);
        const bool mayTurn = options.allowRotate && image;
        if (mayTurn)
            image->setRotationAngle(0);
        const double w = c->physicalWidthMM(), h = c->physicalHeightMM();
        double x = 0, y = 0;
        bool turned = false;
        const bool placed = mayTurn ? placeItemWithRotation(w, h, gap, true, freeRects, x, y, turned)
                                    : placeItem(w, h, gap, freeRects, x, y);
        if (!placed) {
            // Below everything else on the page.
            x = margin;
            y = margin;
            const QList<QGraphicsItem *> all = m_scene ? m_scene->items() : QList<QGraphicsItem *>();
            for (QGraphicsItem *other : all)
                if (other != item && dynamic_cast<CanvasItem *>(other))
                    y = std::max(y, footprint(other).bottom() + gap);
        }
        if (turned)
            image->setRotationAngle(90);
        item->setPos(x, y);
        // setPos places the item's origin, which need not be the corner of its box, above all
        // after a turn. The difference is added: a corner at -20 where 10 was wanted moves the
        // item by 30.
        const QPointF corner = footprint(item).topLeft();
        if (!canvasFuzzyEqual(corner.x(), x) || !canvasFuzzyEqual(corner.y(), y))
            item->setPos(item->pos() + QPointF(x - corner.x(), y - corner.y()));
        // Cuts the item's real footprint out of the remaining rectangles, including those that
        // overlapped the chosen one.
        trimFreeRects(freeRects, footprint(item), gap);
    }

    // Half a unit of slack on each side: a canvas 210 wide admits edges from -0.5 to 210.5. The
    // margins play no part here.
    const QRectF allowed(-0.5, -0.5, canvasWidthMM + 1, canvasHeightMM + 1);
    const bool inside = std::all_of(kept.begin(), kept.end(), [&allowed](QGraphicsItem *item) {
        const QRectF f = footprint(item);
        return f.left() >= allowed.left() && f.top() >= allowed.top() && f.right() <= allowed.right() &&
               f.bottom() <= allowed.bottom();
    });
    if (inside)
        return Placed;
    // One item outside undoes the whole layout, so the items end up either all arranged or back
    // where they were.
    for (int i = 0; i < kept.size(); ++i) {
        if (auto *image = dynamic_cast<ImageItem *>(kept.at(i)))
            image->setRotationAngle(oldRotation.at(i));
        kept.at(i)->setPos(oldPos.at(i));
    }
    return DoesNotFit;
}

#endif
