/*
 * Draws a fixed pattern of 2-bit pixels, four to a byte. Each row in the first half becomes a ramp
 * value, the value picks a range, and the range picks a byte table that is tiled along the row.
 * Ranges 3 and 4 then get a second pass that rewrites some of those bytes in place. The public row
 * queries use the same helpers as the drawing, so their answers agree with it, and no state is
 * kept between calls.
 */
#include "EclosionTestPattern.h"

#include <cstring>

namespace trelvo::feather {

namespace {

const uint8_t kTable1[20][5] = {
    {0x00, 0x00, 0xC0, 0x00, 0x00}, {0xC0, 0x00, 0x00, 0x00, 0x00}, {0x00, 0xC0, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0xC0}, {0x00, 0x00, 0x00, 0xC0, 0x00}, {0x03, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x03, 0x00, 0x00}, {0x00, 0x03, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x03, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x03}, {0x00, 0x00, 0x30, 0x00, 0x00}, {0x30, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x30}, {0x00, 0x30, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x30, 0x00},
    {0x0C, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x0C, 0x00, 0x00}, {0x00, 0x0C, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x0C, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x0C}};
const uint8_t kTable2[24][3] = {
    {0xC0, 0x00, 0x00}, {0x00, 0xC0, 0x00}, {0x00, 0x00, 0xC0}, {0x03, 0x00, 0x0C},
    {0x00, 0x03, 0x00}, {0x00, 0x00, 0x03}, {0x30, 0x00, 0x00}, {0x00, 0x30, 0x00},
    {0x00, 0xC0, 0x30}, {0x0C, 0x00, 0x03}, {0x00, 0x0C, 0x00}, {0x00, 0x00, 0x0C},
    {0x03, 0x00, 0xC0}, {0x00, 0x0C, 0x00}, {0x30, 0x00, 0x03}, {0x0C, 0x00, 0x00},
    {0x00, 0x30, 0x00}, {0x00, 0xC0, 0x30}, {0xC0, 0x00, 0x0C}, {0x00, 0x30, 0x00},
    {0x00, 0x00, 0xC0}, {0x0C, 0x00, 0x03}, {0x00, 0x0C, 0x00}, {0x00, 0x00, 0xC0}};
const uint8_t kTable3[10][5] = {
    {0xC0, 0x30, 0x0C, 0x03, 0x00}, {0x0C, 0x03, 0x00, 0xC0, 0x30}, {0x00, 0xC0, 0x30, 0x0C, 0x03},
    {0x30, 0x0C, 0x03, 0x00, 0xC0}, {0x03, 0x00, 0xC0, 0x30, 0x0C}, {0xC0, 0x30, 0x0C, 0x03, 0x00},
    {0x03, 0x00, 0xC0, 0x30, 0x0C}, {0x30, 0x0C, 0x03, 0x00, 0xC0}, {0x00, 0xC0, 0x30, 0x0C, 0x03},
    {0x0C, 0x03, 0x00, 0xC0, 0x30}};
const uint8_t kTable4[2][9] = {{0xC0, 0xCC, 0x0C, 0x0C, 0xCC, 0xC0, 0xCC, 0x0C, 0xCC},
                               {0x03, 0x33, 0x30, 0x30, 0x33, 0x03, 0x33, 0x30, 0x33}};
// Start column in kTable4, one entry per pair of rows, so the starts repeat after 18 rows.
const int kStartIndex[9] = {0, 3, 6, 4, 5, 2, 4, 1, 8};

// The comparison is done in double: row 0 has e = float(0.05), which is slightly above 0.05 and so
// lands in range 1. Anything from 0.5 up gives 0, which leaves the row empty.
int rangeOf(float e)
{
    const double v = e;
    if (v >= 0.05 && v < 0.10)
        return 1;
    if (v >= 0.10 && v < 0.20)
        return 2;
    if (v >= 0.20 && v < 0.33)
        return 3;
    if (v >= 0.33 && e < 0.5f)
        return 4;
    return 0;
}

int stepOf(float e, int range)
{
    // k lies just below the lower bound of its range, which keeps the divisor positive and the
    // step at 1 or more; a step of 0 would stall dotPassRange3. The step shrinks as e grows: e =
    // 0.25 in range 3 gives 0.25 / 0.051 + 0.5 = 5.4, so 5.
    const float k = range == 3 ? 0.199f : 0.329f;
    return int(0.25f / (e - k) + 0.5f);
}

} // namespace

float EclosionTestPattern::rampValue(int row, int half)
{
    // half must be above 0; the callers make sure of it. With half = 100, row 20 gives 0.20 + 0.05
    // = 0.25.
    const float ratio = float(row) / float(half);
    const float e = float(double(ratio) + 0.05);
    return e > 0.99f ? 0.99f : e;
}

int EclosionTestPattern::rangeOfRow(int row, int rows)
{
    const int half = rows / 2;
    // For rows below 2 half is 0 or less, so this also returns before rampValue could divide by
    // zero.
    if (row < 0 || row >= half)
        return 0;
    return rangeOf(rampValue(row, half));
}

int EclosionTestPattern::dotStep(int row, int rows)
{
    const int range = rangeOfRow(row, rows);
    if (range < 3)
        return 0;
    return stepOf(rampValue(row, rows / 2), range);
}

// Looks at up to step byte pairs from p and changes at most one of them. With rows = 200, row 20
// starts C0 30 0C 03 00 0C and has step 5: the pair at 4 is 00 0C, so byte 4 becomes 03 and p
// moves to 0 + 2 + 5 = 7.
void EclosionTestPattern::dotPassRange3(uint8_t *b, int length, int step)
{
    int p = 0;
    while (p < length) {
        bool changed = false;
        for (int t = 0; t < step; ++t) {
            const int x = p + 2 * t;
            if (x + 1 >= length)
                break;
            if (b[x] == 0x00 && (b[x + 1] == 0x0C || b[x + 1] == 0x03)) {
                b[x] = 0x03;
                changed = true;
            } else if (b[x] == 0xC0 && b[x + 1] == 0x03) {
                b[x] = 0xC3;
                changed = true;
            } else if (b[x] == 0xC0 && b[x + 1] == 0x00) {
                b[x + 1] = 0xC0;
                changed = true;
            }
            if (changed) {
                p += t + step;
                break;
            }
        }
        if (!changed)
            p += step;
    }
}

void EclosionTestPattern::dotPassRange4(uint8_t *b, int length, int step, bool evenRow)
{
    // Per row parity: the single byte to widen, and the two pairs whose second
    // (even rows) or first (odd rows) byte is widened.
    const uint8_t single = evenRow ? 0xC0 : 0x03;
    const uint8_t widened = evenRow ? 0xCC : 0x33;
    const uint8_t pairA[2] = {uint8_t(evenRow ? 0xCC : 0x30), uint8_t(evenRow ? 0x0C : 0x33)};
    const uint8_t pairB[2] = {uint8_t(evenRow ? 0x0C : 0x30), uint8_t(evenRow ? 0x0C : 0x30)};
    const int target = evenRow ? 1 : 0;
    int p = 0;
    while (p < length) {
        bool matched = false;
        // The single byte is searched through the whole window before either pair is tried, and
        // the first match ends all searches. With rows = 200, row 40 has step 2 and starts CC 0C
        // CC C0: no C0 in the first two bytes, so the pair CC 0C turns byte 1 into CC; from p = 2
        // the C0 at byte 3 becomes CC.
        for (int t = 0; t < step && !matched; ++t)
            if (p + t < length && b[p + t] == single) {
                b[p + t] = widened;
                matched = true;
            }
        for (const uint8_t *pair : {pairA, pairB})
            for (int t = 0; t < step && !matched; ++t)
                if (p + t + 1 < length && b[p + t] == pair[0] && b[p + t + 1] == pair[1]) {
                    b[p + t + target] = widened;
                    matched = true;
                }
        p += matched ? step : 1;
    }
}

void EclosionTestPattern::draw(uint8_t *pattern, int lineBytes, int rows)
{
    if (!pattern || lineBytes <= 0 || rows <= 0)
        return;
    std::memset(pattern, 0, size_t(lineBytes) * size_t(rows));
    const int half = rows / 2;
    for (int d = 0; d < half; ++d) {
        const float e = rampValue(d, half);
        const int range = rangeOf(e);
        if (range == 0)
            continue;
        uint8_t *b = pattern + size_t(d) * size_t(lineBytes);
        // Each group of 5 or 3 bytes takes the next table row, so in ranges 1 to 3 the pattern
        // moves one group to the left with every row. The passes below need the whole row filled
        // first, as they match on table bytes.
        for (int i = 0; i < lineBytes; ++i) {
            switch (range) {
            case 1: b[i] = kTable1[(d + i / 5) % 20][i % 5]; break;
            case 2: b[i] = kTable2[(d + i / 3) % 24][i % 3]; break;
            case 3: b[i] = kTable3[(d + i / 5) % 10][i % 5]; break;
            default: b[i] = kTable4[d % 2][(kStartIndex[(d / 2) % 9] + i) % 9]; break;
            }
        }
        if (range == 3)
            dotPassRange3(b, lineBytes, stepOf(e, 3));
        else if (range == 4)
            dotPassRange4(b, lineBytes, stepOf(e, 4), d % 2 == 0);
    }
}

} // namespace trelvo::feather
