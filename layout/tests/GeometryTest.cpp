// The plain geometry of the canvas: free places, split grids, alignment,
// selection text, view scales and ruler steps, packing.
#include "AlignPlan.h"
#include "FreePlacement.h"
#include "RectPacker.h"
#include "SelectionText.h"
#include "SplitGrid.h"
#include "ViewScale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CanvasGeometry;

namespace {

// Portrait page in millimetres, 210 wide and 297 high. The placement tests search it and the view
// scale test fits it into a window.
const QSizeF kA4(210, 297);

} // namespace

// Two rows end on the fallback below the lowest item. On the full page that is 297 + 5 = 302,
// pulled up to 297 - 40 = 257 so that the item stays on the page. An item 400 high would start at
// 10 + 5 = 15, but 297 - 400 is negative, so its place is held at 0.
TEST(FreePlacement, FirstPlaceInReadingOrderKeepsFiveMillimetres)
{
    struct Row
    {
        const char *what;
        QVector<QRectF> occupied;
        QSizeF size;
        QPointF expected;
    } rows[] = {
        {"empty page gives the start, even for a huge item", {}, QSizeF(500, 500), QPointF(0, 0)},
        // step 10: x = 0..100 meet the grown item, 110 is clear
        {"beside a 100 x 50 item", {QRectF(0, 0, 100, 50)}, QSizeF(40, 40), QPointF(110, 0)},
        // x = 100 lies in the next index cell, yet within 5 mm of the item
        {"clearance across index cells", {QRectF(0, 0, 99.99, 50)}, QSizeF(40, 40), QPointF(110, 0)},
        // step 5: at x = 55 the candidate only touches the grown rectangle
        {"exactly five millimetres away is accepted", {QRectF(0, 0, 50, 300)}, QSizeF(20, 20), QPointF(55, 0)},
        {"taller than the page: below the lowest item", {QRectF(0, 0, 10, 10)}, QSizeF(20, 400), QPointF(0, 0)},
        {"wider than the page: one candidate a row", {QRectF(0, 0, 10, 10)}, QSizeF(300, 20), QPointF(0, 15)},
        {"full page: 5 mm below the lowest, kept on the page",
         {QRectF(0, 0, 210, 297)},
         QSizeF(40, 40),
         QPointF(0, 257)},
        {"items off the page take part", {QRectF(-30, -30, 60, 60)}, QSizeF(20, 20), QPointF(35, 0)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Exact comparison works because the steps and clearances behind the expected places are
        // whole millimetres.
        EXPECT_EQ(findFreePosition(r.occupied, r.size, QPointF(0, 0), kA4), r.expected);
    }
}

TEST(FreePlacement, ScanStopsAtItsCandidateLimit)
{
    // A page so large and so full of small items that no place is free: the
    // scan gives up after its limit and falls back below the lowest item.
    QVector<QRectF> occupied;
    // The tiles lie edge to edge from 0 to 2000 both ways, so the lowest edge is 2000 and the
    // fallback starts 5 mm under it, at 2005.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            occupied.append(QRectF(x * 10, y * 10, 10, 10));
    EXPECT_EQ(findFreePosition(occupied, QSizeF(20, 20), QPointF(0, 0), QSizeF(2000, 100000)), QPointF(0, 2005));
}

TEST(SplitGrid, RowsAndColumnsOfACount)
{
    // In this table rows times columns gives the count and rows are not fewer than columns. The
    // columns are the largest divisor up to the square root: 12 gives 4 x 3, while a prime such as
    // 7 stays in one column.
    struct Row
    {
        int pieces, rows, columns;
    } rows[] = {{2, 2, 1}, {3, 3, 1}, {4, 2, 2},  {5, 5, 1},  {6, 3, 2},    {7, 7, 1},
                {8, 4, 2}, {9, 3, 3}, {12, 4, 3}, {16, 4, 4}, {100, 10, 10}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.pieces);
        const SplitGrid g = splitGrid(r.pieces);
        EXPECT_EQ(g.rows, r.rows);
        EXPECT_EQ(g.columns, r.columns);
    }
}

