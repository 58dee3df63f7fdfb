#include "SimClock.h"

#include <cmath>

namespace tlsim {

SimClock::SimClock() : m_base(Steady::now()) {}

double SimClock::realMsSinceBase() const
{
    return std::chrono::duration<double, std::milli>(Steady::now() - m_base).count();
}

double SimClock::nowMs() const
{
    return m_offsetMs + realMsSinceBase() * m_scale;
}

void SimClock::setScale(double scale)
{
    // Whole milliseconds, so that a test's hand-moved times add up exactly.
    m_offsetMs = std::ceil(nowMs());
    m_base = Steady::now();
    m_scale = scale < 0 ? 0 : scale;
}

void SimClock::advance(double ms)
{
    if (ms > 0)
        m_offsetMs += ms;
}

} // namespace tlsim
