#pragma once
#include <QString>

#include <optional>

// The numbers typed into the motor, cleaning and calibration fields. The
// fields accept a decimal, so every value is read as a number and rounded to
// the whole pulse or speed the board takes; text that is no number (or
// nothing) counts as 0, as the board has always received it. A value the
// board's 32-bit argument cannot hold is refused.
class MotorEntry
{
public:
    // A pulse count or distance in pulses: signed 32 bits.
    static std::optional<qint32> pulses(const QString &text);
    // A speed or acceleration: a whole number from 0 to 2^32 - 1.
    static std::optional<double> rate(const QString &text);
    // A millimetre value (C locale; empty or no number: 0).
    static double millimetres(const QString &text);
};
