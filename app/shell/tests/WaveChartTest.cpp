// The curve chart: the spline through the control points, the smooth path,
// and dragging a point with the mouse.
#include "CubicSpline.h"
#include "SmoothPath.h"
#include "WaveChart.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The six curves and the positions start as the identity (entry x holds x), so a table entry that
// differs from its index was set by a test or reshaped by the chart.
struct ChartData
{
    double curves[6][256] = {};
    double positions[256] = {};
    std::vector<Control_Poinr> points[6];
    ChartData()
    {
        for (int x = 0; x < 256; ++x) {
            positions[x] = x;
            for (auto &c : curves)
                c[x] = x;
        }
    }
};

void paintOnce(WaveChart &chart)
{
    chart.resize(600, 400);
    chart.grab(); // runs paintEvent
}

} // namespace

TEST(CubicSpline, PassesThroughItsKnotsAndIsStraightOnCollinearOnes)
{
    // The straight knots lie on y = x / 2 (100 gives 50, 255 gives 127.5), so the expected value
    // at t is t / 2, between the knots as well as on them.
    const double x[] = {0, 100, 255}, straight[] = {0, 50, 127.5};
    CubicSpline line(x, straight, 3);
    ASSERT_TRUE(line.isValid());
    for (double t : {0.0, 10.0, 99.0, 200.0, 255.0}) {
        double v = 0;
        ASSERT_TRUE(line.evaluate(1, &t, &v));
        EXPECT_NEAR(v, t / 2, 1e-9) << t;
    }
    const double bent[] = {0, 200, 255};
    CubicSpline curve(x, bent, 3);
    const double t100 = 100;
    double at100 = 0;
    ASSERT_TRUE(curve.evaluate(1, &t100, &at100));
    EXPECT_NEAR(at100, 200, 1e-9);

    // Three knots is the least the spline accepts: the same arrays are valid with a count of 3 and
    // refused with 2.
    EXPECT_FALSE(CubicSpline(x, bent, 2).isValid());
    EXPECT_FALSE(CubicSpline(nullptr, bent, 3).isValid());
    const double same[] = {0, 0, 255};
    EXPECT_FALSE(CubicSpline(same, bent, 3).isValid()); // a zero-width interval
    // The -1 is a sentinel that shows a refused evaluation leaves the output alone.
    double out = -1;
    EXPECT_FALSE(CubicSpline(x, bent, 2).evaluate(1, x, &out));
    EXPECT_EQ(out, -1);
    // A count of zero is refused even by a valid spline.
    EXPECT_FALSE(line.evaluate(0, x, &out));
}

TEST(SmoothPath, SegmentsPerPair)
{
    EXPECT_TRUE(createSmoothPath({QPointF(1, 1)}).isEmpty());
    const QPainterPath two = createSmoothPath({QPointF(0, 0), QPointF(30, 30)});
    ASSERT_EQ(two.elementCount(), 4); // move + one cubic (three elements)
    EXPECT_EQ(QPointF(two.elementAt(1)), QPointF(10, 10)); // (2 P0 + P1) / 3
    EXPECT_EQ(QPointF(two.elementAt(2)), QPointF(20, 20));
    const QPainterPath four = createSmoothPath({QPointF(0, 0), QPointF(10, 5), QPointF(20, 0), QPointF(30, 5)});
    // Four points make three pairs: one move plus three elements for each cubic, ten in all.
    EXPECT_EQ(four.elementCount(), 1 + 3 * 3);
    EXPECT_EQ(four.currentPosition(), QPointF(30, 5));
}

