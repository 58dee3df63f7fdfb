#pragma once
#include <QString>

// The engineering page's three skins: ":/qss/Resources/qss/EngineerSet_<n>.qss"
// for n = config/UIShowMode 0 (dark), 1 (light grey) and 2 (light blue).
namespace EngineerStyleSheet {

// The resource of a skin; empty for a skin outside 0 to 2.
QString resourceName(int skin);

// The skin's sheet with every size scaled by the factor and the family
// "SimSun" replaced by fontFamily when that is safe (else the sheet keeps
// SimSun). Empty when the skin is unknown or its resource cannot be read.
QString load(int skin, const QString &fontFamily, double factor);

// The same with the screen's factor (uiScaleFactor); what the page sets.
QString load(int skin, const QString &fontFamily);

// The sheet of another window of the page, ":/qss/Resources/qss/<sheetName>_<n>.qss",
// loaded the same way with the screen's factor.
QString loadNamed(const QString &sheetName, int skin, const QString &fontFamily);

} // namespace EngineerStyleSheet
