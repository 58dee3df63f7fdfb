/*
 * Turns typed millimetres into pulses for a motor move, or into a reason why there is none. Both
 * texts are parsed and checked first, then the distance, speed and acceleration are multiplied by
 * the gear value in pulses per mm, and each product must be usable before a move is returned. The
 * Z helpers are independent of this: one picks the direction value, the other updates the margin
 * from the direction actually sent.
 */
#include "MotorMoveRequest.h"

#include <cmath>
#include <limits>

namespace {

// A typed value: a finite number of zero or more.
bool readValue(const QString &text, const char *name, double *value, QString *why)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        *why = QStringLiteral("%1 is not a number: \"%2\"").arg(QLatin1String(name), text);
        return false;
    }
    if (v < 0) {
        *why = QStringLiteral("%1 is negative: %2").arg(QLatin1String(name), text);
        return false;
    }
    *value = v;
    return true;
}

} // namespace

std::optional<MotorMoveRequest::Move> MotorMoveRequest::build(int motor, int direction, double gear,
                                                              double accDistanceMM, double storedSpeedMM,
                                                              const QString &speedText, const QString &distanceText,
                                                              QString *why)
{
    // Lets the checks below write a reason without testing whether the caller asked for one.
    QString ignored;
    QString &reason = why ? *why : ignored;
    Move m;
    if (!readValue(speedText, "speed", &m.speedMM, &reason) || !readValue(distanceText, "distance", &m.distanceMM, &reason))
        return std::nullopt;
    // speedMM is overwritten too, so the returned move reports the speed in use rather than the
    // typed 0.
    if (m.speedMM == 0 && std::isfinite(storedSpeedMM) && storedSpeedMM > 0)
        m.speedMM = storedSpeedMM;
    // Example: 100.5 pulses/mm over 10.25 mm is 1030.125, sent as 1030. The range is tested while
    // the value is still a double, because converting one that does not fit an int is undefined.
    const double pulses = std::trunc(gear * m.distanceMM);
    if (!std::isfinite(pulses) || pulses > std::numeric_limits<int>::max() || pulses < std::numeric_limits<int>::min()) {
        reason = QStringLiteral("distance %1 mm is beyond the motor's pulse count").arg(distanceText);
        return std::nullopt;
    }
    m.motor = motor;
    m.direction = direction;
    m.speed = gear * m.speedMM;
    m.acceleration = gear * accDistanceMM;
    m.pulses = int(pulses);
    // The board cannot time a move without a speed and an acceleration.
    if (!(m.speed > 0)) {
        reason = QStringLiteral("speed %1 mm/s at %2 pulses/mm gives no move speed").arg(speedText).arg(gear);
        return std::nullopt;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative values.
    if (!(m.acceleration > 0) || !std::isfinite(m.acceleration)) {
        reason = QStringLiteral("the acceleration range %1 mm at %2 pulses/mm gives no acceleration")
                     .arg(accDistanceMM)
                     .arg(gear);
        return std::nullopt;
    }
    return m;
}

int MotorMoveRequest::zDirection(unsigned zMotorMode, bool up)
{
    const bool upIsOne = zMotorMode == 2 || zMotorMode == 3 || zMotorMode == 4 || zMotorMode == 8;
    // Gives 1 when both flags agree: mode 2 up is 1 and down is 0, while mode 1 up is 0 and down
    // is 1.
    return (up == upIsOne) ? 1 : 0;
}

double MotorMoveRequest::bookedZMargin(double margin, int direction, double distanceMM)
{
    // Goes by the value sent, not by up or down: with a margin of 20 mm, a 5 mm move leaves 15 for
    // direction 1 and 25 for direction 0.
    return direction != 0 ? margin - distanceMM : margin + distanceMM;
}
