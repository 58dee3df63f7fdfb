#pragma once
#include <QGraphicsView>

#ifndef PLATE_LAYOUT_D
// The view of the canvas page. It never scrolls and never changes its own
// transform: zoom and pan change the transform of the content root, whose
// children are the canvas items in mm, so scene coordinates are viewport
// pixels.
class ZoomGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ZoomGraphicsView(QWidget *parent = nullptr);

    void setContentRoot(QGraphicsItem *root) { m_root = root; }
    QGraphicsItem *contentRoot() const { return m_root; }
    void setBaseScale(double scale) { m_baseScale = scale; }
    double baseScale() const { return m_baseScale; }
    void setFitScale(double scale) { m_fitScale = scale; }
    double fitScale() const { return m_fitScale; }
    // Pixels per mm: the content root's horizontal scale (1 without one).
    double rootScale() const;
    bool userNavigated() const { return m_navigated; }

    // Zooms about a viewport point; a step beyond the limits is refused whole.
    void zoomBy(double factor, const QPoint &viewportPos);
    // Puts a content point (mm) at the viewport centre at the current scale.
    void centerOnScene(const QPointF &point);
    void panBy(const QPoint &delta);
    // Holds both scroll bar ranges at 0..0.
    void clampScrollBars();

signals:
    void mouseMoved(QMouseEvent *event);
    void viewTransformChanged();
    void firstResize();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void lockScroll() { clampScrollBars(); }
    void transformApplied();

    QGraphicsItem *m_root = nullptr;
    double m_baseScale = 1.0;
    double m_fitScale = 0.0;
    bool m_panning = false;
    QPoint m_lastPan;
    bool m_firstResizeDone = false;
    bool m_navigated = false;
};
#else
// The view of the debug build: the scene is in mm, the view's own transform
// zooms (4 pixels per mm at first) and scroll bars move over the page,
// never to the left of or above its origin.
class ZoomGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    // Pixels per mm the wheel zooms between.
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 50;

    explicit ZoomGraphicsView(QWidget *parent = nullptr);

    // Scroll ranges that just show the scene at the current zoom.
    void clampScrollBars();

signals:
    void mouseMoved(QMouseEvent *event);
    void viewTransformChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void scrollBy(int dx, int dy);

    bool m_panning = false;
    QPoint m_lastPan;
};
#endif
