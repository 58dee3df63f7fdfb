// The canvas widget: fitting, zoom limits, refits, page size, clearing,
// rulers and the view's own wheel and pan input.
#include "CanvasFixture.h"

#include "ContentRootItem.h"
#include "HorizontalRuler.h"
#include "VerticalRuler.h"
#include "ViewScale.h"
#include "ZoomGraphicsView.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

class CanvasView : public CanvasFixture
{
protected:
    // Resizes the canvas so that its viewport is exactly w x h pixels.
    void viewportSize(int w, int h)
    {
        QWidget *vp = m_canvas->view()->viewport();
        // The rulers take part of the canvas, so the canvas is resized by what the viewport lacks.
        // The size is measured again after each layout pass, up to three times.
        for (int i = 0; i < 3 && vp->size() != QSize(w, h); ++i) {
            m_canvas->resize(m_canvas->size() + QSize(w, h) - vp->size());
            settle();
        }
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but
        // continues.
        ASSERT_EQ(vp->size(), QSize(w, h));
    }
    // Maps page millimetres to view pixels, so m11 is the zoom in pixels per millimetre and dx and
    // dy are the pan.
    QTransform root() const { return m_canvas->contentRoot()->transform(); }
    void wheel(QPoint angle, QPoint pixels, Qt::KeyboardModifiers mods, QPointF at = QPointF(100, 100))
    {
        QWidget *vp = m_canvas->view()->viewport();
        // One notch of an ordinary wheel is an angle of 120. The event goes straight to the
        // viewport, without a real pointer.
        QWheelEvent e(at, vp->mapToGlobal(at.toPoint()), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
};

} // namespace

TEST_F(CanvasView, FitsThePageIntoTheViewportAndCentresIt)
{
    viewportSize(1000, 700);
    m_canvas->fitView();
    // The height is the tighter direction: 700 * 0.98 / 297 = 2.3098, so the page fills 98 % of
    // it. The zoom factor is a quarter of that, 0.5774.
    EXPECT_NEAR(root().m11(), 2.3098, 5e-5);
    EXPECT_NEAR(m_canvas->zoomFactor(), 0.5774, 5e-5);
    const QPointF centre = root().map(QPointF(105, 148.5));
    EXPECT_NEAR(centre.x(), 500, 1e-9);
    EXPECT_NEAR(centre.y(), 350, 1e-9);
    EXPECT_EQ(m_canvas->toMM().map(QPointF(500, 350)), QPointF(105, 148.5));
}

TEST_F(CanvasView, ZoomStepsStayWithinFitAndTwoHundredPixelsPerMillimetre)
{
    viewportSize(1000, 700);
    m_canvas->fitView();
    const double fit = root().m11();
    QSignalSpy zoom(m_canvas.get(), &RipCanvas::viewZoomChanged);
    m_canvas->zoomOut();
    EXPECT_EQ(root().m11(), fit) << "the fit is the lower limit";
    // The step changed nothing, yet the current zoom is announced once.
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_DOUBLE_EQ(zoom.at(0).at(0).toDouble(), fit * 0.25);

    zoom.clear();
    m_canvas->zoomIn();
    EXPECT_NEAR(root().m11(), fit * 1.2, 1e-9);
    EXPECT_EQ(zoom.count(), 2) << "the view's change and the step itself";
    // 40 steps in total are more than enough. From 2.3098 the scale reaches about 184 after 24
    // steps of 1.2, and the next would give about 220.
    for (int i = 1; i < 40; ++i)
        m_canvas->zoomIn();
    EXPECT_LE(root().m11(), 200);
    EXPECT_GT(root().m11() * 1.2, 200) << "stopped at the last step below the limit";
    EXPECT_TRUE(m_canvas->view()->userNavigated());
}

TEST_F(CanvasView, ZoomAndPanNeverMoveItemsOnThePage)
{
    ImageItem *image = addImage(40, 30);
    const std::string before = snapshot();
    m_canvas->zoomIn();
    m_canvas->view()->panBy(QPoint(37, -12));
    EXPECT_EQ(snapshot(), before);
    // Positions of items are page millimetres. Zoom and pan change only the mapping from the page
    // to the scene, and toMM() undoes it.
    EXPECT_EQ(m_canvas->toMM().map(image->scenePos()), image->pos());
}

TEST_F(CanvasView, PageSizeChangesRefitAndAnnounce)
{
    QSignalSpy size(m_canvas.get(), &RipCanvas::canvasSizeChanged);
    // A zero or NaN side is refused without a signal, and the page keeps its old size.
    m_canvas->setCanvasSize(0, 100);
    m_canvas->setCanvasSize(100, std::nan(""));
    EXPECT_EQ(size.count(), 0);
    EXPECT_EQ(m_canvas->canvasSizeMM(), QSizeF(210, 297));
    m_canvas->setCanvasSize(300, 200);
    ASSERT_EQ(size.count(), 1);
    EXPECT_EQ(size.at(0).at(0).toDouble(), 300);
    EXPECT_EQ(m_canvas->scene()->sceneRect(), QRectF(0, 0, 300, 200));
    const QSize vp = m_canvas->view()->viewport()->size();
    // The expected value comes from the same function with the actual viewport, so the test does
    // not depend on the window size.
    EXPECT_DOUBLE_EQ(root().m11(), CanvasGeometry::fitScale(vp, QSizeF(300, 200)));
}

TEST_F(CanvasView, ResizingRefitsUntilTheOperatorZooms)
{
    viewportSize(1000, 700);
    viewportSize(600, 500);
    // The refit after a resize may still be queued, so the event loop gets a turn before the scale
    // is read.
    QTest::qWait(0);
    const QSize vp = m_canvas->view()->viewport()->size();
    EXPECT_DOUBLE_EQ(root().m11(), CanvasGeometry::fitScale(vp, QSizeF(210, 297)));

    // From here on the view counts as set by the operator, and a resize must no longer change the
    // scale.
    m_canvas->zoomIn();
    const double zoomed = root().m11();
    viewportSize(800, 600);
    EXPECT_EQ(root().m11(), zoomed) << "the operator's zoom stays";
    // Once off the viewport entirely after a size change, the page is
    // centred again, at the operator's zoom.
    m_canvas->view()->panBy(QPoint(5000, 0));
    const QPointF centre = root().map(QPointF(105, 148.5));
    EXPECT_NEAR(centre.x(), 400, 1e-9);
    EXPECT_EQ(root().m11(), zoomed);
}

TEST_F(CanvasView, ClearingKeepsZoomAndPageButEmptiesHistoryAndClipboard)
{
    addImage(30, 30);
    m_canvas->copySelected();
    m_canvas->setCanvasSize(300, 400);
    m_canvas->zoomIn();
    // Taken after the page change and the zoom, because both alter the transform that clearing has
    // to keep.
    const QTransform kept = root();
    m_canvas->clearScene();
    EXPECT_EQ(root(), kept);
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    EXPECT_EQ(m_canvas->undoStack()->count(), 0);
    EXPECT_EQ(m_canvas->canvasSizeMM(), QSizeF(300, 400));
    // The image was copied before clearing, so only an emptied clipboard explains that nothing
    // appears.
    m_canvas->paste();
    EXPECT_EQ(m_canvas->canvasItemCount(), 0) << "the clipboard is empty";
}

TEST_F(CanvasView, RulersHideWithTheirCorner)
{
    auto *corner = m_canvas->findChild<QWidget *>("rulerCorner");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->size(), QSize(50, 36));
    m_canvas->setRulerVisible(false);
    // Hiding the rulers changes the layout, which has to run before the view can take the whole
    // width.
    settle();
    EXPECT_FALSE(corner->isVisible());
    EXPECT_FALSE(m_canvas->findChild<Ruler *>("hRuler")->isVisible());
    EXPECT_FALSE(m_canvas->isRulerVisible());
    EXPECT_EQ(m_canvas->view()->width(), m_canvas->width());
}

