// The rules the device ticks apply, without a window: the tool bar for a
// function-status word, the status line and its boxes, the blinking ink
// channels, the detect-port input and the head temperature.
#include "NozzleTempTable.h"
#include "StateTickRules.h"
#include "StatusButtonMapper.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using B = StatusButtonMapper;

// Stands in for the translator and hands each text back unchanged, so the tests can compare
// against the plain English source strings.
QString english(const QString &text)
{
    return text;
}

// The buttons enabled after a word, from a tool bar that was all on.
std::set<B::Button> enabledAfter(unsigned status, unsigned printMode = 0, bool inStation = true, bool busy = false,
                                 B::Toolbar *out = nullptr)
{
    B::Toolbar bar;
    // Every button starts on, so one missing from the result was turned off by apply() and was not
    // simply off from the start.
    B::setDeviceButtonsEnabled(bar, true);
    B::Inputs in;
    in.printMode = printMode;
    in.xInStationRange = [inStation] { return inStation; };
    in.stopWorkerBusy = busy;
    // The last argument says whether a height measurement was running before this word. It is
    // false here, so each call is judged as a first word.
    B::apply(bar, status, in, false);
    std::set<B::Button> on;
    for (int b = 0; b < B::ButtonCount; ++b)
        if (bar.enabled[b])
            on.insert(B::Button(b));
    // Hands the whole bar back as well, because the icons and the caption are not part of the
    // returned set.
    if (out)
        *out = bar;
    return on;
}

// Builds the complement over 0 to ButtonCount - 1. A button added to the enum therefore joins
// every row written with allBut, while rows that list their buttons by name stay as they are.
std::set<B::Button> allBut(std::initializer_list<B::Button> off)
{
    std::set<B::Button> on;
    for (int b = 0; b < B::ButtonCount; ++b)
        on.insert(B::Button(b));
    for (B::Button b : off)
        on.erase(b);
    return on;
}

