// Motors that take time to move: moves, limits, resets, measurements.
#include "SimFixture.h"

#include <cmath>
#include <functional>

namespace {

// Drives the simulated motors through pulse moves, moves in millimetres, homing, jogging and
// measurements, and checks how and where they end. The usual path is to open a ready board, start
// a motion, let simulated milliseconds pass with advance(), and then compare motor flags, status
// bits, action numbers and positions. Motors stay where the previous step left them, so the steps
// within a test build on each other and their order matters. Refusals are covered as well: a
// second motion on a busy motor, a move without usable speed or acceleration, and motion during a
// print.
class Motion : public SimFixture
{
protected:
    // Takes the getter as a parameter because Y, Z and U share one signature. The starting value
    // -999 makes a getter that succeeds without writing a position fail the caller's comparison.
    static double pos(int (*get)(TLHANDLE, double *), TLHANDLE h)
    {
        double v = -999;
        EXPECT_EQ(get(h, &v), 0);
        return v;
    }
    // X needs its own helper because tlGetXPos() takes one more pointer, passed as null here.
    static double xPos(TLHANDLE h)
    {
        double v = -999;
        EXPECT_EQ(tlGetXPos(h, nullptr, &v), 0);
        return v;
    }
};

TEST_F(Motion, MoveByPulsesEndsAfterAllPulses)
{
    TLHANDLE h = openReady();
    // Y: 100 pulses per mm in the default record; 2000 pulses at 1000 pulses/s.
    ASSERT_EQ(tlMotorMove(h, TL_MOTOR_Y, TL_DIR_TO_END, 1000, 100, 2000), 0);
    // After 1 s at 1000 pulses/s, 1000 pulses are done, which is 10 mm at 100 pulses per mm. The
    // tight tolerance below holds only if the position follows the plain speed, without a ramp for
    // the acceleration.
    advance(1000);
    TL_MOTOR_STATE st = motorState(h, TL_MOTOR_Y);
    EXPECT_NE(st.bMoving, 0);
    EXPECT_EQ(st.bArrived, 0);
    EXPECT_NEAR(pos(tlGetYPos, h), 10.0, 1e-6) << "half way after half the time";
    EXPECT_EQ(status(h), 0x80u);
    advance(1000);
    st = motorState(h, TL_MOTOR_Y);
    EXPECT_EQ(st.bMoving, 0);
    EXPECT_NE(st.bArrived, 0);
    // bPulseEnd means that the requested pulses were used up; bLimitStop would mean that a switch
    // ended the move first.
    EXPECT_NE(st.bPulseEnd, 0);
    EXPECT_EQ(st.bLimitStop, 0);
    EXPECT_NEAR(pos(tlGetYPos, h), 20.0, 1e-6);
}

// "No distance limit" values run to the limit switch.
struct UnlimitedCase
{
    int motor;
    int direction;
    int pulses;
};

// Each motor runs to its end before it runs back to its origin, so both moves have a distance to
// cover. The order of the rows also leaves X at 0 for the last check.
TEST_F(Motion, UnlimitedMovesStopAtTheLimit)
{
    TLHANDLE h = openReady();
    const UnlimitedCase cases[] = {
        {TL_MOTOR_IC, TL_DIR_TO_END, TL_PULSES_UNLIMITED},
        {TL_MOTOR_IC, TL_DIR_TO_ORIGIN, TL_PULSES_UNLIMITED},
        {TL_MOTOR_SI, TL_DIR_TO_END, -1},
        {TL_MOTOR_SI, TL_DIR_TO_ORIGIN, -1},
        {TL_MOTOR_X, TL_DIR_TO_END, -1},
        {TL_MOTOR_X, TL_DIR_TO_ORIGIN, -1},
    };
    for (const UnlimitedCase &c : cases) {
        ASSERT_EQ(tlMotorMove(h, c.motor, c.direction, 10000, 100, c.pulses), 0) << c.motor;
        // 120 s is ample: X has 2600 mm of travel at about 56.7 pulses per mm, roughly 147400
        // pulses, or 15 s at 10000 pulses/s.
        advance(120000);
        TL_MOTOR_STATE st = motorState(h, c.motor);
        EXPECT_EQ(st.bMoving, 0) << c.motor;
        EXPECT_NE(st.bLimitStop, 0) << c.motor;
        EXPECT_EQ(st.bPulseEnd, 0) << c.motor;
    }
    EXPECT_NEAR(xPos(h), 0.0, 1e-9);
}

TEST_F(Motion, StopDuringAMoveLeavesNeitherEndFlag)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlMotorMove(h, TL_MOTOR_Z, TL_DIR_TO_END, 400, 10, 40000), 0);
    advance(500);
    ASSERT_EQ(tlMotorStop(h, TL_MOTOR_Z), 0);
    TL_MOTOR_STATE st = motorState(h, TL_MOTOR_Z);
    EXPECT_EQ(st.bMoving, 0);
    // bArrived is set after a stop as well, so it says that the motor is at rest and not that it
    // reached its target.
    EXPECT_NE(st.bArrived, 0);
    EXPECT_EQ(st.bPulseEnd, 0);
    EXPECT_EQ(st.bLimitStop, 0);
    // 400 pulses/s for 0.5 s is 200 pulses, which at 400 pulses per mm makes 0.5 mm.
    EXPECT_NEAR(pos(tlGetZPos, h), 0.5, 1e-6);
}

