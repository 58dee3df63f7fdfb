// PlateLayoutD, the debug build: only where it differs from PlateLayout
// (the scene in mm with scroll bars, its zoom steps, start rows, the tint of
// separated files, silent alignment and the older packer).
#include "BarcodeItem.h"
#include "CmykSource.h"
#include "CmykTiffSource.h"
#include "ImageItem.h"
#include "LayoutEngine.h"
#include "RipCanvas.h"
#include "TestSupport.h"
#include "TextItem.h"
#include "TiffFixtures.h"
#include "ZoomGraphicsView.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

// The packer's private steps, reached as the debug build lets its tests.
struct LayoutEngineProbe
{
    using Rects = QList<LayoutEngine::FreeRect>;
    // Takes one item out of the free rectangles, changing the list in place. The engine gets null
    // for both arguments, which is enough here because the step works on the passed numbers and
    // list alone.
    static bool place(double w, double h, double gap, Rects &rects, double &x, double &y)
    {
        LayoutEngine engine(nullptr, nullptr);
        return engine.placeItem(w, h, gap, rects, x, y);
    }
    // The fixed true permits turning; whether the item was really turned comes back in the last
    // argument.
    static bool placeTurned(double w, double h, double gap, Rects &rects, double &x, double &y, bool &turned)
    {
        LayoutEngine engine(nullptr, nullptr);
        return engine.placeItemWithRotation(w, h, gap, true, rects, x, y, turned);
    }
    static void trim(Rects &rects, const QRectF &obstacle, double gap)
    {
        LayoutEngine::trimFreeRects(rects, obstacle, gap);
    }
};

namespace {

using Rects = LayoutEngineProbe::Rects;

// Rectangles as (x, y, w, h) lists, for readable comparisons.
std::vector<std::vector<double>> listOf(const Rects &rects)
{
    // The order of the list is kept, so the comparisons also fix the order in which the packer
    // leaves its rectangles.
    std::vector<std::vector<double>> out;
    for (const LayoutEngine::FreeRect &r : rects)
        out.push_back({r.x, r.y, r.w, r.h});
    return out;
}

class DebugCanvas : public ::testing::Test
{
protected:
    // The canvas gets a fixed size, is shown, and has its events processed, so the viewport and
    // scroll ranges are settled before a test reads them.
    void SetUp() override
    {
        m_canvas = std::make_unique<RipCanvas>();
        m_canvas->resize(800, 600);
        m_canvas->show();
        QCoreApplication::processEvents();
    }
    ZoomGraphicsView *view() const { return m_canvas->view(); }
    QGraphicsItem *selected() const
    {
        // Adding an item selects it, and the tests fetch the new item this way. With nothing
        // selected the result is null, which the callers' casts pass on to their assertions.
        const QList<QGraphicsItem *> items = m_canvas->scene()->selectedItems();
        return items.isEmpty() ? nullptr : items.first();
    }
    TextItem *addText()
    {
        m_canvas->addText(QStringLiteral("Lot"), QStringLiteral("DejaVu Sans"), 12, Qt::black, false, false);
        return dynamic_cast<TextItem *>(selected());
    }

    trelvo::test::TempDir m_dir{"debugcanvas"};
    std::unique_ptr<RipCanvas> m_canvas;
};

} // namespace

TEST_F(DebugCanvas, TheSceneIsInMillimetresAndTheViewZoomsItself)
{
    // At zoom 1 the view draws 4 pixels per millimetre, so the zoom factor is the view's scale
    // divided by 4.
    EXPECT_DOUBLE_EQ(view()->transform().m11(), 4);
    EXPECT_DOUBLE_EQ(m_canvas->zoomFactor(), 1);
    // The page, 1188 pixels high, scrolls in a viewport of about 560.
    EXPECT_GT(view()->verticalScrollBar()->maximum(), 0);
    m_canvas->fitView(); // nothing on the page: nothing happens
    EXPECT_DOUBLE_EQ(view()->transform().m11(), 4);

    TextItem *text = addText();
    ASSERT_TRUE(text);
    // The item sits directly in the scene without a page item as parent, so its position is its
    // place in scene millimetres.
    EXPECT_EQ(text->parentItem(), nullptr);
    EXPECT_EQ(text->scene(), m_canvas->scene());
    text->setPos(12, 34);
    EXPECT_EQ(text->scenePos(), QPointF(12, 34));
}

