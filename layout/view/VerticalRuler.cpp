/*
 * A ruler of fixed width whose ticks run down its height, drawn by Ruler::drawScale.
 */
#include "VerticalRuler.h"

VerticalRuler::VerticalRuler(QWidget *parent) : Ruler(parent)
{
    // Must be set before the next line reads it.
    m_thickness = 50;
    setFixedWidth(m_thickness);
}

QSize VerticalRuler::sizeHint() const
{
    return QSize(m_thickness, 100);
}

void VerticalRuler::drawRuler(QPainter *painter, int length, bool)
{
    drawScale(painter, length);
}
