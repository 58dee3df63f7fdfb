// The move operations and the per-motor sequencer of the engineering page
// against the simulated board: legs, stops, refusals and two sequences at
// once.
#include "DeviceResultText.h"
#include "EngineerBoardFixture.h"
#include "MotorEntry.h"
#include "MotorMoveOps.h"
#include "MotorSequencer.h"

#include <limits>

namespace {

using Event = MotorSequencer::Event;

// Long enough for any move of the default machine to end.
constexpr double kSettleMs = 600000;

} // namespace

TEST(MotorMoveOpsText, StateTextByPriority)
{
    const struct
    {
        const char *what;
        uint8_t moving, pulseEnd, limit;
        const char *key;
    } rows[] = {
        {"moving wins over both stop bytes", 1, 1, 1, "The motor is in motion"},
        {"limit wins over all pulses sent", 0, 1, 1, "Limit stop"},
        {"all pulses sent", 0, 1, 0, "Stop when the pulse is sent"},
        {"limit only", 0, 0, 1, "Limit stop"},
        {"nothing set", 0, 0, 0, "Motor is stop"},
    };
    // The second state byte is 1 in every row, so only the other three decide the text. The order
    // is moving, then limit, then pulses sent, then plain stop.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_MOTOR_STATE s{row.moving, 1, row.pulseEnd, row.limit, {0, 0, 0}};
        // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ(MotorMoveOps::stateKey(s), row.key);
    }
}

TEST(MotorEntryText, PulsesAndRatesAreRoundedAndBounded)
{
    const struct
    {
        const char *text;
        std::optional<qint32> pulses;
        std::optional<double> rate;
    } rows[] = {
        {"150.5", 151, 151.0},
        {"150.4", 150, 150.0},
        {"", 0, 0.0},
        {"abc", 0, 0.0},
        {" 42 ", 42, 42.0},
        {"-1", -1, std::nullopt},
        {"-0.4", 0, 0.0},
        {"2147483647", 2147483647, 2147483647.0},
        {"2147483648", std::nullopt, 2147483648.0},
        {"-2147483649", std::nullopt, std::nullopt},
        {"4294967295", std::nullopt, 4294967295.0},
        {"4294967296", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
    };
    // Both readers round before they check the range, so "-0.4" becomes 0 and passes as a rate
    // while "-1" does not. Pulses must fit a signed 32-bit value and rates an unsigned one:
    // 2147483648 is too large for pulses but a valid rate. Text that is not a number reads as 0,
    // yet "inf" and "1e300" are refused.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MotorEntry::pulses(QString::fromLatin1(row.text)), row.pulses);
        EXPECT_EQ(MotorEntry::rate(QString::fromLatin1(row.text)), row.rate);
    }
}

TEST(DeviceResult, KnownCodesByNameOthersByNumber)
{
    EXPECT_EQ(DeviceResultText::text(16), QStringLiteral("Working, please try again later."));
    EXPECT_EQ(DeviceResultText::text(11), QStringLiteral("Device connection failed"));
    // A code without a text of its own gives a null key, so callers of key() must check for it.
    // text() still works for such codes and shows the number, negative ones included.
    for (int code : {2, 3, 13, 18, -5}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DeviceResultText::key(code), nullptr);
        EXPECT_TRUE(DeviceResultText::text(code).contains(QString::number(code)));
    }
}

class MotorSequencerTest : public EngineerBoardFixture
{
protected:
    // Ticks until the sequence is over (the clock moves on between ticks);
    // the events seen, Moving and Offline left out.
    std::vector<Event> runOut(MotorSequencer &seq, MotorSequencer::Step *last = nullptr)
    {
        std::vector<Event> events;
        // The limit of 50 ticks keeps a sequence that never ends from hanging the test; the caller
        // then sees isRunning() still true or an event list that does not match.
        for (int i = 0; i < 50 && seq.isRunning(); ++i) {
            // Time has to move before the tick, otherwise the leg is still under way and the tick
            // reports only Moving.
            tlsimAdvanceTime(kSettleMs);
            const MotorSequencer::Step step = seq.tick(h);
            if (step.event != Event::Moving && step.event != Event::Offline)
                events.push_back(step.event);
            // Holds the step of the latest tick, filtered events included. It is not written when
            // the sequence is already over on entry.
            if (last)
                *last = step;
        }
        return events;
    }
};

