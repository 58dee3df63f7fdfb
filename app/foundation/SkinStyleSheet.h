#pragma once
#include <QString>

// The skins of the program's windows: ":/qss/Resources/qss/<name>_<n>.qss" for
// n = config/UIShowMode 0 (dark), 1 (light grey) and 2 (light blue). The
// library that holds a sheet registers its resources before loading it.
namespace SkinStyleSheet {

// Whether a font family may be written into a sheet: not empty, and nothing
// that could end the quoted family or the rule it stands in.
bool isSafeFontFamily(const QString &family);

// The sheet's resource for a skin; empty for a skin outside 0 to 2.
QString resourceName(const QString &name, int skin);

// The sheet with every size scaled by the factor and the family "SimSun"
// replaced by fontFamily when that is safe (else the sheet keeps SimSun).
// Empty when the skin is unknown or the resource cannot be read.
QString load(const QString &name, int skin, const QString &fontFamily, double factor);

// The same with the screen's factor (uiScaleFactor).
QString load(const QString &name, int skin, const QString &fontFamily);

// The same with the configured skin and font.
QString load(const QString &name);

} // namespace SkinStyleSheet
