// The view of the debug build: zoom by its own transform, scroll bars.
#include "ZoomGraphicsView.h"

#ifdef PLATE_LAYOUT_D

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// Shows a scene that zooms through the view's own transform and moves by its scroll bars.
// Ctrl+wheel scales; a plain wheel or a pan moves the bars. Zooming and resizing both reset the
// bar ranges through clampScrollBars() before viewTransformChanged() is emitted, so listeners see
// settled ranges.
ZoomGraphicsView::ZoomGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setTransformationAnchor(AnchorUnderMouse);
    setResizeAnchor(AnchorUnderMouse);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragMode(RubberBandDrag);
    setViewportUpdateMode(FullViewportUpdate);
}

void ZoomGraphicsView::clampScrollBars()
{
    if (!scene())
        return;
    const QRectF shown = transform().mapRect(scene()->sceneRect());
    auto clamp = [](QScrollBar *bar, double extent, int viewport) {
        // Scene units times zoom give pixels: a scene 1000 wide at scale 1.5 in an 800 pixel
        // viewport scrolls from 0 to 700. A scene that fits gets the range 0 to 0.
        bar->setRange(0, std::max(0, int(extent) - viewport));
        if (bar->value() > bar->maximum())
            bar->setValue(bar->maximum());
        if (bar->value() < 0)
            bar->setValue(0);
    };
    clamp(horizontalScrollBar(), shown.width(), viewport()->width());
    clamp(verticalScrollBar(), shown.height(), viewport()->height());
}

void ZoomGraphicsView::scrollBy(int dx, int dy)
{
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    // Subtracting makes the content follow the pointer: a drag 10 pixels right lowers the value by
    // 10.
    h->setValue(std::max(0, h->value() - dx));
    v->setValue(std::max(0, v->value() - dy));
}

void ZoomGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const double factor = event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1;
        const double next = transform().m11() * factor;
        // A step that would leave the limits is dropped whole, not shortened to reach them.
        if (next >= kMinScale && next <= kMaxScale) {
            scale(factor, factor);
            clampScrollBars();
            emit viewTransformChanged();
        }
        event->accept();
        return;
    }
    // Devices without pixel deltas fall back to the angle, where a usual notch of 120 scrolls by
    // 120.
    const QPoint delta = !event->pixelDelta().isNull() ? event->pixelDelta() : event->angleDelta();
    QScrollBar *v = verticalScrollBar();
    v->setValue(std::max(0, v->value() - delta.y()));
    if (delta.x() != 0) {
        QScrollBar *h = horizontalScrollBar();
        h->setValue(std::max(0, h->value() - delta.x()));
    }
    event->accept();
}

void ZoomGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    // Emitted before the panning check, so listeners also get the moves of a pan.
    emit mouseMoved(event);
    if (m_panning) {
        const QPoint d = event->pos() - m_lastPan;
        m_lastPan = event->pos();
        scrollBy(d.x(), d.y());
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void ZoomGraphicsView::resizeEvent(QResizeEvent *event)
{
    // The base class recalculates the bars, so the clamp must follow it.
    QGraphicsView::resizeEvent(event);
    clampScrollBars();
    emit viewTransformChanged();
}

void ZoomGraphicsView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    if (horizontalScrollBar()->value() < 0)
        horizontalScrollBar()->setValue(0);
    if (verticalScrollBar()->value() < 0)
        verticalScrollBar()->setValue(0);
}

#endif
