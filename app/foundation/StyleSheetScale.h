#pragma once
#include <QString>

// The process-wide user-interface scale factor (1.0, 1.25, 1.5, 1.75 or 2.0),
// chosen once from the primary screen's width in pixels; 1.0 without a screen.
// The first call must come after the GUI application object exists.
double uiScaleFactor();

// Rewrites every "WSIZE_<n>" of a style sheet as int(n * factor) "px", and,
// when the text holds "SIZESEP", every "SIZESEP_<n>" as int(n * factor * k).
void scaleStyleSheet(QString &styleSheet);

// The two steps with the factor given, for callers that know it (and tests).
double uiScaleFactorForWidth(int screenWidth);
void scaleStyleSheet(QString &styleSheet, double factor);
