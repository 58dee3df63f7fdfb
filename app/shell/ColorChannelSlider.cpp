#include "ColorChannelSlider.h"

ColorChannelSlider::ColorChannelSlider(QWidget *parent)
    : QWidget(parent)
{
}

void ColorChannelSlider::setName(const QString &name)
{
    m_name = name;
}
