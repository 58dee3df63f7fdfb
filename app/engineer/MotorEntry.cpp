/*
 * Turns typed text into board values in two stages: a helper trims the text and reads it as a
 * C-locale double, then each method range-checks the rounded double or passes it through.
 */
#include "MotorEntry.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The typed number, or 0 for text that is none; nothing when not finite.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return 0.0;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<qint32> MotorEntry::pulses(const QString &text)
{
    const std::optional<double> v = number(text);
    if (!v)
        return std::nullopt;
    const double rounded = std::round(*v);
    // Tested while still a double, because casting one outside the integer's range is undefined:
    // 2147483647.4 rounds to 2147483647 and passes.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

std::optional<double> MotorEntry::rate(const QString &text)
{
    const std::optional<double> v = number(text);
    if (!v)
        return std::nullopt;
    const double rounded = std::round(*v);
    if (rounded < 0 || rounded > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return rounded;
}

double MotorEntry::millimetres(const QString &text)
{
    const std::optional<double> v = number(text);
    // A non-finite number gives 0 here instead of a refusal.
    return v ? *v : 0.0;
}