TEST_F(CanvasView, RulersTickAndLabelWholeMillimetresWhereThePageIs)
{
    viewportSize(1000, 700);
    m_canvas->fitView();
    auto *ruler = m_canvas->findChild<HorizontalRuler *>("hRuler");
    ASSERT_NE(ruler, nullptr);
    // The ruler must use the same mapping as the canvas, or its ticks would drift away from the
    // page.
    EXPECT_EQ(ruler->toMMTransform(), m_canvas->toMM());
    const QImage img = ruler->grab().toImage();
    const int h = img.height();
    // Visible range about -80 .. 352 mm: ticks every 50 mm.
    for (double mm : {0.0, 50.0, 100.0, 200.0}) {
        SCOPED_TRACE(mm);
        // The inverse of toMM() leads from the page to the scene, and the view then gives the
        // pixel column where the tick is expected.
        const int x = m_canvas->view()->mapFromScene(m_canvas->toMM().inverted().map(QPointF(mm, 0))).x();
        EXPECT_EQ(QColor(img.pixel(x, h - 5)), QColor(Qt::black)) << "tick";
        int dark = 0; // the label above the tick
        for (int y = 0; y < h - 10; ++y)
            for (int dx = -3; dx <= 12; ++dx)
                dark += qGray(img.pixel(qBound(0, x + dx, img.width() - 1), y)) < 100;
        EXPECT_GT(dark, 5) << "label";
    }
    EXPECT_EQ(QColor(img.pixel(3, 3)), QColor(Qt::lightGray));
}

