#pragma once
// Small PRN files for the tests of the print road.
#include "PrnFormat.h"
#include "TestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace tasks_test {

// Own "qmrx" file: header then rows of planes x bytesPerLine bytes.
inline std::string qmrxFile(uint32_t width, uint32_t height, uint32_t planes, uint32_t dotBit,
                            const std::vector<uint8_t> &raster, uint32_t xdpi = 720, uint32_t ydpi = 720)
{
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(xdpi, ydpi, width, height, planes, dotBit);
    std::string out(64, '\0');
    std::memcpy(&out[0], &h, 64);
    out.append(reinterpret_cast<const char *>(raster.data()), raster.size());
    return out;
}

// Any header given as (offset, value) pairs over size zero bytes.
inline std::string header(uint32_t tag, std::size_t size, std::initializer_list<std::pair<int, uint32_t>> fields)
{
    std::string h(size, '\0');
    std::memcpy(&h[0], &tag, 4);
    for (auto &f : fields)
        std::memcpy(&h[std::size_t(f.first)], &f.second, 4);
    return h;
}

// Deterministic pseudo-random bytes.
inline std::vector<uint8_t> noise(std::size_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto &b : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x >> 7);
    }
    return v;
}

} // namespace tasks_test
