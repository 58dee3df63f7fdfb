#pragma once
#include "PrnFormat.h"

#include <array>
#include <cstdint>

// Which ink each plane of a PRN raster shows in a preview, from the printer
// configuration's plane-per-ink table and the nozzle lines of its heads.
struct PreviewInkSource
{
    bool configRead = false;             // the configuration record could be read
    std::array<int32_t, 16> colorShowPrn{}; // ink code n -> plane that shows it
    int32_t headCount = 0;
    int32_t colorPerHeadLine[32][8] = {}; // ink code of each nozzle line, 15 closed
};

class PreviewInkMap
{
public:
    static constexpr int kNoInk = -1;

    // Ink code (0..14) of each of 16 planes, or kNoInk.
    static std::array<int, 16> planeInks(const PreviewInkSource &source, prn::HeaderKind kind);
};
