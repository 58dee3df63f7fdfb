/*
 * Draws one of six ink curves and lets the mouse drag its control points. A paint stores the plot
 * rectangle, rebuilds the selected table by running a spline through its entries at the control
 * points, and records a handle rectangle for each point on the table. The mouse handlers rely on
 * those results: a press finds the handle under the pointer, a move writes a new value into the
 * table and asks for a repaint, and the release emits the signal.
 */
#include "WaveChart.h"

#include "CubicSpline.h"
#include "SmoothPath.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

WaveChart::WaveChart(QWidget *parent)
    : QWidget(parent)
{
}

#define WAVECHART_SETTER(Name, member, Type)  \
    void WaveChart::Name(Type value)          \
    {                                         \
        if (member != value) {                \
            member = value;                   \
            update();                         \
        }                                     \
    }
WAVECHART_SETTER(setMinValue, m_minValue, double)
WAVECHART_SETTER(setMaxValue, m_maxValue, double)
WAVECHART_SETTER(setXStep, m_xStep, double)
WAVECHART_SETTER(setYStep, m_yStep, double)
WAVECHART_SETTER(setSpace, m_space, double)
WAVECHART_SETTER(setTitle, m_title, const QString &)
WAVECHART_SETTER(setSmooth, m_smooth, bool)
WAVECHART_SETTER(setShowHLine, m_showHLine, bool)
WAVECHART_SETTER(setShowPoint, m_showPoint, bool)
WAVECHART_SETTER(setShowPointBg, m_showPointBg, bool)
WAVECHART_SETTER(setBgColorStart, m_bgColorStart, const QColor &)
WAVECHART_SETTER(setBgColorEnd, m_bgColorEnd, const QColor &)
WAVECHART_SETTER(setTextColor, m_textColor, const QColor &)
WAVECHART_SETTER(setPointColor, m_pointColor, const QColor &)
#undef WAVECHART_SETTER

void WaveChart::setCurveDealParam(const double curves[kCurves][kLevels], const double positions[kLevels],
                                  const std::vector<Control_Poinr> points[kCurves], int index)
{
    if (index < 0 || index >= kCurves)
        return;
    // The sizes come from the members, since the parameters are pointers and sizeof on them would
    // not give the array size. The caller must supply all six tables of 256 values.
    std::memcpy(pCurveInk, curves, sizeof pCurveInk);
    std::memcpy(dCurveX, positions, sizeof dCurveX);
    for (int c = 0; c < kCurves; ++c)
        vecPoint[c] = points[c];
    nIndex = index;
}

void WaveChart::setCurveDealParam(int index)
{
    if (index < 0 || index >= kCurves)
        return;
    nIndex = index;
    update();
}

void WaveChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QLinearGradient background(rect().topLeft(), rect().bottomLeft());
    background.setColorAt(0, m_bgColorStart);
    background.setColorAt(1, m_bgColorEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRect(rect());

    // Kept in a member because drawCurve and the drag handling convert between values and pixels
    // with it. At 500 by 300 with a space of 40 it is 420 wide and 220 high.
    m_plot = QRectF(QPointF(m_space, m_space), QPointF(width() - m_space, height() - m_space));
    painter.setPen(m_textColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_plot);

    const double range = m_maxValue - m_minValue;
    QPen grid(m_textColor, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(grid);
    if (m_showHLine && m_xStep > 0) {
        // The step count is rounded down, and the lines at 0 and k are left out since the frame
        // already draws them: range 100 with step 10 gives k = 10 and nine lines.
        const int k = int(range / m_xStep);
        for (int j = 1; j < k; ++j) {
            const double y = m_plot.top() + j * m_plot.height() / k;
            painter.drawLine(QPointF(m_plot.left(), y), QPointF(m_plot.right(), y));
        }
    }
    if (m_showVLine && m_yStep > 0) {
        const int k = int(range / m_yStep);
        for (int j = 1; j < k; ++j) {
            const double x = m_plot.left() + j * m_plot.width() / k;
            painter.drawLine(QPointF(x, m_plot.top()), QPointF(x, m_plot.bottom()));
        }
    }

    painter.setPen(m_textColor);
    const QFontMetricsF fm(font());
    if (m_xStep > 0) {
        const int k = int(range / m_xStep);
        int v = int(m_maxValue);
        double y = m_plot.top();
        // Labels run down from the maximum and stop before 0, so with the defaults this axis shows
        // 100 to 10; the 0 at the shared corner comes from the bottom axis.
        for (int n = 0; n <= k && v != 0 && k > 0; ++n) {
            const QString label = QString::number(v);
            painter.drawText(QPointF(m_plot.left() - 5 - fm.horizontalAdvance(label), y + fm.height() / 2), label);
            v = int(v - m_xStep);
            y += m_plot.height() / k;
        }
    }
    if (m_yStep > 0) {
        const int k = int(range / m_yStep);
        if (k >= 0) {
            int v = int(m_maxValue);
            double x = m_plot.right();
            for (int n = 0; n <= k; ++n) {
                const QString label = QString::number(v);
                painter.drawText(QPointF(x - fm.horizontalAdvance(label) / 2, m_plot.bottom() + 5 + fm.height()), label);
                v = int(v - m_yStep);
                // A step larger than the range gives k = 0: one label is drawn and the division is
                // skipped.
                if (k > 0)
                    x -= m_plot.width() / k;
            }
        }
    }

    QFont titleFont;
    titleFont.setWeight(75);
    titleFont.setPixelSize(13);
    const double w = fm.horizontalAdvance(m_title);
    painter.setFont(titleFont);
    painter.drawText(QPointF(width() / 2.0 - w / 2, fm.height() / 2 + m_space / 2), m_title);

    drawCurve(painter);
}

void WaveChart::drawCurve(QPainter &painter)
{
    const int q = nIndex;
    if (q < 0 || q >= kCurves)
        return;
    const double range = m_maxValue - m_minValue;
    if (range <= 0)
        return;
    const double sx = m_plot.width() / range, sy = m_plot.height() / range;
    QVector<QPointF> curve;
    if (m_showPointBg)
        curve << m_plot.bottomLeft();
    // The knots are copied out first because the spline below overwrites the very table they are
    // read from.
    std::vector<double> kx, ky;
    QVector<QPointF> screen;
    for (Control_Poinr &p : vecPoint[q]) {
        if (p.index < 0 || p.index >= kLevels)
            continue; // a point off the table is never read or drawn
        const double value = pCurveInk[q][p.index];
        kx.push_back(p.index);
        ky.push_back(value);
        // Dividing by 2.55 turns a level of 0 to 255 into percent. In a plot 420 wide with range
        // 100, sx is 4.2, so index 51 becomes 20 percent and lies 84 pixels from the left edge.
        const QPointF at(m_plot.left() + p.index / 2.55 * sx, m_plot.bottom() - value / 2.55 * sy);
        screen << at;
        // A square of 6 by 6 pixels centred on the point, which mousePressEvent tests against.
        p.handle = QRectF(at.x() - 3, at.y() - 3, 6, 6);
    }
    const CubicSpline spline(kx.data(), ky.data(), int(kx.size()));
    spline.evaluate(kLevels, dCurveX, pCurveInk[q]);
    for (int i = 0; i < kLevels; ++i)
        curve << QPointF(m_plot.left() + i / 2.55 * sx, m_plot.bottom() - pCurveInk[q][i] / 2.55 * sy);

    painter.setPen(QPen(m_pointColor, 2));
    if (m_showPointBg) {
        curve << QPointF(m_plot.left(), m_plot.bottom());
        QColor fill = m_pointColor;
        fill.setAlpha(150);
        painter.setBrush(fill);
        if (m_smooth)
            painter.drawPath(createSmoothPath(curve));
        else
            painter.drawPolygon(curve.constData(), curve.size(), Qt::OddEvenFill);
    } else {
        painter.setBrush(Qt::NoBrush);
        if (m_smooth)
            painter.drawPath(createSmoothPath(curve));
        else
            painter.drawPolyline(curve.constData(), curve.size());
    }
    if (m_showPoint) {
        painter.setBrush(m_pointColor);
        // Counts only the points on the table, the same ones that were added to screen, so that
        // both stay in step even when some are skipped.
        int i = 0;
        for (const Control_Poinr &p : vecPoint[q]) {
            if (p.index < 0 || p.index >= kLevels)
                continue;
            if (p.marked)
                painter.drawEllipse(screen[i], 3, 3);
            ++i;
        }
    }
}

void WaveChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && nIndex >= 0 && nIndex < kCurves) {
        std::vector<Control_Poinr> &points = vecPoint[nIndex];
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The first handle that holds the pointer wins where handles overlap. The mark is not
            // cleared on release, so the point keeps its circle.
            if (points[i].handle.contains(event->localPos())) {
                points[i].marked = true;
                m_dragging = true;
                m_dragPoint = int(i);
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void WaveChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && m_dragPoint >= 0 && m_dragPoint < int(vecPoint[nIndex].size())) {
        const double y = event->localPos().y();
        // Outside the plot the value is held at 0 or 100. Inside, with a height of 220 and range
        // 100, one percent is 2.2 pixels, so 110 pixels above the bottom gives 50.
        double value = 0.0;
        if (y > m_plot.bottom())
            value = 0.0;
        else if (y < m_plot.top())
            value = 100.0;
        else
            value = (m_plot.bottom() - y) / (m_plot.height() / (m_maxValue - m_minValue));
        const int index = vecPoint[nIndex][std::size_t(m_dragPoint)].index;
        if (index >= 0 && index < kLevels) {
            // Only the entry at this control point is changed, 50 percent giving 127.5; the
            // repaint reads it as a knot and bends the rest of the curve to it.
            pCurveInk[nIndex][index] = value * 2.55;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void WaveChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        emit updateListSig();
    }
    QWidget::mouseReleaseEvent(event);
}
