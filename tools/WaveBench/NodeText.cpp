/*
 * Converts node values between raw 16-bit units and the texts of the editor. The display functions
 * scale a raw value up; parse goes back by taking the leading number of each text, scaling and
 * rounding it, and testing its range before node is touched. The Field it returns for a refusal
 * can be passed to rangeMessage to get the text to show.
 */
#include "NodeText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace nodetext {

QString voltage(uint16_t raw)
{
    return QString::asprintf("%.3f", wavenode::voltsOf(raw));
}

QString sampleTime(uint16_t raw)
{
    return QString::asprintf("%.2f", static_cast<double>(wavenode::microsecondsOf(raw)));
}

QString offsetFrequency(int16_t raw)
{
    return QString::number(raw);
}

double leadingDouble(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0.0;
    // A number too large for a double counts as 0, like a text without one.
    const double value = m.captured(1).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

long long leadingInteger(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)([0-9]+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qulonglong magnitude = m.captured(2).toULongLong(&ok);
    const bool negative = m.captured(1) == QLatin1String("-");
    const qulonglong limit = negative ? qulonglong(std::numeric_limits<long long>::max()) + 1
                                      : qulonglong(std::numeric_limits<long long>::max());
    // Saturating at the limit itself changes no result, and it keeps a magnitude of 2^63 from
    // being cast and negated, which would overflow.
    if (!ok || magnitude >= limit)
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

Field parse(const QString &volts, const QString &micros, const QString &offset, WaveNode &node)
{
    // Rounding undoes what the display form cut off: 0.123 / 0.041015625 is about 2.999 and gives
    // raw 3 again.
    const double v = std::round(leadingDouble(volts) / wavenode::kVoltsPerUnit);
    if (v < 0 || v > 65535)
        return Field::Voltage;
    // A raw unit is 0.08 us, hence the factor 12.5: 4.24 us gives 53.
    const double t = std::round(leadingDouble(micros) * 100.0 * 0.125);
    if (t < 0 || t > 65535)
        return Field::SampleTime;
    const long long f = leadingInteger(offset);
    if (f < std::numeric_limits<int16_t>::min() || f > std::numeric_limits<int16_t>::max())
        return Field::OffsetFrequency;
    node.voltage = static_cast<uint16_t>(v);
    node.sampleTime = static_cast<uint16_t>(t);
    node.offsetFrequency = static_cast<int16_t>(f);
    return Field::None;
}

QString rangeMessage(Field field)
{
    switch (field) {
    case Field::Voltage:
        return QString::asprintf("电压超出范围, 范围为 %.3f - %.3f", 0.0, wavenode::voltsOf(65535));
    case Field::SampleTime:
        return QString::asprintf("采样时间超出范围, 范围为 %.2f - %.2f", 0.0,
                                 static_cast<double>(wavenode::microsecondsOf(65535)));
    case Field::OffsetFrequency:
        return QString::asprintf("偏移频率超出范围, 范围为 %d - %d", -32768, 32767);
    case Field::None:
        break;
    }
    return {};
}

} // namespace nodetext
