/*
 * Packs rectangles greedily, keeping a list of the free rectangles left on the page, which may
 * overlap one another. packRects sorts the items, tries each against the free rectangles, in both
 * orientations where allowed, and takes the best place; cut then removes that place from the list
 * before the next item is tried. usedLength decides whether the gap after an item counts. A placed
 * item is not moved again, so one order of the items can succeed where another fails.
 */
#include "RectPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace CanvasGeometry {

namespace {

// Tolerance in mm for comparing edges, so that rounding neither refuses an exact fit nor leaves
// slivers as free space.
constexpr double kEps = 1e-9;

struct Free
{
    double x, y, w, h;
    bool fresh; // cut from a rectangle by the last placement
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

bool contains(const Free &k, const Free &a)
{
    return k.x <= a.x + kEps && k.y <= a.y + kEps && k.right() >= a.right() - kEps && k.bottom() >= a.bottom() - kEps;
}

// Cuts the used rectangle out of the free list and drops every rectangle
// that another one holds (of two equal ones the later stays).
void cut(std::vector<Free> &list, const Free &u)
{
    std::vector<Free> next;
    next.reserve(list.size() + 8);
    for (const Free &g : list) {
        // An overlap no wider than the tolerance on either axis is mere touching, and the
        // rectangle stays whole.
        if (std::min(u.right(), g.right()) - std::max(u.x, g.x) <= kEps ||
            std::min(u.bottom(), g.bottom()) - std::max(u.y, g.y) <= kEps) {
            next.push_back({g.x, g.y, g.w, g.h, false});
            continue;
        }
        // Each side that sticks out past the used part gives a piece of the full height or width,
        // so pieces overlap: 30 x 20 taken from the top-left corner of 100 x 100 leaves 70 x 100
        // on the right and 100 x 80 below. A later item can then use the whole of either.
        if (u.x - kEps > g.x)
            next.push_back({g.x, g.y, u.x - g.x, g.h, true});
        if (g.right() - kEps > u.right())
            next.push_back({u.right(), g.y, g.right() - u.right(), g.h, true});
        if (u.y - kEps > g.y)
            next.push_back({g.x, g.y, g.w, u.y - g.y, true});
        if (g.bottom() - kEps > u.bottom())
            next.push_back({g.x, u.bottom(), g.w, g.bottom() - u.bottom(), true});
    }

    // The rectangles left untouched held none of each other before this cut,
    // so only pairs with a new piece can hold one another.
    std::vector<int> freshIdx;
    for (int i = 0; i < int(next.size()); ++i)
        if (next[std::size_t(i)].fresh)
            freshIdx.push_back(i);
    auto dropped = [&](int a) {
        const Free &ra = next[std::size_t(a)];
        auto beats = [&](int k) {
            if (k == a)
                return false;
            const Free &rk = next[std::size_t(k)];
            // Two equal rectangles hold each other; without the index test both would go and their
            // room would be lost.
            return contains(rk, ra) && !(contains(ra, rk) && k < a);
        };
        if (ra.fresh) {
            for (int k = 0; k < int(next.size()); ++k)
                if (beats(k))
                    return true;
            return false;
        }
        return std::any_of(freshIdx.begin(), freshIdx.end(), beats);
    };
    std::vector<Free> kept;
    kept.reserve(next.size());
    for (int i = 0; i < int(next.size()); ++i)
        if (!dropped(i))
            kept.push_back({next[std::size_t(i)].x, next[std::size_t(i)].y, next[std::size_t(i)].w,
                            next[std::size_t(i)].h, false});
    list.swap(kept);
}

// Room one free rectangle gives along one axis: the length used (with the
// gap, or without it against the far limit), or -1 when it has none.
double usedLength(double start, double length, double spacing, double limit, double room)
{
    // With length 20, gap 5 and limit 100, a start of 70 uses 25, a start of 78 only 20, and a
    // start of 85 gives -1.
    double used = -1;
    if (start + length + spacing <= limit + kEps)
        used = length + spacing;
    else if (start + length <= limit + kEps)
        used = length;
    // The gap has to fit into the free rectangle too, unless it was waived at the limit.
    return used >= 0 && used <= room + kEps ? used : -1;
}

} // namespace

bool packRects(const QVector<PackItem> &items, double pageWidthMM, double pageHeightMM, const PackOptions &options,
               QVector<PackPlacement> *placements, QVector<int> *order)
{
    QVector<int> sorted(items.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // Equal items keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        // Sizes are compared exactly: with a tolerance, equality would not be transitive, which
        // the sort needs.
        const PackItem &ia = items.at(a), &ib = items.at(b);
        if (options.sortByHeight) {
            if (ia.height != ib.height)
                return ia.height > ib.height;
            return ia.width > ib.width;
        }
        const double areaA = ia.width * ia.height, areaB = ib.width * ib.height;
        if (areaA != areaB)
            return areaA > areaB;
        return ia.width > ib.width;
    });

    const double m = options.marginMM, s = options.spacingMM;
    const double limitR = pageWidthMM - m, limitB = pageHeightMM - m;
    std::vector<Free> free{{m, m, pageWidthMM - 2 * m, pageHeightMM - 2 * m, false}};
    // Filled by the item's own index, not in the order of placing.
    QVector<PackPlacement> out(items.size());

    for (int index : sorted) {
        const PackItem &item = items.at(index);
        struct Best
        {
            bool found = false;
            double bottom = 0, left = 0, leftover = 0;
            Free used{};
            bool turned = false;
        } best;
        // Turning a square changes nothing, so its second try is saved.
        const int orientations = options.allowRotate && item.turnable && item.width != item.height ? 2 : 1;
        for (int o = 0; o < orientations; ++o) {
            const double fw = o ? item.height : item.width, fh = o ? item.width : item.height;
            for (const Free &f : free) {
                const double uw = usedLength(f.x, fw, s, limitR, f.w);
                const double uh = usedLength(f.y, fh, s, limitB, f.h);
                if (uw < 0 || uh < 0)
                    continue;
                // The gap is left out of bottom, so an item whose gap was waived is ranked like
                // the others. An item of 30 x 20 at y 0 ends at 20 unturned and at 30 turned, so
                // unturned wins there.
                const double bottom = f.y + fh, left = f.x, leftover = std::min(f.w - fw, f.h - fh);
                bool better = !best.found;
                if (!better) {
                    // The first criterion on which two places differ by more
                    // than the tolerance decides; ties keep the earlier one.
                    const double mine[3] = {bottom, left, leftover};
                    const double theirs[3] = {best.bottom, best.left, best.leftover};
                    for (int c = 0; c < 3; ++c) {
                        if (std::fabs(mine[c] - theirs[c]) > kEps) {
                            better = mine[c] < theirs[c];
                            break;
                        }
                    }
                }
                if (better) {
                    best.found = true;
                    best.bottom = bottom;
                    best.left = left;
                    best.leftover = leftover;
                    // The used part includes the gap, so whatever is placed to the right or below
                    // starts beyond it.
                    best.used = {f.x, f.y, uw, uh, false};
                    best.turned = o == 1;
                }
            }
        }
        if (!best.found)
            return false;
        out[index] = {best.used.x, best.used.y, best.turned};
        cut(free, best.used);
    }
    *placements = out;
    if (order)
        *order = sorted;
    return true;
}

} // namespace CanvasGeometry
