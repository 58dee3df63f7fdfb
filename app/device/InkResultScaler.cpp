/*
 * Scales the ink count of one copy up to a whole print. The counted planes are first summed into
 * channels, then a factor is worked out for each channel from copies, special ink layers, cut ink
 * percentage and the switches, and applied to volume and cost alike. The result is built in a
 * local value and handed over at the end.
 */
#include "InkResultScaler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWhite = 8, kOil = 9, kSpot = 10;
constexpr int kMaxHeads = 32;

} // namespace

bool InkResultScaler::rescale(const InkCountResult &count, const TL_PRINT_TASK &task, const TL_PRINTER_CONFIG &cfg,
                              const Printed &printed, Usage *usage)
{
    if (count.prnInfo.nColorChannelNum > kMaxPlanes)
        return false;

    // Planes to channels; of several planes on channel 0 only the first counts.
    Usage u;
    std::array<double, kChannels> baseVolume{};
    std::array<double, kChannels> baseCost{};
    bool zeroTaken = false;
    for (int plane = 0; plane < kChannels; ++plane) {
        const uint32_t code = cfg.stUiConfig.nInkCountColor[plane];
        // The unsigned comparison drops every code from 15 up, including a negative value that was
        // stored as unsigned, before it is used as an index.
        if (code >= uint32_t(kChannels))
            continue;
        // Code 0 is taken from the lowest plane that has it; planes sharing any other code add up.
        if (code == 0) {
            if (zeroTaken)
                continue;
            zeroTaken = true;
        }
        baseVolume[code] += std::fabs(count.volume[plane]);
        baseCost[code] += count.cost[plane] / 1000.0;
    }

    bool inHeads[kChannels] = {};
    // Keeps a wrong head count in the record from running the loop past the 32 heads it allows
    // for.
    const int heads = std::clamp(cfg.stHeadConfig.nHeadCount, 0, kMaxHeads);
    for (int h = 0; h < heads; ++h)
        for (int l = 0; l < 8; ++l) {
            const int code = cfg.stHeadConfig.nColorPerHeadLine[h][l];
            if (code >= 0 && code < kChannels)
                inHeads[code] = true;
        }

    const TL_CUT_INK_CONFIG &cut = cfg.stCommonConfig.stCutInkConfig;
    struct Special
    {
        int code;
        int open;
        bool used;
        int layers;
    };
    const Special specials[] = {
        {kWhite, cut.nChlIsOpen[1], task.bWhiteInk, task.nMultyWhiteInk},
        {kOil, cut.nChlIsOpen[2], task.bOilInk, task.nMultyOil},
        {kSpot, cut.nChlIsOpen[3], task.bSpotInk, task.nMultySpot},
    };

    for (int c = 0; c < kChannels; ++c) {
        double factor;
        // Example: 2 x 3 copies canceled at 50 % after 4 finished copies give 6 x 0.5 + 4 = 7.
        if (printed.canceled)
            factor = double(printed.xPages) * printed.yPages * printed.progress / 100.0 + printed.pagesDone;
        else
            factor = double(task.nPage) * task.nXPage * task.nYPage;
        // A special ink counts once per layer, and not at all unless its switch is open, a head
        // carries it and the task uses it. Two layers of white turn a factor of 7 into 14.
        for (const Special &s : specials)
            if (s.code == c)
                factor *= (s.open > 0 && inHeads[c] && s.used) ? s.layers : 0;
        // Channels that no head carries keep their uncut factor. For the others 80 % turns 7 into
        // 5.6.
        if (cut.bEn && inHeads[c])
            factor *= cut.fCutInkPercent[c] / 100.0;
        const bool special = c == kWhite || c == kOil || c == kSpot;
        // The first switch governs the ordinary inks as a group; the special inks have already
        // been decided by their own switches above.
        if (cut.nChlIsOpen[0] == 0 && inHeads[c] && !special)
            factor = 0;
        u.volume[c] = baseVolume[c] * factor;
        u.cost[c] = baseCost[c] * factor;
        u.totalVolume += u.volume[c];
        u.totalCost += u.cost[c];
    }
    *usage = u;
    return true;
}
