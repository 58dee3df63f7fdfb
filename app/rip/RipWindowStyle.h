#pragma once
#include <QString>

class QWidget;

// The style sheet of a RIP window: ":/qss/Resources/qss/<class>_<mode>.qss"
// for the interface mode, scaled to the screen, with the configured font in
// place of "SimSun".
void applyRipWindowStyle(QWidget *window, const QString &className);
