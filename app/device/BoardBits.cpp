/*
 * Reads, replaces and compares bit fields in 8, 16 and 32-bit words, and converts numbers to and
 * from fixed point. The exported bit functions are thin calls into shared templates, where the
 * word's type sets the size limit. Each template tests the field with fits before it shifts
 * anything, so a refused field comes back as 0, false or -2. Nothing is kept between calls.
 */
#include "BoardBits.h"

namespace {

template <typename T>
bool fits(unsigned shift, unsigned width)
{
    // Testing shift first keeps the subtraction from wrapping, and subtracting keeps a huge width
    // from overflowing a sum. For 16 bits at shift 12, width 4 passes and width 5 is refused.
    return width >= 1 && shift < sizeof(T) * 8 && width <= sizeof(T) * 8 - shift;
}

template <typename T>
T mask(unsigned width)
{
    // The full width is a case of its own because shifting a 32-bit 1 by 32 is undefined. Width 3
    // gives 8 - 1 = 7.
    return width >= sizeof(T) * 8 ? static_cast<T>(~T(0)) : static_cast<T>((T(1) << width) - 1);
}

template <typename T>
T field(T word, unsigned shift, unsigned width)
{
    return static_cast<T>((word >> shift) & mask<T>(width));
}

template <typename T>
T get(T word, unsigned shift, unsigned width)
{
    return fits<T>(shift, width) ? field(word, shift, width) : T(0);
}

template <typename T>
bool read(T word, unsigned shift, unsigned width, T *out)
{
    if (!out || !fits<T>(shift, width))
        return false;
    *out = field(word, shift, width);
    return true;
}

template <typename T>
bool set(T *word, unsigned shift, unsigned width, T value)
{
    if (!word || !fits<T>(shift, width))
        return false;
    // For 0xABCD, shift 4, width 8 and value 0x12, m is 0x0FF0, the cleared word 0xA00D and the
    // result 0xA12D.
    const T m = static_cast<T>(mask<T>(width) << shift);
    *word = static_cast<T>((*word & static_cast<T>(~m)) | static_cast<T>(value << shift));
    return true;
}

template <typename T>
int compare(T a, T b, unsigned shift, unsigned width)
{
    if (!fits<T>(shift, width))
        return -2;
    // Bits outside the field do not count: 0x52 against 0x3F at shift 4, width 4 compares 5 with 3
    // and gives 1.
    const T fa = field(a, shift, width), fb = field(b, shift, width);
    return fa == fb ? 0 : (fa > fb ? 1 : -1);
}

} // namespace

uint8_t getBits8(uint8_t word, unsigned shift, unsigned width) { return get(word, shift, width); }
uint16_t getBits16(uint16_t word, unsigned shift, unsigned width) { return get(word, shift, width); }
uint32_t getBits32(uint32_t word, unsigned shift, unsigned width) { return get(word, shift, width); }

bool readBits8(uint8_t word, unsigned shift, unsigned width, uint8_t *out) { return read(word, shift, width, out); }
bool readBits16(uint16_t word, unsigned shift, unsigned width, uint16_t *out)
{
    if (!out)
        return false;
    *out = 0;
    // A refused field leaves the 0 set above in *out, not its former value.
    return read(word, shift, width, out);
}
bool readBits32(uint32_t word, unsigned shift, unsigned width, uint32_t *out) { return read(word, shift, width, out); }

bool setBits8(uint8_t *word, unsigned shift, unsigned width, uint8_t value) { return set(word, shift, width, value); }
bool setBits16(uint16_t *word, unsigned shift, unsigned width, uint16_t value)
{
    return set(word, shift, width, value);
}
bool setBits32(uint32_t *word, unsigned shift, unsigned width, uint32_t value)
{
    return set(word, shift, width, value);
}

int compareBits8(uint8_t a, uint8_t b, unsigned shift, unsigned width) { return compare(a, b, shift, width); }
int compareBits16(uint16_t a, uint16_t b, unsigned shift, unsigned width) { return compare(a, b, shift, width); }
int compareBits32(uint32_t a, uint32_t b, unsigned shift, unsigned width) { return compare(a, b, shift, width); }

uint16_t packFixed16(double x, unsigned scale)
{
    // The cast cuts the fraction off: 2.5 with scale 100 gives whole 2 and frac 50, packed as
    // 0x0232.
    const unsigned whole = static_cast<unsigned>(x);
    const unsigned frac = static_cast<unsigned>((x - whole) * scale);
    return static_cast<uint16_t>(((whole & 0xFF) << 8) | (frac & 0xFF));
}

uint32_t packFixed32(double x, unsigned scale)
{
    const uint32_t whole = static_cast<uint32_t>(x);
    const uint32_t frac = static_cast<uint32_t>((x - whole) * scale);
    return (whole << 16) + frac;
}

double unpackFixed16(uint16_t value, unsigned scale)
{
    const double high = value >> 8;
    // Scale 0 would divide by zero, so the integer part alone is returned.
    return scale == 0 ? high : high + static_cast<double>(value & 0xFF) / scale;
}

double unpackFixed32(uint32_t value, unsigned scale)
{
    const double high = value >> 16;
    return scale == 0 ? high : high + static_cast<double>(value & 0xFFFF) / scale;
}
