/*
 * Checks the list logic without widgets: selection, insertion, deletion, moving, the clipboard and
 * the commit of an edited page. A model needs setGroups() and then showGroup() before its commands
 * have steps to act on; modelWith() does both and selects a row. rows() reads the shown group back
 * as one string of remarks and verifies the numbering at the same time. The clipboard belongs to
 * the model and outlives setGroups(), which the group tests rely on.
 */
#include "StepListModel.h"

#include "ActionBlocksBase.h"

#include <gtest/gtest.h>

namespace {

// A step is told apart by its remark.
tagTL_ACTIONBLOCKS_NODE step(const std::string &remark, int32_t kind = TL_AB_WAIT)
{
    tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
    s.kind = kind;
    s.remarks = remark;
    return s;
}

tagTL_ACTIONBLOCKS_GROUP group(int32_t item, std::vector<std::string> remarks)
{
    tagTL_ACTIONBLOCKS_GROUP g;
    g.item = item;
    g.name = "g" + std::to_string(item);
    int32_t n = 40; // stored numbers need not match positions
    for (const auto &r : remarks) {
        g.nodes.push_back(step(r));
        // Three steps get 40, 39 and 38, which runs against the order of their rows.
        g.nodes.back().item = n--;
    }
    return g;
}

// Gives an empty string both for an empty group and when no group is shown, as currentSteps() is
// then null.
std::string rows(const StepListModel &m)
{
    std::string out;
    const auto *s = m.currentSteps();
    for (std::size_t i = 0; s && i < s->size(); ++i) {
        EXPECT_EQ((*s)[i].item, static_cast<int32_t>(i)) << "item = row = position";
        out += (*s)[i].remarks;
    }
    return out;
}

// The second group is a control: commands on the first must leave its "xy" alone. Passing -1 as
// selected leaves no row selected.
StepListModel modelWith(std::vector<std::string> first, int selected)
{
    StepListModel m;
    m.setGroups({group(0, first), group(1, {"x", "y"})});
    m.showGroup(0);
    m.selectRow(selected);
    return m;
}

} // namespace

TEST(StepListModel, ShowingAGroupRenumbersAndSelectsTheFirstRow)
{
    StepListModel m;
    m.setGroups({group(0, {"a", "b", "c"}), group(1, {})});
    // setGroups() shows nothing by itself; a group has to be chosen with showGroup().
    EXPECT_EQ(m.currentGroup(), -1);
    ASSERT_TRUE(m.showGroup(0));
    EXPECT_EQ(rows(m), "abc");
    EXPECT_EQ(m.selectedRow(), 0);
    ASSERT_TRUE(m.showGroup(1));
    EXPECT_EQ(m.selectedRow(), -1);
    // A failed showGroup() does not fall back to the previous group: afterwards no group is shown.
    EXPECT_FALSE(m.showGroup(2));
    EXPECT_FALSE(m.showGroup(-1));
    EXPECT_EQ(m.currentSteps(), nullptr);
}

// Each case runs on a fresh model, and refusals are negated inside their lambdas so that true
// means "as expected". A move takes the row out first and then inserts it at the target index:
// moving 0 onto 3 turns "123456" into "23456" and then "234156".
TEST(StepListModel, CommandsOnTheShownGroup)
{
    struct Case
    {
        const char *what;
        std::vector<std::string> before;
        int selected;
        std::function<bool(StepListModel &)> command;
        std::string after;
        int selectedAfter;
    };
    const Case cases[] = {
        {"insert above the selected row", {"a", "b", "c"}, 1,
         [](StepListModel &m) { return m.insert(step("N")); }, "aNbc", 2},
        {"insert at the end without selection", {"a", "b"}, -1,
         [](StepListModel &m) { return m.insert(step("N")); }, "abN", -1},
        {"delete the middle row", {"a", "b", "c"}, 1, [](StepListModel &m) { return m.deleteSelected(); }, "ac", 1},
        {"delete the last row selects the new last", {"a", "b", "c"}, 2,
         [](StepListModel &m) { return m.deleteSelected(); }, "ab", 1},
        {"delete the only row", {"a"}, 0, [](StepListModel &m) { return m.deleteSelected(); }, "", -1},
        {"delete without selection", {"a"}, -1, [](StepListModel &m) { return !m.deleteSelected(); }, "a", -1},
        {"copy and paste below the selection", {"a", "b", "c"}, 0,
         [](StepListModel &m) {
             // The copied "a" goes below "b", and the selection stays on row 1 instead of
             // following the pasted row.
             m.copy();
             m.selectRow(1);
             return m.paste();
         },
         "abac", 1},
        {"paste without selection goes to the top", {"a", "b"}, 1,
         [](StepListModel &m) {
             // Without a selection the paste goes to row 0, which then becomes the selected row.
             m.copy();
             m.selectRow(-1);
             return m.paste();
         },
         "bab", 0},
        {"paste twice", {"a", "b"}, 0,
         [](StepListModel &m) {
             // The selection stays on row 0, so the second paste lands directly below it, above
             // the first one.
             m.copy();
             return m.paste() && m.paste();
         },
         "aaab", 0},
        {"cut and paste", {"a", "b", "c"}, 0,
         [](StepListModel &m) {
             // Cutting "a" leaves "bc", so row 1 is now "c" and the paste below it gives "bca".
             m.cut();
             m.selectRow(1);
             return m.paste();
         },
         "bca", 1},
        {"copy page and paste", {"a", "b"}, 1,
         [](StepListModel &m) {
             // The whole page goes below the selected row 1 in its own order, "ab" after "ab".
             m.copyPage();
             return m.paste();
         },
         "abab", 1},
        {"copy page of an empty group makes paste impossible", {}, -1,
         [](StepListModel &m) {
             m.copyPage();
             return !m.copyValid() && !m.paste();
         },
         "", -1},
        {"failed copy clears the clipboard", {"a"}, 0,
         [](StepListModel &m) {
             // The second copy has no row to take and empties the clipboard, so the earlier "a"
             // cannot be pasted by mistake.
             m.copy();
             m.selectRow(-1);
             m.copy();
             return !m.paste();
         },
         "a", -1},
        {"drag row 1 onto row 4", {"1", "2", "3", "4", "5", "6"}, 0,
         [](StepListModel &m) { return m.move(0, 3); }, "234156", 3},
        {"drag row 4 onto row 1", {"1", "2", "3", "4", "5", "6"}, 0,
         [](StepListModel &m) { return m.move(3, 0); }, "412356", 0},
        {"drop on itself", {"1", "2"}, 1, [](StepListModel &m) { return !m.move(1, 1); }, "12", 1},
        {"drop outside", {"1", "2"}, 1, [](StepListModel &m) { return !m.move(1, 5) && !m.move(-1, 0); }, "12", 1},
        {"delete page", {"a", "b"}, 0, [](StepListModel &m) { return m.deletePage(); }, "", -1},
    };
    for (const auto &c : cases) {
        StepListModel m = modelWith(c.before, c.selected);
        EXPECT_TRUE(c.command(m)) << c.what;
        EXPECT_EQ(rows(m), c.after) << c.what;
        EXPECT_EQ(m.selectedRow(), c.selectedAfter) << c.what;
        // Showing the other group also renumbers it, so rows() can check its items, which began as
        // 40 and 39.
        m.showGroup(1);
        EXPECT_EQ(rows(m), "xy") << c.what << ": the other group is untouched";
    }
}

