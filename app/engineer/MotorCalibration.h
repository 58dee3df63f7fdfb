#pragma once
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"

#include <QString>

#include <optional>

// The arithmetic of the motor tabs' calibration groups: the X raster rate,
// the pulses per millimetre of Y, Y2 and Z, the media feed's step correction
// per material, and the distance test prints of the feed.
class MotorCalibration
{
public:
    // Commanded pulses over the measured millimetres; nothing when either is
    // under 0.1 in size (the commanded bound is the single-precision 0.1).
    static std::optional<double> rasterRate(double commanded, double measured);
    // g x commanded / measured; nothing when either is under 0.001 in size.
    static std::optional<double> pulsesPerMM(double current, double commanded, double measured);

    // The step correction stored for a measured length of the 100 mm test
    // move: 10000 / L. Nothing below 0.001 mm (negative too) or not finite.
    static std::optional<double> stepCorrection(double measuredMM);
    // The length a stored correction stands for: 10000 / K, 0 for K = 0.
    static double correctedLength(double correction);

    // The material rows and coefficient columns of fStepPassCorrect.
    static constexpr int kMaterials = 3;
    static constexpr int kColumns = 12;
    // The cell of the record's selected material and the column; null when
    // the material or the column lies outside the table.
    static double *correctionCell(TL_PRINTER_CONFIG &record, int column);
    static const double *correctionCell(const TL_PRINTER_CONFIG &record, int column);

    // Stores 10000 / measuredMM in the selected material's column of the
    // record read fresh from the device; nothing is stored when the read
    // fails, the material or column is out of range, or the length is
    // refused (Refused).
    static ConfigRecordEdit::Result storeStepCorrection(TLHANDLE handle, int column, double measuredMM);

    // The length of a feed test print typed in a field: rounded, at least
    // 100 mm; nothing when it is no 32-bit number.
    static std::optional<quint32> testLength(const QString &text);

    // The test print types of the feed motors.
    enum TestType : quint32 { YTest = 10, Y2Test = 11 };
    // A zero task with the test type, the length as rows and Y space, and
    // the print station and X, Y and Z margins of the record.
    static TL_PRINT_TASK testPrintTask(quint32 type, quint32 rows, double ySpace, const TL_PRINTER_CONFIG &record);
    // Sends it with a zero second record; the library's result.
    static int sendTestPrint(TLHANDLE handle, const TL_PRINT_TASK &task);
};
