#include "SeamMask.h"

#include <algorithm>

namespace SeamMask {

namespace {

constexpr uint64_t kMinFileBytes = uint64_t(2) << 20;

// A fixed hash of line and pixel: the mask is the same on every build.
uint32_t noise(uint64_t line, uint64_t pixel)
{
    uint64_t z = (line << 32 | pixel) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

// Whether the pixel at x (0 at the seam's left edge) of this line prints in
// the right half: with a chance of (x + 1/2) / 1024.
bool toRight(uint64_t line, uint32_t x)
{
    const uint64_t threshold = ((uint64_t(2 * x + 1) << 32) / (2 * kSeamPixels));
    return noise(line, x) < threshold;
}

} // namespace

uint64_t tableBytes(uint32_t b)
{
    return uint64_t(128) * b * 8192 * b;
}

uint64_t fileBytes(uint32_t b)
{
    return std::max(tableBytes(b), kMinFileBytes);
}

std::vector<uint8_t> make(uint32_t b)
{
    if (b != 1 && b != 2 && b != 4 && b != 8)
        return {};
    const uint64_t lines = uint64_t(8192) * b;
    const uint32_t columns = 128 * b;
    const uint32_t perByte = 8 / b;
    const uint8_t pixelBits = uint8_t((1u << b) - 1);
    std::vector<uint8_t> file(std::size_t(fileBytes(b)));
    for (uint32_t i = 0; i < columns; ++i) {
        for (uint64_t n = 0; n < lines; ++n) {
            uint8_t byte = 0;
            for (uint32_t p = 0; p < perByte; ++p) // the first pixel in the high bits
                if (toRight(n, i * perByte + p))
                    byte |= uint8_t(pixelBits << (8 - b * (p + 1)));
            file[std::size_t(n + uint64_t(i) * lines)] = byte;
        }
    }
    const std::size_t table = std::size_t(tableBytes(b));
    for (std::size_t at = table; at < file.size(); ++at)
        file[at] = file[at % table];
    return file;
}

} // namespace SeamMask
