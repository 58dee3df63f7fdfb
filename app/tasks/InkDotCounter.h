#pragma once
#include "TlPrnImageInfo.h"

#include <QString>

#include <atomic>
#include <cstdint>

// Counts the printed dots of each plane of a PRN raster: counter 0, 1 and 2
// per plane, weighted as the ink count expects (1-bit: set bits; 2-bit:
// pixels with the low bit, with the high bit, equal to 3; 4-bit: sum of the
// two nibbles; 8-bit: the byte). One pass over the file, one block of rows in
// memory. Plain class, so tests and the benchmark drive it without a thread.
class InkDotCounter
{
public:
    static constexpr int kPlanes = 16;
    static constexpr uint64_t kParallelBytes = uint64_t(64) << 20;
    using Counts = uint64_t[kPlanes][3];

    // The three counter increments for one byte at the given bit depth.
    static void byteCounts(uint8_t value, uint32_t dotBit, uint32_t out[3]);

    // Adds the dots of one plane line to counts[3].
    static void countLine(const uint8_t *line, std::size_t bytes, uint32_t dotBit, uint64_t counts[3]);

    // Counts the last info.nHeight rows of the file (the raster, whatever
    // the header's size; from the start of the file when it is shorter).
    // Rows that cannot be read whole add nothing. Planes above 16 are not
    // counted. Returns false when the file cannot be opened, the row size is
    // absurd, or stop becomes true (checked before each row). progress gets
    // the whole percent of rows done. Rasters of parallelFromBytes and more
    // are counted by several threads.
    static bool countDots(const QString &path, const TL_PRN_IMAGE_INFO &info, Counts &counts,
                          std::atomic<double> *progress = nullptr,
                          const std::atomic<bool> *stop = nullptr, uint64_t parallelFromBytes = kParallelBytes);

    // Largest row (all planes) the counter accepts.
    static constexpr uint64_t kMaxRowBytes = uint64_t(64) << 20;
};
