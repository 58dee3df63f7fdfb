/*
 * Holds the state of an animated bar in two numbers, the target that callers set and the shown
 * value that a timer brings up to it. The setters change the target, the range or the look, and
 * the timer's slot does the moving, so callers need no drawing or timing of their own. Everything
 * runs through the widget's event loop: without one, an animated value stays where it was.
 */
#pragma once
#include <QColor>
#include <QWidget>

class QTimer;

// One ink channel's share as a bar rising from the bottom edge, with the
// percentage and a unit text riding on top of it. A new value is reached in
// steps of animationStep every 10 ms.
class InkCounkWid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double value READ getValue WRITE setValue)
    Q_PROPERTY(double alarmValue READ getAlarmValue WRITE setAlarmValue)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(double animationStep READ getAnimationStep WRITE setAnimationStep)
    Q_PROPERTY(int borderWidth READ getBorderWidth WRITE setBorderWidth)
    Q_PROPERTY(int borderRadius READ getBorderRadius WRITE setBorderRadius)
    Q_PROPERTY(int bgRadius READ getBgRadius WRITE setBgRadius)
    Q_PROPERTY(int headRadius READ getHeadRadius WRITE setHeadRadius)
    Q_PROPERTY(QColor borderColorStart READ getBorderColorStart WRITE setBorderColorStart)
    Q_PROPERTY(QColor borderColorEnd READ getBorderColorEnd WRITE setBorderColorEnd)
    Q_PROPERTY(QColor alarmColorStart READ getAlarmColorStart WRITE setAlarmColorStart)
    Q_PROPERTY(QColor alarmColorEnd READ getAlarmColorEnd WRITE setAlarmColorEnd)
    Q_PROPERTY(QColor normalColorStart READ getNormalColorStart WRITE setNormalColorStart)
    Q_PROPERTY(QColor normalColorEnd READ getNormalColorEnd WRITE setNormalColorEnd)

public:
    explicit InkCounkWid(QWidget *parent = nullptr);
    ~InkCounkWid() override;

    double getMinValue() const { return m_minValue; }
    double getMaxValue() const { return m_maxValue; }
    // The target, which may be ahead of shownValue() while the bar moves.
    double getValue() const { return m_value; }
    double getAlarmValue() const { return m_alarmValue; }
    bool getAnimation() const { return m_animation; }
    double getAnimationStep() const { return m_animationStep; }
    int getBorderWidth() const { return m_borderWidth; }
    int getBorderRadius() const { return m_borderRadius; }
    int getBgRadius() const { return m_bgRadius; }
    int getHeadRadius() const { return m_headRadius; }
    QColor getBorderColorStart() const { return m_borderColorStart; }
    QColor getBorderColorEnd() const { return m_borderColorEnd; }
    QColor getAlarmColorStart() const { return m_alarmColorStart; }
    QColor getAlarmColorEnd() const { return m_alarmColorEnd; }
    QColor getNormalColorStart() const { return m_normalColorStart; }
    QColor getNormalColorEnd() const { return m_normalColorEnd; }
    // The animated value the bar height follows.
    double shownValue() const { return m_currentValue; }
    // True from a change of value until the tick that lands on the target.
    bool isAnimating() const;
    QString unitText() const { return m_unitText; }
    // The two caption lines as painted: "25.0%\n<unit text>".
    QString captionText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Ignored unless minValue is below maxValue; otherwise a value outside the new range is moved
    // to its nearer end.
    void setRange(double minValue, double maxValue);
    void setRange(int minValue, int maxValue);
    void setMinValue(double minValue);
    void setMaxValue(double maxValue);
    // Clamped to the range. With animation on, the bar follows later; with it off, it jumps there
    // at once.
    void setValue(double value);
    void setAlarmValue(double alarmValue);
    // Turning it off does not stop a movement under way, only keeps later values from starting
    // one.
    void setAnimation(bool animation);
    // In units of the value for each tick and not checked; it has to be above 0.
    void setAnimationStep(double animationStep);
    void setBorderWidth(int borderWidth);
    void setBorderRadius(int borderRadius);
    void setBgRadius(int bgRadius);
    void setHeadRadius(int headRadius);
    void setBorderColorStart(const QColor &color);
    void setBorderColorEnd(const QColor &color);
    void setAlarmColorStart(const QColor &color);
    void setAlarmColorEnd(const QColor &color);
    void setNormalColorStart(const QColor &color);
    void setNormalColorEnd(const QColor &color);
    // No repaint of its own: the caller repaints.
    void setUnitText(const QString &text) { m_unitText = text; }
    // Like the unit text, this asks for no repaint.
    void setTextHeight(int height) { m_textHeight = height; }

public slots:
    // As setValue is overloaded, a connect by member pointer has to choose one with qOverload.
    void setValue(int value);
    void setAlarmValue(int alarmValue);

signals:
    // Carries the clamped target, and is sent once when the movement starts, not at each step.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    // One tick of the animation; m_reverse tells it which way to go.
    void updateValue();

private:
    // Defined in the .cpp, so it can be used only there.
    template <typename T> void store(T &member, const T &value);
    void clampValue();

    // setRange() keeps the minimum below the maximum, and both one-sided setters go through it.
    double m_minValue = 0;
    double m_maxValue = 100;
    double m_value = 0;
    double m_alarmValue = 30;
    bool m_animation = true;
    // At 3 a tick, the way from 0 to 100 takes 34 ticks, about a third of a second.
    double m_animationStep = 3;
    int m_borderWidth = 2;
    int m_borderRadius = 5;
    int m_bgRadius = 5;
    int m_headRadius = 3;
    QColor m_borderColorStart{100, 100, 100};
    QColor m_borderColorEnd{80, 80, 80};
    QColor m_alarmColorStart{250, 118, 113};
    QColor m_alarmColorEnd{204, 38, 38};
    QColor m_normalColorStart{50, 205, 51};
    QColor m_normalColorEnd{60, 179, 133};
    bool m_reverse = false;
    // After a change of range this may lie outside the new limits until the animation has brought
    // it in.
    double m_currentValue = 0;
    // A child of the widget, which deletes it.
    QTimer *m_timer = nullptr;
    // Filled anew at each paint from the target; captionText() builds its own text and does not
    // read it.
    QString m_percentText;
    QString m_unitText;
    // Pixels set aside for the caption. At the preferred height of 80 this leaves 20 for the bar,
    // so a value of 50 is 10 pixels high.
    int m_textHeight = 60;
};
