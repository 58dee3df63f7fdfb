#include "EditMerge.h"

#include <algorithm>
#include <cstring>

void EditMerge::apply(uint8_t *fresh, const uint8_t *shown, const uint8_t *edited, std::size_t length)
{
    for (std::size_t at = 0; at < length; at += kUnit) {
        const std::size_t n = std::min(kUnit, length - at);
        if (std::memcmp(shown + at, edited + at, n) == 0)
            continue;
        bool sameBytes = false;
        for (std::size_t i = at; i < at + n; ++i)
            sameBytes = sameBytes || (edited[i] != shown[i] && fresh[i] != shown[i]);
        if (sameBytes) {
            std::memcpy(fresh + at, edited + at, n);
            continue;
        }
        for (std::size_t i = at; i < at + n; ++i)
            if (edited[i] != shown[i])
                fresh[i] = edited[i];
    }
}

bool EditMerge::edits(const uint8_t *shown, const uint8_t *edited, std::size_t length)
{
    return std::memcmp(shown, edited, length) != 0;
}
