/*
 * Turns rows of 8-bit values into packed dot levels. The constructor builds the lookup tables for
 * the chosen method, and row then works from them. The ordered path picks a table by the dot's
 * cell and packs 64 levels at a time; diffusion screens a whole row, handing its rounding error to
 * later dots and the next row. Diffusion ignores y and goes by the order of calls alone, so an
 * object serves one pass over one plane.
 */
#include "Screen.h"

#include <algorithm>
#include <cstring>

namespace ripcore {

namespace {
const uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// n / 16 rounded toward zero, as the division does, without dividing.
inline int divide16(int n)
{
    // A negative n gets 15 added before the shift: -17 gives -2 >> 4 = -1, where the plain shift
    // would give -2.
    return (n + ((n >> 31) & 15)) >> 4;
}

// Packs levels of BITS bits, most significant first; bytes past the last
// level are zero.
template <int BITS>
void packLevels(const uint8_t *levels, int32_t count, uint8_t *packed, std::size_t packedBytes)
{
    constexpr int kPer = 8 / BITS;
    const std::size_t whole = std::min<std::size_t>(packedBytes, std::size_t(count) / kPer);
    for (std::size_t byte = 0; byte < whole; ++byte) {
        const uint8_t *l = levels + byte * kPer;
        unsigned v = 0;
        for (int i = 0; i < kPer; ++i)
            v = (v << BITS) | l[i];
        packed[byte] = uint8_t(v);
    }
    if (whole < packedBytes) {
        // The last, partly filled byte.
        unsigned v = 0;
        const int32_t first = int32_t(whole * kPer);
        // With 2 bits and 5 levels, one byte is whole and the fifth level lands in the top two
        // bits of the next.
        for (int i = 0; i < kPer; ++i)
            v = (v << BITS) | (first + i < count ? levels[first + i] : 0u);
        packed[whole] = uint8_t(v);
        std::memset(packed + whole + 1, 0, packedBytes - whole - 1);
    }
}
} // namespace

Screen::Screen(Method method, int bits, int32_t width)
    : m_method(method), m_bits(bits), m_levels((1 << bits) - 1), m_width(width)
{
    const int L = m_levels;
    if (m_method == Ordered) {
        // threshold in [0, 255): (v * L + t) / 255 spreads the levels evenly
        m_ordered.resize(64 * 256);
        for (int c = 0; c < 64; ++c) {
            // Cell values 0 to 63 become thresholds 1 to 253, so value 0 gives level 0 and value
            // 255 gives level L in every cell.
            const int th = (kBayer[c / 8][c % 8] * 255 + 127) / 64;
            for (int v = 0; v < 256; ++v) {
                const int q = (v * L + th) / 255;
                m_ordered[std::size_t(c) * 256 + std::size_t(v)] = uint8_t(q > L ? L : q);
            }
        }
    } else {
        // Rounds to the nearest level: at 2 bits, 100 gives (300 + 127) / 255 = 1, and level 1
        // stands for 85.
        for (int v = 0; v < 256; ++v)
            m_levelOf[v] = uint8_t((v * L + 127) / 255);
        for (int q = 0; q <= L; ++q)
            m_valueOf[q] = q * 255 / L;
        // Dot x is held at index x + 1; the spare cell on each side lets row spread errors without
        // edge tests.
        m_err.assign(std::size_t(width) + 2, 0);
        m_next.assign(std::size_t(width) + 2, 0);
        m_level.resize(std::size_t(width));
    }
}

// Packs count levels into packedBytes bytes (the rest of them zero).
void Screen::pack(const uint8_t *levels, int32_t count, uint8_t *packed, std::size_t packedBytes) const
{
    switch (m_bits) {
    case 1: packLevels<1>(levels, count, packed, packedBytes); break;
    case 2: packLevels<2>(levels, count, packed, packedBytes); break;
    case 4: packLevels<4>(levels, count, packed, packedBytes); break;
    default:
        std::memset(packed, 0, packedBytes);
        std::memcpy(packed, levels, std::min<std::size_t>(packedBytes, std::size_t(count)));
        break;
    }
}

void Screen::row(const uint8_t *values, int32_t y, uint8_t *packed, std::size_t packedBytes)
{
    if (m_method == Ordered) {
        // Blocks of 64 levels on the stack, each a whole number of bytes:
        // nothing is kept in the object.
        constexpr int32_t kBlock = 64;
        const uint8_t *cells = m_ordered.data() + std::size_t(y & 7) * 8 * 256;
        uint8_t levels[kBlock];
        std::size_t at = 0;
        for (int32_t x0 = 0; x0 < m_width && at < packedBytes; x0 += kBlock) {
            const int32_t n = std::min(kBlock, m_width - x0);
            for (int32_t i = 0; i < n; ++i)
                levels[i] = cells[std::size_t((x0 + i) & 7) * 256 + values[x0 + i]];
            // A full block fills 8 bytes at 1 bit and 64 at 8 bits, so just the last block can end
            // inside a byte.
            const std::size_t bytes = std::min((std::size_t(n) * std::size_t(m_bits) + 7) / 8, packedBytes - at);
            pack(levels, n, packed + at, bytes);
            at += bytes;
        }
        std::memset(packed + at, 0, packedBytes - at);
        return;
    }
    std::fill(m_next.begin(), m_next.end(), 0);
    int *err = m_err.data();
    int *next = m_next.data();
    uint8_t *level = m_level.data();
    for (int32_t x = 0; x < m_width; ++x) {
        // Errors are summed in sixteenths and divided here. v may leave 0..255; the lookup alone
        // is clamped, so the excess stays in e and reaches the neighbours.
        const int v = values[x] + divide16(err[x + 1]);
        const int q = m_levelOf[std::clamp(v, 0, 255)];
        const int e = v - m_valueOf[q];
        level[x] = uint8_t(q);
        // The weights 7, 3, 5 and 1 add up to 16: an error of 15 passes on 105, 45, 75 and 15
        // sixteenths. Shares beyond either edge land in the spare cells, which are not read.
        err[x + 2] += e * 7;
        next[x] += e * 3;
        next[x + 1] += e * 5;
        next[x + 2] += e;
    }
    // The errors gathered for the row below become current; the used row is cleared at the start
    // of the next call.
    m_err.swap(m_next);
    pack(level, m_width, packed, packedBytes);
}

} // namespace ripcore
