/*
 * Pins the reading rules for numbers and flags in attribute texts, the fixed six-decimal output
 * and the lookup of repeated attribute names. The expected values sit mostly at the edges, where
 * wrapping, clamping and ignored trailing text meet.
 */
#include "XmlNode.h"

#include <gtest/gtest.h>
#include <limits>

TEST(XmlValue, IntegersReadAsTheWriterWroteThem)
{
    struct Case
    {
        const char *text;
        int32_t value;
    };
    // "2147483648" wraps to the minimum because it still fits 32 unsigned bits, while the
    // twenty-digit text is too long even for 64 bits and must clamp.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {" 15abc", 15},
        {"+7", 7},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"4294967295", -1},          // "%u" of -1
        {"2147483648", std::numeric_limits<int32_t>::min()},
        {"99999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"2.7", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(xmlvalue::toInt32(c.text), c.value) << c.text;
}

TEST(XmlValue, FlagsAndDoubles)
{
    EXPECT_TRUE(xmlvalue::toFlag("2"));
    EXPECT_TRUE(xmlvalue::toFlag("-1"));
    // The word has no leading digits, so it reads as 0 and therefore false.
    EXPECT_FALSE(xmlvalue::toFlag("true"));
    EXPECT_FALSE(xmlvalue::toFlag("0"));

    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("-2.5"), -2.5);
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble(" .5x"), 0.5);
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("inf"), 0.0);
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("1e400"), std::numeric_limits<double>::max());
    EXPECT_DOUBLE_EQ(xmlvalue::toDouble("1e-400"), 0.0);

    EXPECT_EQ(xmlvalue::fromDouble(0.0), "0.000000");
    EXPECT_EQ(xmlvalue::fromDouble(2.5), "2.500000");
    // The seventh decimal is rounded, not cut: ...5678 becomes ...5679.
    EXPECT_EQ(xmlvalue::fromDouble(-12.3456789), "-12.345679");
}

TEST(XmlNode, AttributeLookupTakesTheLaterPair)
{
    XmlNode n;
    AddAttribute(n.attributes, "a", "1");
    AddNumberAttribute(n.attributes, "a", static_cast<uint32_t>(-1));
    // Both pairs stay in the list; the lookup below, not the append, picks the later one. Names
    // are case-sensitive.
    ASSERT_EQ(n.attributes.size(), 2u);
    ASSERT_NE(n.attribute("a"), nullptr);
    EXPECT_EQ(*n.attribute("a"), "4294967295");
    EXPECT_EQ(n.attribute("A"), nullptr);
}
