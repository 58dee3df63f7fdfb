#pragma once
#include "CPrintEclosion.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A program folder with a "SpecialPRN" folder, and an object that reads it.
class FeatherEclosion : public ::testing::Test
{
protected:
    trelvo::test::TempDir dir{"feather"};
    CPrintEclosion eclosion{dir.path()};

    // Writes "SpecialPRN/SpecialPRN.prn": an 8-bit BMP whose stored row y,
    // column x has grey(x, y).
    void writeTemplate(int width, int height, const std::function<uint8_t(int, int)> &grey)
    {
        const int stride = ((8 * width + 31) / 32) * 4;
        std::string bytes(1078 + size_t(stride) * height, '\0');
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char(v >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, uint32_t(bytes.size()));
        put32(10, 1078);
        put32(14, 40);
        put32(18, uint32_t(width));
        put32(22, uint32_t(height));
        bytes[26] = 1;
        bytes[28] = 8;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x)
                // Padding bytes carry a value that would show if read as pixels.
                bytes[1078 + size_t(y) * stride + x] = char(x < width ? grey(x, y) : 0x40);
        ASSERT_TRUE(trelvo::test::writeFile(dir.file("SpecialPRN/SpecialPRN.prn"), bytes));
    }
};

// 2-bit or 1-bit pixel of a packed row.
inline unsigned packedPixel(const uint8_t *row, int x, int bits)
{
    const int perByte = 8 / bits;
    return (row[x / perByte] >> (8 - bits - bits * (x % perByte))) & ((1u << bits) - 1);
}
