#pragma once
#include <QSizeF>

// The layout page's size in millimetres: the range the Canvas Size dialog
// offers, and the stored size held to it, so that a hand-edited or damaged
// Canvas/CanvasWidth or CanvasHeight gives a page the operator can work on.
struct CanvasPageSize
{
    static constexpr double kMinMM = 10;
    static constexpr double kMaxMM = 200000;

    static QSizeF fromStored(int widthMM, int heightMM);
    // What a field of the Canvas Size dialog gives the page: the value
    // entered, or the page's own where the field still holds what it was
    // shown (whole millimetres within the range, which the page need not be).
    static double taken(double pageMM, double shownMM, double enteredMM);
};
