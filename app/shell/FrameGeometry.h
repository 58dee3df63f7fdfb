#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

#include <Qt>

// The arithmetic of the frameless window's own frame: how wide the resize
// band is, which edge a cursor position touches, and the geometry a drag of
// that edge gives. Plain values in, plain values out.
class FrameGeometry
{
public:
    enum EdgeRegion { Top = 0, Bottom, Left, Right, TopLeft, BottomLeft, BottomRight, TopRight, None };

    // The main window's band: trunc(pixel ratio x trunc(10 / UI scale)).
    static int borderWidth(double devicePixelRatio, double uiScale);

    // The region at p for an inner rectangle from topLeft (L, T) to
    // bottomRight (R, B), all global and inclusive, with a band of border
    // pixels inside each edge. Corners win over edges.
    static EdgeRegion regionAt(const QPoint &topLeft, const QPoint &bottomRight, int border, const QPoint &p);
    static Qt::CursorShape cursorFor(EdgeRegion region);

    // The geometry after dragging region to p, from the window's global
    // rectangle r. An edge that would make the window no larger than its
    // minimum stays where it is.
    static QRect dragged(const QRect &r, EdgeRegion region, const QPoint &p, const QSize &minimum);
};
