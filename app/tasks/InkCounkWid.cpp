/*
 * Animates and paints a single vertical bar. setValue() fixes the target in m_value and starts the
 * timer, each tick moves m_currentValue towards it, and paintEvent() draws the bar from the moving
 * value but the caption from the target. The text therefore shows the new figure at once while the
 * bar is still on its way.
 */
#include "InkCounkWid.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

InkCounkWid::InkCounkWid(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &InkCounkWid::updateValue);
}

InkCounkWid::~InkCounkWid()
{
    m_timer->stop();
}

bool InkCounkWid::isAnimating() const
{
    return m_timer->isActive();
}

QString InkCounkWid::captionText() const
{
    return QStringLiteral("%1%").arg(m_value, 0, 'f', 1) + QLatin1Char('\n') + m_unitText;
}

QSize InkCounkWid::sizeHint() const
{
    return QSize(150, 80);
}

QSize InkCounkWid::minimumSizeHint() const
{
    return QSize(30, 10);
}

// Shared by the plain setters, so that setting the same value again causes no repaint.
template <typename T> void InkCounkWid::store(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    update();
}

// Goes through setValue() so that a value pushed by a new range is animated and signalled like any
// other.
void InkCounkWid::clampValue()
{
    if (m_minValue > m_value)
        setValue(m_minValue);
    else if (m_value > m_maxValue)
        setValue(m_maxValue);
}

// An empty or reversed range is ignored and the old one stays. From 0 to 100, setMinValue(100)
// does nothing, so moving beyond the old end takes both ends in one call.
void InkCounkWid::setRange(double minValue, double maxValue)
{
    if (minValue >= maxValue)
        return;
    m_minValue = minValue;
    m_maxValue = maxValue;
    clampValue();
    update();
}

void InkCounkWid::setRange(int minValue, int maxValue)
{
    setRange(double(minValue), double(maxValue));
}

void InkCounkWid::setMinValue(double minValue)
{
    setRange(minValue, m_maxValue);
}

void InkCounkWid::setMaxValue(double maxValue)
{
    setRange(m_minValue, maxValue);
}

void InkCounkWid::setValue(double value)
{
    if (value == m_value)
        return;
    // Held within the range: 120 becomes 100 in a range of 0 to 100.
    const double target = value < m_minValue ? m_minValue : qMin(value, m_maxValue);
    // The bar already stands at the target, so there is nothing to animate and valueChanged is not
    // emitted.
    if (target == m_currentValue) {
        m_value = target;
        update();
        return;
    }
    // Judged from where the bar stands, not from the old target: at 40 on its way to 80, a new
    // value of 60 still means upwards.
    m_reverse = target < m_currentValue;
    m_value = target;
    emit valueChanged(target);
    if (m_animation) {
        m_timer->stop();
        m_timer->start();
    } else {
        m_currentValue = target;
        update();
    }
}

void InkCounkWid::setValue(int value)
{
    setValue(double(value));
}

void InkCounkWid::setAlarmValue(double alarmValue)
{
    store(m_alarmValue, alarmValue);
}

void InkCounkWid::setAlarmValue(int alarmValue)
{
    setAlarmValue(double(alarmValue));
}

void InkCounkWid::setAnimation(bool animation) { store(m_animation, animation); }
void InkCounkWid::setAnimationStep(double animationStep) { store(m_animationStep, animationStep); }
void InkCounkWid::setBorderWidth(int borderWidth) { store(m_borderWidth, borderWidth); }
void InkCounkWid::setBorderRadius(int borderRadius) { store(m_borderRadius, borderRadius); }
void InkCounkWid::setBgRadius(int bgRadius) { store(m_bgRadius, bgRadius); }
void InkCounkWid::setHeadRadius(int headRadius) { store(m_headRadius, headRadius); }
void InkCounkWid::setBorderColorStart(const QColor &color) { store(m_borderColorStart, color); }
void InkCounkWid::setBorderColorEnd(const QColor &color) { store(m_borderColorEnd, color); }
void InkCounkWid::setAlarmColorStart(const QColor &color) { store(m_alarmColorStart, color); }
void InkCounkWid::setAlarmColorEnd(const QColor &color) { store(m_alarmColorEnd, color); }
void InkCounkWid::setNormalColorStart(const QColor &color) { store(m_normalColorStart, color); }
void InkCounkWid::setNormalColorEnd(const QColor &color) { store(m_normalColorEnd, color); }

// The last step is cut to land on the target: with a step of 3, a move from 0 to 25 reaches 24
// after eight ticks and the ninth sets 25, not 27. The step must be above 0, or the target is not
// reached and the timer runs on.
void InkCounkWid::updateValue()
{
    if (!m_reverse) {
        m_currentValue += m_animationStep;
        if (m_currentValue >= m_value) {
            m_currentValue = m_value;
            m_timer->stop();
        }
    } else {
        m_currentValue -= m_animationStep;
        if (m_value >= m_currentValue) {
            m_currentValue = m_value;
            m_timer->stop();
        }
    }
    update();
}

void InkCounkWid::paintEvent(QPaintEvent *)
{
    // At the minimum neither bar nor caption is drawn, even if the shown value is still falling.
    if (m_value == m_minValue)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int w = width();
    // The caption's height is set aside so that it still fits above a full bar. With a height of
    // 260 and a text height of 60, a shown value of 25 gives a bar of 50, from 210 to 260, and the
    // caption lies from 150 to 210. The bar is reckoned on 0 to 100 whatever the range is.
    const int h = height() - m_textHeight;
    const int bar = int(h * m_currentValue / 100);
    m_percentText = QStringLiteral("%1%").arg(m_value, 0, 'f', 1);
    const QString caption = m_percentText + QLatin1Char('\n') + m_unitText;
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    const int textWidth = painter.boundingRect(QRect(0, 0, w, m_textHeight), flags, caption).width();
    painter.drawText(QRect((w - textWidth) / 2, h - bar, textWidth, m_textHeight), flags, caption);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, height() - bar, width(), bar), m_bgRadius, m_bgRadius, Qt::AbsoluteSize);
    painter.fillPath(path, m_normalColorStart);
    painter.drawPath(path);
}
