#pragma once
#include <cstdint>

// Geometry of the 8-bit grey code image shared by the CodeMarker exports.
namespace codemarker {

// Bytes of one image row: the width rounded up to a multiple of 4.
inline int64_t imageStride(int64_t width)
{
    return ((width * 8 + 31) / 32) * 4;
}

// Largest grey image or PRN raster the library makes (the allocation bound).
constexpr int64_t kMaxImageBytes = int64_t(1) << 30;

} // namespace codemarker
