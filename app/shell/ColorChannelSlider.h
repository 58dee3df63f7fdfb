#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class ColorChannelSlider;
}

// One integer value of one ink channel: a name, a slider, an edit that shows
// and takes the value, and a unit, side by side. The slider and the edit
// follow each other; every change is reported by valueChanged, and because
// the two controls answer each other one change is reported more than once
// with the same value.
class ColorChannelSlider : public QWidget
{
    Q_OBJECT
public:
    explicit ColorChannelSlider(QWidget *parent = nullptr);
    ColorChannelSlider(const QString &name, int value, int maximum, int minimum, const QString &unit,
                       QWidget *parent = nullptr);
    ColorChannelSlider(const QString &name, int value, int maximum, int minimum, QWidget *parent = nullptr);
    ColorChannelSlider(const QString &name, int value, QWidget *parent = nullptr);
    ColorChannelSlider(const QString &name, int value, const QColor &color, const QColor &secondColor,
                       QWidget *parent = nullptr);
    ~ColorChannelSlider() override;

    void setName(const QString &name);
    QString name() const { return m_name; }
    // The unit label keeps the text it was built with.
    void setUnit(const QString &unit) { m_unit = unit; }
    QString unit() const { return m_unit; }
    void setValue(int value);
    int value() const { return m_value; }
    // The bounds are kept for the owner: the slider and the edit keep the
    // range they were built with.
    void setMaximum(int maximum) { m_maximum = maximum; }
    int maximum() const { return m_maximum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int minimum() const { return m_minimum; }
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }
    void setContentsMargins(int left, int top, int right, int bottom);
    void setAlignment(Qt::Alignment alignment);
    void setNameAlignment(Qt::Alignment alignment);
    void setUnitAlignment(Qt::Alignment alignment);
    void setValueAlignment(Qt::Alignment alignment);

    // Kept for the owner; the widget draws nothing with them.
    void setColor(const QColor &color) { m_color = color; }
    QColor color() const { return m_color; }
    void setSecondColor(const QColor &color) { m_secondColor = color; }
    QColor secondColor() const { return m_secondColor; }
    void setExtraValue(int value) { m_extraValue = value; }
    int extraValue() const { return m_extraValue; }

signals:
    void valueChanged(int value);

public slots:
    void onSliderValueChanged(int value);
    void onLineEditValueChanged(const QString &text);

private:
    ColorChannelSlider(const QString &name, int value, int maximum, int minimum, const QString &unit,
                       const QColor &color, const QColor &secondColor, QWidget *parent);
    void report(int value);

    std::unique_ptr<Ui::ColorChannelSlider> m_ui;
    int m_maximum = 100;
    int m_minimum = 0;
    int m_value = 0;
    int m_spacing = 5;
    QString m_name;
    QString m_unit;
    QColor m_color;
    QColor m_secondColor;
    int m_extraValue = 12;
};