// An edge arrangement counts one margin and a gap after each item: 2 + 138 + 10 + 138 + 10 = 298,
// too much for 297. A centred one counts both margins and the gaps between items: 2 + 138 + 10 +
// 138 + 2 = 290, which fits. Without a gap the balance tips the other way: 10 + 280 = 290 fits at
// an edge, 280 + 20 = 300 does not fit centred.
TEST(AlignPlan, EdgeAndCentredArrangementsCountMarginsAndGapsDifferently)
{
    struct Row
    {
        const char *what;
        AlignEdge edge;
        QVector<double> extents;
        double margin, gap;
        bool fits;
    } rows[] = {
        {"one item exactly filling the height", AlignEdge::Left, {287}, 10, 0, true},
        {"the gap after the last item counts", AlignEdge::Left, {287}, 10, 5, false},
        {"edge column of 138 + 138", AlignEdge::Left, {138, 138}, 2, 10, false},
        {"centred column of 138 + 138", AlignEdge::HCenter, {138, 138}, 2, 10, true},
        {"edge column of 140 + 140", AlignEdge::Right, {140, 140}, 10, 0, true},
        {"centred column of 140 + 140", AlignEdge::HCenter, {140, 140}, 10, 0, false},
        {"row of 100 + 100 with gap 2.5 fills the width", AlignEdge::Top, {100, 100}, 5, 2.5, true},
        {"row of 100 + 100 with gap 3", AlignEdge::Bottom, {100, 100}, 5, 3, false},
        {"centred row of 100 + 100", AlignEdge::VCenter, {100, 100}, 5, 0, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QVector<QRectF> fps;
        QVector<QPointF> pos;
        for (double e : r.extents) {
            // The extent under test goes along the run, as height in a column and width in a row.
            // The 20 mm across and the starting corner must not affect the answer.
            fps.append(alignsColumn(r.edge) ? QRectF(7, 3, 20, e) : QRectF(3, 7, e, 20));
            pos.append(QPointF(1, 1));
        }
        QVector<QPointF> out;
        EXPECT_EQ(planAlignment(r.edge, fps, pos, r.margin, r.gap, 210, 297, &out), r.fits);
        // A refused plan has to leave the output empty, so a caller cannot apply half an
        // arrangement.
        EXPECT_EQ(out.isEmpty(), !r.fits);
    }
}

TEST(AlignPlan, FootprintsLandWhereTheArrangementPutsThem)
{
    // Two footprints whose positions differ from their corners (turned items).
    const QVector<QRectF> fps = {QRectF(30, 40, 20, 10), QRectF(60, 80, 40, 30)};
    const QVector<QPointF> pos = {QPointF(25, 45), QPointF(55, 70)};
    // Margin 5 and gap 2. In the centred column the run is 10 + 2 + 30 = 42 high, so it starts at
    // (297 - 42) / 2 = 127.5 and the second item follows at 139.5. At the right edge the first
    // item lands at 210 - 5 - 20 = 185.
    struct Row
    {
        AlignEdge edge;
        QVector<QRectF> landed;
    } rows[] = {
        {AlignEdge::Left, {QRectF(5, 5, 20, 10), QRectF(5, 17, 40, 30)}},
        {AlignEdge::Right, {QRectF(185, 5, 20, 10), QRectF(165, 17, 40, 30)}},
        {AlignEdge::HCenter, {QRectF(95, 127.5, 20, 10), QRectF(85, 139.5, 40, 30)}},
        {AlignEdge::Top, {QRectF(5, 5, 20, 10), QRectF(27, 5, 40, 30)}},
        {AlignEdge::Bottom, {QRectF(5, 282, 20, 10), QRectF(27, 262, 40, 30)}},
        {AlignEdge::VCenter, {QRectF(74, 143.5, 20, 10), QRectF(96, 133.5, 40, 30)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.edge));
        QVector<QPointF> out;
        ASSERT_TRUE(planAlignment(r.edge, fps, pos, 5, 2, 210, 297, &out));
        // The plan returns item positions, not footprint corners, so each footprint is moved by
        // the change in its position. For Left the first goes from (30, 40) to (5, 5), which takes
        // its position from (25, 45) to (0, 10).
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(fps[i].translated(out[i] - pos[i]), r.landed[i]) << i;
    }
}

TEST(SelectionText, LinesRoundHalvesUpAndJoinWithBars)
{
    EXPECT_EQ(selectionLine("Image", QPointF(12.4, 30.5), QSizeF(20, 50), 90),
              "Image | Pos: 12,31 | Size: 20x50mm | Rot: 90 deg");
    // Halves go up towards positive infinity, not away from zero: -3.5 becomes -3 and -45.5
    // becomes -45. -0.4 must print as 0, without a minus sign.
    EXPECT_EQ(selectionLine("Text", QPointF(-3.5, -0.4), QSizeF(0.5, 7.49), -45.5),
              "Text | Pos: -3,0 | Size: 1x7mm | Rot: -45 deg");
    EXPECT_EQ(joinSelectionLines({"a", "b"}), "a  |  b");
}

TEST(ViewScale, FitZoomLimitsAndRulerSteps)
{
    // The height is the tighter side: 700 / 297 is about 2.357, and the expected scale is 98 % of
    // that.
    EXPECT_NEAR(fitScale(QSizeF(1000, 700), kA4), 2.3098, 5e-5);
    EXPECT_EQ(fitScale(QSizeF(0, 700), kA4), 0);

    // From 4 px/mm, 21 steps of 1.2 stay at or below 200 px/mm; the 22nd is refused.
    double s = 4;
    int taken = 0;
    // The count of 100 ends the loop should a step never be refused.
    while (zoomStepAllowed(s, 1.2, 4, 0) && taken < 100) {
        s *= 1.2;
        ++taken;
    }
    EXPECT_EQ(taken, 21);
    EXPECT_NEAR(s, 184.0, 0.05);
    EXPECT_FALSE(zoomStepAllowed(2.3, 1 / 1.2, 4, 2.3)) << "below the fit scale";
    EXPECT_TRUE(zoomStepAllowed(0.5, 1 / 1.2, 4, 0)) << "0.4 px/mm before a fit";
    // 0.45 / 1.2 = 0.375 falls under the 0.4 limit, whereas 0.5 / 1.2 = 0.417 above stays over it.
    EXPECT_FALSE(zoomStepAllowed(0.45, 1 / 1.2, 4, 0));
    // Comparisons with NaN are false, so a check written as "refuse if too large or too small"
    // would let it through.
    EXPECT_FALSE(zoomStepAllowed(4, std::nan(""), 4, 0));

    struct Row
    {
        // The steps are 1, 2 or 5 times a power of ten, and a span holds between about 6 and 12.5
        // of them: 297 / 50 = 5.94, 25 / 2 = 12.5.
        double span, step;
    } steps[] = {{297, 50}, {210, 20}, {100, 10}, {1000, 100}, {8, 1}, {2, 0.2}, {60, 10}, {25, 2}};
    for (const Row &r : steps) {
        SCOPED_TRACE(r.span);
        EXPECT_DOUBLE_EQ(rulerStep(r.span), r.step);
    }
}

TEST(RectPacker, PlacesLargestFirstLowestThenLeftmost)
{
    // In order: gap, margin, whether items may be turned, whether to sort by height.
    PackOptions o{5, 5, false, false};
    QVector<PackPlacement> out;
    ASSERT_TRUE(packRects({{60, 40}, {60, 40}, {60, 40}}, 210, 297, o, &out));
    EXPECT_EQ(out[0].x, 5);
    // 5 + 60 + 5 = 70, and the third follows at 135.
    EXPECT_EQ(out[1].x, 70);
    EXPECT_EQ(out[2].x, 135);
    for (const PackPlacement &p : out)
        EXPECT_EQ(p.y, 5);

    // One item exactly as wide as the page minus both margins needs no gap.
    ASSERT_TRUE(packRects({{200, 10}}, 210, 297, o, &out));
    EXPECT_FALSE(packRects({{201, 10}}, 210, 297, o, &out));
    EXPECT_FALSE(packRects({{10, 10}}, 210, 297, {0, 105, false, false}, &out)) << "margin of half the page";
}

TEST(RectPacker, TurnsOnlyTurnableOblongItemsWhenAllowed)
{
    QVector<PackPlacement> out;
    // The margins leave 50 mm of width, so a 100 x 20 item fits only when turned to 20 x 100.
    EXPECT_FALSE(packRects({{100, 20, true}}, 60, 200, {0, 5, false, false}, &out));
    ASSERT_TRUE(packRects({{100, 20, true}}, 60, 200, {0, 5, true, false}, &out));
    EXPECT_TRUE(out[0].turned);
    EXPECT_FALSE(packRects({{100, 20, false}}, 60, 200, {0, 5, true, false}, &out)) << "not an image";
    ASSERT_TRUE(packRects({{40, 40, true}}, 60, 200, {0, 5, true, false}, &out));
    EXPECT_FALSE(out[0].turned) << "a square is never tried turned";
}

TEST(RectPacker, EqualItemsKeepTheirOrderBeyondThirtyTwo)
{
    // 40 equal items in one row of a long page: placed left to right in the
    // order given, however many there are.
    QVector<PackItem> items(40, PackItem{10, 10, false});
    QVector<PackPlacement> out;
    QVector<int> order;
    ASSERT_TRUE(packRects(items, 1000, 20, {0, 0, false, false}, &out, &order));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(out[i].x, 10.0 * i) << i;
    }
}

TEST(RectPacker, SortsByHeightWhenAsked)
{
    QVector<PackPlacement> out;
    QVector<int> order;
    // Areas 2000 and 1200: by area the wide one goes first, by height the tall one.
    ASSERT_TRUE(packRects({{100, 20}, {30, 40}}, 210, 297, {0, 0, false, false}, &out, &order));
    EXPECT_EQ(order, QVector<int>({0, 1}));
    ASSERT_TRUE(packRects({{100, 20}, {30, 40}}, 210, 297, {0, 0, false, true}, &out, &order));
    EXPECT_EQ(order, QVector<int>({1, 0}));
    // Placements are indexed by the item given, while order lists item numbers in packing
    // sequence. Item 1 is packed first and takes x = 0, so item 0 starts at its width, 30.
    EXPECT_EQ(out[1].x, 0);
    EXPECT_EQ(out[0].x, 30);
}
