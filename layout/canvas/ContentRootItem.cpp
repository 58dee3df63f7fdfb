/*
 * Draws nothing and has empty bounds: it serves as its children's parent.
 */
#include "ContentRootItem.h"

ContentRootItem::ContentRootItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}

QRectF ContentRootItem::boundingRect() const
{
    return QRectF();
}

void ContentRootItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
