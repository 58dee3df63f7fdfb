/*
 * Checks the conversion of the head group between its stored layout, with a text per head such as
 * head_31, and its editing layout, where a value is a parameter of its own. A filled
 * TL_HEAD_CONFIG record is the yardstick: it is written into a tree, the tree is converted in
 * place, and the result is read back into a zeroed record for comparison. Further tests edit
 * values between the two conversions, spoil an element's type, and convert a tree without a head
 * group. The fixture supplies the layout object and the stored tree the tests start from.
 */
#include "HeadConfigLayout.h"

#include "TunerFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Clears the whole object with memset, padding included, because the round-trip test compares
// records with memcmp and stray padding bytes would make equal records differ.
std::unique_ptr<TL_HEAD_CONFIG> zeroRecord()
{
    auto r = std::make_unique<TL_HEAD_CONFIG>();
    std::memset(r.get(), 0, sizeof *r);
    return r;
}

// A record whose every field holds a value of its own.
std::unique_ptr<TL_HEAD_CONFIG> sampleRecord()
{
    // Starting from zeros keeps the padding and anything not set below at 0.
    auto r = zeroRecord();
    r->nHeadType = 261;
    r->nWaveSel[0] = 2;
    r->nWaveSel[1] = 3;
    r->fWaveVoltage[0] = 1.5f;
    r->fPrintDPI = 720.5;
    r->fHeadLineDPI = 150;
    r->nBitPerNozzle = 2;
    r->nHeadsVerGroup = 2;
    r->nNozzolePerLine = 320;
    r->nPixsHeightPerHead = 640;
    r->nLinePerHead = 8;
    r->nDevideLinePerHead = 4;
    r->nHeadsPerDriveBoard = 2;
    r->nBoardsPerSend = 3;
    // Steps of a quarter, 0.25 to 2, are exact in binary and need only two decimals, so they come
    // through a rounded text unchanged. The Y offsets below use quarters for the same reason.
    for (int l = 0; l < 8; ++l)
        r->fDistancePerLine[l] = 0.25 * (l + 1);
    r->nHeadCount = 4;
    r->nColorCount = 6;
    r->nHeadLinkMode = 101;
    // Fills all 32 heads although nHeadCount is 4, so a conversion that stopped at the head count
    // would be noticed.
    for (int h = 0; h < 32; ++h) {
        r->nHeadAVolt[h] = 200 + h;
        r->nHeadBVolt[h] = 210 + h;
        r->nHeadTemperature[h] = 40 + h;
        r->nHeadInstallDir[h] = h % 2;
        r->nHeadsItem[h] = h * 17;
        r->nHeadsItemOpen[h] = 1;
        r->nBoardWaveSel[h] = h % 2;
        r->nHeadsXLPos[h] = h * 10;
        r->nHeadsXLPos1[h] = h * 11;
        r->nHeadsXLPos2[h] = h * 12;
        r->nHeadsXRPos[h] = -h * 10;
        r->nHeadsXRPos1[h] = -h * 11;
        r->nHeadsXRPos2[h] = -h * 12;
        r->nHeadsYPos[h] = h * 3;
        r->nHeadsYPos1[h] = h * 4;
        r->nHeadsYPos2[h] = h * 5;
        for (int l = 0; l < 8; ++l) {
            r->nColorPerHeadLine[h][l] = (h + l) % 16;
            r->nHeadLinesVerGroup[h][l] = l % 2;
            r->nHeadLinesXLOffset[h][l] = h - l;
            r->nHeadLinesXROffset[h][l] = l - h;
            r->nHeadLinesYOffset[h][l] = float(h) + 0.25f * float(l);
        }
    }
    return r;
}

// Counts the parameters at every depth; the groups themselves are not counted.
std::size_t countItems(const ParamGroup &g)
{
    std::size_t n = g.items.size();
    for (const ParamGroup &c : g.groups)
        n += countItems(c);
    return n;
}

struct HeadLayout : ::testing::Test
{
    // Must stay declared before layout, which is constructed from it; members are initialised in
    // declaration order.
    CPrintParam printParam;
    HeadConfigLayout layout{printParam};

