#pragma once

namespace CanvasGeometry {

// Most pieces one split makes (as the split dialog allows).
constexpr int kMaxSplitPieces = 100;

struct SplitGrid
{
    int rows = 0;
    int columns = 0;
};

// Grid of a split into pieces: columns = the largest divisor d with d x d <=
// pieces, rows = pieces / d; a prime count gives one column.
SplitGrid splitGrid(int pieces);

} // namespace CanvasGeometry
