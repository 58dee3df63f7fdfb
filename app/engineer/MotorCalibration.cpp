/*
 * Turns operator measurements into corrected motor and step values, and builds and sends the test
 * prints to measure. The calculations return no value for unusable input, so callers must check
 * before storing. Step corrections are kept in the configuration record per material and column,
 * and correctionCell() is the one place that bounds both indices.
 */
#include "MotorCalibration.h"

#include "MotorEntry.h"

#include <cmath>
#include <cstring>
#include <memory>

// Commanded over measured distance: 100 commanded and 80 measured give 1.25. The negated
// comparisons also refuse NaN, which fails every comparison. 0.1f widened to double lies slightly
// above 0.1, so a commanded 0.1 is refused while a measured 0.1 passes.
std::optional<double> MotorCalibration::rasterRate(double commanded, double measured)
{
    if (!(std::fabs(measured) >= 0.1) || !(std::fabs(commanded) >= double(0.1f)))
        return std::nullopt;
    return commanded / measured;
}

// Scales the current value by the same ratio: 100 pulses with 100 commanded and 80 measured become
// 125.
std::optional<double> MotorCalibration::pulsesPerMM(double current, double commanded, double measured)
{
    if (!(std::fabs(measured) >= 0.001) || !(std::fabs(commanded) >= double(0.001f)))
        return std::nullopt;
    return current * commanded / measured;
}

std::optional<double> MotorCalibration::stepCorrection(double measuredMM)
{
    if (!std::isfinite(measuredMM) || measuredMM < 0.001)
        return std::nullopt;
    // A percentage against a nominal 100 mm: 80 measured gives 125, and correctedLength() turns
    // 125 back into 80.
    return 100.0 / measuredMM * 100.0;
}

double MotorCalibration::correctedLength(double correction)
{
    // A correction of zero is returned as it is, which avoids the division.
    return correction != 0 ? 10000.0 / correction : correction;
}

// The material index comes from the record itself, so it is checked like the column. The pointer
// leads into the record and is valid only as long as the record is.
double *MotorCalibration::correctionCell(TL_PRINTER_CONFIG &record, int column)
{
    auto &correct = record.stCommonConfig.stCorrectPrintConfig;
    if (correct.nMaterialSel >= unsigned(kMaterials) || column < 0 || column >= kColumns)
        return nullptr;
    return &correct.fStepPassCorrect[correct.nMaterialSel][column];
}

const double *MotorCalibration::correctionCell(const TL_PRINTER_CONFIG &record, int column)
{
    // The cast only reuses the bounds check; nothing is written, and the result is const again.
    return correctionCell(const_cast<TL_PRINTER_CONFIG &>(record), column);
}

ConfigRecordEdit::Result MotorCalibration::storeStepCorrection(TLHANDLE handle, int column, double measuredMM)
{
    const std::optional<double> k = stepCorrection(measuredMM);
    return ConfigRecordEdit::apply(
        handle, nullptr,
        [&](TL_PRINTER_CONFIG &record) {
            // A bad measurement and a missing cell both end here, before the record is changed.
            double *cell = correctionCell(record, column);
            if (!k || !cell)
                return false;
            *cell = *k;
            return true;
        },
        "step correction");
}

std::optional<quint32> MotorCalibration::testLength(const QString &text)
{
    const std::optional<qint32> v = MotorEntry::pulses(text);
    if (!v)
        return std::nullopt;
    // Short and negative entries are raised to 100: 40 and -5 both give 100, 250 stays.
    return *v < 100 ? 100u : quint32(*v);
}

TL_PRINT_TASK MotorCalibration::testPrintTask(quint32 type, quint32 rows, double ySpace,
                                              const TL_PRINTER_CONFIG &record)
{
    TL_PRINT_TASK task;
    // Fields not set below reach the library as zero.
    std::memset(&task, 0, sizeof task);
    task.ptdPrintType = type;
    task.stPrnInfo.nHeight = rows;
    task.fYSpace = ySpace;
    const TL_MARGIN_CONFIG &margin = record.stCommonConfig.stMarginConfig;
    task.nPrintStation = margin.nPrintStation;
    task.fXMargin = margin.fX1Margin;
    task.fYMargin = margin.fY1Margin;
    task.fZMargin = margin.fZMargin;
    return task;
}

int MotorCalibration::sendTestPrint(TLHANDLE handle, const TL_PRINT_TASK &task)
{
    auto second = std::make_unique<TL_PRINT_TASK>();
    std::memset(second.get(), 0, sizeof(TL_PRINT_TASK));
    return tlPrintSendTask(handle, &task, second.get());
}
