#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ripcore {

// Screens 8-bit plane rows to 1, 2, 4 or 8 bits a dot, packed from the most
// significant bits: ordered (8 x 8 Bayer) or error diffusion (Floyd and
// Steinberg; the error rows are kept between calls, so rows come in order).
// An ordered screen keeps nothing between rows: one object may screen
// several rows at once from different threads.
class Screen
{
public:
    enum Method { Ordered, Diffusion };
    Screen(Method method, int bits, int32_t width);
    void row(const uint8_t *values, int32_t y, uint8_t *packed, std::size_t packedBytes);

private:
    void pack(const uint8_t *levels, int32_t count, uint8_t *packed, std::size_t packedBytes) const;

    Method m_method;
    int m_bits;
    int m_levels;
    int32_t m_width;
    // Ordered: the level of value v at Bayer cell c, m_ordered[c * 256 + v].
    std::vector<uint8_t> m_ordered;
    // Diffusion: the level of a clamped value, and the value of a level.
    uint8_t m_levelOf[256] = {};
    int m_valueOf[256] = {};
    std::vector<int> m_err;
    std::vector<int> m_next;
    std::vector<uint8_t> m_level;
};

} // namespace ripcore
