#pragma once
#include <cstdint>
#include <vector>

// The feathering masks of the vertical PRN cut, "SpecialPRN/SaveInkHaze_<b>.prn"
// for rasters of b bits per pixel. A mask is 128 x b columns, one per byte of
// the 1024-pixel seam, of 8192 x b bytes each (one per line, repeating),
// stored column after column. A set bit gives its dot to the right half.
// Across the seam the share of the right half rises from 0 to 1, so the two
// prints fade into each other; the bits of one pixel are always set together,
// so a grey level is never split between the halves.
namespace SeamMask {

constexpr uint32_t kSeamPixels = 1024;
// The bit depths shipped: those of the heads and of the RIP's PRN files.
constexpr uint32_t kShippedDepths[] = {1, 2, 4};

// Bytes the cut indexes: 128 b columns of 8192 b lines.
uint64_t tableBytes(uint32_t bitDepth);
// Size of the shipped file: the table, repeated up to 2 MiB, which the
// feathering library reads of the 1-bit file whatever it holds.
uint64_t fileBytes(uint32_t bitDepth);

// The file content for b = 1, 2, 4 or 8; empty for other depths.
std::vector<uint8_t> make(uint32_t bitDepth);

} // namespace SeamMask
