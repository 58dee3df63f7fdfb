#pragma once
#include "TlPrintTask.h"
#include "TlPrinterConfig.h"

#include <QtGlobal>

#include <array>

struct InkCountResult;

// Volumes of the ink channels (K, C, M, Y, LC, LM, LY, LK, White, Oil, Spot,
// O, R, G, B) of one print, from the volumes of its PRN planes: each plane
// goes to the channel the configuration gives it, white, oil and spot count
// only when switched on, printed by a head and asked by the task, and the
// ink limits apply to the channels the heads print.
struct InkChannelShare
{
    static constexpr int kChannels = 15;
    std::array<double, kChannels> volume{};
    double total = 0;

    static InkChannelShare distribute(const InkCountResult &result, const TL_PRINTER_CONFIG &cfg,
                                      const TL_PRINT_TASK &task);
    // A channel's share of the total in per cent; 0 when there is no total.
    double percent(int channel) const;
};

// Prints of a task: copies × nXPage × nYPage in single precision, truncated.
quint32 inkPrintCount(quint32 copies, const TL_PRINT_TASK &task);
