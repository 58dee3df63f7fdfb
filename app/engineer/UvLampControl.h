#pragma once
#include "TrelvoPrinter.h"

#include <QtGlobal>

#include <optional>

// The UV page's lamp positions and lamp tests. The lamp distances come from
// the carriage's X position: the left distance from the X margin of the
// configuration record, the distance between the lamps from the position at
// the last start-point press. A lamp test writes one of two register
// patterns to the lamp's two registers, alternately.
class UvLampControl
{
public:
    // The carriage's X position in mm; nothing when the device is not valid
    // or the query fails.
    static std::optional<double> xPosition(TLHANDLE handle);

    // fXMarginOffset + fX1Margin - x of the record.
    static double leftDistance(const TL_PRINTER_CONFIG &record, double x);
    static double betweenDistance(double x, double startX);

    struct Pattern
    {
        quint32 first;
        quint32 second;
    };
    // The pattern of a press while the lamp's test state is state.
    static Pattern pattern(bool state) { return state ? Pattern{0, 0xFFFFFFFFu} : Pattern{0x7000F000u, 0x7000F000u}; }
    // Writes the pattern to the left (0x120, 0x122) or right (0x124, 0x126)
    // lamp's registers.
    static void writeTest(TLHANDLE handle, bool left, bool state);
};
