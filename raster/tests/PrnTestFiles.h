#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Small PRN files of each header variant for the tests.
namespace rastertest {

enum class Variant { Qmrx, Byhx, Atcm, Legacy };

struct PrnSpec
{
    Variant variant = Variant::Qmrx;
    uint32_t width = 64, height = 32, planes = 4, bits = 1;
    uint32_t xdpi = 720, ydpi = 720;
    uint32_t bytesPerLine = 0; // 0: (width * bits + 7) / 8
    uint32_t legacyTag = 0x5555;
    // Byte of plane p; the same in every row and column. Empty: all zero.
    std::function<uint8_t(uint32_t plane)> fill = {};
    uint64_t rasterBytes = UINT64_MAX; // cut the raster here (UINT64_MAX: whole)
};

std::string headerBytes(const PrnSpec &spec);
// Writes the file; large zero rasters are made sparse.
bool writePrn(const std::string &path, const PrnSpec &spec);

// A 32-bit BMP as written by the previews.
struct Bmp
{
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    std::string pixels;
    bool ok = false;
    // Blue, green, red, zero of pixel i of stored row r.
    uint32_t pixel(int r, int i) const;
};
Bmp readBmp32(const std::string &path);

} // namespace rastertest