TEST(WaveChart, RepaintReshapesTheShownCurveThroughItsPoints)
{
    WaveChart chart;
    ChartData d;
    d.points[1] = {{0, {}, true}, {128, {}, true}, {255, {}, true}};
    // Only entry 128 leaves the identity. The spline then runs through (0, 0), (128, 200) and
    // (255, 255), which lifts entry 64 above 64 on repaint.
    d.curves[1][128] = 200;
    d.points[2] = {{0, {}, true}, {255, {}, true}}; // two points: the table stays
    d.curves[2][10] = 99;
    chart.setCurveDealParam(d.curves, d.positions, d.points, 1);
    EXPECT_EQ(chart.nIndex, 1);
    paintOnce(chart);
    EXPECT_NEAR(chart.pCurveInk[1][128], 200, 1e-9);
    EXPECT_GT(chart.pCurveInk[1][64], 64);
    EXPECT_EQ(chart.pCurveInk[0][64], 64); // other curves untouched
    // This overload switches the shown curve and keeps the tables handed over earlier.
    chart.setCurveDealParam(2);
    paintOnce(chart);
    EXPECT_EQ(chart.pCurveInk[2][10], 99);

    // Valid indexes are 0 to 5, so 6 and -1 fall just outside either end, and both overloads keep
    // curve 2.
    chart.setCurveDealParam(6); // refused
    chart.setCurveDealParam(d.curves, d.positions, d.points, -1);
    EXPECT_EQ(chart.nIndex, 2);
}

TEST(WaveChart, DraggingAPointSetsItsValueAndReportsTheEnd)
{
    WaveChart chart;
    ChartData d;
    // Points 1 and 2 share x = 127 and so the same table value, which makes their handles overlap.
    d.points[0] = {{0, {}, false}, {127, {}, false}, {127, {}, false}, {255, {}, false}};
    chart.setCurveDealParam(d.curves, d.positions, d.points, 0);
    paintOnce(chart);
    QSignalSpy ended(&chart, &WaveChart::updateListSig);
    struct Row
    {
        const char *what;
        int y;
        // A negative value marks the row checked with a tolerance: half of the scale is 50 * 2.55
        // = 127.5, give or take 5.1 for pixel rounding.
        double expected;
    } rows[] = {
        {"above the plot", int(chart.plotRect().top()) - 20, 255.0},
        {"below the plot", int(chart.plotRect().bottom()) + 20, 0.0},
        {"middle", int(chart.plotRect().center().y()), -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row left the point at another height, so the chart is painted again before
        // the handle's position is read.
        paintOnce(chart);
        const QPoint press = chart.vecPoint[0][1].handle.center().toPoint();
        QTest::mousePress(&chart, Qt::LeftButton, {}, press);
        // Built by hand so that the event reports the left button as held during the move.
        QMouseEvent move(QEvent::MouseMove, QPointF(press.x(), row.y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &move);
        if (row.expected >= 0)
            EXPECT_NEAR(chart.pCurveInk[0][127], row.expected, 1e-9);
        else
            EXPECT_NEAR(chart.pCurveInk[0][127], 50 * 2.55, 2 * 2.55);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(press.x(), row.y));
    }
    EXPECT_EQ(ended.count(), 3);
    // Where two handles overlap, the earlier point is the one taken.
    EXPECT_TRUE(chart.vecPoint[0][1].marked);
    EXPECT_FALSE(chart.vecPoint[0][2].marked);
    // A release without a drag reports nothing.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ended.count(), 3);
}

TEST(WaveChart, PropertiesAndSizes)
{
    WaveChart chart;
    EXPECT_EQ(chart.title(), QString::fromUtf8("曲线图"));
    EXPECT_EQ(chart.sizeHint(), QSize(500, 300));
    EXPECT_EQ(chart.minimumSizeHint(), QSize(200, 70));
    // Goes through the property system: an undeclared name would only create a dynamic property
    // and leave yStep() unchanged.
    chart.setProperty("yStep", 20.0);
    EXPECT_EQ(chart.yStep(), 20.0);
    chart.setShowPointBg(true);
    chart.setSmooth(true);
    ChartData d;
    // One point for each five percent. The small addition guards the truncation: 100 * 2.55 comes
    // out just under 255 in floating point and would otherwise become 254.
    for (int p = 0; p <= 100; p += 5)
        d.points[0].push_back({int(p * 2.55 + 0.000001), {}, true});
    chart.setCurveDealParam(d.curves, d.positions, d.points, 0);
    paintOnce(chart); // the filled smooth form draws without harm
    // Index 100 lies between the points at 89 and 102, and since all points sit on the identity,
    // the spline must return 100 there.
    EXPECT_NEAR(chart.pCurveInk[0][100], 100, 1e-6);
}
