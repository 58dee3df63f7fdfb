/*
 * Draws a millimetre scale that follows a graphics view. A paint event goes through the subclass's
 * drawRuler to drawScale, which asks visibleRange for the millimetres in sight, picks a step and
 * places each tick with viewportPoint. Both conversions go through the view and m_toMM, one in
 * each direction, so a view must be set before anything is drawn. The setters only store a value
 * and ask for a repaint.
 */
#include "Ruler.h"

#include "ViewScale.h"

#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

Ruler::Ruler(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void Ruler::setGraphicsView(QGraphicsView *view)
{
    m_view = view;
    if (!view)
        return;
    // Scrolling changes which millimetres are in sight without touching the ruler, so it has to be
    // told to repaint.
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, QOverload<>::of(&QWidget::update));
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, QOverload<>::of(&QWidget::update));
}

// The marker is kept in viewport pixels, not millimetres. After a zoom or pan it stays at its old
// pixel until the next call.
void Ruler::updateMarkerFromScenePos(const QPointF &scenePos)
{
    if (!m_view)
        return;
    const QPoint p = m_view->mapFromScene(scenePos);
    m_marker = isHorizontal() ? p.x() : p.y();
    update();
}

#ifndef PLATE_LAYOUT_D
void Ruler::setRulerBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void Ruler::setRulerTickColor(const QColor &color)
{
    m_tick = color;
    update();
}

void Ruler::setRulerTextColor(const QColor &color)
{
    m_text = color;
    update();
}

void Ruler::setRulerMarkerColor(const QColor &color)
{
    m_markerColor = color;
    update();
}

void Ruler::setRulerFontSize(int size)
{
    m_fontSize = size;
    update();
}

void Ruler::setRulerThickness(int thickness)
{
    // An unchanged value returns early, which spares the layout a needless pass.
    if (thickness <= 0 || thickness == m_thickness)
        return;
    m_thickness = thickness;
    if (isHorizontal())
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
    updateGeometry();
    update();
}

#endif

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawRuler(&painter, isHorizontal() ? width() : height(), isHorizontal());
}

void Ruler::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

// Maps both points from viewport to scene to millimetres and keeps the coordinate along the ruler.
// Returns false without a view or when the range is empty or reversed; in the latter case a and b
// have been written all the same.
bool Ruler::visibleRange(const QPointF &from, const QPointF &to, double *a, double *b) const
{
    if (!m_view)
        return false;
    const QPointF p0 = m_toMM.map(m_view->mapToScene(from.toPoint()));
    const QPointF p1 = m_toMM.map(m_view->mapToScene(to.toPoint()));
    *a = isHorizontal() ? p0.x() : p0.y();
    *b = isHorizontal() ? p1.x() : p1.y();
    return *b - *a > 0;
}

// The way back from visibleRange: millimetres to scene through the inverse transform, then to the
// viewport. It uses m_view unchecked, so call it only once visibleRange has returned true.
// mapFromScene rounds to whole pixels.
QPointF Ruler::viewportPoint(double mm) const
{
    const QPointF inMM = isHorizontal() ? QPointF(mm, 0) : QPointF(0, mm);
    return m_view->mapFromScene(m_toMM.inverted().map(inMM));
}

void Ruler::drawScale(QPainter *painter, int length)
{
    const bool horizontal = isHorizontal();
    const int thick = horizontal ? height() : width();
    double a = 0, b = 0;
    const QPointF far = horizontal ? QPointF(length, thick) : QPointF(thick, length);
    if (!visibleRange(QPointF(0, 0), far, &a, &b))
        return;
    const double step = CanvasGeometry::rulerStep(b - a);
    // Written as a negation so that a NaN step is turned away as well.
    if (!(step > 0) || !std::isfinite(step))
        return;

    painter->fillRect(rect(), m_background);
    QFont font = painter->font();
    font.setPointSize(m_fontSize > 0 ? m_fontSize : 8);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();

    // Counted in whole steps, so that no range can keep the loop from ending.
    const double first = std::ceil(a / step);
    // For a range of -12 to 27 and a step of 10, first is -1 and count is 2 + 1 + 1 = 4, giving
    // ticks at -10, 0, 10 and 20.
    const double count = std::min(std::floor(b / step) - first + 1, 10000.0);
    for (int i = 0; i < count; ++i) {
        // Computed from the index each time, so rounding errors do not add up along the ruler.
        const double v = (first + i) * step;
        const QPointF p = viewportPoint(v);
        const double at = horizontal ? p.x() : p.y();
        if (at < 0 || at > length)
            continue;
        painter->setPen(m_tick);
        if (horizontal)
            painter->drawLine(QPointF(at, thick - 10), QPointF(at, thick - 1));
        else
            painter->drawLine(QPointF(thick - 10, at), QPointF(thick - 1, at));
        if (v < 0)
            continue; // no labels left of or above the page's origin
        const QString label = QString::number(qint64(std::floor(v + 0.5)));
        QRect box;
        if (horizontal) {
            const int w = metrics.horizontalAdvance(label) + 4;
            // Centres the label on its tick and then keeps it inside the ruler. With a width of 20
            // and a length of 100, a tick at 3 gives 0, and a tick at 95 gives 85, which is moved
            // back to 80.
            int left = std::max(0, int(at - w / 2.0));
            if (left + w > length)
                left = length - w;
            box = QRect(left, std::max(0, thick - textHeight - 10), w, textHeight);
        } else {
            int top = std::max(0, int(at - textHeight / 2.0));
            if (top + textHeight > length)
                top = length - textHeight;
            box = QRect(2, top, std::max(0, thick - 10) - 2, textHeight);
        }
        painter->setPen(m_text);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    // Drawn last so that it lies over ticks and labels. The initial -1 means no marker.
    if (m_marker >= 0 && m_marker < length) {
        painter->setPen(m_markerColor);
        if (horizontal)
            painter->drawLine(m_marker, 0, m_marker, thick);
        else
            painter->drawLine(0, m_marker, thick, m_marker);
    }
}