TEST_F(MotorSequencerTest, XPowerOnTestRunsItsThreeLegsAndEndsAtRest)
{
    MotorSequencer x(TL_MOTOR_X);
    const std::vector<MotorLeg> legs = {MotorLeg::xTest(TL_DIR_TO_END, 5000, 500, 3000),
                                        MotorLeg::xTest(TL_DIR_TO_ORIGIN, 5000, 500, -1),
                                        MotorLeg::xTest(TL_DIR_TO_END, 2000, 300, 400)};
    // start() sends the first leg itself, so its Started event comes back here and not from a
    // tick. With no time passed, the tick after it finds the motor still moving.
    EXPECT_EQ(x.start(h, legs).event, Event::Started);
    EXPECT_TRUE(x.isRunning());
    EXPECT_EQ(x.tick(h).event, Event::Moving);

    MotorSequencer::Step last;
    // Two Started events for the second and third legs, then Finished: a leg is sent only by a
    // tick that finds the motor at rest.
    EXPECT_EQ(runOut(x, &last), (std::vector<Event>{Event::Started, Event::Started, Event::Finished}));
    EXPECT_FALSE(x.isRunning());
    // The last leg has a fixed count of 400 pulses, so it ends by running out of pulses and not at
    // a limit.
    EXPECT_STREQ(MotorMoveOps::stateKey(last.state), "Stop when the pulse is sent");
    EXPECT_EQ(commands("tlMotorXMoveTest"),
              QStringList({"tlMotorXMoveTest motor=0 dir=0 speed=5000.0 acc=500.0 pulses=3000",
                           "tlMotorXMoveTest motor=0 dir=1 speed=5000.0 acc=500.0 pulses=-1",
                           "tlMotorXMoveTest motor=0 dir=0 speed=2000.0 acc=300.0 pulses=400"}));
    // After the end a tick does nothing.
    EXPECT_EQ(x.tick(h).event, Event::Idle);
}

TEST_F(MotorSequencerTest, TwoSequencesAtOnceKeepTheirOwnLegs)
{
    // The two sequencers get different speeds and pulse counts, so a leg taken from the wrong one
    // would show in the command log.
    MotorSequencer ic(TL_MOTOR_IC), si(TL_MOTOR_SI);
    ASSERT_EQ(ic.start(h, {MotorLeg::move(TL_DIR_TO_ORIGIN, 2000, 200, TL_PULSES_UNLIMITED),
                           MotorLeg::move(TL_DIR_TO_END, 2000, 200, 1500)})
                  .event,
              Event::Started);
    ASSERT_EQ(si.start(h, {MotorLeg::move(TL_DIR_TO_ORIGIN, 900, 90, TL_PULSES_UNLIMITED),
                           MotorLeg::move(TL_DIR_TO_END, 900, 90, 700)})
                  .event,
              Event::Started);
    // Both are ticked after the same step of time, so their legs overlap on the board. The loop
    // may also end at its cap, which is why isRunning() is checked afterwards.
    for (int i = 0; i < 10 && (ic.isRunning() || si.isRunning()); ++i) {
        tlsimAdvanceTime(kSettleMs);
        ic.tick(h);
        si.tick(h);
    }
    EXPECT_FALSE(ic.isRunning());
    EXPECT_FALSE(si.isRunning());
    // The log is filtered by motor number, so the order is checked within each motor and not
    // between the two.
    EXPECT_EQ(commands("tlMotorMove motor=2"),
              QStringList({"tlMotorMove motor=2 dir=1 speed=2000.0 acc=200.0 pulses=2147483647",
                           "tlMotorMove motor=2 dir=0 speed=2000.0 acc=200.0 pulses=1500"}));
    EXPECT_EQ(commands("tlMotorMove motor=3"),
              QStringList({"tlMotorMove motor=3 dir=1 speed=900.0 acc=90.0 pulses=2147483647",
                           "tlMotorMove motor=3 dir=0 speed=900.0 acc=90.0 pulses=700"}));
}

TEST_F(MotorSequencerTest, ARunningSequenceRefusesASecondStart)
{
    MotorSequencer ic(TL_MOTOR_IC);
    ASSERT_EQ(ic.start(h, {MotorLeg::move(TL_DIR_TO_ORIGIN, 2000, 200, TL_PULSES_UNLIMITED),
                           MotorLeg::move(TL_DIR_TO_END, 2000, 200, 1500)})
                  .event,
              Event::Started);
    // Busy leaves the running sequence as it was: the two moves counted below are its own legs,
    // the 99-pulse leg is never sent, and no stop goes out.
    EXPECT_EQ(ic.start(h, {MotorLeg::move(TL_DIR_TO_END, 2000, 200, 99)}).event, Event::Busy);
    runOut(ic);
    EXPECT_EQ(commands("tlMotorMove").size(), 2);
    EXPECT_EQ(commands("tlMotorStop").size(), 0);
}

TEST_F(MotorSequencerTest, ARefusedLegEndsTheSequence)
{
    MotorSequencer z(TL_MOTOR_Z);
    ASSERT_EQ(z.start(h, {MotorLeg::move(TL_DIR_TO_END, 2000, 200, 100), MotorLeg::move(TL_DIR_TO_ORIGIN, 2000, 200, -1),
                          MotorLeg::move(TL_DIR_TO_END, 2000, 200, 100)})
                  .event,
              Event::Started);
    tlsimAdvanceTime(kSettleMs);
    // Armed only after the first leg was accepted, so it is the second leg that meets the refusal,
    // inside tick().
    tlsimFailNext("tlMotorMove", TL_ERR_BUSY);
    const MotorSequencer::Step step = z.tick(h);
    EXPECT_EQ(step.event, Event::Refused);
    EXPECT_EQ(step.code, TL_ERR_BUSY);
    EXPECT_FALSE(z.isRunning());
    tlsimAdvanceTime(kSettleMs);
    EXPECT_EQ(z.tick(h).event, Event::Idle);
    // Only the first leg is in the log: the refused call is not recorded, and the third leg is not
    // tried even after more time has passed.
    EXPECT_EQ(commands("tlMotorMove").size(), 1);

    // A refused first leg never runs.
    tlsimFailNext("tlMotorMove", TL_ERR_OUT_OF_BOUNDS);
    // The same sequencer can be started again after a refusal. Here start() itself returns Refused
    // with the board's code, and the sequence does not count as running.
    const MotorSequencer::Step first = z.start(h, {MotorLeg::move(TL_DIR_TO_END, 2000, 200, 100)});
    EXPECT_EQ(first.event, Event::Refused);
    EXPECT_EQ(first.code, TL_ERR_OUT_OF_BOUNDS);
    EXPECT_FALSE(z.isRunning());
}