TEST(StatusButtonMapper, ToolBarFollowsTheStatusWord)
{
    const struct
    {
        const char *what;
        // Several rows combine bits. 0x280000 is the pause bit 0x200000 on top of the printing bit
        // 0x80000, and 0x280008 adds the cleaning bit 0x8, which takes Stop, Pause, Clean and
        // Flash away again. A motion bit alone leaves its own button on, 0x800 the XReset and 0x40
        // the MoveLeft, but both together as 0x840 leave neither.
        unsigned status;
        unsigned printMode;
        // Being away from the station shortens the idle set in print mode 0, but not in mode 3,
        // whose row expects the same buttons as at the station.
        bool inStation;
        // A busy stop worker takes Stop and Pause away from a word that otherwise allows them:
        // 0x80000 gives both when it is idle and neither when it is busy. The caption stays
        // "Pause"; just the icon turns to "Disable".
        bool busy;
        // SaveConfig is in the set of every row: no status word, station position or busy worker
        // turns it off.
        std::set<B::Button> enabled;
        const char *flashIcon;
        const char *pauseIcon;
        // A null caption is compared as a null pointer. EXPECT_STREQ tells it from an empty
        // string, so these rows require that no caption is set at all.
        const char *caption;
    } rows[] = {
        {"idle at the station", 0, 0, true, false, allBut({B::Stop, B::Pause}), "Normal", "Disable", nullptr},
        {"idle away from the station", 0, 0, false, false,
         {B::MoveLeft, B::MoveRight, B::Feed, B::Back, B::XReset, B::YReset, B::Altimetry, B::SaveConfig}, "Disable",
         "Disable", nullptr},
        {"idle away, OnePass", 0, 3, false, false, allBut({B::Stop, B::Pause}), "Normal", "Disable", nullptr},
        {"printing", 0x80000, 0, true, false, {B::Stop, B::Pause, B::SaveConfig}, "Disable", "Active", "Pause"},
        {"paused", 0x280000, 0, true, false, {B::Stop, B::Pause, B::Clean, B::Flash, B::SaveConfig}, "Disable",
         "Normal", "Continue"},
        {"paused while cleaning", 0x280008, 0, true, false, {B::SaveConfig}, "Disable", "Disable", "Continue"},
        {"X homing alone", 0x800, 0, true, false, {B::XReset, B::SaveConfig}, "Disable", "Disable", nullptr},
        {"Z homing alone", 0x2000, 0, true, false, {B::ZReset, B::SaveConfig}, "Disable", "Disable", nullptr},
        {"X left jog", 0x40, 0, true, false, {B::MoveLeft, B::SaveConfig}, "Disable", "Disable", nullptr},
        {"X left while homing", 0x840, 0, true, false, {B::SaveConfig}, "Disable", "Disable", nullptr},
        {"Z down", 0x400, 0, true, false, {B::MoveDown, B::SaveConfig}, "Disable", "Disable", nullptr},
        {"cutting", 0x1000000, 0, true, false, {B::SaveConfig}, "Disable", "Disable", nullptr},
        {"measuring", 0x4000, 0, true, false, {B::Altimetry, B::SaveConfig}, "Disable", "Disable", nullptr},
        {"flash spraying", 0x10, 0, true, false, {B::Flash, B::SaveConfig}, "Active", "Disable", nullptr},
        {"printing, stop worker busy", 0x80000, 0, true, true, {B::SaveConfig}, "Disable", "Disable", "Pause"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        B::Toolbar bar;
        // enabledAfter works on a bar of its own and copies it over this one, so icons and
        // captions cannot carry over from the row before.
        EXPECT_EQ(enabledAfter(r.status, r.printMode, r.inStation, r.busy, &bar), r.enabled);
        EXPECT_EQ(bar.flashIcon, r.flashIcon);
        EXPECT_EQ(bar.pauseIcon, r.pauseIcon);
        EXPECT_STREQ(bar.pauseCaption, r.caption);
    }
}

// apply() gets the earlier measuring state as an argument and returns the new one in its Outcome,
// so the caller has to pass altimetryRunning on from word to word. The end is a transition:
// running before, and bit 0x4000 absent now.
TEST(StatusButtonMapper, MeasuringEndsOnTheFirstWordWithoutItAndZModesLockIt)
{
    B::Toolbar bar;
    B::Inputs in;
    in.xInStationRange = [] { return true; };
    B::Outcome out = B::apply(bar, 0x4000, in, false);
    EXPECT_TRUE(out.altimetryRunning);
    EXPECT_FALSE(out.altimetryEnded);
    out = B::apply(bar, 0, in, out.altimetryRunning);
    EXPECT_FALSE(out.altimetryRunning);
    EXPECT_TRUE(out.altimetryEnded);
    // The same word 0 without a measurement before it is no end, so a caller that passes the flag
    // on hears of the end once and not on every idle word.
    EXPECT_FALSE(B::apply(bar, 0, in, false).altimetryEnded);

    // Z built as modes 4 to 6 measures nothing at the station.
    for (unsigned mode : {3u, 4u, 6u, 7u}) {
        SCOPED_TRACE(mode);
        // Turns everything on again for each mode. Otherwise the lock left by mode 6 could still
        // be there when mode 7 is checked.
        B::setDeviceButtonsEnabled(bar, true);
        in.zMotorMode = mode;
        B::apply(bar, 0, in, false);
        // Modes 3 and 7 lie just outside the locked range and keep the button; 4 and 6 are its two
        // ends and lose it.
        EXPECT_EQ(bar.isEnabled(B::Altimetry), mode < 4 || mode > 6);
    }
}

TEST(StateTickRules, StatusLineRowsAndTheirEffects)
{
    const struct
    {
        const char *what;
        // The line has room for one text, so words with several bits check which one wins: 0x48
        // holds the end move 0x40 and cleaning 0x8, 0x600 holds Z up 0x200 and Z down 0x400,
        // 0x2800 holds X reset 0x800 and Z home 0x2000. 0x180000 keeps the printing text but no
        // longer counts as a printing action.
        unsigned status;
        int jog;
        bool printEnabled;
        bool stopEnabled;
        const char *text;
        // A refresh is expected where the tool bar or the jog state does not fit the word: a jog
        // still held in standby, the print button off while standing by at the station, or the
        // stop button off during a pause.
        bool refresh;
        bool printingAction;
    } rows[] = {
        {"standby", 0, 0, true, true, "Standby 7", false, false},
        {"standby with a held jog", 0, 3, true, true, "Standby 7", true, false},
        {"standby, print button off at the station", 0, 0, false, true, "Standby 7", true, false},
        {"printing", 0x80000, 0, true, true, "Printing in progress", false, true},
        {"winding up", 0x180000, 0, true, true, "Printing in progress", false, false},
        {"paused, stop off", 0x200000, 0, true, false, "Pause", true, true},
        {"end move beats cleaning", 0x48, 0, true, true, "The car moves to the end", false, false},
        {"in feed", 0x80, 0, true, true, "In feed", false, false},
        {"Z down after Z up", 0x600, 0, true, true, "Z Motor down", false, false},
        {"X reset before Z home", 0x2800, 0, true, true, "X-Reset", false, false},
        {"locating", 0x2000000, 0, true, true, "Locate in progress", false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        StateTickRules::StatusInputs in;
        in.status = r.status;
        in.jogState = r.jog;
        in.printButtonEnabled = r.printEnabled;
        in.stopButtonEnabled = r.stopEnabled;
        in.carriageInStation = true;
        // A reading callback writes its value through the pointer and returns whether the read
        // worked. The 7 written here is the number in "Standby 7".
        in.ledErrorNo = [](unsigned *led) {
            *led = 7;
            return true;
        };
        // The sub-state 2 appears in no expected text, because the one row with the cleaning bit
        // also has the end move, which wins.
        in.cleanSubState = [](int *s) {
            *s = 2;
            return true;
        };
        const auto out = StateTickRules::statusLine(in, english);
        EXPECT_EQ(out.text, r.text);
        EXPECT_EQ(out.forceRefresh, r.refresh);
        // A held jog is to be reset unless the printing bit is set. The standby row with jog 3
        // expects the reset; rows with jog 0 have nothing to reset.
        EXPECT_EQ(out.resetJog, r.jog != 0 && !(r.status & 0x80000));
        EXPECT_EQ(out.printingAction, r.printingAction);
    }
}

TEST(StateTickRules, CleaningAndAddInkBoxesTouchOnlyTheirOwnBox)
{
    StateTickRules::StatusInputs in;
    in.status = 0x8;
    in.showCleanDialog = true;
    in.cleanSubState = [](int *s) {
        *s = 1;
        return true;
    };
    auto out = StateTickRules::statusLine(in, english);
    EXPECT_EQ(out.text, "Pumping waste ink");
    EXPECT_EQ(out.cleanBox, StateTickRules::ShowBox);
    // cleanBoxSeen is the memory between words: it comes out of one call and goes into the next
    // one's inputs, as done by hand further down.
    EXPECT_TRUE(out.cleanBoxSeen);

    // Its own box is updated; another open box (an error) keeps its text.
    in.boxOpen = true;
    in.openBoxMode = 21;
    EXPECT_EQ(StateTickRules::statusLine(in, english).cleanBox, StateTickRules::UpdateBox);
    in.openBoxMode = 1022;
    EXPECT_EQ(StateTickRules::statusLine(in, english).cleanBox, StateTickRules::NoBox);

    // The first word without the bit closes the cleaning box, also when
    // another box (an error) came over it.
    in.status = 0;
    in.cleanBoxSeen = true;
    // Mode 21 is the cleaning box itself being newest, 0 is some other value. Both must close it,
    // so the decision rests on cleanBoxSeen and not on openBoxMode.
    for (int newest : {21, 0}) {
        in.openBoxMode = newest;
        out = StateTickRules::statusLine(in, english);
        EXPECT_FALSE(out.cleanBoxSeen);
        EXPECT_TRUE(out.closeCleanBox) << newest;
    }
    // Without that memory the same idle word closes nothing, although a box is still open.
    in.cleanBoxSeen = false;
    EXPECT_FALSE(StateTickRules::statusLine(in, english).closeCleanBox);

    // A sub-state the board does not name is reported and shows an empty
    // line: no earlier text stays.
    in.status = 0x8;
    in.cleanBoxSeen = false;
    in.boxOpen = false;
    in.cleanSubState = [](int *s) {
        *s = 9;
        return true;
    };
    out = StateTickRules::statusLine(in, english);
    EXPECT_EQ(out.cleanRejected, "cleaning sub-state out of range: 9");
    EXPECT_FALSE(out.keepText);
    EXPECT_EQ(out.text, "");
    // The cleaning bit counts as seen even with a rejected sub-state, so the word that ends the
    // cleaning can still close the box.
    EXPECT_TRUE(out.cleanBoxSeen);

    // Fresh inputs, so no box or cleaning state from above takes part in the add-ink checks.
    StateTickRules::StatusInputs ink;
    ink.status = 0x40000;
    ink.addInkSeconds = 30;
    out = StateTickRules::statusLine(ink, english);
    EXPECT_EQ(out.text, "Add ink: 30s");
    EXPECT_EQ(out.addInkBox, StateTickRules::ShowBox);
    EXPECT_FALSE(out.stopAddInk);
    // Thirty seconds still run on, and 31 is the first value that asks for the stop. The open box,
    // mode 22, gets its update in that same call.
    ink.addInkSeconds = 31;
    ink.boxOpen = true;
    ink.openBoxMode = 22;
    out = StateTickRules::statusLine(ink, english);
    EXPECT_TRUE(out.stopAddInk);
    EXPECT_EQ(out.addInkBox, StateTickRules::UpdateBox);
}

TEST(StateTickRules, LedNumbersOutOfRangeAreShownAndReported)
{
    StateTickRules::StatusInputs in;
    in.ledErrorNo = [](unsigned *led) {
        *led = 40000;
        return true;
    };
    const auto out = StateTickRules::statusLine(in, english);
    EXPECT_EQ(out.text, "Standby 40000");
    EXPECT_EQ(out.ledRejected, "LED error number out of range: 40000");
    // 999 is within the accepted range, and an empty string means there is nothing to report.
    EXPECT_EQ(StateTickRules::ledRejected(999), "");

    // A condition is reported when it starts and when it ends, not between.
    bool present = false;
    const bool ticks[] = {false, true, true, true, false, false, true};
    const StateTickRules::Change expected[] = {StateTickRules::Unchanged, StateTickRules::Started,
                                               StateTickRules::Unchanged, StateTickRules::Unchanged,
                                               StateTickRules::Ended,     StateTickRules::Unchanged,
                                               StateTickRules::Started};
    // track() keeps the last state in the caller's variable, so the ticks must run in order. It
    // starts as false, which is why the first false tick is Unchanged rather than Ended.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(StateTickRules::track(&present, ticks[i]), expected[i]) << "tick " << i;
    // A failed read shows 0, as the board's own value would.
    in.ledErrorNo = [](unsigned *) { return false; };
    EXPECT_EQ(StateTickRules::statusLine(in, english).text, "Standby 0");
}

TEST(StateTickRules, InkChannelsDetectPortAndTemperatureText)
{
    // The position in this array is the channel and its bit in the mask, the value is the ink code
    // returned. Mask 0x30 has bits 4 and 5, so the result is colors[4] and colors[5], 8 and 10.
    const uint32_t colors[8] = {0, 1, 2, 3, 8, 10, 6, 7};
    // The count limits the mask: with four channels, bits 4 to 7 of 0xFF are ignored.
    EXPECT_EQ(StateTickRules::lackingInkCodes(4, colors, 0xFF), QVector<int>({0, 1, 2, 3}));
    EXPECT_EQ(StateTickRules::lackingInkCodes(6, colors, 0x30), QVector<int>({8, 10}));
    EXPECT_EQ(StateTickRules::lackingInkCodes(8, colors, 0xC1), QVector<int>({0, 6, 7}));
    EXPECT_TRUE(StateTickRules::lackingInkCodes(0, colors, 0xFF).isEmpty());

    unsigned char inputs[13] = {};
    inputs[3] = 1;
    inputs[11] = 1;
    inputs[12] = 1;
    const struct
    {
        int input;
        bool fires;
    } ports[] = {{3, true}, {4, false}, {11, false}, {12, true}, {16, false}, {35, true}};
    // The input number is not a plain index. Input 11 does not fire although its entry is 1, and
    // 35 fires although there are just 13 entries, while 16 does not.
    for (const auto &p : ports)
        EXPECT_EQ(StateTickRules::detectPortTriggered(inputs, 13, p.input), p.fires) << p.input;

    // The index counts from 0 and the label from 1 with two digits, and the value is rounded to
    // one decimal: 0 and 35.24 become "G01:35.2℃". Without a valid reading the label is dropped as
    // well.
    EXPECT_EQ(StateTickRules::temperatureText(0, true, 35.24), "G01:35.2℃");
    EXPECT_EQ(StateTickRules::temperatureText(11, true, 40), "G12:40.0℃");
    EXPECT_EQ(StateTickRules::temperatureText(3, false, 0), "- ℃");
    EXPECT_EQ(StateTickRules::initializingText(12, english), "Initializing 12");
}

TEST(NozzleTempTable, ReadingsBecomeTemperaturesBySegment)
{
    NozzleTempTable t;
    QByteArray text;
    for (int k = 0; k < 100; ++k)
        text += QByteArray::number(20 + k) + '\n'; // one degree per segment
    t.parse(text);
    double c = 0;
    // Pinned: entry k is the temperature at 41 x k.
    ASSERT_TRUE(t.temperatureAt(0, &c));
    EXPECT_DOUBLE_EQ(c, 20);
    // Code 40 is the last one of segment 0, 40/41 of the way from 20 to 21 degrees.
    ASSERT_TRUE(t.temperatureAt(40, &c));
    EXPECT_DOUBLE_EQ(c, 20 + 40.0 / 41);
    // 41 x 10 + 20 lies 20/41 into segment 10, which starts at entry 10 with 30 degrees.
    ASSERT_TRUE(t.temperatureAt(41 * 10 + 20, &c));
    EXPECT_DOUBLE_EQ(c, 30 + 20.0 / 41);
    ASSERT_TRUE(t.temperatureAt(4058, &c)); // segment 98: the last entry read is 99
    EXPECT_DOUBLE_EQ(c, 118 + 40.0 / 41);
    // 4059 is 41 x 99, the place of the last entry itself. A segment needs an entry at both ends
    // and none follows entry 99, so the reading is refused instead of giving 119.
    EXPECT_FALSE(t.temperatureAt(4059, &c));
    EXPECT_FALSE(t.temperatureAt(65535, &c));
}

} // namespace
