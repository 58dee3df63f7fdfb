#pragma once
#include <QGraphicsItem>

// The one top-level item of the canvas scene. Its transform (a uniform
// scale plus a translation) places the page in the viewport; its children
// are the canvas items, in mm.
class ContentRootItem : public QGraphicsItem
{
public:
    explicit ContentRootItem(QGraphicsItem *parent = nullptr);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
