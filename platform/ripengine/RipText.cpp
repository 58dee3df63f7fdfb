/*
 * Converts between the fixed UTF-16 fields and UTF-8 strings, one code point at a time. Reading a
 * field goes on past a broken surrogate. Writing a field gathers the units in a vector first and
 * copies them at the end, so a text that fails halfway leaves no partial path behind.
 */
#include "RipText.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ripcore {

namespace {
void appendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string utf16ToUtf8(const char16_t *field, std::size_t maxChars)
{
    std::string out;
    if (!field)
        return out;
    for (std::size_t i = 0; i < maxChars && field[i]; ++i) {
        uint32_t c = field[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < maxChars && field[i + 1] >= 0xDC00
            && field[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(field[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool utf8ToUtf16Field(const std::string &text, char16_t *field, std::size_t n)
{
    if (!field || n == 0)
        return false;
    std::memset(field, 0, n * sizeof(char16_t));
    std::vector<char16_t> units;
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    std::size_t i = 0, len = text.size();
    while (i < len) {
        uint32_t c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence whose last byte would lie past the end is refused here, so the loop below can
        // read s[i + k] without a bounds test.
        if (extra < 0 || std::size_t(i + extra) >= len)
            return false;
        if (extra > 0) {
            // Keeps the lead byte's payload bits: for E2, extra is 2 and the mask 0x0F, which
            // leaves 2.
            c &= (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    return false;
                c = (c << 6) | (s[i + k] & 0x3F);
            }
        }
        i += std::size_t(extra) + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            units.push_back(char16_t(0xD800 + (c >> 10)));
            units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    // One unit is reserved for the terminating zero, so a field of 260 holds at most 259 units.
    if (units.size() + 1 > n)
        return false;
    if (!units.empty()) // an empty text has no buffer to copy from
        std::memcpy(field, units.data(), units.size() * sizeof(char16_t));
    return true;
}

} // namespace ripcore