TEST_F(Motion, MovingMotorRefusesAnotherMove)
{
    TLHANDLE h = openReady();
    // 100000 pulses at 1000 pulses/s take 100 s, so X is still moving during the checks below.
    ASSERT_EQ(tlMotorMove(h, TL_MOTOR_X, TL_DIR_TO_END, 1000, 100, 100000), 0);
    EXPECT_EQ(finished(h, 0), 0) << "X motion is action 0";
    EXPECT_EQ(tlMotorMove(h, TL_MOTOR_X, TL_DIR_TO_END, 1000, 100, 10), TL_ERR_BUSY);
    EXPECT_EQ(tlXMotorMoveToLeft(h, true), TL_ERR_BUSY);
}

// The controller cannot time a pulse move without a speed and an
// acceleration: such a move is refused as a parameter error, recorded as
// sent, and nothing moves.
TEST_F(Motion, APulseMoveWithoutSpeedOrAccelerationIsRefused)
{
    TLHANDLE h = openReady();
    const struct
    {
        const char *what;
        // Wrapped in a std::function so that both pulse calls fit one table; the lambda runs only
        // when its row is reached.
        std::function<int()> call;
        // The command as the simulator logs it, with the arguments as sent and the result code
        // after the arrow.
        const char *recorded;
    } rows[] = {
        {"speed 0", [&] { return tlMotorMove(h, TL_MOTOR_Z, TL_DIR_TO_END, 0, 200, 10000); },
         "tlMotorMove motor=4 dir=0 speed=0.0 acc=200.0 pulses=10000 -> 14"},
        {"acceleration 0", [&] { return tlMotorMove(h, TL_MOTOR_IC, TL_DIR_TO_ORIGIN, 2000, 0, -1); },
         "tlMotorMove motor=2 dir=1 speed=2000.0 acc=0.0 pulses=-1 -> 14"},
        {"both 0, no pulses", [&] { return tlMotorMove(h, TL_MOTOR_SI, TL_DIR_TO_END, 0, 0, 0); },
         "tlMotorMove motor=3 dir=0 speed=0.0 acc=0.0 pulses=0 -> 14"},
        {"negative speed", [&] { return tlMotorMove(h, TL_MOTOR_Y, TL_DIR_TO_END, -500, 50, 100); },
         "tlMotorMove motor=1 dir=0 speed=-500.0 acc=50.0 pulses=100 -> 14"},
        {"X test at speed 0", [&] { return tlMotorXMoveTest(h, TL_MOTOR_X, TL_DIR_TO_END, 0, 500, 5000); },
         "tlMotorXMoveTest motor=0 dir=0 speed=0.0 acc=500.0 pulses=5000 -> 14"},
        {"X test without acceleration", [&] { return tlMotorXMoveTest(h, TL_MOTOR_X, TL_DIR_TO_ORIGIN, 5000, 0, -1); },
         "tlMotorXMoveTest motor=0 dir=1 speed=5000.0 acc=0.0 pulses=-1 -> 14"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Emptying the log puts the record of this row's call at index 0.
        tlsimClearCommands();
        EXPECT_EQ(r.call(), TL_ERR_PARAMETER);
        char line[256] = {};
        ASSERT_EQ(tlsimCommandAt(0, line, sizeof line), 0);
        EXPECT_STREQ(line, r.recorded);
        advance(1000);
        for (int motor : {TL_MOTOR_X, TL_MOTOR_Y, TL_MOTOR_IC, TL_MOTOR_SI, TL_MOTOR_Z})
            EXPECT_EQ(motorState(h, motor).bMoving, 0) << motor;
    }
    EXPECT_EQ(status(h), 0u) << "nothing was started";
    EXPECT_NEAR(pos(tlGetZPos, h), 0.0, 1e-9);
}

TEST_F(Motion, AxisMovesInMillimetres)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 125.4), 0);
    advance(10000);
    EXPECT_NEAR(xPos(h), 125.4, 1e-9);
    // A relative move counts from where X stands: 125.4 - 25.4 = 100.0.
    ASSERT_EQ(tlXMotorMove(h, TL_AXIS_MOVE_RELATIVE, -25.4), 0);
    advance(10000);
    EXPECT_NEAR(xPos(h), 100.0, 1e-9);
    ASSERT_EQ(tlUMotorMove(h, TL_AXIS_MOVE_RELATIVE, 20.5), 0);
    advance(10000);
    EXPECT_NEAR(pos(tlGetUPos, h), 20.5, 1e-9);
    // The distance of 0 plays no part in a move to the end; X runs on until the limit switch at
    // 2600 mm.
    ASSERT_EQ(tlXMotorMove(h, TL_AXIS_MOVE_TO_END, 0), 0);
    advance(60000);
    EXPECT_NEAR(xPos(h), 2600.0, 1e-9) << "the travel of the record";
    EXPECT_NE(motorState(h, TL_MOTOR_X).bLimitStop, 0);
}

