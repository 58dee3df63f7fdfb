/*
 * Applies a measured step error to the gears in a printer record. onSave and onConfirm both check
 * their indexes, edit a copy of the correction block, scale the gears by factor, and write the
 * block back with the Y gear set to material m's gear. The Y gears are changed in the record
 * itself, so the old Y gear has to be read before that last step.
 */
#include "GearCorrection.h"

#include <cmath>

namespace {

// A NaN fails both comparisons and so counts as no error.
bool active(double v)
{
    return v > GearCorrection::kDeadBand || v < -GearCorrection::kDeadBand;
}

double &yGear(TL_PRINTER_CONFIG &r)
{
    return r.stMotorSpeedConfig.stYMotorSpeedConfig.fGear;
}

} // namespace

bool GearCorrection::factor(const TL_PRINTER_CONFIG &record, double v, double *out)
{
    const long long nozzles =
        (long long)record.stHeadConfig.nNozzolePerLine * (long long)record.stHeadConfig.nHeadsVerGroup;
    // With 400 nozzles per line and 2 heads, v = 4 gives 4 / 400 + 1 = 1.01.
    if (nozzles == 0)
        return false;
    *out = v / (double(nozzles) * 0.5) + 1;
    return std::isfinite(*out);
}

bool GearCorrection::isY2(const TL_PRINTER_CONFIG &record)
{
    return record.stCommonConfig.stMarginConfig.nPrintStation == 1 && record.stUiConfig.nXMarginShowMode == 2;
}

GearCorrection::Result GearCorrection::onSave(TL_PRINTER_CONFIG &record, unsigned selected, int m, int s, double v,
                                              double dbDir)
{
    if (!isMaterial(m) || s < 0 || s > 2)
        return Result::BadMaterial;
    TL_CORRECT_PRINT_CONFIG working = record.stCommonConfig.stCorrectPrintConfig;
    working.nMaterialSel = selected;
    Result result = Result::Done;
    const unsigned stored = record.stCommonConfig.stCorrectPrintConfig.nMaterialSel;
    // The Y gear belongs to the stored material, so it goes into that slot only while the
    // selection is unchanged. The range check guards the index read from the record.
    if (working.nMaterialSel == stored && isMaterial(stored))
        working.fMaterialGear[stored] = yGear(record);
    double f = 1;
    if (active(v)) {
        if (!factor(record, v, &f)) {
            result = Result::Skipped;
        } else if (isY2(record)) {
            record.stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear *= f;
        } else {
            for (double &gear : working.fMaterialGear)
                gear *= f;
        }
    }
    // The limits apply even when nothing was corrected: a gear of 9 becomes 10.
    for (double &gear : working.fMaterialGear)
        gear = gear < kMinGear ? kMinGear : gear > kMaxGear ? kMaxGear : gear;
    working.nMaterialSel = unsigned(m);
    working.fDbDirCorrect[m][s] = dbDir;
    yGear(record) = working.fMaterialGear[m];
    record.stCommonConfig.stCorrectPrintConfig = working;
    return result;
}

GearCorrection::Result GearCorrection::onConfirm(TL_PRINTER_CONFIG &record, unsigned selected, int m, double v)
{
    const unsigned s = selected;
    if (!isMaterial(m) || !isMaterial(s))
        return Result::BadMaterial;
    TL_CORRECT_PRINT_CONFIG working = record.stCommonConfig.stCorrectPrintConfig;
    working.nMaterialSel = selected;
    Result result = Result::Done;
    double *gears = working.fMaterialGear;
    if (s == record.stCommonConfig.stCorrectPrintConfig.nMaterialSel)
        gears[s] = yGear(record);
    double f = 1;
    bool correct = active(v);
    if (correct && !factor(record, v, &f)) {
        correct = false;
        result = Result::Skipped;
    }
    const bool y2 = isY2(record);
    // The Y gear replaces a gear out of range. When correcting, each pass reloads it from
    // gears[s], which takes its own factor only in pass s; otherwise the Y gear is copied into
    // gears[s].
    for (int i = 0; i < 3; ++i) {
        if (correct) {
            if (y2) {
                // There is one Y2 gear for three passes; multiplying in each would apply the
                // factor cubed.
                if (i == 0)
                    record.stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear *= f;
            } else {
                gears[i] *= f;
            }
            yGear(record) = gears[s];
        } else {
            gears[s] = yGear(record);
        }
        if (gears[i] < kMinGear || gears[i] > kMaxGear)
            gears[i] = yGear(record);
    }
    // The page's material m may differ from s, whose gear the loop worked with, so m's gear goes
    // in last.
    yGear(record) = gears[m];
    record.stCommonConfig.stCorrectPrintConfig = working;
    return result;
}
