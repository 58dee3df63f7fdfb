/*
 * Tests how array elements are found by the index in their names and copied into plain memory.
 * Small XML fragments are parsed into a tree, and the lookups then fill a buffer preset to a known
 * value, so elements that were not touched can be told from those that were. The return value and
 * the buffer are checked separately, because a lookup that fails keeps what it stored before the
 * failure. The two-dimensional lookup adds a level of row groups and treats repeated groups and
 * bad rows differently from the flat one.
 */
#include "ParamFile.h"
#include "ParamLookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A group from a hand-made document fragment.
ParamGroup tree(const std::string &body)
{
    // The name attribute on the root is needed, since a root without attributes is refused. A
    // fragment that does not parse is reported with its text, and the test then goes on with an
    // empty tree.
    ParamGroup g;
    EXPECT_TRUE(LoadParamFile(("<group name=\"G\">" + body + "</group>").c_str(), g)) << body;
    return g;
}

std::string p(const std::string &name, const std::string &type, const std::string &value)
{
    return "<param name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

std::string arr(const std::string &name, const std::string &params)
{
    return "<group name=\"" + name + "\">" + params + "</group>";
}

} // namespace

TEST(ParamLookup, OneDimension)
{
    struct Case
    {
        const char *what;
        std::string body;
        bool ok;
        std::vector<int32_t> expected; // 4 elements, preset 7
    };
    // A missing group is no error, and an index outside 0 to 3 is skipped. An element of another
    // type ends the lookup: with int 1, uint 2, int 3 the first is stored and the third never
    // reached. If the group name occurs twice, both are read in order, so element 1 goes from 1 to
    // 2.
    const Case cases[] = {
        {"absent group", p("nBoardItem_0", "int", "1"), true, {7, 7, 7, 7}},
        {"elements by index", arr("nBoardItem", p("nBoardItem_2", "int", "5") + p("nBoardItem_0", "int", "-3")), true,
         {-3, 7, 5, 7}},
        {"outside the array skipped", arr("nBoardItem", p("nBoardItem_40", "int", "1") + p("nBoardItem_-1", "int", "1")
                                                            + p("nBoardItem_3", "int", "9")),
         true, {7, 7, 7, 9}},
        {"other type stops", arr("nBoardItem", p("nBoardItem_0", "int", "1") + p("nBoardItem_1", "uint", "2")
                                                   + p("nBoardItem_2", "int", "3")),
         false, {1, 7, 7, 7}},
        {"name outside the layout", arr("nBoardItem", p("nBoardItemX", "int", "1")), false, {7, 7, 7, 7}},
        {"no digits is element 0", arr("nBoardItem", p("nBoardItem_", "int", "4")), true, {4, 7, 7, 7}},
        {"every group of the name", arr("nBoardItem", p("nBoardItem_0", "int", "1") + p("nBoardItem_1", "int", "1"))
                                        + arr("nBoardItem", p("nBoardItem_1", "int", "2")),
         true, {1, 2, 7, 7}},
    };
    for (const auto &c : cases) {
        std::vector<int32_t> dest(4, 7);
        EXPECT_EQ(ReadParamArray(tree(c.body), "nBoardItem", dest.data(), 4, "int"), c.ok) << c.what;
        EXPECT_EQ(dest, c.expected) << c.what;
    }
    // An absent group alone would return true, so the false here comes from the null destination.
    EXPECT_FALSE(ReadParamArray(tree(""), "nBoardItem", nullptr, 4, "int"));
}

// Elements are stored at the width of their type, so a wrong width would spoil the neighbours.
TEST(ParamLookup, ElementWidthsByType)
{
    ParamGroup g = tree(arr("b", p("b_1", "bool", "true") + p("b_2", "bool", "false"))
                        + arr("d", p("d_1", "double", "2.5")) + arr("s", p("s_0", "string", "x"))
                        + arr("h", p("h_0", "hex", "0xFFFFFFFF")));
    // Four one-byte flags preset to 9. Writing true to element 1 as a wider value would overwrite
    // element 3, which has to stay 9.
    unsigned char flags[4] = {9, 9, 9, 9};
    EXPECT_TRUE(ReadParamArray(g, "b", flags, 4, "bool"));
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{9, 1, 0, 9}));
    double d[3] = {0, 0, 0};
    EXPECT_TRUE(ReadParamArray(g, "d", d, 3, "double"));
    EXPECT_EQ(d[1], 2.5);
    EXPECT_EQ(d[2], 0.0);
    // The call succeeds but copies no text, so the caller has to fetch string elements itself.
    char text[8] = "abc";
    EXPECT_TRUE(ReadParamArray(g, "s", text, 8, "string")) << "text arrays store nothing";
    EXPECT_STREQ(text, "abc");
    uint32_t h[1] = {0};
    EXPECT_TRUE(ReadParamArray(g, "h", h, 1, "hex"));
    EXPECT_EQ(h[0], 4294967295u);
}

TEST(ParamLookup, TwoDimensions)
{
    // Names a row group the way the lookup expects it, with the row number after the array name.
    auto row = [](int r, const std::string &params) { return arr("nBoardHeadItem_" + std::to_string(r), params); };
    struct Case
    {
        const char *what;
        std::string body;
        bool ok;
        std::vector<int32_t> expected; // 3 rows of 2, preset 0
    };
    // The row number picks the place, not the order in the file: nBoardHeadItem_2_1 goes to 2 * 2
    // + 1 = 5. A wrong type inside a row ends that row only and the call still returns true, while
    // a row group with a foreign name makes it fail. Unlike the flat lookup, only the first group
    // of the name is read.
    const Case cases[] = {
        {"rows out of order keep their own rows",
         arr("nBoardHeadItem", row(2, p("nBoardHeadItem_2_1", "int", "21")) + row(0, p("nBoardHeadItem_0_0", "int", "1"))),
         true, {1, 0, 0, 0, 0, 21}},
        {"row outside skipped", arr("nBoardHeadItem", row(40, p("nBoardHeadItem_40_0", "int", "1"))), true,
         {0, 0, 0, 0, 0, 0}},
        {"row name outside the layout", arr("nBoardHeadItem", arr("headItem_2", p("headItem_2_0", "int", "1"))), false,
         {0, 0, 0, 0, 0, 0}},
        {"no digits is row 0, read from the row groups of that number",
         arr("nBoardHeadItem", arr("nBoardHeadItemX", p("x", "int", "5")) + row(0, p("nBoardHeadItem_0_1", "int", "5"))),
         true, {0, 5, 0, 0, 0, 0}},
        {"a bad row stops only that row",
         arr("nBoardHeadItem", row(1, p("nBoardHeadItem_1_0", "int", "3") + p("nBoardHeadItem_1_1", "uint", "4"))
                                   + row(2, p("nBoardHeadItem_2_0", "int", "5"))),
         true, {0, 0, 3, 0, 5, 0}},
        {"only the first group of the name",
         arr("nBoardHeadItem", row(0, p("nBoardHeadItem_0_0", "int", "1")))
             + arr("nBoardHeadItem", row(0, p("nBoardHeadItem_0_0", "int", "2"))),
         true, {1, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        // A new buffer for each case, so that no value of an earlier case can hide a missing
        // write.
        std::vector<int32_t> dest(6, 0);
        EXPECT_EQ(ReadParamArray2D(tree(c.body), "nBoardHeadItem", dest.data(), 3, 2, "int"), c.ok) << c.what;
        EXPECT_EQ(dest, c.expected) << c.what;
    }
    EXPECT_FALSE(ReadParamArray2D(tree(""), "nBoardHeadItem", nullptr, 3, 2, "int"));
}
