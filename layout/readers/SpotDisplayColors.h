#pragma once
#include <QByteArray>
#include <QColor>
#include <QVector>

// The display colours of spot channels, from the image resources a
// separated TIFF carries (the display-information resource 0x0435): one
// colour per channel record, in channel order.
namespace SpotDisplayColors {

QVector<QColor> read(const QByteArray &resources);
// CIE L*a*b* (D50) to an sRGB colour.
QColor labToSrgb(double l, double a, double b);

} // namespace SpotDisplayColors