// A step multiplies by 1.2 or 0.8, and the limit is tested on the scale before the step: 48 may
// still grow to 57.6, but 57.6 stays. Outwards, 0.12 still shrinks to 0.096, where it stops.
TEST_F(DebugCanvas, ZoomStepsAreCheckedBeforeScaling)
{
    struct Row
    {
        const char *what;
        double from;
        bool in;
        double to;
    };
    const Row rows[] = {
        {"in below the limit", 48, true, 57.6},
        {"in at the limit", 57.6, true, 57.6},
        {"out above the limit", 0.12, false, 0.096},
        {"out at the limit", 0.096, false, 0.096},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        view()->setTransform(QTransform::fromScale(r.from, r.from));
        // Created after the scale is set, so it counts only what the zoom call itself emits.
        QSignalSpy zoom(m_canvas.get(), &RipCanvas::viewZoomChanged);
        r.in ? m_canvas->zoomIn() : m_canvas->zoomOut();
        EXPECT_NEAR(view()->transform().m11(), r.to, 1e-9);
        EXPECT_NEAR(m_canvas->zoomFactor(), r.to / 4, 1e-9);
        // A refused step must not announce a zoom. The comparison is exact because both numbers
        // are the same literal in those rows.
        EXPECT_EQ(zoom.size(), r.from == r.to ? 0 : 1);
    }
}

TEST_F(DebugCanvas, ScrollingStopsAtTheOrigin)
{
    // The bar clamps this to its own range, so the start may be less than 50; what matters is that
    // the wheel has something to scroll back.
    view()->horizontalScrollBar()->setValue(50);
    // An angle of 480 is four notches of 120 on both axes, towards the origin and further than the
    // bars have left to go.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(480, 480), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view()->viewport(), &wheel);
    EXPECT_EQ(view()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view()->verticalScrollBar()->value(), 0);
}

TEST_F(DebugCanvas, TheStartRowIsTheRowOffsetItself)
{
    QMap<int, QString> rows;
    for (int i = 0; i < 10; ++i)
        rows.insert(i, QString::number(i));
    // The 5 near the end is the start row. It must arrive unchanged as the offset, not as the 4
    // that counting from one would give.
    m_canvas->addBarcodeItem(BarcodeTypeQr, 58, BarcodeModeDynamic, rows, QString(), QString(), 20, 20, Qt::black,
                             Qt::white, QString(), 12, false, false, 5, false);
    auto *code = dynamic_cast<BarcodeItem *>(selected());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->rowOffset(), 5);
}

TEST_F(DebugCanvas, AlignmentSaysNothingAndCentringOnlyCentres)
{
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    // Nothing is selected yet, so neither call has an item to align; both must return without an
    // error signal.
    m_canvas->alignLeft(5, 5);
    m_canvas->alignHCenter(5, 5);
    EXPECT_TRUE(errors.isEmpty());
    // This code has no message of its own here and gets the general one, while ExportTooLarge
    // below keeps its specific text.
    EXPECT_EQ(RipCanvas::errorString(RipCanvas::AlignTooTall), "An unknown error occurred.");
    EXPECT_EQ(RipCanvas::errorString(RipCanvas::ExportTooLarge),
              "Export cancelled: the output is too large. Reduce DPI or size.");

    TextItem *text = addText();
    text->setPos(3, 40);
    const QRectF before = text->sceneBoundingRect();
    m_canvas->alignHCenter(50, 50);
    // 105 mm is half the 210 mm page width. The top edge must not move, so centring works on one
    // axis only.
    EXPECT_NEAR(text->sceneBoundingRect().center().x(), 105, 1e-9);
    EXPECT_EQ(text->sceneBoundingRect().top(), before.top());
    m_canvas->undo();
    EXPECT_EQ(text->pos(), QPointF(3, 40));
}

