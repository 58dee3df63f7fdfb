#pragma once
#include <QPointF>
#include <QRectF>

// Size and place of an item as the resize and crop commands keep them (mm).
struct ItemGeometry
{
    QRectF crop; // shown part of the source (crop commands only)
    double widthMM = 0;
    double heightMM = 0;
    QPointF pos;
};
