#pragma once
#include "WaveNode.h"
#include <QString>

// Texts of the node editor: the display forms of a node's values and their
// conversion back to raw values, refused when they do not fit 16 bits.
namespace nodetext {

QString voltage(uint16_t raw);          // "%.3f" volts
QString sampleTime(uint16_t raw);       // "%.2f" microseconds
QString offsetFrequency(int16_t raw);   // signed decimal

// The leading number of a text as the C conversions read it (blanks, sign,
// digits, for doubles a fraction and exponent); no number gives 0. Integers
// saturate at the 64-bit range.
double leadingDouble(const QString &text);
long long leadingInteger(const QString &text);

enum class Field { None, Voltage, SampleTime, OffsetFrequency };

// Converts the three texts into a node. On a value outside its raw range the
// offending field is returned and node is left unchanged.
Field parse(const QString &volts, const QString &micros, const QString &offset, WaveNode &node);

// The range message of a refused field.
QString rangeMessage(Field field);

} // namespace nodetext
