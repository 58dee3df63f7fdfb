/*
 * Pins the default step and the XML form of steps and groups: attribute order, how loose text is
 * read, and that each kind survives writing and reading back. Round trips use the exported
 * functions, the finer cases call ReadStep and WriteStep directly. Results that are kept are
 * copied at once, as the next call of the same export replaces them. One step object can be read
 * into repeatedly because ReadStep resets it first.
 */
#include "ActionBlocksBase.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

using actionblocks::ReadStep;
using actionblocks::WriteStep;

namespace {

// Keeps the attributes in the order given, repeats included, so tests can check the order and
// which of two equal names wins.
XmlNode element(const std::string &name, XmlAttributes attrs)
{
    XmlNode n;
    n.name = name;
    n.attributes = std::move(attrs);
    return n;
}

tagTL_ACTIONBLOCKS_NODE defaultStep()
{
    return *ActionBlocks_GetInitParam();
}

// Sends the step through both exported conversions inside a single group. If anything but one
// group with one step comes back, the result is a bare step. Its motor modes are 0 where the
// default step has 1, so a comparison with a step built from the defaults fails.
tagTL_ACTIONBLOCKS_NODE roundTrip(const tagTL_ACTIONBLOCKS_NODE &step)
{
    tagTL_ACTIONBLOCKS_GROUP group;
    group.item = 3;
    group.name = "g";
    group.nodes.push_back(step);
    const std::vector<XmlNode> xml = *ActionBlocks_ParamToXmlNode({group});
    const std::vector<tagTL_ACTIONBLOCKS_GROUP> back = *ActionBlocks_XmlNodeToParam(xml);
    if (back.size() != 1 || back[0].nodes.size() != 1)
        return tagTL_ACTIONBLOCKS_NODE();
    return back[0].nodes[0];
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

} // namespace

TEST(DefaultStep, IsSharedAndResetOnEveryCall)
{
    const tagTL_ACTIONBLOCKS_NODE *a = ActionBlocks_GetInitParam();
    const tagTL_ACTIONBLOCKS_NODE *b = ActionBlocks_GetInitParam();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->kind, TL_AB_XMOTOR);
    EXPECT_EQ(a->xmotor.DistanceMode, 1);
    EXPECT_EQ(a->zmotor.nSpeedMode, 1);
    EXPECT_EQ(a->simotor.DistanceMode, 1);
    EXPECT_EQ(a->flash.time_mode, 1);
    EXPECT_EQ(a->flash.hz_mode, 1);
    EXPECT_EQ(a->wait.TimeMode, 0);
    EXPECT_TRUE(a->remarks.empty());
}

TEST(DefaultStep, ResetKeepsOnlyRemarks)
{
    // A bare step, not a default one: its motor and flash modes are 0, so the final comparison
    // also shows that the reset sets them to 1. The fields changed below lie in several parameter
    // sets, because the reset must reach sets outside the step's kind.
    tagTL_ACTIONBLOCKS_NODE s;
    s.item = 4;
    s.kind = 6;
    s.flash.show = true;
    s.flash.time = 9;
    s.xmotor.Distance = 3.5;
    s.icmotor.Speed = 7;
    s.headinkpump.head8 = true;
    s.x_reset = true;
    s.condition.isFlashOpen = true;
    s.switch24v.Signal = 12;
    s.remarks = "note";
    actionblocks::ResetToDefaultStep(s);
    tagTL_ACTIONBLOCKS_NODE expected = defaultStep();
    expected.remarks = "note";
    EXPECT_EQ(s, expected);
}

TEST(StepXml, DefaultStepWritesTheDocumentedElement)
{
    XmlNode e;
    WriteStep(defaultStep(), e);
    EXPECT_EQ(e, element("xmotor", {{"uint", "0"}, {"item", "0"}, {"remarks", ""}, {"Dir", "0"}, {"Speed", "0"},
                                    {"show", "0"}, {"Distance", "0.000000"}, {"DistanceMode", "1"},
                                    {"nSpeedMode", "1"}}));
    tagTL_ACTIONBLOCKS_NODE back;
    ASSERT_TRUE(ReadStep(e, back));
    EXPECT_EQ(back, defaultStep());
}

