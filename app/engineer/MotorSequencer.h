#pragma once
#include "MotorMoveOps.h"

#include <vector>

// The legs of one motor's test or position move, run one after the other:
// each leg starts when the motor has come to rest after the one before.
// Every motor has its own sequencer, with its own legs, speeds and step, so
// sequences of different motors run side by side. A sequence that runs
// refuses another start; a refused leg, a stop or an abort ends it.
// tick() is one pass of the page's poll timer.
class MotorSequencer
{
public:
    explicit MotorSequencer(int motor) : m_motor(motor) {}

    enum class Event {
        Idle,     // no sequence runs
        Busy,     // start while a sequence runs: nothing done
        Offline,  // the device is not valid: nothing done, the sequence waits
        Moving,   // the motor still moves
        Started,  // a leg was started
        Finished, // the last leg has come to rest: the sequence is over
        Stopped,  // the motor was moving when a leg was due: stopped, over
        Refused   // the library refused a leg (code): over
    };
    struct Step
    {
        Event event = Event::Idle;
        int code = 0;
        TL_MOTOR_STATE state{}; // as read on this pass (Moving, Finished)
    };

    int motor() const { return m_motor; }
    bool isRunning() const { return m_running; }
    // The index of the next leg to start (the number of legs started).
    int nextLeg() const { return m_next; }

    // Starts the first leg at once. Busy while a sequence runs.
    Step start(TLHANDLE handle, std::vector<MotorLeg> legs);
    // One pass: waits while the motor moves, then starts the next leg or
    // ends the sequence.
    Step tick(TLHANDLE handle);
    // Ends the sequence without touching the motor (the caller stops it).
    void abort();

private:
    Step startNext(TLHANDLE handle);

    int m_motor;
    std::vector<MotorLeg> m_legs;
    int m_next = 0;
    bool m_running = false;
};
