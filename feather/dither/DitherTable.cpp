/*
 * Turns grey images or uniform tints into dither templates at three depths. Image calls go
 * straight to the shared diffusion; tint calls first build a grey image of one value and then take
 * the same path. The dot parity carries over from call to call, so the same input can give a
 * different template the second time.
 */
#include "DitherTable.h"
#include "SeedTables.h"

#include <climits>
#include <cstdint>
#include <new>

using namespace trelvo::feather;

namespace {

struct LinearTone
{
    // Indexed by 255 - grey: white gives level 0 and black 2550, which equals kFullDot.
    int32_t curve[256];
    LinearTone()
    {
        for (int i = 0; i < 256; ++i)
            curve[i] = 10 * i;
    }
};
const LinearTone g_tone;
const DitherTables g_tables{g_tone.curve, kSeedError, kSeedFeedback};

// Flips with every dot any call places; it outlives the calls.
int g_dotParity = 0;

// Sizes a caller could not have allocated (negative, or a buffer beyond 2 GB)
// are refused rather than computed with an overflow.
bool sizesValid(int width, int height)
{
    // The product is formed in 64 bits, so 50000 x 50000 is refused instead of wrapping. Zero
    // sizes pass and count as success.
    return width >= 0 && height >= 0
           && paddedRowBytes(width, 8) * int64_t(height) <= INT_MAX;
}

template <int Bits>
int diffuseImage(const unsigned char *src, unsigned char *dst, int width, int height)
{
    if (!src || !dst || !sizesValid(width, height))
        return 0;
    return diffuse<Bits>(src, dst, width, height, g_tables, g_dotParity) ? 1 : 0;
}

template <int Bits>
int diffuseTint(unsigned char *dst, int width, int height, int level)
{
    if (!dst || !sizesValid(width, height))
        return 0;
    const float factor = 2.55f;
    // 2.55f is slightly below 2.55, so level 100 truncates to 254 and not 255. Levels outside 0 to
    // 100 wrap: 101 gives 257, hence 1.
    const auto grey = uint8_t(int64_t(double(level) * double(factor)) & 0xFF);
    // Sized with padded rows because diffuse steps through the source by that stride.
    const size_t bytes = size_t(paddedRowBytes(width, 8) * height);
    auto *tint = new (std::nothrow) unsigned char[bytes ? bytes : 1];
    if (!tint)
        return 0;
    std::fill(tint, tint + bytes, grey);
    const int result = diffuseImage<Bits>(tint, dst, width, height);
    delete[] tint;
    return result;
}

} // namespace

int TL_GetImageTempateData_1Bit(unsigned char *src, unsigned char *dst, int width, int height)
{
    return diffuseImage<1>(src, dst, width, height);
}

int TL_GetImageTempateData_2Bit(unsigned char *src, unsigned char *dst, int width, int height)
{
    return diffuseImage<2>(src, dst, width, height);
}

int TL_GetImageTempateData_4Bit(unsigned char *src, unsigned char *dst, int width, int height)
{
    return diffuseImage<4>(src, dst, width, height);
}

int TL_GetTempateData_1Bit(unsigned char *dst, int width, int height, int level)
{
    return diffuseTint<1>(dst, width, height, level);
}

int TL_GetTempateData_2Bit(unsigned char *dst, int width, int height, int level)
{
    return diffuseTint<2>(dst, width, height, level);
}

int TL_GetTempateData_4Bit(unsigned char *dst, int width, int height, int level)
{
    return diffuseTint<4>(dst, width, height, level);
}
