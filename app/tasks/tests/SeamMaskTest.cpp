// The feathering masks a fresh install carries for the vertical cut, read from
// the staged program folder the way the cut indexes them: the byte for seam
// byte i and line n at n + i x 8192 b.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

struct Shipped
{
    uint32_t bits;
    uint64_t size;
};
// 128 b columns of 8192 b lines; the 1-bit file is 2 MiB because the
// feathering library reads that much of it.
const Shipped kShipped[] = {{1, 2097152}, {2, 4194304}, {4, 16777216}};

std::string maskFile(uint32_t bits)
{
    return trelvo::test::readFile(trelvo::test::binDir() + "/SpecialPRN/SaveInkHaze_" + std::to_string(bits) + ".prn");
}

int setBits(uint8_t v)
{
    return __builtin_popcount(v);
}

// Empty when the table is laid out as the cut reads it; otherwise what is wrong.
std::string layoutFault(const std::string &mask, uint32_t b)
{
    const uint64_t lines = uint64_t(8192) * b;
    const uint32_t columns = 128 * b;
    if (mask.size() < lines * columns)
        return "too small";
    const auto byteAt = [&](uint64_t n, uint32_t i) { return uint8_t(mask[std::size_t(n + i * lines)]); };
    std::ostringstream fault;
    for (uint32_t i = 0; i < columns; ++i) {
        // The right half's share rises evenly across the seam, from nothing
        // at its left edge to everything at its right edge.
        uint64_t set = 0;
        for (uint64_t n = 0; n < lines; ++n)
            set += uint64_t(setBits(byteAt(n, i)));
        const double share = double(set) / double(lines * 8);
        const double expected = (i + 0.5) / columns;
        if (std::fabs(share - expected) > 0.02) {
            fault << "seam byte " << i << " gives " << share << " of its dots to the right, expected about "
                  << expected;
            return fault.str();
        }
    }
    // A pixel goes to one half whole: its b bits are all set or all clear.
    const uint8_t pixel = uint8_t((1u << b) - 1);
    for (uint32_t i = 0; i < columns; i += 7)
        for (uint64_t n = 0; n < lines; ++n)
            for (uint32_t shift = 0; shift < 8; shift += b) {
                const uint8_t bits = uint8_t((byteAt(n, i) >> shift) & pixel);
                if (bits != 0 && bits != pixel) {
                    fault << "line " << n << ", seam byte " << i << " splits a pixel";
                    return fault.str();
                }
            }
    // The dots of one seam byte change from line to line.
    const uint32_t middle = columns / 2;
    uint64_t changes = 0;
    for (uint64_t n = 1; n < lines; ++n)
        changes += byteAt(n, middle) != byteAt(n - 1, middle);
    if (changes < lines / 2) {
        fault << "the middle of the seam repeats from line to line (" << changes << " changes)";
        return fault.str();
    }
    return {};
}

// The same table stored line after line instead of column after column.
std::string transposed(const std::string &mask, uint32_t b)
{
    const uint64_t lines = uint64_t(8192) * b;
    const uint32_t columns = 128 * b;
    std::string rows(std::size_t(lines * columns), '\0');
    for (uint32_t i = 0; i < columns; ++i)
        for (uint64_t n = 0; n < lines; ++n)
            rows[std::size_t(n * columns + i)] = mask[std::size_t(n + i * lines)];
    return rows;
}

TEST(SeamMaskFiles, EveryDepthShipsAMaskLaidOutColumnAfterColumn)
{
    for (const Shipped &s : kShipped) {
        SCOPED_TRACE("SaveInkHaze_" + std::to_string(s.bits) + ".prn");
        const std::string mask = maskFile(s.bits);
        ASSERT_EQ(mask.size(), s.size);
        EXPECT_EQ(layoutFault(mask, s.bits), "");
        // The check tells a table stored the other way round.
        EXPECT_NE(layoutFault(transposed(mask, s.bits), s.bits), "");
    }
}

TEST(SeamMaskFiles, TheOneBitFileRepeatsItsTableToTheLengthTheFeatheringLibraryReads)
{
    const std::string mask = maskFile(1);
    ASSERT_EQ(mask.size(), 2097152u);
    EXPECT_TRUE(mask.compare(1048576, 1048576, mask, 0, 1048576) == 0);
}

} // namespace