TEST(StepXml, AttributeOrderPerKind)
{
    struct Case
    {
        int32_t kind;
        const char *name;
        std::vector<const char *> attrs; // after uint, item, remarks
    };
    // Kind 3 stands for all five motors here, since they share one writer template.
    const Case cases[] = {
        {3, "icmotor", {"Dir", "Speed", "show", "Distance", "DistanceMode", "nSpeedMode"}},
        {5, "switch", {"Signal", "isLowlevel"}},
        {6, "flash", {"pump_ink", "hz", "delayed_time", "time", "show", "time_mode", "hz_mode"}},
        {7, "wait_motor", {"type", "show"}},
        {8, "wait", {"TimeMode", "time", "show"}},
        {9, "x_reset", {"show"}},
        {10, "headinkpump", {"show", "head1", "head2", "head3", "head4", "head5", "head6", "head7", "head8"}},
        {11, "if", {"is5VJudge", "isLowlevel", "isFlashJudge", "isFlashOpen"}},
        {12, "endif", {}},
    };
    for (const auto &c : cases) {
        tagTL_ACTIONBLOCKS_NODE s = defaultStep();
        s.kind = c.kind;
        XmlNode e;
        WriteStep(s, e);
        EXPECT_EQ(e.name, c.name);
        // Has to be an ASSERT: the index accesses below need this many attributes.
        ASSERT_EQ(e.attributes.size(), 3 + c.attrs.size()) << c.name;
        EXPECT_EQ(e.attributes[0].first, "uint");
        EXPECT_EQ(e.attributes[1].first, "item");
        EXPECT_EQ(e.attributes[2].first, "remarks");
        for (std::size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(e.attributes[3 + i].first, c.attrs[i]) << c.name;
    }
}

// Every kind with its parameter set filled, at 0, -1 and the 32-bit limits.
TEST(StepXml, EveryKindRoundTrips)
{
    using Fill = std::function<void(tagTL_ACTIONBLOCKS_NODE &, int32_t)>;
    struct Case
    {
        int32_t kind;
        Fill fill;
    };
    // Takes a pointer to member, so one lambda can fill any of the three motor sets. The inner
    // lambda captures it by value because it outlives this call.
    auto motor = [](tagTL_ACTIONBLOCKS_MOTOR tagTL_ACTIONBLOCKS_NODE::*set) {
        return [set](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) {
            auto &m = s.*set;
            // Eighths need at most three decimals: 1 gives 0.625 and -1 gives 0.375.
            m = {true, v, v / 8.0 + 0.5, v, v, v}; // exact in six decimals
        };
    };
    auto aux = [](tagTL_ACTIONBLOCKS_AUXMOTOR tagTL_ACTIONBLOCKS_NODE::*set) {
        return [set](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) { s.*set = {true, v, v, v, v, v}; };
    };
    // The flash case gives its two modes 0 or 1, in opposite states, because reading turns any
    // other number into 1. The last four kinds have no number fields and ignore the value.
    const Case cases[] = {
        {0, motor(&tagTL_ACTIONBLOCKS_NODE::xmotor)},
        {1, motor(&tagTL_ACTIONBLOCKS_NODE::ymotor)},
        {2, motor(&tagTL_ACTIONBLOCKS_NODE::zmotor)},
        {3, aux(&tagTL_ACTIONBLOCKS_NODE::icmotor)},
        {4, aux(&tagTL_ACTIONBLOCKS_NODE::simotor)},
        {5, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) { s.switch24v = {true, v}; }},
        {6, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) { s.flash = {true, v, v != 0, v, v == 0, v, true}; }},
        {7, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) { s.wait_motor = {true, v}; }},
        {8, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t v) { s.wait = {true, v, v}; }},
        {9, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t) { s.x_reset = true; }},
        {10, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t) {
             // head2, head4 and head6 stay off, so a mix-up of neighbours such as head1 and head2
             // shows.
             s.headinkpump = {true, true, false, true, false, true, false, true, true};
         }},
        {11, [](tagTL_ACTIONBLOCKS_NODE &s, int32_t) { s.condition = {true, false, true, true}; }},
        {12, [](tagTL_ACTIONBLOCKS_NODE &, int32_t) {}},
    };
    for (const auto &c : cases) {
        // The item takes the value as well, so -1 and the lower limit must survive the unsigned
        // writing even for kinds without numbers of their own.
        for (int32_t v : {0, 1, -1, kMax, kMin}) {
            tagTL_ACTIONBLOCKS_NODE s = defaultStep();
            s.kind = c.kind;
            s.item = v;
            // Quotes, markup characters and bytes above 127 have to come back unchanged. The trip
            // runs over nodes in memory, not through XML text.
            s.remarks = "r \"&<>\" \xC4\xAC";
            c.fill(s, v);
            // Compares whole steps, so the sets of the other kinds must come back with their
            // defaults.
            EXPECT_EQ(roundTrip(s), s) << "kind " << c.kind << " value " << v;
        }
    }
}

TEST(StepXml, XResetShowSurvivesASave)
{
    tagTL_ACTIONBLOCKS_NODE s;
    ASSERT_TRUE(ReadStep(element("x_reset", {{"uint", "9"}, {"show", "1"}}), s));
    EXPECT_TRUE(s.x_reset);
    // The first check covers reading; this one needs the flag to be written as well.
    EXPECT_TRUE(roundTrip(s).x_reset);
}