    // A root holding the head group in the stored layout of the record.
    ParamGroup storedRoot(const TL_HEAD_CONFIG &r)
    {
        // Puts the head group between two others, at index 1, so a conversion that moved it to the
        // end would be caught.
        ParamGroup root;
        root.name = "TL_PRINTER_CONFIG";
        root.groups.push_back(ParamGroup{"TL_UI_CONFIG", "ui", {}, {}});
        printParam.writeHeadConfig(root, r);
        root.groups.push_back(ParamGroup{"TL_BOARD_CONFIG", "board", {}, {}});
        return root;
    }
};

TEST_F(HeadLayout, EditingLayoutHoldsEveryValueAsAParameterOfItsOwn)
{
    ParamGroup parent;
    layout.writeEditGroup(parent, *sampleRecord());
    ASSERT_EQ(parent.groups.size(), 1u);
    const ParamGroup &head = parent.groups[0];
    EXPECT_EQ(head.name, "TL_HEAD_CONFIG");
    EXPECT_EQ(head.alias, gbk("喷头参数配置"));
    EXPECT_EQ(head.items.size(), 14u);
    EXPECT_EQ(head.groups.size(), 24u);
    // The 14 single values, plus 16 fields of 32 heads (512), 5 fields of 32 heads by 8 lines
    // (1280) and 8 line distances make 1814; nWaveSel and fWaveVoltage bring the remaining 3.
    // Adding an array field to the record changes this total and the group count above.
    EXPECT_EQ(countItems(head), 1817u);

    const ParamGroup *colors = findChild(head, "nColorPerHeadLine");
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->groups.size(), 32u);
    // Names count from 0 and labels from 1: nColorPerHeadLine_3 is labelled head 4, and its item 5
    // is column 6.
    EXPECT_EQ(colors->groups[3].name, "nColorPerHeadLine_3");
    EXPECT_EQ(colors->groups[3].alias, gbk("喷头 4 "));
    const ParamItem &cell = colors->groups[3].items[5];
    EXPECT_EQ(cell.name, "nColorPerHeadLine_3_5");
    EXPECT_EQ(cell.alias, gbk("列 6"));
    EXPECT_EQ(cell.intValue, 8);
    EXPECT_TRUE(cell.isArray);
    EXPECT_EQ(cell.intOptions, std::vector<int32_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    const ParamGroup *open = findChild(head, "nHeadsItemOpen");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->items[0].alias, gbk(" 喷头 1"));
    // An on/off value of a head has no option list, unlike the colour cells above.
    EXPECT_FALSE(open->items[0].isArray);
    const ParamItem *type = findItem(head, "nHeadType");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->type, "uint");
    EXPECT_EQ(type->uintValue, 261u);
    EXPECT_EQ(type->desc, "dx5:257,dx7:258,tx800:259,5113/4720:260,xp600:261,B7:262,3200:263,7610:264,tx600:265,G5I:513");
}

TEST_F(HeadLayout, StoredToEditingAndBackKeepsTheRecordAndTheGroupsPlace)
{
    const auto record = sampleRecord();
    ParamGroup root = storedRoot(*record);
    // Converts root in place, so from here on groups[1] is the editing layout.
    ASSERT_EQ(layout.toEditing(root), HeadConfigLayout::Converted);
    ASSERT_EQ(root.groups.size(), 3u);
    EXPECT_EQ(root.groups[1].name, "TL_HEAD_CONFIG");
    EXPECT_EQ(root.groups[1].groups.size(), 24u);

    // A fresh zeroed record, so a field the read-back misses stays 0 and fails the comparison.
    auto edited = zeroRecord();
    ASSERT_TRUE(layout.readEditGroup(*edited, root.groups[1]));
    EXPECT_EQ(std::memcmp(edited.get(), record.get(), sizeof *record), 0);

    ASSERT_EQ(layout.toStored(root), HeadConfigLayout::Converted);
    EXPECT_EQ(root.groups[1].name, "TL_HEAD_CONFIG");
    // The text of the last of the 32 heads.
    EXPECT_NE(findItem(root.groups[1], "head_31"), nullptr);
    auto stored = zeroRecord();
    ASSERT_TRUE(printParam.readHeadConfig(*stored, root.groups[1]));
    EXPECT_EQ(std::memcmp(stored.get(), record.get(), sizeof *record), 0);
}

