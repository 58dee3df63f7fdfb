/*
 * Reads a motor's state and decides from it: a motor at rest gets the leg through the library call
 * its kind selects, a moving one gets a stop instead. Nothing is kept between calls, so each start
 * rests on a fresh read.
 */
#include "MotorMoveOps.h"

#include <cstring>

TL_MOTOR_STATE MotorMoveOps::state(TLHANDLE handle, int motor)
{
    TL_MOTOR_STATE s;
    std::memset(&s, 0, sizeof s);
    tlGetMotorState(handle, motor, reinterpret_cast<unsigned char *>(&s));
    return s;
}

const char *MotorMoveOps::stateKey(const TL_MOTOR_STATE &s)
{
    // The order decides when several flags are set: moving hides a limit stop.
    if (s.bMoving)
        return QT_TRANSLATE_NOOP("EngineerSetWidget", "The motor is in motion");
    if (s.bLimitStop)
        return QT_TRANSLATE_NOOP("EngineerSetWidget", "Limit stop");
    if (s.bPulseEnd)
        return QT_TRANSLATE_NOOP("EngineerSetWidget", "Stop when the pulse is sent");
    return QT_TRANSLATE_NOOP("EngineerSetWidget", "Motor is stop");
}

MotorMoveOps::LegResult MotorMoveOps::startLeg(TLHANDLE handle, int motor, const MotorLeg &leg)
{
    if (isMoving(state(handle, motor))) {
        stop(handle, motor);
        return {Start::Stopped, 0};
    }
    int code = 0;
    switch (leg.kind) {
    case MotorLeg::Pulses:
        code = tlMotorMove(handle, motor, leg.direction, leg.speed, leg.acc, leg.pulses);
        break;
    case MotorLeg::XTest:
        // Neither X call takes motor, but the check and stop above use it, so callers must pass
        // the X motor for these kinds.
        code = tlMotorXMoveTest(handle, TL_MOTOR_X, leg.direction, leg.speed, leg.acc, leg.pulses);
        break;
    case MotorLeg::XPosition:
        code = tlXMotorMove(handle, TL_AXIS_MOVE_ABSOLUTE, leg.positionMM);
        break;
    }
    return {code == 0 ? Start::Started : Start::Refused, code};
}

void MotorMoveOps::stop(TLHANDLE handle, int motor)
{
    tlMotorStop(handle, motor);
}
