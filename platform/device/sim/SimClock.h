#pragma once
#include <chrono>

namespace tlsim {

// The one clock of the simulated board, in milliseconds since the library
// state was created. Tests speed it up (scale > 1), freeze it (scale 0) and
// move it on by hand, so no test waits for real time. Not locked: the
// library's lock guards every use.
class SimClock
{
public:
    SimClock();

    double nowMs() const;
    // Changes the speed from now on; the time reached so far is kept.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Moves the simulated time on by ms (ignored when not positive).
    void advance(double ms);

private:
    using Steady = std::chrono::steady_clock;
    double realMsSinceBase() const;

    Steady::time_point m_base;
    double m_offsetMs = 0; // simulated time at m_base
    double m_scale = 1.0;
};

} // namespace tlsim
