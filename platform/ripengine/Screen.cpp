#include "Screen.h"

#include <algorithm>
#include <cstring>

namespace ripcore {

namespace {
const uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
} // namespace

Screen::Screen(Method method, int bits, int32_t width)
    : m_method(method), m_bits(bits), m_levels((1 << bits) - 1), m_width(width), m_level(std::size_t(width))
{
    if (m_method == Diffusion) {
        m_err.assign(std::size_t(width) + 2, 0);
        m_next.assign(std::size_t(width) + 2, 0);
    }
}

void Screen::row(const uint8_t *values, int32_t y, uint8_t *packed, std::size_t packedBytes)
{
    const int L = m_levels;
    if (m_method == Ordered) {
        const uint8_t *t = kBayer[y & 7];
        for (int32_t x = 0; x < m_width; ++x) {
            // threshold in [0, 255): (v * L + t) / 255 spreads the levels evenly
            int th = (t[x & 7] * 255 + 127) / 64;
            int q = (values[x] * L + th) / 255;
            m_level[std::size_t(x)] = uint8_t(q > L ? L : q);
        }
    } else {
        std::fill(m_next.begin(), m_next.end(), 0);
        for (int32_t x = 0; x < m_width; ++x) {
            int v = values[x] + m_err[std::size_t(x) + 1] / 16;
            int q = (std::clamp(v, 0, 255) * L + 127) / 255;
            int e = v - q * 255 / L;
            m_level[std::size_t(x)] = uint8_t(q);
            m_err[std::size_t(x) + 2] += e * 7;
            m_next[std::size_t(x)] += e * 3;
            m_next[std::size_t(x) + 1] += e * 5;
            m_next[std::size_t(x) + 2] += e;
        }
        m_err.swap(m_next);
    }
    std::memset(packed, 0, packedBytes);
    if (m_bits == 8) {
        std::memcpy(packed, m_level.data(), std::min<std::size_t>(packedBytes, m_level.size()));
        return;
    }
    const int perByte = 8 / m_bits;
    for (int32_t x = 0; x < m_width; ++x) {
        std::size_t byte = std::size_t(x) / perByte;
        if (byte >= packedBytes)
            break;
        int shift = 8 - m_bits * (x % perByte + 1);
        packed[byte] |= uint8_t(m_level[std::size_t(x)] << shift);
    }
}

} // namespace ripcore
