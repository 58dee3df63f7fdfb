/*
 * Formats the sizes and resolution of a print raster as label text, works out the pass choices and
 * breaks long file names into lines. The functions keep no state, and the lengths and the area
 * share one conversion from pixels, where a resolution of 0 gives 0.
 */
#include "TaskInfoText.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double millimetres(double pixels, unsigned dpi)
{
    return dpi ? pixels * 25.4 / double(dpi) : 0.0;
}

} // namespace

QString TaskInfoText::resolution(const TL_PRN_IMAGE_INFO &info)
{
    return QStringLiteral("%1 X %2").arg(info.nXDPI).arg(info.nYDPI);
}

QString TaskInfoText::lengthMM(double pixels, unsigned dpi)
{
    return QStringLiteral("%1 mm").arg(QString::number(millimetres(pixels, dpi), 'f', 2));
}

QString TaskInfoText::widthMM(const TL_PRN_IMAGE_INFO &info)
{
    return lengthMM(info.nWidth, info.nXDPI);
}

QString TaskInfoText::heightMM(const TL_PRN_IMAGE_INFO &info)
{
    return lengthMM(info.nHeight, info.nYDPI);
}

QString TaskInfoText::area(const TL_PRN_IMAGE_INFO &info)
{
    const double m2 = millimetres(info.nWidth, info.nXDPI) * millimetres(info.nHeight, info.nYDPI) / 1000 / 1000;
    return QStringLiteral("%1 m2").arg(QString::number(m2, 'f', 3));
}

QString TaskInfoText::dotDepth(const TL_PRN_IMAGE_INFO &info)
{
    return QStringLiteral("%1 bit").arg(info.nDotBit);
}

// With 720 x 600 dpi, a precision of 180, 1 group and a line dpi of 300, ypass is 2 and the
// divisors 180, 90 and 45 give 8, 16 and 32.
QList<int> TaskInfoText::passChoices(const TL_PRN_IMAGE_INFO &info, double rasterPrecision, unsigned headsVerGroup,
                                     double headLineDpi)
{
    const double lineDivisor = double(headsVerGroup) * headLineDpi;
    const double y = lineDivisor > 0 && std::isfinite(lineDivisor) ? double(info.nYDPI) / lineDivisor : 0.0;
    // Converting a double too large for int is undefined, so such a value becomes 0, and with it
    // all three choices.
    const int ypass = y < std::numeric_limits<int>::max() ? int(y) : 0;
    QList<int> choices;
    for (const double factor : {1.0, 0.5, 0.25}) {
        const double step = rasterPrecision * factor;
        const long long divisor = step >= 1 && step < 4294967296.0 ? (long long)step : 0;
        const long long x = divisor ? (long long)(info.nXDPI / (unsigned long long)divisor) : 0;
        const long long choice = x * ypass;
        choices << (choice <= std::numeric_limits<int>::max() ? int(choice) : 0);
    }
    return choices;
}

QString fitFileName(const QString &name, int width, const QFont &font, int maxLines)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    QString rest = name;
    while (lines.size() < maxLines - 1 && metrics.horizontalAdvance(rest) > width) {
        int fits = 1; // one character at least, however narrow the width
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        // A separator in the line's first half would waste the line.
        int cut = fits;
        // The search goes back from the last character that fits and keeps the separator at the
        // end of its line. With 10 fitting characters it tries positions 10 down to 6, then cuts
        // at 10.
        for (int i = fits; i > std::max(1, fits / 2); --i) {
            if (QStringLiteral("_-. ").contains(rest.at(i - 1))) {
                cut = i;
                break;
            }
        }
        lines << rest.left(cut);
        rest = rest.mid(cut);
    }
    lines << (metrics.horizontalAdvance(rest) <= width ? rest : metrics.elidedText(rest, Qt::ElideMiddle, width));
    return lines.join(QLatin1Char('\n'));
}
