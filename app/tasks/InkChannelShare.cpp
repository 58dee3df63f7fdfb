/*
 * Shares out the ink of one print in passes over a single array: planes to channels, then the
 * three extra inks, then limits and the colour switch, and the sum last. The order matters,
 * because percent() divides by that sum and it must be made of the final volumes.
 */
#include "InkChannelShare.h"

#include "TLInkCountControl.h"

#include <cmath>

namespace {

constexpr int kWhite = 8;
constexpr int kOil = 9;
constexpr int kSpot = 10;

} // namespace

InkChannelShare InkChannelShare::distribute(const InkCountResult &result, const TL_PRINTER_CONFIG &cfg,
                                            const TL_PRINT_TASK &task)
{
    InkChannelShare share;
    const int planes = qBound(0, int(result.prnInfo.nColorChannelNum), kChannels);
    bool blackSet = false;
    for (int i = 0; i < planes; ++i) {
        const quint32 ch = cfg.stUiConfig.nInkCountColor[i];
        if (ch >= 1 && ch < quint32(kChannels)) {
            // When two planes name the same channel, the later one replaces the earlier; for K the
            // first one stays.
            share.volume[ch] = result.volume[i];
        } else if (ch == 0 && !blackSet) {
            // Only the first plane naming K counts.
            share.volume[0] = result.volume[i];
            blackSet = true;
        }
    }

    bool present[kChannels] = {};
    const int heads = qBound(0, int(cfg.stHeadConfig.nHeadCount),
                             int(sizeof cfg.stHeadConfig.nColorPerHeadLine / sizeof cfg.stHeadConfig.nColorPerHeadLine[0]));
    for (int h = 0; h < heads; ++h) {
        for (const int32_t ch : cfg.stHeadConfig.nColorPerHeadLine[h]) {
            if (ch >= 0 && ch < kChannels)
                present[ch] = true;
        }
    }

    const TL_CUT_INK_CONFIG &cut = cfg.stCommonConfig.stCutInkConfig;
    const struct
    {
        int channel;
        int group;
        bool wanted;
        int32_t times;
    } extras[] = {
        {kWhite, 1, task.bWhiteInk, task.nMultyWhiteInk},
        {kOil, 2, task.bOilInk, task.nMultyOil},
        {kSpot, 3, task.bSpotInk, task.nMultySpot},
    };
    for (const auto &e : extras) {
        const bool counted = cut.nChlIsOpen[e.group] > 0 && present[e.channel] && e.wanted;
        // The task's multiplier applies here, so a volume of 2 with times 3 counts as 6.
        share.volume[e.channel] = counted ? share.volume[e.channel] * e.times : 0;
    }

    // A limit of 80 turns a volume of 10 into 8. A colour no head prints is passed over, so it
    // keeps its volume and still counts in the total.
    for (int k = 0; k < kChannels; ++k) {
        if (!present[k])
            continue;
        if (cut.bEn)
            share.volume[k] *= cut.fCutInkPercent[k] / 100;
        if (cut.nChlIsOpen[0] == 0 && k != kWhite && k != kOil && k != kSpot)
            share.volume[k] = 0;
    }

    for (const double v : share.volume)
        share.total += v;
    return share;
}

double InkChannelShare::percent(int channel) const
{
    const double p = volume[channel] / total * 100;
    // A total of 0 gives NaN or infinity, and both become 0.
    return std::isfinite(p) ? p : 0;
}

quint32 inkPrintCount(quint32 copies, const TL_PRINT_TASK &task)
{
    // Single precision holds whole numbers exactly up to 16777216, so 16777217 copies of a 1 × 1
    // layout count as 16777216.
    const float prints = float(copies) * task.nXPage * task.nYPage;
    // Out of range (negative, not a number, too big) counts no print rather than an undefined conversion.
    return prints > 0 && prints < 4294967296.0f ? quint32(prints) : 0;
}
