/*
 * Checks the conversion between code numbers and names in both directions, with the fallback for
 * unknown names and the treatment of short buffers.
 */
#include "CodeMarker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CodeMarkerNames, EveryOfferedNameConvertsBothWays)
{
    int offered = 0;
    // The range reaches beyond the valid numbers on both sides. Two numbers sharing a name would
    // fail here, since GetEncode can return only one of them.
    for (int32_t mode = -1; mode < 300; ++mode) {
        char buf[73];
        if (!GetEncodeName(mode, buf, sizeof buf))
            continue;
        ++offered;
        EXPECT_EQ(GetEncode(buf), mode) << buf;
    }
    EXPECT_EQ(offered, 79);
}

TEST(CodeMarkerNames, LookupsAndFallbacks)
{
    struct Case { const char *name; int32_t mode; } cases[] = {
        {"QR Code", 58}, {"qr code", 1}, {"", 1}, {nullptr, 1}, {"Code 2 of 5 Data Logic", 6},
        {"Maxicode", 57}, {"USPS OneCode", 85}, {"Micro QR Code", 97}, {"QR Code ", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetEncode(c.name), c.mode) << (c.name ? c.name : "null");

    // 57, 85 and 97 are found by name above, yet no name is offered for them.
    for (int32_t mode : {0, 5, 57, 85, 97, 143}) {
        char buf[8] = "keep";
        EXPECT_FALSE(GetEncodeName(mode, buf, sizeof buf)) << mode;
        EXPECT_STREQ(buf, "keep");
    }
    EXPECT_FALSE(GetEncodeName(58, nullptr, 10));
}

TEST(CodeMarkerNames, LongestNameNeedsSeventyThreeBytes)
{
    // The name has 72 characters and its zero is byte 73; the fill shows that nothing after it is
    // written.
    char buf[80];
    std::memset(buf, 'x', sizeof buf);
    ASSERT_TRUE(GetEncodeName(138, buf, 73));
    EXPECT_EQ(std::strlen(buf), 72u);
    EXPECT_EQ(buf[73], 'x');

    char small[72];
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(GetEncodeName(138, small, sizeof small));
    EXPECT_EQ(small[0], 'x');
}
