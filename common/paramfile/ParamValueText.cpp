/*
 * Converts between parameter texts and numbers without depending on the process locale. Integers
 * are scanned by hand into a wide accumulator and then clamped to 32 bits; floating-point texts go
 * through the C library with a private "C" locale. The writers print a fixed number of decimals,
 * read the text back with the same readers and fall back to the shortest form when the value would
 * change, so a finite number survives a save and a load.
 */
#include "ParamValueText.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>
#include <locale.h>
#include <stdlib.h>

namespace paramtext {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::size_t skipBlanks(const std::string &text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// Created on the first call and kept for the life of the process; the scanners share it, so it
// must not be freed.
locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accumulates digits of the given base with a cap far above 32 bits.
std::size_t digits(const std::string &text, std::size_t pos, int base, uint64_t &value)
{
    // Past the cap further digits are still consumed but no longer counted. The value stays below
    // 2^44 even in base 16, so it cannot wrap, yet is large enough for the callers to clamp it;
    // the returned position is after the whole digit run.
    const uint64_t cap = uint64_t(1) << 40;
    value = 0;
    for (; pos < text.size(); ++pos) {
        int d = base == 16 ? hexDigit(text[pos]) : (text[pos] >= '0' && text[pos] <= '9' ? text[pos] - '0' : -1);
        if (d < 0)
            break;
        if (value < cap)
            value = value * uint64_t(base) + uint64_t(d);
    }
    return pos;
}

// With six decimals 0.5 becomes "0.500000", while 1e-7 would print as "0.000000", read back as 0
// and therefore end up as "1e-07". The comparison is made in T, so a float needs to match only at
// float precision. NaN never equals itself and so takes the shortest form.
template <typename T>
std::string fixedOrShortest(T value, int decimals)
{
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, decimals);
    // Fixed texts longer than 127 characters, which very large doubles produce, are dropped in
    // favour of the shortest form.
    if (r.ec == std::errc() && r.ptr - buf <= 127) {
        std::string text(buf, r.ptr);
        T back = std::is_same<T, float>::value ? static_cast<T>(toFloat(text)) : static_cast<T>(toDouble(text));
        if (back == value)
            return text;
    }
    r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace

std::size_t scanInt32(const std::string &text, std::size_t pos, int32_t &value)
{
    std::size_t i = skipBlanks(text, pos);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint64_t v = 0;
    std::size_t end = digits(text, i, 10, v);
    // Blanks or a sign without digits count as no number, so the original position is returned and
    // not the one after them.
    if (end == i) {
        value = 0;
        return pos;
    }
    // Negating in 64 bits lets "-2147483648" through exactly; "-3000000000" is then raised to the
    // lower limit.
    int64_t s = negative ? -int64_t(v) : int64_t(v);
    if (s < std::numeric_limits<int32_t>::min())
        s = std::numeric_limits<int32_t>::min();
    if (s > std::numeric_limits<int32_t>::max())
        s = std::numeric_limits<int32_t>::max();
    value = static_cast<int32_t>(s);
    return end;
}

int32_t toInt32(const std::string &text)
{
    int32_t v = 0;
    scanInt32(text, 0, v);
    return v;
}

uint32_t toUint32(const std::string &text)
{
    std::size_t i = skipBlanks(text, 0);
    if (i < text.size() && text[i] == '+')
        ++i;
    else if (i < text.size() && text[i] == '-')
        return 0;
    uint64_t v = 0;
    digits(text, i, 10, v);
    return v > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(v);
}

uint32_t toHex32(const std::string &text)
{
    std::size_t i = skipBlanks(text, 0);
    // The prefix is optional: "1F" and "0x1F" both give 31. Without this skip the scan would stop
    // at the x and return 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    uint64_t v = 0;
    digits(text, i, 16, v);
    return v > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(v);
}

std::size_t scanDouble(const std::string &text, std::size_t pos, double &value)
{
    // Keeps the pointer arithmetic below inside the string when a caller scans on from the end of
    // a list.
    if (pos >= text.size()) {
        value = 0.0;
        return pos;
    }
    const char *start = text.c_str() + pos;
    char *end = nullptr;
    value = strtod_l(start, &end, cLocale());
    if (end == start)
        value = 0.0;
    return pos + std::size_t(end - start);
}

double toDouble(const std::string &text)
{
    double v = 0.0;
    scanDouble(text, 0, v);
    return v;
}

std::size_t scanFloat(const std::string &text, std::size_t pos, float &value)
{
    if (pos >= text.size()) {
        value = 0.0f;
        return pos;
    }
    const char *start = text.c_str() + pos;
    char *end = nullptr;
    value = strtof_l(start, &end, cLocale());
    if (end == start)
        value = 0.0f;
    return pos + std::size_t(end - start);
}

float toFloat(const std::string &text)
{
    float v = 0.0f;
    scanFloat(text, 0, v);
    return v;
}

bool toBool(const std::string &text)
{
    static const char kTrue[] = "true";
    // The whole text has to match: "1", "yes" or "true " with a trailing blank are false.
    if (text.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kTrue[i])
            return false;
    }
    return true;
}

std::string fromDouble(double value) { return fixedOrShortest(value, 6); }
std::string fromFloat(float value) { return fixedOrShortest(value, 6); }
std::string fromDouble2(double value) { return fixedOrShortest(value, 2); }
std::string fromFloat2(float value) { return fixedOrShortest(value, 2); }

} // namespace paramtext
