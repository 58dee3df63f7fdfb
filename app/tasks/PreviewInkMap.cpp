/*
 * Inverts the ink-to-plane table into a list of inks per plane, then gives each plane its lowest
 * usable ink. When the configuration was read, an ink is usable only if some nozzle line carries
 * it.
 */
#include "PreviewInkMap.h"

#include <algorithm>
#include <vector>

std::array<int, 16> PreviewInkMap::planeInks(const PreviewInkSource &src, prn::HeaderKind kind)
{
    bool printed[15] = {};
    bool filtering = false;
    std::vector<int> lists[16];
    bool useDefault = !src.configRead;
    if (src.configRead) {
        filtering = true;
        const int heads = std::min(src.headCount, 32);
        for (int h = 0; h < heads; ++h)
            for (int l = 0; l < 8; ++l) {
                const int32_t code = src.colorPerHeadLine[h][l];
                if (code >= 0 && code <= 14)
                    printed[code] = true;
            }
        for (int n = 0; n < 16 && !useDefault; ++n) {
            const int32_t p = src.colorShowPrn[std::size_t(n)];
            if (p < 0 || p > 15)
                useDefault = true;
            else
                lists[p].push_back(n);
        }
    }
    // One plane number outside 0..15 discards the whole table, including entries already listed.
    // The nozzle filter still applies then.
    if (useDefault) {
        for (int p = 0; p < 16; ++p)
            lists[p] = {p};
        if (kind == prn::HeaderKind::Atcm)
            for (int p = 0; p < 4; ++p)
                lists[p] = {3 - p};
    }
    std::array<int, 16> inks;
    for (int p = 0; p < 16; ++p) {
        // A plane that no ink names tries the ink of its own number: plane 5 shows ink 5 if that
        // is printed.
        if (lists[p].empty())
            lists[p] = {p};
        inks[std::size_t(p)] = kNoInk;
        for (int n : lists[p])
            if (n <= 14 && (!filtering || printed[n])) {
                inks[std::size_t(p)] = n;
                break;
            }
        // Code 15 ("Close") and nothing else left: the plane does not show.
    }
    return inks;
}
