/*
 * Finds the most nearly square grid that a piece count fills exactly, never with fewer rows than
 * columns.
 */
#include "SplitGrid.h"

namespace CanvasGeometry {

SplitGrid splitGrid(int pieces)
{
    SplitGrid g;
    if (pieces <= 0)
        return g;
    int columns = 1;
    // For 12 pieces 1, 2 and 3 divide, and 4 x 4 exceeds 12: 3 columns, 4 rows.
    for (int d = 1; static_cast<long long>(d) * d <= pieces; ++d)
        if (pieces % d == 0)
            columns = d;
    g.columns = columns;
    g.rows = pieces / columns;
    return g;
}

} // namespace CanvasGeometry
