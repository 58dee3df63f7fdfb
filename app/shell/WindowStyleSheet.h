#pragma once
#include <QString>

// The main window's style sheet: the theme's sheet from the resources, its
// sizes scaled to the screen, in special mode the jog pictures of the
// "AppStyle/image_<theme>/" folder beside the program put in place of the
// built-in ones, and the configured font for "SimSun". A theme without a
// sheet (outside 0..2) gives an empty text: the platform look.
class WindowStyleSheet
{
public:
    // Registers the window's sheets and pictures (a static library's
    // resources are not registered by themselves) and, where this system
    // lacks the sheets' font, the fonts that stand in; more calls do nothing.
    static void initResources();
    static QString resourcePath(int theme);
    static QString build(int theme, int specialMode, const QString &appDir, const QString &font, double scale);
};
