#pragma once
#include <cstdint>
#include <functional>

namespace trelvo::feather {

// Builds the 1088-byte head rows from halftone planes: a raw copy, then for
// the row lengths 136, 272 and 544 the block interleave with the pixel split
// by column phase.
class HalftoneMaskBuilder
{
public:
    static constexpr int kRowBytes = 1088;
    static constexpr int kRowPixels = 4352;

    // Planes that fill a row for a plane row length (4 for unlisted lengths).
    static int planeCount(int lineBytes);

    // Bytes of a plane the build reads for these arguments.
    static int64_t bytesNeeded(int lineBytes, int blockCount, int blockRows, int start);

    // Raw copy into head (rows R = blockCount * blockRows of kRowBytes).
    static void rawCopy(uint8_t *head, const uint8_t *const *planes, int lineBytes,
                        int blockCount, int blockRows, int start);
    // Interleave and split; only for the row lengths 136, 272 and 544.
    static void interleave(uint8_t *head, const uint8_t *const *planes, int lineBytes,
                           int blockCount, int blockRows, int start);
};

} // namespace trelvo::feather
