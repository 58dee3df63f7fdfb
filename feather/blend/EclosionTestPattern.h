#pragma once
#include <cstdint>
#include <vector>

namespace trelvo::feather {

// The fixed 2-bit test pattern: the first half of the rows ramps through four
// tables of dot patterns as the row index grows; later rows stay 0.
class EclosionTestPattern
{
public:
    // Range of the ramp a row falls in (1 to 4), 0 for rows left empty.
    static int rangeOfRow(int row, int rows);
    // Step of the dot pass of ranges 3 and 4 for that row.
    static int dotStep(int row, int rows);

    // Fills rows x lineBytes bytes (zeroed first).
    static void draw(uint8_t *pattern, int lineBytes, int rows);

private:
    static float rampValue(int row, int half);
    static void dotPassRange3(uint8_t *b, int length, int step);
    static void dotPassRange4(uint8_t *b, int length, int step, bool evenRow);
};

} // namespace trelvo::feather
