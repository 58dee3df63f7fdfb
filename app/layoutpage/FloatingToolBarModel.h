#pragma once
#include <QString>

class RipCanvas;

// What the floating tool bar shows of the canvas selection, and the
// arithmetic of its aspect-ratio lock, without the tool bar.
class FloatingToolBarModel
{
public:
    // Sides at or below this count as zero.
    static constexpr double kZeroMM = 1e-12;

    struct Selection
    {
        bool any = false;    // something is selected
        QString typeName;    // "Image", "Barcode", "Text", "Group" or "Unknown", untranslated
        bool hasPosition = false;
        double xMM = 0, yMM = 0; // top-left corner of the first selected item on the page
        double rotation = 0; // degrees; 0 for a group
        bool hasSize = false; // text items report no size
        double widthMM = 0, heightMM = 0;
    };
    // The first selected item as the scene lists the selection.
    static Selection describe(const RipCanvas *canvas);
    // A value of the information row: rounded to the nearest whole number,
    // halves upward.
    static int rounded(double v);

    // Width over height, or 1 when either side is zero.
    static double aspectRatio(double widthMM, double heightMM);
    static double lockedHeight(double widthMM, double ratio) { return widthMM / ratio; }
    static double lockedWidth(double heightMM, double ratio) { return heightMM * ratio; }
};
