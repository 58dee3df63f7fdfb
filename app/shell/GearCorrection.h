#pragma once
#include "TrelvoPrinter.h"

#include <QString>

// The Y gear ratios of the three print materials, corrected by a measured
// step error: by the print settings save and by the adjust page's Confirm.
// The step error v corrects by the factor v / (nozzles per line x heads per
// column x 0.5) + 1; on a machine printing from station A with double X
// margins the Y2 gear takes the correction instead of the materials.
class GearCorrection
{
public:
    enum class Result {
        Done,
        Skipped,         // done, but the step error was dropped: no nozzle count to divide by
        BadMaterial,     // a material outside M1..M3: nothing changed
    };

    // Errors from -kDeadBand to kDeadBand correct nothing.
    static constexpr double kDeadBand = 0.01;
    static constexpr double kMinGear = 10.0;
    static constexpr double kMaxGear = 100000.0;

    // Both work on the record read fresh and change only what the adjust
    // page owns: the material gears, the material selection, the Y (or Y2)
    // gear and the shown bidirectional correction. The other corrections of
    // the block (the bar's fine corrections and double-sided differences,
    // the engineering page's step corrections) keep what the record holds.
    // selected is the window's working material (the adjust page's choice).
    //
    // The save's correction: material m and speed s of the adjust page, the
    // step error v and the bidirectional correction dbDir of the page.
    static Result onSave(TL_PRINTER_CONFIG &record, unsigned selected, int m, int s, double v, double dbDir);
    // Confirm's correction: material m of the page, step error v.
    static Result onConfirm(TL_PRINTER_CONFIG &record, unsigned selected, int m, double v);

    // The factor, false when the nozzle counts give nothing to divide by.
    static bool factor(const TL_PRINTER_CONFIG &record, double v, double *out);
    static bool isY2(const TL_PRINTER_CONFIG &record);
    static bool isMaterial(long long m) { return m >= 0 && m <= 2; }
};
