#pragma once
#include <QRectF>

#include <cstdint>

// One control point of an ink curve: its place on the curve table (input
// level 0..255), the square the chart last drew it in, and whether the chart
// draws it as a dot. The curve file stores index and marked only.
struct Control_Poinr
{
    int32_t index = 0;
    QRectF handle;
    bool marked = false;
};