TEST_F(DebugCanvas, AnUndoneAdditionComesBackWhereItWas)
{
    TextItem *text = addText();
    text->setPos(17, 23);
    // Undoes the addition itself, as the direct setPos() is not a step. The redo must then use the
    // position the item had when it was removed, not the one it was first given.
    m_canvas->undo();
    EXPECT_EQ(text->scene(), nullptr);
    m_canvas->redo();
    EXPECT_EQ(text->scene(), m_canvas->scene());
    EXPECT_EQ(text->pos(), QPointF(17, 23));
}

TEST_F(DebugCanvas, AnyInkedExtraChannelTintsOnceInGold)
{
    // The fifth channel is alpha; the debug build reads no ExtraSamples.
    SeparatedTiff t;
    t.width = 2;
    t.height = 1;
    t.channels = 5;
    t.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    // With an RGB profile no CMYK transform can be made, so the preview follows the direct formula
    // and its colours can be computed exactly.
    t.icc = rgbProfileBytes();
    t.at(0, 0, 4) = 255;
    const QString path = QString::fromStdString(m_dir.file("alpha.tif"));
    ASSERT_TRUE(t.write(path));
    CmykTiffImage img;
    ASSERT_TRUE(CmykTiffSource::read(path, &img));
    EXPECT_EQ(img.source->inkNames, QStringList{"Spot1"});
    // Any ink in the fifth channel mixes white with gold (255, 200, 50) at 175 to 80. Green is 175
    // + 200 x 80 / 255 = 238 and blue 175 + 50 x 80 / 255 = 191, both rounded.
    EXPECT_EQ(img.preview.pixel(0, 0), qRgb(255, 238, 191));
    EXPECT_EQ(img.preview.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(DebugPacker, FreeRectanglesTakeTheItemWithItsGap)
{
    struct Row
    {
        const char *what;
        Rects rects;
        double w, h, gap;
        bool fits;
        double x, y;
        std::vector<std::vector<double>> after;
    };
    // The gap counts as part of the item: 30 + 2 does not fit a width of 30, and the list stays
    // untouched. The pieces left over overlap: after the split, the right one keeps the full
    // height and the lower one the full width. Empty pieces are dropped. In the last row 31 x 21
    // is exactly 30 + 1 by 20 + 1, so it wins over the larger rectangle listed before it.
    const Row rows[] = {
        {"exactly as wide, with a gap", {{0, 0, 30, 100}}, 30, 10, 2, false, 0, 0, {{0, 0, 30, 100}}},
        {"exactly as wide, no gap", {{0, 0, 30, 100}}, 30, 10, 0, true, 0, 0, {{0, 10, 30, 90}}},
        {"split right and below", {{0, 0, 100, 100}}, 30, 20, 5, true, 0, 0, {{35, 0, 65, 100}, {0, 25, 100, 75}}},
        {"equal scores: the first", {{50, 0, 40, 40}, {0, 50, 40, 40}}, 40, 40, 0, true, 50, 0, {{0, 50, 40, 40}}},
        {"least waste wins", {{0, 0, 100, 100}, {200, 0, 31, 21}}, 30, 20, 1, true, 200, 0, {{0, 0, 100, 100}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Rects rects = r.rects;
        // Starts at -1 because 0 is a valid result; a position that was not written would then
        // show.
        double x = -1, y = -1;
        EXPECT_EQ(LayoutEngineProbe::place(r.w, r.h, r.gap, rects, x, y), r.fits);
        if (r.fits) {
            EXPECT_EQ(x, r.x);
            EXPECT_EQ(y, r.y);
        }
        EXPECT_EQ(listOf(rects), r.after);
    }
}

TEST(DebugPacker, TurningIsKeptOnlyForMoreFreeArea)
{
    Rects rects{{0, 0, 100, 30}};
    double x = -1, y = -1;
    bool turned = false;
    // Upright 20 x 30 leaves 80 x 30 = 2400; turned 30 x 20 leaves 70 x 30
    // and 100 x 10 = 3100.
    ASSERT_TRUE(LayoutEngineProbe::placeTurned(20, 30, 0, rects, x, y, turned));
    EXPECT_TRUE(turned);
    // The two pieces share the 70 x 10 corner, which the sum of 3100 counts twice. The area really
    // left is 2400 either way, so it is this overlap that decides for turning.
    EXPECT_EQ(listOf(rects), (std::vector<std::vector<double>>{{30, 0, 70, 30}, {0, 20, 100, 10}}));

    Rects square{{0, 0, 10, 100}};
    // turned still holds true from the call above, so the check below also shows that the call
    // resets it.
    ASSERT_TRUE(LayoutEngineProbe::placeTurned(10, 10, 0, square, x, y, turned));
    EXPECT_FALSE(turned); // a square is never tried turned
}

TEST(DebugPacker, ObstaclesAreCutOutGrownByTheGap)
{
    struct Row
    {
        const char *what;
        Rects rects;
        QRectF obstacle;
        double gap;
        std::vector<std::vector<double>> after;
    };
    // A shared edge is no overlap and cuts nothing. Otherwise the pieces come in the order above,
    // below, left, right, and do not overlap: the first two keep the full width, the side ones
    // only the obstacle's height. In the last row the obstacle grows to x = 25, which leaves a
    // width of 75.
    const Row rows[] = {
        {"touching only", {{0, 0, 10, 10}}, QRectF(10, 0, 5, 5), 0, {{0, 0, 10, 10}}},
        {"in the middle",
         {{0, 0, 100, 100}},
         QRectF(40, 40, 20, 20),
         0,
         {{0, 0, 100, 40}, {0, 60, 100, 40}, {0, 40, 40, 20}, {60, 40, 40, 20}}},
        {"grown by the gap", {{0, 0, 100, 100}}, QRectF(0, 0, 20, 100), 5, {{25, 0, 75, 100}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Rects rects = r.rects;
        LayoutEngineProbe::trim(rects, r.obstacle, r.gap);
        EXPECT_EQ(listOf(rects), r.after);
    }
}

TEST_F(DebugCanvas, APlaceBelowEverythingStaysWhenItIsOnThePage)
{
    m_canvas->setCanvasSize(100, 100);
    // Two codes of fixed sizes: the second is too wide for a free rectangle
    // once the gap is kept, so it goes below the first.
    auto code = [this](double w, double h) {
        m_canvas->addBarcodeItem(BarcodeTypeQr, 58, BarcodeModeStatic, {}, "A", QString(), w, h, Qt::black, Qt::white,
                                 QString(), 12, false, false, 0, false);
        return selected();
    };
    // 95 + 5 just fills the width of 100, so this one fits a free rectangle, while the next would
    // need 105.
    QGraphicsItem *wide = code(95, 45);
    QGraphicsItem *wider = code(100, 30);
    LayoutEngine::LayoutOptions options;
    options.spacing = 5;
    options.sortByHeight = true; // the taller first
    EXPECT_EQ(m_canvas->autoLayout(options), RipCanvas::NoError);
    EXPECT_EQ(wide->pos(), QPointF(0, 0));
    // Below the first is 45 + 5 = 50, and 50 + 30 = 80 is still within the page height of 100, so
    // the place is kept.
    EXPECT_EQ(wider->pos(), QPointF(0, 50));

    // Margins that leave no room: every item goes below, off the page, and
    // the layout is undone.
    const QPointF before = wider->pos();
    // Twice 60 is more than the page's 100, so no free area is left to start with.
    options.margin = 60;
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    EXPECT_EQ(m_canvas->autoLayout(options), RipCanvas::AutoLayoutNoFit);
    // One error for the whole layout, not one per item.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(wider->pos(), before);
}