TEST_F(Motion, ResetsGoHomeWithTheirBits)
{
    TLHANDLE h = openReady();
    // The three axes are sent away from home first, all at once, so that each reset has a way to
    // go.
    tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 400);
    tlYMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 50);
    tlZMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 10);
    advance(60000);

    struct Reset
    {
        int (*call)(TLHANDLE, bool);
        int action;
        unsigned bit;
        int motor;
    };
    const Reset resets[] = {{tlXMotorReset, 0, 0x800, TL_MOTOR_X},
                            {tlYMotorReset, 1, 0x1000, TL_MOTOR_Y},
                            {tlZMotorReset, 2, 0x2000, TL_MOTOR_Z}};
    for (const Reset &r : resets) {
        ASSERT_EQ(finished(h, r.action), 1);
        ASSERT_EQ(r.call(h, true), 0);
        advance(100);
        // The whole status word is compared, so a bit of another axis left standing would fail
        // here too.
        EXPECT_EQ(status(h), r.bit);
        EXPECT_EQ(finished(h, r.action), 0);
        advance(60000);
        EXPECT_EQ(finished(h, r.action), 1);
        EXPECT_EQ(status(h), 0u);
    }
    // Compared exactly, without a tolerance: homing must end at 0 itself.
    EXPECT_EQ(xPos(h), 0.0);
    EXPECT_EQ(pos(tlGetYPos, h), 0.0);
    EXPECT_EQ(pos(tlGetZPos, h), 0.0);
    // X home lies inside the flash-station range (-10, dbFlashXPos + 10).
    EXPECT_GT(xPos(h), -10.0);
    EXPECT_LT(xPos(h), readConfig().stCleanPara.dbFlashXPos + 10.0);
}

TEST_F(Motion, SecondResetPressStopsHoming)
{
    TLHANDLE h = openReady();
    tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 400);
    advance(60000);
    ASSERT_EQ(tlXMotorReset(h, true), 0);
    advance(100);
    ASSERT_EQ(finished(h, 0), 0);
    // The flag decides what the call does: true starts homing, false stops it.
    ASSERT_EQ(tlXMotorReset(h, false), 0);
    EXPECT_EQ(finished(h, 0), 1);
    // X set out from 400 mm and was stopped after 100 ms, so it must stand somewhere short of
    // home.
    EXPECT_GT(xPos(h), 0.0);
}

// Action 0 is every X motion: the reset button finds it running and sends
// false, which must stop the move rather than leave the button dead.
TEST_F(Motion, ResetPressDuringAnXMoveStopsIt)
{
    TLHANDLE h = openReady();
    const std::function<int()> starts[] = {
        [&] { return tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 400); },
        [&] { return tlMotorMove(h, TL_MOTOR_X, TL_DIR_TO_END, 1000, 100, 100000); },
        [&] { return tlMotorXMoveTest(h, TL_MOTOR_X, TL_DIR_TO_END, 1000, 100, -1); },
    };
    // Every round ends with X homed at 0, so the next kind of move starts from the same place.
    for (const auto &start : starts) {
        ASSERT_EQ(start(), 0);
        advance(100);
        ASSERT_EQ(finished(h, 0), 0);
        ASSERT_EQ(tlXMotorReset(h, false), 0);
        EXPECT_EQ(finished(h, 0), 1);
        EXPECT_EQ(status(h), 0u);
        EXPECT_EQ(motorState(h, TL_MOTOR_X).bMoving, 0);
        // The position is kept and compared again after a further 60 s, to catch a move that was
        // only reported as stopped.
        const double stoppedAt = xPos(h);
        advance(60000);
        EXPECT_EQ(xPos(h), stoppedAt) << "nothing moves on";
        // The next press starts the homing.
        ASSERT_EQ(tlXMotorReset(h, true), 0);
        advance(60000);
        EXPECT_EQ(xPos(h), 0.0);
    }
    // A gear-rate measurement is action 9, not 0: the reset press leaves it alone.
    ASSERT_EQ(tlXMotorGearRate(h, 16000), 0);
    ASSERT_EQ(finished(h, 0), 1);
    // The call succeeds even though there is no action 0 to stop.
    EXPECT_EQ(tlXMotorReset(h, false), 0);
    EXPECT_EQ(finished(h, 9), 0);
}

