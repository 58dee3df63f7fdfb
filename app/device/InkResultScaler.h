#pragma once
#include "TLInkCountControl.h"
#include "TrelvoPrinter.h"

#include <array>

// Turns an ink count of a PRN file (per plane, for one copy) into the ink a
// print used per channel: planes mapped to channels by the record, scaled by
// the copies printed (or, for a canceled print, by how far it came), special
// inks by their layers, cut ink by its percentages. Volumes in the units of
// the record's dot volumes (per 10000 dots), costs in those of its prices.
class InkResultScaler
{
public:
    struct Printed
    {
        bool canceled = false;
        // For a canceled print: the printing task's copies across and down,
        // its progress in percent and the copies done.
        float xPages = 1;
        float yPages = 1;
        double progress = 0;
        int pagesDone = 0;
    };

    struct Usage
    {
        std::array<double, 15> volume{};
        std::array<double, 15> cost{};
        double totalVolume = 0;
        double totalCost = 0;
    };

    // False (usage untouched) when the count holds more than eight planes.
    static bool rescale(const InkCountResult &count, const TL_PRINT_TASK &counted, const TL_PRINTER_CONFIG &cfg,
                        const Printed &printed, Usage *usage);

    static constexpr int kChannels = 15;
    static constexpr unsigned kMaxPlanes = 8;
};