TEST_F(HeadLayout, EditedValuesReachTheStoredTexts)
{
    ParamGroup root = storedRoot(*sampleRecord());
    ASSERT_EQ(layout.toEditing(root), HeadConfigLayout::Converted);
    ParamGroup &head = root.groups[1];
    // Keeps an edit beside the check of its outcome. Setting the type to 65793, which is 65536 +
    // 257, must come back as 257. The decimal checks allow 0.005 because stored texts are rounded:
    // 1.234 may return as 1.23.
    struct Edit
    {
        std::function<void(ParamGroup &)> change;
        std::function<void(const TL_HEAD_CONFIG &)> check;
    } edits[] = {
        {[](ParamGroup &g) { g.items[0].uintValue = 65793; }, // nHeadType keeps its low 16 bits
         [](const TL_HEAD_CONFIG &r) { EXPECT_EQ(r.nHeadType, 257); }},
        {[](ParamGroup &g) { const_cast<ParamItem *>(findItem(*findChild(g, "nHeadsItemOpen"), "nHeadsItemOpen_9"))->intValue = 0; },
         [](const TL_HEAD_CONFIG &r) { EXPECT_EQ(r.nHeadsItemOpen[9], 0); }},
        {[](ParamGroup &g) {
             ParamGroup &rows = const_cast<ParamGroup &>(*findChild(g, "nHeadLinesYOffset"));
             rows.groups[2].items[7].floatValue = 1.234f;
         },
         [](const TL_HEAD_CONFIG &r) { EXPECT_NEAR(r.nHeadLinesYOffset[2][7], 1.234f, 0.005); }},
        {[](ParamGroup &g) { const_cast<ParamGroup &>(*findChild(g, "fDistancePerLine")).items[1].doubleValue = 3.14159; },
         [](const TL_HEAD_CONFIG &r) { EXPECT_NEAR(r.fDistancePerLine[1], 3.14159, 0.005); }},
    };
    // All edits go in before the single conversion, so they must also survive side by side.
    for (auto &e : edits)
        e.change(head);
    // toStored rewrites the tree it is given, so a copy is converted and root keeps the editing
    // layout.
    ParamGroup copy = root;
    ASSERT_EQ(layout.toStored(copy), HeadConfigLayout::Converted);
    auto stored = zeroRecord();
    printParam.readHeadConfig(*stored, copy.groups[1]);
    for (auto &e : edits)
        e.check(*stored);
    // The dialog's tree keeps the editing layout and the unrounded values.
    EXPECT_EQ(root.groups[1].groups.size(), 24u);
}

TEST_F(HeadLayout, AMalformedArrayGroupIsAFailedReadBack)
{
    ParamGroup root = storedRoot(*sampleRecord());
    ASSERT_EQ(layout.toEditing(root), HeadConfigLayout::Converted);
    ParamGroup &open = const_cast<ParamGroup &>(*findChild(root.groups[1], "nHeadsItemOpen"));
    // One wrong type among the 32 elements must fail the conversion as a whole instead of dropping
    // that value.
    open.items[4].type = "uint";
    ParamGroup copy = root;
    EXPECT_EQ(layout.toStored(copy), HeadConfigLayout::ReadFailed);
}

TEST_F(HeadLayout, WithoutAHeadGroupNothingChanges)
{
    ParamGroup root;
    root.name = "TL_PRINTER_CONFIG";
    root.groups.push_back(ParamGroup{"TL_UI_CONFIG", "ui", {makeItem("a", "a", "int", "1")}, {}});
    // Both conversions must report the missing group and leave the tree equal to this copy.
    const ParamGroup before = root;
    EXPECT_EQ(layout.toEditing(root), HeadConfigLayout::NoHeadGroup);
    EXPECT_EQ(layout.toStored(root), HeadConfigLayout::NoHeadGroup);
    EXPECT_EQ(root, before);
    auto r = zeroRecord();
    // Handing over a group that is not a head group must be refused, not read as zeros.
    EXPECT_FALSE(layout.readEditGroup(*r, root.groups[0]));
}

} // namespace
