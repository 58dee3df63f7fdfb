#pragma once
#include "TrelvoPrinter.h"

#include <QtGlobal>

// One leg of a motor move as the engineering page sends it: a pulse move of
// one motor, the X power-on test move, or the carriage to an absolute X
// position.
struct MotorLeg
{
    enum Kind {
        Pulses,    // tlMotorMove(motor, direction, speed, acc, pulses)
        XTest,     // tlMotorXMoveTest(0, direction, speed, acc, pulses)
        XPosition  // tlXMotorMove(absolute, positionMM)
    };
    Kind kind = Pulses;
    int direction = TL_DIR_TO_END;
    double speed = 0;
    double acc = 0;
    qint32 pulses = 0;
    double positionMM = 0;

    static MotorLeg move(int direction, double speed, double acc, qint32 pulses)
    {
        return {Pulses, direction, speed, acc, pulses, 0};
    }
    static MotorLeg xTest(int direction, double speed, double acc, qint32 pulses)
    {
        return {XTest, direction, speed, acc, pulses, 0};
    }
    static MotorLeg xPosition(double positionMM) { return {XPosition, TL_DIR_TO_END, 0, 0, 0, positionMM}; }
};

// The move operations every motor control of the engineering page goes
// through: the state of a motor, its state text, and the start of one leg.
// A leg asked of a moving motor stops the motor and starts nothing, so a
// second press on a running test or move is a stop.
class MotorMoveOps
{
public:
    enum class Start {
        Started, // the library took the leg
        Stopped, // the motor was moving: it was told to stop
        Refused  // the library returned code
    };
    struct LegResult
    {
        Start outcome = Start::Refused;
        int code = 0;
    };

    // The 7-byte state, zeroed before the call (a failed call reads as at rest).
    static TL_MOTOR_STATE state(TLHANDLE handle, int motor);
    static bool isMoving(const TL_MOTOR_STATE &state) { return state.bMoving != 0; }
    // The English key of the state: in motion, else a limit stop, else all
    // pulses sent, else stopped.
    static const char *stateKey(const TL_MOTOR_STATE &state);

    static LegResult startLeg(TLHANDLE handle, int motor, const MotorLeg &leg);
    static void stop(TLHANDLE handle, int motor);
};
