/*
 * A ruler of fixed height whose ticks run along its width, with all drawing left to
 * Ruler::drawScale.
 */
#include "HorizontalRuler.h"

HorizontalRuler::HorizontalRuler(QWidget *parent) : Ruler(parent)
{
    setFixedHeight(m_thickness);
}

QSize HorizontalRuler::sizeHint() const
{
    return QSize(100, m_thickness);
}

void HorizontalRuler::drawRuler(QPainter *painter, int length, bool)
{
    drawScale(painter, length);
}
