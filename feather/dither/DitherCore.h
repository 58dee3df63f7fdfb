#pragma once
// Serpentine error diffusion with seeding, output feedback and the highlight
// rule. Header-only so that the seed-table generator can run the very same
// diffusion with empty tables; the library instantiates it once per depth.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace trelvo::feather {

constexpr int kSeedRows = 266;
constexpr int kSeedColumns = 256;
constexpr int kFullDot = 2550;

// The tables a diffusion reads: the tone curve (ink level of 255 - grey) and
// the seed tables (rows of kSeedColumns entries).
struct DitherTables
{
    const int32_t *toneCurve;
    const int32_t (*error)[kSeedColumns];
    const int32_t (*feedback)[kSeedColumns];
};

// Row of the seed tables for an ink level 3..2549.
inline int seedRow(int level)
{
    return level <= 10 ? level - 3 : (level - 1) / 10 + 7;
}

// Highlight rule of the lightest levels 3..22: pixels after a dot, and the
// error then imposed.
constexpr int kHighlightSpacing[20] = {14, 14, 14, 11, 13, 11, 10, 12, 9, 9,
                                       8, 8, 9, 9, 9, 8, 8, 8, 7, 7};
constexpr int kHighlightError[20] = {-219, -206, -269, -260, -255, -247, -289, -310, -257, -163,
                                     -171, -271, -319, -196, -388, -251, -343, -168, -174, -208};

// Padded row length in bytes at the given bits per pixel (whole 32-bit words).
inline int64_t paddedRowBytes(int64_t width, int bits)
{
    return ((width * bits + 31) >> 3) & ~int64_t(3);
}

// No-op observer; the generator passes one that records the state reaching a pixel.
struct NoProbe
{
    void operator()(int, int, int32_t, int32_t) const {}
};

// Dithers w x h grey pixels (rows of paddedRowBytes(w, 8)) into a template of
// Bits per pixel. parity is the process-wide dot parity, flipped per dot.
template <int Bits, class Probe = NoProbe>
bool diffuse(const uint8_t *src, uint8_t *dst, int w, int h, const DitherTables &tables,
             int &parity, Probe probe = Probe())
{
    static_assert(Bits == 1 || Bits == 2 || Bits == 4, "1, 2 or 4 bits per pixel");
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kCode = (0xFFu << (8 - Bits)) & 0xFFu;
    const int64_t srcStride = paddedRowBytes(w, 8);
    const int64_t dstStride = paddedRowBytes(w, Bits);
    std::memset(dst, 0, size_t(dstStride * h));
    if (w <= 0 || h <= 0)
        return true;

    std::vector<int32_t> work;
    std::vector<uint8_t> damp;
    try {
        work.assign(size_t(w) * 5, 0);
        damp.assign(size_t(w) * 2, 0);
    } catch (...) {
        return false;
    }
    int32_t *errCur = work.data(), *errNext = errCur + w;
    int32_t *fbCur = errNext + w, *fbNext = fbCur + w;
    int32_t *levelAbove = fbNext + w;
    uint8_t *dampCur = damp.data(), *dampNext = dampCur + w;
    int32_t lastLevel = 0;
    int dotParity = parity & 1;

    for (int y = 0; y < h; ++y) {
        const uint8_t *in = src + srcStride * y;
        uint8_t *out = dst + dstStride * y;
        const bool forward = (y & 1) == 0;
        const int step = forward ? 1 : -1;
        const int last = forward ? w - 1 : 0;
        int seedIndex = 0;
        int highlightCount = 0;
        bool highlightArmed = false;
        for (int x = forward ? 0 : w - 1;; x += step) {
            const int32_t level = tables.toneCurve[255 - in[x]];
            const int32_t above = levelAbove[x];
            if ((std::abs(level - above) > 400 || (above == 0 && level != 0)) && level >= 3
                && level <= 2549) {
                const int r = seedRow(level);
                errCur[x] = tables.error[r][seedIndex];
                dampCur[x] = level >= 1280 ? uint8_t((seedIndex & 1) == 0) : 0;
                fbCur[x] = level > 500 ? tables.feedback[r][seedIndex] : 0;
                if (++seedIndex == 255)
                    seedIndex = 0;
            }
            const int32_t test = (dampCur[x] && level > 300) ? 3 * level / 5 : level;
            dampCur[x] = 0;
            probe(y, x, errCur[x], fbCur[x]);

            const bool dot = test + fbCur[x] + errCur[x] > 0;
            int32_t e;
            int32_t share;
            if (dot) {
                out[x / kPerByte] |= uint8_t(kCode >> (Bits * (x % kPerByte)));
                dotParity ^= 1;
                e = level + errCur[x] - kFullDot;
                share = 44;
                if (level <= 22) {
                    highlightCount = 0;
                    highlightArmed = true;
                }
            } else {
                e = level + errCur[x];
                share = 56;
            }
            if (highlightArmed && level >= 3 && level <= 22) {
                if (std::abs(level - lastLevel) > 50) {
                    highlightCount = 0;
                    highlightArmed = false;
                } else if (++highlightCount >= kHighlightSpacing[level - 3]) {
                    const int32_t q = kHighlightError[level - 3];
                    e = e < q ? 90 * q / 100 : 110 * q / 100;
                    highlightCount = 0;
                    highlightArmed = false;
                }
            }

            const bool rowEnd = x == last;
            if (rowEnd) {
                errNext[x] = e;
                fbNext[x] = dot ? 1683 : 0;
            } else {
                const int32_t p = share * e / 100;
                errCur[x + step] += p;
                errNext[x] = e - p;
                if (dot) {
                    fbNext[x] = 969;
                    fbCur[x + step] += 714;
                    if (dotParity) {
                        dampNext[x + step] = 1;
                        const int behind = x - step;
                        if (behind >= 0 && behind < w)
                            dampNext[behind] = 1;
                    }
                } else {
                    fbNext[x] = 0;
                }
            }
            levelAbove[x] = level;
            lastLevel = level;
            if (rowEnd)
                break;
        }
        std::swap(errCur, errNext);
        std::swap(fbCur, fbNext);
        std::swap(dampCur, dampNext);
    }
    parity = dotParity;
    return true;
}

} // namespace trelvo::feather