TEST(StepListModel, ClipboardIsDeepAndSurvivesNewGroups)
{
    StepListModel m = modelWith({"a"}, 0);
    tagTL_ACTIONBLOCKS_NODE cond = step("if", TL_AB_IF);
    cond.condition = {true, true, false, true};
    m.insert(cond); // above "a"
    // Inserting above "a" moved the selection down to row 1 with it, so the new step has to be
    // selected before it is copied.
    m.selectRow(0);
    m.copy();
    ASSERT_EQ(m.copiedSteps().size(), 1u);
    // A copied step belongs to no row, which -1 marks.
    EXPECT_EQ(m.copiedSteps()[0].item, -1);

    // Replaces the groups the copy came from; a clipboard that pointed into them would no longer
    // hold the condition.
    m.setGroups({group(0, {"z"})});
    m.showGroup(0);
    ASSERT_TRUE(m.paste());
    ASSERT_EQ(rows(m), "zif");
    EXPECT_EQ(m.currentSteps()->at(1).condition, cond.condition);
}

TEST(StepListModel, CommitOnlyIntoTheStepThePageBelongsTo)
{
    StepListModel m = modelWith({"a", "b"}, 1);
    // The copy keeps item 1, which ties the page to its row. commit() accepts it only while that
    // row is selected, so edits cannot land in another step.
    tagTL_ACTIONBLOCKS_NODE page = *m.selectedStep();
    page.remarks = "edited";
    m.selectRow(0);
    EXPECT_FALSE(m.commit(page)) << "the page belongs to row 1";
    m.selectRow(1);
    EXPECT_TRUE(m.commit(page));
    EXPECT_EQ(rows(m), "aedited");
    page.item = -1;
    EXPECT_FALSE(m.commit(page)) << "a detached page commits nothing";
}

TEST(StepListModel, GroupPasteIsBoundedByBothLists)
{
    StepListModel m;
    m.setGroups({group(0, {"a"}), group(1, {"b"}), group(2, {"c"})});
    m.showGroup(1);
    // Takes all three groups, whichever one is shown.
    m.copyAll();
    m.setGroups({group(0, {"x"})}); // fewer groups than were copied
    m.showGroup(0);
    // Group paste goes by position: "a" is added below "x", while the copies of "b" and "c" find
    // no group at their index. No group is added for them.
    ASSERT_TRUE(m.paste());
    EXPECT_EQ(m.groupCount(), 1);
    EXPECT_EQ(rows(m), "xa");

    // The fourth group has no counterpart among the three copies and keeps "d", though paste()
    // still succeeds because of the others.
    m.setGroups({group(0, {}), group(1, {}), group(2, {}), group(3, {"d"})}); // more groups
    m.showGroup(3);
    ASSERT_TRUE(m.paste());
    EXPECT_EQ(rows(m), "d");
    m.showGroup(2);
    EXPECT_EQ(rows(m), "c");
}

TEST(StepListModel, ReplaceAllKeepsTheShownGroupInRange)
{
    StepListModel m;
    m.setGroups({group(0, {"a"})});
    m.showGroup(0);
    m.copyAll();
    m.setGroups({group(0, {"x"}), group(1, {"y"}), group(2, {"z"})});
    // Index 2 is shown when only one group comes back, so the model has to move to a group that
    // exists.
    m.showGroup(2);
    ASSERT_TRUE(m.replaceAll());
    EXPECT_EQ(m.groupCount(), 1);
    EXPECT_EQ(m.currentGroup(), 0);
    EXPECT_EQ(rows(m), "a");
}

TEST(StepListModel, NothingHappensWithoutAGroup)
{
    StepListModel m;
    EXPECT_FALSE(m.insert(step("n")));
    EXPECT_FALSE(m.paste());
    EXPECT_FALSE(m.deletePage());
    EXPECT_FALSE(m.move(0, 1));
    EXPECT_FALSE(m.selectRow(0));
    // Copying from a model without groups counts as having copied nothing.
    m.copyAll();
    EXPECT_FALSE(m.replaceAll()) << "no groups were copied";
}
