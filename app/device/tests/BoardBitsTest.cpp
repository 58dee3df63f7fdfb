// Bit fields and fixed-point words of the board parameters.
#include "BoardBits.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardBits, FieldsOfSixteenBitWords)
{
    struct Case
    {
        unsigned shift, width;
        uint16_t get;     // getBits16(0xABCD, ...)
        bool fits;
        uint16_t afterSet; // setBits16(0xABCD, ..., 0x12)
    };
    // Shift 4 and width 8 pick 0xBC out of 0xABCD, and writing 0x12 there gives 0xA12D. With width
    // 4 at shift 12 only the low four bits of 0x12 go in, hence 0x2BCD. Fields that do not fit
    // read as 0 and leave the word alone.
    const Case cases[] = {
        {4, 8, 0xBC, true, 0xA12D},
        {12, 8, 0, false, 0xABCD},  // beyond the word
        {12, 4, 0xA, true, 0x2BCD}, // ends exactly at the top
        {0, 16, 0xABCD, true, 0x0012},
        {0, 0, 0, false, 0xABCD},   // no width
        {16, 1, 0, false, 0xABCD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " width " << c.width);
        EXPECT_EQ(getBits16(0xABCD, c.shift, c.width), c.get);
        // A preset other than 0 shows whether a refused read really clears the output.
        uint16_t out = 0x5555;
        EXPECT_EQ(readBits16(0xABCD, c.shift, c.width, &out), c.fits);
        EXPECT_EQ(out, c.fits ? c.get : 0); // the 16-bit reader clears its output first
        uint16_t word = 0xABCD;
        EXPECT_EQ(setBits16(&word, c.shift, c.width, 0x12), c.fits);
        EXPECT_EQ(word, c.afterSet);
    }
    EXPECT_FALSE(readBits16(0xABCD, 0, 4, nullptr));
    EXPECT_FALSE(setBits16(nullptr, 0, 4, 1));
}

TEST(BoardBits, EightAndThirtyTwoBitWords)
{
    EXPECT_EQ(getBits8(0xA5, 4, 4), 0xA);
    EXPECT_EQ(getBits8(0xA5, 5, 4), 0);
    uint8_t b = 0x77;
    // 6 + 4 passes bit 8, so the read is refused.
    EXPECT_FALSE(readBits8(0xA5, 6, 4, &b));
    EXPECT_EQ(b, 0x77); // untouched
    EXPECT_TRUE(readBits8(0xA5, 0, 8, &b));
    EXPECT_EQ(b, 0xA5);
    uint8_t w8 = 0xFF;
    // Clears bits 2 to 4, mask 0x1C, which turns 0xFF into 0xE3.
    EXPECT_TRUE(setBits8(&w8, 2, 3, 0));
    EXPECT_EQ(w8, 0xE3);

    EXPECT_EQ(getBits32(0xF0000000u, 28, 4), 0xFu);
    uint32_t d = 1;
    EXPECT_TRUE(readBits32(0xDEADBEEFu, 0, 32, &d));
    EXPECT_EQ(d, 0xDEADBEEFu);
    uint32_t w32 = 0;
    EXPECT_TRUE(setBits32(&w32, 31, 1, 1));
    EXPECT_EQ(w32, 0x80000000u);
    EXPECT_FALSE(setBits32(&w32, 31, 2, 1));
}

TEST(BoardBits, Compare)
{
    EXPECT_EQ(compareBits32(5, 9, 0, 4), -1);
    EXPECT_EQ(compareBits32(9, 5, 0, 4), 1);
    // 30 + 4 exceeds 32; -2 keeps a field that does not fit apart from the order results -1, 0 and
    // 1.
    EXPECT_EQ(compareBits32(5, 9, 30, 4), -2);
    // The low bytes are equal, so the differing high bytes must not count.
    EXPECT_EQ(compareBits16(0x0F01, 0xFF01, 0, 8), 0);
    EXPECT_EQ(compareBits8(0x80, 0x7F, 7, 1), 1);
}

TEST(BoardBits, FixedPoint)
{
    // The high byte holds the whole part, 3, and the low byte the fraction times the scale: 0.5 *
    // 100 = 50 = 0x32.
    EXPECT_EQ(packFixed16(3.5, 100), 0x0332);
    EXPECT_DOUBLE_EQ(unpackFixed16(0x0332, 100), 3.5);
    // Scale 0 drops the fraction instead of dividing by it.
    EXPECT_DOUBLE_EQ(unpackFixed16(0x0332, 0), 3.0);
    EXPECT_EQ(packFixed32(12.25, 1000), (12u << 16) + 250u);
    EXPECT_DOUBLE_EQ(unpackFixed32((12u << 16) + 250u, 1000), 12.25);
    EXPECT_DOUBLE_EQ(unpackFixed32((12u << 16) + 250u, 0), 12.0);
}

} // namespace