TEST_F(CanvasView, WheelZoomsWithCtrlAndPansWithout)
{
    ZoomGraphicsView *view = m_canvas->view();
    const double before = root().m11();
    QSignalSpy changed(view, &ZoomGraphicsView::viewTransformChanged);
    // One notch with Ctrl zooms by 1.1, unlike the 1.2 of zoomIn().
    wheel(QPoint(0, 120), QPoint(), Qt::ControlModifier, QPointF(200, 150));
    EXPECT_NEAR(root().m11(), before * 1.1, 1e-9);
    // The content point under the pointer stays under it.
    const QPointF under = m_canvas->toMM().map(QPointF(200, 150));
    wheel(QPoint(0, 120), QPoint(), Qt::ControlModifier, QPointF(200, 150));
    EXPECT_NEAR((m_canvas->toMM().map(QPointF(200, 150)) - under).manhattanLength(), 0, 1e-9);

    const double scaled = root().m11();
    // The angle is zero, so the zoom has to come from the pixel delta.
    wheel(QPoint(0, 0), QPoint(0, 240), Qt::ControlModifier);
    EXPECT_NEAR(root().m11(), scaled * 1.1, 1e-9) << "pixel deltas: 1.1 per 240";

    const QTransform t = root();
    // Without Ctrl the delta is used as a distance in pixels: -120 moves the page up by 120 and
    // leaves the scale alone.
    wheel(QPoint(0, -120), QPoint(), Qt::NoModifier);
    EXPECT_EQ(root().dy(), t.dy() - 120);
    EXPECT_EQ(root().m11(), t.m11());

    changed.clear();
    // A pan by nothing must not announce a change.
    view->panBy(QPoint(0, 0));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CanvasView, RightButtonDragPansThePage)
{
    QWidget *vp = m_canvas->view()->viewport();
    const QTransform t = root();
    QTest::mousePress(vp, Qt::RightButton, {}, QPoint(100, 100));
    // A move is caused by no button but lists those held down, so the right button appears only in
    // the second place.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 90), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::RightButton, {}, QPoint(130, 90));
    // From (100, 100) to (130, 90) the pointer moves by 30 and -10, and the page follows one to
    // one.
    EXPECT_EQ(root().dx(), t.dx() + 30);
    EXPECT_EQ(root().dy(), t.dy() - 10);
    EXPECT_TRUE(m_canvas->view()->userNavigated());
}

TEST(RipCanvasErrors, EveryCodeHasItsText)
{
    struct Row
    {
        int code;
        const char *text;
    } rows[] = {
        {0, ""},
        {100, "Auto layout cancelled: the items do not fit on the current canvas."},
        {303, "Export cancelled."},
        {304, "Export already in progress."},
        {500, "Please select at least one item before aligning."},
        {502, "The selected items are too wide to fit the canvas with the current margin and spacing."},
        {7, "An unknown error occurred."},
        {-1, "An unknown error occurred."},
    };
    // Code 0 has an empty text, while codes that are not known, negative ones included, share one
    // general message.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(RipCanvas::errorString(r.code), QString(r.text));
    }
}
