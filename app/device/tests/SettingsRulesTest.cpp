// What a machine's record shows of the pages, the add-ink and adapter lists,
// the device message cells, and the ink a print used.
#include "DeviceMessageText.h"
#include "InkResultScaler.h"
#include "SettingsVisibility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

// The tests start from this record and change only the fields they are about. It is zeroed first,
// so fields a test leaves alone read as 0 or false.
TL_PRINTER_CONFIG blankRecord()
{
    TL_PRINTER_CONFIG c;
    std::memset(&c, 0, sizeof c);
    // This address makes the record count as a USB board. The "network board" row below writes
    // another address over it and expects usbBoard to turn false.
    std::strcpy(c.stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    return c;
}

void setHeadLines(TL_PRINTER_CONFIG &c, int heads, std::initializer_list<int> codes)
{
    c.stHeadConfig.nHeadCount = heads;
    // Lines are set to 15, meaning no ink, before the codes go in. Left at 0 they would count as
    // code 0, which is a real channel (K), and rows such as the one without special ink would test
    // something else.
    for (int h = 0; h < 32; ++h)
        for (int l = 0; l < 8; ++l)
            c.stHeadConfig.nColorPerHeadLine[h][l] = 15;
    int i = 0;
    for (int code : codes) {
        c.stHeadConfig.nColorPerHeadLine[i / 8][i % 8] = code;
        ++i;
    }
}

// Stands in for the translation callback and returns the text unchanged, so the expected cells can
// be written as the source strings.
QString english(const QString &t)
{
    return t;
}

TEST(SettingsVisibility, RecordDecidesWhatShows)
{
    using V = SettingsVisibility;
    const struct
    {
        const char *what;
        // Changes a blank record into the case at hand; fields it doesn't touch keep their blank
        // values.
        std::function<void(TL_PRINTER_CONFIG &)> set;
        int loadConfigSel;
        // Checks only the parts of the view that the row is about, so a new field in the view
        // doesn't disturb the other rows.
        std::function<bool(const V::View &)> holds;
    } rows[] = {
        {"White line only shows white and colour switches", [](TL_PRINTER_CONFIG &c) { setHeadLines(c, 1, {0, 8}); },
         1, [](const V::View &v) {
             // Code 0 is a colour and 8 is White, so the first two switches show. The other two
             // stay hidden because no line carries their inks.
             return v.inkShown == std::array<bool, 4>{true, true, false, false} && v.inkRow;
         }},
        {"no special ink hides the row", [](TL_PRINTER_CONFIG &c) { setHeadLines(c, 1, {0, 1}); }, 1,
         [](const V::View &v) { return !v.inkRow && v.inkShown == std::array<bool, 4>{}; }},
        {"cut ink off disables every panel",
         [](TL_PRINTER_CONFIG &c) { setHeadLines(c, 2, {0, 1, 2, 3}); }, 1,
         [](const V::View &v) { return v.channelPanels == std::array<bool, 15>{}; }},
        {"cut ink on enables the heads' channels",
         [](TL_PRINTER_CONFIG &c) {
             // 20 and -1 lie outside the 15 panels. They have to be skipped, not used as an index,
             // while 0 and 3 on the same head still enable their panels.
             setHeadLines(c, 1, {0, 3, 20, -1});
             c.stCommonConfig.stCutInkConfig.bEn = true;
         },
         1, [](const V::View &v) { return v.channelPanels[0] && v.channelPanels[3] && !v.channelPanels[1]; }},
        {"station layout with X and Y mode 2",
         [](TL_PRINTER_CONFIG &c) { c.stUiConfig.nXMarginShowMode = c.stUiConfig.nYMarginShowMode = 2; }, 1,
         [](const V::View &v) { return v.stationLayout && !v.yMarginField && v.yControls; }},
        {"X 1, Y 0 hides the Y field and controls",
         [](TL_PRINTER_CONFIG &c) { c.stUiConfig.nXMarginShowMode = 1; }, 1,
         [](const V::View &v) { return !v.stationLayout && !v.yMarginField && !v.yControls; }},
        {"ink bar of six channels",
         [](TL_PRINTER_CONFIG &c) {
             // The first four entries of nInkCheckColor stay 0 here, yet labels 0 to 3 are
             // expected. They therefore come with the mode, and only entries 4 and 5 name their
             // channels, 8 and 10.
             c.stUiConfig.nInkCheckShowMode = 6;
             c.stUiConfig.nInkCheckColor[4] = 8;
             c.stUiConfig.nInkCheckColor[5] = 10;
         },
         1, [](const V::View &v) {
             std::array<bool, 15> shown{};
             for (int c : {0, 1, 2, 3, 8, 10})
                 shown[c] = true;
             return v.inkBar && v.inkLabels == shown && v.inkLabelRS;
         }},
        {"ink check mode beyond the record's eight channels",
         [](TL_PRINTER_CONFIG &c) {
             // The mode is used as a channel count and must be cut to the eight entries of
             // nInkCheckColor. The loop fills them with 4 to 11, so label 11 is the last one that
             // may show; reading further would run past the array.
             c.stUiConfig.nInkCheckShowMode = 1000;
             for (int i = 0; i < 8; ++i)
                 c.stUiConfig.nInkCheckColor[i] = 4 + i;
         },
         1, [](const V::View &v) { return v.inkLabels[11] && !v.inkLabels[12]; }},
        {"show values 0, 1 and others",
         [](TL_PRINTER_CONFIG &c) {
             // 0 hides a control, while a value such as 7 gives Keep, which is neither show nor
             // hide.
             c.stUiConfig.nZMotorMode = 0;
             c.stUiConfig.nMeasureHeight = 7;
         },
         1, [](const V::View &v) { return v.zJog == V::Hide && v.altimetry == V::Keep; }},
        {"board load hidden with loadConfigSel 3", [](TL_PRINTER_CONFIG &) {}, 3,
         [](const V::View &v) { return !v.boardLoad && v.usbBoard; }},
        {"network board", [](TL_PRINTER_CONFIG &c) { std::strcpy(c.stBoardBaseCfg.BoardIp[0], "192.168.0.2"); }, 1,
         [](const V::View &v) { return !v.usbBoard && v.boardLoad; }},
        {"head count beyond 32", [](TL_PRINTER_CONFIG &c) { c.stHeadConfig.nHeadCount = 5000; }, 1,
         [](const V::View &v) { return v.heads == 32; }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh record for each row keeps one row's settings from leaking into the next.
        TL_PRINTER_CONFIG c = blankRecord();
        r.set(c);
        EXPECT_TRUE(r.holds(V::compute(c, r.loadConfigSel)));
    }
}

// The list has one entry for each head, at most eight, and then All Head. Ten heads therefore give
// 9 entries, and a count of zero or below leaves All Head alone.
TEST(SettingsVisibility, AddInkListAndChannels)
{
    const struct
    {
        int heads;
        int items;
        // The data of the All Head entry equals the length of the list, whereas Head 1 has data 0.
        // With four heads that makes 5 for All Head.
        int allData;
    } rows[] = {{4, 5, 5}, {10, 9, 9}, {0, 1, 1}, {-3, 1, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.heads);
        const auto entries = SettingsVisibility::addInkEntries(r.heads);
        // The size is asserted, not just expected, because last() and entries[0] below need a list
        // that isn't empty.
        ASSERT_EQ(entries.size(), r.items);
        EXPECT_TRUE(entries.last().allHeads);
        EXPECT_EQ(entries.last().data, r.allData);
        // Without heads the first entry is All Head itself, so the checks for Head 1 don't apply.
        if (r.items > 1) {
            EXPECT_EQ(entries[0].head, 1);
            EXPECT_EQ(entries[0].data, 0);
        }
    }
    // Four heads: Head 3 asks channel 3, All Head 36; with ten heads All Head
    // (index 8, below the head count) still asks for all heads.
    EXPECT_EQ(SettingsVisibility::addInkChannel(4, 2, false), 3);
    // All Head asks for 32 plus the head count: 32 + 4 = 36, and 32 + 10 = 42 below. The real
    // count goes in, not the eight heads the list shows.
    EXPECT_EQ(SettingsVisibility::addInkChannel(4, 4, true), 36);
    EXPECT_EQ(SettingsVisibility::addInkChannel(10, 8, true), 42);
}

// The result holds positions in the list passed in, in its order, so a caller can use them as
// indexes into the same list.
TEST(SettingsVisibility, OnlyPcieCardsAreOffered)
{
    // Descriptions as the adapter list makes them from sysfs: PCI Express
    // cards (listed in the PCI ID list or not, virtio on a PCI Express
    // link), then a conventional PCI card, virtio on conventional PCI, a USB
    // adapter, virtual adapters (one named like a card) and the loopback.
    const char *const descriptions[] = {
        "Loopback lo",
        "Intel Corporation 82574L Gigabit Network Connection (PCIe) enp3s0",
        "r8152 enx00e04c680001",
        "igb (PCIe) enp5s0",
        "8139too eth1",
        "rtw89_8852be wlp1s0",
        "Red Hat, Inc. Virtio 1.0 network device (PCIe) eth0",
        "virtio_net ens3",
        "Virtual adapter br0",
        "Virtual adapter pci-e0",
        "cdc_ether PCI-e-usb",
    };
    std::vector<MacAdapterInfo> list(std::size(descriptions));
    // The entries are plain C structs; zeroing them gives the fields other than the description a
    // defined value.
    std::memset(list.data(), 0, list.size() * sizeof(MacAdapterInfo));
    for (std::size_t i = 0; i < list.size(); ++i)
        std::strcpy(list[i].szDescription, descriptions[i]);
    // Positions 1, 3 and 6 are the descriptions with "(PCIe)" in them. "pci-e0" and "PCI-e-usb"
    // are near misses that a looser search for "pci" would let in.
    EXPECT_EQ(SettingsVisibility::pcieAdapters(list), QVector<int>({1, 3, 6}));
}

TEST(DeviceMessageText, Cells)
{
    const QMap<QString, QString> names{{"Action", "Action!"}, {"Open_2", ""}};
    const QMap<QString, QString> texts{{"Online successfully", "Online!"}, {"board connection", "BC!"}};
    // The prefix shows which way a text went: only a message that no rule knows may reach this
    // callback, as in the last row.
    const auto language = [](const QString &t) { return QStringLiteral("lang:") + t; };
    // A whole message found in the table wins. The "Create 3" message is put together from its
    // parts without spaces, and its tail stays "board connection" although the table has "BC!" for
    // that text alone. The Print, Clean and Flash rows keep the fixed words and drop what follows.
    const struct
    {
        const char *message;
        const char *described;
    } rows[] = {
        {"Online successfully", "Online!"},
        {"Create 3 board connection", "Create3board connection"},
        {"board connection", "BC!"},
        {"Print test file done", "Print test file"},
        {"Print file 7", "Print file"},
        {"Clean head 2", "Clean head"},
        {"Flash is open now", "Flash is open"},
        {"something else", "lang:something else"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(DeviceMessageText::describe(r.message, texts, english, language), r.described) << r.message;
    EXPECT_EQ(DeviceMessageText::eventText("Action", names), "Action!");
    EXPECT_EQ(DeviceMessageText::eventText("Open_2", names), "Open_2");
    EXPECT_EQ(DeviceMessageText::eventText("Other", names), "Other");

    // Status and title are separate texts, not one text in two cases: kind 3 gives "Questions" for
    // the one and "question" for the other.
    const struct
    {
        int kind;
        const char *status;
        const char *title;
    } kinds[] = {{0, "information", "information"}, {1, "Warning", "warning"}, {2, "Error", "error"},
                 {3, "Questions", "question"},      {5, "", ""},              {-1, "", ""}};
    for (const auto &k : kinds) {
        EXPECT_EQ(DeviceMessageText::statusText(k.kind, english), k.status) << k.kind;
        EXPECT_EQ(DeviceMessageText::titleText(k.kind, english), k.title) << k.kind;
    }
    // SYSTEMTIME has the weekday between month and day, so 5 is the weekday and 1 the day. Each
    // part is padded with zeros, the milliseconds to three digits: 7 and 6 become "07.006".
    SYSTEMTIME t{2024, 3, 5, 1, 9, 8, 7, 6};
    EXPECT_EQ(DeviceMessageText::timeText(t), "2024-03-01 09:08:07.006");
}

// The counted volumes and costs are indexed by plane, the usage by ink channel, and nInkCountColor
// maps one to the other. The steps below change the same record and task in turn, so their order
// matters.
TEST(InkResultScaler, ChannelsCopiesSpecialInksAndCancels)
{
    TL_PRINTER_CONFIG c = blankRecord();
    setHeadLines(c, 1, {0, 1, 8});
    // Entry 0 switches the colour inks and entry 1 the white. With either at 0 its channels would
    // count nothing, so both are on for the full calculation.
    c.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 1;
    c.stCommonConfig.stCutInkConfig.nChlIsOpen[1] = 1;
    // The zeroed record would map each plane to code 0, which is K, so the planes are unmapped
    // before four of them get a channel.
    for (int p = 0; p < 15; ++p)
        c.stUiConfig.nInkCountColor[p] = 15; // unmapped
    c.stUiConfig.nInkCountColor[0] = 1;      // plane 0 is C
    c.stUiConfig.nInkCountColor[1] = 0;      // plane 1 is K
    c.stUiConfig.nInkCountColor[2] = 0;      // a second K plane does not count
    c.stUiConfig.nInkCountColor[3] = 8;      // plane 3 is White

    InkCountResult count{};
    count.prnInfo.nColorChannelNum = 4;
    // Volumes may come in negative; the size counts, not the sign.
    count.volume[0] = -2;
    count.volume[1] = 3;
    // Large on purpose: if the second K plane were added, K would be (3 + 100) x 6 = 618 and not
    // 18.
    count.volume[2] = 100;
    count.volume[3] = 1;
    count.cost[0] = 2000;
    TL_PRINT_TASK task{};
    // The copies are the product of the three counts, 2 x 1 x 3 = 6, and each volume and cost is
    // multiplied by them.
    task.nPage = 2;
    task.nXPage = 1;
    task.nYPage = 3;
    task.bWhiteInk = true;
    // Applies to white alone: the colour channels below are expected without this factor of two.
    task.nMultyWhiteInk = 2;

    InkResultScaler::Usage u;
    // An empty Printed means the job wasn't canceled, so all 6 copies of the task count.
    ASSERT_TRUE(InkResultScaler::rescale(count, task, c, {}, &u));
    EXPECT_DOUBLE_EQ(u.volume[1], 12);   // |-2| x 6 copies
    EXPECT_DOUBLE_EQ(u.cost[1], 12);     // 2000 / 1000 x 6
    EXPECT_DOUBLE_EQ(u.volume[0], 18);   // 3 x 6; the second K plane is left out
    EXPECT_DOUBLE_EQ(u.volume[8], 12);   // 1 x 6 x two white layers
    // 12 + 18 + 12, the sum over the channels after scaling.
    EXPECT_DOUBLE_EQ(u.totalVolume, 42);

    // Canceled at half of one copy with one copy done.
    InkResultScaler::Printed cancel;
    // A canceled job is scaled by what was really printed, here a factor of 2 in place of the
    // task's 6 copies.
    cancel.canceled = true;
    cancel.xPages = 1;
    cancel.yPages = 2;
    cancel.progress = 50;
    cancel.pagesDone = 1;
    ASSERT_TRUE(InkResultScaler::rescale(count, task, c, cancel, &u));
    EXPECT_DOUBLE_EQ(u.volume[1], 4); // 2 x (1 x 2 x 0.5 + 1)

    // White switched off or not used by the task: none.
    task.bWhiteInk = false;
    // The record's white switch is still on, so the task's flag alone is enough to drop white. The
    // same u goes into each call, which also shows that rescale replaces the earlier result and
    // doesn't add to it.
    ASSERT_TRUE(InkResultScaler::rescale(count, task, c, {}, &u));
    EXPECT_DOUBLE_EQ(u.volume[8], 0);
    // Colour off: the heads' colour channels count nothing.
    c.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 0;
    ASSERT_TRUE(InkResultScaler::rescale(count, task, c, {}, &u));
    EXPECT_DOUBLE_EQ(u.volume[0] + u.volume[1], 0);
    // Cut ink scales by its percentage.
    c.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 1;
    // Colour had to be switched on again first, or the result would be 0 whatever the percentage.
    c.stCommonConfig.stCutInkConfig.bEn = true;
    // The index is the ink channel, not the plane. Channel 1 is fed by plane 0, and its 12 becomes
    // 12 x 50 % = 6.
    c.stCommonConfig.stCutInkConfig.fCutInkPercent[1] = 50;
    ASSERT_TRUE(InkResultScaler::rescale(count, task, c, {}, &u));
    EXPECT_DOUBLE_EQ(u.volume[1], 6);

    // Four planes were accepted above; a count of 9 is refused as a whole, not cut down to a
    // number that fits.
    count.prnInfo.nColorChannelNum = 9;
    EXPECT_FALSE(InkResultScaler::rescale(count, task, c, {}, &u));
}

} // namespace
