/*
 * Lays several halftone planes side by side in 1088-byte rows. The raw copy keeps the row order of
 * the planes, while the interleave reorders the rows and regroups the pixels, reading the planes
 * again rather than the copied rows. For the three listed lengths the interleave rewrites every
 * byte of the rows, so it has to come after the raw copy.
 */
#include "HalftoneMaskBuilder.h"

#include <algorithm>
#include <cstring>

namespace trelvo::feather {

namespace {
// Pixel q (0 = most significant pair) of a 2-bit byte.
inline uint8_t pixelOf(uint8_t byte, int q)
{
    // For byte 0x1B, q = 2 shifts by 2 and yields 2.
    return uint8_t((byte >> (6 - 2 * q)) & 3);
}
} // namespace

int HalftoneMaskBuilder::planeCount(int lineBytes)
{
    // In the listed cases count times length is exactly 1088; with the default of 4, planes fit in
    // a row only up to 272 bytes.
    switch (lineBytes) {
    case 136: return 8;
    case 272: return 4;
    case 544: return 2;
    default: return 4;
    }
}

int64_t HalftoneMaskBuilder::bytesNeeded(int lineBytes, int blockCount, int blockRows, int start)
{
    const int64_t rows = int64_t(blockCount) * blockRows;
    // The raw copy takes start as a byte offset, the interleave as a row.
    const int64_t raw = int64_t(lineBytes) * rows + start;
    const bool listed = lineBytes == 136 || lineBytes == 272 || lineBytes == 544;
    // With length 272, 2 blocks of 3 rows and start 5, raw needs 272 * 6 + 5 = 1637 bytes and
    // split (5 + 6) * 272 = 2992, so 2992 is returned.
    const int64_t split = listed ? (int64_t(start) + rows) * lineBytes : 0;
    return std::max(raw, split);
}

void HalftoneMaskBuilder::rawCopy(uint8_t *head, const uint8_t *const *planes, int lineBytes,
                                  int blockCount, int blockRows, int start)
{
    const int64_t rows = int64_t(blockCount) * blockRows;
    const int count = planeCount(lineBytes);
    for (int p = 0; p < count; ++p)
        for (int64_t j = 0; j < rows; ++j)
            std::memcpy(head + j * kRowBytes + int64_t(lineBytes) * p,
                        planes[p] + int64_t(lineBytes) * j + start, size_t(lineBytes));
}

void HalftoneMaskBuilder::interleave(uint8_t *head, const uint8_t *const *planes, int lineBytes,
                                     int blockCount, int blockRows, int start)
{
    const int count = planeCount(lineBytes);
    const int parts = lineBytes / 136;
    for (int p = 0; p < count; ++p) {
        for (int j = 0; j < blockRows; ++j) {
            for (int k = 0; k < blockCount; ++k) {
                const int64_t o = int64_t(blockCount) * j + k;
                // Takes one row from each block in turn: 2 blocks of 3 rows are read in the order
                // 0, 3, 1, 4, 2, 5.
                const int64_t s = j + int64_t(blockRows) * k + start;
                const uint8_t *src = planes[p] + s * lineBytes;
                uint8_t *slot = head + o * kRowBytes + int64_t(lineBytes) * p;
                if (parts == 1) {
                    std::memcpy(slot, src, 136);
                    continue;
                }
                // Quarter q (or half) of the slot takes the pixels whose index
                // modulo parts is q; each output byte gathers four of them.
                const int srcPixels = lineBytes * 4;
                for (int q = 0; q < parts; ++q) {
                    uint8_t *out = slot + 136 * q;
                    for (int m = 0; m < 136; ++m) {
                        uint8_t v = 0;
                        for (int n = 0; n < 4; ++n) {
                            // For length 272 parts is 2, so byte 0 of half q = 1 gathers source
                            // pixels 1, 3, 5 and 7.
                            const int pixel = (4 * m + n) * parts + q;
                            const uint8_t bits =
                                pixel < srcPixels ? pixelOf(src[pixel / 4], pixel % 4) : 0;
                            v = uint8_t(v | bits << (6 - 2 * n));
                        }
                        out[m] = v;
                    }
                }
            }
        }
    }
}

} // namespace trelvo::feather
