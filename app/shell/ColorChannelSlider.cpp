/*
 * Keeps a slider, a line edit and one stored integer in step. The public constructors all delegate
 * to the private one, which fills the form before it connects any signal. From then on a change in
 * either control is written into the other, and each handler ends in report, which stores the
 * value and emits valueChanged. setValue writes only the edit; the slider and the signal follow
 * through the edit's textChanged connection.
 */
#include "ColorChannelSlider.h"
#include "ui_ColorChannelSlider.h"

#include <QIntValidator>

namespace {

// The edit takes at most four digits, whatever the slider's range.
constexpr int kEditTop = 9999;

} // namespace

ColorChannelSlider::ColorChannelSlider(QWidget *parent)
    : ColorChannelSlider(QStringLiteral("name"), 0, 100, 0, QStringLiteral("%"), QColor(), QColor(), parent)
{
}

ColorChannelSlider::ColorChannelSlider(const QString &name, int value, int maximum, int minimum,
                                       const QString &unit, QWidget *parent)
    : ColorChannelSlider(name, value, maximum, minimum, unit, QColor(), QColor(), parent)
{
}

ColorChannelSlider::ColorChannelSlider(const QString &name, int value, int maximum, int minimum, QWidget *parent)
    : ColorChannelSlider(name, value, maximum, minimum, QStringLiteral("%"), QColor(), QColor(), parent)
{
}

ColorChannelSlider::ColorChannelSlider(const QString &name, int value, QWidget *parent)
    : ColorChannelSlider(name, value, 100, 0, QStringLiteral("%"), QColor(), QColor(), parent)
{
}

ColorChannelSlider::ColorChannelSlider(const QString &name, int value, const QColor &color,
                                       const QColor &secondColor, QWidget *parent)
    : ColorChannelSlider(name, value, 100, 0, QStringLiteral("%"), color, secondColor, parent)
{
}

ColorChannelSlider::ColorChannelSlider(const QString &name, int value, int maximum, int minimum,
                                       const QString &unit, const QColor &color, const QColor &secondColor,
                                       QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ColorChannelSlider>())
    , m_maximum(maximum)
    , m_minimum(minimum)
    , m_value(value)
    , m_name(name)
    , m_unit(unit)
    , m_color(color)
    , m_secondColor(secondColor)
{
    m_ui->setupUi(this);
    m_ui->label_name->setText(m_name);
    // The range goes in before the value, because a QSlider clamps a new value to the range it has
    // at that moment.
    m_ui->valueSlider->setMaximum(m_maximum);
    m_ui->valueSlider->setMinimum(m_minimum);
    m_ui->valueSlider->setValue(m_value);
    m_ui->lineEdit_value->setText(QString::number(m_value));
    // The upper limit is kEditTop and not m_maximum, so an entry of 500 on a 0 to 100 slider is
    // let through and then brought back to 100 by onLineEditValueChanged. The validator restrains
    // typing only; setText bypasses it.
    m_ui->lineEdit_value->setValidator(new QIntValidator(m_minimum, kEditTop, this));
    m_ui->label_unit->setText(m_unit);
    // Connected after the first values are set, so construction emits no valueChanged.
    connect(m_ui->valueSlider, &QSlider::valueChanged, this, &ColorChannelSlider::onSliderValueChanged);
    connect(m_ui->lineEdit_value, &QLineEdit::textChanged, this, &ColorChannelSlider::onLineEditValueChanged);
    connect(m_ui->lineEdit_value, &QLineEdit::editingFinished, m_ui->lineEdit_value, &QWidget::clearFocus);
    m_ui->sliderLayout->setSpacing(m_spacing);
    m_ui->label_name->setAlignment(Qt::AlignCenter);
}

ColorChannelSlider::~ColorChannelSlider() = default;

void ColorChannelSlider::setName(const QString &name)
{
    m_name = name;
    m_ui->label_name->setText(name);
}

// QLineEdit emits textChanged only when the text differs, so setting the number already shown
// moves nothing and reports nothing. With a 0 to 100 range and the slider at 20, setValue(150)
// stores 150 for a moment; the edit's handler then clamps the slider to 100 and report stores 100.
void ColorChannelSlider::setValue(int value)
{
    m_value = value;
    m_ui->lineEdit_value->setText(QString::number(value));
}

void ColorChannelSlider::setSpacing(int spacing)
{
    m_spacing = spacing;
    m_ui->sliderLayout->setSpacing(spacing);
}

// Hides the QWidget function of the same name, which is not virtual: the margins go to the inner
// layout here, but a call through a QWidget pointer reaches the base version.
void ColorChannelSlider::setContentsMargins(int left, int top, int right, int bottom)
{
    m_ui->sliderLayout->setContentsMargins(left, top, right, bottom);
}

void ColorChannelSlider::setAlignment(Qt::Alignment alignment)
{
    setNameAlignment(alignment);
    setUnitAlignment(alignment);
    setValueAlignment(alignment);
}

void ColorChannelSlider::setNameAlignment(Qt::Alignment alignment)
{
    m_ui->label_name->setAlignment(alignment);
}

void ColorChannelSlider::setUnitAlignment(Qt::Alignment alignment)
{
    m_ui->label_unit->setAlignment(alignment);
}

void ColorChannelSlider::setValueAlignment(Qt::Alignment alignment)
{
    m_ui->lineEdit_value->setAlignment(alignment);
}

void ColorChannelSlider::onSliderValueChanged(int value)
{
    // Runs onLineEditValueChanged before returning. With the slider at 40 that call finds nothing
    // left to move and reports 40, then the line below reports 40 again.
    m_ui->lineEdit_value->setText(QString::number(value));
    report(value);
}

void ColorChannelSlider::onLineEditValueChanged(const QString &text)
{
    // Not a number (an emptied edit) counts as 0; an entry past the slider's
    // range ends at the range's end, as the slider itself does.
    const int entered = text.toInt(nullptr, 10);
    m_ui->valueSlider->setValue(entered);
    // Read back because the slider has clamped the entry: with a minimum of 10, an emptied edit
    // gives 0, the slider 10, and the edit shows 10.
    const int value = m_ui->valueSlider->value();
    m_ui->lineEdit_value->setText(QString::number(value));
    report(value);
}

void ColorChannelSlider::report(int value)
{
    // Stored before the signal, so a slot that calls value() sees the new number.
    m_value = value;
    emit valueChanged(value);
}
