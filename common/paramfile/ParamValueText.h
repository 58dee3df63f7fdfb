#pragma once
#include <cstdint>
#include <string>

// Number and value texts of parameter files. Every form is independent of the
// process locale: the full stop is always the decimal point.
namespace paramtext {

// Optional white space and sign, decimal digits; beyond the 32-bit range the
// nearest limit; no digits give 0.
int32_t toInt32(const std::string &text);
// Optional white space, decimal digits as an unsigned 32-bit number; a minus
// sign gives 0, beyond the range gives 4294967295.
uint32_t toUint32(const std::string &text);
// Optional white space, an optional 0x or 0X, hexadecimal digits.
uint32_t toHex32(const std::string &text);
// Decimal floating-point text (optional sign and exponent); no number gives 0.
double toDouble(const std::string &text);
float toFloat(const std::string &text);
// "true" in any letter case.
bool toBool(const std::string &text);

// Six decimals ("%f") when that reads back to the same value, otherwise the
// shortest text that does.
std::string fromDouble(double value);
std::string fromFloat(float value);
// Two decimals when that reads back to the same value, otherwise the shortest
// text that does (head texts and line spacings).
std::string fromDouble2(double value);
std::string fromFloat2(float value);

// Reads a number at text[pos] the way the readers above do and returns the
// position after it (pos when there is no number).
std::size_t scanInt32(const std::string &text, std::size_t pos, int32_t &value);
std::size_t scanDouble(const std::string &text, std::size_t pos, double &value);
std::size_t scanFloat(const std::string &text, std::size_t pos, float &value);

} // namespace paramtext
