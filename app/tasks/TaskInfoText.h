#pragma once
#include "TlPrnImageInfo.h"

#include <QFont>
#include <QList>
#include <QString>

// The texts of the task information labels and the pass choices of the
// single-task settings panel, from a PRN header and the head configuration.
// A resolution or divisor of 0 (a hostile header, an unset configuration)
// gives 0, never a division by zero.
class TaskInfoText
{
public:
    static QString resolution(const TL_PRN_IMAGE_INFO &info); // "720 X 600"
    static QString widthMM(const TL_PRN_IMAGE_INFO &info);    // "254.00 mm"
    static QString heightMM(const TL_PRN_IMAGE_INFO &info);
    static QString area(const TL_PRN_IMAGE_INFO &info);       // "0.032 m2"
    static QString dotDepth(const TL_PRN_IMAGE_INFO &info);   // "2 bit"
    // A length in pixels at a resolution, in mm with two decimals: "12.70 mm".
    static QString lengthMM(double pixels, unsigned dpi);

    // The three pass choices for the factors 1, 0.5 and 0.25 of the raster
    // precision: (xdpi / int(precision x factor)) x int(ydpi / (groups x lineDpi)).
    static QList<int> passChoices(const TL_PRN_IMAGE_INFO &info, double rasterPrecision, unsigned headsVerGroup,
                                  double headLineDpi);
};

// A file name in at most maxLines lines no wider than width pixels in font.
// A line is broken after the last separator ("_", "-", ".", " ") that fits,
// else where the width ends; what the last line cannot hold is elided in its
// middle, so that the start and the end (the extension) stay in sight.
QString fitFileName(const QString &name, int width, const QFont &font, int maxLines);