TEST(StepXml, ReadingRules)
{
    tagTL_ACTIONBLOCKS_NODE s;
    // A number other than 0 counts as true. The "0" for hz_mode has to replace the default of 1.
    ASSERT_TRUE(ReadStep(element("flash", {{"show", "2"}, {"time_mode", "5"}, {"hz_mode", "0"}}), s));
    EXPECT_TRUE(s.flash.show);
    EXPECT_EQ(s.flash.time_mode, 1);
    EXPECT_EQ(s.flash.hz_mode, 0);

    // The word "true" is no number and gives false. Speed skips the leading blank and stops at the
    // first letter.
    ASSERT_TRUE(ReadStep(element("xmotor", {{"show", "true"}, {"Speed", " 15abc"}, {"Distance", "1e3"}}), s));
    EXPECT_FALSE(s.xmotor.show);
    EXPECT_EQ(s.xmotor.Speed, 15);
    EXPECT_DOUBLE_EQ(s.xmotor.Distance, 1000.0);

    // The text that gave 1000 as a decimal distance gives 1 here, since reading a whole number
    // stops at the "e". In the same way "2.7" is cut to 2, not rounded.
    ASSERT_TRUE(ReadStep(element("icmotor", {{"Distance", "1e3"}}), s));
    EXPECT_EQ(s.icmotor.Distance, 1);
    ASSERT_TRUE(ReadStep(element("icmotor", {{"Distance", "2.7"}}), s));
    EXPECT_EQ(s.icmotor.Distance, 2);

    // The later attribute wins; a missing one keeps the default.
    ASSERT_TRUE(ReadStep(element("wait", {{"time", "5"}, {"time", "6"}}), s));
    EXPECT_EQ(s.wait.time, 6);
    EXPECT_FALSE(s.wait.show);

    // "uint" names the kind; the values stay in the set of the element's name.
    ASSERT_TRUE(ReadStep(element("xmotor", {{"uint", "1"}, {"Dir", "1"}, {"DistanceMode", "0"}}), s));
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.xmotor.Dir, 1);
    EXPECT_EQ(s.ymotor, defaultStep().ymotor);
    XmlNode written;
    // The kind decides both the name and the set that is written, so this element carries the
    // defaults of ymotor and not the Dir of 1 held in xmotor.
    WriteStep(s, written);
    EXPECT_EQ(written.name, "ymotor");

    // "endif" carries the condition flags when a file gives them.
    ASSERT_TRUE(ReadStep(element("endif", {{"is5VJudge", "1"}}), s));
    EXPECT_TRUE(s.condition.is5VJudge);

    // Names have to match exactly, case included, and an empty name matches no kind.
    EXPECT_FALSE(ReadStep(element("Xmotor", {}), s));
    EXPECT_FALSE(ReadStep(element("", {}), s));
}

TEST(StepXml, GroupsAndUnknownElements)
{
    XmlNode group = element("group", {{"name", "g"}, {"item", "7"}});
    group.children = {element("wait", {{"item", "5"}, {"time", "1"}}), element("Xmotor", {}),
                      element("endif", {{"item", "2"}})};
    XmlNode other = element("groups", {{"name", "x"}});
    // "groups" is skipped because the whole name must match, while a "group" without attributes or
    // children still yields an empty group. Two results come from three elements.
    const auto groups = *ActionBlocks_XmlNodeToParam({other, group, element("group", {})});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "g");
    EXPECT_EQ(groups[0].item, 7);
    ASSERT_EQ(groups[0].nodes.size(), 2u);
    EXPECT_EQ(groups[0].nodes[0].item, 5);
    EXPECT_EQ(groups[0].nodes[1].kind, TL_AB_ENDIF);
    EXPECT_TRUE(groups[1].nodes.empty());

    EXPECT_TRUE(ActionBlocks_XmlNodeToParam({other})->empty());

    // An unknown kind becomes a nameless child, which never reaches a file.
    tagTL_ACTIONBLOCKS_GROUP g;
    tagTL_ACTIONBLOCKS_NODE bad = defaultStep();
    // The first number past the known kinds, equal to TL_AB_KIND_COUNT.
    bad.kind = 13;
    g.nodes = {defaultStep(), bad};
    const auto xml = *ActionBlocks_ParamToXmlNode({g});
    ASSERT_EQ(xml.size(), 1u);
    ASSERT_EQ(xml[0].children.size(), 2u);
    EXPECT_TRUE(xml[0].children[1].name.empty());
    // These are uint, item and remarks; no parameter set follows for an unknown kind.
    EXPECT_EQ(xml[0].children[1].attributes.size(), 3u);
}
