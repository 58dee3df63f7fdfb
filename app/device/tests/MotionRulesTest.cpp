// Moves by a typed distance: the pulses sent, the typed values refused, and
// the Z rules (direction by the axis build, the margin booked).
#include "MotorMoveRequest.h"

#include <gtest/gtest.h>

namespace {

// build multiplies distance, speed and acceleration by the gear, in pulses per mm. At 100.4, a
// distance of 2.5 gives 251 pulses, a speed of 10 gives 1004 and an acceleration of 2.0 gives
// 200.8.
TEST(MotorMoveRequest, PulsesAndRefusals)
{
    const struct
    {
        const char *what;
        double gear;
        const char *speed;
        const char *distance;
        bool accepted;
        int pulses;
        double speedPulses;
        // Rows that leave out the last two values use these defaults. A typed speed of 0 falls
        // back to the stored speed, 7 x 100 = 700 pulses, and is refused when that is 0 too.
        double accMM = 2.0;    // the record's acceleration range
        double storedMM = 7.0; // the record's speed of the motor, mm/s
    } rows[] = {
        {"2.5 mm at 100.4 pulses/mm", 100.4, "10", "2.5", true, 251, 1004},
        {"zero speed, as a fresh install shows it, and none in the record", 100, "0.00", "5", false, 0, 0, 2.0, 0.0},
        {"no gear in the record", 0, "5", "5", false, 0, 0},
        {"no acceleration range in the record", 100, "5", "5", false, 0, 0, 0.0},
        {"0.009 mm rounds to nothing", 100, "5", "0.009", true, 0, 500},
        {"spaces around numbers", 100, " 5 ", " 1.5 ", true, 150, 500},
        {"zero distance", 100, "5", "0", true, 0, 500},
        {"speed no number", 100, "fast", "1", false, 0, 0},
        {"distance empty", 100, "5", "", false, 0, 0},
        {"negative distance", 100, "5", "-3", false, 0, 0},
        {"negative speed", 100, "-5", "3", false, 0, 0},
        {"infinite distance", 100, "5", "inf", false, 0, 0},
        {"beyond 32-bit pulses", 1000, "5", "3000000", false, 0, 0},
        {"just within 32 bits", 1, "5", "2147483647", true, 2147483647, 5},
        {"speed 0 moves at the stored 7 mm/s", 100, "0", "1", true, 100, 700},
        {"speed 0.00 likewise", 100, " 0.00", "1", true, 100, 700},
    };
    // Two rows mark the edges: 0.009 x 100 is 0.9 and becomes 0 pulses, yet is accepted, while
    // 3000000 x 1000 exceeds 2147483647 and is refused rather than wrapped.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QString why;
        const auto move = MotorMoveRequest::build(4, 1, r.gear, r.accMM, r.storedMM, QString::fromLatin1(r.speed),
                                                  QString::fromLatin1(r.distance), &why);
        ASSERT_EQ(move.has_value(), r.accepted) << why.toStdString();
        if (!move) {
            // A refusal has to come with a reason, since the empty result by itself does not tell
            // which value was wrong.
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        EXPECT_EQ(move->pulses, r.pulses);
        EXPECT_DOUBLE_EQ(move->speed, r.speedPulses);
        EXPECT_DOUBLE_EQ(move->acceleration, r.gear * r.accMM);
        EXPECT_EQ(move->motor, 4);
        EXPECT_EQ(move->direction, 1);
    }
}

// The direction sent for the same movement depends on the axis build, so the table is indexed by
// the build number from 0 to 10.
TEST(MotorMoveRequest, ZDirectionByAxisBuildAndBooking)
{
    // Up sends 1 on the builds 2, 3, 4 and 8; down the other value.
    const int upSends[] = {0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0};
    for (unsigned mode = 0; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(MotorMoveRequest::zDirection(mode, true), upSends[mode]);
        EXPECT_EQ(MotorMoveRequest::zDirection(mode, false), 1 - upSends[mode]);
    }
    // Direction 1 takes the distance off the margin, 10 - 2.5 = 7.5, and direction 0 adds it, 10 +
    // 2.5 = 12.5.
    EXPECT_DOUBLE_EQ(MotorMoveRequest::bookedZMargin(10, 1, 2.5), 7.5);
    EXPECT_DOUBLE_EQ(MotorMoveRequest::bookedZMargin(10, 0, 2.5), 12.5);
}

} // namespace