TEST_F(MotorSequencerTest, AStartOnAMovingMotorStopsItAndRunsNothing)
{
    // Sent straight to the board, so the sequencer can know of this move only from the motor's
    // state and not from anything it started itself.
    ASSERT_EQ(tlMotorMove(h, TL_MOTOR_SI, TL_DIR_TO_END, 100, 10, 100000), 0);
    MotorSequencer si(TL_MOTOR_SI);
    // With the motor already moving, start() sends a stop and drops the legs it was given; a
    // caller that wants them run has to start again. This differs from Busy, where the sequencer's
    // own sequence is running and is left alone.
    EXPECT_EQ(si.start(h, {MotorLeg::move(TL_DIR_TO_ORIGIN, 2000, 200, TL_PULSES_UNLIMITED),
                           MotorLeg::move(TL_DIR_TO_END, 2000, 200, 10)})
                  .event,
              Event::Stopped);
    EXPECT_FALSE(si.isRunning());
    EXPECT_EQ(commands("tlMotorStop"), QStringList{"tlMotorStop motor=3"});
    // The one move in the log is the direct call above.
    EXPECT_EQ(commands("tlMotorMove").size(), 1);
    EXPECT_FALSE(MotorMoveOps::isMoving(MotorMoveOps::state(h, TL_MOTOR_SI)));
}

TEST_F(MotorSequencerTest, AnAbortedSequenceStartsNoFurtherLeg)
{
    MotorSequencer y(TL_MOTOR_Y);
    ASSERT_EQ(y.start(h, {MotorLeg::move(TL_DIR_TO_END, 2000, 200, 100), MotorLeg::move(TL_DIR_TO_END, 2000, 200, 100)})
                  .event,
              Event::Started);
    // abort() takes no board handle, so stopping the motor is a separate call. Without the abort,
    // the next tick would find the motor at rest and send the second leg.
    MotorMoveOps::stop(h, TL_MOTOR_Y);
    y.abort();
    tlsimAdvanceTime(kSettleMs);
    EXPECT_EQ(y.tick(h).event, Event::Idle);
    EXPECT_EQ(commands("tlMotorMove").size(), 1);
}

TEST_F(MotorSequencerTest, AnOfflineBoardHoldsTheSequence)
{
    MotorSequencer ic(TL_MOTOR_IC);
    ASSERT_EQ(ic.start(h, {MotorLeg::move(TL_DIR_TO_END, 2000, 200, 10), MotorLeg::move(TL_DIR_TO_END, 2000, 200, 10)})
                  .event,
              Event::Started);
    tlsimSetPlugged(nullptr, false);
    tlsimAdvanceTime(kSettleMs);
    // An unanswered state read must not be taken for a motor at rest, or the next leg would be
    // sent too early. The sequence stays running and nextLeg() stays at 1, the index of the leg
    // still to be sent.
    EXPECT_EQ(ic.tick(h).event, Event::Offline);
    EXPECT_TRUE(ic.isRunning());
    EXPECT_EQ(ic.nextLeg(), 1);
    tlsimSetPlugged(nullptr, true);
    tlsimAdvanceTime(2000);
    // Once the board is back the sequence goes on from the held leg: Started for the second one,
    // then Finished. The first leg is not repeated.
    EXPECT_EQ(runOut(ic), (std::vector<Event>{Event::Started, Event::Finished}));
}

TEST_F(MotorSequencerTest, AnXPositionIsAnAbsoluteMove)
{
    MotorSequencer x(TL_MOTOR_X);
    EXPECT_EQ(x.start(h, {MotorLeg::xPosition(120.5)}).event, Event::Started);
    // With a single leg there is no further Started after the one from start(), only Finished.
    EXPECT_EQ(runOut(x), std::vector<Event>{Event::Finished});
    // This kind of leg goes out through tlXMotorMove with a position, not through tlMotorMove with
    // a direction and a pulse count.
    EXPECT_EQ(commands("tlXMotorMove"), QStringList{"tlXMotorMove mode=1 value=120.500"});
    int unused = 0;
    double pos = 0;
    // Reads the position back from the board, so the test covers where the axis ended and not just
    // the command that was sent.
    ASSERT_EQ(tlGetXPos(h, &unused, &pos), 0);
    EXPECT_DOUBLE_EQ(pos, 120.5);
}
