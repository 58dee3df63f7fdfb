/*
 * Holds a small XML element tree and converts attribute texts to and from numbers. Attributes are
 * appended without checking for an existing name, and lookups settle duplicates by searching from
 * the end. The number readers report no errors: they skip leading space, take a sign by hand, read
 * as far as the digits go and turn unusable text into zero.
 */
#include "XmlNode.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>

// The pointer refers to the string inside the vector, so adding an attribute or clearing the node
// can leave it dangling.
const std::string *XmlNode::attribute(const std::string &attrName) const
{
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
        if (it->first == attrName)
            return &it->second;
    }
    return nullptr;
}

void XmlNode::clear()
{
    name.clear();
    attributes.clear();
    children.clear();
}

// Order counts: the same attributes or children in another sequence compare unequal. Children are
// compared recursively.
bool XmlNode::operator==(const XmlNode &other) const
{
    return name == other.name && attributes == other.attributes && children == other.children;
}

void AddAttribute(XmlAttributes &attributes, const std::string &name, const std::string &value)
{
    attributes.emplace_back(name, value);
}

void AddNumberAttribute(XmlAttributes &attributes, const std::string &name, uint32_t value)
{
    attributes.emplace_back(name, std::to_string(value));
}

namespace xmlvalue {

namespace {

std::size_t skipSpace(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

} // namespace

int32_t toInt32(const std::string &text)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate with a cap well above the 32-bit range, so long digit runs cannot overflow.
    const int64_t cap = int64_t(1) << 40;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the value reaches the cap, further digits are skipped but still consumed. It is
        // then beyond every 32-bit limit, so the clamps below give the right end.
        if (value < cap)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
    // "4294967295" passes through uint32_t and comes out as -1, while "4294967296" falls through
    // to the maximum.
    if (value <= int64_t(std::numeric_limits<uint32_t>::max()))
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    return std::numeric_limits<int32_t>::max();
}

bool toFlag(const std::string &text)
{
    return toInt32(text) != 0;
}

double toDouble(const std::string &text)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // std::from_chars takes no leading '+', so the sign is consumed here and applied at the
        // end.
        negative = text[i] == '-';
        ++i;
    }
    // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0.0;
    double value = 0.0;
    const char *first = text.data() + i;
    const char *last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value unchanged here, so strtod_l decides which way it went: "1e400" gives
    // infinity and then DBL_MAX, "1e-400" gives 0.
    if (ec == std::errc::result_out_of_range) {
        // Beyond a double: overflow gives the largest finite value, underflow 0.
        std::string span(first, ptr);
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        value = strtod_l(span.c_str(), nullptr, cLocale);
        if (std::isinf(value))
            value = DBL_MAX;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string fromDouble(double value)
{
    // The largest double needs 309 integer digits, so with sign, point and six decimals 317
    // characters suffice.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (ec != std::errc())
        return "0.000000";
    return std::string(buf, ptr);
}

} // namespace xmlvalue
