/*
 * Turns wheel and mouse input into zooming and panning of the content root. Each change sets a new
 * transform on the root and ends in transformApplied, which repaints, pins the scroll bars and
 * emits viewTransformChanged for listeners. The view's own transform stays out of it, so a
 * distance in viewport pixels can be applied to the root directly. Without a root, zooming and
 * panning do nothing. Only the press and release handlers are shared with the debug build.
 */
#include "ZoomGraphicsView.h"

#include "ViewScale.h"

#include <QGraphicsItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#ifndef PLATE_LAYOUT_D

ZoomGraphicsView::ZoomGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    // With an anchor the view would move its content by itself on a resize or transform change, on
    // top of what the root's transform says.
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clampScrollBars();
    setDragMode(RubberBandDrag);
    setViewportUpdateMode(FullViewportUpdate);
    // No frame: the viewport starts where the rulers' scales start.
    setFrameShape(QFrame::NoFrame);
}

double ZoomGraphicsView::rootScale() const
{
    if (!m_root)
        return 1.0;
    const double s = m_root->transform().m11();
    // A scale of almost zero is reported as 1, so callers can divide by the result.
    return std::fabs(s) <= 1e-12 ? 1.0 : s;
}

void ZoomGraphicsView::clampScrollBars()
{
    if (QScrollBar *bar = horizontalScrollBar())
        bar->setRange(0, 0);
    if (QScrollBar *bar = verticalScrollBar())
        bar->setRange(0, 0);
}

void ZoomGraphicsView::transformApplied()
{
    viewport()->update();
    lockScroll();
    emit viewTransformChanged();
}

void ZoomGraphicsView::zoomBy(double factor, const QPoint &viewportPos)
{
    if (!m_root)
        return;
    const double s = m_root->transform().m11();
    // A refused step leaves the transform and the navigated flag as they were.
    if (std::fabs(s) <= 1e-12 || !CanvasGeometry::zoomStepAllowed(s, factor, m_baseScale, m_fitScale))
        return;
    m_navigated = true;
    const QPointF p = mapToScene(viewportPos);
    // Qt applies the last call first: move p to the origin, scale, move back. With factor 2 about
    // x = 100, a point at 150 goes to 200 while 100 stays put. Multiplying on the right applies
    // this after the root's own transform, in scene pixels.
    QTransform about;
    about.translate(p.x(), p.y());
    about.scale(factor, factor);
    about.translate(-p.x(), -p.y());
    m_root->setTransform(m_root->transform() * about);
    transformApplied();
}

void ZoomGraphicsView::centerOnScene(const QPointF &point)
{
    if (!m_root || !viewport() || viewport()->rect().isEmpty())
        return;
    const double s = m_root->transform().m11();
    if (std::fabs(s) <= 1e-12)
        return;
    const QPointF c(viewport()->rect().width() / 2.0, viewport()->rect().height() / 2.0);
    // Builds a new transform with the same scale. For a centre at 200, a point at 30 mm and scale
    // 4 the offset is 200 - 120 = 80, and 30 * 4 + 80 is 200 again. The navigated flag is not set
    // here.
    m_root->setTransform(QTransform(s, 0, 0, s, c.x() - point.x() * s, c.y() - point.y() * s));
    transformApplied();
}

void ZoomGraphicsView::panBy(const QPoint &delta)
{
    if (!m_root || delta.isNull())
        return;
    m_navigated = true;
    m_root->setTransform(m_root->transform() * QTransform::fromTranslate(delta.x(), delta.y()));
    transformApplied();
}

void ZoomGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        double steps = event->angleDelta().y();
        if (steps == 0)
            steps = event->pixelDelta().y() / 2.0;
        // A usual wheel notch is 120 units and zooms by 1.1. Because of the power, smaller deltas
        // multiply up to the same factor, and a notch back undoes a notch forward.
        zoomBy(std::pow(1.1, steps / 120.0), event->position().toPoint());
    } else {
        panBy(!event->pixelDelta().isNull() ? event->pixelDelta() : event->angleDelta());
    }
    event->accept();
}

void ZoomGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event);
    if (m_panning) {
        // Each move pans by the distance since the last one, so the position must be stored after
        // every step or the page would run ahead of the pointer.
        panBy(event->pos() - m_lastPan);
        m_lastPan = event->pos();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void ZoomGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // firstResize is emitted once, and not before the viewport has a real width.
    if (!m_firstResizeDone && viewport()->width() > 0) {
        m_firstResizeDone = true;
        emit firstResize();
    }
    lockScroll();
    emit viewTransformChanged();
}

#endif

// Both builds: the right or middle button drags the page around.
void ZoomGraphicsView::mousePressEvent(QMouseEvent *event)
{
    // The base class does not see these presses, so its rubber band stays with the left button.
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_lastPan = event->pos();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void ZoomGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons released during a drag go to the base class and do not end the pan.
    if (m_panning && (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)) {
        m_panning = false;
        viewport()->setCursor(Qt::ArrowCursor);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}
