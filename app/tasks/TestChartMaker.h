#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The test-chart PRN files a fresh install carries below "TestFile": a
// nozzle check for each head family and colour set the head list offers
// (the folders the test-chart shortcut looks in), and the five head
// adjustment charts the adjustment page prints when its switches ask for
// files. Written at build time into the program folder by testchart_gen.
class TestChartMaker
{
public:
    enum class Pattern {
        NozzleCheck,     // per plane a band: a staircase of one-pixel lines, then a solid block
        HorizontalLines, // every plane: lines across the width, for the heads' vertical distance
        LeftLadder,      // every plane: short vertical lines, shifted from plane to plane
        RightLadder,     // the same from the right edge
        LeftTabs,        // per plane its own solid tabs, side by side
        RightTabs,       // the same from the right edge
    };

    struct Chart
    {
        const char *file; // below the program folder
        uint32_t xdpi;
        uint32_t ydpi;
        uint32_t planes;
        Pattern pattern;
    };

    static constexpr uint32_t kDotBit = 2;
    static constexpr double kWidthMM = 40.0;
    static constexpr double kHeightMM = 20.0;

    static const std::vector<Chart> &charts();
    // The dot level (0..3) of a pixel of a plane.
    static uint32_t level(const Chart &chart, uint32_t plane, uint32_t x, uint32_t y);
    static uint32_t width(const Chart &chart);
    static uint32_t height(const Chart &chart);
    // The whole file: own 64-byte header, then the rows.
    static std::string file(const Chart &chart);
    // Writes every chart below programDir whose file is missing or differs;
    // false with a reason on the first failure.
    static bool writeAll(const std::string &programDir, std::string *error);
};
