/*
 * Turns a cursor position into a resize region, a cursor shape and a new window rectangle, keeping
 * no state of its own. FramelessWindow asks regionAt and cursorFor while no press is under way,
 * keeps the region, and hands it to dragged while the press lasts. The two axes are worked out
 * separately, so a corner is just its two edges applied in turn.
 */
#include "FrameGeometry.h"

int FrameGeometry::borderWidth(double devicePixelRatio, double uiScale)
{
    // Both steps truncate: a scale of 1.5 gives 6, and a pixel ratio of 1.25 then makes 7. A scale
    // of zero or less falls back to 10 instead of being divided by.
    const int atScale = uiScale > 0 ? static_cast<int>(10.0 / uiScale) : 10;
    return static_cast<int>(devicePixelRatio * atScale);
}

FrameGeometry::EdgeRegion FrameGeometry::regionAt(const QPoint &topLeft, const QPoint &bottomRight, int border,
                                                  const QPoint &p)
{
    const int l = topLeft.x(), t = topLeft.y(), r = bottomRight.x(), b = bottomRight.y();
    // Both ends count, so a border of 10 covers 11 pixels from the edge inwards.
    const bool left = l <= p.x() && p.x() <= l + border;
    const bool right = r - border <= p.x() && p.x() <= r;
    const bool top = t <= p.y() && p.y() <= t + border;
    const bool bottom = b - border <= p.y() && p.y() <= b;
    if (left && top)
        return TopLeft;
    if (right && bottom)
        return BottomRight;
    if (left && bottom)
        return BottomLeft;
    if (right && top)
        return TopRight;
    if (left)
        return Left;
    if (right)
        return Right;
    if (top)
        return Top;
    if (bottom)
        return Bottom;
    return None;
}

Qt::CursorShape FrameGeometry::cursorFor(EdgeRegion region)
{
    switch (region) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case BottomLeft:
    case TopRight:
        return Qt::SizeBDiagCursor;
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case None:
        break;
    }
    return Qt::ArrowCursor;
}

QRect FrameGeometry::dragged(const QRect &r, EdgeRegion region, const QPoint &p, const QSize &minimum)
{
    QRect g = r;
    const auto moveLeft = [&] {
        // right() is the last pixel inside: with right at 499 and a minimum of 300, x = 198 moves
        // the edge and x = 199 leaves it.
        if (g.right() - p.x() > minimum.width())
            g.setLeft(p.x());
    };
    const auto moveTop = [&] {
        if (g.bottom() - p.y() > minimum.height())
            g.setTop(p.y());
    };
    const auto moveRight = [&] { g.setWidth(p.x() - g.left()); };
    const auto moveBottom = [&] { g.setHeight(p.y() - g.top()); };
    switch (region) {
    case Top:
        moveTop();
        break;
    case Bottom:
        moveBottom();
        break;
    case Left:
        moveLeft();
        break;
    case Right:
        moveRight();
        break;
    case TopLeft:
        moveLeft();
        moveTop();
        break;
    case BottomLeft:
        moveLeft();
        moveBottom();
        break;
    case BottomRight:
        moveRight();
        moveBottom();
        break;
    case TopRight:
        moveRight();
        moveTop();
        break;
    case None:
        break;
    }
    return g;
}
