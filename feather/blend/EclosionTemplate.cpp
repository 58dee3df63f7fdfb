/*
 * Loads an 8-bit BMP and resamples it to a requested size, giving one byte per pixel without row
 * padding. The palette is read past, not applied, so the output holds raw pixel indices in file
 * row order. Bad headers and failed allocations return false.
 */
#include "EclosionTemplate.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace trelvo::feather {

namespace {
// The bytes are joined unsigned, then converted, so a set top bit gives a negative number, which
// the size checks reject.
int32_t le32(const unsigned char *p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                   | uint32_t(p[3]) << 24);
}

struct FileCloser
{
    void operator()(FILE *f) const { std::fclose(f); }
};
} // namespace

bool EclosionTemplate::readStretched(const std::string &path, int width, int height,
                                     std::vector<uint8_t> &out)
{
    if (width <= 0 || height <= 0)
        return false;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    unsigned char fileHeader[14];
    unsigned char info[40];
    unsigned char palette[1024];
    if (std::fread(fileHeader, 1, sizeof fileHeader, f.get()) != sizeof fileHeader
        || std::fread(info, 1, sizeof info, f.get()) != sizeof info
        || std::fread(palette, 1, sizeof palette, f.get()) != sizeof palette)
        return false;
    const int32_t srcWidth = le32(info + 4);
    const int32_t srcHeight = le32(info + 8);
    const int bits = info[14] | info[15] << 8;
    // One byte per pixel is read: other depths would read past the rows.
    if (bits != 8 || srcWidth <= 0 || srcHeight <= 0)
        return false;
    // Rows are padded to four bytes: 5 pixels take 8. The product is checked in 64 bits before
    // anything is allocated.
    const int64_t stride = ((int64_t(bits) * srcWidth + 31) / 32) * 4;
    if (stride * srcHeight > kMaxBytes)
        return false;

    std::vector<uint8_t> pixels;
    try {
        pixels.assign(size_t(stride * srcHeight), 0);
        out.assign(size_t(width) * size_t(height), 0);
    } catch (...) {
        return false;
    }
    // A short file leaves the missing pixels 0.
    (void)std::fread(pixels.data(), 1, pixels.size(), f.get());

    // Maps first to first and last to last: 5 source rows onto 3 give a factor of 2 and rows 0, 2
    // and 4. A single output row takes source row 0 and avoids dividing by zero.
    const double rowFactor = height > 1 ? double(srcHeight - 1) / double(height - 1) : 0.0;
    const double colFactor = width > 1 ? double(srcWidth - 1) / double(width - 1) : 0.0;
    // Source columns are the same for every row, so they are worked out once. Positions are cut to
    // the lower pixel, without blending.
    std::vector<int64_t> column(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j)
        column[size_t(j)] = int64_t(j * colFactor);
    for (int i = 0; i < height; ++i) {
        const uint8_t *src = pixels.data() + int64_t(i * rowFactor) * stride;
        uint8_t *dst = out.data() + size_t(i) * size_t(width);
        for (int j = 0; j < width; ++j)
            dst[j] = src[column[size_t(j)]];
    }
    return true;
}

} // namespace trelvo::feather