TEST_F(Motion, JogRunsUntilTheLimit)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlZMotorMoveToUp(h, true), 0);
    // The jog is never released with false, so the limit switch alone has to end it; action 7 then
    // reads as finished.
    advance(600000);
    EXPECT_EQ(finished(h, 7), 1);
    EXPECT_NE(motorState(h, TL_MOTOR_Z).bLimitStop, 0);
    EXPECT_NEAR(pos(tlGetZPos, h), 120.0, 1e-9);
    unsigned char in[TL_IO_STATE_BYTES];
    ASSERT_EQ(tlMBGetIOState(h, in), 0);
    EXPECT_EQ(in[4], 0) << "Z origin switch";
    EXPECT_EQ(in[5], 1) << "Z end switch";
    // X was not moved in this test, so its origin switch still reads 1, while Z has left its own
    // origin and reads 0 there.
    EXPECT_EQ(in[0], 1) << "X at its origin";
}

TEST_F(Motion, GearRateMeasurementReportsThroughAction9)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlXMotorGearRate(h, 16000), 0);
    EXPECT_EQ(finished(h, 9), 0);
    advance(60000);
    EXPECT_EQ(finished(h, 9), 1) << "exactly 1";
    double rate = 0;
    // The measured rate comes back as the value of action 9: 2 * 720 / 25.4, about 56.69 pulses
    // per mm.
    ASSERT_EQ(tlGetActionStatus(h, 9, &rate), 0);
    EXPECT_NEAR(rate, 2.0 * 720.0 / 25.4, 1e-6) << "pulses per mm of the default record";
    ASSERT_EQ(tlSetXMotoCodeGear(h, 80.0), 0);
    double stored = 0;
    // Reads the gear value from the simulated board itself, to show that the setter reached it.
    ASSERT_EQ(tlsimGetValue(nullptr, "x_code_gear", &stored), 0);
    EXPECT_DOUBLE_EQ(stored, 80.0);
}

TEST_F(Motion, AltimetryEndsWithAPlausibleHeight)
{
    TLHANDLE h = openReady();
    // The height to be found is set in the simulator beforehand.
    ASSERT_EQ(tlsimSetValue(nullptr, "altimetry_height_mm", 12.5), 0);
    ASSERT_EQ(finished(h, 18), 1);
    ASSERT_EQ(tlZAltimetry(h, true), 0);
    EXPECT_EQ(status(h), 0x4000u);
    EXPECT_EQ(finished(h, 18), 0);
    advance(3000);
    EXPECT_EQ(status(h), 0u);
    EXPECT_EQ(finished(h, 18), 1);
    // The measurement has no result call of its own here; the height found is read as the position
    // at which Z came to rest.
    EXPECT_NEAR(pos(tlGetZPos, h), 12.5, 1e-9);
}

TEST_F(Motion, MotionIsRefusedWhilePrintingButCleaningAllowedWhilePaused)
{
    TLHANDLE h = openReady();
    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    task.ptdPrintType = 1; // the nozzle chart, drawn by the board
    ASSERT_EQ(tlPrintSendTask(h, &task, nullptr), 0);
    // A jog, a pulse move and a cleaning are all turned down while the print runs; the pause below
    // lifts this for the cleaning.
    EXPECT_EQ(tlXMotorMoveToLeft(h, true), TL_ERR_BUSY);
    EXPECT_EQ(tlMotorMove(h, TL_MOTOR_Y, 0, 100, 10, 100), TL_ERR_BUSY);
    EXPECT_EQ(tlCleanStart(h, 4), TL_ERR_BUSY);
    ASSERT_EQ(tlPrintPause(h), 0);
    EXPECT_EQ(tlCleanStart(h, 4), 0);
    // Three bits together: 0x80000 for the print, 0x200000 for its pause and 0x8 for the cleaning.
    EXPECT_EQ(status(h), 0x280008u);
}

} // namespace
