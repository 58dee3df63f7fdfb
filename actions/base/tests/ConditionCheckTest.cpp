/*
 * Pins the pairing check for conditional steps: which lists pass, which row a message names and
 * what ends up in the caller's buffer. The lists are built from bare kind numbers, 11 opening a
 * block and 12 closing it, with the remaining fields at their defaults. Expected messages mostly
 * go through the same GBK conversion as the checked code, so one test compares literal bytes and
 * does not depend on it.
 */
#include "ActionBlocksBase.h"

#include "Gbk.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// Items count up from firstItem. With 5 the third step has item 7, and a message about it names
// row 8.
std::vector<tagTL_ACTIONBLOCKS_NODE> steps(std::initializer_list<int32_t> kinds, int32_t firstItem = 0)
{
    std::vector<tagTL_ACTIONBLOCKS_NODE> list;
    for (int32_t k : kinds) {
        tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
        s.kind = k;
        s.item = firstItem++;
        list.push_back(s);
    }
    return list;
}

// Takes the row as shown in the message, counted from 1, not the item.
std::string notClosed(int row)
{
    return trelvo::text::utf8ToGbk("第 " + std::to_string(row) + " 行没有配套的‘结束条件执行’");
}

std::string notOpened(int row)
{
    return trelvo::text::utf8ToGbk("第 " + std::to_string(row) + " 行前没有‘条件满足执行’");
}

} // namespace

TEST(ConditionCheck, StepListCases)
{
    struct Case
    {
        std::vector<tagTL_ACTIONBLOCKS_NODE> list;
        bool ok;
        std::string message;
    };
    // The row depends on where the search gives up. In 11, 11, 12 the inner pair closes and the
    // block of row 1 is left open at the end. In 11, 11, 11, 12 the search from the second step
    // ends at depth 1, so row 2 is reported before the first block is judged. Kind 13 is no
    // condition step and is passed over, yet it takes up a row.
    const Case cases[] = {
        {steps({}), true, ""},
        {steps({0, 8, 6}), true, ""},
        {steps({11, 12}), true, ""},
        {steps({11, 11, 12, 12}), true, ""},
        {steps({11, 12, 11, 12}), true, ""},
        {steps({11, 8, 11, 0, 12, 8, 12}), true, ""},
        {steps({12}), false, notOpened(1)},
        {steps({11, 8}), false, notClosed(1)},
        {steps({11, 11, 12}), false, notClosed(1)},
        {steps({11, 11, 11, 12}), false, notClosed(2)},
        {steps({11, 12, 12}), false, notOpened(3)},
        {steps({8, 8, 12}, 5), false, notOpened(8)},
        {steps({13, 12}), false, notOpened(2)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        char msg[512];
        // Filled with text and no terminating zero, so the empty message expected on success shows
        // that the call emptied the buffer.
        std::memset(msg, 'x', sizeof msg);
        EXPECT_EQ(ActionBlocks_CheckWorkItemGroupNode(&cases[i].list, msg, sizeof msg), cases[i].ok) << i;
        EXPECT_EQ(std::string(msg), cases[i].message) << i;
    }
}

TEST(ConditionCheck, BuffersAndNulls)
{
    char msg[64] = "before";
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(nullptr, msg, sizeof msg));
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroup(nullptr, msg, sizeof msg));
    EXPECT_STREQ(msg, "before");

    // This list does fail, so the verdict has to be false even with nowhere to put the message.
    // With size 0 not even the first byte may change.
    auto bad = steps({12});
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&bad, nullptr, 100));
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&bad, msg, 0));
    EXPECT_STREQ(msg, "before");

    // Too small for the message: an empty text, still false.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&bad, small, sizeof small));
    EXPECT_EQ(small[0], '\0');

    // Exactly fitting (terminating zero included).
    const std::string text = notOpened(1);
    std::vector<char> exact(text.size() + 1, 'x');
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&bad, exact.data(), static_cast<uint32_t>(exact.size())));
    EXPECT_EQ(std::string(exact.data()), text);
}

TEST(ConditionCheck, GroupFormNamesTheFirstFailingGroup)
{
    std::vector<tagTL_ACTIONBLOCKS_GROUP> groups(3);
    groups[0].name = "first";
    groups[0].nodes = steps({11, 12});
    groups[1].name = "second";
    groups[1].nodes = steps({11, 8});
    // This group is unbalanced too, but the check stops at the second one and does not reach it.
    groups[2].name = "third";
    groups[2].nodes = steps({12});
    char msg[512] = "kept";
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroup(&groups, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), "second - " + notClosed(1));

    // Leaves just the balanced group. CheckEachNamed hands its own work buffer to the step check,
    // so the emptying done there does not touch msg.
    groups.resize(1);
    std::strcpy(msg, "kept");
    EXPECT_TRUE(ActionBlocks_CheckWorkItemGroup(&groups, msg, sizeof msg));
    EXPECT_STREQ(msg, "kept");
    std::vector<tagTL_ACTIONBLOCKS_GROUP> none;
    EXPECT_TRUE(ActionBlocks_CheckWorkItemGroup(&none, msg, sizeof msg));
    EXPECT_STREQ(msg, "kept");
}

// The row messages are GBK bytes, as the printer's tools show them.
TEST(ConditionCheck, MessagesAreGbkBytes)
{
    char msg[512];
    auto open = steps({11});
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&open, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), "\xB5\xDA 1 \xD0\xD0\xC3\xBB\xD3\xD0\xC5\xE4\xCC\xD7\xB5\xC4\xA1\xAE\xBD\xE1\xCA\xF8"
                                "\xCC\xF5\xBC\xFE\xD6\xB4\xD0\xD0\xA1\xAF");
    auto close = steps({12});
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&close, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), "\xB5\xDA 1 \xD0\xD0\xC7\xB0\xC3\xBB\xD3\xD0\xA1\xAE\xCC\xF5\xBC\xFE\xC2\xFA\xD7\xE3"
                                "\xD6\xB4\xD0\xD0\xA1\xAF");
}

// A file may nest its blocks arbitrarily deep: the check neither recurses
// per level nor rescans the list per level.
TEST(ConditionCheck, DeepNestingIsCheckedWithoutRecursion)
{
    // Makes 400000 steps, with one outer block and 199999 levels inside it. A fresh scan for each
    // level would go over the list again and again.
    constexpr int32_t kDepth = 200000;
    std::vector<tagTL_ACTIONBLOCKS_NODE> list;
    list.reserve(2 * kDepth + 1);
    tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
    for (int32_t i = 0; i < 2 * kDepth; ++i) {
        s.kind = i < kDepth ? TL_AB_IF : TL_AB_ENDIF;
        s.item = i;
        list.push_back(s);
    }
    char msg[512] = "x";
    EXPECT_TRUE(ActionBlocks_CheckWorkItemGroupNode(&list, msg, sizeof msg));
    EXPECT_STREQ(msg, "");

    // One closing step short: the steps after the first close among
    // themselves, and the first block stays open.
    list.pop_back();
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&list, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), notClosed(1));

    // One opening step more inside: the second step's block is never closed.
    list.insert(list.begin() + 2, list[1]);
    // Now 200001 steps open and 199999 close. The first step opens the outer block; from the
    // second on the depth ends at 1, so row 2 is named before the outer block is judged.
    EXPECT_FALSE(ActionBlocks_CheckWorkItemGroupNode(&list, msg, sizeof msg));
    EXPECT_EQ(std::string(msg), notClosed(2));
}
