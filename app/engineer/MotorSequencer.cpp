/*
 * Runs a list of legs by polling: start() sends the first, and each later tick() that finds the
 * motor at rest sends the next or ends the run.
 */
#include "MotorSequencer.h"

#include "DeviceCommand.h"

MotorSequencer::Step MotorSequencer::start(TLHANDLE handle, std::vector<MotorLeg> legs)
{
    if (m_running)
        return {Event::Busy};
    m_legs = std::move(legs);
    m_next = 0;
    if (m_legs.empty())
        return {Event::Finished};
    m_running = true;
    return startNext(handle);
}

MotorSequencer::Step MotorSequencer::tick(TLHANDLE handle)
{
    if (!m_running)
        return {Event::Idle};
    if (!DeviceCommand::isValid(handle))
        return {Event::Offline};
    const TL_MOTOR_STATE state = MotorMoveOps::state(handle, m_motor);
    if (MotorMoveOps::isMoving(state))
        return {Event::Moving, 0, state};
    // With two legs, start() leaves m_next at 1, the first tick at rest raises it to 2, and the
    // next one finishes.
    if (m_next >= static_cast<int>(m_legs.size())) {
        m_running = false;
        return {Event::Finished, 0, state};
    }
    return startNext(handle);
}

void MotorSequencer::abort()
{
    m_running = false;
}

MotorSequencer::Step MotorSequencer::startNext(TLHANDLE handle)
{
    const MotorMoveOps::LegResult r = MotorMoveOps::startLeg(handle, m_motor, m_legs[static_cast<size_t>(m_next)]);
    switch (r.outcome) {
    case MotorMoveOps::Start::Started:
        // Advanced only once the leg is taken, so after a refusal nextLeg() still gives the
        // refused leg's index.
        ++m_next;
        return {Event::Started};
    case MotorMoveOps::Start::Stopped:
        m_running = false;
        return {Event::Stopped};
    case MotorMoveOps::Start::Refused:
        break;
    }
    m_running = false;
    return {Event::Refused, r.code};
}
