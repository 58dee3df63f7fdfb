#pragma once
#include <QVector>

namespace CanvasGeometry {

// One item to pack: its size on the page in mm, and whether it may be
// turned by 90 degrees.
struct PackItem
{
    double width = 0;
    double height = 0;
    bool turnable = false;
};

struct PackOptions
{
    double spacingMM = 0; // kept to the right of and below each item
    double marginMM = 0;  // free border along all four page edges
    bool allowRotate = false;
    bool sortByHeight = false; // tallest first; else largest area first
};

// Where one item went: the top-left of its outline, and whether it is turned.
struct PackPlacement
{
    double x = 0;
    double y = 0;
    bool turned = false;
};

// Packs the items into the page minus the margin with free rectangles,
// largest first, each at the lowest, then leftmost place it fits. order
// receives the indices of the items in the order they were placed. False
// when some item finds no room (nothing is written then).
bool packRects(const QVector<PackItem> &items, double pageWidthMM, double pageHeightMM, const PackOptions &options,
               QVector<PackPlacement> *placements, QVector<int> *order = nullptr);

} // namespace CanvasGeometry
